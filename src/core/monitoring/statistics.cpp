/*
 * Builds the statements, titles and hover text for the traffic statistics of one station or of all
 * stations on a day. A statement's result comes back as a MemTable, from which the next sort
 * column and the text of a bar are taken. Titles belong to result columns by position, so their
 * order must follow the procedures' columns, while the functions that read rows find columns by
 * name.
 */
#include "core/monitoring/statistics.h"

#include "core/app/textformats.h"
#include "core/data/memtable.h"
#include "core/data/sqltext.h"

using namespace Qt::Literals::StringLiterals;

namespace zuva::monitoring {

// The position is also the series number: index 4 is ReceivedSmsSeries and index 9
// GprsLoginsSeries. Reordering the list means changing those constants too.
const QStringList &statisticsCountTitles()
{
    static const QStringList titles = {
        u"Primljeno podataka #1"_s, u"Redovnih #1"_s, u"Podataka #2"_s, u"Redovnih #2"_s, u"Primljeno SMS"_s,
        u"Podatkovnih SMS"_s, u"Poslano SMS"_s, u"Blokirano SMS"_s, u"Kašnjenja"_s, u"GPRS prijave"_s,
    };
    return titles;
}

QString leftAxisTitle()
{
    return u"Podaci"_s;
}

QString rightAxisTitle()
{
    return u"SMS/GPRS"_s;
}

QString stationStatisticsStatement(const QDate &from, const QDate &to, qint64 station)
{
    return u"select * from STAT2('"_s + data::DateLiteral(from) + u"','"_s + data::DateLiteral(to) + u"',"_s
        + QString::number(station) + u')';
}

// The column name goes into the statement unquoted and must not be empty, or "order by" is left
// without a column. allStationsOrderColumn can return an empty text, so test its result first.
QString allStationsStatisticsStatement(const QDate &day, int userCode, const QString &orderColumn)
{
    return u"select * from STAT4('"_s + data::DateLiteral(day) + u"',"_s + QString::number(userCode)
        + u") order by "_s + orderColumn;
}

QStringList stationStatisticsTitles()
{
    return QStringList{u"Datum"_s} + statisticsCountTitles();
}

QStringList allStationsStatisticsTitles()
{
    return QStringList{u"IDX"_s, u"Šifra"_s, u"Ime"_s, u"Datum"_s} + statisticsCountTitles();
}

QList<int> allStationsHiddenColumns()
{
    return {0, 3};
}

QString allStationsOrderColumn(const data::MemTable &rows, int column)
{
    if (column < 0 || column >= rows.columnCount())
        return {};
    // isLetterOrNumber also accepts letters such as Š, hence the additional ASCII test in the
    // loop. A name with a blank or a quote gives an empty result.
    const QString name = rows.field(column).name;
    // Only the procedure's own column names reach the statement.
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == u'_') || c.unicode() > 127)
            return {};
    if (name.compare(u"DATUM"_s, Qt::CaseInsensitive) == 0)
        return {};
    return name;
}

QString stationStatisticsTitle(qint64 station, const QString &fullName)
{
    return u"Statistika stanice "_s + QString::number(station) + u" - "_s + fullName;
}

QString allStationsStatisticsTitle(const QDate &day)
{
    return u"Statistika stanica za "_s + app::shortDateText(day);
}

// Without connectionsOnly the answer is true for whatever number is passed; the range is not
// checked.
bool statisticsSeriesShown(int series, bool connectionsOnly)
{
    return !connectionsOnly || series == ReceivedSmsSeries || series == GprsLoginsSeries;
}

QString allStationsBarTip(const data::MemTable &rows, int x)
{
    const int idx = rows.fieldIndex(u"IDX");
    if (idx < 0)
        return {};
    // A column missing from the result leaves its place in the text empty; only a missing IDX
    // column drops the whole text.
    const auto text = [&rows](int row, QStringView column) {
        const int c = rows.fieldIndex(column);
        return c < 0 ? QString() : rows.text(row, c);
    };
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (rows.integer(r, idx) != x)
            continue;
        return u"Stanica:\r\n"_s + text(r, u"SIFRA") + u" - "_s + text(r, u"IME") + u"\r\n"_s + u"Primljeno SMS: "_s
            + text(r, u"BR_SMS") + u"\r\n"_s + u"GPRS veza: "_s + text(r, u"BR_GPRSPRIJ") + u"\r\n"_s
            + u"Redovnih podataka: "_s + text(r, u"BR_RPOD1") + u'/' + text(r, u"BR_RPOD2");
    }
    return {};
}

int firstCountColumn(const data::MemTable &rows)
{
    return rows.fieldIndex(u"BR_POD1");
}

} // namespace zuva::monitoring
