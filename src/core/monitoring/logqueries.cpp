/*
 * Builds the SQL text and display settings of one log view from a kind, a scope, a station and a
 * start date, and reads station fields out of loaded tables. No statement runs here: logQuery only
 * assembles text for its caller. Kinds 0, 4, 9 and the users' access log have statements of their
 * own, while the rest are looked up in one table and share a select, a scope clause and a tail.
 * monitoredStation and navigatorRow turn table cells into small structs in which code -1 means
 * there was no usable row.
 */
#include "core/monitoring/logqueries.h"

#include "core/data/sqltext.h"

using namespace Qt::Literals::StringLiterals;

namespace zuva::monitoring {

namespace {

QString base(const QDate &from)
{
    // The text stops after a complete where condition, so filters are appended as " and (...)" and
    // the order by has to come last. The comparison is strict: a row stamped exactly with the
    // literal's value is left out.
    return u"select \"Termin\" as Termin, \"Stanica\" as Stanica, \"Tip\" as Tip, \"Opis\" as Opis, \"Info\" "
           u"from zuva_smslog where (\"Termin\" > '"_s
        + data::DateLiteral(from) + u"')"_s;
}

QString scopeClause(LogScope scope, qint64 station)
{
    // All adds no condition, so rows of the stations and of the centre come mixed. Selected with
    // station 12 adds and ("Stanica" = 12).
    switch (scope) {
    case LogScope::All:
        return {};
    case LogScope::Selected:
        return u" and (\"Stanica\" = "_s + QString::number(station) + u')';
    case LogScope::System:
        return u" and (\"Stanica\" = -99)"_s;
    }
    return {};
}

// Two spellings of the same tail, as the kinds have always used them.
const QString tailUpper = u" and (\"Info\" is not NULL) order by \"Termin\" desc"_s;
const QString tailMixed = u" and (\"Info\" is not Null) order by \"Termin\" desc"_s;

QString gprsMessages(const QDate &from, qint64 station, const QString &extra)
{
    // extra lands between the station condition and the order by, so it must be empty or begin
    // with " and ".
    return u"select * from GPRS_PORUKE where (\"TERMIN\" > '"_s + data::DateLiteral(from) + u"')"_s
        + u" and (\"SIFRA\" = "_s + QString::number(station) + u')' + extra + u" order by \"TERMIN\" desc"_s;
}

// The kinds read from the centre's own log (zuva_smslog), told apart by "Tip".
struct CentreLogKind
{
    int kind;
    QString label;
    QString typeFilter;
    // False leaves the scope clause out, whatever scope was chosen.
    bool scoped;
    // Picks between the two tails, which differ only in the case of NULL and so give the same rows
    // in the same order.
    bool mixedTail;
};

const CentreLogKind *centreLogKind(int kind)
{
    // Static, because callers keep a pointer into the array after the call. The filters may
    // overlap: 'SMS%' of kind 1 also takes in the 'SMS PRIJEM' and 'SMS SLANJE' rows of kinds 10
    // and 11.
    static const CentreLogKind kinds[] = {
        { 1, u"Primljene i obrađene SMS poruke"_s, u" and (\"Tip\" like 'SMS%') and (\"Tip\" <> 'SMS<<')"_s, true,
            true },
        { 2, u"Poslane SMS poruke"_s, u" and ((\"Tip\" = '>>SMS') or (\"Tip\" = '>>blokSMS'))"_s, true, true },
        { 3, u"Evidencija GPRS prijema"_s, u" and (\"Tip\" like '%GPRS%')"_s, true, true },
        { 5, u"Evidencija rada prijemnog centra"_s, {}, true, false },
        { 6, u"Alarmi"_s, u" and (\"Tip\" like '%ALARM%')"_s, true, true },
        { 7, u"Evidencija učitavanja u bazu SEBA podataka"_s, u" and (\"Tip\" like '%SEBA%')"_s, true, true },
        { 8, u"Evidencija prijema iz druge ZUVA baze"_s, u" and (\"Tip\" like '%DRUGABAZA%')"_s, true, true },
        { 10, u"Evidencija prijema SMS poruka"_s, u" and (\"Tip\" = 'SMS PRIJEM')"_s, false, false },
        { 11, u"Evidencija slanja SMS poruka"_s, u" and (\"Tip\" = 'SMS SLANJE')"_s, false, false },
    };
    for (const CentreLogKind &k : kinds) {
        if (k.kind == kind)
            return &k;
    }
    return nullptr;
}

} // namespace

const QStringList &logKindItems()
{
    // The position in this list is the kind number that logQuery switches on, so inserting or
    // moving an entry renumbers the kinds after it.
    static const QStringList items = {
        u"SMS prijem stanice"_s,
        u"Primljene SMS"_s,
        u"Poslane SMS"_s,
        u"GPRS prijem"_s,
        u"GPRS poruke"_s,
        u"Evidencija rada"_s,
        u"ALARMI"_s,
        u"SEBA"_s,
        u"Druga baza"_s,
        u"Blok podataka"_s,
        u"Evidencija SMS prijema"_s,
        u"Evidencija SMS slanja"_s,
        u"Evidencija korisnika"_s,
    };
    return items;
}

bool logQueryNeedsStation(int kind, LogScope scope)
{
    // Kind 0 filters by the GSM number, 4 and 9 by the station code, whatever the scope.
    if (kind == 0 || kind == 4 || kind == 9)
        return true;
    if (kind == 10 || kind == 11 || kind == UsersAccessLog)
        return false;
    return scope == LogScope::Selected;
}

LogQuery logQuery(int kind, LogScope scope, const LogStation &station, const QDate &from)
{
    LogQuery q;
    q.scope = scope;
    switch (kind) {
    case 0:
        q.label = u"Originalne SMS poruke koje je poslala stanica"_s;
        // Replacing the caller's scope also makes the last step of this function enable the
        // navigator, even when All was passed in.
        q.scope = LogScope::Selected;
        q.sql = u"select \"sms_vrijeme\" as Termin_slanja, \"vrijeme_prijema\" as Termin_prijema, \"tip\" as Tip, "
                u"\"tekst\" from sms_primljene where (\"tlf_broj\" = "_s
            + data::SqlString(station.gsmNumber) + u')' + u" and (\"sms_vrijeme\" > '"_s + data::DateLiteral(from)
            + u"')"_s + u" order by \"sms_vrijeme\" desc"_s;
        break;
    case 4:
        q.label = u"Detaljna GPRS kominikacija"_s;
        q.sql = gprsMessages(from, station.code, {});
        break;
    case 9:
        q.label = u"Blokovi podataka primljeni preko GPRS-a"_s;
        q.sql = gprsMessages(from, station.code, u" and ((\"TIP\" = 20) or (\"TIP\" = 200))"_s);
        break;
    case UsersAccessLog:
        q.label = u"Evidencija pristupa korisnika"_s;
        q.sql = u"select * from V_NOVAEVIDENCIJA where (TERMIN > '"_s + data::DateLiteral(from)
            + u"') order by TERMIN desc"_s;
        // With the scope group off, the last step is skipped and the navigator setting below stays
        // as it is.
        q.scopeEnabled = false;
        q.navigatorEnabled = false;
        // Titles and widths go by column position against a select *, so both lists must follow
        // the column order of the view.
        q.columnTitles
            = { u"Termin"_s, u"Korisnik"_s, u"Tip pristupa"_s, u"IP adresa"_s, u"Preneseno bajta"_s, u"Servis"_s };
        q.columnWidths = { 20, 40, 20, 22, 20, 17 };
        break;
    default: {
        const CentreLogKind *k = centreLogKind(kind);
        // An unknown kind returns with an empty label and empty SQL.
        if (!k)
            return q;
        q.label = k->label;
        // Kind 6 with scope Selected and station 12 gives the base select, the '%ALARM%' filter,
        // and ("Stanica" = 12), then the tail.
        q.sql = base(from) + k->typeFilter + (k->scoped ? scopeClause(scope, station.code) : QString())
            + (k->mixedTail ? tailMixed : tailUpper);
        break;
    }
    }
    if (q.scopeEnabled)
        q.navigatorEnabled = q.scope == LogScope::Selected;
    return q;
}

} // namespace zuva::monitoring

