/*
 * Builds and reads back the station lists that share one ListColumn array: makeStationTable turns
 * the array into headers, and fillStationTable uses the same array to find the fields of a
 * MemTable. Each fill discards the old cells and writes new ones, tagging them with their source
 * row. selectedSourceRow later turns the user's selection back into a row of that table, so
 * callers never depend on the cell texts.
 */
#include "ui/admin/stationtable.h"

#include "core/data/memtable.h"

#include <QHeaderView>
#include <QTableWidget>

namespace zuva::admin {

QTableWidget *makeStationTable(const QString &objectName, const QList<ListColumn> &columns, QWidget *parent)
{
    auto *t = new QTableWidget(0, int(columns.size()), parent);
    t->setObjectName(objectName);
    QStringList titles;
    for (const ListColumn &c : columns)
        titles << c.title;
    t->setHorizontalHeaderLabels(titles);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 4);
    // The name takes what the codes and flags leave; nothing is cut at the window's size.
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Section 1 exists only with two or more columns, and column lists put the name there.
    if (columns.size() > 1)
        t->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    t->setWordWrap(false);
    return t;
}

void fillStationTable(QTableWidget *list, const data::MemTable &table, const QList<ListColumn> &columns)
{
    list->clearContents();
    const int rows = table.isOpen() ? table.rowCount() : 0;
    list->setRowCount(rows);
    for (int c = 0; c < columns.size(); ++c) {
        // A field the table lacks gives -1, and its column is then filled with empty texts instead
        // of being dropped.
        const int field = table.isOpen() ? table.fieldIndex(QString::fromLatin1(columns.at(c).field)) : -1;
        for (int r = 0; r < rows; ++r) {
            auto *item = new QTableWidgetItem(field >= 0 ? table.text(r, field) : QString());
            item->setData(Qt::UserRole, r);
            list->setItem(r, c, item);
        }
    }
    if (rows > 0)
        list->selectRow(0);
}

int selectedSourceRow(const QTableWidget *list)
{
    const QList<QTableWidgetItem *> items = list->selectedItems();
    return items.isEmpty() ? -1 : items.first()->data(Qt::UserRole).toInt();
}

} // namespace zuva::admin
