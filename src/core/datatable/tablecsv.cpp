/*
 * Turns the table's text grid into CSV bytes, fetching each cell through a callback, and saves
 * those bytes to a file with the outcome as a Result.
 */
#include "core/datatable/tablecsv.h"

#include "core/app/textfile.h"
#include "core/datatable/tabledata.h"
#include "core/files/tablecsv.h"

namespace zuva::datatable {

QByteArray tableCsv(const TableData &table)
{
    return files::gridCsv(table.gridRowCount(), table.gridColumnCount(),
                          [&table](int row, int column) { return table.gridText(row, column); });
}

data::Result saveTableCsv(const TableData &table, const QString &path)
{
    const QString error = app::saveBytesFile(path, tableCsv(table));
    // An empty error text means the file was saved.
    return error.isEmpty() ? data::Result::success() : data::Result::failure(QStringLiteral("GREŠKA: ") + error);
}

} // namespace zuva::datatable
