#pragma once

#include <QDialog>

class QLabel;
class QTableView;
class QToolButton;

namespace zuva::app {
class Prompter;
}
namespace zuva::data {
class TZUVA_DM;
}

namespace zuva::presentation {

class CurveListModel;

// The dialog "Krivulje stanice": the rating curves of one station (KRIVULJE), their four formulas
// and units legend, and a record navigator. Saving goes through the data module in both modes.
class CurveDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit CurveDialog(data::TZUVA_DM &dm, QWidget *parent = nullptr);
    ~CurveDialog() override;

    // Who asks the dialog's questions (real message boxes until set).
    void setPrompter(app::Prompter &prompter) { m_prompter = &prompter; }

    // Caption and curve list for a station; the list stays loaded until closeList().
    void openFor(qint64 station, const QString &stationName);
    // The admin menu item: openFor, shown modally, then the list is closed. Returns exec()'s result.
    int execFor(qint64 station, const QString &stationName);
    void reload();
    void closeList();
    qint64 station() const { return m_station; }

    CurveListModel *model() const { return m_model; }
    QTableView *view() const { return m_view; }
    QToolButton *navigatorButton(const QString &hint) const;
    QString problemText() const;
    QString previewText() const;
    // "Izlaz" and the window's close: a pending edit is offered for saving first.
    void reject() override;

signals:
    // "Pomoć": the documentation window on a help topic (110).
    void helpRequested(int topic);

private:
    void buildUi();
    void addCurve();
    void removeCurve();
    void editCurve();
    bool postCurve();
    void cancelCurve();
    void moveTo(int row);
    void updatePreview();

    data::TZUVA_DM &m_dm;
    app::Prompter *m_prompter;
    CurveListModel *m_model;
    QTableView *m_view;
    QLabel *m_problems;
    QLabel *m_preview;
    QHash<QString, QToolButton *> m_buttons;
    qint64 m_station = -1;
};

} // namespace zuva::presentation
