/*
 * Builds the SQL text that loads level, voltage, temperature and discharge readings, and turns the
 * numbers that come back into display values. Nothing here runs a query: a caller takes a
 * statement, reads its rows and passes the cells to the matching converter. The single-channel
 * path pairs singleChannelStatement with convertSeriesValue, and both must be given the same kind.
 * The hourly path starts with decideDisplay, whose result then steers hourlyValue and
 * channelMinimum for that display row. Column aliases in the statements are the contract between
 * the two halves, so changing one means changing the code that reads it.
 */
#include "core/presentation/series.h"

#include <algorithm>
#include <cmath>

namespace zuva::presentation {

namespace {

// Begins with the from clause, so a caller puts only its select list in front and further " and
// (...)" conditions behind. Both bounds are exclusive: a reading stamped exactly from or to is
// left out.
QString periodWhere(const QString &from, const QString &to)
{
    return QStringLiteral(" from podaci where (\"termin\" > '") + from + QStringLiteral("')")
        + QStringLiteral(" and (\"termin\" < '") + to + QStringLiteral("')");
}

// Closes the where clause and adds the order, so it has to be the last piece joined.
QString stationTail(qint64 station)
{
    return QStringLiteral(" and (\"kod_stanice\" = ") + QString::number(station) + QStringLiteral(") order by \"termin\"");
}

QString tipCondition(int tip)
{
    return QStringLiteral(" and (\"tip\" = ") + QString::number(tip) + u')';
}

const QString RegularCondition = QStringLiteral(" and (\"redovan\" = 'D')");

// Negative discharge means "none"; only real ones are shown, in l/s when the station asks for it.
std::optional<double> dischargeValue(std::optional<double> v, bool litresPerSecond)
{
    // Zero is a real discharge and is kept. With litresPerSecond a stored 0.25 becomes 250.
    if (!v || *v < 0)
        return std::nullopt;
    return litresPerSecond ? *v * 1000.0 : *v;
}

} // namespace

QString seriesKindName(SeriesKind kind)
{
    switch (kind) {
    case SeriesKind::Level:
        return QStringLiteral("Podatak");
    case SeriesKind::Absolute:
        return QStringLiteral("Apsolutni");
    case SeriesKind::Voltage:
        return QStringLiteral("Napon");
    case SeriesKind::Temperature:
        return QStringLiteral("Temper");
    case SeriesKind::Discharge:
    case SeriesKind::LevelDischarge:
        return QStringLiteral("Protok");
    }
    return {};
}

// The cast relies on the first five enum values being 0 to 4 without gaps. Negative numbers and 5
// to 98 give nullopt.
std::optional<SeriesKind> seriesKindFromIndex(int index)
{
    if (index >= 0 && index <= 4)
        return SeriesKind(index);
    if (index == 99)
        return SeriesKind::LevelDischarge;
    return std::nullopt;
}

int levelTip(int channel)
{
    return channel == 2 ? 21 : 1;
}

// Each kind reads its rows in its own way: discharge from the procedure PROTOCI, the others from
// podaci filtered by "tip". The pieces are joined in a fixed order: select list, period, tip,
// optional regular-only condition, then station and order.
QString singleChannelStatement(qint64 station, int channel, SeriesKind kind, const QString &from, const QString &to,
                               bool regularOnly)
{
    // The period goes in as procedure arguments here, not through periodWhere. PROTOK is returned
    // under the alias pravi_podatak, which is why convertSeriesValue finds this kind's discharge
    // in praviPodatak.
    if (kind == SeriesKind::Discharge) {
        QString sql = QStringLiteral("select \"TERMIN\" termin, \"PROTOK\" pravi_podatak, \"PODATAK\" podatak from PROTOCI(")
            + QString::number(station) + QStringLiteral(", '") + from + u'\'' + QStringLiteral(",'") + to
            + QStringLiteral("')");
        if (regularOnly)
            sql += QStringLiteral(" where REDOVAN = 'D'");
        return sql;
    }
    // The accompanying discharge is loaded as the level of channel 1, whatever channel was passed,
    // because that select list carries the extra PROTOK column.
    if (kind == SeriesKind::LevelDischarge) {
        kind = SeriesKind::Level;
        channel = 1;
    }

    QString sql;
    // Channel 2 gets no PROTOK column, so a row's protok can be filled only from the first form.
    if (kind == SeriesKind::Level && channel != 2)
        sql = QStringLiteral("select \"termin\", \"pravi_podatak\", \"podatak\",(select \"PROTOK\" from "
                             "PODATAK_PROTOKA(\"kod_stanice\",\"termin\",\"podatak\")) \"PROTOK\"");
    else
        sql = QStringLiteral("select \"termin\", \"pravi_podatak\", \"podatak\"");
    sql += periodWhere(from, to);

    switch (kind) {
    case SeriesKind::Level:
        sql += tipCondition(levelTip(channel));
        if (regularOnly)
            sql += RegularCondition;
        break;
    case SeriesKind::Absolute:
        sql += tipCondition(1);
        if (regularOnly)
            sql += RegularCondition;
        break;
    // Voltage and temperature do not look at regularOnly: their readings are loaded whether
    // regular or not.
    case SeriesKind::Voltage:
        sql += tipCondition(2);
        break;
    case SeriesKind::Temperature:
        sql += tipCondition(3);
        break;
    // Neither kind arrives here, one having returned and the other having been turned into Level
    // above. The labels keep the switch complete over the enum.
    case SeriesKind::Discharge:
    case SeriesKind::LevelDischarge:
        break;
    }
    return sql + stationTail(station);
}

// The checks run from the general to the particular: first the non-value mark, then the kind that
// reads protok, then the presence of praviPodatak, and last the scaling by kind.
std::optional<double> convertSeriesValue(SeriesKind kind, const SeriesRow &row, const ChannelProps &props)
{
    // The received value decides, even when a corrected value is present. 32639 itself already
    // counts as a non-value; a null podatak does not reject the row.
    if (row.podatak && *row.podatak >= NoValueThreshold)
        return std::nullopt;

    // Has to precede the praviPodatak test, since this kind needs only protok and a row without a
    // corrected level can still give a point.
    if (kind == SeriesKind::LevelDischarge)
        return dischargeValue(row.protok, props.litresPerSecond);
    if (!row.praviPodatak)
        return std::nullopt;
    const double v = *row.praviPodatak;

    switch (kind) {
    // An absolute measurement is taken as centimetres and overrides the decimals: 12345 gives
    // 123.45. Otherwise the decimals place the point, so 253 with one decimal gives 25.3.
    case SeriesKind::Level:
        if (props.measuresAbsolute)
            return v / 100.0;
        if (props.decimals > 0)
            return v / std::pow(10.0, props.decimals);
        return v;
    // The gauge zero is added only when it is known and the reading is not already absolute: 250
    // above a zero of 98.5 gives 101.0. With an unknown zero the result is just 2.5, the level in
    // metres.
    case SeriesKind::Absolute:
        if (props.measuresAbsolute || !props.zeroElevation)
            return v / 100.0;
        return *props.zeroElevation + v / 100.0;
    case SeriesKind::Voltage:
    case SeriesKind::Temperature:
        return v;
    case SeriesKind::Discharge:
        return dischargeValue(v, props.litresPerSecond);
    case SeriesKind::LevelDischarge:
        break;
    }
    return std::nullopt;
}

QString seriesUnit(SeriesKind kind, const QString &channelUnit, bool litresPerSecond)
{
    switch (kind) {
    case SeriesKind::Level:
        return channelUnit;
    case SeriesKind::Absolute:
        return QStringLiteral("m n/m");
    case SeriesKind::Voltage:
        return QStringLiteral("V");
    case SeriesKind::Temperature:
        return QStringLiteral("°C");
    case SeriesKind::Discharge:
    case SeriesKind::LevelDischarge:
        return litresPerSecond ? QStringLiteral("l/s") : QStringLiteral("m3/s");
    }
    return {};
}

int seriesDecimals(SeriesKind kind, int channelDecimals)
{
    switch (kind) {
    case SeriesKind::Level:
        return channelDecimals;
    case SeriesKind::Absolute:
    case SeriesKind::Discharge:
    case SeriesKind::LevelDischarge:
        return 3;
    case SeriesKind::Voltage:
    case SeriesKind::Temperature:
        return 1;
    }
    return 0;
}

// hourlyStatement does not repeat this test, so its withDischarge argument should come from here.
bool hourlyWithDischarge(int channel, bool stationHasCurves, bool showDischarge)
{
    return channel == 1 && stationHasCurves && showDischarge;
}

// The two forms return their columns in different orders, so cells are better read by alias than
// by position.
QString hourlyStatement(qint64 station, int channel, bool withDischarge, const QString &from, const QString &to)
{
    if (withDischarge) {
        const QString code = QString::number(station);
        // The join is fixed to tip 1, which fits channel 1 only; the channel argument has no
        // effect in this form. Being a left join, it keeps a PROTOCI row that has no matching
        // reading in podaci and leaves its podatak null.
        return QStringLiteral("select p.\"PODATAK\" pravi_podatak, p.\"PROTOK\" protok, p.\"TERMIN\" termin, "
                              "p.\"REDOVAN\" redovan, d.\"podatak\" podatak from PROTOCI(")
            + code + QStringLiteral(", '") + from + QStringLiteral("','") + to
            + QStringLiteral("') p left join podaci d on (d.\"kod_stanice\" = ") + code
            + QStringLiteral(") and (d.\"tip\" = 1) and (d.\"termin\" = p.\"TERMIN\") order by p.\"TERMIN\"");
    }
    return QStringLiteral("select \"pravi_podatak\", \"termin\", \"podatak\" protok, \"redovan\"") + periodWhere(from, to)
        + tipCondition(levelTip(channel)) + stationTail(station);
}

// The station condition is written out here because stationTail would add an order by, which has
// no place beside a lone aggregate. Over an empty period Min gives null, which channelMinimum
// turns into 0.
QString channelMinimumStatement(qint64 station, int channel, const QString &from, const QString &to)
{
    return QStringLiteral("select Min(\"pravi_podatak\") mn") + periodWhere(from, to) + tipCondition(levelTip(channel))
        + QStringLiteral(" and (\"kod_stanice\" = ") + QString::number(station) + u')';
}

QString dischargeMinimumStatement(qint64 station, const QString &from, const QString &to)
{
    return QStringLiteral("select Min(\"PROTOK\") mn from PROTOCI(") + QString::number(station) + QStringLiteral(",'")
        + from + QStringLiteral("','") + to + QStringLiteral("')");
}

// Settles unit, decimals and the absolute flags once, so each number of the row is converted
// alike. Only channel 1 can be absolute in either sense.
DisplayDecision decideDisplay(const DisplayRowInput &row, bool absoluteBox)
{
    DisplayDecision d;
    d.channel = row.channel;
    d.stationType = row.stationType;
    d.zeroElevation = row.zeroElevation;
    const bool channel1 = row.channel == 1;
    d.measuredAbsolute = row.stationAbsolute && absoluteBox && channel1;
    // Ticking the box switches a relative station to absolute display. In the other cases the
    // row's own showAbsolute decides, so absolute and measuredAbsolute can both be true;
    // hourlyValue then adds no gauge zero.
    if (!row.stationAbsolute && absoluteBox)
        d.absolute = channel1;
    else
        d.absolute = row.showAbsolute && channel1;

    // Empty or non-numeric text counts as no decimals.
    bool ok = false;
    d.decimals = row.decimalsText.trimmed().toInt(&ok);
    if (!ok)
        d.decimals = 0;
    d.unit = row.unit;
    // The minimum of two decimals also scales the numbers: for a measured absolute value
    // hourlyValue divides by the power of ten they give, so 12345 becomes 123.45.
    if (d.absolute || d.measuredAbsolute) {
        d.unit = QStringLiteral("m n/m");
        d.decimals = std::max(d.decimals, 2);
    }
    // Comes after the absolute case so that the default fills only a unit still empty.
    if (d.unit.isEmpty())
        d.unit = QStringLiteral("cm");
    d.sensorName = row.sensor;
    if (d.sensorName.isEmpty())
        d.sensorName = channel1 ? QStringLiteral("Razina") : QStringLiteral("Senzor #2");
    return d;
}

// Example with x = 150 and a gauge zero of 98.5: the usual station gives (150 + 9850) / 100 =
// 100.0, a type 3 station (9850 - 150) / 100 = 97.0.
double hourlyValue(double x, const DisplayDecision &d)
{
    if (d.absolute && !d.measuredAbsolute && d.channel == 1) {
        // Unknown gauge zero: the level is only brought from centimetres to metres.
        if (!d.zeroElevation)
            return x / 100.0;
        const double e = *d.zeroElevation;
        // Type 3 (water quality) stations measure depth below the gauge zero.
        if (d.stationType == 3)
            return (e * 100.0 - x) / 100.0;
        return (x + e * 100.0) / 100.0;
    }
    // Only 1 to 4 decimals move the point; with any other number x is returned as stored.
    if (d.decimals >= 1 && d.decimals <= 4)
        return x / std::pow(10.0, d.decimals);
    return x;
}

double channelMinimum(std::optional<double> mn, const DisplayDecision &d)
{
    return mn ? hourlyValue(*mn, d) : 0.0;
}

// The marker cannot be mistaken for a discharge, as negative ones mean none. No conversion to l/s
// happens here.
double dischargeMinimum(std::optional<double> mn)
{
    return mn ? *mn : -1.0;
}

std::optional<double> tableDischarge(std::optional<double> protok, bool litresPerSecond)
{
    return dischargeValue(protok, litresPerSecond);
}

// The clamp keeps a negative or very large decimals setting from reaching the formatter.
QString fixedText(double value, int decimals)
{
    return QString::number(value, 'f', std::clamp(decimals, 0, 15));
}

} // namespace zuva::presentation
