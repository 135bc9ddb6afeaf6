/*
 * Lets the user pick what an analysis covers and which repairs it makes, runs it in the dialog's
 * editor and shows the resulting text. The widgets hold the whole state: options() reads them
 * afresh for each run, and the report that is saved is whatever the text view holds at that
 * moment. A load in the editor puts the choices and the report back to their starting state.
 * Questions and error messages go through the owning dialog, which must outlive this panel because
 * it is kept by reference.
 */
#include "ui/correction/editoranalysispanel.h"

#include "core/correction/stationanalysis.h"
#include "ui/app/busycursor.h"
#include "ui/correction/stationdatadialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zuva::correction {

EditorAnalysisPanel::EditorAnalysisPanel(StationDataDialog &dialog, QWidget *parent)
    : QWidget(parent)
    , m_dialog(dialog)
{
    // The radio buttons share this group box as parent, which is what makes Qt treat them as
    // mutually exclusive.
    auto *scope = new QGroupBox(QStringLiteral(" Analiziraj "), this);
    m_all = new QRadioButton(QStringLiteral("sve"), scope);
    m_missing = new QRadioButton(QStringLiteral("samo nedostajuće podatke"), scope);
    m_times = new QRadioButton(QStringLiteral("samo probleme u terminima"), scope);
    m_all->setChecked(true);
    auto *sl = new QVBoxLayout(scope);
    for (QRadioButton *b : {m_all, m_missing, m_times})
        sl->addWidget(b);

    auto *repairs = new QGroupBox(QStringLiteral("Ispravljanje"), this);
    auto *rl = new QVBoxLayout(repairs);
    // The order is a contract: options() and repairBox() address the boxes by index. Ticking the
    // third caption, index 2, sets fixNearFullHour, so moving a caption here without changing
    // options() would run a different repair.
    const QString captions[5] = {
        QStringLiteral("Ispravi greške u redovnim podacima"),
        QStringLiteral("Ispravi krivo zapisan podatak u ponoć"),
        QStringLiteral("Ispravi termine +- 5 min oko punog sata"),
        QStringLiteral("Dodaj podatak u puni sat ako postoji minutni"),
        QStringLiteral("Dodaj podatak u puni sat ako postoji podatak prethodnog sata"),
    };
    for (int i = 0; i < 5; ++i) {
        m_repairs[i] = new QCheckBox(captions[i], repairs);
        m_repairs[i]->setToolTip(texts::hintRepairOption());
        rl->addWidget(m_repairs[i]);
    }

    m_analyse = new QPushButton(QStringLiteral("Analiziraj podatke"), this);
    m_saveReport = new QPushButton(QStringLiteral("Spremi izvještaj"), this);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_analyse);
    buttons->addWidget(m_saveReport);
    buttons->addStretch(1);

    auto *top = new QHBoxLayout;
    top->addWidget(scope);
    top->addWidget(repairs, 1);
    top->addLayout(buttons);

    m_report = new QPlainTextEdit(this);
    m_report->setObjectName(QStringLiteral("izvjestajAnalize"));
    m_report->setReadOnly(true);
    // A fixed-width font without wrapping keeps text columns aligned.
    m_report->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_report->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_report, 1);

    // The suggested file name is built when the chooser runs, so it follows the station, channel
    // and period loaded at that time.
    m_choosePath = [this] {
        const StationDataEditor &e = m_dialog.editor();
        const QString name = analysisReportFileName(e.station().code, e.channel(), e.firstDay(), e.lastDay());
        return QFileDialog::getSaveFileName(this, QStringLiteral("Spremi izvještaj analize"), QDir::home().filePath(name),
                                            QStringLiteral("Tekst (*.txt)"));
    };
    connect(m_analyse, &QPushButton::clicked, this, &EditorAnalysisPanel::analyse);
    connect(m_saveReport, &QPushButton::clicked, this, &EditorAnalysisPanel::saveReport);
    // The constructor does not call reset() itself, so the explanation text first appears with the
    // editor's next loaded signal.
    connect(&dialog.editor(), &StationDataEditor::loaded, this, &EditorAnalysisPanel::reset);
}

AnalysisOptions EditorAnalysisPanel::options() const
{
    AnalysisOptions o;
    // Falls back to All when neither narrower button is checked.
    o.scope = m_missing->isChecked() ? AnalysisScope::MissingOnly
        : m_times->isChecked()       ? AnalysisScope::TimesOnly
                                     : AnalysisScope::All;
    o.fixRegularMarks = m_repairs[0]->isChecked();
    o.fixMidnight = m_repairs[1]->isChecked();
    o.fixNearFullHour = m_repairs[2]->isChecked();
    o.fillFromMinuteRow = m_repairs[3]->isChecked();
    o.fillFromPreviousHour = m_repairs[4]->isChecked();
    return o;
}

void EditorAnalysisPanel::reset()
{
    m_all->setChecked(true);
    for (QCheckBox *b : m_repairs)
        b->setChecked(false);
    m_report->setPlainText(analysisExplanation().join(u'\n'));
}

void EditorAnalysisPanel::analyse()
{
    const AnalysisOptions o = options();
    // A run without repairs starts at once; one with repairs needs consent, and declining leaves
    // the ticks and the old report as they were.
    if (o.anyRepair() && !m_dialog.confirm(texts::analyseWithRepairs()))
        return;
    QString error;
    AnalysisResult r;
    {
        // The inner block ends the busy cursor before a message box can open.
        app::BusyCursor busy;
        r = m_dialog.editor().analyse(o, &error);
    }
    // A failed run returns before the report and the ticks are touched, so the user can try again
    // with the same choices.
    if (!error.isEmpty()) {
        m_dialog.tell(error);
        return;
    }
    m_report->setPlainText(r.reportText());
    // Repairs are done once; the next run only reports unless they are ticked again.
    for (QCheckBox *b : m_repairs)
        b->setChecked(false);
}

void EditorAnalysisPanel::saveReport()
{
    const QString path = m_choosePath ? m_choosePath() : QString();
    // An empty path means the chooser was cancelled or none is set; nothing is written.
    if (path.isEmpty())
        return;
    const QString error = saveAnalysisReport(path, m_report->toPlainText().split(u'\n'));
    if (!error.isEmpty())
        m_dialog.tell(error);
}

} // namespace zuva::correction
