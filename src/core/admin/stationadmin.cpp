/*
 * Builds the SQL for giving stations to users, taking them away, deleting them and adding new
 * ones, and runs the giving and the adding. A row of the available list is first read into an
 * AvailableStation, from which giveStationStatements makes one PRAVA insert per channel. Adding a
 * station goes through a fixed order of code check, duplicate count and insert, and each step that
 * fails ends it with a text for the user. The take and delete functions only return text; running
 * it is left to the caller.
 */
#include "core/admin/stationadmin.h"

#include "core/data/dataset.h"
#include "core/data/sqltext.h"
#include "core/data/zuvadm.h"

namespace zuva::admin {

namespace {

// A missing column and a null cell both come back as an invalid QVariant, so callers need a single
// isNull test and a list with fewer columns can still be read.
QVariant cell(const data::MemTable &t, int row, const char *name)
{
    const int c = t.fieldIndex(QString::fromLatin1(name));
    return c < 0 || t.isNull(row, c) ? QVariant() : t.value(row, c);
}

QString textLiteral(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("NULL") : data::SqlString(v.toString());
}

// Null and anything toLongLong cannot convert become the bare word NULL. A valid number is printed
// again from the integer, so no stored text reaches the statement.
QString numberLiteral(const QVariant &v)
{
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    return v.isNull() || !ok ? QStringLiteral("NULL") : QString::number(n);
}

// Channel 1 takes the first sensor, unit and decimals, any other channel the second set. The
// active mark is the station's and is the same for both channels.
QString rightsRow(int userCode, const AvailableStation &s, int channel)
{
    const bool first = channel == 1;
    return QStringLiteral("INSERT INTO PRAVA (\"korisnik\", \"stanica\", \"kanal\", \"aktivna\", \"prikaz\", \"senzor\", "
                          "\"jedinica\", \"br_dec\", \"graf\") VALUES (")
        + QString::number(userCode) + QStringLiteral(", ") + QString::number(s.code) + QStringLiteral(", ")
        + QString::number(channel) + QStringLiteral(", ") + textLiteral(s.active) + QStringLiteral(", 'N', ")
        + textLiteral(first ? s.sensor1 : s.sensor2) + QStringLiteral(", ") + textLiteral(first ? s.unit1 : s.unit2)
        + QStringLiteral(", ") + numberLiteral(first ? s.dec1 : s.dec2) + QStringLiteral(", -1)");
}

} // namespace

std::optional<AvailableStation> availableStationAt(const data::MemTable &list, int row)
{
    if (row < 0 || row >= list.rowCount())
        return std::nullopt;
    // Without a code there is no station to refer to, so the row is refused; the other columns may
    // be null and pass through as NULL.
    const QVariant code = cell(list, row, "qtmm_sifra");
    if (code.isNull())
        return std::nullopt;
    AvailableStation s;
    s.code = code.toLongLong();
    s.name = cell(list, row, "puno_ime").toString();
    // Anything but exactly 2, null included, counts as one channel, so channels is 1 or 2 and
    // decides how many rows giveStationStatements makes.
    s.channels = cell(list, row, "br_kanala").toInt() == 2 ? 2 : 1;
    s.active = cell(list, row, "aktivna");
    s.sensor1 = cell(list, row, "opis_senzora1");
    s.sensor2 = cell(list, row, "opis_senzora2");
    s.unit1 = cell(list, row, "jedinica1");
    s.unit2 = cell(list, row, "jedinica2");
    s.dec1 = cell(list, row, "br_dec1");
    s.dec2 = cell(list, row, "br_dec2");
    return s;
}

QStringList giveStationStatements(int userCode, const AvailableStation &station)
{
    QStringList out{ rightsRow(userCode, station, 1) };
    if (station.channels == 2)
        out << rightsRow(userCode, station, 2);
    return out;
}

QList<data::Result> giveStation(data::TZUVA_DM &dm, int userCode, const AvailableStation &station)
{
    QList<data::Result> results;
    for (const QString &statement : giveStationStatements(userCode, station)) {
        results << dm.ExecSQL(statement);
        // The last result tells the outcome of the whole: a list that ends with ok means every
        // statement ran. If channel 1 fails, channel 2 is not tried.
        if (!results.constLast().ok())
            break;
    }
    return results;
}

QString takeStationStatement(int userCode, qint64 station)
{
    return QStringLiteral("DELETE FROM PRAVA where (\"korisnik\" = ") + QString::number(userCode)
        + QStringLiteral(") and (\"stanica\" = ") + QString::number(station) + u')';
}

QString deleteStationCaption()
{
    return QStringLiteral("BRISANJE STANICE");
}

QString deleteStationQuestion(qint64 code, const QString &name)
{
    return QStringLiteral("Obrisati stanicu ") + QString::number(code) + QStringLiteral(", \"") + name
        + QStringLiteral("\" ?");
}

QString deleteStationWarning()
{
    return QStringLiteral("STANICA I SVI PRIPADNI PODACI BIĆE OBRISANI, NASTAVITI");
}

QString deleteStationStatement(qint64 code)
{
    return QStringLiteral("DELETE FROM STANICE WHERE \"qtmm_sifra\" = ") + QString::number(code);
}

QString newStationExistsText()
{
    return QStringLiteral("Stanica već postoji, izaberi drugu šifru !!");
}

NewStationCode checkNewStationCode(const QString &text)
{
    NewStationCode out;
    bool ok = false;
    // Reading 64 bits gives a number too big for int, such as 3000000000, the range message below
    // instead of the one for bad text. An empty text fails here.
    const qlonglong n = text.trimmed().toLongLong(&ok);
    if (!ok) {
        out.error = QStringLiteral("NEISPRAVNA ŠIFRA STANICE");
        return out;
    }
    if (n < 0 || n > 999999) {
        out.error = QStringLiteral("ŠIFRA MORA BITI <= 999999");
        return out;
    }
    out.code = int(n);
    return out;
}

QString newStationCountStatement(int code, const QString &name)
{
    // The name is cut to 16 characters just as the insert cuts it, so the comparison is with what
    // would be stored. Two long names that share their first 16 characters count as the same.
    return QStringLiteral("select count(*) from STANICE where (\"qtmm_sifra\" = ") + QString::number(code)
        + QStringLiteral(") or (\"ime\" = ") + data::SqlString(name.left(kStationShortNameLength)) + u')';
}

QString newStationInsertStatement(int code, const QString &name, int userCode, const QDateTime &now)
{
    // The quotes around this stamp are written in the statement itself, unlike the SqlString
    // values, which are inserted as they come.
    const QString stamp = data::DateTimeLiteral(now);
    return QStringLiteral("INSERT INTO STANICE (\"qtmm_sifra\", \"sifra\", \"ime\", \"puno_ime\", \"z_termin\", "
                          "\"br_kanala\", \"qtmm_tip\", \"pripadnost\", \"opis\") VALUES (")
        + QString::number(code) + QStringLiteral(", ") + data::SqlString(QString::number(code)) + QStringLiteral(", ")
        + data::SqlString(name.left(kStationShortNameLength)) + QStringLiteral(", ") + data::SqlString(name)
        + QStringLiteral(", '") + stamp + QStringLiteral("', 1, 0, ") + QString::number(userCode) + QStringLiteral(", ")
        + data::SqlString(QStringLiteral("*** Stanica ručno dodana ") + now.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))
            + QStringLiteral(" ***"))
        + u')';
}

