#pragma once

#include <QString>

class QSqlQuery;

namespace zuva::data {
class MemTable;
}

namespace zuva::centre {

// Loads an executed query (positioned before its first row) into table: one field per result
// column with the type the table stream and the table XML name, then every row.
bool loadQuery(QSqlQuery &query, data::MemTable &table, QString *error);

} // namespace zuva::centre
