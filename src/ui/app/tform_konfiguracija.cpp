/*
 * Shows the connection settings of a TPrijemParam record as editable fields and hands them to a
 * SettingsStore when the dialog closes. The constructor only builds the widgets; showEvent()
 * copies the record in through fillFromRecord(). Closing runs through done(), which calls save(),
 * and that reads the widgets back with fieldsRecord(). These steps share m_saved: showing clears
 * it and saving sets it, so one showing is written once. The password fields are emptied after the
 * save, so a later showing depends on being filled again.
 */
#include "ui/app/tform_konfiguracija.h"

#include "core/app/settingsstore.h"
#include "ui/app/prompter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zuva::app {

namespace {
QLineEdit *edit(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

template <typename W> W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Character code 42 is the asterisk, which replaces the style's own masking character. The style
// sheet acts while a masking echo mode is set, so switching the field to Normal shows plain text
// without touching the sheet.
void maskWithStars(QLineEdit *e)
{
    e->setEchoMode(QLineEdit::Password);
    e->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}
} // namespace

TForm_konfiguracija::TForm_konfiguracija(SettingsStore &store, TPrijemParam &params, QWidget *parent)
    : QDialog(parent)
    , m_store(store)
    , m_params(params)
{
    setObjectName(QStringLiteral("TForm_konfiguracija"));
    setWindowTitle(QStringLiteral("Konfiguracija"));
    setModal(true);
    buildLayout();
}

// Creates every widget the class points to, directly or through certificateRow(). The member
// pointers have no initial value, so fillFromRecord() and fieldsRecord() may run only after this.
void TForm_konfiguracija::buildLayout()
{
    // ZUVA TCP servis
    auto *service = named(new QGroupBox(QStringLiteral("ZUVA TCP servis"), this), "gbServis");
    m_ip = edit("edIP", service);
    m_port = edit("edTCPPort", service);
    m_timeout = edit("edTimeout", service);
    // Two characters make 99 the largest number of seconds that can be typed. The record holds
    // milliseconds; timeoutFieldText() and timeoutFromFieldText() convert between the two.
    m_timeout->setMaxLength(2);
    m_timeout->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    m_http = named(new QCheckBox(QStringLiteral("koristi HTTP protokol"), service), "cbHttp");
    m_web = named(new QCheckBox(QStringLiteral("koristi WEB protokol"), service), "cbWeb");
    m_ssl = named(new QCheckBox(QStringLiteral("SSL veza"), service), "cbSsl");
    m_ssl->setToolTip(displayText(
        QStringLiteral("Povezivanje korištenjem sigurnosne SSL veze,\r\nobavezno za povezivanje preko Interneta.\r\n"
                       "Na računalu moraju biti instalirani SSL driver-i (OpenSSL).")));
    m_always = named(new QCheckBox(QStringLiteral("Održavati vezu s TCP servisom i za vrijeme lokalne veze"), service),
        "cbUvijekTcp");
    {
        auto *timeoutRow = new QHBoxLayout;
        timeoutRow->addWidget(m_timeout);
        timeoutRow->addWidget(new QLabel(QStringLiteral("sekundi"), service));
        timeoutRow->addStretch(1);
        auto *form = new QFormLayout;
        form->addRow(QStringLiteral("IP adresa"), m_ip);
        form->addRow(QStringLiteral("TCP Port:"), m_port);
        form->addRow(QStringLiteral("Timeout:"), timeoutRow);
        auto *v = new QVBoxLayout(service);
        v->addLayout(form);
        v->addWidget(m_http);
        v->addWidget(m_web);
        v->addWidget(m_ssl);
        // certificateRow() also sets m_certificate and m_chooseCertificate, so it has to run
        // before the connections below that use them.
        v->addWidget(certificateRow(service));
        v->addWidget(m_always);
    }
    // These connections act on a change of the box; fillFromRecord() sets the first state itself.
    // Hiding the web box does not uncheck it, so its value is still saved while HTTP is off.
    connect(m_http, &QCheckBox::toggled, m_web, &QWidget::setVisible);
    connect(m_ssl, &QCheckBox::toggled, m_certificate, &QWidget::setEnabled);
    connect(m_ssl, &QCheckBox::toggled, m_chooseCertificate, &QWidget::setEnabled);

    // Identifikacija korisnika
    auto *ident = named(new QGroupBox(QStringLiteral("Identifikacija korisnika"), this), "gbIdentifikacija");
    m_userName = edit("edNaziv", ident);
    m_userPassword = edit("edLozinka", ident);
    maskWithStars(m_userPassword);
    m_showPassword = named(new QCheckBox(QStringLiteral("pokaži lozinku"), ident), "cbPokaziLozinku");
    {
        auto *form = new QFormLayout(ident);
        form->addRow(QStringLiteral("Naziv:"), m_userName);
        form->addRow(QStringLiteral("Lozinka:"), m_userPassword);
        form->addRow(QString(), m_showPassword);
    }
    connect(m_showPassword, &QCheckBox::toggled, this,
        [this](bool on) { m_userPassword->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });

    // Povezivanje na ZUVA bazu podataka
    auto *how = named(new QGroupBox(QStringLiteral(" Povezivanje na ZUVA bazu podataka "), this), "gbPovezivanje");
    // Radio buttons exclude each other among the children of one parent. This pair sits in its own
    // group box and the database type pair in another, so a choice in one leaves the other alone.
    m_viaService = named(new QRadioButton(QStringLiteral("Preko ZUVA TCP servisa"), how), "rbServis");
    m_viaLan = named(new QRadioButton(QStringLiteral("Preko lokalne mreže"), how), "rbLokalnaMreza");
    {
        auto *v = new QVBoxLayout(how);
        v->addWidget(m_viaService);
        v->addWidget(m_viaLan);
    }

    // Baza u lokalnoj mreži
    auto *lan = named(new QGroupBox(QStringLiteral("Baza u lokalnoj mreži"), this), "gbBaza");
    m_dbHost = edit("edServer", lan);
    m_dbPort = edit("edPort", lan);
    m_dbPort->setToolTip(QStringLiteral("TCP port database servera, samo za Firebird server"));
    m_dbName = edit("edBaza", lan);
    m_dbName->setToolTip(displayText(
        QStringLiteral("Naziv ZUVA baze kojoj se pristupa,\r\nza Firebird server puna putanja do datoteke baze")));
    m_dbUser = edit("edAdmin", lan);
    m_dbPassword = edit("edAdminLozinka", lan);
    maskWithStars(m_dbPassword);
    auto *kind = named(new QGroupBox(QStringLiteral(" Tip baze podataka "), lan), "gbTipBaze");
    m_sqlServer = named(new QRadioButton(QStringLiteral("MS SQL Server"), kind), "rbSqlServer");
    m_firebird = named(new QRadioButton(QStringLiteral("Firebird"), kind), "rbFirebird");
    {
        auto *h = new QHBoxLayout(kind);
        h->addWidget(m_sqlServer);
        h->addWidget(m_firebird);
    }
    m_charset = edit("edKarakterSet", lan);
    m_charset->setText(QStringLiteral("WIN1250"));
    // The field shows a fixed value: neither fillFromRecord() nor fieldsRecord() touches it.
    m_charset->setEnabled(false);
    auto *note = named(
        new QLabel(displayText(QStringLiteral("Za pristup serveru baze u lokalnoj mreži mora na vatrozidu\r\n"
                                              "biti omogućen TCP port 1433 (SQL Server), odnosno 3050 (Firebird).")),
            lan),
        "lbVatrozid");
    {
        auto *form = new QFormLayout;
        form->addRow(QStringLiteral("IP adresa servera:"), m_dbHost);
        form->addRow(QStringLiteral("Port:"), m_dbPort);
        form->addRow(QStringLiteral("Baza:"), m_dbName);
        form->addRow(QStringLiteral("Admin:"), m_dbUser);
        form->addRow(QStringLiteral("Lozinka:"), m_dbPassword);
        form->addRow(QStringLiteral("Karakter set:"), m_charset);
        auto *v = new QVBoxLayout(lan);
        v->addLayout(form);
        v->addWidget(kind);
        v->addWidget(note);
    }
    m_dbName->setMinimumWidth(fontMetrics().horizontalAdvance(u'x') * 40);

    m_ok = named(new QPushButton(QStringLiteral("OK"), this), "btnOK");
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *left = new QVBoxLayout;
    left->addWidget(service);
    left->addWidget(ident);
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(how);
    right->addWidget(lan);
    right->addStretch(1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    auto *main = new QVBoxLayout(this);
    main->addLayout(columns);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize); // fixed size, as a dialog of fields
}

// The service's certificate (or its authority's) when the system does not trust it, for instance
// a centre's own self-signed one; under "SSL veza", to which it belongs.
QWidget *TForm_konfiguracija::certificateRow(QWidget *parent)
{
    auto *row = named(new QWidget(parent), "wCertifikat");
    m_certificate = edit("edCertifikat", row);
    m_certificate->setToolTip(displayText(
        QStringLiteral("Datoteka s certifikatom ZUVA servisa ili izdavača koji ga je potpisao (PEM ili DER),\r\n"
                       "kad ga sustav ne poznaje (npr. vlastiti certifikat centra).\r\n"
                       "Prazno: vrijede samo certifikati koje sustav poznaje.")));
    m_certificate->setPlaceholderText(QStringLiteral("certifikati sustava"));
    m_chooseCertificate = named(new QPushButton(QStringLiteral("..."), row), "btnCertifikat");
    m_chooseCertificate->setToolTip(QStringLiteral("Odabir datoteke certifikata"));
    m_chooseCertificate->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    connect(m_chooseCertificate, &QPushButton::clicked, this, &TForm_konfiguracija::chooseCertificate);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(QStringLiteral("Certifikat:"), row));
    h->addWidget(m_certificate, 1);
    h->addWidget(m_chooseCertificate);
    return row;
}

