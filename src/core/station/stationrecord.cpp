/*
 * Turns a row of the station table into a plain record and writes that record out as a
 * configuration command. loadStationRecord opens the row and passes it to fromRow, which looks up
 * columns by name, so a table with fewer columns also works. The command is then built from the
 * record alone, without the database. Most values stay texts on this path, so they are sent just
 * as they were stored.
 */
#include "core/station/stationrecord.h"

#include "core/data/memtable.h"
#include "core/data/zuvadm.h"
#include "core/presentation/overviewsql.h"
#include "core/station/commandtext.h"

namespace zuva::station {

// The row must exist, as only the columns are checked. A missing or null number takes its
// fallback, such as one channel, and a flag is true only for "D" after trimming; null, missing and
// other texts give false.
StationCommandRecord StationCommandRecord::fromRow(const data::MemTable &table, int row)
{
    const auto text = [&](QStringView column) {
        const int col = table.fieldIndex(column);
        return col < 0 ? QString() : table.text(row, col);
    };
    const auto integer = [&](QStringView column, qint64 fallback) {
        const int col = table.fieldIndex(column);
        return col < 0 || table.isNull(row, col) ? fallback : table.integer(row, col);
    };
    const auto flag = [&](QStringView column) { return text(column).trimmed() == u"D"; };

    StationCommandRecord s;
    s.stationCode = integer(u"qtmm_sifra", 0);
    s.xvdCode = s.stationCode;
    s.name = text(u"ime");
    s.owner = text(u"vlasnik");
    s.channels = int(integer(u"br_kanala", 1));
    s.electronics = int(integer(u"qtmm_tip", 0));
    s.linkType = int(integer(u"tip_veze", 0));
    s.measureInterval = text(u"interval_mjerenja");
    s.smsCheck = text(u"sms_provjera");
    s.reportInterval = text(u"sms_interval");
    s.notifyHours = text(u"sati_dojave");
    s.rise1 = text(u"prirast");
    s.rise2 = text(u"prirast2");
    s.min1 = text(u"min_pod");
    s.min2 = text(u"min_pod2");
    s.max1 = text(u"max_pod");
    s.max2 = text(u"max_pod2");
    s.hourlyMeans = flag(u"srednjak");
    s.summerReport = flag(u"ljetna_dojava");
    s.gsmAlwaysOn = s.linkType == 2;
    s.pendingSms = text(u"sms_poruka");
    s.messagesToSend = text(u"poruke_za_poslati");
    s.sendConfiguration = flag(u"poslati_konfig");
    return s;
}

// On success only *record is written, on failure only *error, so the caller's old record survives
// a failed load. The stations dataset has been reopened in either case once the query succeeded.
bool loadStationRecord(
    data::TZUVA_DM &dm, data::Dataset &stations, qint64 stationCode, StationCommandRecord *record, QString *error)
{
    QString why;
    if (!dm.OpenQuery(stations, presentation::stationRecordStatement(stationCode), &why)) {
        *error = QStringLiteral("Podaci stanice %1 ne mogu se učitati: %2").arg(stationCode).arg(why);
        return false;
    }
    if (stations.table().rowCount() != 1) {
        *error = QStringLiteral("Stanica %1 ne postoji.").arg(stationCode);
        return false;
    }
    *record = StationCommandRecord::fromRow(stations.table(), 0);
    return true;
}

// The order of the assignments is part of the command: P5, P7 and P6 occur twice, and the Pk
// before them tells the channels apart. With the three second-channel fields empty the end reads
// "Pk=2;P5=32000;P7=-32000;P6=32000;Pk=1;PS=;". Empty first-channel fields get no such defaults
// and go out as "P5=;".
QString configurationCommand(const QString &prefix, const StationCommandRecord &s)
{
    const auto orDefault
        = [](const QString &v, const char16_t *fallback) { return v.isEmpty() ? QString::fromUtf16(fallback) : v; };
    const auto bit = [](bool on) { return on ? u'1' : u'0'; };
    QString c = prefix;
    c += QStringLiteral("P1=") + s.measureInterval + u';';
    c += QStringLiteral("P2=") + s.smsCheck + u';';
    c += QStringLiteral("P5=") + s.rise1 + u';';
    c += QStringLiteral("P7=") + s.min1 + u';';
    c += QStringLiteral("P6=") + s.max1 + u';';
    c += QStringLiteral("P3=") + s.reportInterval + u';';
    // A mask of 23 characters or fewer is replaced as a whole, not padded: "111" also becomes 24
    // zeros.
    c += QStringLiteral("P4=") + (s.notifyHours.size() > 23 ? assignmentValue(s.notifyHours) : QString(24, u'0'))
        + u';';
    c += QStringLiteral("P8=") + bit(s.hourlyMeans) + u';';
    c += QStringLiteral("P9=") + bit(s.summerReport) + u';';
    c += QStringLiteral("Pg=") + bit(s.gsmAlwaysOn) + u';';
    c += QStringLiteral("Pk=2;P5=") + orDefault(s.rise2, u"32000") + u';';
    c += QStringLiteral("P7=") + orDefault(s.min2, u"-32000") + u';';
    c += QStringLiteral("P6=") + orDefault(s.max2, u"32000") + u';';
    c += QStringLiteral("Pk=1;PS=;");
    return c;
}

// One filled field is enough. The texts are not trimmed, so a field holding only blanks counts as
// pending.
bool hasPendingSms(const StationCommandRecord &s)
{
    return !s.pendingSms.isEmpty() || !s.messagesToSend.isEmpty() || s.sendConfiguration;
}

} // namespace zuva::station
