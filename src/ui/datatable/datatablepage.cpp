/*
 * Builds the table tab and moves a refresh's table to the screen and to a CSV file. showTable()
 * hands the table to the model, sizes the columns from it and then selects a row; saving reads the
 * same table back from the model, so the file comes from what is shown. The title label in the
 * view's corner belongs to no layout, so header signals and the event filter both put it back in
 * place. A refresh is only requested here, by signal.
 */
#include "ui/datatable/datatablepage.h"

#include "core/datatable/tablecsv.h"
#include "core/datatable/tabledata.h"
#include "ui/datatable/datatablemodel.h"

#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zuva::datatable {

namespace {

constexpr int HeaderHeight = 42; // two lines of title

// Makes one legend line, a framed colour box followed by its text, owned by parent. The box shows
// its colour through the palette's Window role, which is painted only because autoFillBackground
// is on.
QWidget *swatch(const QColor &colour, const QString &text, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    auto *box = new QFrame(row);
    box->setFixedSize(28, 16);
    box->setFrameShape(QFrame::Box);
    box->setAutoFillBackground(true);
    QPalette p = box->palette();
    p.setColor(QPalette::Window, colour);
    box->setPalette(p);
    l->addWidget(box);
    l->addWidget(new QLabel(text, row), 1);
    return row;
}

} // namespace

DataTablePage::DataTablePage(QWidget *parent) : QWidget(parent)
{
    // The view does not take ownership of its model, so the page is made its parent.
    m_model = new DataTableModel(this);
    m_view = new QTableView(this);
    m_view->setModel(m_model);
    m_view->setObjectName(QStringLiteral("tabelaPodataka"));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->setCornerButtonEnabled(false);
    // Selected rows keep their cell colours readable: the selection is shown by a frame-like tint.
    QPalette pal = m_view->palette();
    pal.setColor(QPalette::Highlight, QColor(0, 0, 128));
    m_view->setPalette(pal);

    QHeaderView *top = m_view->horizontalHeader();
    top->setFixedHeight(HeaderHeight);
    // The wrap flag lets a long title use both lines of the fixed header height; fitColumns()
    // counts on this when it narrows such columns. The word wrap switched off above concerns the
    // cells.
    top->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    top->setSectionResizeMode(QHeaderView::Interactive);
    top->setHighlightSections(false);

    // Fixed row heights: the view never measures rows (that would cost seconds on a year).
    QHeaderView *side = m_view->verticalHeader();
    side->setSectionResizeMode(QHeaderView::Fixed);
    // Text height plus 6 pixels, the same for every row.
    side->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    side->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    side->setHighlightSections(true);

    // The corner above the time column carries the grid's title, over the (unused) corner button.
    auto *corner = new QLabel(TableData::cornerText().trimmed(), m_view);
    corner->setAlignment(Qt::AlignCenter);
    corner->setWordWrap(true);
    corner->setFrameShape(QFrame::StyledPanel);
    // The label must paint its own background, or the corner beneath it would show through.
    corner->setAutoFillBackground(true);
    corner->setBackgroundRole(QPalette::Button);
    m_corner = corner;
    // Covers the area where the two headers meet: it starts inside the view's frame and is as wide
    // as the time column and as high as the title row. Raising keeps it above the view's other
    // children.
    auto placeCorner = [this] {
        const int f = m_view->frameWidth();
        m_corner->setGeometry(f, f, m_view->verticalHeader()->width(), m_view->horizontalHeader()->height());
        m_corner->raise();
    };
    // The time column's width follows its labels, so the corner has to be fitted again whenever
    // either header changes its geometry.
    connect(m_view->verticalHeader(), &QHeaderView::geometriesChanged, this, placeCorner);
    connect(m_view->horizontalHeader(), &QHeaderView::geometriesChanged, this, placeCorner);
    m_view->installEventFilter(this);

    m_refresh = new QPushButton(QStringLiteral("Osvježi prikaz"), this);
    m_refresh->setToolTip(QStringLiteral("OSVJEŽI PRIKAZ"));
    m_save = new QPushButton(QStringLiteral("Spremi tabelu"), this);
    m_save->setToolTip(QStringLiteral("Spremi tabelu u EXCEL formatu"));
    connect(m_refresh, &QPushButton::clicked, this, &DataTablePage::refreshRequested);
    connect(m_save, &QPushButton::clicked, this, &DataTablePage::onSave);

    auto *side_panel = new QVBoxLayout;
    side_panel->addWidget(buildLegend());
    side_panel->addSpacing(12);
    side_panel->addWidget(m_refresh);
    side_panel->addWidget(m_save);
    side_panel->addStretch(1);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_view, 1);
    layout->addLayout(side_panel);
}

