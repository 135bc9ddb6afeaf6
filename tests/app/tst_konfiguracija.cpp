// The configuration dialog driven as a user drives it: typing, clicking, closing.
#include "core/app/installation.h"
#include "core/app/settingsstore.h"
#include "ui/app/tform_konfiguracija.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace zuva::app;

namespace {
// Drives the configuration dialog with mouse and key events and compares three places afterwards:
// the widgets, the parameter record and the ini file. Each test builds its own fixture, whose
// store, record and dialog share one temporary directory, so no test sees another's settings. A
// test opens the dialog, changes fields and closes it, and the values are saved on closing.
// Several tests then open the same dialog object again to see that it is filled anew from the
// record.
struct Fixture
{
    // The order of these members matters, since they are built from top to bottom and destroyed in
    // reverse. The ini path needs the directory, the store needs the ini, and the dialog needs the
    // store and the record. The directory is removed last, after its users are gone.
    QTemporaryDir dir;
    QSettings ini { dir.filePath(QStringLiteral("ZUVA_prog.ini")), QSettings::IniFormat };
    SettingsStore store { ini, dir.filePath(QStringLiteral("ZUVA_prog.key")), CommandLine {} };
    TPrijemParam params;
    TForm_konfiguracija dialog { store, params };

    Fixture()
    {
        // Defaults go in before the profile is read. The ini file is new at this point, so the
        // tests start from the built-in values.
        setDefaults(params, InstallationSettings::builtIn(), {}, dir.path() + u'/');
        store.loadSettings(params);
    }
    // Finds a child by type and object name. A missing widget ends the run through qFatal, so
    // callers use the result without a null check.
    template <typename W> W *w(const char *name)
    {
        auto *x = dialog.findChild<W *>(QString::fromLatin1(name));
        if (!x)
            qFatal("no widget %s", name);
        return x;
    }
    // Can be called again after a close. The result must be checked, because the clicks and
    // visibility checks that follow need a window that is really on screen.
    bool open()
    {
        dialog.show();
        return QTest::qWaitForWindowExposed(&dialog);
    }
    // Replaces the text with key events instead of setText, so the field treats it as typing. With
    // a length limit of 2, typing "123" leaves "12". An empty text sends no further keys and
    // leaves the field cleared.
    void retype(const char *name, const QString &text)
    {
        QLineEdit *e = w<QLineEdit>(name);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    }
    // Check and radio boxes take clicks on their mark and caption, not on the empty rest of the row.
    void click(const char *name)
    {
        // The common base class lets one helper serve push buttons, check boxes and radio buttons.
        // A null QPoint makes QTest click the centre, which suits a push button; the other two are
        // clicked 8 pixels from the left at half height.
        QAbstractButton *b = w<QAbstractButton>(name);
        const bool mark = qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b);
        QTest::mouseClick(b, Qt::LeftButton, {}, mark ? QPoint(8, b->height() / 2) : QPoint());
    }
    // Reads from the same QSettings object the store writes to, under the "Pregled" group. A
    // missing key gives an invalid variant, which converts to 0 or an empty string.
    QVariant stored(const char *key) { return ini.value(QStringLiteral("Pregled/") + QString::fromLatin1(key)); }
};
} // namespace

class TestKonfiguracija : public QObject
{
    Q_OBJECT

private slots:
    void showsTheRecord();
    void httpShowsWebBox();
    void showPasswordUnmasks();
    void timeoutConversion_data();
    void timeoutConversion();
    void everyWayOfClosingSaves_data();
    void everyWayOfClosingSaves();
    void choicesAreSaved();
    void certificateIsSaved();
    void hints();
    void fixedSize();
};

