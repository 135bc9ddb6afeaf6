#pragma once

#include "core/files/dailyreport.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zuva::data {
class TZUVA_DM;
}

namespace zuva::files {

// "Dnevni podaci stanice": the daily report of the selected station as fixed-width text, and its
// semicolon-separated file. Modeless; each opening takes the station and the main window's period
// anew. The core computes and writes; the window only binds the controls to it.
class DailyReportWindow final : public QDialog
{
    Q_OBJECT

public:
    // dataFolder: where the save dialog opens ("Datoteke").
    DailyReportWindow(data::TZUVA_DM &dm, QString dataFolder, QWidget *parent = nullptr);

    // The station (its record in the data module) and the period copied into the pickers.
    void openFor(const DailyReportStation &station, const QDate &first, const QDate &last);
    // "Pomoć" is offered only when there is a help window to show.
    void setHelpAvailable(bool available);

    // "Obradi": the text area filled for the pickers' period.
    void process();
    // "Spremi u datoteku" once the file is chosen: the text area filled and the file written.
    ExportResult saveTo(const QString &path);

    QString reportText() const;
    const DailyReportStation &station() const { return m_station; }

signals:
    // For the main window's message panel.
    void message(const QString &text);
    void helpRequested(int topic);

private:
    void onSave();
    void showOutcome(const QString &text);

    data::TZUVA_DM &m_dm;
    QString m_folder;
    DailyReportStation m_station;
    std::vector<DaySummary> m_days;
    QDateEdit *m_first = nullptr;
    QDateEdit *m_last = nullptr;
    QCheckBox *m_regularOnly = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QLabel *m_info = nullptr;
    QPushButton *m_help = nullptr;
};

} // namespace zuva::files
