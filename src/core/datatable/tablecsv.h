#pragma once

#include "core/data/result.h"

#include <QByteArray>
#include <QString>

namespace zuva::datatable {

class TableData;

// "Spremi tabelu": the table's grid (title row and time column included) in the project's table
// CSV form (every cell followed by ";", CR LF line ends, Windows-1250).
QByteArray tableCsv(const TableData &table);

// Writes the file in one piece (nothing half-written is left).
data::Result saveTableCsv(const TableData &table, const QString &path);

} // namespace zuva::datatable
