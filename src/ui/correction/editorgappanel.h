#pragma once

#include "core/correction/gapfilling.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QCPGraph;
class QCustomPlot;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zuva::correction {

class StationDataDialog;

// The gap-filling tools of "Grafička obrada": the two additional graphs (from an SV file or from
// another station), their shifting and scaling, filling missing hours from graph #1, and the
// polynomial through the visible points with its preview and its fill. The graphs are drawn on
// the graph panel's plot; each fill is one undoable step of the editor.
class EditorGapPanel final : public QWidget
{
    Q_OBJECT

public:
    EditorGapPanel(StationDataDialog &dialog, QCustomPlot &plot, std::function<VisibleRange()> visible,
                   QWidget *parent = nullptr);

    // Graph #index (0 or 1) loaded from a file or a station (as after the file dialog or the
    // station picker); false when it was refused (the box has been shown, the graph is unticked).
    bool loadGraphFromFile(int index, const QString &path);
    bool loadGraphFromStation(int index, qint64 code, const QString &name);
    const std::optional<AdditionalGraph> &graph(int index) const { return m_graphs[size_t(index)]; }
    // The shifting buttons of graph #index.
    void raiseGraph(int index, bool up);
    void moveGraph(int index, bool later);
    void multiplyGraph(int index);
    // "Popuni nedostajuće podatke podacima dodatnog grafa" and "... iz funkcije" (with their questions).
    void fillFromGraph();
    void fillFromFunction();
    // The fit of the visible points at the degree field's value (when the function is used).
    void refit();
    const std::optional<FitPreview> &fitPreview() const { return m_fit; }

    QCheckBox *graphBox(int index) const { return m_graphBox[size_t(index)]; }
    QCheckBox *svBox(int index) const { return m_svBox[size_t(index)]; }
    QLabel *sourceLabel(int index) const { return m_source[size_t(index)]; }
    QSpinBox *amountBox() const { return m_amount; }
    QLineEdit *factorField() const { return m_factor; }
    QPushButton *fillFromGraphButton() const { return m_fillGraph; }
    QCheckBox *replaceBox() const { return m_replace; }
    QCheckBox *useFunctionBox() const { return m_useFunction; }
    QSpinBox *degreeBox() const { return m_degree; }
    QPushButton *fillFromFunctionButton() const { return m_fillFunction; }
    QCPGraph *graphLine(int index) const { return m_lines[size_t(index)]; }
    QCPGraph *fitCurve() const { return m_curve; }
    QCPGraph *previewPoints() const { return m_preview; }

    // Everything off (a new load of the editor).
    void reset();

private:
    void onGraphBox(int index, bool on);
    void clearGraph(int index);
    void drawGraph(int index);
    void drawFit();
    void showFillControls();
    qint64 currentUserCode() const;

    StationDataDialog &m_dialog;
    QCustomPlot &m_plot;
    std::function<VisibleRange()> m_visible;
    std::array<std::optional<AdditionalGraph>, 2> m_graphs;
    std::optional<FitPreview> m_fit;
    std::array<QCheckBox *, 2> m_graphBox{};
    std::array<QCheckBox *, 2> m_svBox{};
    std::array<QLabel *, 2> m_source{};
    std::array<QCPGraph *, 2> m_lines{};
    QSpinBox *m_amount = nullptr;
    QLineEdit *m_factor = nullptr;
    QPushButton *m_fillGraph = nullptr;
    QCheckBox *m_replace = nullptr;
    QCheckBox *m_useFunction = nullptr;
    QLabel *m_degreeLabel = nullptr;
    QSpinBox *m_degree = nullptr;
    QPushButton *m_fillFunction = nullptr;
    QCPGraph *m_curve = nullptr;
    QCPGraph *m_preview = nullptr;
    bool m_quiet = false; // the program itself sets the boxes
};

} // namespace zuva::correction
