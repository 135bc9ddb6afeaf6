#pragma once

#include "core/presentation/displayperiod.h"
#include "core/presentation/overviewsql.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace zuva::app {
class Prompter;
}
namespace zuva::data {
class TZUVA_DM;
}

namespace zuva::presentation {

class CurveDialog;
class DisplayConfigTab;
class OverviewPanel;

// The station-data windows the main window embeds, created together and wired to each other:
// the overview (tab "Pregled podataka"), the tab "Konfiguracija prikaza" and the dialog
// "Krivulje stanice". The shell puts the two panels into its tabs and calls the members below
// from its hooks and menu items; everything else happens between the windows themselves.
//
// Lives on the user-interface thread; the panels are parented to nothing until the shell places
// them (setOverviewPanel / setTabContent), and are deleted with this object if it never does.
class PresentationWindows final : public QObject
{
    Q_OBJECT

public:
    PresentationWindows(data::TZUVA_DM &dm, QWidget *dialogParent, QObject *parent = nullptr);
    ~PresentationWindows() override;

    OverviewPanel *overview() const;
    DisplayConfigTab *configTab() const;
    CurveDialog *curveDialog() const { return m_curves; }
    // Who asks the windows' questions (real message boxes until set).
    void setPrompter(app::Prompter &prompter);

    // -- hooks of the login and the shell --
    // Grid columns by role: administrators get all thirteen narrow ones.
    void setAdministrator(bool administrator);
    // Reload the latest data for a user (code < 0: nothing is queried).
    bool reloadLatestData(int userCode);
    // The display block for LoadUserSettings ("collect") and applying the block it chose.
    QByteArray currentDisplayBlock();
    void applyDisplayBlock(const QByteArray &block);
    // The user's station groups and, with the group filter ticked, the group's configuration.
    void loadGroupConfigurations(int userCode);
    // Admin menu "Vidi neaktivne stanice" (ticked: inactive stations shown too).
    void setShowInactive(bool showInactive);
    // Admin menu "Krivulje stanice": the dialog for the overview's current station, modal.
    int openCurveDialog();
    // The active tab is "Konfiguracija prikaza" or "Korisnik/Dojava" (display list reloads follow
    // an overview reload then). The shell tells; default false.
    void setDisplayListTabSource(std::function<bool()> configOrUserTabActive);
    // Entering "Konfiguracija prikaza" or "Korisnik/Dojava": the display list is reloaded.
    void displayListTabEntered();
    // Entering "Tabela podataka" or "Graf podataka": the display list is loaded when not open.
    void ensureDisplayList();

    // Current station for other dialogs (station parameters, exports); -1 when none.
    qint64 currentStation() const;
    int currentChannel() const;
    QString currentStationName() const;

signals:
    // The multi-station graph window: show it, add a channel, clear it, take new dates.
    void graphWindowRequested();
    void channelActivated(qint64 station, int channel);
    void graphWindowClearRequested();
    void periodApplied(const zuva::presentation::DisplayPeriod &period);
    // The selected overview row changed (station parameters dialog refreshes when open).
    void rowSelected(qint64 station, int channel);
    // Text for the second status panel.
    void statusMessage(const QString &text);
    // The documentation window on a help topic.
    void helpRequested(int topic);
    // The group list was reloaded (the groups dialog refreshes itself).
    void groupListReloaded();

private:
    data::TZUVA_DM &m_dm;
    QPointer<OverviewPanel> m_overview;
    QPointer<DisplayConfigTab> m_config;
    CurveDialog *m_curves;
    std::function<bool()> m_displayListTab;
};

} // namespace zuva::presentation
