#pragma once

// Helpers for tests that need a real receiving-centre database.
//
//   QString zuva::testsupport::createSchemaDatabase(const QString &fdbPath)
//       Creates a fresh Firebird database file with the full centre schema through the embedded
//       engine (no server). The first one of a process is really created (about a second); later
//       ones are copies of it (milliseconds). Returns an empty text on success, else the error.
//       Refuses an existing file.
//   QSqlDatabase zuva::testsupport::openEmbedded(const QString &fdbPath, const QString &connectionName)
//       Adds and opens a QIBASE connection with an empty host (embedded engine), user SYSDBA,
//       character set WIN1250. Check isOpen()/lastError(); remove it with
//       QSqlDatabase::removeDatabase(connectionName) after the last copy is gone.
//   QString zuva::testsupport::firebirdRoot()
//       The engine root that tests run with (FIREBIRD, set by zuva_add_qtest to a copy of the
//       system root with ServerMode = Classic, so that several processes may open one file).
//
// Typical use, one fresh database per test case:
//   QTemporaryDir dir;
//   const QString fdb = dir.filePath(QStringLiteral("t.fdb"));
//   QCOMPARE(zuva::testsupport::createSchemaDatabase(fdb), QString());
//   QSqlDatabase db = zuva::testsupport::openEmbedded(fdb, QStringLiteral("t1"));

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <initializer_list>

class QSqlRecord;

namespace zuva::testsupport {

QString createSchemaDatabase(const QString &fdbPath);
QSqlDatabase openEmbedded(const QString &fdbPath, const QString &connectionName);
QString firebirdRoot();

// Column names of a result in upper case, and a list of names written as C strings: for comparing
// result shapes with the documented ones.
QStringList columnNames(const QSqlRecord &record);
QStringList names(std::initializer_list<const char *> list);

} // namespace zuva::testsupport
