/*
 * Shows a station's daily report as fixed-width text and saves it to a file. openFor() sets the
 * station and the period and empties the view; process() then computes the days, keeps them in
 * m_days and shows them. Saving runs process() again and writes those same days, so text and file
 * come from one computation. The outcome of a save goes to the info line and, as a signal, to
 * whoever listens. The data module is held by reference and must outlive the window.
 */
#include "ui/files/dailyreportwindow.h"

#include "ui/app/busycursor.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zuva::files {

namespace {

constexpr int HelpTopic = 100;

QDateEdit *datePicker(QWidget *parent)
{
    auto *e = new QDateEdit(parent);
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return e;
}

} // namespace

DailyReportWindow::DailyReportWindow(data::TZUVA_DM &dm, QString dataFolder, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_folder(std::move(dataFolder))
{
    setWindowTitle(QStringLiteral("Dnevni podaci stanice"));
    setModal(false);
    m_first = datePicker(this);
    m_last = datePicker(this);
    m_regularOnly = new QCheckBox(QStringLiteral("Uzmi u obzir samo redovne podatke (u puni sat)"), this);

    auto *process = new QPushButton(QStringLiteral("Obradi"), this);
    process->setToolTip(QStringLiteral("Obradi dnevne podatke"));
    // The button is a local here, not a member; its object name is what findChild() can reach it
    // by later. The same goes for the save button.
    process->setObjectName(QStringLiteral("obradi"));
    auto *save = new QPushButton(QStringLiteral("Spremi u datoteku"), this);
    save->setToolTip(QStringLiteral("Spremi tabelu u EXCEL formatu"));
    save->setObjectName(QStringLiteral("spremi"));
    m_help = new QPushButton(QStringLiteral("Pomoć"), this);
    // Hidden until setHelpAvailable(true) is called.
    m_help->setVisible(false);
    auto *close = new QPushButton(QStringLiteral("Izlaz"), this);
    // Buttons in a QDialog are auto-default, so Enter could otherwise end up pressing this one and
    // close the window.
    close->setAutoDefault(false);

    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    // The report lines up its columns by character position, which takes both unwrapped lines and
    // a fixed-pitch font.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_info = new QLabel(this);
    m_info->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("Početni termin:"), this));
    period->addWidget(m_first);
    period->addSpacing(12);
    period->addWidget(new QLabel(QStringLiteral("Završni termin:"), this));
    period->addWidget(m_last);
    period->addSpacing(12);
    period->addWidget(m_regularOnly);
    period->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(process);
    buttons->addWidget(save);
    buttons->addStretch();
    buttons->addWidget(m_help);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(period);
    layout->addLayout(buttons);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_info);

    // The widest report (with discharge) is 104 characters.
    const QFontMetrics fm(m_text->font());
    // Room for 104 characters and 4 to spare, plus 60 pixels for what surrounds the text.
    resize(fm.horizontalAdvance(QString(108, u'0')) + 60, 560);

    connect(process, &QPushButton::clicked, this, &DailyReportWindow::process);
    connect(save, &QPushButton::clicked, this, &DailyReportWindow::onSave);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_help, &QPushButton::clicked, this, [this] { emit helpRequested(HelpTopic); });
}

// Clears the previous station's days, text and message, so they are not taken for the new one's.
// Nothing is computed yet; that waits for process().
void DailyReportWindow::openFor(const DailyReportStation &station, const QDate &first, const QDate &last)
{
    m_station = station;
    m_days.clear();
    setWindowTitle(dailyReportCaption(station));
    m_first->setDate(first);
    m_last->setDate(last);
    m_text->clear();
    m_info->clear();
}

void DailyReportWindow::setHelpAvailable(bool available)
{
    m_help->setVisible(available);
}

void DailyReportWindow::process()
{
    DailyReport report;
    {
        // The inner block ends the busy state before the results are put on screen.
        app::BusyCursor busy;
        report = makeDailyReport(m_dm, m_station, m_first->date(), m_last->date(), m_regularOnly->isChecked());
    }
    m_days = std::move(report.days);
    // Uses m_days, as report.days has just been moved from. loadError was not moved and can still
    // be read below.
    m_text->setPlainText(dailyReportText(m_station, m_days));
    m_info->setText(report.loadError);
}

ExportResult DailyReportWindow::saveTo(const QString &path)
{
    // Computes anew because the pickers or the check box may have changed since the text was last
    // filled; the file then matches the controls as they stand now.
    process();
    const ExportResult r = saveDailyReportFile(path, m_station, m_days);
    showOutcome(r.resultText);
    return r;
}

QString DailyReportWindow::reportText() const
{
    return m_text->toPlainText();
}

void DailyReportWindow::onSave()
{
    QString selected = QStringLiteral("CSV datoteke (*.csv)");
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Spremi u datoteku"), m_folder,
                                                QStringLiteral("CSV datoteke (*.csv);;Sve datoteke (*.*)"), &selected);
    // The path is empty when the dialog was cancelled.
    if (path.isEmpty())
        return;
    // With the CSV filter "izvjestaj" becomes "izvjestaj.csv", while "izvjestaj.txt" keeps its
    // suffix. Under the other filter the name is left as typed.
    if (selected.startsWith(u"CSV") && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    saveTo(path);
}

void DailyReportWindow::showOutcome(const QString &text)
{
    m_info->setText(text);
    emit message(text);
}

} // namespace zuva::files
