#pragma once

#include <QString>

#include <memory>

namespace zuva::app {
class ZuvaProgram;
}
namespace zuva::presentation {
class PresentationWindows;
}
namespace zuva::datatable {
class DataViews;
}
namespace zuva::station {
class StationCommunication;
}
namespace zuva::files {
class DailyReportWindow;
class ExportCommands;
enum class ExportKind : unsigned char;
}

// The station-data windows of the main window, created after the shell and wired into it: the
// overview (tab "Pregled podataka"), the display configuration tab, the rating-curve dialog, and
// the data table and graph tabs. Only the program's entry knows every subsystem, so the wiring
// lives here; each side knows only its own hooks.
class StationWindows final
{
public:
    explicit StationWindows(zuva::app::ZuvaProgram &program);
    ~StationWindows();
    StationWindows(const StationWindows &) = delete;
    StationWindows &operator=(const StationWindows &) = delete;

private:
    void addDataMenu(zuva::app::ZuvaProgram &program);
    void openDataEditor(zuva::app::ZuvaProgram &program);
    void runExport(zuva::app::ZuvaProgram &program, zuva::files::ExportKind kind, const QString &caption);
    void openDailyReport(zuva::app::ZuvaProgram &program);
    void addGraphWindow(zuva::app::ZuvaProgram &program);
    void addStationCommunication(zuva::app::ZuvaProgram &program);

    std::unique_ptr<zuva::presentation::PresentationWindows> m_presentation;
    std::unique_ptr<zuva::files::ExportCommands> m_exports;
    std::unique_ptr<zuva::datatable::DataViews> m_views;
    zuva::files::DailyReportWindow *m_dailyReport = nullptr; // child of the main window, made on first use
    std::unique_ptr<zuva::station::StationCommunication> m_stationComm;
};
