#include "schemarunner.h"

#include "fbconnection.h"
#include "sqlscript.h"

#include <QFile>

// Generated at configure time from zuva_schema.sql.
#include "zuva_schema_text.h"

namespace zuva::centre {

QString schemaScript()
{
    return QString::fromUtf8(zuvaSchemaText);
}

QStringList schemaStatements()
{
    return splitSqlScript(schemaScript());
}

QString applySchema(FbConnection &db)
{
    const QStringList statements = schemaStatements();
    if (statements.isEmpty())
        return QStringLiteral("Shema baze je prazna.");
    for (const QString &st : statements) {
        if (!db.executeImmediate(st))
            return db.errorText();
    }
    return {};
}

QString createSchemaDatabase(const QString &path, bool fastWrites)
{
    FbConnection db;
    if (!db.create(path))
        return db.errorText();
    QString error = applySchema(db);
    if (error.isEmpty() && !fastWrites && !db.setForcedWrites(path, true))
        error = db.errorText();
    db.detach();
    if (!error.isEmpty())
        QFile::remove(path);
    return error;
}

} // namespace zuva::centre
