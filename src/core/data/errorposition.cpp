#include "core/data/errorposition.h"

#include <QRegularExpression>

namespace zuva::data {

namespace {

// Bytes of one UTF-16 unit in UTF-8 (a surrogate pair makes four, two per half).
int utf8Bytes(char16_t u)
{
    if (u < 0x80)
        return 1;
    if (u < 0x800)
        return 2;
    return QChar::isSurrogate(u) ? 2 : 3;
}

// Character column of byte column byteColumn on line (both 1-based), or 0 when it is not in sql.
qsizetype characterColumn(QStringView sql, qsizetype line, qsizetype byteColumn)
{
    qsizetype start = 0;
    for (qsizetype l = 1; l < line; ++l) {
        const qsizetype lf = sql.indexOf(u'\n', start);
        if (lf < 0)
            return 0;
        start = lf + 1;
    }
    qsizetype bytes = 0;
    qsizetype column = 1;
    for (qsizetype i = start; bytes < byteColumn - 1; ++i) {
        if (i >= sql.size() || sql[i] == u'\n')
            return 0;
        bytes += utf8Bytes(sql[i].unicode());
        if (!QChar::isHighSurrogate(sql[i].unicode()))
            ++column;
    }
    return bytes == byteColumn - 1 ? column : 0;
}

} // namespace

QString ErrorPositionsInCharacters(const QString &text, QStringView sql)
{
    // Positions in a trigger or procedure ("At trigger 'X' line: 3, col: 5") belong to its own
    // source, not to sql: only the statement's own are taken.
    static const QRegularExpression position(
        QStringLiteral("(?:\\bline |At block line: )(\\d{1,9})(?:, column |, col: )(\\d{1,9})"));
    QString out;
    qsizetype done = 0;
    auto it = position.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype column = characterColumn(sql, m.captured(1).toLongLong(), m.captured(2).toLongLong());
        if (column <= 0)
            continue;
        out += QStringView(text).sliced(done, m.capturedStart(2) - done);
        out += QString::number(column);
        done = m.capturedEnd(2);
    }
    if (done == 0)
        return text;
    out += QStringView(text).sliced(done);
    return out;
}

} // namespace zuva::data
