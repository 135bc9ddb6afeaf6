#pragma once

#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

namespace zuva::correction {

class ControlPointModel;
class DataRowModel;
class StationDataDialog;

// Tab "Podaci": the rows as a table (cells edited in place, rows inserted and deleted), "Dodaj
// podatak", the period with "Osvježi" and "Cijela godina", and the control points with their
// description. Every change goes through the editor as one undoable step.
class EditorDataPanel final : public QWidget
{
    Q_OBJECT

public:
    EditorDataPanel(StationDataDialog &dialog, QWidget *parent = nullptr);

    QTableView *rowTable() const { return m_rows; }
    QTableView *pointTable() const { return m_points; }
    DataRowModel *rowModel() const { return m_rowModel; }
    QDateEdit *firstPicker() const { return m_first; }
    QDateEdit *lastPicker() const { return m_last; }
    QPushButton *refreshButton() const { return m_refresh; }
    QCheckBox *wholeYearBox() const { return m_wholeYear; }
    QSpinBox *yearField() const { return m_year; }
    QPushButton *addRowButton() const { return m_addRow; }
    // The insert form under the table: "Termin:", "Podatak:", "Korekcija:" and "Umetni red".
    QLineEdit *newTimeField() const { return m_newTime; }
    QLineEdit *newValueField() const { return m_newValue; }
    QLineEdit *newCorrectionField() const { return m_newCorrection; }
    QPushButton *insertButton() const { return m_insert; }
    QPushButton *deleteButton() const { return m_delete; }

    // "Osvježi": the pickers' period, after the question when something is changed.
    void refresh();
    // "Učitaj KT" once the files are chosen: one undoable step for all of them, each message in a box.
    void importControlPoints(const QStringList &paths);
    QPushButton *importPointsButton() const { return m_importPoints; }
    QCheckBox *onlyInPeriodBox() const { return m_onlyInPeriod; }
    QCheckBox *otherStationsBox() const { return m_otherStations; }

private:
    void onLoaded();
    void addFollowingRow();
    void insertRow();
    void deleteSelectedRows();
    void applyWholeYear();
    void pointSelected();

    StationDataDialog &m_dialog;
    DataRowModel *m_rowModel = nullptr;
    ControlPointModel *m_pointModel = nullptr;
    QTableView *m_rows = nullptr;
    QTableView *m_points = nullptr;
    QDateEdit *m_first = nullptr;
    QDateEdit *m_last = nullptr;
    QPushButton *m_refresh = nullptr;
    QCheckBox *m_wholeYear = nullptr;
    QSpinBox *m_year = nullptr;
    QPushButton *m_addRow = nullptr;
    QLineEdit *m_newTime = nullptr;
    QLineEdit *m_newValue = nullptr;
    QLineEdit *m_newCorrection = nullptr;
    QPushButton *m_insert = nullptr;
    QPushButton *m_delete = nullptr;
    QLineEdit *m_pointText = nullptr;
    QPushButton *m_deletePoint = nullptr;
    QPushButton *m_importPoints = nullptr;
    QCheckBox *m_onlyInPeriod = nullptr;
    QCheckBox *m_otherStations = nullptr;
};

} // namespace zuva::correction
