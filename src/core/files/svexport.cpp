/*
 * Builds a whole-year SV file from database rows and carries the request for it as text. A request
 * chooses the statement, the field width and the unit; buildSvExport reads the station for the
 * header, runs the year's query through the caller's QueryRunner and places each usable value in a
 * year image. The argument text is written by svRequestArguments and read back by
 * parseSvRequestArguments, so the two have to change together. svServiceReply joins parsing and
 * building and turns either kind of failure into an error text.
 */
#include "core/files/svexport.h"

#include "core/app/windows1250.h"
#include "core/data/memtable.h"
#include "core/files/svformat.h"

#include <QStringList>

#include <cmath>

namespace zuva::files {

using data::MemTable;

int SvExportRequest::width() const
{
    return sevenDigit ? SvSevenWidth : SvStandardWidth;
}

QString SvExportRequest::fileName() const
{
    return discharge ? svDischargeFileName(station, year) : svExportFileName(station, sevenDigit, channel, year);
}

SvExportRequest svDataRequest(int station, int year, int channel, int decimals, bool sevenDigit)
{
    return SvExportRequest{station, year, channel, decimals, false, sevenDigit};
}

SvExportRequest svDischargeRequest(int station, int year, bool litres, bool sevenDigit)
{
    // The channel carries the unit here: 3 makes litres() true, which sets the header mark and
    // multiplies the values by 1000.
    return SvExportRequest{station, year, litres ? 3 : 1, litres ? 2 : 3, true, sevenDigit};
}

QString svStationSql(int station)
{
    return QStringLiteral("SELECT \"ime\", \"vodotok\", \"br_dec1\", \"br_dec2\" FROM STANICE where \"qtmm_sifra\" = ")
           + QString::number(station);
}

namespace {

// The rows the export takes: every regular row, every row on a full hour, every row at hh:59:59.
QString everyHourCondition(const QString &column, bool sqlServer)
{
    const QString minute = sqlServer ? QStringLiteral("DATEPART(mi, \"%1\")").arg(column)
                                     : QStringLiteral("EXTRACT(MINUTE FROM \"%1\")").arg(column);
    const QString second = sqlServer ? QStringLiteral("DATEPART(ss, \"%1\")").arg(column)
                                     : QStringLiteral("EXTRACT(SECOND FROM \"%1\")").arg(column);
    // Minute 0 passes with any second, so 14:00:35 is taken, 14:59:59 is taken and 14:59:30 is
    // not. The result is an or chain without outer brackets, so a caller that joins it with and
    // has to add them.
    return QStringLiteral("(%1 = 0) or ((%1 = 59) and (%2 = 59))").arg(minute, second);
}

QString yearText(int year)
{
    return QString::number(year).rightJustified(4, u'0');
}

} // namespace

QString svDataSql(int station, int year, int tip, bool sqlServer)
{
    // The range is half open: for 2024 it runs from 2024/01/01 up to but not including 2025/01/01.
    // The brackets round the or part are needed because and binds tighter; without them full-hour
    // rows of other years and stations would come in.
    return QStringLiteral("SELECT \"termin\", \"pravi_podatak\" FROM PODACI where ((\"termin\" >= '") + yearText(year)
           + QStringLiteral("/01/01' and \"termin\" < '") + yearText(year + 1) + QStringLiteral("/01/01')) ")
           + QStringLiteral("and \"kod_stanice\" = ") + QString::number(station) + QStringLiteral(" and \"tip\" = ")
           + QString::number(tip) + QStringLiteral(" and ((\"redovan\" = 'D') or ")
           + everyHourCondition(QStringLiteral("termin"), sqlServer) + QStringLiteral(") order by \"termin\"");
}

QString svDischargeSql(int station, int year, bool sqlServer)
{
    // Station and year go in as procedure arguments, so the where clause holds nothing but or
    // parts and needs no brackets. As in the data statement, the stamp has to stay first and the
    // value second, because buildSvExport reads them by position.
    return QStringLiteral("SELECT \"TERMIN\", \"PROTOK\" FROM PROTOCI(") + QString::number(station) + QStringLiteral(",'")
           + yearText(year) + QStringLiteral("/01/01','") + yearText(year + 1) + QStringLiteral("/01/01') where ")
           + QStringLiteral("(\"REDOVAN\" = 'D') or ") + everyHourCondition(QStringLiteral("TERMIN"), sqlServer)
           + QStringLiteral(" order by \"TERMIN\"");
}

QString SvExportBuild::failureText() const
{
    if (error.isEmpty())
        return marker + QStringLiteral(" greska u formiranju SV datoteke");
    return marker + QStringLiteral(" greska: ") + error;
}

// The marker is set before each step, so an early return names the step that stopped; ok is set
// last.
SvExportBuild buildSvExport(const SvExportRequest &req, bool sqlServer, const QueryRunner &query)
{
    SvExportBuild b;
    b.marker = QStringLiteral("1:");
    // Stops without an error text, so failureText gives the general "1: greska u formiranju SV
    // datoteke". The year limit keeps year + 1 at four digits in the statements.
    if (req.year < 1000 || req.year > 9998 || !query)
        return b;

    MemTable rows;
    QString error;
    if (!query(svStationSql(req.station), rows, &error)) {
        b.error = error.isEmpty() ? QStringLiteral("stanica nije pročitana") : error;
        return b;
    }
    SvHeader header;
    header.year = req.year;
    header.stationCode = QString::number(req.station);
    header.litresMark = req.litres();
    int scaling = 0;
    // A station without a row is not an error: the header keeps its code, name and river stay
    // empty and the values are not scaled.
    if (rows.rowCount() > 0) {
        const auto text = [&](const char *name) {
            const int c = rows.fieldIndex(QString::fromLatin1(name));
            return c < 0 ? QString() : rows.text(0, c);
        };
        const auto integer = [&](const char *name) {
            // A missing column or a null counts as 0, which means no scaling.
            const int c = rows.fieldIndex(QString::fromLatin1(name));
            return c < 0 || rows.isNull(0, c) ? 0 : int(rows.integer(0, c));
        };
        header.name = text("ime");
        header.river = text("vodotok");
        scaling = req.channel == 1 ? integer("br_dec1") : integer("br_dec2");
    }
    // The image takes the header here, so the station fields have to be filled in before this
    // point.
    SvYearImage image(header, req.width());

    b.marker = QStringLiteral("2:");
    rows.clear();
    const QString sql = req.discharge ? svDischargeSql(req.station, req.year, sqlServer)
                                      : svDataSql(req.station, req.year, req.tip(), sqlServer);
    if (!query(sql, rows, &error)) {
        b.error = error.isEmpty() ? QStringLiteral("upit nije uspio") : error;
        return b;
    }
    if (rows.columnCount() < 2) {
        b.error = QStringLiteral("upit nije vratio termin i vrijednost");
        return b;
    }

    b.marker = QStringLiteral("3:");
    // Stored data carry their decimals as a power of ten: 1234 with a scaling of 2 is divided by
    // 100 and becomes 12.34. Discharge is not divided.
    const double divisor = scaling > 0 ? std::pow(10.0, scaling) : 1.0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (rows.isNull(r, 0) || rows.isNull(r, 1))
            continue;
        double v = rows.real(r, 1);
        if (req.discharge) {
            // A negative discharge is the procedures' "no discharge" (no curve, no level): the
            // field stays blank rather than carrying -1 as if it were measured.
            if (v < 0)
                continue;
            // A discharge of 0.25 becomes 250 in litres.
            if (req.litres())
                v *= 1000.0;
        } else {
            v /= divisor;
        }
        if (image.place(rows.dateTime(r, 0), v, req.decimals))
            ++b.rowsWritten;
    }
    b.file = image.bytes();
    // A year without rows still succeeds, with rowsWritten at 0.
    b.ok = true;
    return b;
}

