#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace zuva::data {
class MemTable;
}

namespace zuva::files {

// Table XML document: a query result written as <root> with <SQL>, <Polja> and one <Zapis> per row.
// The service answers "##SQLupit?**" with it and the local XML export saves it; both go through
// WriteTableXml so the two documents agree byte for byte (apart from the time it took).
struct TableXmlResult
{
    bool ok = false;
    QByteArray document; // the whole document in UTF-8 (LF line ends); empty when !ok
                         // (values carry CR and LF as character references)
    QString error;       // the error message when !ok
    int rowsWritten = 0;
};

struct TableXmlInput
{
    const data::MemTable *table = nullptr; // the open query's columns and rows
    QString sql;                           // the statement that produced them
    QString databaseName;                  // the connection's database name
    int rowLimit = 0;                      // 0 or negative: no limit
    int timeLimitMs = 0;                   // 0 or negative: 5000 ms
    bool saveToFile = false;               // also write baseFileName + ".xml"
    QString baseFileName;
};

TableXmlResult WriteTableXml(const TableXmlInput &input);

// Convenience form of the above.
TableXmlResult WriteTableXml(const data::MemTable &table, const QString &sql, const QString &databaseName,
                             int rowLimit, int timeLimitMs, bool saveToFile = false,
                             const QString &baseFileName = {});

// The `Tabela` text: the table after the first "FROM " of the statement, or "_#PROC#_".
QString tableXmlTableName(QStringView sql);

// A float value as the document writes it: 8 decimals, at most 14 significant digits, "." as the
// separator; scientific notation from 1E14 on.
QString tableXmlRealText(double v);

// The `Tip` code of a type name ("DateTime" -> "TIP_DATUM_VRIJEME", ...; others: the name itself).
QString tableXmlTypeCode(QStringView typeName);

} // namespace zuva::files
