/*
 * Sends diagnostic requests to the service and shows the answers as lines of text, with a second
 * pane for the connection log. The buttons call functions that take the data module and return
 * lines, and appendMessages() puts these into the left pane. The right pane is filled through
 * appendLog(), which is called from outside this class. A download runs inside the click handler,
 * with a modal dialog that reports progress and offers to cancel.
 */
#include "ui/monitoring/serviceconsolepage.h"

#include "core/monitoring/serviceconsole.h"
#include "ui/app/busycursor.h"
#include "ui/app/prompter.h"

#include <QButtonGroup>
#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace zuva::monitoring {

ServiceConsolePage::ServiceConsolePage(data::TZUVA_DM &dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    buildUi();
}

ServiceConsolePage::~ServiceConsolePage() = default;

void ServiceConsolePage::buildUi()
{
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_messages = new QPlainTextEdit(this);
    m_messages->setObjectName(QStringLiteral("servisPoruke"));
    m_messages->setReadOnly(true);
    m_messages->setFont(fixed);
    m_log = new QPlainTextEdit(this);
    m_log->setObjectName(QStringLiteral("servisStatus"));
    m_log->setReadOnly(true);
    m_log->setFont(fixed);

    auto *areas = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Poruke ZUVA servisa"), this));
    left->addWidget(m_messages, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Status TCP komunikacije"), this));
    right->addWidget(m_log, 1);
    areas->addLayout(left, 3);
    areas->addLayout(right, 2);

    // Each button made here also goes into m_buttons, the list that button() searches.
    const auto add = [this](const QString &text, auto slot) {
        auto *b = new QPushButton(text, this);
        connect(b, &QPushButton::clicked, this, slot);
        m_buttons << b;
        return b;
    };
    // Covers the requests that need nothing but the data module. The slots below capture a copy of
    // it, so it stays usable after buildUi() returns.
    const auto run = [this](QStringList (*fn)(data::TZUVA_DM &)) {
        app::BusyCursor busy;
        appendMessages(fn(m_dm));
    };
    auto *grid = new QGridLayout;
    grid->addWidget(add(QStringLiteral("Info"), [run] { run(&serverInfoLines); }), 0, 0);
    grid->addWidget(add(QStringLiteral("Priključene stanice"), [run] { run(&connectedStationsLines); }), 0, 1);
    grid->addWidget(add(QStringLiteral("Test direktne veze"),
                        [this] {
                            app::BusyCursor busy;
                            // Without a station source the test gets -1, the value for no station.
                            const qint64 station = m_station ? m_station() : -1;
                            appendMessages(directTestLines(m_dm, station, DirectCommand(std::max(0, m_commands->checkedId()))));
                        }),
                    0, 2);
    grid->addWidget(add(QStringLiteral("Lista datoteka"), [run] { run(&fileListLines); }), 1, 0);
    grid->addWidget(add(QStringLiteral("Primi datoteku"), [this] { download(); }), 1, 1);
    grid->addWidget(add(QStringLiteral("Obriši"),
                        [this] {
                            m_messages->clear();
                            m_log->clear();
                        }),
                    1, 2);

    auto *commandBox = new QGroupBox(QStringLiteral(" Direktna komanda "), this);
    auto *commandLayout = new QHBoxLayout(commandBox);
    m_commands = new QButtonGroup(this);
    const QString commands[] = {QStringLiteral("Status"), QStringLiteral("Mjerenje"), QStringLiteral("Flash blok")};
    // The id of each button is cast to DirectCommand when the test runs, so the order of these
    // texts must match the order of that enum.
    for (int i = 0; i < 3; ++i) {
        auto *b = new QRadioButton(commands[i], commandBox);
        m_commands->addButton(b, i);
        commandLayout->addWidget(b);
    }
    m_commands->button(0)->setChecked(true);

    m_file = new QLineEdit(QStringLiteral("datoteka"), this);
    m_file->setObjectName(QStringLiteral("imeDatoteke"));
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Ime datoteke"), this));
    fileRow->addWidget(m_file, 1);

    auto *controls = new QHBoxLayout;
    controls->addLayout(grid);
    controls->addWidget(commandBox);
    controls->addLayout(fileRow, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(areas, 1);
    layout->addLayout(controls);
}

QPushButton *ServiceConsolePage::button(const QString &text) const
{
    // Compares the visible text exactly, so relabelling a button breaks callers that look it up.
    // The result is null when no text matches.
    for (QPushButton *b : m_buttons)
        if (b->text() == text)
            return b;
    return nullptr;
}

void ServiceConsolePage::appendMessages(const QStringList &lines)
{
    for (const QString &line : lines)
        m_messages->appendPlainText(app::displayText(line));
}

void ServiceConsolePage::appendLog(const QStringList &lines)
{
    for (const QString &line : lines)
        m_log->appendPlainText(app::displayText(line));
}

QStringList ServiceConsolePage::messageLines() const
{
    // An empty pane gives a list with one empty string, not an empty list.
    return m_messages->toPlainText().split(QLatin1Char('\n'));
}

void ServiceConsolePage::download()
{
    // Each download starts with an empty message pane, so the three lines below head its report.
    m_messages->clear();
    appendMessages({QStringLiteral("Prijem datoteke"), QStringLiteral("Preneseno"), QStringLiteral("Brzina")});
    // Without a folder callback the file goes to the working folder.
    const QString folder = m_folder ? m_folder() : QDir::currentPath();
    // Application-modal: while the transfer runs only this dialog takes input, and its button
    // cancels. The bar counts kilobytes, so that files above 2 GB fit its int range.
    QProgressDialog dialog(QStringLiteral("Prijem datoteke %1").arg(m_file->text().trimmed()), QStringLiteral("Odustani"), 0, 0, this);
    dialog.setObjectName(QStringLiteral("prijemDatoteke"));
    dialog.setWindowTitle(QStringLiteral("Primi datoteku"));
    dialog.setWindowModality(Qt::ApplicationModal);
    // By default the dialog resets and hides itself when the bar reaches its maximum. With both
    // settings off it stays until the close() below.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    // Shown before the transfer starts; setValue on a shown modal dialog lets it paint.
    dialog.show();
    dialog.setValue(0);
    // Captures the local dialog by reference, so it may be called only while downloadServiceFile()
    // is running. It returns false once "Odustani" was pressed.
    const auto progress = [&dialog](qint64 received, qint64 size) {
        // The dialog starts with the range 0 to 0, which Qt shows as a busy bar. A size below 0
        // leaves it that way.
        if (size >= 0) {
            // For 5000000 bytes the maximum is 4882 + 1 = 4883, and a complete transfer sets 4882.
            // The added 1 keeps the maximum above 0 for files under one kilobyte, where 0 would
            // bring back the busy bar. INT_MAX caps what an int cannot hold.
            dialog.setMaximum(int(std::min<qint64>(size / 1024 + 1, INT_MAX)));
            dialog.setValue(int(std::min<qint64>(received / 1024, dialog.maximum())));
            dialog.setLabelText(QStringLiteral("Primljeno %1 od %2 bajtova").arg(received).arg(size));
        }
        return !dialog.wasCanceled();
    };
    const DownloadOutcome out = downloadServiceFile(m_dm, m_file->text(), folder, progress);
    // Closed after the outcome is known, because closing a QProgressDialog also counts as
    // cancelling it.
    dialog.close();
    // The local path appears only if a file was saved; the lines of the outcome follow in either
    // case.
    if (out.saved)
        appendMessages({QStringLiteral("Datoteka: ") + QDir::toNativeSeparators(out.localPath)});
    appendMessages(out.lines);
}

} // namespace zuva::monitoring
