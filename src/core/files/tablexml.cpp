#include "core/files/tablexml.h"

#include "core/data/memtable.h"

namespace zuva::files {

TableXmlResult WriteTableXml(const TableXmlInput &)
{
    TableXmlResult r;
    r.error = QStringLiteral("not built yet");
    return r;
}

TableXmlResult WriteTableXml(const data::MemTable &table, const QString &sql, const QString &databaseName,
                             int rowLimit, int timeLimitMs, bool saveToFile, const QString &baseFileName)
{
    return WriteTableXml(TableXmlInput{&table, sql, databaseName, rowLimit, timeLimitMs, saveToFile, baseFileName});
}

QString tableXmlTableName(QStringView)
{
    return QStringLiteral("_#PROC#_");
}

QString tableXmlTypeCode(QStringView typeName)
{
    return typeName.toString();
}

} // namespace zuva::files
