#pragma once

#include <QString>
#include <QStringList>

namespace zuva::centre {

class FbConnection;

// The receiving centre's database schema (zuva_schema.sql, then the roles of zuva_uloge.sql; both
// built into this library).
QString schemaScript();
QStringList schemaStatements();

// Runs every statement of the schema on an attached, empty database. Returns an empty text or
// the error (with the statement that failed).
QString applySchema(FbConnection &db);

// Recomputes the selectivity of every user index. Indexes created on empty tables keep a
// selectivity of zero, and after a bulk load the optimiser then picks poor plans.
QString refreshIndexStatistics(FbConnection &db);

// Creates a new database file with the schema through the embedded engine (no server). Refuses
// an existing file. Returns an empty text or the error. Forced writes stay off when
// fastWrites is true (scratch and test databases), otherwise they are switched on at the end.
QString createSchemaDatabase(const QString &path, bool fastWrites = false);

} // namespace zuva::centre