// The count has to come before the insert, since it is what turns a taken code or short name into
// its own message. Only a successful insert sets added; every path sets text.
NewStationOutcome addNewStation(
    data::TZUVA_DM &dm, const QString &codeText, const QString &name, int userCode, const QDateTime &now)
{
    NewStationOutcome out;
    const NewStationCode code = checkNewStationCode(codeText);
    if (!code.code) {
        out.text = code.error;
        return out;
    }
    data::Dataset count(QStringLiteral("brojStanica"));
    // A failed query and an empty answer are treated alike: without a count, uniqueness is unknown
    // and nothing is inserted.
    if (!dm.OpenQuery(count, newStationCountStatement(*code.code, name)) || count.table().rowCount() < 1) {
        out.text = QStringLiteral("Greška baze.");
        return out;
    }
    if (count.table().integer(0, 0) > 0) {
        out.text = QStringLiteral("ŠIFRA ILI IME STANICE VEĆ POSTOJI !!");
        return out;
    }
    const data::Result r = dm.ExecSQL(newStationInsertStatement(*code.code, name, userCode, now));
    out.added = r.ok();
    out.text = r.ok() ? QStringLiteral("STANICA DODANA") : QStringLiteral("GREŠKA PRI DODAVANJU STANICE !!");
    return out;
}

} // namespace zuva::admin