void TForm_konfiguracija::chooseCertificate()
{
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Certifikat ZUVA servisa"),
        m_certificate->text(), QStringLiteral("Certifikati (*.crt *.pem *.cer *.der);;Sve datoteke (*)"));
    // Cancelling returns an empty string and leaves the field as it was, so going back to the
    // system certificates means clearing the field by hand.
    if (!file.isEmpty())
        m_certificate->setText(QDir::toNativeSeparators(file));
}

void TForm_konfiguracija::fillFromRecord()
{
    const TPrijemParam &p = m_params;
    m_ip->setText(p.serviceHost);
    m_port->setText(p.servicePort);
    m_timeout->setText(timeoutFieldText(p.timeoutMs));
    m_http->setChecked(p.http);
    m_web->setChecked(p.web);
    // toggled is emitted on a change of state only. A new box is unchecked, so with p.http false
    // setChecked() above emits nothing and the web box would stay visible without this line. The
    // certificate field and its button are set directly below for the same reason.
    m_web->setVisible(p.http);
    m_ssl->setChecked(p.ssl);
    m_certificate->setText(p.serviceCaCertificate);
    m_certificate->setEnabled(p.ssl);
    m_chooseCertificate->setEnabled(p.ssl);
    m_always->setChecked(p.alwaysService);
    m_userName->setText(p.userName);
    m_userPassword->setText(p.userPassword);
    // A password left revealed in an earlier showing starts masked again. The echo mode is set
    // directly too, since unchecking an unchecked box does not call the connected lambda.
    m_showPassword->setChecked(false);
    m_userPassword->setEchoMode(QLineEdit::Password);
    (p.localDatabase ? m_viaLan : m_viaService)->setChecked(true);
    m_dbHost->setText(p.databaseHost);
    m_dbPort->setText(p.databasePort);
    m_dbName->setText(p.databaseName);
    m_dbUser->setText(p.databaseUser);
    m_dbPassword->setText(p.databasePassword);
    (p.sqlServer ? m_sqlServer : m_firebird)->setChecked(true);
}

