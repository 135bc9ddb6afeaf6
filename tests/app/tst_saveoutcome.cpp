// The end of a save the user asked for is told in a box: a failure with the path and the reason, a
// success with the question whether to open the file's folder.
#include "tests/support/fakeprompter.h"
#include "ui/app/saveoutcome.h"

#include <QDir>
#include <QTest>

using namespace zuva;

// Runs the two calls that end a user's save against a fake prompter, so no real box opens and the
// tests can read back what would have been shown. A failure ends up in the prompter's list of
// messages, a success in its list of questions, where the answer set beforehand decides what
// follows. Opening a folder goes through a callback that only records the path.
class TestSaveOutcome : public QObject
{
    Q_OBJECT

private slots:
    void failureNamesPathAndReason()
    {
        testsupport::FakePrompter prompter;
        const QString path = QStringLiteral("/nema/mape/SV123_2.G23");
        app::tellSaveFailed(prompter, nullptr, QStringLiteral("Spremi podatke u SV datoteku"), path,
                            QStringLiteral("mapa /nema/mape ne postoji"));
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(prompter.messages.at(0).title, QStringLiteral("Spremi podatke u SV datoteku"));
        // The whole text is compared, so the wording, the CRLF breaks and the order of path before
        // reason are all fixed.
        QCOMPARE(prompter.messages.at(0).text,
                 QStringLiteral("Datoteka nije spremljena.\r\n\r\nDatoteka: ") + QDir::toNativeSeparators(path)
                     + QStringLiteral("\r\nRazlog: mapa /nema/mape ne postoji"));
        QCOMPARE(prompter.messages.at(0).icon, QMessageBox::Warning);
    }

    void successOffersTheFolder_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("opened");
        // Yes expects one call with the folder alone, without graf.png and without a trailing
        // slash; No expects no call.
        QTest::newRow("yes") << int(QMessageBox::Yes) << QStringList{QStringLiteral("/podaci/Datoteke")};
        QTest::newRow("no") << int(QMessageBox::No) << QStringList{};
    }
    void successOffersTheFolder()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, opened);
        testsupport::FakePrompter prompter;
        // The answer has to be in place before the offer, which asks its question while it runs.
        prompter.answer = QMessageBox::StandardButton(answer);
        QStringList folders;
        app::offerSavedFolder(prompter, nullptr, QStringLiteral("Spremi graf"), QStringLiteral("/podaci/Datoteke/graf.png"),
                              [&folders](const QString &folder) { folders << folder; });
        QCOMPARE(prompter.questions.size(), 1);
        QCOMPARE(prompter.questions.at(0).title, QStringLiteral("Spremi graf"));
        // Only the start is compared; the wording of the question after the path is left free.
        QVERIFY(prompter.questions.at(0).text.startsWith(QStringLiteral("Datoteka je spremljena:\r\n")
                                                         + QDir::toNativeSeparators(QStringLiteral("/podaci/Datoteke/graf.png"))));
        QVERIFY(prompter.messages.isEmpty());
        QCOMPARE(folders, opened);
    }
};

QTEST_MAIN(TestSaveOutcome)
#include "tst_saveoutcome.moc"
