#pragma once

#include "core/presentation/configcontrols.h"
#include "core/presentation/configstore.h"
#include "core/presentation/displayconfig.h"
#include "core/presentation/displayperiod.h"
#include "core/presentation/smallgraph.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace zuva::data {
class TZUVA_DM;
}

namespace zuva::presentation {

class AxisGroupBox;
class DisplayListModel;

// The tab "Konfiguracija prikaza": the display period, the display list (PRAVA) with its pop-up
// menu, the three axes and the options. It holds the current display configuration; Collect and
// Apply move it between the record and the controls. Loading and saving go through the data
// module, whatever its mode.
class DisplayConfigTab final : public QWidget
{
    Q_OBJECT

public:
    // What the tab needs to know of the overview when it loads or saves: the shown user, the
    // group filter, the group list's current row in grupe, and whether the latest data is empty.
    struct Context : ConfigContext
    {
        bool latestDataEmpty = true;
    };

    explicit DisplayConfigTab(data::TZUVA_DM &dm, QWidget *parent = nullptr);
    ~DisplayConfigTab() override;

    void setContextSource(std::function<Context()> source);

    // Collect: reads the controls into the record, normalises it and shows the corrected values.
    // Run it at the start of every refresh and before every save.
    DisplayConfig collect();
    // Apply: shows a record in the controls (and takes it as the current one).
    void apply(const DisplayConfig &config);
    const DisplayConfig &config() const { return m_config; }
    // The 105-byte block for the login's LoadUserSettings, and the block it decided on.
    QByteArray currentBlock() { return collect().encode(); }
    void applyBlock(const QByteArray &block);
    // The main graph writes the scaled range of an axis it set up in mode "Mjerilo".
    void setAxisScaledRange(int axis, float range);

    // The controls as values (without collecting).
    ConfigControls controls() const;
    void setControls(const ConfigControls &controls);

    // Display period "from 00:00 of the start picker's day to 00:00 of the day after the end's".
    DisplayPeriod period() const;
    QuickPeriod quickPeriod() const;
    void chooseQuickPeriod(QuickPeriod choice);
    void setPickers(const QDate &start, const QDate &end);
    QString titleText() const;
    // Small-graph scale settings ("Prikaz grafa u glavnom prozoru u mjerilu  1:"); nullopt when
    // the box is not ticked.
    std::optional<SmallGraphScaleInput> smallGraphScale() const;

    // Display-changed mark: set at start and by the changes that alter what the table and graph
    // show; the refresh clears it.
    bool displayChanged() const { return m_displayChanged; }
    void clearDisplayChanged() { m_displayChanged = false; }

    // Loads.
    // The user's own configuration (group filter turned off).
    void loadUserConfig();
    // The group list ("select * from GRUPE_STANICA where ..."); with the group filter ticked also
    // the group's configuration. Nothing while the latest-data list is empty.
    void loadGroupList();
    // The current group's configuration (group filter turned on).
    void loadGroupConfig();
    // The display list; nothing while the latest-data list is empty.
    void loadDisplayList();
    bool displayListOpen() const;
    // "Spremi konfiguraciju".
    void save();

    QString caption() const;
    DisplayListModel *displayListModel() const { return m_listModel; }
    QTableView *displayListView() const { return m_list; }
    AxisGroupBox *axisBox(int axis) const { return m_axes[size_t(axis)]; }
    QMenu *displayListMenu() const { return m_menu; }
    QPushButton *applyDatesButton() const { return m_applyDates; }
    QPushButton *saveButton() const { return m_save; }
    QDateEdit *startPicker() const { return m_start; }
    QDateEdit *endPicker() const { return m_end; }
    QCheckBox *option(const QString &text) const;
    // Pop-up menu commands on the list's current row (or all rows).
    void putRowOnGraph(int row, int slot);
    void takeRowOffGraph(int row);
    void resetAllGraphs();
    void activateAll();
    void clearAllLimits();

signals:
    // A quick period, or the button "Primjeni izbor datuma": redraw the small graph, clear the
    // graph window and copy the dates into it.
    void periodApplied(const zuva::presentation::DisplayPeriod &period);
    // "Primjeni izbor datuma" on a period that ends before it starts: nothing was applied; the
    // text says why (for a message box).
    void periodRefused(const QString &title, const QString &text);
    void displayChangedMarked();
    // Options that act on the main graph at once.
    void pointMarksChanged(bool on);
    void boldLineChanged(bool on);
    // Saving with the group filter on turns the filter off (the overview reloads and the user's
    // configuration is loaded) and then reloads the group list.
    void groupFilterOffRequested();
    // The group list was reloaded (the groups dialog refreshes itself).
    void groupListReloaded();
    // Result texts of statements for the second status panel.
    void statusMessage(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    // The calendars offer no day after today (the program may run past midnight).
    void updateDateLimits();
    QWidget *buildPeriodBox();
    QWidget *buildOptionsBox();
    void buildMenu();
    void mark(ConfigControl control);
    void onAbsoluteToggled(bool on);
    void onQuickPeriod(int id);
    void updateCaption();
    Context context() const;
    bool listEditing() const;
    void showContextMenu(const QPoint &pos);

    data::TZUVA_DM &m_dm;
    DisplayConfig m_config;
    bool m_displayChanged = true;
    bool m_quiet = false;
    std::function<Context()> m_contextSource;

    QLabel *m_caption = nullptr;
    QButtonGroup *m_period = nullptr;
    QDateEdit *m_start = nullptr;
    QDateEdit *m_end = nullptr;
    QPushButton *m_applyDates = nullptr;
    QPushButton *m_save = nullptr;
    DisplayListModel *m_listModel = nullptr;
    QTableView *m_list = nullptr;
    QMenu *m_menu = nullptr;
    std::array<AxisGroupBox *, 3> m_axes{};
    QHash<QString, QCheckBox *> m_options;
    QLineEdit *m_title = nullptr;
    QLineEdit *m_smallScale = nullptr;
    QLineEdit *m_smallOffset = nullptr;
    QCheckBox *m_flip = nullptr;
};

} // namespace zuva::presentation
