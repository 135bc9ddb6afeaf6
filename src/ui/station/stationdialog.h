#pragma once

#include "core/admin/hourmask.h"
#include "core/station/requestsend.h"
#include "ui/station/stationcommunication.h"

#include <QDialog>
#include <QHash>

#include <functional>
#include <initializer_list>
#include <optional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace zuva::data {
class MemTableModel;
}

namespace zuva::station {

class ParamEditor;
class RequestDialog;
class StationFields;

// The station parameters dialog "Podaci stanice  \"…\"" (TForm5): the station record of the main
// window's current row on five tabs (the station, the logger's working parameters, the SEBA
// channel mapping, the parameters of other electronics, a Telit memo), its status summary and
// send log, the request dialog and the parameter editor, and saving through the data module.
class StationDialog final : public QDialog
{
    Q_OBJECT

public:
    enum Tab { TabStanica = 0, TabXvd, TabSeba, TabXvdOther, TabTelit };

    StationDialog(data::TZUVA_DM &dm, app::Prompter &prompter, StationCursor cursor, RequestDialog &request,
        ParamEditor &editor, QWidget *parent = nullptr);
    ~StationDialog() override;

    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // The hour dialog (tests answer instead).
    using HourChooser
        = std::function<std::optional<QString>(const QString &title, admin::HourStringKind kind, const QString &stored)>;
    void setHourChooser(HourChooser chooser) { m_hours = std::move(chooser); }
    void setAdministrator(bool administrator);

    // Loads the current station and its status summary; false (after a box) when there is none.
    bool prepare();
    // prepare(), then shown modally.
    int openModal();
    // The current station changed (navigator, or the main window's list).
    void loadCurrent();

    // "Spremi promjene" / "Poništi promjene".
    bool save();
    void cancelChanges();
    // The navigator: first, previous, next, last.
    void moveTo(int row);

    // "Slanje zahtjeva stanici" and "Pokaži kompletne parametre".
    void openRequest();
    void openParamEditor();
    // "Postavi sate dojave" and "Postavi sate zahtjeva za dojavu".
    void chooseNotifyHours();
    void chooseRequestHours();

    QTabWidget *tabs() const { return m_tabs; }
    QWidget *field(const QString &column) const;
    QPlainTextEdit *sendLog() const { return m_sendLog; }
    QPlainTextEdit *statistics() const { return m_statistics; }
    QCheckBox *gsmAlwaysOn() const { return m_gsmAlwaysOn; }
    QCheckBox *showAllSeba() const { return m_showAllSeba; }
    QTableView *sebaView() const { return m_sebaView; }
    QLineEdit *parametersName() const { return m_paramName; }
    QLineEdit *lastTermPlain() const { return m_lastTermPlain; }
    bool recordChanged() const { return m_changed; }
    const StationContacts &contacts() const { return m_contacts; }

    void reject() override;

signals:
    void message(const QString &text);
    void helpRequested(int topic);

private:
    QWidget *buildStationTab();
    QWidget *buildXvdTab();
    QWidget *buildSebaTab();
    QWidget *buildOtherTab();
    // Fields of channel 1 and channel 2 side by side (the second column follows "br_kanala").
    struct ChannelPair
    {
        const char *label;
        const char *first;
        const char *second;
        int maxLength;
    };
    QGridLayout *channelPairs(
        QWidget *page, const QString &first, const QString &second, std::initializer_list<ChannelPair> rows);
    QLineEdit *lineField(const QString &column, int maxLength = 0, bool readOnly = false, int decimals = -1);
    void showRecord();
    void runStatus();
    void reloadSeba();
    void setHourField(const QString &column, const QString &value);
    void appendLog(const QStringList &lines);
    bool postPending();

    data::TZUVA_DM &m_dm;
    app::Prompter &m_prompter;
    StationCursor m_cursor;
    RequestDialog &m_request;
    ParamEditor &m_editor;
    std::function<QDateTime()> m_clock;
    HourChooser m_hours;
    StationFields *m_fields;
    StationContacts m_contacts;
    bool m_changed = false;
    bool m_admin = false;
    qint64 m_xvd = -1;

    QTabWidget *m_tabs = nullptr;
    QPlainTextEdit *m_sendLog = nullptr;
    QPlainTextEdit *m_statistics = nullptr;
    QPlainTextEdit *m_pending = nullptr;
    QCheckBox *m_gsmAlwaysOn = nullptr;
    QCheckBox *m_showAllSeba = nullptr;
    QTableView *m_sebaView = nullptr;
    data::MemTableModel *m_sebaModel = nullptr;
    QLineEdit *m_paramName = nullptr;
    QLineEdit *m_lastTermStored = nullptr;
    QLineEdit *m_lastTermPlain = nullptr;
    QList<QWidget *> m_channel2;
    QList<QWidget *> m_adminOnly;
    QList<QLineEdit *> m_adminEditable;
};

} // namespace zuva::station
