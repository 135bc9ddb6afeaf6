#pragma once

#include "core/correction/analysis.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace zuva::correction {

class StationDataDialog;

// Tab "Analiza podataka": the scope, the five repair options, "Analiziraj podatke" and the report.
// The analysis and its repairs run in the editor (one undoable step); the report can be saved to
// a text file.
class EditorAnalysisPanel final : public QWidget
{
    Q_OBJECT

public:
    EditorAnalysisPanel(StationDataDialog &dialog, QWidget *parent = nullptr);

    QRadioButton *scopeAll() const { return m_all; }
    QRadioButton *scopeMissing() const { return m_missing; }
    QRadioButton *scopeTimes() const { return m_times; }
    QCheckBox *repairBox(int i) const { return m_repairs[i]; } // 0 .. 4 in the tab's order
    QPushButton *analyseButton() const { return m_analyse; }
    QPushButton *saveReportButton() const { return m_saveReport; }
    QPlainTextEdit *reportView() const { return m_report; }

    AnalysisOptions options() const;
    // Where "Spremi izvještaj" writes; by default a file dialog (tests put a path here).
    void setReportPathChooser(std::function<QString()> chooser) { m_choosePath = std::move(chooser); }

private:
    void analyse();
    void saveReport();
    void reset();

    StationDataDialog &m_dialog;
    QRadioButton *m_all = nullptr;
    QRadioButton *m_missing = nullptr;
    QRadioButton *m_times = nullptr;
    QCheckBox *m_repairs[5] = {};
    QPushButton *m_analyse = nullptr;
    QPushButton *m_saveReport = nullptr;
    QPlainTextEdit *m_report = nullptr;
    std::function<QString()> m_choosePath;
};

} // namespace zuva::correction
