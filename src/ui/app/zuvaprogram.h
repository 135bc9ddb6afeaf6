#pragma once

#include "core/app/commandline.h"
#include "core/app/datafolder.h"
#include "core/app/prijemparam.h"
#include "core/data/remoteservice.h"

#include <QDateTime>
#include <QSettings>
#include <QStringList>

#include <functional>
#include <memory>

namespace zuva::data {
class TZUVA_DM;
}

namespace zuva::app {

class Prompter;
class SettingsStore;
class ShellController;
class TForm_konfiguracija;
class TForm_pregled;
class ZuvaApplication;

// Everything the program is made of, created in the start-up order: the main window, the data
// module with the settings, the other windows, the shell; start() arms the connect timer.
// main() builds one with default options; tests pass their own store, folders and prompter.
struct ProgramOptions
{
    QStringList arguments; // command line without the program name
    QString programFolder; // empty: the executable's folder
    QString userDataFolder; // where "Datoteke" goes when the program folder is read-only
    QSettings *store = nullptr; // not owned; null: the user's store (registry / ini)
    QString keyFilePath; // empty: beside the store
    QString installationFile; // empty: "zuva_instalacija.ini" in the program folder
    Prompter *prompter = nullptr; // not owned; null: real message boxes
    data::RemoteServiceFactory serviceFactory;
    ZuvaApplication *application = nullptr; // receives the stray-exception handler when given
};

class ZuvaProgram final
{
public:
    explicit ZuvaProgram(ProgramOptions options);
    ~ZuvaProgram();
    ZuvaProgram(const ZuvaProgram &) = delete;
    ZuvaProgram &operator=(const ZuvaProgram &) = delete;

    void start();

    TForm_pregled &mainWindow() { return *m_window; }
    TForm_konfiguracija &configDialog() { return *m_config; }
    ShellController &shell() { return *m_shell; }
    data::TZUVA_DM &dm() { return *m_dm; }
    // Every message box of the program's windows goes through it.
    Prompter &prompter() { return *m_options.prompter; }
    TPrijemParam &params() { return m_params; }
    SettingsStore &settings() { return *m_settings; }
    const CommandLine &commandLine() const { return m_cmd; }
    const DataFolder &dataFolder() const { return m_dataFolder; }
    int firstRunMarker() const { return m_firstRun; }
    // Data-view interval set at start: today minus 3 days to today 23:59:59.999.
    QDateTime viewStart() const { return m_viewStart; }
    QDateTime viewEnd() const { return m_viewEnd; }
    // Texts about the settings or the data folder met at start (also shown in the message panel).
    const QStringList &startupProblems() const { return m_problems; }

private:
    ProgramOptions m_options;
    CommandLine m_cmd;
    DataFolder m_dataFolder;
    QDateTime m_viewStart;
    QDateTime m_viewEnd;
    std::unique_ptr<QSettings> m_ownStore;
    std::unique_ptr<Prompter> m_ownPrompter;
    std::unique_ptr<SettingsStore> m_settings;
    TPrijemParam m_params;
    int m_firstRun = 0;
    QStringList m_problems;
    std::unique_ptr<data::TZUVA_DM> m_dm;
    std::unique_ptr<TForm_pregled> m_window;
    std::unique_ptr<TForm_konfiguracija> m_config;
    std::unique_ptr<ShellController> m_shell;
};

} // namespace zuva::app
