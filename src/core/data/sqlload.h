#pragma once

#include "core/data/memtable.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QString>

namespace zuva::data {

// Column of a local query result as the in-memory table describes it. driverName is the Qt
// driver ("QIBASE", "QODBC"): the drivers report text blobs and fixed chars differently.
MemTable::Field FieldFromSql(const QSqlField &field, const QString &driverName);

// Loads every row of query (executed, forward-only) into table, replacing its columns and rows.
// Not logged. Returns false and the driver's message in *error when fetching fails.
// With maxRows >= 0 it stops after that many rows; called again it loads the next ones (a reader
// that must not hold a whole large result at once knows more may follow while it gets maxRows).
bool LoadSqlRows(QSqlQuery &query, MemTable &table, QString *error, int maxRows = -1);

// Text of a driver error as the user should see it: the database's own message when there is one.
QString SqlErrorText(const class QSqlError &error);

} // namespace zuva::data
