#pragma once

#include "core/app/prijemparam.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QPushButton;

namespace zuva::app {

class SettingsStore;

// The configuration dialog "Konfiguracija": every connection setting of the profile. It is filled
// from the record when shown; closing it in any way (OK, the window's close button, Escape) writes
// the fields into the profile and reads them back into the record: there is no way to leave
// without saving.
class TForm_konfiguracija final : public QDialog
{
    Q_OBJECT

public:
    TForm_konfiguracija(SettingsStore &store, TPrijemParam &params, QWidget *parent = nullptr);

    // The record as the fields say, with the dialog's conversions (timeout text in seconds).
    TPrijemParam fieldsRecord() const;
    void fillFromRecord();

    void done(int result) override;

signals:
    // After SaveSettings; problems are the store's texts for the message panel.
    void saved(const QStringList &problems);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    QWidget *certificateRow(QWidget *parent);
    void chooseCertificate();
    void save();

    SettingsStore &m_store;
    TPrijemParam &m_params;
    bool m_saved = true; // until shown: a dialog never shown has nothing to save

    QLineEdit *m_ip;
    QLineEdit *m_port;
    QLineEdit *m_timeout;
    QCheckBox *m_http;
    QCheckBox *m_web;
    QCheckBox *m_ssl;
    QLineEdit *m_certificate;
    QPushButton *m_chooseCertificate;
    QCheckBox *m_always;
    QLineEdit *m_userName;
    QLineEdit *m_userPassword;
    QCheckBox *m_showPassword;
    QRadioButton *m_viaService;
    QRadioButton *m_viaLan;
    QLineEdit *m_dbHost;
    QLineEdit *m_dbPort;
    QLineEdit *m_dbName;
    QLineEdit *m_dbUser;
    QLineEdit *m_dbPassword;
    QRadioButton *m_sqlServer;
    QRadioButton *m_firebird;
    QLineEdit *m_charset;
    QPushButton *m_ok;
};

} // namespace zuva::app
