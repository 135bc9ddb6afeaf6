#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QWidget;

namespace zuva::app {
class Prompter;
}
namespace zuva::data {
class TZUVA_DM;
}

namespace zuva::station {

class ParamEditor;
class RequestDialog;
class StationDialog;

// The main window's latest-data list as the station windows see it: the current row, its codes,
// and moving to another row (the station dialog's navigator).
struct StationCursor
{
    std::function<int()> rowCount;
    std::function<int()> currentRow;
    std::function<void(int row)> selectRow;
    // "XVD_SIFRA" and "SIFRA" of the current row (-1 when there is none).
    std::function<qint64()> xvdCode;
    std::function<qint64()> stationCode;
    // The list reloaded with the same row selected again (after the station record was saved).
    std::function<void()> reloadList;
};

// The station communication windows of the program: the request dialog, the parameter block
// editor and the station parameters dialog, made once and opened for the main window's current
// station. The program connects the signals to its message panel, its help and its shell.
class StationCommunication final : public QObject
{
    Q_OBJECT

public:
    StationCommunication(data::TZUVA_DM &dm, app::Prompter &prompter, StationCursor cursor, QWidget *dialogParent);
    ~StationCommunication() override;

    RequestDialog *requestDialog() const { return m_request; }
    ParamEditor *paramEditor() const { return m_editor; }
    StationDialog *stationDialog() const { return m_station; }

    // Admin menu "Slanje zahtjeva stanici": the request dialog for the current station, modal.
    void openRequestDialog();
    // Admin menu "Podaci stanice": the station parameters dialog, modal.
    void openStationDialog();
    // The current station changed in the main window (the station dialog follows while open).
    void currentStationChanged();
    void setAdministrator(bool administrator);

signals:
    void message(const QString &text);
    void helpRequested(int topic);
    // Close the documentation window before a dialog opens.
    void documentationCloseRequested();
    // A request was forwarded: show the service's next message.
    void serviceMessageArmed();

private:
    data::TZUVA_DM &m_dm;
    app::Prompter &m_prompter;
    StationCursor m_cursor;
    QWidget *m_parent;
    RequestDialog *m_request;
    ParamEditor *m_editor;
    StationDialog *m_station;
};

} // namespace zuva::station
