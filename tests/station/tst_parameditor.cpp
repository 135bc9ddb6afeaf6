// The parameter editor "Parametri stanice …" against the demo database: stored blocks shown on the
// three tabs, saved as .EEP and decoded back to the same fields with a correct checksum; the
// planted faulty blocks; entries that are refused; the operator presets of both block forms.
#include "core/app/prijemparam.h"
#include "core/station/paramblock.h"
#include "core/station/paramfields.h"
#include "core/station/paramfile.h"
#include "tests/support/demofixture.h"
#include "tests/support/fakeprompter.h"
#include "ui/station/hourmaskboxes.h"
#include "ui/station/parameditor.h"
#include "ui/station/paramtabpage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace zuva;
using namespace zuva::station;
using namespace Qt::StringLiterals;

// The tests share one editor over a copied demo database. open() reads a station's stored block
// and name and hands them to the editor, while saveToFile() and loadFromFile() get their path from
// a stub that answers with m_chosen. The prompter collects the messages and supplies the replies,
// so a test sets m_chosen, and the reply where it matters, before it saves. Written files are read
// back as bytes and decoded independently of the editor's fields. A test that types into fields
// first opens a block, which replaces what an earlier test left there.
class TestParamEditor : public QObject
{
    Q_OBJECT

    std::unique_ptr<data::TZUVA_DM> m_dm;
    testsupport::FakePrompter m_prompter;
    std::unique_ptr<ParamEditor> m_editor;
    QTemporaryDir m_dir;
    QString m_chosen; // what the file dialog answers
    // Counts calls of the file chooser, so a test can prove that a save was refused before a path
    // was asked for.
    int m_asked = 0;

    // The defaults describe a station without a block, so a failed lookup reaches the editor as a
    // null block with an empty name.
    struct Stored
    {
        QString eparam;
        bool isNull = true;
        QString name;
    };
    Stored stored(qint64 code)
    {
        data::Dataset ds(u"blok"_s);
        Stored s;
        // The row count is read only after the query has succeeded. Anything but exactly one row
        // returns the defaults, which makes open() fail for an unknown code such as the -1 of
        // stationOfVersion().
        if (!m_dm->OpenQuery(ds, u"select \"eparam\", \"puno_ime\" from STANICE where \"qtmm_sifra\" = "_s
                    + QString::number(code))
            || ds.table().rowCount() != 1)
            return s;
        s.eparam = ds.table().text(0, 0);
        // Null is carried apart from the text, because an empty string alone could not tell a
        // missing block from an empty one.
        s.isNull = ds.table().isNull(0, 0);
        s.name = ds.table().text(0, 1);
        return s;
    }
    // Returns the editor's own verdict: false means no block was opened, as the tests expect for
    // 1008 and 6001.
    bool open(qint64 code)
    {
        const Stored s = stored(code);
        return m_editor->openStored(s.eparam, s.isNull, s.name);
    }
    // The first station whose stored block has this firmware version (-1 when none).
    qint64 stationOfVersion(int version)
    {
        data::Dataset ds(u"verzija"_s);
        if (!m_dm->OpenQuery(ds, u"select \"qtmm_sifra\", \"eparam\" from STANICE where \"eparam\" is not null "
                                 "order by \"qtmm_sifra\""_s))
            return -1;
        for (int r = 0; r < ds.table().rowCount(); ++r) {
            // The query has already dropped null blocks, hence the fixed false. A block that
            // yields no bytes is passed over, but one with a non-empty check still counts here,
            // unlike in the data function below.
            const StoredParamBlock b = paramBlockFromStored(ds.table().text(r, 1), false);
            if (!b.bytes.isEmpty() && decodeParamBlock(b.bytes).version == version)
                return ds.table().integer(r, 0);
        }
        return -1;
    }
    // The result is dereferenced by the callers without a test, so the key must belong to a field
    // that has a line edit on that tab.
    QLineEdit *edit(ParamTab tab, const char *key) const
    {
        return m_editor->page(tab)->lineEdit(QString::fromLatin1(key));
    }
    // A file that cannot be opened gives an empty array, so a save that wrote nothing fails on the
    // size or the content and not on a missing file.
    QByteArray fileBytes(const QString &path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        QString error;
        const QString fdb = testsupport::demo::copy(u"parametri"_s, &error);
        QVERIFY2(!fdb.isEmpty(), qPrintable(error));
        m_dm = testsupport::demo::connectLocal(fdb);
        // Stops here when the connection failed, because the next line reads the settings through
        // m_dm.
        QVERIFY(m_dm);
        m_editor = std::make_unique<ParamEditor>(m_dm->params().stationLink, m_prompter);
        // Stands in for the file dialog both for saving and for loading. The flag it receives is
        // ignored, so loadFromFile() reads the file saved last unless m_chosen was changed in
        // between.
        m_editor->setFileChooser([this](bool) {
            ++m_asked;
            return m_chosen;
        });
    }

