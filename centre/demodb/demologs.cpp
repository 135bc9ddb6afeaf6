// The receiving centre's own records: event log, raw SMS, GPRS messages and connections,
// service accesses, queued messages and the administrator's note.
#include "binaryformats.h"
#include "centre/schema/fbconnection.h"
#include "demorandom.h"
#include "demowriter.h"
#include "logtables.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace zuva::centre::demo {

namespace {

// Turns an interval code into whole hours. Codes above 200 are first reduced by 200, so 203 gives
// 3; then 101 to 130 count as hourly, so 115 and 315 both give 1. Values from 1 to 12 stand for
// themselves, and whatever is left, such as 0, 24 or 200, becomes 6. The result is between 1 and
// 12, which matters because writeLogsOf uses it as a divisor.
int intervalOf(int code)
{
    const int n = code > 200 ? code - 200 : code;
    if (n >= 101 && n <= 130)
        return 1;
    return n >= 1 && n <= 12 ? n : 6;
}

// The last six digits are the station code padded with zeros, so 1001 ends in 001001. The number
// is thus the same in each message of a station, and two stations share it only if their codes
// differ by a multiple of a million.
QString gsmOf(const StationSpec &s)
{
    return QStringLiteral("+385989%1").arg(s.code % 1000000, 6, 10, QLatin1Char('0'));
}

} // namespace

// The day record of one channel for the day that the slot "hour" belongs to, as the logger
// would send it at that hour.
DayRecord dayRecordAt(const StationSeries &series, qint64 hour, int channel, const QDateTime &sentAt)
{
    // The hour must be at least 1, which keeps upTo between 1 and 24 and the array index below in
    // range.
    DayRecord r;
    r.stationCode = series.station().code;
    r.time = sentAt;
    // Midnight closes a day instead of opening one. Hour 24 gives 24 - 23 - 1 = 0, so it is slot
    // 24 of the day that began at 0, while hour 25 gives 24 and is slot 1 of the next day.
    const qint64 dayStart = hour - ((hour - 1) % 24) - 1; // 00:00 that starts the day
    r.day = HydroModel::hourTime(dayStart).date();
    const int upTo = int(hour - dayStart);
    for (int k = 1; k <= 24; ++k) {
        const qint64 h = dayStart + k;
        int v = NoValue;
        // Hours after the reporting hour have not been measured yet and stay NoValue, even if the
        // series already has them. A missing hour and a reading marked NonValue end up the same
        // way.
        if (k <= upTo && series.present(h)) {
            // Any channel number other than 1 reads the second channel.
            const int raw = channel == 1 ? series.level(h) : series.second(h);
            if (raw != StationSeries::NonValue)
                v = raw;
        }
        r.hourly[std::size_t(k - 1)] = v;
    }
    // The newest reading is that of the reporting hour itself. If it is missing, the current value
    // is NoValue too; no earlier hour is taken instead.
    r.currentValue = r.hourly[std::size_t(upTo - 1)];
    // Stored as whole tenths, rounded to the nearest: 12.34 V becomes 123.
    r.voltageTenths = int(std::lround(series.voltage(hour) * 10));
    r.temperatureTenths = int(std::lround(series.temperature(hour) * 10));
    return r;
}

// Writes the stations one after another and then the daily events of the centre, so the rows are
// not inserted in order of time. The first error ends the whole run.
QString DemoWriter::writeLogs()
{
    for (const auto &series : std::as_const(m_series)) {
        const QString error = writeLogsOf(*series);
        if (!error.isEmpty())
            return error;
    }
    // The centre's own modem and service events.
    for (qint64 day = m_logFirstHour / 24; day <= m_lastHour / 24; ++day) {
        // Each day gets its own generator, keyed by the seed and the day, so the same options give
        // the same rows and a longer period does not change the days already covered. The values
        // depend on the order of the draws: received, sent, then the signal in the first row.
        Rng rng(hashKey(m_options.seed, 99, quint64(day), 51));
        const QDateTime t = HydroModel::hourTime(day * 24);
        const int received = rng.range(30, 90);
        const int sent = rng.range(3, 15);
        // The code -99 stands where other rows have a station code, because these events belong to
        // no station.
        const QList<QVariantList> rows = {
            {t.addSecs(23 * 3600 + 55 * 60), -99, u"SMS PRIJEM"_s, u"Dnevni izvještaj modema"_s,
             QStringLiteral("GSM modem COM3: primljeno %1 poruka, signal %2").arg(received).arg(rng.range(14, 28))},
            {t.addSecs(23 * 3600 + 56 * 60), -99, u"SMS SLANJE"_s, u"Dnevni izvještaj modema"_s,
             QStringLiteral("GSM modem COM3: poslano %1 poruka, 0 neuspjelih").arg(sent)},
            {t.addSecs(3 * 3600), -99, u"SERVIS"_s, u"Održavanje baze"_s,
             QStringLiteral("Arhivirani podaci stariji od %1 dana").arg(3650)},
        };
        for (const QVariantList &r : rows) {
            // The last day may end before its evening reports are due; rows later than the last
            // hour of the demo are left out.
            if (HydroModel::hourIndex(r.at(0).toDateTime()) > m_lastHour)
                continue;
            if (!insert(u"ZUVA_SMSLOG"_s, smslogColumns(), r))
                return m_error;
            ++m_summary.logRows;
        }
    }
    return {};
}

