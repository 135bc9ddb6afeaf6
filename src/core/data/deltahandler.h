#pragma once

#include "core/data/memtable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <bitset>

namespace zuva::data {

// Turns the edit log of one in-memory table into INSERT, UPDATE and DELETE statements for the
// database table its rows came from. The statements are identical for Firebird, MS SQL Server and
// the service, so they are sent one by one with ExecSQL whatever the mode.
class TZUVADeltaHandler final
{
public:
    // keyColumns: positions (0 to 255) of the in-memory table's columns that identify a row.
    TZUVADeltaHandler(QString tableName, const QList<int> &keyColumns);

    const QString &tableName() const { return m_tableName; }
    QList<int> keyColumns() const;
    bool isKey(int column) const { return column >= 0 && column < 256 && m_keys.test(size_t(column)); }

    // Walks table.deltas() in log order and appends one statement per logged row (rows that give
    // no statement add nothing). Returns the number of statements added.
    int resolve(const MemTable &table);
    const QStringList &statements() const { return m_statements; }
    void clearStatements() { m_statements.clear(); }

    // The statement of one logged row (empty when it gives none).
    QString statementFor(const MemTable &table, const MemTable::Delta &delta) const;

    // The three operations of the walk, one logged row each. Each returns the statement or an
    // empty text when the row gives none.
    QString insertStatement(const MemTable &table, const QVariantList &values) const;
    QString deleteStatement(const MemTable &table, const QVariantList &original) const;
    QString modifyStatement(const MemTable &table, const QVariantList &values, const QVariantList &original) const;

    // Blob-like columns never take part in a statement; memo columns do.
    static bool isSkipped(FieldType type);
    // SQL literal of one value: NULL, '...' for text, dates and date-times, 1/0 for booleans (which
    // both databases take, where SQL Server rejects True/False), plain text otherwise.
    static QString renderValue(FieldType type, const QVariant &value);

private:
    QString keyConditions(const MemTable &table, const QVariantList &keyValues) const;

    QString m_tableName;
    std::bitset<256> m_keys;
    QStringList m_statements;
};

} // namespace zuva::data
