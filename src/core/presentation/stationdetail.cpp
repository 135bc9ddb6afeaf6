/*
 * Turns the first row of a station record into the texts and flags of the detail panel, and reads
 * a server reply to tell whether a station is on a GPRS link. stationDetail picks the channel's
 * column names through channelFields and reads text cells through fieldOf, so an absent column or
 * a null cell becomes an empty text.
 */
#include "core/presentation/stationdetail.h"

#include "core/data/memtable.h"
#include "core/presentation/numberformat.h"

namespace zuva::presentation {

namespace {

QString fieldOf(const data::MemTable &t, QStringView name)
{
    const int c = t.fieldIndex(name);
    if (c < 0 || t.rowCount() == 0 || t.isNull(0, c))
        return QString();
    return t.text(0, c);
}

// Only a capital D counts, with surrounding blanks ignored; a missing or null field means no.
bool yes(const data::MemTable &t, QStringView name)
{
    return fieldOf(t, name).trimmed() == u"D";
}

} // namespace

// Examples: 206 gives "6 h", 115 gives "15 min" and 315 also "15 min". 200 itself is not reduced
// and gives " ?", as does 213, which becomes 13.
QString reportIntervalText(int n)
{
    if (n > 200)
        n -= 200;
    if (n <= 12)
        return QString::number(n) + QStringLiteral(" h");
    if (n >= 101 && n <= 130)
        return QString::number(n - 100) + QStringLiteral(" min");
    return QStringLiteral(" ?");
}

bool showsIntervals(int linkType)
{
    return linkType != 7;
}

QString gprsLabelText(const QString &reply, qint64 stationCode)
{
    return activeStationsReplyNames(reply, stationCode) ? QStringLiteral("Stanica na GPRS vezi") : QString();
}

bool activeStationsReplyNames(const QString &reply, qint64 stationCode)
{
    static const QString Marker = QStringLiteral(">>AktivneGPRSStanice:");
    if (!reply.contains(Marker))
        return false;
    // The code must stand as a whole number: station 12 is not online because 123 is.
    const QString code = QString::number(stationCode);
    // Goes through the occurrences until one has no digit on either side. For code 12 in "123,12"
    // the first hit is followed by 3 and rejected, the second is accepted.
    qsizetype at = reply.indexOf(code, 0);
    while (at >= 0) {
        const bool digitBefore = at > 0 && reply[at - 1].isDigit();
        const qsizetype after = at + code.size();
        const bool digitAfter = after < reply.size() && reply[after].isDigit();
        if (!digitBefore && !digitAfter)
            return true;
        // Resumes one character after the last hit, not after its end, so overlapping occurrences
        // are examined too.
        at = reply.indexOf(code, at + 1);
    }
    return false;
}

// Any channel other than 2 gets the names of channel 1, whose sensor field carries no number.
ChannelFields channelFields(int channel)
{
    if (channel == 2)
        return {QStringLiteral("opis_senzora2"), QStringLiteral("jedinica2"), QStringLiteral("senzor2"),
                QStringLiteral("br_dec2")};
    return {QStringLiteral("opis_senzora1"), QStringLiteral("jedinica1"), QStringLiteral("senzor"),
            QStringLiteral("br_dec1")};
}

std::optional<StationDetail> stationDetail(const data::MemTable &t, int channel)
{
    if (t.rowCount() == 0)
        return std::nullopt;
    const ChannelFields f = channelFields(channel);
    StationDetail d;
    d.name = fieldOf(t, u"puno_ime");
    d.shortName = fieldOf(t, u"ime");
    d.code = fieldOf(t, u"sifra");
    d.river = fieldOf(t, u"vodotok");
    d.owner = fieldOf(t, u"vlasnik");
    d.sensorType = fieldOf(t, f.sensor);
    const QString description = fieldOf(t, f.description);
    d.valueCaption = (description.isEmpty() ? QStringLiteral("Podatak") : description) + u':';
    d.unit = fieldOf(t, f.unit);
    d.measureInterval = fieldOf(t, u"interval_mjerenja");
    bool ok = false;
    // The ok flag separates an empty or non-numeric interval, shown as nothing, from a stored 0,
    // shown as "0 h".
    const int sms = fieldOf(t, u"sms_interval").toInt(&ok);
    d.reportInterval = ok ? reportIntervalText(sms) : QString();
    // Checked for null apart from fieldOf because the number itself is needed for the pattern. An
    // unknown elevation stays empty instead of looking like a real 0.000.
    const int cKota = t.fieldIndex(u"kota_nule");
    if (cKota >= 0 && !t.isNull(0, cKota))
        d.zeroElevation = formatPattern(t.real(0, cKota), u"#0.000");
    d.absolute = yes(t, u"apsolutno");
    d.curves = yes(t, u"protok");
    d.levelAbsolute = yes(t, u"prik_apsolut");
    // A missing link type converts to 0, so the intervals are shown.
    d.intervalsShown = showsIntervals(fieldOf(t, u"tip_veze").toInt());
    return d;
}

} // namespace zuva::presentation