void TestKonfiguracija::showsTheRecord()
{
    Fixture f;
    // The record is changed after the dialog was built but before it is shown, so these checks
    // also prove that the fields are filled on opening. The record holds milliseconds and the
    // field shows seconds: 12000 becomes "12".
    f.params.timeoutMs = 12000;
    f.params.http = false;
    f.params.localDatabase = true;
    QVERIFY(f.open());
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Konfiguracija"));
    QCOMPARE(f.w<QLineEdit>("edIP")->text(), InstallationSettings::builtIn().serviceHost);
    QCOMPARE(f.w<QLineEdit>("edTCPPort")->text(), QStringLiteral("9099"));
    QCOMPARE(f.w<QLineEdit>("edTimeout")->text(), QStringLiteral("12"));
    QCOMPARE(f.w<QLineEdit>("edNaziv")->text(), QStringLiteral("zuvakorisnik"));
    QCOMPARE(f.w<QLineEdit>("edLozinka")->text(), QStringLiteral("bramblewick"));
    QCOMPARE(f.w<QLineEdit>("edLozinka")->echoMode(), QLineEdit::Password);
    QCOMPARE(f.w<QLineEdit>("edAdminLozinka")->echoMode(), QLineEdit::Password);
    QVERIFY(f.w<QRadioButton>("rbLokalnaMreza")->isChecked());
    QVERIFY(f.w<QRadioButton>("rbSqlServer")->isChecked());
    QCOMPARE(f.w<QLineEdit>("edKarakterSet")->text(), QStringLiteral("WIN1250"));
    QVERIFY(!f.w<QLineEdit>("edKarakterSet")->isEnabled());
    QCOMPARE(f.w<QLineEdit>("edTimeout")->maxLength(), 2);
}

void TestKonfiguracija::httpShowsWebBox()
{
    Fixture f;
    QVERIFY(f.open());
    QCheckBox *web = f.w<QCheckBox>("cbWeb");
    QVERIFY(!web->isVisible());
    f.click("cbHttp");
    QVERIFY(web->isVisible());
    f.click("cbWeb");
    // The web box is ticked before HTTP is switched off again, so it is hidden while checked.
    // Closing must then store HTTP as false and web as true.
    f.click("cbHttp");
    QVERIFY(!web->isVisible());
    f.dialog.close();
    // The hidden box still carries its value.
    QVERIFY(!f.params.http);
    QVERIFY(f.params.web);

    // Opened again with HTTP stored: the web box is shown at once.
    f.params.http = true;
    QVERIFY(f.open());
    QVERIFY(web->isVisible());
    f.dialog.close();
}

void TestKonfiguracija::showPasswordUnmasks()
{
    Fixture f;
    QVERIFY(f.open());
    QLineEdit *pass = f.w<QLineEdit>("edLozinka");
    f.click("cbPokaziLozinku");
    QCOMPARE(pass->echoMode(), QLineEdit::Normal);
    QCOMPARE(f.w<QLineEdit>("edAdminLozinka")->echoMode(), QLineEdit::Password); // only the user's
    f.click("cbPokaziLozinku");
    QCOMPARE(pass->echoMode(), QLineEdit::Password);
    // This third click leaves the password readable when the dialog closes. Without it the next
    // opening would be masked anyway and the test would prove nothing.
    f.click("cbPokaziLozinku");
    f.dialog.close();
    // Opens unchecked and masked again.
    QVERIFY(f.open());
    QVERIFY(!f.w<QCheckBox>("cbPokaziLozinku")->isChecked());
    QCOMPARE(pass->echoMode(), QLineEdit::Password);
    f.dialog.close();
}

// Each row gives the typed seconds, the milliseconds expected in the record and the text at the
// next opening. 1 and 60 are kept, as 1000 and 60000, while 0, 99 and letters fall back to 5000,
// shown as "5".
void TestKonfiguracija::timeoutConversion_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("ms");
    QTest::addColumn<QString>("shownAgain");
    QTest::newRow("0") << QStringLiteral("0") << 5000 << QStringLiteral("5");
    QTest::newRow("99") << QStringLiteral("99") << 5000 << QStringLiteral("5");
    QTest::newRow("60") << QStringLiteral("60") << 60000 << QStringLiteral("60");
    QTest::newRow("1") << QStringLiteral("1") << 1000 << QStringLiteral("1");
    QTest::newRow("letters") << QStringLiteral("ab") << 5000 << QStringLiteral("5");
    QTest::newRow("three digits cut to two") << QStringLiteral("123") << 12000 << QStringLiteral("12");
}

