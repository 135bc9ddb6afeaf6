/*
 * Lays the points of several series out on a common grid of hours. reset() builds the hours and
 * drops the columns, so it must run before setColumn(), which sizes each column to the hours
 * present at that moment and sorts the points into them. Cell texts, hints and the CSV all read
 * that grid; text and hint go through pointAt(), which answers nothing for an empty or outside
 * cell.
 */
#include "core/graphs/graphtable.h"

#include "core/app/textfile.h"
#include "core/app/timebase.h"
#include "core/datatable/hourlabel.h"
#include "core/files/tablecsv.h"
#include "core/presentation/numberformat.h"

namespace zuva::graphs {

namespace {

constexpr qint64 SecondMs = 1000;
constexpr qint64 MinuteMs = 60 * SecondMs;

// Seconds dropped; the reading that closes a day (23:59) moves to 00:00 of the next.
qint64 placementTime(qint64 wallMs)
{
    // The remainder is taken twice because % gives a negative result for times before 1970: -1 ms
    // must go down to -60000, not up to 0.
    qint64 t = wallMs - (wallMs % MinuteMs + MinuteMs) % MinuteMs;
    const qint64 inDay = app::msOfDay(t);
    // A reading at 23:59:30 is first cut to 23:59:00 and then moved on by the missing minute to
    // 00:00.
    if (inDay >= 23 * app::HourMs + 59 * MinuteMs)
        t += app::DayMs - inDay;
    return t;
}

} // namespace

QString GraphTable::cornerText()
{
    return QStringLiteral("         \\ Stanica Termin \\");
}

void GraphTable::reset(const QDate &first, const QDate &last)
{
    m_columns.clear();
    m_hours.clear();
    if (!first.isValid() || !last.isValid() || last < first)
        return;
    // One day gives 24 rows, 01:00 to 00:00 of the next day; midnight at the start belongs to the
    // day before.
    const qint64 begin = app::wallMsOf(first) + app::HourMs;
    const qint64 end = app::wallMsOf(last.addDays(1));
    m_hours.reserve(size_t((end - begin) / app::HourMs + 1));
    for (qint64 t = begin; t <= end; t += app::HourMs)
        m_hours.push_back(t);
}

QString GraphTable::rowLabel(int row) const
{
    return datatable::hourLabel(m_hours[size_t(row)]);
}

void GraphTable::setColumn(int position, const QString &title, const GraphSource &source,
                           const std::vector<GraphPoint> &points)
{
    if (position < 0 || position >= MaxSeries)
        return;
    // Positions skipped by the resize become columns with no title and no cells, which read as
    // empty.
    if (size_t(position) >= m_columns.size())
        m_columns.resize(size_t(position) + 1);
    Column &c = m_columns[size_t(position)];
    c.title = title;
    c.source = source;
    c.cells.assign(m_hours.size(), std::nullopt);
    if (m_hours.empty())
        return;
    size_t slot = 0;
    const size_t last = m_hours.size() - 1;
    // Points and hours are walked once, side by side, so the points must come in time order. A
    // filled slot is left behind at once, so the first reading of an hour wins and a second one
    // finds no place.
    for (const GraphPoint &p : points) {
        if (slot > last)
            break;
        const qint64 t = placementTime(p.wallMs);
        if (qAbs(t - m_hours[slot]) <= 9 * SecondMs) {
            c.cells[slot++] = p;
            continue;
        }
        // Moves on to the first hour not before the point. A point at 02:20 stops at 03:00, does
        // not match and is left out, while the slot stays free for the 03:00 reading.
        while (m_hours[slot] < t && slot < last)
            ++slot;
        if (m_hours[slot] == t)
            c.cells[slot++] = p;
    }
}

QString GraphTable::columnTitle(int position) const
{
    // A negative position becomes a huge size_t and fails this test too.
    return size_t(position) < m_columns.size() ? m_columns[size_t(position)].title : QString();
}

std::optional<std::pair<const GraphTable::Column *, GraphPoint>> GraphTable::pointAt(int row, int position) const
{
    if (position < 0 || size_t(position) >= m_columns.size())
        return std::nullopt;
    const Column &c = m_columns[size_t(position)];
    if (row < 0 || size_t(row) >= c.cells.size() || !c.cells[size_t(row)])
        return std::nullopt;
    // The column pointer leads into m_columns, so it must not be kept across setColumn() or
    // reset().
    return std::pair{&c, *c.cells[size_t(row)]};
}

QString GraphTable::cellText(int row, int position) const
{
    const auto p = pointAt(row, position);
    return p ? presentation::fixedDecimals(p->second.value, p->first->source.decimals()) : QString();
}

QString GraphTable::cellHint(int row, int position) const
{
    const auto p = pointAt(row, position);
    return p ? tableCellHint(p->first->source, p->second) : QString();
}

QByteArray GraphTable::csv() const
{
    // The grid has one extra row for titles and one extra column for times, hence the shift by one
    // in each lookup.
    return files::gridCsv(rowCount() + 1, columnCount() + 1, [this](int r, int c) -> QString {
        if (r == 0) {
            if (c == 0)
                return QStringLiteral("Termin");
            return columnTitle(c - 1).remove(u'\r').remove(u'\n');
        }
        return c == 0 ? rowLabel(r - 1) : cellText(r - 1, c - 1);
    });
}

data::Result GraphTable::save(const QString &path) const
{
    const QString error = app::saveBytesFile(path, csv());
    return error.isEmpty() ? data::Result::success() : data::Result::failure(QStringLiteral("GREŠKA: ") + error);
}

} // namespace zuva::graphs
