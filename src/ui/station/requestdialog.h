#pragma once

#include "core/app/prijemparam.h"
#include "core/station/request.h"
#include "core/station/requestsend.h"
#include "core/station/stationrecord.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zuva::app {
class Prompter;
}
namespace zuva::data {
class Dataset;
class TZUVA_DM;
} // namespace zuva::data

namespace zuva::station {

// The dialog "Slanje zahtjeva stanici" (TForm_gprs): composes a command for one station, shows it
// in an editable field and on OK either forwards it through the service to the connected station
// or queues it in POSLATI_STANICI. Every text comes from the station core (request.h,
// requestsend.h); the dialog keeps the inputs and shows what the core builds from them.
class RequestDialog final : public QDialog
{
    Q_OBJECT

public:
    RequestDialog(data::TZUVA_DM &dm, app::Prompter &prompter, QWidget *parent = nullptr);
    ~RequestDialog() override;

    // The station the next sending is for: its record (row `row` of `stations`, the dataset whose
    // delta handler writes the cleared pending-SMS fields), and its last contacts as the status
    // summary found them (unset when nobody was logged in). Resets the inputs as on showing.
    void openFor(data::Dataset &stations, int row, const StationCommandRecord &station,
        const StationContacts &contacts);
    // The local clock (tests set their own).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // The command field as it stands.
    QString commandText() const;
    RequestInputs inputs() const { return m_inputs; }
    SendChannelMode sendChannel() const;
    const SendOutcome &lastOutcome() const { return m_outcome; }

    // Controls by their captions, for tests and the screenshots.
    void chooseKind(RequestKind kind);
    QLineEdit *commandField() const { return m_command; }
    QLineEdit *dayCountField() const { return m_dayCount; }
    QLineEdit *portField() const { return m_port; }
    QDateEdit *dateField() const { return m_date; }
    QDateEdit *fromDateField() const { return m_fromDate; }
    QButtonGroup *channelGroup() const { return m_channel; }
    QButtonGroup *sendChannelGroup() const { return m_sendChannel; }
    QButtonGroup *presetGroup() const { return m_preset; }
    QCheckBox *checkBox(const QString &caption) const;
    QPushButton *okButton() const { return m_ok; }
    QWidget *gprsPanel() const;

    // OK: sends (or not), then closes.
    void accept() override;

signals:
    // Lines for the send log (title, message, result), in order.
    void logged(const QStringList &lines);
    // A forwarded request: the service's next message is worth showing (30 seconds).
    void serviceMessageArmed();
    // "Pomoć": the documentation window on a help topic (70).
    void helpRequested(int topic);

private:
    void buildUi();
    QWidget *buildInputs();
    QWidget *buildGprsPanel();
    void resetInputs(RequestKind kind);
    void showForKind();
    void readGprsFields();
    void writeGprsFields();
    void rebuild();
    void applyPreset(int preset);
    QDate today() const;

    data::TZUVA_DM &m_dm;
    app::Prompter &m_prompter;
    std::function<QDateTime()> m_clock;
    data::Dataset *m_stations = nullptr;
    int m_row = -1;
    StationCommandRecord m_station;
    StationContacts m_contacts;
    RequestInputs m_inputs;
    bool m_kindChosen = false;
    bool m_filling = false;
    SendOutcome m_outcome;

    QButtonGroup *m_kind = nullptr;
    QLabel *m_dateLabel = nullptr;
    QDateEdit *m_date = nullptr;
    QDateEdit *m_fromDate = nullptr;
    QLabel *m_dayCountLabel = nullptr;
    QLineEdit *m_dayCount = nullptr;
    QGroupBox *m_channelBox = nullptr;
    QButtonGroup *m_channel = nullptr;
    QButtonGroup *m_sendChannel = nullptr;
    QGroupBox *m_gprsBox = nullptr;
    QButtonGroup *m_preset = nullptr;
    QLineEdit *m_apn = nullptr;
    QLineEdit *m_server = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_port = nullptr;
    QCheckBox *m_reportAfter = nullptr;
    QCheckBox *m_forceOld = nullptr;
    QCheckBox *m_forceNew = nullptr;
    QCheckBox *m_alwaysQueue = nullptr;
    QLineEdit *m_command = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace zuva::station
