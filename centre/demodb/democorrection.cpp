// The faults the data correction tools are tried on, at fixed places near the end of the demo.
//
// Three stations on the Sava get a clean series of channel 1 (tip 1) for the last 14 days: one
// row per full hour, the model's level without sensor faults or extraordinary readings, the
// midnight that ends a day stamped 23:59:59. Into that clean stretch go these faults, written
// with d(k) = the last day with data minus k days (the demo test's database ends on 5 March 2024
// 12:00, so d(6) is 28 February 2024):
//
//   1003 RUGVICA, found by the data analysis over d(7) .. d(2) and all repairable by it:
//     d(6) 00:00:00  the midnight ending d(7) stamped 00:00 instead of d(7) 23:59:59
//     d(6) 03:00     missing (02:00 and 04:00 present)
//     d(5) 09:57     an extraordinary reading 3 minutes before the 10:00 row
//     d(5) 14:03     the 14:00 reading stamped 3 minutes late and marked regular
//     d(4) 16:00     a full-hour reading marked extraordinary ("N")
//     d(4) 17:20     an extra reading marked regular ("D")
//     d(3) 05:40, 06:10  two extraordinary readings, 06:00 missing
//   1007 MAČKOVAC:
//     d(5) 11:00     a spike 150 cm above the river (for "Obriši" / "prirast veći")
//     d(3) 09:00 .. 14:00  six hours missing (for gap filling)
//   1008 DAVOR: clean, the downstream neighbour to fill 1007's gap from.
//
// tests/correction/tst_correction_demo.cpp checks that the analysis finds exactly these.
#include "centre/schema/fbconnection.h"
#include "centre/schema/fbstatement.h"
#include "demowriter.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace zuva::centre::demo {

namespace {

constexpr int kCleanDays = 14;
constexpr int kAnalysed = 1003;
constexpr int kSpiked = 1007;
constexpr int kNeighbour = 1008;

QDateTime at(const QDate &day, int hour, int minute = 0)
{
    return QDateTime(day, QTime(hour, minute), Qt::UTC);
}

struct Planted
{
    QDateTime time;
    int value = 0;
    bool regular = true;
};

} // namespace

QString DemoWriter::writeCorrectionFaults()
{
    if (m_options.days < kCleanDays + 1)
        return {};
    const QDate lastDay = HydroModel::hourTime(m_lastHour - 1).date();
    const auto d = [&](int k) { return lastDay.addDays(-k); };
    const qint64 from = HydroModel::hourIndex(at(d(kCleanDays), 1));

    FbStatement insert(m_db);
    if (!insert.prepare(u"insert into PODACI (\"kod_stanice\", \"termin\", \"tip\", \"podatak\", \"korekcija\", "
                        "\"pravi_podatak\", \"redovan\") values (?, ?, 1, ?, 0, ?, ?)"_s))
        return insert.errorText();
    const auto add = [&insert](int station, const QDateTime &t, int value, bool regular) {
        insert.setInt(0, station);
        insert.setTimestamp(1, t);
        insert.setDouble(2, value);
        insert.setDouble(3, value);
        insert.setBytes(4, regular ? QByteArrayLiteral("D") : QByteArrayLiteral("N"));
        return insert.execute();
    };

    for (const auto &series : std::as_const(m_series)) {
        const int code = series->station().code;
        if (code != kAnalysed && code != kSpiked && code != kNeighbour)
            continue;
        if (series->lastHour() != m_lastHour)
            return QStringLiteral("Stanica %1 nema podataka do kraja razdoblja.").arg(code);
        const QDateTime start = at(d(kCleanDays), 0);
        if (!m_db.executeInTransaction(QStringLiteral("delete from PODACI where \"kod_stanice\" = %1 and \"tip\" = 1 "
                                                      "and \"termin\" > '%2' and \"termin\" <= '%3'")
                                           .arg(code)
                                           .arg(start.toString(u"yyyy-MM-dd HH:mm:ss"_s),
                                                HydroModel::hourTime(m_lastHour).toString(u"yyyy-MM-dd HH:mm:ss"_s))))
            return m_db.errorText();

        // The faults replace or join the clean rows at their hours.
        QList<Planted> extra;
        QList<QDateTime> left;
        QHash<QDateTime, Planted> replaced;
        const auto level = [&](const QDateTime &t) { return series->levelAt(double(HydroModel::hourIndex(t)) + t.time().minute() / 60.0); };
        if (code == kAnalysed) {
            left << at(d(6), 0) /* written as 00:00, below */ << at(d(6), 3) << at(d(5), 14) << at(d(3), 6);
            extra << Planted{at(d(6), 0), level(at(d(6), 0)), true};
            extra << Planted{at(d(5), 9, 57), level(at(d(5), 9, 57)), false};
            extra << Planted{at(d(5), 14, 3), level(at(d(5), 14, 3)), true};
            replaced.insert(at(d(4), 16), Planted{at(d(4), 16), level(at(d(4), 16)), false});
            extra << Planted{at(d(4), 17, 20), level(at(d(4), 17, 20)), true};
            extra << Planted{at(d(3), 5, 40), level(at(d(3), 5, 40)), false};
            extra << Planted{at(d(3), 6, 10), level(at(d(3), 6, 10)), false};
        } else if (code == kSpiked) {
            replaced.insert(at(d(5), 11), Planted{at(d(5), 11), level(at(d(5), 11)) + 150, true});
            for (int h = 9; h <= 14; ++h)
                left << at(d(3), h);
        }
        for (qint64 h = from; h <= m_lastHour; ++h) {
            const QDateTime slot = HydroModel::hourTime(h);
            if (left.contains(slot))
                continue;
            const QDateTime stamp = slot.time() == QTime(0, 0) ? slot.addSecs(-1) : slot;
            const Planted p = replaced.value(slot, Planted{stamp, series->levelAt(double(h)), true});
            if (!add(code, stamp, p.value, p.regular))
                return insert.errorText();
        }
        for (const Planted &p : std::as_const(extra)) {
            if (!add(code, p.time, p.value, p.regular))
                return insert.errorText();
        }
    }
    return {};
}

} // namespace zuva::centre::demo
