/*
 * Reads, edits and writes the comma-joined station codes of a group. The editing functions parse
 * strictly, change the list of numbers and write it anew, so a damaged text is refused rather than
 * partly rewritten. The filter path parses leniently and shares only the writer.
 */
#include "core/presentation/memberlist.h"

namespace zuva::presentation {

namespace {
constexpr qint64 kLargestCode = 999999;
} // namespace

std::optional<QList<qint64>> parseMemberList(QStringView stored)
{
    QList<qint64> codes;
    // Splitting an empty text yields one empty element, which the loop would refuse; a group
    // without members has to succeed.
    if (stored.isEmpty())
        return codes;
    for (QStringView element : stored.split(u',')) {
        // Six characters also keep the sum below from overflowing. Leading zeros count: "000005"
        // reads as 5, "0000005" is refused.
        if (element.isEmpty() || element.size() > 6)
            return std::nullopt;
        qint64 code = 0;
        for (QChar c : element) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
            code = code * 10 + (c.unicode() - u'0');
        }
        if (code > kLargestCode)
            return std::nullopt;
        codes << code;
    }
    return codes;
}

QString memberListText(const QList<qint64> &codes)
{
    QString text;
    for (qint64 code : codes) {
        if (!text.isEmpty())
            text += u',';
        text += QString::number(code);
    }
    return text;
}

QString memberListError(const QString &groupName)
{
    return QStringLiteral("GREŠKA: popis stanica grupe \"") + groupName
        + QStringLiteral("\" nije ispravan (dopušteni su samo brojevi stanica odvojeni zarezom).");
}

std::optional<QString> memberListWith(QStringView stored, qint64 code)
{
    std::optional<QList<qint64>> codes = parseMemberList(stored);
    // A code outside the range is refused here, since the text written with it could not be parsed
    // again.
    if (!codes || code < 0 || code > kLargestCode)
        return std::nullopt;
    if (!codes->contains(code))
        codes->append(code);
    return memberListText(*codes);
}

std::optional<QString> memberListWithout(QStringView stored, qint64 code)
{
    std::optional<QList<qint64>> codes = parseMemberList(stored);
    if (!codes)
        return std::nullopt;
    // An absent code changes no member, but the text still comes back in canonical form: "007,12"
    // becomes "7,12".
    codes->removeOne(code);
    return memberListText(*codes);
}

QString memberListForFilter(QStringView stored)
{
    QList<qint64> codes;
    for (QStringView element : stored.split(u',')) {
        bool ok = false;
        // Damaged elements drop out singly: "12, x, 7" gives "12,7".
        const qint64 code = element.trimmed().toLongLong(&ok);
        if (ok)
            codes << code;
    }
    return memberListText(codes);
}

} // namespace zuva::presentation
