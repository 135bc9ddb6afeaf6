#pragma once

#include "core/app/datafolder.h"
#include "core/app/prijemparam.h"
#include "core/data/remoteservice.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QSettings;
class QTextStream;

namespace zuva::data {

class TZUVA_DM;

// What every command-line tool of the program (zuva_izvoz, zuva_stanica, ...) shares, so that they
// behave alike and like the program: the settings profile named on the command line, read and never
// written; the connection through the data module (local database or the centre's service); the
// login as the profile's user; the rights check; and the exit codes below.
//
// A tool parses its own options, then:
//
//     data::CliSession session(env);
//     if (const int code = session.open(profileAndSwitches); code != data::CliOk) {
//         err << session.errorText() << Qt::endl;
//         return code;
//     }
//     if (const int code = session.requireRight(kRightTransfer, noRightText); code != data::CliOk) ...
//     ... work through session.dm() ...
//     return data::CliOk;   // or CliFailed when the work reported an error
//
// The session disconnects when it is destroyed. Threading: the thread that created it only.

// Exit codes of the command-line tools.
enum CliExit : int {
    CliOk = 0,
    CliFailed = 1,         // the tool's work gave an error text
    CliBadArguments = 2,   // bad arguments, or a settings profile that does not exist
    CliNoConnection = 3,   // neither the database nor the service could be reached
    CliNoLogin = 4,        // unknown user or password, or a missing right
};

// Where a tool finds its settings; tests replace the user's store and folders.
struct CliEnvironment
{
    QString programFolder;      // empty: the executable's folder
    QSettings *store = nullptr; // null: the user's settings store
    QString keyFilePath;        // empty: beside the store
    QString installationFile;   // empty: beside the program
    RemoteServiceFactory serviceFactory; // remote mode (empty: the service is not available)
};

class CliSession final
{
public:
    explicit CliSession(CliEnvironment env = {});
    ~CliSession();
    Q_DISABLE_COPY_MOVE(CliSession)

    // programArguments: the profile name and the program's switches ("BezSSL", "KiRoPass"), as
    // the program takes them. Reads the profile (an unknown one is refused with CliBadArguments and
    // "nepoznat profil"), connects and logs in. CliOk, or an exit code with errorText() set.
    int open(const QStringList &programArguments);

    // CliOk when the logged-in user's rights word has every bit of right; otherwise CliNoLogin and
    // errorText() := missingText.
    int requireRight(int right, const QString &missingText);
    // CliOk when the logged-in user is an administrator ("admin" = 'D', who sees the program's
    // admin menu); otherwise CliNoLogin and errorText() := missingText.
    int requireAdministrator(const QString &missingText);

    // The tools' usual start: open(), its warnings and any refusal written to err, then `check`
    // (requireRight or requireAdministrator), whose refusal is written there too.
    int openChecked(const QStringList &programArguments, QTextStream &err, const std::function<int(CliSession &)> &check);

    TZUVA_DM &dm() { return *m_dm; }
    // The logged-in user's `prava_pristupa` (0 before a login).
    int rights() const { return m_rights; }
    bool isAdministrator() const { return m_admin; }
    const app::TPrijemParam &params() const { return m_params; }
    // The program's "Datoteke" folder, as the program resolves it.
    const app::DataFolder &dataFolder() const { return m_dataFolder; }

    const QString &errorText() const { return m_error; }
    // Problems met while reading the profile (a value that could not be read, a password that
    // does not decrypt); they do not stop the tool.
    const QStringList &warnings() const { return m_warnings; }

private:
    int fail(int code, const QString &text);
    bool serviceAnswers();

    CliEnvironment m_env;
    app::TPrijemParam m_params;
    app::DataFolder m_dataFolder;
    std::unique_ptr<TZUVA_DM> m_dm;
    int m_rights = 0;
    bool m_admin = false;
    QString m_error;
    QStringList m_warnings;
};

} // namespace zuva::data
