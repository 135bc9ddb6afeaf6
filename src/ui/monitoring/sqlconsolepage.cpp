/*
 * Runs typed SQL against the dataset m_dm.upit and can write the result to a CSV, HTML or XML
 * file. Both run buttons begin with startRun(), which clears what the previous run left, and then
 * call runConsoleQuery() or runConsoleStatement() and show the returned messages. The grid's model
 * reads m_dm.upit directly, so no rows are handed over here. The save controls appear only after a
 * successful query and are hidden again by the next run, by reset() or by hideSaveControls().
 */
#include "ui/monitoring/sqlconsolepage.h"

#include "core/app/textfile.h"
#include "core/data/zuvadm.h"
#include "core/monitoring/consoleexport.h"
#include "core/monitoring/sqlconsole.h"
#include "ui/app/busycursor.h"
#include "ui/app/prompter.h"
#include "ui/app/saveoutcome.h"
#include "ui/monitoring/consolegridmodel.h"
#include "ui/monitoring/sqlhighlighter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace zuva::monitoring {

SqlConsolePage::SqlConsolePage(data::TZUVA_DM &dm, app::Prompter &prompter, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_prompter(prompter)
{
    buildUi();
    // save() asks for its path through this callable, which takes the file type's number and
    // returns an empty string when the user cancels. The same number picks the name filter and the
    // ConsoleFileType, so both must keep the order of the radio buttons.
    m_choosePath = [this](int type) {
        const QStringList filters = consoleFileFilters();
        QFileDialog dialog(this, QStringLiteral("Spremi u datoteku"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.value(type));
        // Adds the extension of the chosen type when the user types a name without one.
        dialog.setDefaultSuffix(consoleFileExtension(ConsoleFileType(type)));
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
}

SqlConsolePage::~SqlConsolePage() = default;

void SqlConsolePage::buildUi()
{
    m_editor = new QPlainTextEdit(this);
    m_editor->setObjectName(QStringLiteral("sqlEditor"));
    m_editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_editor->setPlainText(consoleInitialStatement());
    new SqlHighlighter(m_editor->document());

    m_messages = new QPlainTextEdit(this);
    m_messages->setObjectName(QStringLiteral("sqlPoruke"));
    m_messages->setReadOnly(true);
    m_messages->setMaximumHeight(90);

    m_query = new QPushButton(QStringLiteral("SQL upit"), this);
    m_query->setObjectName(QStringLiteral("btnSqlUpit"));
    m_exec = new QPushButton(QStringLiteral("Izvrši SQL"), this);
    m_exec->setObjectName(QStringLiteral("btnIzvrsiSql"));
    m_save = new QPushButton(QStringLiteral("Spremi u datoteku"), this);
    m_save->setObjectName(QStringLiteral("btnSpremi"));
    m_typeBox = new QGroupBox(QStringLiteral(" Tip datoteke "), this);
    auto *typeLayout = new QHBoxLayout(m_typeBox);
    m_types = new QButtonGroup(this);
    const QString types[] = {QStringLiteral("CSV"), QStringLiteral("HTML"), QStringLiteral("XML")};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QRadioButton(types[i], m_typeBox);
        m_types->addButton(b, i);
        typeLayout->addWidget(b);
    }
    m_types->button(0)->setChecked(true);
    m_memo = new QCheckBox(QStringLiteral("Pokaži memo polja u tabeli"), this);
    m_memo->setObjectName(QStringLiteral("cbMemo"));

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_query);
    buttons->addWidget(m_exec);
    buttons->addSpacing(12);
    buttons->addWidget(m_memo);
    buttons->addSpacing(12);
    buttons->addWidget(m_save);
    buttons->addWidget(m_typeBox);
    buttons->addStretch(1);

    auto *top = new QHBoxLayout;
    auto *text = new QVBoxLayout;
    text->addWidget(m_editor, 1);
    text->addWidget(m_messages);
    top->addLayout(text, 1);
    top->addLayout(buttons);
    auto *topWidget = new QWidget(this);
    topWidget->setLayout(top);

    // Bound once to the dataset itself; later runs change what m_dm.upit holds and never replace
    // the model.
    m_model = new ConsoleGridModel(&m_dm.upit, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("sqlRezultat"));
    m_grid->setModel(m_model);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);

    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(topWidget);
    split->addWidget(m_grid);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(split);

    connect(m_query, &QPushButton::clicked, this, &SqlConsolePage::runQuery);
    connect(m_exec, &QPushButton::clicked, this, &SqlConsolePage::runStatement);
    connect(m_save, &QPushButton::clicked, this, &SqlConsolePage::save);
    connect(m_memo, &QCheckBox::toggled, m_model, &ConsoleGridModel::setShowMemo);
    // Has to stay at the end, since it touches the save controls and the message pane created
    // above.
    reset();
}

