#pragma once

#include "core/data/dataset.h"

#include <QDate>
#include <QWidget>

#include <functional>

class QCheckBox;
class QCPBars;
class QCPBarsGroup;
class QCustomPlot;
class QDateEdit;
class QTableView;

namespace zuva::data {
class MemTableModel;
class TZUVA_DM;
}

namespace zuva::monitoring {

class TitledModel;

// The page "Statistika": the daily counts of the current station over the main window's period
// (STAT2), or of every station of the user for the window's own date (STAT4), as a grid and a bar
// chart with the data counts on the left axis and the SMS/GPRS counts on the right.
class StatisticsPage final : public QWidget
{
    Q_OBJECT

public:
    explicit StatisticsPage(data::TZUVA_DM &dm, QWidget *parent = nullptr);
    ~StatisticsPage() override;

    struct Sources
    {
        std::function<QDate()> fromDate; // the main window's period
        std::function<QDate()> toDate;
        std::function<int()> userCode;   // below 0: nobody is logged in
    };
    void setSources(Sources sources) { m_sources = std::move(sources); }

    // The station statistics, or the all-stations statistics when their box is ticked.
    void run();
    void runStation();
    void runAllStations();
    void clear();
    bool allStations() const;
    void setWindowDate(const QDate &day); // the all-stations date (no query)
    QDate windowDate() const;

    const QString &lastStatement() const { return m_statement; }
    const QString &title() const { return m_title; }
    const data::MemTable &rows() const { return m_rows.table(); }
    // The tip a hovered bar shows at key x (empty when there is no bar there).
    QString barTip(double x) const;

    QTableView *grid() const { return m_grid; }
    QCustomPlot *chart() const { return m_chart; }
    QCheckBox *allStationsBox() const { return m_allBox; }
    QDateEdit *dateEdit() const { return m_date; }
    QCheckBox *connectionsOnlyBox() const { return m_connectionsOnly; }
    QCheckBox *stackedBox() const { return m_stacked; }
    QList<QCPBars *> bars() const { return m_bars; }

signals:
    void titleChanged(const QString &title);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void load(const QString &sql, bool all);
    void buildChart();
    void applySeriesVisibility();
    void applyStacking();
    void onHeaderClicked(int column);

    data::TZUVA_DM &m_dm;
    data::Dataset m_rows{QStringLiteral("statistika")};
    Sources m_sources;
    data::MemTableModel *m_model = nullptr;
    TitledModel *m_titled = nullptr;
    QTableView *m_grid = nullptr;
    QCustomPlot *m_chart = nullptr;
    QCheckBox *m_allBox = nullptr;
    QDateEdit *m_date = nullptr;
    QCheckBox *m_connectionsOnly = nullptr;
    QCheckBox *m_stacked = nullptr;
    QCPBarsGroup *m_group = nullptr;
    QList<QCPBars *> m_bars;
    QString m_statement;
    QString m_title;
    QString m_orderColumn = QStringLiteral("SIFRA");
    bool m_shownAll = false;
};

} // namespace zuva::monitoring
