#pragma once

#include <QByteArray>
#include <QString>

namespace zuva::datatable {

class TableData;

// "Spremi tabelu": every row of the table, the title row and the time column included, one line
// each: every cell's text followed by ";", then CR LF. Text is Windows-1250, as the spreadsheets of
// the users' desktops read a CSV file.
//
// Titles of discharge columns hold a line break on screen; in the file it becomes a blank, since a
// break inside an unquoted cell would split the row. A cell that holds ";" or a double quote is
// quoted (RFC 4180), which only a station name can need.
QByteArray tableCsv(const TableData &table);

// Writes the file in one piece (nothing half-written is left). Returns "OK." or an error text.
QString saveTableCsv(const TableData &table, const QString &path);

} // namespace zuva::datatable
