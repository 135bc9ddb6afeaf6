#pragma once

#include "core/data/dataset.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace zuva::app {
class Prompter;
}
namespace zuva::data {
class TZUVA_DM;
}

namespace zuva::admin {

// "Dodavanje stanice korisniku": the current user's stations (the latest-data list) on the left,
// the stations he does not have on the right; "Dodaj" gives one (both channels of a two-channel
// station), "Izbaci" takes one away, "Obriši stanicu" deletes a station from the system after two
// questions. Every statement's result goes to message().
class StationUserDialog final : public QDialog
{
    Q_OBJECT

public:
    // reloadLatestData reloads the latest-data list (dm.ZadnjiPodaci) for the user.
    StationUserDialog(data::TZUVA_DM &dm, app::Prompter &prompter, std::function<void(int userCode)> reloadLatestData,
        QWidget *parent = nullptr);

    // Opens the window for a user (code and name), lists loaded.
    void openFor(int userCode, const QString &userName);
    void reloadLists();

    QTableWidget *userList() const { return m_userList; }
    QTableWidget *availableList() const { return m_available; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *removeButton() const { return m_remove; }
    QPushButton *deleteButton() const { return m_delete; }

signals:
    void message(const QString &text);
    void helpRequested(int topic);

private:
    void add();
    void remove();
    void deleteStation();

    data::TZUVA_DM &m_dm;
    app::Prompter &m_prompter;
    std::function<void(int)> m_reloadLatestData;
    data::Dataset m_stations{ QStringLiteral("raspolozive") };
    int m_userCode = -1;
    QLabel *m_user;
    QTableWidget *m_userList;
    QTableWidget *m_available;
    QPushButton *m_add;
    QPushButton *m_remove;
    QPushButton *m_delete;
};

} // namespace zuva::admin