void TestKonfiguracija::timeoutConversion()
{
    QFETCH(QString, typed);
    QFETCH(int, ms);
    QFETCH(QString, shownAgain);
    Fixture f;
    QVERIFY(f.open());
    f.retype("edTimeout", typed);
    f.click("btnOK");
    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.params.timeoutMs, ms);
    // The ini value is in milliseconds like the record; only the field works in seconds.
    QCOMPARE(f.stored("timeout").toInt(), ms);
    QVERIFY(f.open());
    QCOMPARE(f.w<QLineEdit>("edTimeout")->text(), shownAgain);
    f.dialog.close();
}

void TestKonfiguracija::everyWayOfClosingSaves_data()
{
    // The number selects the branch of the switch in the test: 0 clicks OK, 1 closes the window,
    // and 2 takes the default branch and presses Escape.
    QTest::addColumn<int>("how");
    QTest::newRow("OK button") << 0;
    QTest::newRow("window close") << 1;
    QTest::newRow("Escape") << 2;
}

void TestKonfiguracija::everyWayOfClosingSaves()
{
    QFETCH(int, how);
    Fixture f;
    QVERIFY(f.open());
    f.retype("edIP", QStringLiteral("centar.example"));
    f.retype("edLozinka", QStringLiteral("nova'lozinka"));
    switch (how) {
    case 0:
        f.click("btnOK");
        break;
    case 1:
        f.dialog.close();
        break;
    default:
        // The key goes to the dialog itself, not to the password field that had the focus last.
        // Escape usually rejects a dialog, but here it has to save like the other two ways.
        QTest::keyClick(&f.dialog, Qt::Key_Escape);
        break;
    }
    QVERIFY(!f.dialog.isVisible());
    QCOMPARE(f.params.serviceHost, QStringLiteral("centar.example"));
    QCOMPARE(f.params.userPassword, QStringLiteral("nova'lozinka"));
    QCOMPARE(f.stored("IP").toString(), QStringLiteral("centar.example"));
    // The record holds the password as typed, while the ini file holds a form with the "enc1:"
    // prefix. Only the prefix is compared, not the rest of the stored text.
    QVERIFY(f.stored("zuva_pass").toString().startsWith(u"enc1:"));
    // The field does not keep the password once the dialog is closed.
    QVERIFY(f.w<QLineEdit>("edLozinka")->text().isEmpty());
}

void TestKonfiguracija::choicesAreSaved()
{
    Fixture f;
    QVERIFY(f.open());
    f.click("rbFirebird");
    f.click("rbServis");
    // A click toggles the box. SSL is on by default, so this one turns it off and 0 is expected in
    // the ini file below.
    f.click("cbSsl");
    f.click("cbUvijekTcp");
    // An empty text clears the server field, and the record must then hold an empty host and not
    // fall back to a default.
    f.retype("edServer", QString());
    f.retype("edBaza", QStringLiteral("/data/zuva demo.fdb"));
    f.retype("edPort", QStringLiteral("3051"));
    f.retype("edAdmin", QStringLiteral("SYSDBA"));
    f.click("btnOK");
    // 1 stands for Firebird here, matching the false sqlServer in the record; baza_lokal is 0
    // because the service was chosen.
    QCOMPARE(f.stored("fb_tip").toInt(), 1);
    QCOMPARE(f.stored("baza_lokal").toInt(), 0);
    QCOMPARE(f.stored("ssl").toInt(), 0);
    QCOMPARE(f.stored("uvijek_tcps").toInt(), 1);
    QCOMPARE(f.stored("fb_baza").toString(), QStringLiteral("/data/zuva demo.fdb"));
    QVERIFY(!f.params.sqlServer);
    QVERIFY(!f.params.localDatabase);
    QVERIFY(f.params.databaseHost.isEmpty());
    QCOMPARE(f.params.databasePort, QStringLiteral("3051"));
    QCOMPARE(f.params.databaseUser, QStringLiteral("SYSDBA"));

    QVERIFY(f.open());
    QVERIFY(f.w<QRadioButton>("rbFirebird")->isChecked());
    QVERIFY(f.w<QRadioButton>("rbServis")->isChecked());
    QVERIFY(!f.w<QCheckBox>("cbSsl")->isChecked());
    f.dialog.close();
}

