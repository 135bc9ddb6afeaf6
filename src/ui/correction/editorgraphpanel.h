#pragma once

#include "core/correction/stationdataeditor.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QCPGraph;
class QCustomPlot;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QPushButton;
class QRadioButton;

namespace zuva::correction {

class EditorGapPanel;
class StationDataDialog;

// Tab "Grafička obrada": the corrected values as a line that zooms and scrolls horizontally (the
// axis range is the set of visible points every operation works on), the cursor readout, a point
// dragged with the mouse, and the bulk operations with their questions.
class EditorGraphPanel final : public QWidget
{
    Q_OBJECT

public:
    EditorGraphPanel(StationDataDialog &dialog, QWidget *parent = nullptr);

    QCustomPlot *plot() const { return m_plot; }
    QCPGraph *line() const { return m_line; }
    QCPGraph *pointMarks() const { return m_marks; }
    QLineEdit *amountField() const { return m_amount; }
    QPushButton *setCorrectionButton() const { return m_setCorrection; }
    QPushButton *setValueButton() const { return m_setValue; }
    QRadioButton *lessChoice() const { return m_less; }
    QRadioButton *greaterChoice() const { return m_greater; }
    QRadioButton *riseChoice() const { return m_rise; }
    QLineEdit *limitField() const { return m_limit; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *resetCorrectionsButton() const { return m_resetCorrections; }
    QPushButton *discardAllButton() const { return m_discardAll; }
    QCheckBox *invertedAxisBox() const { return m_inverted; }
    QCheckBox *showPointsBox() const { return m_showPoints; }
    QLabel *cursorLabel() const { return m_cursor; }
    EditorGapPanel *gapPanel() const { return m_gaps; }

    // The visible points' time range (the x axis as zoomed or scrolled).
    VisibleRange visible() const;
    // Shows first .. last (seconds of the plot's x axis) as a zoom would.
    void zoomTo(double lower, double upper);
    // Series off before the window closes.
    void detach();

private:
    void redraw(bool rescale);
    void runOperation(const Question &question, const std::function<StationDataEditor::Outcome()> &operation);
    void deleteByRule();
    void onMouseMove(QMouseEvent *event);
    void onMousePress(QMouseEvent *event);
    void onMouseRelease(QMouseEvent *event);

    StationDataDialog &m_dialog;
    QCustomPlot *m_plot = nullptr;
    QCPGraph *m_line = nullptr;
    QCPGraph *m_marks = nullptr;
    QLineEdit *m_amount = nullptr;
    QPushButton *m_setCorrection = nullptr;
    QPushButton *m_setValue = nullptr;
    QRadioButton *m_less = nullptr;
    QRadioButton *m_greater = nullptr;
    QRadioButton *m_rise = nullptr;
    QLineEdit *m_limit = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_resetCorrections = nullptr;
    QPushButton *m_discardAll = nullptr;
    QCheckBox *m_inverted = nullptr;
    QCheckBox *m_showPoints = nullptr;
    QLabel *m_cursor = nullptr;
    EditorGapPanel *m_gaps = nullptr;
    std::vector<size_t> m_lineRows; // the row of each point of the line
    int m_dragPoint = -1;           // index into the line while a point is dragged
};

} // namespace zuva::correction