#include "core/data/dataset.h"

namespace zuva::monitoring {

namespace {

QString textOf(const data::MemTable &t, int row, QStringView column)
{
    // A missing column and a row out of range both read as empty text, so the callers below need
    // no checks of their own.
    const int c = t.fieldIndex(column);
    return c < 0 || row < 0 || row >= t.rowCount() ? QString() : t.text(row, c);
}

} // namespace

MonitoredStation monitoredStation(const data::Dataset &stationRecord)
{
    MonitoredStation s;
    const data::MemTable &t = stationRecord.table();
    if (!stationRecord.isAttached() || t.rowCount() < 1)
        return s;
    bool ok = false;
    // The code is converted before the other fields are read, so an empty or non-numeric code
    // gives the default record and never a half-filled one.
    const qint64 code = textOf(t, 0, u"qtmm_sifra").toLongLong(&ok);
    if (!ok)
        return s;
    s.code = code;
    s.gsmNumber = textOf(t, 0, u"gsm_broj").trimmed();
    // An empty or unreadable cell converts to 0, which is raised to 1, the same as the field's
    // default.
    s.channels = std::max(1, textOf(t, 0, u"br_kanala").toInt());
    s.fullName = textOf(t, 0, u"puno_ime").trimmed();
    return s;
}

QString NavigatorRow::caption() const
{
    if (station < 0)
        return {};
    return name + u"  (kanal "_s + QString::number(channel) + u')';
}

NavigatorRow navigatorRow(const data::MemTable &latestData, int row)
{
    NavigatorRow r;
    bool ok = false;
    const qint64 code = textOf(latestData, row, u"XVD_SIFRA").toLongLong(&ok);
    // A row out of range also ends here, since its code reads as empty text; the caption of such a
    // row is empty.
    if (!ok)
        return r;
    r.station = code;
    r.name = textOf(latestData, row, u"IME_STANICE").trimmed();
    r.channel = textOf(latestData, row, u"KANAL").toInt();
    return r;
}

} // namespace zuva::monitoring
