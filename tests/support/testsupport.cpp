#include "testsupport.h"

#include <QSqlRecord>

#include "centre/schema/schemarunner.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryDir>

namespace zuva::testsupport {

namespace {

// Creating a Firebird database costs most of a second (the engine fills its system tables);
// copying a closed one costs milliseconds. The first database of a process is created for real
// and kept as a template for the rest.
QString templatePath(QString *error)
{
    static QMutex mutex;
    static QTemporaryDir dir; // removed with its template when the process ends
    static QString path;
    QMutexLocker lock(&mutex);
    if (!path.isEmpty())
        return path;
    if (!dir.isValid()) {
        *error = QStringLiteral("Privremena mapa nije dostupna.");
        return {};
    }
    const QString candidate = dir.filePath(QStringLiteral("predlozak.fdb"));
    QFile::remove(candidate);
    *error = zuva::centre::createSchemaDatabase(candidate, true);
    if (error->isEmpty())
        path = candidate;
    return path;
}

} // namespace

QString createSchemaDatabase(const QString &fdbPath)
{
    if (QFileInfo::exists(fdbPath))
        return QStringLiteral("Datoteka već postoji: ") + fdbPath;
    QString error;
    const QString source = templatePath(&error);
    if (source.isEmpty())
        return error;
    QFile::remove(fdbPath);
    if (!QFile::copy(source, fdbPath))
        return QStringLiteral("Kopiranje baze nije uspjelo: ") + fdbPath;
    QFile::setPermissions(fdbPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    return {};
}

QSqlDatabase openEmbedded(const QString &fdbPath, const QString &connectionName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connectionName);
    db.setHostName(QString());
    db.setDatabaseName(fdbPath);
    db.setUserName(QStringLiteral("SYSDBA"));
    db.setPassword(QString());
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=WIN1250"));
    db.open();
    return db;
}

QString firebirdRoot()
{
    return qEnvironmentVariable("FIREBIRD");
}

QStringList columnNames(const QSqlRecord &record)
{
    QStringList out;
    for (int i = 0; i < record.count(); ++i)
        out << record.fieldName(i).toUpper();
    return out;
}

QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *n : list)
        out << QString::fromLatin1(n);
    return out;
}

} // namespace zuva::testsupport
