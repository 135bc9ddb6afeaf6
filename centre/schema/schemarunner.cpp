/*
 * Builds the centre's database from SQL text compiled into the program. The text is split into
 * statements that run one by one on an attached database, and every step reports through a text
 * that is empty on success.
 */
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

QString refreshIndexStatistics(FbConnection &db)
{
    // Names are trimmed of CHAR padding and put in double quotes, so mixed-case index names work
    // too. A null system flag counts as a user index.
    const QString block = QStringLiteral(
        "EXECUTE BLOCK AS DECLARE VARIABLE n VARCHAR(63); BEGIN "
        "FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 INTO :n DO "
        "EXECUTE STATEMENT 'SET STATISTICS INDEX \"' || n || '\"'; END");
    return db.executeImmediate(block) ? QString() : db.errorText();
}

QString createSchemaDatabase(const QString &path, bool fastWrites)
{
    FbConnection db;
    // Returns before the cleanup below, so a file that was already there is not deleted.
    if (!db.create(path))
        return db.errorText();
    QString error = applySchema(db);
    if (error.isEmpty() && !fastWrites && !db.setForcedWrites(path, true))
        error = db.errorText();
    // Detached first, so the half-made file is no longer held open when it is removed.
    db.detach();
    if (!error.isEmpty())
        QFile::remove(path);
    return error;
}

} // namespace zuva::centre
