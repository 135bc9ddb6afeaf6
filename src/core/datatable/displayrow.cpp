/*
 * Turns an in-memory display list into plain DisplayRow values, one per table row and in table
 * order. Column positions are looked up once per call and then shared by the cell readers for
 * every row. Those readers turn a missing column into an empty text, false or no number, so a list
 * with fewer columns still gives usable rows.
 */
#include "core/datatable/displayrow.h"

#include "core/data/memtable.h"

namespace zuva::datatable {

namespace {

// Field positions in one particular table, so an instance must not be used with another table. A
// negative position means the column is absent, which the three readers below test before touching
// the row.
struct Columns
{
    int station, channel, shown, fullName, code, river, absolute, curves, litres, showAbsolute, gaugeZero,
        stationType, decimals, unit, sensor, offset, limit1, limit2;

    explicit Columns(const data::MemTable &t)
        : station(t.fieldIndex(u"stanica")), channel(t.fieldIndex(u"kanal")), shown(t.fieldIndex(u"prikaz")),
          fullName(t.fieldIndex(u"puno_ime")), code(t.fieldIndex(u"sifra")), river(t.fieldIndex(u"vodotok")),
          absolute(t.fieldIndex(u"apsolutno")), curves(t.fieldIndex(u"protok")),
          litres(t.fieldIndex(u"ls_protok")), showAbsolute(t.fieldIndex(u"prik_apsolut")),
          gaugeZero(t.fieldIndex(u"kota_nule")), stationType(t.fieldIndex(u"tip_stanice")),
          decimals(t.fieldIndex(u"br_dec")), unit(t.fieldIndex(u"jedinica")), sensor(t.fieldIndex(u"senzor")),
          offset(t.fieldIndex(u"pomak")), limit1(t.fieldIndex(u"min_prik")), limit2(t.fieldIndex(u"max_prik"))
    {
    }
};

QString textAt(const data::MemTable &t, int row, int col)
{
    return col < 0 ? QString() : t.text(row, col);
}

bool flagAt(const data::MemTable &t, int row, int col)
{
    // Only a lone D counts, in either case and with blanks around it: " d " is true, while "DA"
    // and an empty text are false.
    return col >= 0 && t.text(row, col).trimmed().compare(u"D", Qt::CaseInsensitive) == 0;
}

// Numbers may come as numeric or text columns (remote tables carry what the service sent).
std::optional<double> numberAt(const data::MemTable &t, int row, int col)
{
    if (col < 0 || t.isNull(row, col))
        return std::nullopt;
    bool ok = false;
    const double v = t.value(row, col).toDouble(&ok);
    if (ok)
        return v;
    // Second try, on the trimmed text. Empty or non-numeric text gives no value instead of 0, so
    // callers can choose their own default; a decimal comma, as in "12,5", is not read as a
    // number.
    const QString s = t.text(row, col).trimmed();
    if (s.isEmpty())
        return std::nullopt;
    const double w = s.toDouble(&ok);
    return ok ? std::optional<double>(w) : std::nullopt;
}

} // namespace

std::vector<DisplayRow> displayRowsOf(const data::MemTable &list)
{
    std::vector<DisplayRow> rows;
    // A closed list gives no rows, and this test comes before any column lookup.
    if (!list.isOpen())
        return rows;
    const Columns c(list);
    rows.reserve(size_t(list.rowCount()));
    for (int r = 0; r < list.rowCount(); ++r) {
        DisplayRow d;
        d.station = int(numberAt(list, r, c.station).value_or(0));
        // The cast drops a fraction, so 2.9 becomes channel 2. The fallbacks repeat the defaults
        // of DisplayRow, where the channel starts at 1 and not 0.
        d.channel = int(numberAt(list, r, c.channel).value_or(1));
        d.shown = flagAt(list, r, c.shown);
        d.fullName = textAt(list, r, c.fullName);
        d.code = textAt(list, r, c.code);
        d.river = textAt(list, r, c.river);
        d.measuresAbsolute = flagAt(list, r, c.absolute);
        d.hasCurves = flagAt(list, r, c.curves);
        d.dischargeInLitres = flagAt(list, r, c.litres);
        d.showAbsolute = flagAt(list, r, c.showAbsolute);
        // Kept optional, as are the two limits, so a stored 0 stays different from no value.
        d.gaugeZero = numberAt(list, r, c.gaugeZero);
        d.stationType = int(numberAt(list, r, c.stationType).value_or(0));
        d.decimalsText = textAt(list, r, c.decimals);
        d.unit = textAt(list, r, c.unit);
        d.sensor = textAt(list, r, c.sensor);
        d.offset = numberAt(list, r, c.offset).value_or(0);
        d.limit1 = numberAt(list, r, c.limit1);
        d.limit2 = numberAt(list, r, c.limit2);
        rows.push_back(std::move(d));
    }
    return rows;
}

} // namespace zuva::datatable
