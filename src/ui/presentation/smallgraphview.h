#pragma once

#include "core/presentation/smallgraph.h"

#include <QVector>
#include <QWidget>

#include <memory>

class QCustomPlot;
class QCPGraph;
class QLabel;

namespace zuva::data {
class MemTable;
}

namespace zuva::presentation {

class PatternTicker;

// The overview's small graph: one navy line with round points of the selected channel over the
// display period, no legend. It only draws; the overview decides what to load.
class SmallGraphView final : public QWidget
{
    Q_OBJECT

public:
    explicit SmallGraphView(QWidget *parent = nullptr);
    ~SmallGraphView() override;

    // What a load draws: the series rows (already loaded), how to convert them and how to hint.
    struct Series
    {
        SeriesKind kind = SeriesKind::Level;
        ChannelProps props;
        SmallGraphHintInput hint;
        QString axisFormat = SmallGraphInitialFormat;
        QDateTime begin, end; // the display period
    };

    // Empties the graph (before a load or on a failed one); the scale label is hidden.
    void clear(const QString &stationName = {});
    // Converts and plots the rows of a single-channel load, then applies the scale window when
    // scale is given. Returns the number of points drawn.
    int plot(const data::MemTable &rows, const Series &series, const std::optional<SmallGraphScaleInput> &scale);
    // Same from values already converted (sorted by time).
    int plotValues(const QVector<double> &keys, const QVector<double> &values, const Series &series,
                   const std::optional<SmallGraphScaleInput> &scale);

    QCustomPlot *plotWidget() const { return m_plot; }
    QCPGraph *graph() const { return m_graph; }
    int pointCount() const;
    QString axisFormat() const;
    QString scaleLabelText() const;
    bool scaleLabelVisible() const;
    bool axisFixed() const { return m_fixed; }
    // The hint the mouse would get at a point of the plot area.
    QString hintAt(const QPoint &pos) const;

signals:
    void doubleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyScale(const std::optional<SmallGraphScaleInput> &scale, std::optional<double> smallest);

    QCustomPlot *m_plot;
    QCPGraph *m_graph;
    QLabel *m_scaleLabel;
    QSharedPointer<PatternTicker> m_ticker;
    Series m_series;
    bool m_fixed = false;
};

} // namespace zuva::presentation
