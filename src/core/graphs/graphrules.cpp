/*
 * Holds the decisions behind the chart as free functions without state of their own: how a series
 * looks, what it is called, which graphs a row asks for, and how axes are shared and scaled. The
 * axis titles belong to the caller; chooseAxis() fills them in, and axesInUse() counts them to
 * give the number axisSpans() takes. Text typed for an axis goes through correctAxisFields()
 * first, and axisRange() then turns the numbers into limits.
 */
#include "core/graphs/graphrules.h"

#include "core/presentation/numberformat.h"
#include "core/presentation/smallgraph.h"

namespace zuva::graphs {

SeriesStyle seriesStyle(int position)
{
    // red, blue, green, purple, maroon, aqua, olive, fuchsia
    static constexpr quint32 colours[8] = {0xff0000, 0x0000ff, 0x008000, 0x800080,
                                           0x800000, 0x00ffff, 0x808000, 0xff00ff};
    static constexpr Marker markers[8] = {
        Marker::Circle,       Marker::Square,        Marker::Diamond,       Marker::Triangle,
        Marker::TriangleDown, Marker::TriangleLeft, Marker::TriangleRight, Marker::Star,
    };
    // The clamp keeps p / 8 inside the marker table. Position 9 gives colour 1 (blue) and marker 1
    // (square, size 2); position 64 looks the same as 63.
    const int p = qBound(0, position, MaxSeries - 1);
    SeriesStyle s;
    s.colour = colours[p % 8];
    s.marker = markers[p / 8];
    s.size = s.marker == Marker::Square ? 2 : 3;
    return s;
}

QString graphKey(qint64 station, int keyChannel)
{
    return QString::number(station) + u'_' + QString::number(keyChannel);
}

QString graphListEntry(const QString &key, const QString &stationName)
{
    return key + u' ' + stationName;
}

QString seriesTitle(const QString &stationName, int channel, const QString &axisTitle)
{
    QString t = stationName.trimmed();
    if (channel == 2)
        t += QStringLiteral(" (2)");
    return t + QStringLiteral(" [") + axisTitle + u']';
}

QString tableColumnTitle(const QString &stationName, SeriesKind kind, const QString &unit)
{
    const QString name = stationName.trimmed();
    const QString u = QStringLiteral(" (") + unit + u')';
    if (kind == SeriesKind::LevelDischarge)
        return name + QStringLiteral("\r\nPROTOK\r\n") + u;
    return name + QStringLiteral("\r\n") + u;
}

QString axisLabelFormat(int decimals)
{
    return decimals > 0 ? QStringLiteral("#0.") + QString(decimals, u'0') : QStringLiteral("#0");
}

bool kindFitsChannel(SeriesKind kind, int channel)
{
    if (channel != 2)
        return true;
    // Channel 2 is left with the level and the discharge that accompanies it.
    return kind == SeriesKind::Level || kind == SeriesKind::LevelDischarge;
}

std::vector<GraphRequest> rowRequests(SeriesKind kind, int channel, bool stationHasCurves, bool dischargeBoxTicked)
{
    std::vector<GraphRequest> out;
    if (dischargeBoxTicked && channel == 2)
        return out;
    out.push_back({kind, channel});
    // The discharge follows its level under key channel 99, so graphKey() gives the two different
    // keys, such as "1001_1" and "1001_99", and both can stand in the graph list.
    if (dischargeBoxTicked && kind == SeriesKind::Level && channel == 1 && stationHasCurves)
        out.push_back({SeriesKind::LevelDischarge, DischargeKeyChannel});
    return out;
}

bool wholeListNeedsConfirmation(int rows)
{
    return rows > 10;
}

QString wholeListQuestion(int rows)
{
    return QStringLiteral("Zatražili ste prikaz velikog broja grafova (") + QString::number(rows)
        + QStringLiteral(")\r\nNa sporoj vezi to može dugo potrajati, nastaviti ?");
}

QString wholeListQuestionTitle()
{
    return QStringLiteral("Upozorenje");
}

std::vector<AxisSpan> axisSpans(int axesInUse)
{
    // The gaps between the spans, 48 to 53 for two axes, keep neighbouring axes from touching. A
    // count other than 2 or 3 gets the full height.
    switch (axesInUse) {
    case 2: return {{0, 48}, {53, 100}};
    case 3: return {{0, 31}, {35, 66}, {70, 100}};
    default: return {{0, 100}};
    }
}

AxisChoice chooseAxis(std::array<QString, MaxAxes> &titles, const QString &unit)
{
    // Titles are filled from the front, so the first empty one ends the search: no axis behind it
    // can hold the unit. With "cm" and "V" taken, "m3/s" opens axis 2, and a fourth unit falls
    // through to axis -1.
    for (int a = 0; a < MaxAxes; ++a) {
        if (titles[size_t(a)].isEmpty()) {
            titles[size_t(a)] = unit;
            return {a, true};
        }
        if (titles[size_t(a)] == unit)
            return {a, false};
    }
    return {};
}

int axesInUse(const std::array<QString, MaxAxes> &titles)
{
    int n = 0;
    for (const QString &t : titles)
        n += t.isEmpty() ? 0 : 1;
    // A chart without titles still counts as one axis, which gets the full height.
    return qMax(1, n);
}

QString tooManyAxesText(const QString &unit)
{
    return QStringLiteral("Desegnut maksimalni broj Y osi, nemoguće dodati graf za ") + unit;
}

AxisFields correctAxisFields(const QString &minimum, const QString &maximum, const QString &scale)
{
    bool okMin = false, okMax = false, okScale = false;
    const int mn = minimum.trimmed().toInt(&okMin);
    const int mx = maximum.trimmed().toInt(&okMax);
    const int sc = scale.trimmed().toInt(&okScale);
    AxisFields f;
    // One unreadable field discards the other two as well: "abc", "200", "50" gives 0, 500, 100.
    if (!okMin || !okMax || !okScale)
        return f;
    // Each number is corrected by itself, so the minimum may still lie above the maximum here;
    // axisRange() catches that through its change flag.
    f.minimum = mn < -10000 || mn > 10000 ? 0 : mn;
    f.maximum = mx < -10000 || mx > 10000 ? 500 : mx;
    f.scale = sc < 1 || sc > 10000 ? 100 : sc;
    return f;
}

AxisRange axisRange(AxisMode mode, const AxisFields &fields, double axisLengthCm)
{
    AxisRange r;
    switch (mode) {
    case AxisMode::Automatic:
        return r;
    case AxisMode::MinMax:
        r.automatic = false;
        // Equal limits count as no valid range too, since the axis would have no length.
        r.change = fields.minimum < fields.maximum;
        r.lower = fields.minimum;
        r.upper = fields.maximum;
        return r;
    case AxisMode::Scale: {
        r.automatic = false;
        // The scale is in units per centimetre: minimum 0, scale 100 and an axis of 5 cm give a
        // top of 500. With an axis length of 0 the top equals the minimum and change becomes
        // false.
        const double top = fields.minimum + fields.scale * axisLengthCm;
        r.change = fields.minimum < top;
        r.lower = fields.minimum;
        r.upper = top;
        return r;
    }
    }
    return r;
}

QString chartPointHint(const QString &seriesTitle, const QDateTime &time, double value, const QString &unit)
{
    // Cuts off the axis title that seriesTitle() appended but keeps the channel mark, so "Sava (2)
    // [cm]" becomes "Sava (2)". A title without the bracket is used whole.
    const qsizetype cut = seriesTitle.indexOf(QStringLiteral(" ["));
    const QString station = cut < 0 ? seriesTitle : seriesTitle.left(cut);
    return station + QStringLiteral("\r\n") + presentation::smallGraphHintTime(time) + QStringLiteral("\r\n")
        + presentation::hintNumberText(value) + u' ' + unit;
}

} // namespace zuva::graphs
