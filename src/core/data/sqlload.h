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
bool LoadSqlRows(QSqlQuery &query, MemTable &table, QString *error);

// Text of a driver error as the user should see it: the database's own message when there is one.
QString SqlErrorText(const class QSqlError &error);

} // namespace zuva::data