    void cleanupTestCase()
    {
        // The editor was built from the settings held by m_dm, so it goes first.
        m_editor.reset();
        m_dm.reset();
    }

    void storedBlockSavesAndDecodesBack_data()
    {
        QTest::addColumn<qint64>("code");
        QTest::addColumn<int>("version");
        // The first station of each firmware version the demo stores.
        data::Dataset ds(u"verzije"_s);
        QVERIFY(m_dm->OpenQuery(ds, u"select \"qtmm_sifra\", \"eparam\" from STANICE where \"eparam\" is not null "
                                    "order by \"qtmm_sifra\""_s));
        QList<int> versions;
        for (int r = 0; r < ds.table().rowCount(); ++r) {
            const StoredParamBlock b = paramBlockFromStored(ds.table().text(r, 1), false);
            // Bytes that could not be read get version -1, which the next test skips together with
            // versions already listed and blocks whose check reports something. Each remaining
            // version thus contributes its lowest station code.
            const int v = b.bytes.isEmpty() ? -1 : decodeParamBlock(b.bytes).version;
            if (v < 0 || versions.contains(v) || !b.check.isEmpty())
                continue;
            versions << v;
            QTest::addRow("version %d", v) << ds.table().integer(r, 0) << v;
        }
        // Versions were collected in the order of station codes, so they are sorted before the
        // comparison.
        std::sort(versions.begin(), versions.end());
        // Pins the set of versions: if the demo data lost one of them, the round trip would
        // otherwise just run with fewer rows and still pass.
        QCOMPARE(versions, QList<int>({ 78, 82, 85 }));
    }

    void storedBlockSavesAndDecodesBack()
    {
        QFETCH(qint64, code);
        QFETCH(int, version);
        QVERIFY(open(code));
        m_editor->show();
        // Kept from before the save as the reference for both the controls and the decoded file.
        const ParamBlock shown = m_editor->loadedBlock();
        QCOMPARE(shown.version, version);
        QVERIFY(shown.crcMatches());
        QCOMPARE(m_editor->windowTitle(), u"Parametri stanice "_s + stored(code).name);
        // Every control shows the field's text.
        for (const ParamFieldSpec &f : paramFields()) {
            // Some fields have no line edit on their page, such as those shown by other controls,
            // and are passed over here. The decoded file is compared for them further down.
            if (QLineEdit *e = m_editor->page(f.tab)->lineEdit(f.key))
                QCOMPARE(e->text(), f.text(shown));
        }
        // The code inside the block must agree with the code of the database row it was read from.
        QCOMPARE(edit(ParamTab::Work, "sifra_stanice")->text(), QString::number(code));
        QCOMPARE(m_editor->page(ParamTab::Work)->smsHours()->box(1)->isEnabled(), false);
        // Of the three versions tested, 78 and 82 leave the FTP server editable and 85 locks it.
        QCOMPARE(m_editor->page(ParamTab::Work)->lineEdit(u"ftp_server"_s)->isEnabled(), version < 84);

        m_chosen = m_dir.filePath(u"%1.EEP"_s.arg(code));
        m_prompter.answer = QMessageBox::No; // do not open the folder
        m_editor->saveToFile();
        const QByteArray bytes = fileBytes(m_chosen);
        QCOMPARE(bytes.size(), ParamBlockSize);
        const ParamBlock back = decodeParamBlock(bytes);
        QVERIFY(back.crcMatches());
        // Checks the raw bytes as well as the decoded block, so both ways of judging a checksum
        // must agree.
        QVERIFY(paramBlockCheck(bytes).isEmpty());
        for (const ParamFieldSpec &f : paramFields()) {
            // The stored and the calculated checksum may differ from the loaded ones, because
            // saving works them out again and can change the hour mask, as the last comparison
            // shows.
            if (f.key == u"crc" || f.key == u"crc_izracunat")
                continue;
            QVERIFY2(f.text(back) == f.text(shown), qPrintable(f.key + u": "_s + f.text(back) + u" <> "_s + f.text(shown)));
        }
        // From version 84 on the mask is written as 24 zeros whatever was loaded; below that it is
        // kept. So 85 gives zeros, and 78 and 82 give back their own mask.
        QCOMPARE(back.hourMask, version >= 84 ? QString(24, u'0') : shown.hourMask);
        m_editor->hide();
    }

