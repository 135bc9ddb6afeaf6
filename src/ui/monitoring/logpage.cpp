/*
 * Shows one log at a time: the checked kind and scope, the current station and the first date go
 * into logQuery(), whose answer supplies the SQL, the label, the column titles and widths, and
 * which controls are usable. runQuery() is the centre of it; clicks on the radio buttons and the
 * setters for kind and scope end there. The rows land in m_rows, which the grid reads through
 * m_model and m_titled. A change of the current row leads to showDetail(), which decodes that row
 * as text.
 */
#include "ui/monitoring/logpage.h"

#include "core/data/memtablemodel.h"
#include "core/data/zuvadm.h"
#include "core/monitoring/logdetail.h"
#include "ui/app/busycursor.h"
#include "ui/monitoring/titledmodel.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace zuva::monitoring {

LogPage::LogPage(data::TZUVA_DM &dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    buildUi();
}

LogPage::~LogPage() = default;

void LogPage::buildUi()
{
    auto *kindsBox = new QGroupBox(QStringLiteral(" Tip prikaza "), this);
    auto *kindsLayout = new QVBoxLayout(kindsBox);
    kindsLayout->setSpacing(2);
    m_kinds = new QButtonGroup(this);
    const QStringList &items = logKindItems();
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items.at(i), kindsBox);
        b->setObjectName(QStringLiteral("tipPrikaza%1").arg(i));
        // The button's id is the item's position in logKindItems(), and kind() hands that id to
        // logQuery() as the kind number.
        m_kinds->addButton(b, i);
        kindsLayout->addWidget(b);
    }
    m_kinds->button(0)->setChecked(true);

    m_scopeBox = new QGroupBox(QStringLiteral(" Za stanice "), this);
    auto *scopeLayout = new QVBoxLayout(m_scopeBox);
    scopeLayout->setSpacing(2);
    m_scopes = new QButtonGroup(this);
    const QString scopes[] = {QStringLiteral("Sve"), QStringLiteral("Izabrana"), QStringLiteral("Sistem")};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QRadioButton(scopes[i], m_scopeBox);
        b->setObjectName(QStringLiteral("zaStanice%1").arg(i));
        m_scopes->addButton(b, i);
        scopeLayout->addWidget(b);
    }
    m_scopes->button(int(LogScope::Selected))->setChecked(true);

    auto *left = new QVBoxLayout;
    left->addWidget(kindsBox);
    left->addWidget(m_scopeBox);
    left->addStretch(1);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("lblTipPrikaza"));
    QFont bold = m_label->font();
    bold.setBold(true);
    m_label->setFont(bold);

    m_model = new data::MemTableModel(&m_rows, this);
    // showDetail() uses the grid's row number directly on m_rows, so both models in this chain
    // must keep the row order of the dataset.
    m_titled = new TitledModel(this);
    m_titled->setSourceModel(m_model);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("gridEvidencija"));
    m_grid->setModel(m_titled);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->verticalHeader()->hide();
    m_grid->setWordWrap(false);

    m_detail = new QPlainTextEdit(this);
    m_detail->setObjectName(QStringLiteral("memoDetalji"));
    m_detail->setReadOnly(true);
    m_detail->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_detail->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_grid);
    split->addWidget(m_detail);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto *right = new QVBoxLayout;
    right->addWidget(m_label);
    right->addWidget(split, 1);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);

    // idClicked reports clicks but not setChecked(), so setKind(), setScope() and runQuery() can
    // tick a button without starting a second query.
    connect(m_kinds, &QButtonGroup::idClicked, this, [this] { runQuery(); });
    connect(m_scopes, &QButtonGroup::idClicked, this, [this] { runQuery(); });
    // setModel() gives the view a new selection model, so this connection has to come after it.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showDetail(); });
}

int LogPage::kind() const
{
    // checkedId() is -1 when no button is checked; that case falls back to kind 0.
    return std::max(0, m_kinds->checkedId());
}

