#pragma once

// Helpers for tests that need a real receiving-centre database, the connection settings of the
// client, or a command-line tool. See README.md in this folder for the whole test support.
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

#include "core/app/prijemparam.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTest>

#include <initializer_list>

class QSqlRecord;

namespace zuva::testsupport {

QString createSchemaDatabase(const QString &fdbPath);
QSqlDatabase openEmbedded(const QString &fdbPath, const QString &connectionName);
QString firebirdRoot();

// One value of a query on a connection of its own (opened and removed here), e.g. to check what
// another process wrote; invalid when the query finds no row, and also (with a warning, which
// fails the test) when it cannot run.
QVariant scalar(const QString &fdbPath, const QString &sql);

// Client settings: the local Firebird file through the embedded engine, and the service on
// 127.0.0.1:port over plain TCP with the given user.
app::TPrijemParam localParams(const QString &fdbPath);
app::TPrijemParam serviceParams(quint16 port, const QString &user, const QString &password);

// A loopback port on which nothing listens and nothing else can start to while the object lives
// (a socket bound to it without listening): a connection to it is refused.
class RefusingPort final
{
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort &) = delete;
    RefusingPort &operator=(const RefusingPort &) = delete;
    quint16 port() const { return m_port; }

private:
    int m_fd = -1;
    quint16 m_port = 0;
};

// Column names of a result in upper case, and a list of names written as C strings: for comparing
// result shapes with the documented ones.
QStringList columnNames(const QSqlRecord &record);
QStringList names(std::initializer_list<const char *> list);

// Tools the tests run (openssl, python3, isql-fb): missingTool() is empty when the tool is on the
// PATH, else the reason to give. Under CI (CI=true) every tool must be there.
QString missingTool(const char *name);
// The most memory a running process (this one or a child) has held, in MB (its VmHWM); -1 when it
// cannot be read.
double processPeakMb(qint64 pid);
bool underCi();

} // namespace zuva::testsupport

// Skips the current test for reason (a text; nothing happens when it is empty), or fails it under
// CI, where a skipped test would hide that a part of the suite never ran.
#define ZUVA_SKIP_OR_FAIL(reason)                                                                                       \
    do {                                                                                                               \
        const QString zuvaSkipReason = (reason);                                                                       \
        if (!zuvaSkipReason.isEmpty()) {                                                                               \
            if (zuva::testsupport::underCi())                                                                          \
                QFAIL(qPrintable(zuvaSkipReason + QStringLiteral(" (CI=true: required)")));                           \
            QSKIP(qPrintable(zuvaSkipReason));                                                                         \
        }                                                                                                              \
    } while (false)