void SqlConsolePage::reset()
{
    hideSaveControls();
    m_messages->clear();
}

void SqlConsolePage::hideSaveControls()
{
    m_save->hide();
    m_typeBox->hide();
}

void SqlConsolePage::startRun()
{
    // Done before the text is checked, so a refused or failed run leaves no save button for an
    // older result.
    m_save->hide();
    m_typeBox->hide();
    m_dm.upit.detach();
    m_messages->clear();
    // Brings the model in line with the checkbox before new rows arrive; a later click reaches it
    // through the toggled signal.
    m_model->setShowMemo(m_memo->isChecked());
}

void SqlConsolePage::appendMessages(const QStringList &lines)
{
    for (const QString &line : lines)
        m_messages->appendPlainText(app::displayText(line));
}

void SqlConsolePage::runQuery()
{
    startRun();
    const QString statement = m_editor->toPlainText();
    // Without the callback the user counts as no administrator.
    const bool admin = m_administrator && m_administrator();
    // Only an administrator's text is checked here, with a warning if it is no query. For others
    // the text goes on, and admin tells runConsoleQuery() which kind of user is asking.
    if (admin && !isConsoleQuery(statement)) {
        m_prompter.tell(this, consoleWarningTitle(), notQueryText(), QMessageBox::Warning);
        return;
    }
    ConsoleOutcome out;
    {
        app::BusyCursor busy;
        out = runConsoleQuery(m_dm, statement, admin);
    }
    appendMessages(out.messages);
    // A failed query ends with its messages only; the save controls stay hidden as startRun() left
    // them.
    if (!out.ok)
        return;
    m_grid->resizeColumnsToContents();
    m_save->show();
    m_typeBox->show();
}

void SqlConsolePage::runStatement()
{
    startRun();
    const QString statement = m_editor->toPlainText();
    const bool admin = m_administrator && m_administrator();
    // The form check and the questions are for administrators only. They come before the busy
    // cursor, while the user still has to answer.
    if (admin) {
        if (!isConsoleStatement(statement)) {
            m_prompter.tell(this, consoleWarningTitle(), notStatementText(), QMessageBox::Warning);
            return;
        }
        // Each question needs its own Yes. The first other answer ends the run before anything is
        // executed.
        for (const QString &question : execQuestions())
            if (m_prompter.ask(this, execQuestionTitle(), question, QMessageBox::Warning) != QMessageBox::Yes)
                return;
    }
    ConsoleOutcome out;
    {
        app::BusyCursor busy;
        out = runConsoleStatement(m_dm, statement, admin);
    }
    // No save controls here, since they belong to the result of a query.
    appendMessages(out.messages);
}

void SqlConsolePage::save()
{
    // With no button checked the id is -1, which becomes 0, the CSV type.
    const int type = std::max(0, m_types->checkedId());
    const QString path = m_choosePath ? m_choosePath(type) : QString();
    if (path.isEmpty())
        return;
    QStringList titles;
    // The titles come from the grid's headers, so the file names its columns as the screen does.
    for (int c = 0; c < m_model->columnCount(); ++c)
        titles << m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    // The rows are taken from the dataset and not from the grid's model, so the "(MEMO)" marker
    // and its checkbox have no effect on what the export functions receive.
    const data::MemTable &rows = m_dm.upit.table();
    QByteArray bytes;
    switch (ConsoleFileType(type)) {
    case ConsoleFileType::Csv: bytes = consoleCsv(rows, titles); break;
    case ConsoleFileType::Html: bytes = consoleHtml(rows, titles, QStringLiteral("ZUVA Tabela")); break;
    case ConsoleFileType::Xml: bytes = consoleXml(rows, titles); break;
    }
    // An empty reason means the file was written; any other text is passed on to the failure
    // message.
    const QString reason = app::saveBytesFile(path, bytes);
    if (!reason.isEmpty())
        app::tellSaveFailed(m_prompter, this, QStringLiteral("Spremi u datoteku"), path, reason);
    else
        app::offerSavedFolder(m_prompter, this, QStringLiteral("Spremi u datoteku"), path);
}

} // namespace zuva::monitoring
