#pragma once

#include "core/data/dataset.h"
#include "core/data/result.h"

#include <QWidget>

#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QToolBar;

namespace zuva::app {
class UserPanel;
}
namespace zuva::data {
class TZUVA_DM;
}

namespace zuva::admin {

class HourDialog;

// The notification part of the tab "Korisnik/Dojava": the current user's telephone, e-mail,
// counters and collective notification (KORISNICI), and the station notification of the PRAVA row
// chosen with the station navigator. Every change is saved at once through the data module; filling
// the controls from a row never saves.
class NotificationPanel final : public QWidget
{
    Q_OBJECT

public:
    NotificationPanel(data::TZUVA_DM &dm, app::UserPanel &users, QWidget *parent = nullptr);
    ~NotificationPanel() override;

    // The station list for the user whose record is current (after a login, a user change, entering the tab).
    void reloadStations();
    int stationRow() const { return m_row; }
    void setStationRow(int row);
    data::Dataset &stationList() { return m_list; }
    // Refills every control from the current rows.
    void fill();

    // Controls only an administrator may use (voltage and alarm boxes, voltage limit, counters).
    QList<QWidget *> administratorControls() const;
    HourDialog &hourDialog() { return *m_hours; }
    // The longest comment KORISNICI "komentar" holds.
    static constexpr int kCommentLength = 500;

    QCheckBox *flagBox(int bit) const { return m_flags[size_t(bit)]; }
    QButtonGroup *emailTypeGroup() const { return m_emailType; }
    QButtonGroup *collectiveGroup() const { return m_collective; }
    QLineEdit *regularHoursBox() const { return m_regularHours; }
    QLineEdit *limitHoursBox() const { return m_limitHours; }
    QLineEdit *collectiveHoursBox() const { return m_collectiveHours; }

signals:
    // A statement's result or a refused value, for the status bar.
    void message(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildUserPart();
    QWidget *buildStationPart();
    QLineEdit *numberField(const char *name, const char *column, int width);
    QLineEdit *hourBox(const char *name);
    int userRow() const;
    QVariant userValue(const char *column) const;
    QVariant stationValue(const char *column) const;
    void saveUser(const QString &column, const QVariant &value);
    void saveStation(const QList<QPair<QString, QVariant>> &values);
    void flagsClicked();
    void fieldEdited(QLineEdit *field);
    void userFieldEdited(QLineEdit *field);
    void editHours(QLineEdit *box);
    void editComment();
    void report(const QList<data::Result> &results);

    data::TZUVA_DM &m_dm;
    app::UserPanel &m_users;
    data::Dataset m_list{ QStringLiteral("dojavaStanica") };
    int m_row = -1;
    bool m_filling = false;
    HourDialog *m_hours;

    QLabel *m_userName = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_sentSms = nullptr;
    QLineEdit *m_sentEmail = nullptr;
    QButtonGroup *m_collective = nullptr;
    QLineEdit *m_collectiveHours = nullptr;
    QLabel *m_collectiveHoursLabel = nullptr;

    QToolBar *m_navigator = nullptr;
    QLabel *m_station = nullptr;
    std::array<QCheckBox *, 8> m_flags{};
    QList<QLineEdit *> m_numbers;
    QLineEdit *m_voltage = nullptr;
    QLineEdit *m_regularHours = nullptr;
    QLineEdit *m_limitHours = nullptr;
    QLabel *m_regularHoursLabel = nullptr;
    QLabel *m_limitHoursLabel = nullptr;
    QCheckBox *m_discharge = nullptr;
    QButtonGroup *m_emailType = nullptr;
    QWidget *m_stationPart = nullptr;
    QWidget *m_comment = nullptr; // the user panel's comment (its viewport takes the double click)
};

} // namespace zuva::admin