// Goes through one station several times: level alarms over its whole series, then low voltage,
// then the hourly traffic, the last two only from the start of the log period. In the third pass
// the connection type decides which records an hour produces.
QString DemoWriter::writeLogsOf(const StationSeries &series)
{
    const StationSpec &s = series.station();
    // A station may start later than the log period, so the later of the two beginnings counts.
    const qint64 from = std::max(m_logFirstHour, series.firstHour());
    const qint64 to = series.lastHour();
    const bool two = s.channels() == 2;
    const QString gsm = gsmOf(s);

    // Alarms over the whole period: the level crossing the regular flood-defence limit.
    bool above = false;
    // Only the moment of crossing is logged, not each hour above the limit. With a limit of 300,
    // the levels 290, 305, missing, 310, 295, 300 give two alarms, at 305 and at the final 300.
    // The missing hour leaves the state as it was, so a gap during high water does not raise a
    // second alarm. A series that begins above the limit raises one at its first reading.
    for (qint64 h = series.firstHour(); h <= to; ++h) {
        if (!series.present(h) || s.tipStanice != 1)
            continue;
        const int v = series.level(h);
        if (v == StationSeries::NonValue)
            continue;
        const bool now = v >= series.limit1();
        if (now && !above) {
            const QDateTime t = HydroModel::hourTime(h).addSecs(40);
            const QString kind = s.tipVeze == 1 ? u"SMS ALARM"_s : u"GPRS ALARM"_s;
            // Level and limit are compared in the stored unit and divided only for the text: with
            // dec1 set, 3055 is written as 305.5 cm.
            const double scale = s.dec1 ? 10.0 : 1.0;
            if (!insert(u"ZUVA_SMSLOG"_s, smslogColumns(),
                        {t, s.code, kind, QStringLiteral("Razina iznad granice 1: %1 cm").arg(v / scale),
                         QStringLiteral("Stanica: %1\nRazina: %2 cm\nGranica redovne obrane: %3 cm")
                             .arg(s.punoIme).arg(v / scale).arg(series.limit1() / scale)}))
                return m_error;
            ++m_summary.logRows;
        }
        above = now;
    }
    // Low supply voltage, at most once a day.
    qint64 lastVoltageAlarmDay = -1;
    for (qint64 h = from; h <= to; ++h) {
        // The threshold follows the nominal battery voltage: 6.0 V for batteries under 8 V, 11.9 V
        // for the others. A reading exactly on the threshold raises no alarm.
        const double limit = s.batteryVolts < 8 ? 6.0 : 11.9;
        if (!series.present(h) || series.voltage(h) >= limit || h / 24 == lastVoltageAlarmDay)
            continue;
        // The day here is simply h / 24, so hour 48 already counts for day 2, whereas dayRecordAt
        // treats the same hour as the end of the day before.
        lastVoltageAlarmDay = h / 24;
        if (!insert(u"ZUVA_SMSLOG"_s, smslogColumns(),
                    {HydroModel::hourTime(h).addSecs(75), s.code, u"ALARM NAPON"_s,
                     QStringLiteral("Napon napajanja %1 V").arg(series.voltage(h), 0, 'f', 1),
                     QStringLiteral("Stanica: %1\nNapon napajanja pao ispod %2 V").arg(s.punoIme).arg(limit, 0, 'f', 1)}))
            return m_error;
        ++m_summary.logRows;
    }

    const int every = intervalOf(s.smsInterval);
    for (qint64 h = from; h <= to; ++h) {
        // One generator per station and hour, so what happens in one hour does not shift the
        // random values of another. Within the hour all branches share it, and an extra draw
        // changes the ones after it.
        Rng rng(hashKey(m_options.seed, quint64(s.code), quint64(h), 61));
        const QDateTime slot = HydroModel::hourTime(h);
        const int hour = slot.time().hour();
        // Reports fall on hours of the day divisible by the interval, so 6 gives 0, 6, 12 and 18.
        // With 5 the last step is shorter, from 20 to midnight, as the count restarts each day. A
        // missing hour sends no report.
        const bool reportHour = hour % every == 0 && series.present(h);

        if (s.tipVeze == 1 && reportHour) {
            // A data SMS: the day record of channel 1 (two-channel stations send the 6D form).
            const QDateTime sent = slot.addSecs(rng.range(60, 240));
            QString text;
            const DayRecord r1 = dayRecordAt(series, h, 1, sent);
            if (two) {
                const DayRecord r2 = dayRecordAt(series, h, 2, sent);
                // The first record supplies the fields common to both channels; from the second
                // only the hourly values and the current value are taken.
                text = dayRecordText(twoChannelRecord(r1, r1.hourly, r2.hourly, r2.currentValue), '6', 'D');
            } else {
                text = dayRecordText(singleChannelRecord(r1), '6', '1');
            }
            const bool late = rng.chance(0.04);
            // About one message in 25 is delayed by 20 to 70 minutes; the others arrive within 150
            // seconds. The log row below uses the time of arrival, not of sending.
            const QDateTime received = sent.addSecs(late ? rng.range(20 * 60, 70 * 60) : rng.range(5, 150));
            if (!insert(u"SMS_PRIMLJENE"_s, receivedSmsColumns(), {sent, received, u"QTMM"_s, text, gsm}))
                return m_error;
            if (!insert(u"ZUVA_SMSLOG"_s, smslogColumns(),
                        {received, s.code, u"SMS_PODACI"_s, QStringLiteral("Podaci stanice %1").arg(s.ime), text}))
                return m_error;
            m_summary.smsRows += 1;
            m_summary.logRows += 1;
        }
        if (s.tipVeze == 1 && hour == 7) {
            // Morning request, its answer and, now and then, a status message.
            const QDateTime req = slot.addSecs(rng.range(0, 600));
            if (!insert(u"ZUVA_SMSLOG"_s, smslogColumns(), {req, s.code, u">>SMS"_s, u"Zahtjev za dojavu"_s, u"Pk=1;"_s}))
                return m_error;
            // The answer is timed from the request, so it follows it by at least a minute.
            const QDateTime ans = req.addSecs(rng.range(60, 400));
            const QString status = QStringLiteral("Status OK, napon %1 V, signal %2").arg(series.voltage(h), 0, 'f', 1).arg(rng.range(12, 30));
            if (!insert(u"ZUVA_SMSLOG"_s, smslogColumns(), {ans, s.code, u"SMS<<"_s, u"Odgovor stanice"_s, status}))
                return m_error;
            m_summary.logRows += 2;
            // Roughly 15 mornings in 100 bring a status message, and a fifth of those, about 3 in
            // 100, report a reset.
            if (rng.chance(0.15)) {
                const QString txt = rng.chance(0.2) ? u"(RESET) Status stanice, korekcija vremena"_s
                                                    : u"SYNHRO 7 tSMS -> VRIJEME uskladjeno"_s;
                if (!insert(u"SMS_PRIMLJENE"_s, receivedSmsColumns(), {ans, ans.addSecs(20), u"QTMMSMS"_s, txt, gsm}))
                    return m_error;
                ++m_summary.smsRows;
            }
            if (slot.date().dayOfWeek() == 1) {
                // Weekly control block: ")" is followed by 11 characters, the date and, 6 later, the time.
                const QDateTime kb = ans.addSecs(600);
                // Two upper-case hexadecimal digits with a leading zero, so 10 becomes 0A and a
                // year given as 25 becomes 19.
                const auto hx = [](int v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); };
                // The 11 characters after the bracket are the code in four hexadecimal digits,
                // 1001 being 03E9, and seven zeros. Codes above 65535 would need a fifth digit and
                // move the date out of its place. The time is written backwards: seconds, minutes,
                // hours.
                const QString text = u"(MXVD-KB)"_s + QStringLiteral("%1").arg(s.code, 4, 16, QLatin1Char('0')).toUpper()
                    + u"0000000"_s + hx(kb.date().day()) + hx(kb.date().month()) + hx(kb.date().year() - 2000) + u"000000"_s
                    + hx(kb.time().second()) + hx(kb.time().minute()) + hx(kb.time().hour()) + u"0C"_s;
                if (!insert(u"SMS_PRIMLJENE"_s, receivedSmsColumns(), {kb, kb.addSecs(30), u"MXVD_KB"_s, text, gsm}))
                    return m_error;
                if (!insert(u"ZUVA_SMSLOG"_s, smslogColumns(), {kb.addSecs(30), s.code, u">>blokSMS"_s, u"Zahtjev za blok podataka"_s,
                                                           u"Pe=FTPsPOD,1;"_s}))
                    return m_error;
                ++m_summary.smsRows;
                ++m_summary.logRows;
            }
        }

        // Type 3 connects at its report hours. Type 2 connects once a day at midnight, and the
        // second half of the condition lets it through even when that hour is missing from the
        // series.
        if ((s.tipVeze == 2 || s.tipVeze == 3) && (reportHour || (s.tipVeze == 2 && hour == 0))) {
            const bool permanent = s.tipVeze == 2;
            // Ends the whole hour for type 2 outside midnight; the branches further down concern
            // types 7 and 9 only.
            if (permanent && hour != 0)
                continue;
            const QDateTime on = slot.addSecs(rng.range(30, 200));
            // True when the next connection would fall after the end of the series. With the end
            // at 1000 and an interval of 6, hour 996 is current, since 1002 is past the end, and
            // 990 is not.
            const bool current = h + (permanent ? 24 : every) > to;
            // A permanent connection lasts 86000 seconds. It starts 30 to 200 seconds after
            // midnight, so it ends at 86200 at the latest, before the next one can start at 86430.
            // The shortest other connection lasts 60 seconds, which leaves room for the messages
            // below, the last of them 30 seconds after login.
            const QDateTime off = permanent ? on.addSecs(24 * 3600 - 400) : on.addSecs(rng.range(60, 300));
            if (!insert(u"PRIKLJUCENE_STANICE"_s, {u"SIFRA"_s, u"PRIJAVLJENA"_s, u"PRIKLJUCENA"_s, u"ODJAVLJENA"_s, u"IP_ADRESA"_s},
                        {s.code, on, current && (permanent || s.code == 1003) ? u"D"_s : u"N"_s,
                         current && (permanent || s.code == 1003) ? QVariant() : QVariant(off),
                         QStringLiteral("10.64.%1.%2").arg(s.code % 250).arg(rng.range(2, 250))}))
                return m_error;
            ++m_summary.connections;
            // Binary day record of both channels.
            const DayRecord r1 = dayRecordAt(series, h, 1, on);
            DayRecord r2 = two ? dayRecordAt(series, h, 2, on) : DayRecord{};
            // A station with one channel still sends a second record, with its code, time and day
            // but no readings, so that the payload keeps its fixed size of two records of 64
            // bytes, the 128 named in the log text.
            if (!two) {
                r2.stationCode = s.code;
                r2.time = on;
                r2.day = r1.day;
                r2.hourly.fill(NoValue);
                r2.currentValue = NoValue;
            }
            const QByteArray payload = singleChannelRecord(r1) + singleChannelRecord(r2);
            if (!insert(u"GPRS_PORUKE"_s, gprsMessageColumns(), {on.addSecs(2), s.code, 1, payloadText(payload)}))
                return m_error;
            if (!insert(u"ZUVA_SMSLOG"_s, smslogColumns(), {on.addSecs(3), s.code, u"GPRS PRIJEM"_s, u"Podaci preko GPRS-a"_s,
                                                      QStringLiteral("Prijava stanice %1, primljeno 128 bajta").arg(s.code)}))
                return m_error;
            m_summary.gprsMessages += 1;
            m_summary.logRows += 1;
            // Type 2 gets here at midnight. Type 3 gets here at 6 o'clock only, and so only if its
            // interval divides 6: 1, 2, 3 or 6, but not 4 or 12.
            if (hour == 6 || (permanent && hour == 0)) {
                // Flash blocks of the previous four days, and the modem's signal report.
                QByteArray blocks;
                for (int b = 0; b < 2; ++b) {
                    // First index the day, second the channel. Two blocks of two days each are
                    // joined, the older block first.
                    QByteArray days[2][2];
                    for (int d = 0; d < 2; ++d) {
                        // The result is a multiple of 24, so dayRecordAt fills all 24 slots of the
                        // day. For the midnight slot 96 the four steps give 24, 48, 72 and 96.
                        const qint64 endOfDay = (h - 1) - ((h - 1) % 24) - 24 * (3 - (2 * b + d)) + 24;
                        const DayRecord a = dayRecordAt(series, endOfDay, 1, HydroModel::hourTime(endOfDay));
                        days[d][0] = singleChannelRecord(a);
                        // Without a second channel its place is filled with 64 bytes of 0xFF, the
                        // state of erased flash, and not with an empty record as in the payload
                        // above.
                        days[d][1] = two ? singleChannelRecord(dayRecordAt(series, endOfDay, 2, HydroModel::hourTime(endOfDay)))
                                         : QByteArray(64, char(0xFF));
                    }
                    // The last argument counts in steps of two days: hour 96 gives 2 for the first
                    // block and 3 for the second.
                    blocks += flashBlock(days[0][0], days[0][1], days[1][0], days[1][1], 1, int(h / 48 + b));
                }
                const int kind = slot.date().dayOfWeek() == 7 ? 200 : 20;
                if (!insert(u"GPRS_PORUKE"_s, gprsMessageColumns(), {on.addSecs(20), s.code, kind, payloadText(blocks)}))
                    return m_error;
                if (!insert(u"GPRS_PORUKE"_s, gprsMessageColumns(),
                            {on.addSecs(25), s.code, 41, payloadText(QStringLiteral("+CSQ: %1,0\r\nOK").arg(rng.range(10, 29)).toLatin1())}))
                    return m_error;
                if (!insert(u"GPRS_PORUKE"_s, gprsMessageColumns(),
                            {on.addSecs(26), s.code, 43,
                             payloadText(QStringLiteral("AT#SGACT=1,1\r\n#SGACT: 10.64.%1.%2\r\nOK").arg(s.code % 250).arg(rng.range(2, 250)).toLatin1())}))
                    return m_error;
                m_summary.gprsMessages += 3;
                if (two) {
                    const QString text = dayRecordText(singleChannelRecord(dayRecordAt(series, h, 2, on)), '6', '2');
                    if (!insert(u"GPRS_PORUKE"_s, gprsMessageColumns(), {on.addSecs(30), s.code, 10, payloadText(text.toLatin1())}))
                        return m_error;
                    ++m_summary.gprsMessages;
                }
            }
        }

        // One row a day covers both stations named in the text, so only 6001 writes it; otherwise
        // the same import would be logged twice.
        if (s.tipVeze == 7 && hour == 1 && s.code == 6001) {
            if (!insert(u"ZUVA_SMSLOG"_s, smslogColumns(),
                        {slot.addSecs(300), s.code, u"SEBA UCITAVANJE"_s, u"Učitani SEBA podaci"_s,
                         QStringLiteral("Datoteka SEBA_VUKOVAR.DAT: učitano %1 podataka za stanice 6001, 6002").arg(24 * 4)}))
                return m_error;
            ++m_summary.logRows;
        }
        if (s.tipVeze == 9 && hour % 6 == 0) {
            // The number of values depends only on the channels: 18 for one channel and 24 for
            // two.
            if (!insert(u"ZUVA_SMSLOG"_s, smslogColumns(),
                        {slot.addSecs(420), s.code, u"DRUGABAZA PRIJEM"_s, u"Podaci s drugog ZUVA servera"_s,
                         QStringLiteral("zuva2.hidrovela.hr: primljeno %1 podataka").arg(6 * s.channels() + 12)}))
                return m_error;
            ++m_summary.logRows;
        }
    }
    return {};
}

