#include "testsupport.h"

#include "centre/schema/schemarunner.h"

namespace zuva::testsupport {

QString createSchemaDatabase(const QString &fdbPath)
{
    // Test databases are scratch files: no synchronous writes.
    return zuva::centre::createSchemaDatabase(fdbPath, true);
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

} // namespace zuva::testsupport