void TestKonfiguracija::certificateIsSaved()
{
    Fixture f;
    QVERIFY(f.open());
    QVERIFY(f.w<QLineEdit>("edCertifikat")->text().isEmpty());
    const QString file = f.dir.filePath(QStringLiteral("centar servis.crt"));
    // Two spaces in front and one behind must be trimmed, while the space inside "centar
    // servis.crt" has to survive.
    f.retype("edCertifikat", QStringLiteral("  ") + file + QStringLiteral(" "));
    f.click("btnOK");
    QCOMPARE(f.stored("ssl_certifikat").toString(), file);
    QCOMPARE(f.params.serviceCaCertificate, file);

    // Read back as the program reads the profile at its next start.
    TPrijemParam again;
    // A second record is filled in the same order as in the fixture, defaults first and then the
    // profile. The path can therefore only come from the stored settings, not from the record the
    // dialog wrote to.
    setDefaults(again, InstallationSettings::builtIn(), {}, f.dir.path() + u'/');
    f.store.loadSettings(again);
    QCOMPARE(again.serviceCaCertificate, file);

    QVERIFY(f.open());
    QCOMPARE(f.w<QLineEdit>("edCertifikat")->text(), file);
    QVERIFY(f.w<QLineEdit>("edCertifikat")->isEnabled());
    f.click("cbSsl"); // without SSL there is no certificate to check
    QVERIFY(!f.w<QLineEdit>("edCertifikat")->isEnabled());
    f.dialog.close();
}

void TestKonfiguracija::hints()
{
    // The dialog is not opened here, so the hints must already be set when it is constructed.
    Fixture f;
    QCOMPARE(f.w<QCheckBox>("cbSsl")->toolTip(),
        QStringLiteral("Povezivanje korištenjem sigurnosne SSL veze,\nobavezno za povezivanje preko Interneta.\n"
                       "Na računalu moraju biti instalirani SSL driver-i (OpenSSL)."));
    QCOMPARE(f.w<QLineEdit>("edBaza")->toolTip(),
        QStringLiteral("Naziv ZUVA baze kojoj se pristupa,\nza Firebird server puna putanja do datoteke baze"));
    QCOMPARE(f.w<QLineEdit>("edPort")->toolTip(), QStringLiteral("TCP port database servera, samo za Firebird server"));
}

void TestKonfiguracija::fixedSize()
{
    Fixture f;
    QVERIFY(f.open());
    // Equal minimum and maximum sizes are what stops the user from resizing the window.
    QCOMPARE(f.dialog.minimumSize(), f.dialog.maximumSize());
    // Every field fits: nothing is cut off at the dialog's edge.
    const QRect inside = f.dialog.rect();
    for (QWidget *child : f.dialog.findChildren<QWidget *>()) {
        // Hidden children, such as the web box while HTTP is off, are skipped, and so are children
        // that are windows of their own, because they are not laid out inside the dialog.
        if (child->isVisible() && child->isWindow() == false) {
            // A child's own position is relative to its direct parent, which may be a group box.
            // mapTo turns its top left corner into dialog coordinates, so nested fields are
            // measured against the same rectangle.
            const QRect r(child->mapTo(&f.dialog, QPoint(0, 0)), child->size());
            QVERIFY2(inside.contains(r), qPrintable(child->objectName()));
        }
    }
    f.dialog.close();
}

QTEST_MAIN(TestKonfiguracija)
#include "tst_konfiguracija.moc"