QString DemoWriter::writeCentreRecords()
{
    // Names and codes are parallel lists with the same index, so an entry in one needs its partner
    // in the other.
    const QString names[] = {m_options.adminName, m_options.operatorName, u"pregled"_s};
    static const int codes[] = {AdminCode, OperatorCode, 3};
    for (qint64 day = m_logFirstHour / 24; day <= m_lastHour / 24; ++day) {
        Rng rng(hashKey(m_options.seed, 7, quint64(day), 71));
        const int n = rng.range(3, 10);
        for (int i = 0; i < n; ++i) {
            const int who = rng.range(0, 2);
            const qint64 hour = day * 24 + rng.range(6, 21);
            // Sessions past the last hour are dropped without a replacement, so the last day can
            // have fewer than the number drawn.
            if (hour > m_lastHour)
                continue;
            const QDateTime t = HydroModel::hourTime(hour).addSecs(rng.range(0, 3599));
            // The third user comes only over the web; the other two do so in about one session out
            // of five.
            const bool web = who == 2 || rng.chance(0.2);
            if (!insert(u"EVIDENCIJA_PRISTUPA"_s,
                        {u"TERMIN"_s, u"KOD_KORISNIKA"_s, u"KORISNIK"_s, u"TIP_PRISTUPA"_s, u"IP_ADRESA"_s, u"PRENESENO"_s, u"SERVIS"_s},
                        {t, codes[who], names[who], web ? u"HTTP"_s : (rng.chance(0.5) ? u"TCP"_s : u"TCP SSL"_s),
                         QStringLiteral("192.168.%1.%2").arg(10 + who).arg(rng.range(2, 200)), qint64(rng.range(2000, 4000000)),
                         web ? u"Web pregled"_s : u"ZUVA servis"_s}))
                return m_error;
            ++m_summary.accesses;
        }
    }
    return {};
}