    void tabsHaveTheirHeadings()
    {
        QVERIFY(open(1001));
        const QStringList titles = { u"Parametri rada"_s, u"Sistemski parametri"_s, u"Parametri senzora"_s };
        const QStringList headings = { u"Osnovni podaci stanice i parametri povezivanja"_s,
            u"Sistemski parametri stanice"_s, u"Konfiguracija senzora stanice"_s };
        for (int t = 0; t < 3; ++t) {
            // The heading is a single label that follows the current tab, so the tab has to be
            // switched before it is read.
            m_editor->tabs()->setCurrentIndex(t);
            QCOMPARE(m_editor->tabs()->tabText(t), titles[t]);
            QCOMPARE(m_editor->heading()->text(), headings[t]);
        }
        // About a hundred labelled fields, with the 48 hour boxes and the operator presets beside them.
        int fields = 0;
        // Fields without a label are not counted. The limit below is a minimum, so adding fields
        // does not break the test.
        for (const ParamFieldSpec &f : paramFields())
            fields += !f.label.isEmpty();
        QVERIFY2(fields >= 85, qPrintable(QString::number(fields)));
    }

    void faultyBlocksAreToldOrShown()
    {
        // Cut short to 640 bytes: a clear message, no editor.
        m_prompter.messages.clear();
        QVERIFY(!open(1008));
        QCOMPARE(m_prompter.messages.size(), 1);
        QCOMPARE(m_prompter.messages[0].title, u"Parametri stanice"_s);
        // The message has to name the actual length, which tells the user how much of the block is
        // there.
        QVERIFY2(m_prompter.messages[0].text.contains(u"640"_s), qPrintable(m_prompter.messages[0].text));
        // A SEBA station has none stored.
        QVERIFY(!open(6001));
        // The list was not cleared after the previous refusal, so the newest message is the one to
        // look at.
        QCOMPARE(m_prompter.messages.last().text, u"Parametri stanice nisu zapisani u bazi"_s);
        // A changed counter: both checksums shown, different; saving writes a correct one.
        QVERIFY(open(1004));
        // A wrong checksum does not stop the block from opening; only a block that is cut short or
        // missing is refused here.
        QVERIFY(edit(ParamTab::System, "crc")->text() != edit(ParamTab::System, "crc_izracunat")->text());
        m_chosen = m_dir.filePath(u"1004.BIN"_s);
        m_editor->saveToFile();
        QVERIFY(decodeParamBlock(fileBytes(m_chosen)).crcMatches());
    }

    void refusedEntriesWriteNoFile_data()
    {
        // The tab travels as a plain int and is turned back into ParamTab in the test. The message
        // column holds only the part of the text that tells one refusal from another.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("a byte above 255") << int(ParamTab::Work) << u"interval_mjerenja"_s << u"300"_s
                                          << u"između 0 i 255"_s;
        QTest::newRow("a signed 16-bit number") << int(ParamTab::Sensors) << u"prirast_1"_s << u"40000"_s
                                                << u"između -32768 i 32767"_s;
        QTest::newRow("a decimal comma") << int(ParamTab::System) << u"min_napon"_s << u"11,5"_s
                                         << u"decimalni znak je točka"_s;
        QTest::newRow("not a number") << int(ParamTab::Work) << u"sifra_stanice"_s << u"abc"_s
                                      << u"nije ispravan cijeli broj"_s;
    }

