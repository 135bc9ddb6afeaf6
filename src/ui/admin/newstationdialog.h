#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zuva::data {
class TZUVA_DM;
}

namespace zuva::admin {

// "Dodavanje nove stanice": code and name, "Dodaj", and one message line for the outcome.
class NewStationDialog final : public QDialog
{
    Q_OBJECT

public:
    NewStationDialog(data::TZUVA_DM &dm, QWidget *parent = nullptr);

    // Empty fields, message line hidden; the station will belong to userCode.
    void openFor(int userCode);

    QLineEdit *codeField() const { return m_code; }
    QLineEdit *nameField() const { return m_name; }
    QPushButton *addButton() const { return m_add; }
    QLabel *messageLine() const { return m_message; }

signals:
    void stationAdded(int code);

private:
    void add();

    data::TZUVA_DM &m_dm;
    int m_userCode = -1;
    QLineEdit *m_code;
    QLineEdit *m_name;
    QPushButton *m_add;
    QLabel *m_message;
};

} // namespace zuva::admin