// Station 1234, year 2024, channel 1, no decimals, standard width and no discharge give
// "1234,2024,1,0,D,N,N;".
QString svRequestArguments(const SvExportRequest &r)
{
    return QString::number(r.station) + u',' + QString::number(r.year) + u',' + QString::number(r.channel) + u','
           + QString::number(r.decimals) + QStringLiteral(",D,") + (r.sevenDigit ? u'D' : u'N')
           + (r.discharge ? QStringLiteral(",D;") : QStringLiteral(",N;"));
}

// Values are read by position and may have blanks around them; the fifth is not looked at. The
// first value found bad, in the order of the checks below, decides the reason.
std::optional<SvExportRequest> parseSvRequestArguments(QStringView arguments, QString *reason)
{
    const auto fail = [&](const QString &why) -> std::optional<SvExportRequest> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    QStringView a = arguments.trimmed();
    if (!a.endsWith(u';'))
        return fail(QStringLiteral("zahtjev ne završava s ';'"));
    a.chop(1);
    const QList<QStringView> parts = a.split(u',');
    if (parts.size() != 7)
        return fail(QStringLiteral("očekuje se 7 vrijednosti odvojenih zarezom"));
    const auto number = [](QStringView v, int lo, int hi) -> std::optional<int> {
        bool ok = false;
        const int n = v.trimmed().toInt(&ok);
        if (!ok || n < lo || n > hi)
            return std::nullopt;
        return n;
    };
    // Gives nothing for a text that is neither letter, so a bad flag is refused instead of being
    // taken as N.
    const auto flag = [](QStringView v) -> std::optional<bool> {
        const QStringView t = v.trimmed();
        if (t.compare(u"D", Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(u"N", Qt::CaseInsensitive) == 0)
            return false;
        return std::nullopt;
    };
    const auto station = number(parts[0], 0, 999999);
    const auto year = number(parts[1], 1000, 9998);
    // 3 and 4 are allowed because they mark litres for discharge.
    const auto channel = number(parts[2], 1, 4);
    const auto decimals = number(parts[3], 0, 15);
    const auto seven = flag(parts[5]);
    const auto discharge = flag(parts[6]);
    if (!station)
        return fail(QStringLiteral("neispravna šifra stanice"));
    if (!year)
        return fail(QStringLiteral("neispravna godina"));
    if (!channel)
        return fail(QStringLiteral("neispravan kanal"));
    if (!decimals)
        return fail(QStringLiteral("neispravan broj decimala"));
    if (!seven || !discharge)
        return fail(QStringLiteral("oznaka mora biti D ili N"));
    // The struct has discharge before sevenDigit while the text has them the other way round. Both
    // are bool, so a swap here would still compile.
    return SvExportRequest{*station, *year, *channel, *decimals, *discharge, *seven};
}

QByteArray svServiceReply(QStringView arguments, bool sqlServer, const QueryRunner &query)
{
    QString reason;
    const std::optional<SvExportRequest> req = parseSvRequestArguments(arguments, &reason);
    if (!req)
        return app::toWindows1250(QString(QStringLiteral("GRESKA: neispravan zahtjev za SV datoteku: ") + reason));
    const SvExportBuild b = buildSvExport(*req, sqlServer, query);
    // A failed year query without its own text is answered as "GRESKA: 2: greska: upit nije
    // uspio".
    if (!b.ok)
        return app::toWindows1250(QString(QStringLiteral("GRESKA: ") + b.failureText()));
    return b.file;
}

} // namespace zuva::files
