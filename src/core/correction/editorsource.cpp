/*
 * Builds the editor's SQL, turns result tables into station facts, data rows and control points,
 * and checks the period to load. The statement functions only return text. Apart from
 * loadStationFacts, which runs its own query, the caller opens the statement and passes the
 * resulting table to dataRowsFrom or controlPointsFrom. Columns are found by name: station facts
 * tolerate a missing column, while the row loaders refuse the table. Failure is a false or nullopt
 * result with a message in *error, which is written without a null check, so callers must pass a
 * valid pointer.
 */
#include "core/correction/editorsource.h"

#include "core/data/dataset.h"
#include "core/data/sqltext.h"
#include "core/data/zuvadm.h"
#include "core/presentation/series.h"

#include <algorithm>
#include <cmath>

namespace zuva::correction {

namespace {

// A missing column gives a null string instead of an error. Trimming matters to flagOf, whose
// comparison would fail on a padded "D ".
QString textOf(const data::MemTable &t, int row, QStringView column)
{
    const int c = t.fieldIndex(column);
    return c < 0 ? QString() : t.text(row, c).trimmed();
}

// Only "D" or "d" counts as set; a missing column, an empty text and any other mark all read as
// false.
bool flagOf(const data::MemTable &t, int row, QStringView column)
{
    return textOf(t, row, column).compare(u"D", Qt::CaseInsensitive) == 0;
}

// A NULL and a missing column both come back as 0, so the caller cannot tell them from a stored 0.
int intOf(const data::MemTable &t, int row, QStringView column)
{
    const int c = t.fieldIndex(column);
    return c < 0 || t.isNull(row, c) ? 0 : int(t.integer(row, c));
}

// Takes an index instead of a name so that the row loops look each column up once. A negative
// index, which fieldIndex gives for an unknown name, reads as no value.
std::optional<double> realOf(const data::MemTable &t, int row, int c)
{
    if (c < 0 || t.isNull(row, c))
        return std::nullopt;
    return t.real(row, c);
}

// The text starts with "and" and ends with "order by", so it must follow an existing where
// condition and nothing may be added after it. Both bounds are strict: for 1 to 31 March it asks
// for times after 1 March 00:00 and before 1 April 00:00, which takes in all of 31 March.
QString periodCondition(const QDate &first, const QDate &last)
{
    return QStringLiteral(" and (\"termin\" > '") + data::DateLiteral(first) + QStringLiteral("')")
        + QStringLiteral(" and (\"termin\" < '") + data::DateLiteral(last.addDays(1))
        + QStringLiteral("') order by \"termin\"");
}

// Indexes are stored in the order of names, and the loaders rely on that when they use c[0], c[1]
// and so on. The first missing column ends the search and leaves *out partly filled.
bool columns(const data::MemTable &t, std::initializer_list<const char16_t *> names, std::vector<int> *out,
             QString *error)
{
    out->clear();
    for (const char16_t *name : names) {
        const int c = t.fieldIndex(QStringView(name));
        if (c < 0) {
            *error = QStringLiteral("Nedostaje stupac ") + QString::fromUtf16(name);
            return false;
        }
        out->push_back(c);
    }
    return true;
}

} // namespace

QString stationFactsStatement(qint64 code)
{
    return QStringLiteral("select * from stanice where (\"qtmm_sifra\" = ") + QString::number(code) + u')';
}

StationFacts stationFactsFrom(const data::MemTable &t, int row)
{
    StationFacts f;
    const int codeCol = t.fieldIndex(u"qtmm_sifra");
    f.code = codeCol < 0 ? 0 : t.integer(row, codeCol);
    f.sifra = textOf(t, row, u"sifra");
    f.ime = textOf(t, row, u"ime");
    f.punoIme = textOf(t, row, u"puno_ime");
    f.vodotok = textOf(t, row, u"vodotok");
    f.opisSenzora1 = textOf(t, row, u"opis_senzora1");
    f.opisSenzora2 = textOf(t, row, u"opis_senzora2");
    f.jedinica1 = textOf(t, row, u"jedinica1");
    f.jedinica2 = textOf(t, row, u"jedinica2");
    f.brDec1 = intOf(t, row, u"br_dec1");
    f.brDec2 = intOf(t, row, u"br_dec2");
    f.apsolutno = flagOf(t, row, u"apsolutno");
    f.protok = flagOf(t, row, u"protok");
    f.lsProtok = flagOf(t, row, u"ls_protok");
    f.kotaNule = realOf(t, row, t.fieldIndex(u"kota_nule"));
    f.tipStanice = intOf(t, row, u"tip_stanice");
    return f;
}

// *facts is written only on success; after a failed query or an empty result it keeps its earlier
// content.
bool loadStationFacts(data::TZUVA_DM &dm, qint64 code, StationFacts *facts, QString *error)
{
    data::Dataset ds(QStringLiteral("korekcija_stanica"));
    QString why;
    if (!dm.OpenQuery(ds, stationFactsStatement(code), &why)) {
        *error = why;
        return false;
    }
    if (ds.table().rowCount() == 0) {
        *error = QStringLiteral("Stanica ") + QString::number(code) + QStringLiteral(" ne postoji.");
        return false;
    }
    *facts = stationFactsFrom(ds.table(), 0);
    return true;
}

int editedTip(int channel)
{
    return presentation::levelTip(channel);
}

// The literals 21 and 1 repeat the mapping documented for editedTip, so a change to one has to be
// made in both.
QString editorDataStatement(qint64 station, int channel, const QDate &first, const QDate &last)
{
    return QStringLiteral("select * from podaci")
        + (channel == 2 ? QStringLiteral(" where (\"tip\" = 21)  and  (\"kod_stanice\" = ")
                        : QStringLiteral(" where (\"tip\" = 1)  and  (\"kod_stanice\" = "))
        + QString::number(station) + u')' + periodCondition(first, last);
}

QString editorControlPointStatement(qint64 station, const QDate &first, const QDate &last)
{
    return QStringLiteral("select * from KONTROLNE_TOCKE where (\"kod_stanice\" = ") + QString::number(station)
        + u')' + periodCondition(first, last);
}

QString editorUnit(const StationFacts &f, int channel)
{
    if (channel == 2)
        return f.jedinica2;
    return f.apsolutno ? QStringLiteral("cm") : f.jedinica1;
}

QString editorTitle(const StationFacts &f, int channel)
{
    QString title = QStringLiteral("Podaci stanice  \"") + f.punoIme + QStringLiteral("\" - ")
        + (channel == 2 ? f.opisSenzora2 : f.opisSenzora1) + QStringLiteral(" (") + editorUnit(f, channel) + u')';
    const int d = f.decimals(channel);
    // Two decimals give the suffix " ( * 100 )"; zero or fewer give none. The cap of 15 keeps the
    // power well within qint64, and llround makes it a whole number before it is printed.
    if (d > 0)
        title += QStringLiteral(" ( * ") + QString::number(qint64(std::llround(std::pow(10.0, std::min(d, 15)))))
            + QStringLiteral(" )");
    return title;
}

bool dataRowsFrom(const data::MemTable &t, DataRows *rows, QString *error)
{
    std::vector<int> c;
    // The columns are checked before *rows is cleared, so a table that lacks one leaves the
    // caller's rows as they were.
    if (!columns(t, {u"termin", u"podatak", u"korekcija", u"pravi_podatak", u"redovan"}, &c, error))
        return false;
    rows->clear();
    rows->reserve(size_t(t.rowCount()));
    for (int i = 0; i < t.rowCount(); ++i) {
        DataRow r;
        r.termin = t.wallMsecs(i, c[0]);
        r.podatak = realOf(t, i, c[1]);
        r.korekcija = realOf(t, i, c[2]);
        r.pravi = realOf(t, i, c[3]);
        const QString mark = t.text(i, c[4]);
        // Only the first character of the mark is kept. The empty test must come before at(0),
        // which needs at least one character.
        r.redovan = t.isNull(i, c[4]) || mark.isEmpty() ? QChar() : mark.at(0);
        // The uid is given before sorting, so it follows load order and not necessarily time
        // order. Undo steps find rows by this number, not by position.
        r.uid = quint32(i);
        rows->push_back(r);
    }
    // The statement orders by time; the sort only settles rows the database returned unordered.
    std::stable_sort(rows->begin(), rows->end(), rowBefore<DataRow>);
    return true;
}

bool controlPointsFrom(const data::MemTable &t, ControlPoints *points, QString *error)
{
    std::vector<int> c;
    if (!columns(t, {u"termin", u"podatak", u"pravi_podatak", u"opis"}, &c, error))
        return false;
    points->clear();
    points->reserve(size_t(t.rowCount()));
    for (int i = 0; i < t.rowCount(); ++i) {
        ControlPoint p;
        p.termin = t.wallMsecs(i, c[0]);
        p.podatak = realOf(t, i, c[1]);
        p.pravi = realOf(t, i, c[2]);
        p.opis = t.isNull(i, c[3]) ? QString() : t.text(i, c[3]);
        // Numbering starts at 0 here too, so a point and a data row can share a uid; EditStep
        // keeps the two kinds in separate lists.
        p.uid = quint32(i);
        points->push_back(p);
    }
    std::stable_sort(points->begin(), points->end(), rowBefore<ControlPoint>);
    return true;
}

std::optional<EditorPeriod> wholeYearPeriod(int year, const QDate &today, QString *error)
{
    if (year < 1990 || year > today.year()) {
        *error = QStringLiteral("Godina mora biti između 1990 i %1.").arg(today.year());
        return std::nullopt;
    }
    EditorPeriod p{QDate(year, 1, 1), QDate(year, 12, 31)};
    // With today at 10 May 2024, the year 2024 gives 1 January to 10 May, while 2023 runs to 31
    // December.
    if (p.last > today)
        p.last = today;
    return p;
}

std::optional<EditorPeriod> checkedPeriod(const QDate &first, const QDate &last, QString *error)
{
    if (!first.isValid() || !last.isValid()) {
        *error = QStringLiteral("Neispravan datum razdoblja.");
        return std::nullopt;
    }
    // Validity is tested first because comparing an invalid date says nothing useful. Equal dates
    // pass and mean a period of one day.
    if (last < first) {
        *error = QStringLiteral("Završni termin je prije početnog termina.");
        return std::nullopt;
    }
    return EditorPeriod{first, last};
}

} // namespace zuva::correction
