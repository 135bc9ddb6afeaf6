#pragma once

#include "core/data/login.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QTableView;
class QTextEdit;
class QToolBar;
class QVBoxLayout;

namespace zuva::data {
class Dataset;
class MemTableModel;
} // namespace zuva::data

namespace zuva::app {

// The user part of the tab "Korisnik/Dojava": the current user record's fields, the rights group
// " Prava korisnika " with the access-rights boxes, the users grid (administrators) and the record
// navigator (other users). The notification settings live in notificationArea().
//
// The panel shows the current row of the user dataset; moving to another row emits
// currentRowChanged(), which the shell turns into the user-record scroll.
class UserPanel final : public QWidget
{
    Q_OBJECT

public:
    explicit UserPanel(data::Dataset &users, QWidget *parent = nullptr);

    int currentRow() const { return m_row; }
    void setCurrentRow(int row);
    // Refills the fields from the current row (after a reload or a change behind the panel's back).
    void showRecord();

    void setAdministrator(bool admin);
    // An administrator browsing all users moves with the navigator too.
    void setBrowsingAll(bool on);
    QToolBar *navigator() const { return m_navigator; }

    data::RightsBoxes rightsBoxes() const;
    void setRightsBoxes(const data::RightsBoxes &boxes);

    QWidget *notificationArea() const { return m_notificationArea; }
    data::MemTableModel *model() const { return m_model; }

signals:
    void currentRowChanged(int row);
    void rightsBoxClicked();
    // A field was changed by the user and written into the row (not posted yet).
    void recordEdited(int row);

private:
    QLineEdit *addField(const char *name, const char *column);
    void fieldEdited(QLineEdit *field);
    void flagBoxClicked(QCheckBox *box, const QString &column);
    int column(const QString &name) const;
    void hideSecretColumns();

    data::Dataset &m_users;
    data::MemTableModel *m_model;
    int m_row = -1;
    bool m_filling = false;
    bool m_administrator = false;
    bool m_browsingAll = false;

    QTableView *m_grid;
    QToolBar *m_navigator;
    QLineEdit *m_name;
    QLineEdit *m_password;
    QLineEdit *m_affiliation;
    QLineEdit *m_address;
    QTextEdit *m_comment;
    QGroupBox *m_rightsGroup;
    QCheckBox *m_admin;
    QCheckBox *m_program;
    QCheckBox *m_rightDatabase;
    QCheckBox *m_rightWeb;
    QCheckBox *m_rightTransfer;
    QCheckBox *m_rightNotify;
    QCheckBox *m_rightAdmin;
    QWidget *m_notificationArea;
    QList<QWidget *> m_adminOnly;
};

} // namespace zuva::app
