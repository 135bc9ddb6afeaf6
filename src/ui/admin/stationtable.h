#pragma once

#include <QList>
#include <QString>

class QTableWidget;
class QWidget;

namespace zuva::data {
class MemTable;
}

namespace zuva::admin {

// A read-only list of stations of the administration windows: chosen columns of a loaded table.
struct ListColumn
{
    const char *field;
    QString title;
};
QTableWidget *makeStationTable(const QString &objectName, const QList<ListColumn> &columns, QWidget *parent);
// Refills the list (empty when table is not open); the first row is selected.
void fillStationTable(QTableWidget *list, const data::MemTable &table, const QList<ListColumn> &columns);
// The table row the selected list row shows (-1 when none).
int selectedSourceRow(const QTableWidget *list);

} // namespace zuva::admin
