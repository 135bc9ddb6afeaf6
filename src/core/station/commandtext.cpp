/*
 * Turns request choices into command text for a station and supplies the labels shown for each
 * request kind. The builders share no state: framePrefix makes the opening part, and the builders
 * append their own assignments to the prefix they are given. The written date and the flash block
 * number both rest on twoDigitYear, so they agree on which years can be used. Name and owner text
 * passes through assignmentValue first.
 */
#include "core/station/commandtext.h"

namespace zuva::station {

namespace {

struct KindTexts
{
    const char16_t *item;
    const char16_t *title;
};

// Row order must follow RequestKind, since the lookups use the kind's number as the index. A
// surplus row fails to compile, but a lacking one would leave null pointers.
constexpr KindTexts kKinds[RequestKindCount] = {
    { u"Zahtjev za dojavu podataka", u"Zahtjev za dojavu podataka" },
    { u"Konfiguracione parametre", u"Konfiguracija stanice" },
    { u"GPRS parametre", u"GPRS konfiguracija" },
    { u"Zahtjev za sinhronizaciju vremena", u"Zahtjeva za sinhronizaciju vremena" },
    { u"Zahtjev za slanje zadanog broja dana podataka od zadanog datuma", u"Prijem podataka od datuma" },
    { u"Zahtjev za prijem nove verzije programa", u"Iniciranje prijema programa" },
    { u"Iniciranje REPROGRAMIRANJA", u"REPROGRAMIRANJE" },
    { u"Ručno zadanu komandu", u"SMS komanda" },
    { u"Ime i vlasnika stanice", u"Ime/vlasnik stanice" },
    { u"Telit komanda", u"Telit komanda" },
};

// The two-digit year of command dates; nullopt when the year has none.
std::optional<int> twoDigitYear(const QDate &date)
{
    if (!date.isValid())
        return std::nullopt;
    const int y = date.year();
    if (y >= 2000 && y <= 2099)
        return y - 2000;
    // 1923 and 2023 both come out as 23, so the century is lost in the command.
    if (y >= 1900 && y <= 1999)
        return y - 1900;
    return std::nullopt;
}

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

} // namespace

std::optional<RequestKind> requestKindFromIndex(int index)
{
    // Checked before the cast, because the text lookups index kKinds with no bounds test of their
    // own.
    if (index < 0 || index >= RequestKindCount)
        return std::nullopt;
    return RequestKind(index);
}

QString requestItemText(RequestKind kind)
{
    return QString::fromUtf16(kKinds[int(kind)].item);
}

QString requestTitle(RequestKind kind)
{
    return QString::fromUtf16(kKinds[int(kind)].title);
}

QString requestKindsHint()
{
    return QStringLiteral(
        "Generira zahtjev XVD stanici.\r\n"
        "Zahtjev se šalje SMS porukom ako stanica više od 12 sati nije bila na GPRS vezi\r\n"
        "ili ako je označena opcija \"Uvijek šalji SMS\", u protivnom se zahtjev šalje putem GPRS veze.\r\n"
        "Ako je stanica u trenutku slanja zahtjeva priključena na server, zahtjev se šalje odmah,\r\n"
        "u protivnom zahtjev se šalje nakon prvog slijedećeg priključenja stanice.");
}

QString framePrefix(const app::StationLinkSettings &link)
{
    return QStringLiteral("QTP;PL=") + link.accessCode1 + QStringLiteral(";Pq=") + link.accessCode2 + u';';
}

QString commandDate(const QDate &date)
{
    const auto yy = twoDigitYear(date);
    if (!yy)
        return QString();
    return twoDigits(date.day()) + u'/' + twoDigits(date.month()) + u'/' + twoDigits(*yy);
}

int FlashBlockIndex(const QDate &date)
{
    const auto yy = twoDigitYear(date);
    if (!yy)
        return 0;
    // 31 December 2023 gives (23 % 6) * 192 + 11 * 16 + 15 = 1151, the last block. Day 1 stands
    // alone in the first block of its month, and days 2 and 3 share the second.
    return (*yy % 6) * 192 + (date.month() - 1) * 16 + date.day() / 2;
}

QString dataRequest(const QString &prefix, const QDate &date, const QDate &today, ChannelChoice choice, int channels)
{
    // The "already asked for channel 1?" tests look at the assignments only, never at the codes.
    QString body;
    if (date == today) {
        if (choice != ChannelChoice::Second)
            body = QStringLiteral("Pk=1;PP=;");
        if (channels > 1 && choice != ChannelChoice::First)
            body += QStringLiteral("Pk=2;PP=;");
        // Reached when Second is chosen for a station with one channel: neither branch above added
        // anything, so channel 1 is asked for instead.
        if (!body.contains(u"PP=;"))
            body += QStringLiteral("Pk=1;PP=;");
    } else {
        const QString d = commandDate(date);
        if (choice != ChannelChoice::Second)
            body = QStringLiteral("Pk=1;Pp=") + d + u';';
        if (channels == 2 && choice != ChannelChoice::First)
            body += QStringLiteral("Pk=2;Pp=") + d + u';';
        if (!body.contains(u"Pp="))
            body += QStringLiteral("Pk=1;Pp=") + d + u';';
    }
    // Leaves channel 1 selected, whichever channel the body selected last.
    return prefix + body + QStringLiteral("Pk=1;");
}

int requestedDayCount(const QString &dayCountText)
{
    bool ok = false;
    const int entered = dayCountText.trimmed().toInt(&ok);
    // The 16-bit wrap comes before the limits: "-1" becomes 65535 and ends at 256, while "65537"
    // becomes 1 and ends at 7.
    int count = ok ? int(quint16(entered)) : 7;
    if (count < 2)
        count = 7;
    if (count > 256)
        count = 256;
    return count;
}

QString dayCountRequest(const QString &prefix, const QDate &from, const QString &dayCountText)
{
    int count = requestedDayCount(dayCountText);
    int block = FlashBlockIndex(from);
    if (block >= FlashBlockCount)
        block = 0;
    // From 20 December 2023 the block is 960 + 176 + 10 = 1146, so a count of 7 is cut to 6.
    if (count + block > FlashBlockCount)
        count = FlashBlockCount - block;
    return prefix + QStringLiteral("Pe=FTPsPOD,") + commandDate(from) + u',' + QString::number(count) + u';';
}

QString timeSyncCommand(const QString &prefix)
{
    return prefix + QStringLiteral("PK=1;PT=7;");
}

QString newProgramCommand(const QString &prefix)
{
    return prefix + QStringLiteral("Pe=ZapEE,x;Pe=FTPpPROGRAM,x;");
}

QString reprogrammingCommand(const QString &prefix)
{
    return prefix + QStringLiteral("Pe=ZapEE,x;PX=109;");
}

QString nameOwnerCommand(const QString &prefix, const QString &name, const QString &owner)
{
    // The cut to 16 comes before trimming and before characters are dropped, so either step can
    // leave fewer than 16.
    return prefix + QStringLiteral("PJ=") + assignmentValue(name.left(16).trimmed()) + QStringLiteral(";Pj=")
        + assignmentValue(owner.left(16).trimmed()) + u';';
}

QString assignmentValue(const QString &text)
{
    QString v = text;
    v.remove(u';');
    v.remove(u'\r');
    v.remove(u'\n');
    return v;
}

} // namespace zuva::station
