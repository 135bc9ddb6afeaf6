// Hourly readings, extraordinary readings, non-values, gaps, the analysis faults and control points.
#include "centre/schema/fbconnection.h"
#include "centre/schema/fbstatement.h"
#include "demorandom.h"
#include "demowriter.h"

using namespace Qt::Literals::StringLiterals;

namespace zuva::centre::demo {

namespace {

// One prepared insert into PODACI, bound per row.
class ReadingInserter
{
public:
    explicit ReadingInserter(FbConnection &db)
        : m_st(db)
    {
    }
    bool prepare()
    {
        // Quoted column names are case-sensitive, so they must match the table's spelling; add()
        // binds the seven parameters by position, counting from 0.
        return m_st.prepare(u"insert into PODACI (\"kod_stanice\", \"termin\", \"tip\", \"podatak\", \"korekcija\", "
                            "\"pravi_podatak\", \"redovan\") values (?, ?, ?, ?, ?, ?, ?)"_s);
    }
    bool add(int station, const QDateTime &time, int type, double value, double correction, bool regular)
    {
        m_st.setInt(0, station);
        m_st.setTimestamp(1, time);
        m_st.setInt(2, type);
        m_st.setDouble(3, value);
        m_st.setDouble(4, correction);
        // The raw value stays in its own column beside the correction: 152 with -4 is stored as
        // 152, -4 and 148.
        m_st.setDouble(5, value + correction);
        m_st.setBytes(6, regular ? QByteArrayLiteral("D") : QByteArrayLiteral("N"));
        ++m_count;
        return m_st.execute();
    }
    QString errorText() const { return m_st.errorText(); }
    qint64 count() const { return m_count; }

private:
    FbStatement m_st;
    qint64 m_count = 0;
};

// The midnight that ends a day is stamped 23:59:59 of that day.
QDateTime stamped(const QDateTime &slot)
{
    // 2 May 00:00 becomes 1 May 23:59:59, so a query by date finds the reading in the day it
    // closes.
    return slot.time() == QTime(0, 0) ? slot.addSecs(-1) : slot;
}

} // namespace

// A failing station ends the loop, but the stations before it are already committed and stay in
// the database.
QString DemoWriter::writeReadings()
{
    for (const auto &series : std::as_const(m_series)) {
        const QString error = writeReadingsOf(*series);
        if (!error.isEmpty())
            return error;
        // A commit per station keeps the transaction small.
        if (!m_db.commit())
            return m_db.errorText();
    }
    return {};
}

QString DemoWriter::writeReadingsOf(const StationSeries &series)
{
    const StationSpec &s = series.station();
    ReadingInserter in(m_db);
    if (!in.prepare())
        return in.errorText();
    const bool two = s.channels() == 2;
    // Both ends count, so the hand correction covers the last 31 hours of the series.
    const qint64 correctedFrom = series.lastHour() - 30;

    for (qint64 h = series.firstHour(); h <= series.lastHour(); ++h) {
        // A gap leaves out the whole hour: level, second channel, voltage, temperature and the
        // extraordinary or faulty rows alike.
        if (!series.present(h))
            continue;
        const QDateTime slot = HydroModel::hourTime(h);
        // Taken from the hour before, so the 00:00 slot belongs to the day it ends, and the
        // midnight fault falls on the last reading of the fault day.
        const QDate day = HydroModel::hourTime(h - 1).date();
        const int level = series.level(h);
        const double correction = (s.handCorrected && h >= correctedFrom && level != StationSeries::NonValue) ? -4.0 : 0.0;
        QDateTime levelTime = stamped(slot);
        bool levelRegular = true;
        bool writeLevel = true;

        // Extraordinary readings while the water rises or falls fast.
        const int previous = series.levelAt(double(h - 1));
        // Rise and fall count alike. For a station with a decimal the threshold is multiplied by
        // 10, to match levels stored in tenths: a limit of 5 becomes 50. The extra rows then fall
        // 15, 30 and 45 minutes after the previous hour.
        const int rise = std::abs(series.levelAt(double(h)) - previous);
        if (rise >= series.extraordinaryRise() * (s.dec1 ? 10 : 1) && level != StationSeries::NonValue) {
            for (int q = 1; q <= 3; ++q) {
                const double at = double(h - 1) + q / 4.0;
                if (!in.add(s.code, HydroModel::hourTime(h - 1).addSecs(q * 900), 1, series.levelAt(at), 0, false))
                    return in.errorText();
            }
        }

        if (series.isFaultDay(day)) {
            const int hour = slot.time().hour();
            if (hour == 0) {
                levelTime = slot; // midnight stamped 00:00 instead of 23:59:59
            } else if (hour == 14) {
                // Just the time moves; the row still carries the level of 14:00.
                levelTime = slot.addSecs(180); // 14:03, marked regular: the logger's clock drifted
            } else if (hour == 10) {
                // 09:57 beside the 10:00 reading
                if (!in.add(s.code, slot.addSecs(-180), 1, series.levelAt(double(h) - 0.05), 0, false))
                    return in.errorText();
            } else if (hour == 16) {
                levelRegular = false; // a full-hour reading marked extraordinary
            } else if (hour == 17) {
                // 17:20 marked regular
                if (!in.add(s.code, slot.addSecs(1200), 1, series.levelAt(double(h) + 1.0 / 3.0), 0, true))
                    return in.errorText();
            }
        }
        if (writeLevel && !in.add(s.code, levelTime, 1, level, correction, levelRegular))
            return in.errorText();
        // The planted faults touch the level alone; the other channels keep the normal slot time
        // and stay regular.
        if (two && !in.add(s.code, stamped(slot), 21, series.second(h), 0, true))
            return in.errorText();
        if (!in.add(s.code, stamped(slot), 2, series.voltage(h), 0, true))
            return in.errorText();
        if (!in.add(s.code, stamped(slot), 3, series.temperature(h), 0, true))
            return in.errorText();
    }
    // Reached once all rows are in, so a station that failed adds nothing to the summary.
    m_summary.readings += in.count();

    // Control readings of the staff gauge, weekly at 08:30.
    if (s.tipStanice == 1 && s.tipVeze != 9) {
        FbStatement kt(m_db);
        if (!kt.prepare(u"insert into KONTROLNE_TOCKE (\"kod_stanice\", \"termin\", \"podatak\", \"pravi_podatak\", \"opis\") "
                        "values (?, ?, ?, ?, ?)"_s))
            return kt.errorText();
        // Steps by a week from the eighth hour of the series; rounding down to a multiple of 24
        // and adding 8 moves each step to 08:00, also when the series starts at another hour of
        // the day.
        for (qint64 h = series.firstHour() + 7; h <= series.lastHour(); h += 24 * 7) {
            const qint64 at = h - h % 24 + 8;
            if (at > series.lastHour())
                break;
            // Seeded from the station and the hour, so a control reading does not depend on how
            // many were written before it.
            Rng rng(hashKey(m_options.seed, quint64(s.code), quint64(at), 41));
            const int value = series.levelAt(double(at) + 0.5) + rng.range(-2, 2) * (s.dec1 ? 10 : 1);
            kt.setInt(0, s.code);
            kt.setTimestamp(1, HydroModel::hourTime(at).addSecs(1800));
            kt.setDouble(2, value);
            kt.setDouble(3, value);
            kt.setText(4, rng.chance(0.2) ? u"Očitanje vodokaza, mutna voda"_s : u"Očitanje vodokaza"_s);
            if (!kt.execute())
                return kt.errorText();
            ++m_summary.controlPoints;
        }
    }
    return {};
}

} // namespace zuva::centre::demo
