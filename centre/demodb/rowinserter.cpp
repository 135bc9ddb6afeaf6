/*
 * Builds a parameterised insert from a table name, column names and variants, then runs it. The
 * SQL text is the key of the statement cache, so rows with the same table and column list share
 * one prepared statement. Values are matched to columns by position alone. A transaction is opened
 * on demand by the statement, and committing is left to the caller.
 */
#include "rowinserter.h"

namespace zuva::centre::demo {

void bindValue(FbStatement &st, int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        st.setNull(index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        st.setInt(index, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        st.setDouble(index, value.toDouble());
        break;
    case QMetaType::QDateTime:
        st.setTimestamp(index, value.toDateTime());
        break;
    case QMetaType::QDate:
        st.setTimestamp(index, QDateTime(value.toDate(), QTime(0, 0), Qt::UTC));
        break;
    case QMetaType::QByteArray:
        st.setBytes(index, value.toByteArray());
        break;
    default:
        st.setText(index, value.toString());
        break;
    }
}

bool RowInserter::insert(const QString &table, const QStringList &columns, const QVariantList &values)
{
    QStringList quoted;
    QStringList marks;
    for (const QString &c : columns) {
        // A name that differs from its upper-case form is quoted so that Firebird keeps its case:
        // Sifra is quoted, SIFRA is not.
        quoted << (c == c.toUpper() ? c : QLatin1Char('"') + c + QLatin1Char('"'));
        marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("insert into ") + table + QStringLiteral(" (") + quoted.join(QStringLiteral(", "))
        + QStringLiteral(") values (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    auto &st = m_statements[sql];
    if (!st) {
        st = std::make_shared<FbStatement>(m_db);
        if (!st->prepare(sql)) {
            m_error = st->errorText();
            // The entry leaves the cache so that the next call with this SQL prepares again. st
            // refers into the hash and must not be touched after remove().
            st.reset();
            m_statements.remove(sql);
            return false;
        }
    }
    for (int i = 0; i < values.size(); ++i)
        bindValue(*st, i, values.at(i));
    if (!st->execute()) {
        m_error = st->errorText();
        return false;
    }
    return true;
}

} // namespace zuva::centre::demo