void LogPage::setKind(int kind)
{
    // A kind without a button leaves the earlier choice checked, and the query still runs for that
    // one.
    if (QAbstractButton *b = m_kinds->button(kind))
        b->setChecked(true);
    runQuery();
}

LogScope LogPage::scope() const
{
    return LogScope(std::max(0, m_scopes->checkedId()));
}

void LogPage::setScope(LogScope scope)
{
    m_scopes->button(int(scope))->setChecked(true);
    runQuery();
}

void LogPage::clear()
{
    m_rows.close();
    m_detail->clear();
    m_statement.clear();
}

void LogPage::runQuery()
{
    // A call made during a run, for instance by a slot of navigatorEnabledChanged, is dropped and
    // not queued.
    if (m_running)
        return;
    // Both ways out below must reset this flag, otherwise every later run would be ignored.
    m_running = true;
    m_detail->clear();
    m_scopeBox->setEnabled(true);
    const int k = kind();
    const MonitoredStation station = monitoredStation(m_dm.Stanice);
    const QDate from = m_fromDate ? m_fromDate() : QDate::currentDate();
    const LogQuery q = logQuery(k, scope(), station.logStation(), from);
    m_label->setText(q.label);
    // logQuery() may answer with another scope than the one asked for; the radio buttons then
    // follow the scope that was really used.
    if (q.scope != scope())
        m_scopes->button(int(q.scope))->setChecked(true);
    m_scopeBox->setEnabled(q.scopeEnabled);
    if (m_navigatorEnabled != q.navigatorEnabled) {
        m_navigatorEnabled = q.navigatorEnabled;
        emit navigatorEnabledChanged(m_navigatorEnabled);
    }
    // Kept apart from kind(), because showDetail() must decode by the kind of the rows in the
    // grid, not by the button checked at that moment.
    m_queriedKind = k;
    m_statement.clear();
    // With nobody logged in the label and the controls are already up to date, but the rows are
    // closed and lastStatement() stays empty. Without a callback the query runs.
    if (m_loggedIn && !m_loggedIn()) {
        m_rows.close();
        m_running = false;
        return;
    }
    m_statement = q.sql;
    {
        app::BusyCursor busy;
        // A failing log query leaves the grid empty, without a message.
        if (!m_dm.OpenQuery(m_rows, q.sql))
            m_rows.close();
    }
    applyColumns(q);
    if (m_titled->rowCount() > 0)
        m_grid->setCurrentIndex(m_titled->index(0, 0));
    // Called directly as well, because an empty result or an unchanged current row need not raise
    // currentRowChanged.
    showDetail();
    m_running = false;
}

void LogPage::applyColumns(const LogQuery &query)
{
    m_titled->setTitles(query.columnTitles);
    const int charWidth = m_grid->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int c = 0; c < m_titled->columnCount(); ++c) {
        // Given widths count digits of the grid's font: 12 with a digit 7 pixels wide makes 84
        // pixels. Columns beyond the list fit their contents, but take at most 40 digits, here 280
        // pixels.
        if (c < query.columnWidths.size()) {
            m_grid->setColumnWidth(c, query.columnWidths.at(c) * charWidth);
            continue;
        }
        m_grid->resizeColumnToContents(c);
        m_grid->setColumnWidth(c, std::min(m_grid->columnWidth(c), 40 * charWidth));
    }
}

int LogPage::currentRow() const
{
    return m_grid->currentIndex().row();
}

void LogPage::selectRow(int row)
{
    m_grid->setCurrentIndex(m_titled->index(row, 0));
}

QString LogPage::detailText() const
{
    return m_detail->toPlainText();
}

void LogPage::showDetail()
{
    const MonitoredStation s = monitoredStation(m_dm.Stanice);
    const StationScope scope{int(s.code), s.channels};
    // The namespace is needed here, since the member detailText() hides the free function of that
    // name. Without a current row currentRow() passes -1.
    QString text = monitoring::detailText(m_queriedKind, m_rows.table(), currentRow(), scope, decodeContextNow());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_detail->setPlainText(text);
}

} // namespace zuva::monitoring
