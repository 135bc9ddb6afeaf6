/*
 * Brings a command-line tool from its program arguments to a logged-in data module. open() loads
 * the settings, connects, logs in and keeps the user's rights, which the require methods then
 * test. Failures pass through fail(), which stores the text and hands back the exit code, so
 * m_error belongs to the last code returned. openChecked() wraps this sequence, adds the tool's
 * own check and prints the texts.
 */
#include "core/data/clisession.h"

#include "core/app/commandline.h"
#include "core/app/installation.h"
#include "core/app/settingsstore.h"
#include "core/data/login.h"
#include "core/data/zuvadm.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTextStream>

namespace zuva::data {

CliSession::CliSession(CliEnvironment env)
    : m_env(std::move(env))
    , m_dm(std::make_unique<TZUVA_DM>(m_params, m_env.serviceFactory))
{
}

CliSession::~CliSession()
{
    m_dm->Disconnect();
}

int CliSession::fail(int code, const QString &text)
{
    m_error = text;
    return code;
}

int CliSession::open(const QStringList &programArguments)
{
    using namespace app;
    // Results of an earlier open() are cleared first, so a failed reopening leaves no rights
    // behind.
    m_error.clear();
    m_warnings.clear();
    m_rights = 0;
    m_admin = false;
    const QString programFolder =
        m_env.programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_env.programFolder;
    m_dataFolder = resolveDataFolder(programFolder);
    const CommandLine cmd = CommandLine::parse(programArguments);

    // A store from the environment is only borrowed; one opened here is owned by ownStore, which
    // must outlive settings.
    std::unique_ptr<QSettings> ownStore;
    QSettings *store = m_env.store;
    if (!store) {
        ownStore = SettingsStore::openUserStore();
        store = ownStore.get();
    }
    const QString keyFile = m_env.keyFilePath.isEmpty() ? SettingsStore::keyFilePathFor(*store) : m_env.keyFilePath;
    const QString installFile = m_env.installationFile.isEmpty()
        ? InstallationSettings::fileNameIn(withTrailingSeparator(programFolder))
        : m_env.installationFile;
    SettingsStore settings(*store, keyFile, cmd);
    setDefaults(m_params, InstallationSettings::load(installFile), cmd, m_dataFolder.base);
    // A mistyped name must not become a new profile that connects to the default hosts.
    if (!settings.loadExisting(m_params)) {
        return fail(CliBadArguments,
                    QStringLiteral("Greška: nepoznat profil \"%1\" (u postavkama %2 nema odjeljka \"%3\").")
                        .arg(cmd.profile, store->fileName(), settings.section()));
    }
    // Taken only once the profile is accepted; after an unknown profile the list stays empty.
    m_warnings = settings.problems();

    m_dm->setParams(m_params);
    if (!m_dm->Connect())
        return fail(CliNoConnection, QStringLiteral("Nema veze s bazom ni sa servisom: ") + m_dm->connectionErrors());
    const LoginOutcome login = RunLogin(*m_dm, false);
    // A successful login also needs a row in Korisnik, because the rights are read from it.
    if (login.ok() && m_dm->Korisnik.table().rowCount() > 0) {
        m_rights = CurrentUserRights(m_dm->Korisnik);
        m_admin = login.admin;
        return CliOk;
    }
    QString text = login.boxText.isEmpty() ? login.panelMessage : login.boxText;
    if (login.userCode == kUserLoginRunning && !m_dm->isLocalMode()) {
        // The user query got no usable reply; the service's own words say why.
        const RemoteService *service = m_dm->service();
        // Read before serviceAnswers() sends another request, so that the text describes the
        // failed user query.
        const QString status = service ? service->lastStatus() : QString();
        // Over HTTP the link opens without meeting the service, so an unreachable service shows
        // only now. That is no connection, not an unknown user.
        if (!serviceAnswers()) {
            m_dm->Disconnect();
            return fail(CliNoConnection, QStringLiteral("Nema veze sa servisom: [") + status + QStringLiteral("] "));
        }
        text += QStringLiteral(": ") + login.queryError;
        // The status is added only when the query error does not already quote it.
        if (!status.isEmpty() && !login.queryError.contains(status))
            text += QStringLiteral(" [") + status + u']';
    }
    m_dm->Disconnect();
    return fail(CliNoLogin, text);
}

bool CliSession::serviceAnswers()
{
    // Any reply counts as an answer; its content is not looked at.
    return m_dm->ServiceRequest(QStringLiteral("##VrijemeServera**"), QString()).has_value();
}

int CliSession::requireRight(int right, const QString &missingText)
{
    // The rights are 0 until open() succeeds.
    if (HasRight(m_rights, right))
        return CliOk;
    return fail(CliNoLogin, missingText);
}

int CliSession::requireAdministrator(const QString &missingText)
{
    return m_admin ? CliOk : fail(CliNoLogin, missingText);
}

int CliSession::openChecked(
    const QStringList &programArguments, QTextStream &err, const std::function<int(CliSession &)> &check)
{
    // Warnings are printed even when opening fails later, and before the error. The check runs
    // only on a logged-in session; a failure from requireRight() or requireAdministrator() has
    // already put its text in m_error, which is printed last.
    int code = open(programArguments);
    for (const QString &problem : m_warnings)
        err << problem << Qt::endl;
    if (code == CliOk)
        code = check(*this);
    if (code != CliOk)
        err << m_error << Qt::endl;
    return code;
}

} // namespace zuva::data
