#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace zuva::data {

class Dataset;
class MemTable;
class TZUVA_DM;

// The login's logic without widgets: which user the windows work for, the texts the window shows,
// the rights word and the user's display block. The window (shell) shows the boxes and panels.

// Current user code values besides a real `kod`.
inline constexpr int kUserLoginRunning = -9; // also: the remote user query failed
inline constexpr int kUserUnknown = -1;      // no matching row, or a new user record
inline constexpr int kUserError = -2;        // the query raised an error
inline constexpr int kNewUserKod = -999999;  // `kod` of a freshly inserted user record

inline constexpr int kDisplayBlockSize = 105;

// select * from KORISNICI where "naziv" = '<name>' and "sifra" = '<password>' and "program" = 'D'
QString UserStatement(const QString &userName, const QString &password);

struct LoginOutcome
{
    int userCode = kUserLoginRunning;
    bool admin = false;
    QString panelMessage; // for the message panel; empty when none
    QString boxTitle;     // message box caption when the login failed
    QString boxText;      // message box text when the login failed
    QString userName;     // `naziv` of the current user row
    QString queryError;   // why the user query failed (the service's or the database's text)
    bool ok() const { return userCode >= 0 || userCode == kNewUserKod; }
};

// Steps 2 to 7 of the login on the data module: detaches grupe, Stanice, ZadnjiPodaci and
// Korisnik, opens Korisnik with the user statement (then, with seeAllUsers, with all users),
// and works out the user code, the administrator flag and the failure texts. The edit-events
// guard is left set; the caller clears it when its controls are ready.
LoginOutcome RunLogin(TZUVA_DM &dm, bool seeAllUsers);
// The failed login's message box text in the program: boxText and, when the name or password was
// refused, where the user fixes them.
QString LoginBoxText(const LoginOutcome &outcome);

// The five rights boxes.
struct RightsBoxes
{
    bool database = false; // bit 0 "Pristup bazi podataka"
    bool web = false;      // bit 1 "Korištenje web pregleda"
    bool transfer = false; // bit 2 "Prebacivanje podataka"
    bool notify = false;   // bit 3 "Dojava podataka"
    bool admin = false;    // bit 7 "Administrator baze" (display only)
    friend bool operator==(const RightsBoxes &, const RightsBoxes &) = default;
};
RightsBoxes RightsBoxesOf(qint64 word);
// The word from the record's `admin` and `program` flags and the boxes; bits 4 to 6 are dropped.
int RecomputeRights(bool admin, bool program, const RightsBoxes &boxes);
inline constexpr int kRightTransfer = 4; // the export commands need it
// The rights word of a user row; 0 when the row or `prava_pristupa` is missing or null.
int RightsWord(const MemTable &users, int row);
// The rights of the current user: the current row of the user dataset (the first row when none is
// current; an administrator browsing users makes the browsed user current); 0 while detached.
int CurrentUserRights(const Dataset &users);
inline bool HasRight(int word, int right)
{
    return (word & right) != 0;
}

// LoadUserSettings' decision on the stored display block.
struct DisplayBlockDecision
{
    bool rewrite = false;    // store newKonfig into `konfig` and post
    QByteArray block;        // the block to apply to the controls (the stored one, or current)
    QString newKonfig;       // Base64 of the current block when rewrite
};
// konfig: the stored value (null QVariant when null); currentBlock: built from the controls.
DisplayBlockDecision DecideDisplayBlock(const QVariant &konfig, const QByteArray &currentBlock);

struct UserSettingsResult
{
    bool ok = false;
    bool rewritten = false;
    QByteArray block; // apply to the display controls
    RightsBoxes boxes;
};
// LoadUserSettings on the current user row of dm.Korisnik: decides on the block, rewrites and
// posts `konfig` when needed (the guard is lifted around the post so the edit is flushed).
UserSettingsResult LoadUserSettings(TZUVA_DM &dm, int row, const QByteArray &currentBlock);

// User-record scroll: the current user record changed (an administrator browsing users).
struct UserScrollResult
{
    bool handled = false;       // false while the edit-events guard is set: nothing to do
    int userCode = kUserUnknown;
    UserSettingsResult settings; // valid when the record is not being inserted
};
UserScrollResult UserRecordChanged(TZUVA_DM &dm, int row, bool inserting, const QByteArray &currentBlock);

// What the windows reload for the newly current user.
enum class UserReload { Nothing, LatestData, StationList };
// Local mode: the latest data (and group configurations) unless the "Korisnik/Dojava" tab is
// active. Remote mode: the station list on that tab, otherwise the latest data.
UserReload ReloadAfterUserChange(bool localMode, bool userTabActive);

// "YYYY?MM?DD HH?NN?SS" where every "?" is any one character. Trailing text is ignored.
std::optional<QDateTime> ParseServerTime(const QString &text);
// Asks the service for its clock ("##VrijemeServera**") in remote mode.
std::optional<QDateTime> QueryServerTime(TZUVA_DM &dm);

// "ZUVA Pregled v. 6.7.0 -  [" + naziv + "] [" + connection + "]"
QString WindowTitle(const QString &userName, const QString &connectionDescription);

} // namespace zuva::data