QString DemoWriter::writeQueueAndDocuments()
{
    // The queue is dated back from the last hour of the demo and not from the clock, so it fits
    // the other data whenever the file is made.
    const QDateTime now = HydroModel::hourTime(m_lastHour);
    const QStringList queue = {u"SIFRA"_s, u"TERMIN"_s, u"POSLANA"_s, u"B64"_s, u"PORUKA"_s, u"OPIS"_s, u"TIP"_s};
    struct Q
    {
        int code;
        int hoursAgo;
        bool sent;
        const char16_t *text;
        const char16_t *title;
        int type;
    };
    const Q items[] = {
        {1001, 30, true, u"Pk=1;PT=7;", u"Zahtjeva za sinhronizaciju vremena", 2},
        {1005, 5, false, u"Pk=2;P5=32000;", u"Prijem podataka od datuma", 2},
        {1003, 2, false, u"Pg=1;PK=1;PT=7;", u"GPRS konfiguracija", 1},
        {2002, 50, true, u"Pe=ZapEE,x;PX=109;", u"SMS komanda", 1},
        {4102, 1, false, u"PK=1;PT=7;", u"Zahtjeva za sinhronizaciju vremena", 2},
    };
    for (const Q &q : items) {
        bool known = false;
        for (const StationSpec &s : std::as_const(m_stations))
            known = known || s.code == q.code;
        // Messages are queued only for stations that are part of this demo, so a smaller set of
        // stations leaves no rows with unknown codes.
        if (!known)
            continue;
        if (!insert(u"POSLATI_STANICI"_s, queue,
                    {q.code, now.addSecs(-3600 * q.hoursAgo), q.sent ? u"D"_s : u"N"_s, u"D"_s,
                     payloadText(QString::fromUtf16(q.text).toLatin1()), QString::fromUtf16(q.title), q.type}))
            return m_error;
        ++m_summary.queued;
    }

    // The administrator's own note on the rating curves (the shared help is in demohelp.cpp).
    const QStringList docColumns = {u"VLASNIK"_s, u"ID"_s, u"KORISNIK"_s, u"NASLOV"_s, u"TEKST"_s};
    // Builds the same page as documentOf in demohelp.cpp but does not escape the title, so it must
    // be given a title without markup characters.
    const auto html = [](const QString &title, const QString &body) {
        return payloadText((u"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>"_s + title + u"</title></head><body><h2>"_s
                    + title + u"</h2>"_s + body + u"</body></html>"_s)
                       .toUtf8());
    };
    // Owner and user are both the administrator, and 110 ties the note to the shared help topic on
    // rating curves.
    if (!insert(u"DOKUMENTACIJA"_s, docColumns,
                {AdminCode, 110, AdminCode, u"Moje napomene"_s,
                 html(u"Moje napomene"_s, u"<p>Krivulju za Zagreb provjeriti nakon novog mjerenja protoka.</p>"_s)}))
        return m_error;
    ++m_summary.documents;
    return {};
}

} // namespace zuva::centre::demo
