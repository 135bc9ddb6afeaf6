#include "ui/app/zuvaprogram.h"

#include "core/app/installation.h"
#include "core/app/settingsstore.h"
#include "core/app/textformats.h"
#include "core/app/timebase.h"
#include "core/data/zuvadm.h"
#include "ui/app/croatiandialogs.h"
#include "ui/app/prompter.h"
#include "ui/app/shellcontroller.h"
#include "ui/app/splashpanel.h"
#include "ui/app/tform_konfiguracija.h"
#include "ui/app/tform_pregled.h"
#include "ui/app/zuvaapplication.h"

#include <QCoreApplication>

namespace zuva::app {

ZuvaProgram::ZuvaProgram(ProgramOptions options)
    : m_options(std::move(options))
{
    // 1. Application title (the window caption is set by the window itself).
    QCoreApplication::setOrganizationName(QStringLiteral("KiRo Software"));
    QCoreApplication::setApplicationName(QStringLiteral("ZUVA Pregled"));

    // 2. The main window's start: program folder and "Datoteke", process-wide formats, the
    // data-view interval and the command line. The data module is made before the window's
    // widgets because the user panel binds to its user dataset; nothing visible depends on it.
    const QString programFolder
        = m_options.programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_options.programFolder;
    m_dataFolder = resolveDataFolder(programFolder, m_options.userDataFolder);
    if (!m_dataFolder.ok)
        m_problems << QStringLiteral("Mapa \"Datoteke\" nije stvorena: ") + m_dataFolder.path;
    applyProcessFormats();
    if (m_options.application && !useCroatianDialogs(*m_options.application))
        m_problems << QStringLiteral("Hrvatski prijevod Qt dijaloga (qtbase_hr.qm) nije pronađen.");
    const QDate today = localToday();
    m_viewEnd = QDateTime(today, QTime(23, 59, 59, 999), Qt::UTC);
    m_viewStart = QDateTime(today.addDays(-3), QTime(0, 0), Qt::UTC);
    m_cmd = CommandLine::parse(m_options.arguments);

    // 3. Data module: settings defaults, then the profile; the load's result is the first-run marker.
    QSettings *store = m_options.store;
    if (!store) {
        m_ownStore = SettingsStore::openUserStore();
        store = m_ownStore.get();
    }
    const QString keyFile
        = m_options.keyFilePath.isEmpty() ? SettingsStore::keyFilePathFor(*store) : m_options.keyFilePath;
    const QString installFile = m_options.installationFile.isEmpty()
        ? InstallationSettings::fileNameIn(withTrailingSeparator(programFolder))
        : m_options.installationFile;
    m_settings = std::make_unique<SettingsStore>(*store, keyFile, m_cmd);
    setDefaults(m_params, InstallationSettings::load(installFile), m_cmd, m_dataFolder.base);
    m_firstRun = m_settings->loadSettings(m_params);
    m_problems << m_settings->problems();
    m_dm = std::make_unique<data::TZUVA_DM>(m_params, m_options.serviceFactory);

    m_window = std::make_unique<TForm_pregled>(m_dm->Korisnik);
    m_window->splash()->setCaption(QStringLiteral(" ZUVA - Hidrovela"));
    if (!m_problems.isEmpty())
        m_window->setMessage(m_problems.join(u' '));

    // 4. The other windows, none shown, in this order: configuration dialog, station parameters,
    // add station to user, rating curves, notification hours, new station, station request, daily
    // data, receiving-centre records, station data, station groups, multi-station graph, extra
    // station choice, parameter block editor, documentation window.
    m_config = std::make_unique<TForm_konfiguracija>(*m_settings, m_params, m_window.get());
    // >>> Windows of other subsystems are created here, after the configuration dialog, and put
    // >>> their panels and hooks into mainWindow() (setOverviewPanel, setTabContent, hooks()).

    if (!m_options.prompter) {
        m_ownPrompter = std::make_unique<MessageBoxPrompter>();
        m_options.prompter = m_ownPrompter.get();
    }
    m_shell = std::make_unique<ShellController>(*m_window, *m_dm, m_params, *m_config, *m_options.prompter, m_firstRun);
    if (m_options.application) {
        m_options.application->setExceptionHandler(
            [shell = m_shell.get()](const QString &message) { shell->restartCommunication(message); });
    }
}

ZuvaProgram::~ZuvaProgram()
{
    if (m_options.application)
        m_options.application->setExceptionHandler({});
    m_shell.reset();
    m_config.reset();
    m_window.reset();
    m_dm.reset();
}

void ZuvaProgram::start()
{
    // 5. The connect timer: first attempt after 500 ms.
    m_shell->start();
}

} // namespace zuva::app