TPrijemParam TForm_konfiguracija::fieldsRecord() const
{
    // Starts from a copy of the record, so a value without a field here keeps what the record
    // holds instead of being reset on saving.
    TPrijemParam f = m_params;
    f.serviceHost = m_ip->text();
    f.servicePort = m_port->text();
    f.timeoutMs = timeoutFromFieldText(m_timeout->text());
    f.http = m_http->isChecked();
    f.web = m_web->isChecked();
    f.ssl = m_ssl->isChecked();
    // Blanks alone count as empty here. The passwords, in contrast, are taken exactly as typed.
    f.serviceCaCertificate = m_certificate->text().trimmed();
    f.alwaysService = m_always->isChecked();
    f.userName = m_userName->text();
    f.userPassword = m_userPassword->text();
    // Each radio pair is stored as one flag. With neither button checked, as before the first
    // fill, the result is the TCP service and SQL Server.
    f.localDatabase = m_viaLan->isChecked();
    f.databaseHost = m_dbHost->text();
    f.databasePort = m_dbPort->text();
    f.databaseName = m_dbName->text();
    f.databaseUser = m_dbUser->text();
    f.databasePassword = m_dbPassword->text();
    f.sqlServer = !m_firebird->isChecked();
    return f;
}

void TForm_konfiguracija::showEvent(QShowEvent *event)
{
    // Cleared so that done() saves again even if an earlier showing was saved. Filling the fields
    // replaces what that showing left behind, including the emptied passwords.
    m_saved = false;
    fillFromRecord();
    QDialog::showEvent(event);
}

void TForm_konfiguracija::save()
{
    // fieldsRecord() is evaluated before the call, while the password fields still hold their
    // text; clearing them earlier would store empty passwords.
    m_store.saveSettings(m_params, fieldsRecord());
    m_saved = true;
    // The fields clear their copies of the passwords once they are in the record.
    m_userPassword->clear();
    m_dbPassword->clear();
    emit saved(m_store.problems());
}

// OK, Escape and the window's close button end up here through accept() and reject(). The m_saved
// test matters because a second pass would read the cleared password fields and write empty
// passwords. The save comes before QDialog::done() sets the result and hides the dialog, so a
// rejected dialog has been saved just the same.
void TForm_konfiguracija::done(int result)
{
    if (!m_saved)
        save();
    QDialog::done(result);
}

} // namespace zuva::app