    void refusedEntriesWriteNoFile()
    {
        QFETCH(int, tab);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QVERIFY(open(1001));
        m_editor->page(ParamTab(tab))->lineEdit(key)->setText(text);
        m_prompter.messages.clear();
        // The counter runs over the whole test class, so only the difference counts. An unchanged
        // value shows that the entries are checked before the path is asked for.
        const int asked = m_asked;
        m_editor->saveToFile();
        QCOMPARE(m_asked, asked); // no file dialog
        QCOMPARE(m_prompter.messages.size(), 1);
        QVERIFY2(m_prompter.messages[0].text.contains(message), qPrintable(m_prompter.messages[0].text));
    }

    void enteredValuesAreSaved()
    {
        QVERIFY(open(1001));
        edit(ParamTab::System, "min_napon")->setText(u"11.5"_s);
        // Entered as 2.0 but read back below as 1.0, so this value is not written as typed.
        edit(ParamTab::System, "sys_temp_k1")->setText(u"2.0"_s);
        // Seven characters, one short of the field's eight; the saved text is filled up with an
        // underscore to "(QTM-5A_".
        edit(ParamTab::Work, "id_stanice")->setText(u"(QTM-5A"_s);
        QCOMPARE(edit(ParamTab::Work, "ime_stanice")->maxLength(), 16);
        m_editor->page(ParamTab::Sensors)->choiceGroup(u"tip_senzora_2"_s)->button(0)->click();
        m_chosen = m_dir.filePath(u"uneseno.EEP"_s);
        m_editor->saveToFile();
        const QByteArray bytes = fileBytes(m_chosen);
        // The voltage is stored as tenths in one byte: 11.5 becomes 115.
        QCOMPARE(quint8(bytes[473]), quint8(115));
        const ParamBlock back = decodeParamBlock(bytes);
        QCOMPARE(back.sysTempK1, 1.0f);
        QCOMPARE(back.firmwareId, u"(QTM-5A_"_s);
        // The keys count sensors from 1 and the channel list from 0, so tip_senzora_2 lands in
        // channels[1].
        QCOMPARE(back.channels[1].sensorType, 0);
        // Loading the file shows what was saved.
        QVERIFY(open(1003));
        m_editor->loadFromFile();
        QCOMPARE(edit(ParamTab::Work, "id_stanice")->text(), u"(QTM-5A_"_s);
        // A short file is zero-filled.
        QFile shortFile(m_dir.filePath(u"kratka.BIN"_s));
        QVERIFY(shortFile.open(QIODevice::WriteOnly));
        // The first 100 bytes still hold the identifier but not the checksum, which therefore
        // shows as 0000 after loading.
        shortFile.write(bytes.left(100));
        shortFile.close();
        m_chosen = shortFile.fileName();
        m_editor->loadFromFile();
        QCOMPARE(edit(ParamTab::Work, "id_stanice")->text(), u"(QTM-5A_"_s);
        QCOMPARE(edit(ParamTab::System, "crc")->text(), u"0000"_s);
    }

    void operatorPresetsFollowTheVersion()
    {
        const app::StationLinkSettings &link = m_dm->params().stationLink;
        // If no station had this version, the helper would return -1 and open() would fail, so the
        // test cannot pass on a wrong block.
        QVERIFY(open(stationOfVersion(78))); // the modem's own forms
        m_editor->presetGroup()->button(2)->click(); // VIP
        // Version 78 wants the value in quotes and the access point as a complete AT command,
        // while version 82 below takes the bare words.
        QCOMPARE(edit(ParamTab::Work, "gprs_user")->text(), u"\""_s + link.vipCredential + u"\""_s);
        QCOMPARE(edit(ParamTab::Work, "gprs_apn")->text(),
            u"AT+CGDCONT=1,\"IP\",\""_s + link.apnVipBusiness + u"\",\"0.0.0.0\",0,0"_s);
        m_editor->presetGroup()->button(1)->click(); // T-Mobile
        QCOMPARE(edit(ParamTab::Work, "gprs_password")->text(), u"\"\""_s);
        QVERIFY(open(stationOfVersion(82))); // plain values
        m_editor->presetGroup()->button(0)->click(); // Automatski
        QCOMPARE(edit(ParamTab::Work, "gprs_apn")->text(), u"Auto"_s);
        QVERIFY(edit(ParamTab::Work, "gprs_user")->text().isEmpty());
    }
};

QTEST_MAIN(TestParamEditor)
#include "tst_parameditor.moc"
