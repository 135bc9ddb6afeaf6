#pragma once

#include "core/data/dataset.h"
#include "core/data/result.h"
#include "core/graphs/graphlist.h"
#include "core/graphs/graphseries.h"
#include "core/presentation/displayperiod.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace zuva::app {
class Prompter;
}
namespace zuva::data {
class TZUVA_DM;
}
namespace zuva::presentation {
class OverviewPanel;
}

namespace zuva::graphs {

class AxisOptions;
class GraphChart;
class GraphTableModel;

// "Grafički prikaz podataka stanica": graphs of many station channels of the overview's kind in
// one chart, added by a double click on the overview or all at once ("Pokaži cijelu grupu"), and
// the same data as an hourly table. Modeless beside the main window; graphs stay until cleared.
class GraphWindow final : public QWidget
{
    Q_OBJECT

public:
    GraphWindow(data::TZUVA_DM &dm, presentation::OverviewPanel &overview, app::Prompter &prompter,
                QWidget *parent = nullptr);
    ~GraphWindow() override;

    // The overview's double click on a row: the row's channel (and its discharge).
    void addChannel(qint64 station, int channel);
    // "Pokaži cijelu grupu": every row of the overview's list, after a question for more than 10.
    void addWholeList();
    // "Obriši sve" (also when the overview's kind, filters or the period change).
    void clearAll();
    // The main window's period into "OD:" and "DO:".
    void setPeriod(const presentation::DisplayPeriod &period);
    presentation::DisplayPeriod period() const;

    data::Result saveGraphTo(const QString &path);
    data::Result saveTableTo(const QString &path);

    GraphChart *chart() const { return m_chart; }
    const GraphList &graphList() const { return m_list; }
    GraphTableModel *tableModel() const { return m_tableModel; }
    QString infoText() const;
    AxisOptions *axisOptions(int axis) const { return m_axisOptions[size_t(axis)]; }
    QCheckBox *dischargeBox() const { return m_withDischarge; }
    QCheckBox *marksBox() const { return m_marks; }
    QTabWidget *tabs() const { return m_tabs; }

signals:
    void message(const QString &text);
    void helpRequested(int topic);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildUi();
    QWidget *buildOptions();
    // The graphs of one overview row; true when any was added. The chart is not replotted.
    bool addChannelGraphs(qint64 station, int channel);
    bool addGraph(const GraphRequest &request, const presentation::ChannelFacts &facts);
    void applyAxis(int axis);
    void applyAxisRanges();
    void applyAllAxes();
    void rebuildTable();
    void setOptionsShown(bool shown);
    void onSaveGraph();
    void onSaveTable();

    data::TZUVA_DM &m_dm;
    presentation::OverviewPanel &m_overview;
    app::Prompter &m_prompter;
    data::Dataset m_scratch{QStringLiteral("grafovi")};
    GraphList m_list;
    std::array<int, MaxAxes> m_axisDecimals{};
    GraphChart *m_chart = nullptr;
    GraphTableModel *m_tableModel = nullptr;
    QTableView *m_tableView = nullptr;
    QTabWidget *m_tabs = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QPushButton *m_clear = nullptr;
    QCheckBox *m_marks = nullptr;
    QCheckBox *m_titleBox = nullptr;
    QLineEdit *m_title = nullptr;
    QCheckBox *m_withDischarge = nullptr;
    QLabel *m_info = nullptr;
    QWidget *m_options = nullptr;
    QPushButton *m_moreOptions = nullptr;
    QPushButton *m_lessOptions = nullptr;
    std::array<AxisOptions *, MaxAxes> m_axisOptions{};
};

} // namespace zuva::graphs
