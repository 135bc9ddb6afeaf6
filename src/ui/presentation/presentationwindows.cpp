/*
 * Builds the overview panel, the configuration tab and the curve dialog and ties them together, so
 * that neither panel needs to know the other. The overview pulls its period and scale through
 * callbacks, the tab pulls the user, group and data state the same way, and changes travel back as
 * signals. Some signals are handled here and others are passed on to the outside unchanged. The
 * remaining methods mostly forward to one of the three windows, and those that reach a panel
 * expect it to be still alive.
 */
#include "ui/presentation/presentationwindows.h"

#include "core/data/zuvadm.h"
#include "ui/presentation/curvedialog.h"
#include "ui/presentation/displayconfigtab.h"
#include "ui/presentation/overviewmodel.h"
#include "ui/presentation/overviewpanel.h"

#include <QCheckBox>

namespace zuva::presentation {

PresentationWindows::PresentationWindows(data::TZUVA_DM &dm, QWidget *dialogParent, QObject *parent)
    : QObject(parent)
    , m_dm(dm)
    , m_overview(new OverviewPanel(dm))
    , m_config(new DisplayConfigTab(dm))
    , m_curves(new CurveDialog(dm, dialogParent))
{
    OverviewPanel *overview = m_overview;
    DisplayConfigTab *config = m_config;

    // These callbacks run when the overview asks, not here, so each call returns what the tab
    // holds at that moment.
    overview->setPeriodSource([config] { return config->period(); });
    overview->setScaleSource([config] { return config->smallGraphScale(); });
    config->setContextSource([this] {
        DisplayConfigTab::Context c;
        if (!m_overview)
            return c;
        c.userCode = m_overview->userCode();
        c.groupFilter = m_overview->groupFilterTicked();
        c.groupRow = m_overview->currentGroupRow();
        // isAttached() comes first so that table() is read only from an attached dataset.
        // Unattached and zero rows both count as empty.
        c.latestDataEmpty = !m_dm.ZadnjiPodaci.isAttached() || m_dm.ZadnjiPodaci.table().rowCount() == 0;
        return c;
    });

    connect(config, &DisplayConfigTab::periodApplied, this, [this](const DisplayPeriod &p) {
        if (m_overview)
            m_overview->redrawSmallGraph();
        // The clear request goes out before the new dates, so directly connected receivers drop
        // their old channels first and then take the period.
        emit graphWindowClearRequested();
        emit periodApplied(p);
    });
    connect(overview, &OverviewPanel::groupFilterSwitched, this, [this](bool ticked) {
        if (!m_config)
            return;
        if (ticked)
            m_config->loadGroupConfig();
        else
            m_config->loadUserConfig();
    });
    connect(config, &DisplayConfigTab::groupFilterOffRequested, this, [this] {
        // setChecked() emits toggled() only on a real change, so slots on that signal run as they
        // would after a click.
        if (m_overview && m_overview->groupFilterTicked())
            m_overview->groupFilterBox()->setChecked(false);
    });
    connect(overview, &OverviewPanel::reloaded, this, [this](bool ok) {
        // The source is tested before it is called because calling an empty std::function throws.
        // Until one is set, a reload never touches the display list.
        if (ok && m_config && m_displayListTab && m_displayListTab())
            m_config->loadDisplayList();
    });
    connect(overview, &OverviewPanel::graphWindowRequested, this, &PresentationWindows::graphWindowRequested);
    connect(overview, &OverviewPanel::channelActivated, this, &PresentationWindows::channelActivated);
    connect(overview, &OverviewPanel::graphWindowClearRequested, this, &PresentationWindows::graphWindowClearRequested);
    connect(overview, &OverviewPanel::rowSelected, this, &PresentationWindows::rowSelected);
    connect(overview, &OverviewPanel::statusMessage, this, &PresentationWindows::statusMessage);
    connect(config, &DisplayConfigTab::statusMessage, this, &PresentationWindows::statusMessage);
    connect(config, &DisplayConfigTab::groupListReloaded, this, &PresentationWindows::groupListReloaded);
    connect(m_curves, &CurveDialog::helpRequested, this, &PresentationWindows::helpRequested);
}

// A panel with a parent is left to that parent, and a QPointer is null once its panel is gone, so
// nothing is deleted twice. The overview goes first because its callbacks read the configuration
// tab.
PresentationWindows::~PresentationWindows()
{
    // Panels the shell never placed are still ours.
    if (m_overview && !m_overview->parent())
        delete m_overview;
    if (m_config && !m_config->parent())
        delete m_config;
}

OverviewPanel *PresentationWindows::overview() const
{
    return m_overview;
}

DisplayConfigTab *PresentationWindows::configTab() const
{
    return m_config;
}

void PresentationWindows::setPrompter(app::Prompter &prompter)
{
    m_curves->setPrompter(prompter);
}

void PresentationWindows::setAdministrator(bool administrator)
{
    m_overview->setAdministrator(administrator);
}

bool PresentationWindows::reloadLatestData(int userCode)
{
    return m_overview->reload(userCode);
}

QByteArray PresentationWindows::currentDisplayBlock()
{
    return m_config->currentBlock();
}

void PresentationWindows::applyDisplayBlock(const QByteArray &block)
{
    m_config->applyBlock(block);
}

void PresentationWindows::loadGroupConfigurations(int userCode)
{
    // The overview must already hold this user. If it holds 5 and the call says 7, the groups are
    // not loaded.
    if (m_overview->userCode() != userCode)
        return;
    m_config->loadGroupList();
}

void PresentationWindows::setShowInactive(bool showInactive)
{
    m_overview->setOnlyActive(!showInactive);
}

int PresentationWindows::openCurveDialog()
{
    const qint64 station = m_overview->currentStation();
    // No station selected: the dialog stays closed and the result is 0, the same value as
    // QDialog::Rejected.
    if (station < 0)
        return 0;
    return m_curves->execFor(station, m_overview->currentStationName());
}

void PresentationWindows::setDisplayListTabSource(std::function<bool()> configOrUserTabActive)
{
    m_displayListTab = std::move(configOrUserTabActive);
}

void PresentationWindows::displayListTabEntered()
{
    m_config->loadDisplayList();
}

void PresentationWindows::ensureDisplayList()
{
    // Unlike displayListTabEntered(), this keeps a list that is already open.
    if (!m_config->displayListOpen())
        m_config->loadDisplayList();
}

qint64 PresentationWindows::currentStation() const
{
    return m_overview->currentStation();
}

int PresentationWindows::currentChannel() const
{
    return m_overview->currentChannel();
}

QString PresentationWindows::currentStationName() const
{
    return m_overview->currentStationName();
}

} // namespace zuva::presentation
