/*
 * Logs the user in and handles what hangs on the user record: rights, display settings and the
 * server's clock. RunLogin() opens the Korisnik dataset, whose rows the rights and settings
 * functions then read. The edit events guard ties the steps together: RunLogin() sets it and
 * leaves it set, UserRecordChanged() ignores record changes while it is on, and LoadUserSettings()
 * clears it on the way out. Failures come back as codes or empty results, with no exception
 * derived from std::exception leaving RunLogin() or LoadUserSettings().
 */
#include "core/data/login.h"

#include "core/data/dataset.h"
#include "core/data/sqltext.h"
#include "core/data/zuvadm.h"

#include <QScopeGuard>

#include <exception>

namespace zuva::data {

namespace {

const QString kBoxTitle = QStringLiteral("Identifikacija korisnika");

int column(const MemTable &t, const char *name)
{
    return t.fieldIndex(QString::fromLatin1(name));
}

// A missing column or a row out of range counts as no. Blanks around the value are ignored, but a
// lower-case d is not accepted.
bool flagIsD(const MemTable &t, int row, const char *name)
{
    const int col = column(t, name);
    return col >= 0 && row >= 0 && row < t.rowCount() && t.text(row, col).trimmed() == QLatin1String("D");
}

} // namespace

// Both values pass through SqlString() because they are typed text. A user whose "program" flag is
// not 'D' yields no row, so the result looks the same as a wrong password.
QString UserStatement(const QString &userName, const QString &password)
{
    return QStringLiteral("select * from KORISNICI where \"naziv\" = ") + SqlString(userName)
        + QStringLiteral(" and \"sifra\" = ") + SqlString(password) + QStringLiteral(" and \"program\" = 'D'");
}

LoginOutcome RunLogin(TZUVA_DM &dm, bool seeAllUsers)
{
    LoginOutcome out;
    dm.setEditEventsGuard(true);
    // Set before any query, so a remote request that fails leaves this code in place and the box
    // below speaks of the connection instead of the password.
    out.userCode = kUserLoginRunning;
    try {
        // Detached datasets show nothing in bound controls, so rows of a previous user are not on
        // view during the login.
        dm.grupe.detach();
        dm.Stanice.detach();
        dm.ZadnjiPodaci.detach();
        dm.Korisnik.detach();

        const QString statement = UserStatement(dm.params().userName, dm.params().userPassword);
        QString error;
        const bool opened = dm.OpenQuery(dm.Korisnik, statement, &error);
        const MemTable &t = dm.Korisnik.table();
        if (!opened) {
            out.queryError = error;
            // A failed remote request leaves the code at "login running"; a local error is an error.
            if (dm.isLocalMode())
                out.userCode = kUserError;
        } else if (t.rowCount() == 0) {
            out.panelMessage = QStringLiteral("KORISNIK NEPOZNAT ILI NEMA PRAVO PRISTUPA !");
            out.userCode = kUserUnknown;
        } else {
            const int kod = column(t, "kod");
            out.userCode = kod >= 0 ? int(t.integer(0, kod)) : kUserError;
            // The rights come from the user who logged in, also when all users are listed next.
            out.admin = flagIsD(t, 0, "admin");
            const int naziv = column(t, "naziv");
            out.userName = naziv >= 0 ? t.text(0, naziv) : QString();
            // The second query replaces the rows that t refers to, which is why the flag and name
            // were read beforehand. Code and name then follow the first listed row: if user 7 logs
            // in and the list starts with user 1, userCode becomes 1 while admin stays that of
            // user 7.
            if (out.userCode >= 0 && seeAllUsers && out.admin) {
                if (dm.OpenQuery(dm.Korisnik, QStringLiteral("select * from KORISNICI"), &error)
                    && dm.Korisnik.table().rowCount() > 0) {
                    const MemTable &all = dm.Korisnik.table();
                    out.userCode = int(all.integer(0, column(all, "kod")));
                    out.userName = all.text(0, column(all, "naziv"));
                } else {
                    out.userCode = kUserError;
                }
            }
        }
    } catch (const std::exception &) {
        out.userCode = kUserError;
    }
    if (out.userCode < 0) {
        // The flag may already have been set when the second query failed, so it is withdrawn for
        // every failed login.
        out.admin = false;
        out.boxTitle = kBoxTitle;
        out.boxText = out.userCode == kUserLoginRunning ? QStringLiteral("GREŠKA PRI POVEZIVANJU")
                                                        : QStringLiteral("Naziv korisnika ili lozinka nisu poznati");
    } else {
        dm.Korisnik.setCurrentRow(0);
    }
    return out;
}

QString LoginBoxText(const LoginOutcome &outcome)
{
    // The hint about correcting name and password is left off when the connection failed, where it
    // would not help.
    if (outcome.ok() || outcome.userCode == kUserLoginRunning)
        return outcome.boxText;
    return outcome.boxText
        + QStringLiteral("\r\n\r\nNaziv i lozinku korisnika ispravite u izborniku \"Konfiguracija\", "
                         "u okviru \"Identifikacija korisnika\".");
}

// Splits the rights word into its bits: 133 = 128 + 4 + 1 ticks admin, transfer and database.
RightsBoxes RightsBoxesOf(qint64 word)
{
    RightsBoxes b;
    b.database = word & 1;
    b.web = word & 2;
    b.transfer = word & 4;
    b.notify = word & 8;
    b.admin = word & 128;
    return b;
}

// Builds the word from zero, so bits other than 1, 2, 4, 8 and 128 are not carried over from an
// older word. Bit 128 comes from the admin argument; boxes.admin is not read. With admin set and
// the database and transfer boxes ticked, the result is 128 + 1 + 4 = 133.
int RecomputeRights(bool admin, bool program, const RightsBoxes &boxes)
{
    int word = 0;
    if (admin)
        word |= 128;
    if (program)
        word |= 1;
    // The box decides bit 0 in the end; `program` only seeds it.
    word = boxes.database ? (word | 1) : (word & ~1);
    if (boxes.web)
        word |= 2;
    if (boxes.transfer)
        word |= 4;
    if (boxes.notify)
        word |= 8;
    return word;
}

// Anything that cannot be read, be it a missing column, a bad row or a null, means no rights.
int RightsWord(const MemTable &users, int row)
{
    const int col = column(users, "prava_pristupa");
    if (col < 0 || row < 0 || row >= users.rowCount() || users.isNull(row, col))
        return 0;
    return int(users.integer(row, col));
}

int CurrentUserRights(const Dataset &users)
{
    if (!users.isAttached())
        return 0;
    // Before a window has reported a row the current row is -1, and the first row is used.
    return RightsWord(users.table(), users.currentRow() >= 0 ? users.currentRow() : 0);
}

// A stored block is accepted only at exactly kDisplayBlockSize bytes. For a null, undecodable or
// differently sized value the current block is used, and its Base64 text is handed back for the
// caller to store.
DisplayBlockDecision DecideDisplayBlock(const QVariant &konfig, const QByteArray &currentBlock)
{
    DisplayBlockDecision d;
    if (konfig.isValid() && !konfig.isNull()) {
        const QByteArray stored = FromBase64(konfig.toString());
        if (stored.size() == kDisplayBlockSize) {
            d.block = stored;
            return d;
        }
    }
    d.rewrite = true;
    d.block = currentBlock;
    d.newKonfig = ToBase64(currentBlock);
    return d;
}

UserSettingsResult LoadUserSettings(TZUVA_DM &dm, int row, const QByteArray &currentBlock)
{
    UserSettingsResult r;
    dm.setEditEventsGuard(true);
    // However this ends, the guard is cleared: left set, it would keep every later post of every
    // table from being flushed.
    const auto clearGuard = qScopeGuard([&dm] { dm.setEditEventsGuard(false); });
    try {
        MemTable &t = dm.Korisnik.table();
        const int konfig = column(t, "konfig");
        if (row < 0 || row >= t.rowCount() || konfig < 0)
            return r; // nothing to show
        const DisplayBlockDecision d = DecideDisplayBlock(t.value(row, konfig), currentBlock);
        r.block = d.block;
        if (d.rewrite) {
            t.setValue(row, konfig, d.newKonfig);
            // The post must reach the database, so the guard is lifted around it.
            dm.setEditEventsGuard(false);
            // A flush remembers the key of the current row, so the row must be current before the
            // post triggers one.
            dm.Korisnik.setCurrentRow(row);
            dm.Korisnik.post(row);
            dm.setEditEventsGuard(true);
            r.rewritten = true;
        }
        r.boxes = RightsBoxesOf(RightsWord(t, row));
        r.ok = true;
    } catch (const std::exception &) {
        r.ok = false;
    }
    return r;
}

// Does nothing while the guard is on, so changes made by the login or by LoadUserSettings() are
// not taken for the user moving to another record; handled tells the caller which case it was.
UserScrollResult UserRecordChanged(TZUVA_DM &dm, int row, bool inserting, const QByteArray &currentBlock)
{
    UserScrollResult r;
    if (dm.editEventsGuard())
        return r;
    r.handled = true;
    dm.Korisnik.setCurrentRow(row);
    // A new record has no code or stored settings yet, so nothing is loaded for it.
    if (inserting) {
        r.userCode = kUserUnknown;
        return r;
    }
    const MemTable &t = dm.Korisnik.table();
    const int kod = column(t, "kod");
    if (row < 0 || row >= t.rowCount() || kod < 0) {
        r.userCode = kUserUnknown;
        return r;
    }
    r.userCode = int(t.integer(row, kod));
    r.settings = LoadUserSettings(dm, row, currentBlock);
    return r;
}

// The modes differ only while the user tab is active: remote mode reloads the station list, local
// mode nothing. Otherwise both fetch the latest data.
UserReload ReloadAfterUserChange(bool localMode, bool userTabActive)
{
    if (localMode)
        return userTabActive ? UserReload::Nothing : UserReload::LatestData;
    return userTabActive ? UserReload::StationList : UserReload::LatestData;
}

std::optional<QDateTime> ParseServerTime(const QString &text)
{
    const QString s = text.trimmed();
    // The last field starts at 17 and takes two characters, so 19 is the least length that keeps
    // every s.at() in range. Anything after that, such as fractions of a second, is ignored.
    if (s.size() < 19)
        return std::nullopt;
    // Accepts plain ASCII digits only; a sign or blank fails the whole parse, and value is written
    // only on success.
    auto number = [&s](int from, int count, int *value) {
        int v = 0;
        for (int i = from; i < from + count; ++i) {
            const QChar c = s.at(i);
            if (c < u'0' || c > u'9')
                return false;
            v = v * 10 + (c.unicode() - u'0');
        }
        *value = v;
        return true;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    if (!number(0, 4, &y) || !number(5, 2, &mo) || !number(8, 2, &d) || !number(11, 2, &h)
        || !number(14, 2, &mi) || !number(17, 2, &se))
        return std::nullopt;
    if (!s.at(10).isSpace() && s.at(10) != u'T')
        return std::nullopt;
    const QDate date(y, mo, d);
    const QTime time(h, mi, se);
    // Digits alone are not enough: month 13 or hour 25 passes number() and is refused here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    // The digits are taken as UTC as they stand, without conversion from local time.
    return QDateTime(date, time, Qt::UTC);
}

std::optional<QDateTime> QueryServerTime(TZUVA_DM &dm)
{
    if (dm.isLocalMode() || !dm.service())
        return std::nullopt;
    const std::optional<QString> reply = dm.ServiceRequest(QStringLiteral("##VrijemeServera**"), QString());
    const QString prefix = QStringLiteral(">>VrijemeServera:");
    // A reply without the expected prefix, like no reply at all, gives no time.
    if (!reply || !reply->startsWith(prefix))
        return std::nullopt;
    return ParseServerTime(reply->mid(prefix.size()));
}

QString WindowTitle(const QString &userName, const QString &connectionDescription)
{
    return QStringLiteral("ZUVA Pregled v. 6.7.0 -  [") + userName + QStringLiteral("] [") + connectionDescription
        + u']';
}

} // namespace zuva::data
