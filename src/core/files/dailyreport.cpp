/*
 * Makes the daily report of one station: readings are loaded for a span of days, condensed to one
 * summary per day, and written as fixed-width text or CSV. makeDailyReport runs the query,
 * dailyReportRows turns the result into rows and summarizeDays condenses them; the writers then
 * work from the summaries alone. The station's withDischarge flag must be the same throughout, as
 * it picks the query, the meaning of the protok field and the columns written. Its absolute flag
 * decides how levels are scaled and printed.
 */
#include "core/files/dailyreport.h"

#include "core/app/textfile.h"
#include "core/app/textformats.h"
#include "core/app/windows1250.h"
#include "core/data/dataset.h"
#include "core/data/memtable.h"
#include "core/data/tablecells.h"
#include "core/data/sqltext.h"
#include "core/data/zuvadm.h"
#include "core/files/svformat.h"
#include "core/presentation/series.h"

#include <QDir>

#include <cmath>
#include <limits>

namespace zuva::files {

namespace {

// The level as shown: stations measuring absolute level keep the stored centimetres (written in
// metres below), the others are scaled by their decimals like the data table's values.
double levelValue(double stored, const DailyReportStation &s)
{
    presentation::DisplayDecision d;
    d.decimals = s.absolute ? 0 : s.decimals;
    return presentation::hourlyValue(stored, d);
}

QString levelText(double v, const DailyReportStation &s)
{
    // An absolute level of 12345 cm is written as 123.45. Other levels become whole numbers here,
    // so a mean keeps its fraction until it is written.
    return s.absolute ? QString::number(v / 100.0, 'f', 2) : QString::number(std::nearbyint(v), 'f', 0);
}

QString right(const QString &text, int width)
{
    // Pads but does not cut, so a text wider than its column pushes the rest of the line to the
    // right.
    return text.rightJustified(width, u' ');
}

QString dateText(const QDate &d)
{
    return app::shortDateText(d);
}

QString hourText(int hour)
{
    return right(QString::number(hour), 2);
}

} // namespace

QString dailyReportCaption(const DailyReportStation &s)
{
    return QStringLiteral("Dnevni podaci stanice ") + s.sifra + u' ' + s.punoIme;
}

QString dailyReportFileName(qint64 station, const QDate &first, const QDate &last)
{
    // Station 12 from 1 to 3 March 2024 gives Dnevni_12_20240301_20240303.csv.
    return QStringLiteral("Dnevni_%1_%2_%3.csv")
        .arg(station)
        .arg(first.toString(QStringLiteral("yyyyMMdd")), last.toString(QStringLiteral("yyyyMMdd")));
}

bool loadDailyReportStation(data::TZUVA_DM &dm, qint64 code, DailyReportStation *station, QString *error)
{
    data::Dataset ds(QStringLiteral("dnevni_stanica"));
    // The order of these fields matters, because they are read below by position, 0 to 5.
    const QString sql = QStringLiteral("select \"sifra\", \"puno_ime\", \"vodotok\", \"protok\", \"apsolutno\", \"br_dec1\" "
                                       "from STANICE where \"qtmm_sifra\" = ")
        + QString::number(code);
    if (!dm.OpenQuery(ds, sql, error))
        return false;
    const data::MemTable &t = ds.table();
    if (t.rowCount() == 0 || t.columnCount() < 6) {
        if (error)
            *error = QStringLiteral("Stanica ") + QString::number(code) + QStringLiteral(" nije pronađena");
        return false;
    }
    station->code = code;
    station->sifra = t.text(0, 0).trimmed();
    station->punoIme = t.text(0, 1).trimmed();
    station->vodotok = t.text(0, 2).trimmed();
    // Only "D" means yes; a blank or any other text means no.
    station->withDischarge = t.text(0, 3).trimmed() == u"D";
    station->absolute = t.text(0, 4).trimmed() == u"D";
    // A null number of decimals counts as 0.
    station->decimals = t.isNull(0, 5) ? 0 : int(t.integer(0, 5));
    return true;
}

QString dailyReportStatement(const DailyReportStation &s, const QDate &first, const QDate &last)
{
    const QString from = data::DateLiteral(first);
    // The upper bound is the day after the last one. For 1 to 3 March the query on podaci takes
    // readings from 1 March 00:00 up to, but not including, 4 March 00:00.
    const QString to = data::DateLiteral(last.addDays(1));
    // Both statements deliver the same four field names, so dailyReportRows can read either
    // result.
    if (s.withDischarge)
        return QStringLiteral("select \"PODATAK\" pravi_podatak, \"PROTOK\" protok, \"TERMIN\" termin, \"REDOVAN\" redovan from PROTOCI(")
            + QString::number(s.code) + QStringLiteral(", '") + from + QStringLiteral("','") + to + QStringLiteral("')");
    return QStringLiteral("select \"pravi_podatak\", \"termin\", \"podatak\" protok, \"redovan\" from podaci where (\"termin\" >= '")
        + from + QStringLiteral("')") + QStringLiteral(" and (\"termin\" < '") + to + QStringLiteral("')")
        + QStringLiteral(" and (\"tip\" = 1) and (\"kod_stanice\" = ") + QString::number(s.code)
        + QStringLiteral(") order by \"termin\"");
}

std::vector<DailyReportRow> dailyReportRows(const data::MemTable &t, bool withDischarge)
{
    const int level = t.fieldIndex(u"pravi_podatak");
    const int protok = t.fieldIndex(u"protok");
    const int termin = t.fieldIndex(u"termin");
    const int redovan = t.fieldIndex(u"redovan");
    std::vector<DailyReportRow> rows;
    // Without a time no reading can be placed in a day, so the result is empty.
    if (termin < 0)
        return rows;
    rows.reserve(size_t(t.rowCount()));
    for (int i = 0; i < t.rowCount(); ++i) {
        DailyReportRow r;
        r.termin = t.dateTime(i, termin);
        r.level = data::optionalReal(t, i, level);
        // Only one of discharge and received is filled; summarizeDays relies on the other staying
        // empty.
        if (withDischarge)
            r.discharge = data::optionalReal(t, i, protok);
        else
            r.received = data::optionalReal(t, i, protok); // "podatak" under the alias the statement gives it
        r.redovan = redovan < 0 ? QString() : t.text(i, redovan);
        rows.push_back(r);
    }
    return rows;
}

bool loadDailyReportRows(data::TZUVA_DM &dm, const DailyReportStation &station, const QDate &first,
                         const QDate &last, std::vector<DailyReportRow> *rows, QString *error)
{
    data::Dataset ds(QStringLiteral("dnevni"));
    if (!dm.OpenQuery(ds, dailyReportStatement(station, first, last), error))
        return false;
    *rows = dailyReportRows(ds.table(), station.withDischarge);
    return true;
}

std::vector<DaySummary> summarizeDays(const std::vector<DailyReportRow> &rows, const DailyReportStation &station,
                                      const QDate &first, const QDate &last, bool regularOnly)
{
    std::vector<DaySummary> out;
    // An invalid or reversed span gives no summaries.
    if (!first.isValid() || !last.isValid() || last < first)
        return out;
    const qint64 firstDay = first.toJulianDay();
    // Both ends count, so 1 to 3 March gives three accumulators, one per day.
    const size_t days = size_t(last.toJulianDay() - firstDay + 1);
    struct Acc
    {
        DaySummary s;
        double sum = 0;
        double qSum = 0;
        // Infinite starting values let the first reading of a day become both its maximum and its
        // minimum, whatever its sign.
        double qMax = -std::numeric_limits<double>::infinity();
        double qMin = std::numeric_limits<double>::infinity();
        double max = -std::numeric_limits<double>::infinity();
        double min = std::numeric_limits<double>::infinity();
    };
    std::vector<Acc> acc(days);
    for (const DailyReportRow &r : rows) {
        // A row without a level is dropped whole, even when it has a discharge.
        if (!r.termin.isValid() || !r.level)
            continue;
        const QDate d = r.termin.date();
        // The index is the distance in days from the first day: 3 March in a span from 1 March is
        // 2. Readings outside the span are skipped.
        const qint64 index = d.toJulianDay() - firstDay;
        if (index < 0 || size_t(index) >= days)
            continue;
        const QTime time = r.termin.time();
        // PROTOCI is called per day with strict bounds: a reading at exactly 00:00 is in no day.
        if (station.withDischarge && time == QTime(0, 0))
            continue;
        // Numbers from the threshold upwards stand for a missing value and would spoil the
        // extremes and the mean.
        if ((r.received && *r.received >= presentation::NoValueThreshold) || *r.level >= presentation::NoValueThreshold)
            continue;
        int hour = time.hour();
        int minute = time.minute();
        // A reading at 23:59 closes the day and is shown as hour 24 of that same day. Its minute
        // becomes 0 so that it passes the regular-only test below.
        if (hour == 23 && minute == 59) {
            hour = 24;
            minute = 0;
        }
        // Regular here means on the full hour: 14:00 stays and 14:10 is dropped.
        if (regularOnly && minute != 0)
            continue;
        Acc &a = acc[size_t(index)];
        // A missing or negative discharge is left out, but the level of the same row still counts,
        // so dischargeCount can be lower than count.
        if (station.withDischarge && r.discharge && *r.discharge >= 0) {
            const double q = *r.discharge;
            if (q > a.qMax)
                a.qMax = q;
            if (q < a.qMin)
                a.qMin = q;
            a.qSum += q;
            ++a.s.dischargeCount;
        }
        const double v = levelValue(*r.level, station);
        // The comparison is strict, so the first of equal readings keeps the hour: the same peak
        // at 3 and at 17 reports hour 3.
        if (v > a.max) {
            a.max = v;
            a.s.maximumHour = hour;
        }
        if (v < a.min) {
            a.min = v;
            a.s.minimumHour = hour;
        }
        a.sum += v;
        ++a.s.count;
    }
    for (size_t i = 0; i < days; ++i) {
        Acc &a = acc[i];
        // Days without a usable reading get no summary, so the result can be shorter than the
        // span.
        if (a.s.count == 0)
            continue;
        a.s.day = QDate::fromJulianDay(firstDay + qint64(i));
        a.s.maximum = a.max;
        a.s.minimum = a.min;
        a.s.mean = a.sum / a.s.count;
        // Without discharges the infinities must not get out; the fields keep their defaults, and
        // both writers test dischargeCount before printing them.
        if (a.s.dischargeCount > 0) {
            a.s.dischargeMaximum = a.qMax;
            a.s.dischargeMinimum = a.qMin;
            a.s.dischargeMean = a.qSum / a.s.dischargeCount;
        }
        // Each discharge is taken to hold for one hour of 3600 seconds: 2, 3 and 4 add up to 9 and
        // give a volume of 32400.
        a.s.volume = a.qSum * 3600.0;
        out.push_back(a.s);
    }
    return out;
}

QString dailyReportText(const DailyReportStation &s, const std::vector<DaySummary> &days)
{
    // The rule is as wide as a line. Date and levels take 51 characters and the count 14, together
    // 65; the discharge columns add 39, which makes 104. A changed column width needs a change
    // here and in the headings.
    const QString rule(s.withDischarge ? 104 : 65, u'-');
    QStringList lines;
    lines << QStringLiteral("Dnevni podaci stanice ") + s.punoIme + QStringLiteral(", ") + s.vodotok << QString();
    if (s.withDischarge) {
        lines << QStringLiteral("                            Vodostaj           :                 Protok                                 ")
              << rule
              << QStringLiteral("     Datum  Maksimum        Srednjak  Minimum        Maksimum  Srednjak  Minimum      Suma  Br. podataka")
              << rule;
    } else {
        lines << QStringLiteral("     Datum  Maksimum        Srednjak  Minimum        Br. podataka") << rule;
    }
    for (const DaySummary &d : days) {
        QString line = right(dateText(d.day), 10) + right(levelText(d.maximum, s), 10) + QStringLiteral(" (")
            + hourText(d.maximumHour) + QStringLiteral("h)") + right(levelText(d.mean, s), 10)
            + right(levelText(d.minimum, s), 9) + QStringLiteral(" (") + hourText(d.minimumHour) + QStringLiteral("h)");
        if (s.withDischarge) {
            // A day without discharges gets 39 blanks, the sum of the widths 10, 10, 9 and 10,
            // which keeps the count under its heading.
            if (d.dischargeCount > 0)
                line += right(QString::number(d.dischargeMaximum, 'f', 3), 10)
                    + right(QString::number(d.dischargeMean, 'f', 3), 10)
                    + right(QString::number(d.dischargeMinimum, 'f', 3), 9)
                    + right(QString::number(d.volume, 'f', 0), 10);
            else
                line += QString(39, u' ');
        }
        line += right(QString::number(d.count), 14);
        lines << line;
    }
    lines << rule;
    return lines.join(u'\n');
}

QByteArray dailyReportCsv(const DailyReportStation &s, const std::vector<DaySummary> &days)
{
    QStringList lines;
    lines << (s.withDischarge
                  ? QStringLiteral(" Datum; Maksimum; Sat; Srednjak; Minimum; Sat; Maksimum; Srednjak; Minimum; Suma; Br. podataka;")
                  : QStringLiteral(" Datum; Maksimum; Sat; Srednjak; Minimum; Sat; Br. podataka;"));
    for (const DaySummary &d : days) {
        QString line = dateText(d.day) + u';' + levelText(d.maximum, s) + u';' + QString::number(d.maximumHour) + u';'
            + levelText(d.mean, s) + u';' + levelText(d.minimum, s) + u';' + QString::number(d.minimumHour) + u';';
        if (s.withDischarge) {
            // Four bare separators stand in for the four discharge fields, so the count stays in
            // its column.
            if (d.dischargeCount > 0)
                line += QString::number(d.dischargeMaximum, 'f', 3) + u';' + QString::number(d.dischargeMean, 'f', 3)
                    + u';' + QString::number(d.dischargeMinimum, 'f', 3) + u';' + QString::number(d.volume, 'f', 0) + u';';
            else
                line += QStringLiteral(";;;;");
        }
        line += QString::number(d.count) + u';';
        lines << line;
    }
    // The lines are joined with a plain line feed, and the CR LF ends are made last, on the
    // encoded bytes.
    return app::withCrLf(app::toWindows1250(lines.join(u'\n')));
}

QString saveDailyReportCsv(const QString &path, const DailyReportStation &station, const std::vector<DaySummary> &days)
{
    return app::saveBytesFile(path, dailyReportCsv(station, days));
}

DailyReportStation dailyReportStationOf(const data::MemTable &t)
{
    DailyReportStation s;
    // The code stays -1 when the table is empty, lacks the station number or holds null there,
    // which tells the caller that there is no station.
    s.code = -1;
    const int code = t.fieldIndex(u"qtmm_sifra");
    if (t.rowCount() == 0 || code < 0 || t.isNull(0, code))
        return s;
    // Fields are looked up by name here, so their order is free. A missing field or a null reads
    // as empty text, which makes a flag false and the decimals 0.
    const auto text = [&t](QStringView field) {
        const int c = t.fieldIndex(field);
        return c < 0 || t.isNull(0, c) ? QString() : t.text(0, c).trimmed();
    };
    s.code = t.integer(0, code);
    s.sifra = text(u"sifra");
    s.punoIme = text(u"puno_ime");
    s.vodotok = text(u"vodotok");
    s.withDischarge = text(u"protok") == u"D";
    s.absolute = text(u"apsolutno") == u"D";
    s.decimals = text(u"br_dec1").toInt();
    return s;
}

DailyReport makeDailyReport(data::TZUVA_DM &dm, const DailyReportStation &station, const QDate &first,
                            const QDate &last, bool regularOnly)
{
    DailyReport report;
    std::vector<DailyReportRow> rows;
    if (!loadDailyReportRows(dm, station, first, last, &rows, &report.loadError)) {
        // A failed load always leaves some error text, so an empty loadError can be read as
        // success, and a report without days then means that there were no usable readings.
        if (report.loadError.isEmpty())
            report.loadError = QStringLiteral("GREŠKA: podaci nisu učitani");
        rows.clear();
    }
    report.days = summarizeDays(rows, station, first, last, regularOnly);
    return report;
}

ExportResult saveDailyReportFile(const QString &path, const DailyReportStation &station,
                                 const std::vector<DaySummary> &days)
{
    ExportResult r;
    const QString error = saveDailyReportCsv(path, station, days);
    if (!error.isEmpty()) {
        // On failure only the text is filled in; the outcome and the file path keep their
        // defaults.
        r.resultText = QStringLiteral("GREŠKA: [") + error + u']';
        return r;
    }
    r.outcome = ExportResult::Outcome::Done;
    // Native separators are for the message only; filePath keeps the path as it was given.
    r.resultText = QStringLiteral("Zapisano u ") + QDir::toNativeSeparators(path);
    r.filePath = path;
    return r;
}

} // namespace zuva::files