DataTablePage::~DataTablePage()
{
    // The view and its headers outlive this part of the page (QWidget destroys children later) and
    // still send events and signals while they are hidden; none may reach the page any more.
    m_view->removeEventFilter(this);
    // The placeCorner connections use this page as their context object, so naming it as receiver
    // drops them although they are lambdas.
    disconnect(m_view->verticalHeader(), nullptr, this, nullptr);
    disconnect(m_view->horizontalHeader(), nullptr, this, nullptr);
}

// The colours come from DataTableModel::colourOf(), the function that also paints the cells, so
// the legend follows when a colour is changed there.
QWidget *DataTablePage::buildLegend()
{
    auto *box = new QGroupBox(QStringLiteral("Legenda"), this);
    auto *l = new QVBoxLayout(box);
    l->addWidget(swatch(DataTableModel::colourOf(CellColour::Limit1), QStringLiteral("Iznad granice 1"), box));
    l->addWidget(swatch(DataTableModel::colourOf(CellColour::Limit2), QStringLiteral("Iznad granice 2"), box));
    l->addWidget(swatch(DataTableModel::colourOf(CellColour::Discharge), QStringLiteral("Protok"), box));
    l->addWidget(swatch(DataTableModel::colourOf(CellColour::Plain), QStringLiteral("Podatak"), box));
    l->addWidget(swatch(DataTableModel::colourOf(CellColour::Absolute), QStringLiteral("Apsolutni podatak"), box));
    box->setMaximumWidth(200);
    return box;
}

// The model must get the table first: fitColumns() and the range test both read the new contents.
// A row outside the table, such as -1 or one equal to the row count, selects nothing, and the
// model reset has already cleared the earlier selection.
void DataTablePage::showTable(std::shared_ptr<const TableData> table, int selectedRow)
{
    m_model->setTable(std::move(table));
    fitColumns();
    if (selectedRow >= 0 && selectedRow < m_model->rowCount()) {
        m_view->selectRow(selectedRow);
        m_view->scrollTo(m_model->index(selectedRow, 0), QAbstractItemView::PositionAtCenter);
    }
}

void DataTablePage::fitColumns()
{
    // Widths from the titles and the widest number a column can hold: no pass over the cells.
    const QFontMetrics fm = m_view->fontMetrics();
    const QFontMetrics hm = m_view->horizontalHeader()->fontMetrics();
    const TableData &t = m_model->table();
    for (int c = 0; c < t.columnCount(); ++c) {
        const TableColumn &col = t.column(c);
        // Limits the sample number to 10 decimals and guards against a negative count; with 2
        // decimals the measured text is "-99999.99".
        const int d = qBound(0, col.decimals, 10);
        const int valueWidth = fm.horizontalAdvance(QStringLiteral("-99999.") + QString(d, u'9')) + 12;
        int titleWidth = 0;
        // A title's own line breaks count, so the width is that of its longest line plus 12 pixels
        // of padding.
        for (const QString &line : col.title.split(QStringLiteral("\r\n")))
            titleWidth = qMax(titleWidth, hm.horizontalAdvance(line) + 12);
        // A long title wraps onto the header's second line rather than widening the column.
        const int wrapped = titleWidth > 170 ? titleWidth / 2 + 24 : titleWidth;
        // The number's width is the lower limit and 280 pixels the upper one. A title of 170 keeps
        // its 170, one of 200 is halved to 100 + 24 = 124, and one of 600 would give 324 and is
        // cut to 280.
        m_view->setColumnWidth(c, qBound(valueWidth, wrapped, 280));
    }
}

void DataTablePage::focusTable()
{
    m_view->setFocus(Qt::OtherFocusReason);
}

data::Result DataTablePage::saveTo(const QString &path) const
{
    return saveTableCsv(m_model->table(), path);
}

// Asks for a file name, saves, and reports twice: message() goes out for either outcome, followed
// by saved() or saveFailed(). A cancelled dialog returns an empty path and ends here without any
// signal.
void DataTablePage::onSave()
{
    QString selected = QStringLiteral("CSV datoteke (*.csv)");
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Spremi tabelu"), QString(),
                                                QStringLiteral("CSV datoteke (*.csv);;Sve datoteke (*.*)"), &selected);
    if (path.isEmpty())
        return;
    // The extension is added only under the CSV filter; with the filter for all files the name
    // stays as typed.
    if (selected.startsWith(u"CSV") && !path.contains(u'.'))
        path += QStringLiteral(".csv");
    const data::Result result = saveTo(path);
    emit message(result.ok() ? QStringLiteral("Tabela spremljena u ") + path : result.text());
    if (result.ok())
        emit saved(QStringLiteral("Spremi tabelu"), path);
    else
        emit saveFailed(QStringLiteral("Spremi tabelu"), path, result.text());
}

// Places the corner label again when the view is resized or first shown, cases the header signals
// need not cover. The event is passed on to the base class, so the view still handles it itself.
bool DataTablePage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        const int f = m_view->frameWidth();
        m_corner->setGeometry(f, f, m_view->verticalHeader()->width(), m_view->horizontalHeader()->height());
        m_corner->raise();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zuva::datatable
