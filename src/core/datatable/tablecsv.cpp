#include "core/datatable/tablecsv.h"

#include "core/datatable/tabledata.h"
#include "core/files/tablecsv.h"

namespace zuva::datatable {

QByteArray tableCsv(const TableData &table)
{
    return files::gridCsv(table.gridRowCount(), table.gridColumnCount(),
                          [&table](int row, int column) { return table.gridText(row, column); });
}

QString saveTableCsv(const TableData &table, const QString &path)
{
    const QString error = files::saveCsv(path, tableCsv(table));
    return error.isEmpty() ? QStringLiteral("OK.") : QStringLiteral("GREŠKA: ") + error;
}

} // namespace zuva::datatable
