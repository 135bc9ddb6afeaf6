#pragma once

#include "core/data/dataset.h"
#include "core/presentation/displayperiod.h"
#include "core/presentation/overviewload.h"
#include "core/presentation/overviewsql.h"
#include "core/presentation/series.h"
#include "core/presentation/smallgraph.h"

#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace zuva::data {
class TZUVA_DM;
}

namespace zuva::presentation {

class OverviewModel;
class SmallGraphView;
class StationDetailPanel;

// The tab "Pregled podataka": the latest data of every station channel the user may see, with the
// filters, the incremental search, the detail panel of the selected station and its small graph.
// What is loaded and what a row means is decided in core/presentation/overviewload.h; the panel
// binds the results and does not know the mode.
class OverviewPanel final : public QWidget
{
    Q_OBJECT

public:
    explicit OverviewPanel(data::TZUVA_DM &dm, QWidget *parent = nullptr);
    ~OverviewPanel() override;

    // Columns of the user's kind (the login tells: administrators see all thirteen).
    void setAdministrator(bool administrator);

    // Where the display period and the small graph's scale settings come from (the configuration
    // tab). Without them the period is the last four days and the graph is never scaled.
    void setPeriodSource(std::function<DisplayPeriod()> source);
    void setScaleSource(std::function<std::optional<SmallGraphScaleInput>()> source);

    // Reload overview for a user (code < 0: nobody is logged in, nothing is queried). Returns
    // success; a failed main statement leaves the grid empty and no station selected.
    bool reload(int userCode);
    bool reload() { return reload(m_userCode); }
    int userCode() const { return m_userCode; }
    bool isLoading() const { return m_loading; }

    // View state.
    int sortCode() const { return m_sortCode; }
    // A title click: sort code of that column's field; other columns do nothing.
    void sortByColumn(int column);
    void setOnlyActive(bool onlyActive); // "Vidi neaktivne stanice" unticked; reloads when it changes
    bool onlyActive() const { return m_onlyActive; }
    OverviewFilter filter() const;
    bool groupFilterTicked() const;
    // The group list's current row in grupe (-1 without groups).
    int currentGroupRow() const;
    bool regularOnly() const;
    SeriesKind graphKind() const;

    // The selected row (-1 none) and what it stands for.
    int currentRow() const;
    qint64 currentStation() const;
    int currentChannel() const;
    QString currentStationName() const;
    void selectRow(int row);
    // The companion list's facts of a channel (the graph window needs them).
    std::optional<ChannelFacts> companion(qint64 station, int channel) const;

    // Redraws the small graph of the selected row (period or scale changed).
    void redrawSmallGraph();
    // Rebuilds the group list's entries after grupe was reloaded.
    void refreshGroupList();

    OverviewModel *model() const { return m_model; }
    QTableView *view() const { return m_view; }
    StationDetailPanel *detailPanel() const { return m_detail; }
    SmallGraphView *smallGraph() const { return m_graph; }
    QLineEdit *searchEdit() const { return m_search; }
    QCheckBox *groupFilterBox() const { return m_groupBox; }
    QComboBox *groupCombo() const { return m_groupCombo; }
    QLabel *groupLabel() const { return m_groupLabel; }
    QCheckBox *channel1Box() const { return m_channel1; }
    QCheckBox *channel2Box() const { return m_channel2; }
    QCheckBox *regularBox() const { return m_regular; }
    QButtonGroup *kindGroup() const { return m_kind; }

    // Milliseconds the search box waits after the last key.
    static constexpr int SearchDelayMs = 800;

signals:
    // The main list of a reload is in the grid and painted (the rest of the reload follows).
    void gridLoaded();
    // Every finished reload (ok false: the main statement failed).
    void reloaded(bool ok);
    void rowSelected(qint64 station, int channel);
    // The multi-station graph window: show it; add a channel to it; clear it.
    void graphWindowRequested();
    void channelActivated(qint64 station, int channel);
    void graphWindowClearRequested();
    // The group filter was switched by the user: load the group's (ticked) or the user's own
    // display configuration.
    void groupFilterSwitched(bool ticked);
    // Text for the second status panel.
    void statusMessage(const QString &text);

private:
    void buildUi();
    void onCurrentRowChanged(int row);
    void showStationRecord(int row);
    void onGroupBoxToggled(bool ticked);
    void onGroupChanged(int index);
    void onChannelBox(int which, bool ticked);
    void onSearchTimeout();
    void setUpperPanelsEnabled(bool enabled);
    void setColumns(const QList<OverviewColumn> &columns);
    void applyColumnWidths();
    QString groupName(int groupRow) const;
    QString groupStations(int groupRow) const;

    data::TZUVA_DM &m_dm;
    data::Dataset m_series{QStringLiteral("smallGraph")};
    OverviewModel *m_model;
    QTableView *m_view;
    StationDetailPanel *m_detail;
    SmallGraphView *m_graph;
    QWidget *m_top;
    QLineEdit *m_search;
    QTimer *m_searchTimer;
    QCheckBox *m_groupBox;
    QComboBox *m_groupCombo;
    QLabel *m_groupLabel;
    QCheckBox *m_channel1;
    QCheckBox *m_channel2;
    QCheckBox *m_regular;
    QButtonGroup *m_kind;
    QPushButton *m_graphButton;

    std::function<DisplayPeriod()> m_periodSource;
    std::function<std::optional<SmallGraphScaleInput>()> m_scaleSource;
    int m_userCode = -1;
    int m_sortCode = 0;
    bool m_onlyActive = true;
    bool m_loading = false;
    bool m_quietToggles = false;
};

} // namespace zuva::presentation
