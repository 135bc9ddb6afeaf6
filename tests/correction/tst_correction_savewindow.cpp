// The window's save of many statements through the real zuva_servis: closing "Podaci stanice" with
// hundreds of changes shows a progress bar that advances with every statement; "Prekini" stops the
// sending, the closing box counts what arrived and names the refused row, the window stays open and
// everything not in the database (the unsent and the refused) stays in the editor for another try.

#include "core/correction/stationdataeditor.h"
#include "core/data/zuvadm.h"
#include "core/service/remoteserviceclient.h"
#include "editorfixture.h"
#include "tests/support/fakeprompter.h"
#include "tests/support/servisrunner.h"
#include "tests/support/testsupport.h"
#include "ui/correction/stationdatadialog.h"

#include <QDir>
#include <QPushButton>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace zuva;
using namespace zuva::correction;
using namespace Qt::StringLiterals;

namespace {

const QString kUser = u"korekcija"_s;
const QString kPassword = u"tajna-lozinka"_s;
// Twenty days of April 2024 beside the fixture's March: 480 rows of channel 1.
const QDate kFirst(2024, 4, 1);
const QDate kLast(2024, 4, 20);
constexpr int kRows = 480;
constexpr int kCancelAt = 200;

double aprilCorrections(const QString &fdb)
{
    return editorfixture::scalar(fdb, u"select coalesce(sum(\"korekcija\"), 0) from PODACI where \"kod_stanice\" = 500 "
                                      "and \"tip\" = 1 and \"termin\" > '2024-04-01 00:00:00'"_s)
        .toDouble();
}

} // namespace

class TstCorrectionSaveWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_fdb;
    testsupport::ServisRunner m_servis;
    testsupport::FakePrompter m_prompter;

private slots:
    void initTestCase()
    {
        m_fdb = m_dir.filePath(u"zuva.fdb"_s);
        QCOMPARE(testsupport::createSchemaDatabase(m_fdb), QString());
        QVERIFY(editorfixture::fill(m_fdb));
        {
            QSqlDatabase db = testsupport::openEmbedded(m_fdb, u"april"_s);
            QVERIFY(db.isOpen());
            QVERIFY(editorfixture::exec(
                db, QStringLiteral("execute block as declare i integer = 1; declare t timestamp; begin "
                                   "while (i <= %1) do begin t = dateadd(:i hour to timestamp '2024-04-01 00:00:00'); "
                                   "if (extract(hour from t) = 0) then t = dateadd(-1 second to t); "
                                   "insert into PODACI values (500, :t, 1, 300 + mod(:i, 50), 0, 300 + mod(:i, 50), 'D'); "
                                   "i = i + 1; end end")
                        .arg(kRows)));
            db.close();
        }
        QSqlDatabase::removeDatabase(u"april"_s);
        QDir().mkpath(m_dir.filePath(u"Datoteke"_s));
        testsupport::ServisSettings servis;
        servis.database = m_fdb;
        servis.users = {{kUser, kPassword}};
        const QString started = m_servis.start(m_dir.path(), servis);
        QVERIFY2(started.isEmpty(), qPrintable(started));
    }

    void cleanupTestCase() { m_servis.stop(); }

    void progressAndCancel()
    {
        data::TZUVA_DM dm(testsupport::serviceParams(m_servis.tcpPort(), kUser, kPassword), service::remoteServiceFactory());
        QVERIFY2(dm.Connect(), qPrintable(dm.connectionErrors()));
        StationDataDialog dialog(dm, m_prompter);
        QVERIFY(dialog.loadPeriod(editorfixture::Station, 1, kFirst, kLast));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        StationDataEditor &editor = dialog.editor();
        QCOMPARE(editor.rows().size(), size_t(kRows));

        // Every row corrected, the sixth one refused by the database.
        QCOMPARE(editor.setCorrection(VisibleRange::all(), u"3"_s).changed, kRows);
        QVERIFY(editor.setRowReceived(5, QString::number(editorfixture::RejectedValue)).done);
        QCOMPARE(editor.pendingChanges(), kRows);
        QVERIFY(kRows >= StationDataDialog::ProgressFrom);

        // The user watches the bar and presses "Prekini" once it has passed kCancelAt.
        QList<int> seen;
        QString cancelText;
        QTimer watcher;
        watcher.setInterval(0);
        connect(&watcher, &QTimer::timeout, this, [&] {
            auto *bar = dialog.findChild<QProgressDialog *>();
            if (!bar || !bar->isVisible() || bar->wasCanceled())
                return;
            QCOMPARE(bar->maximum(), kRows);
            if (seen.isEmpty() || seen.last() != bar->value())
                seen << bar->value();
            if (bar->value() >= kCancelAt) {
                cancelText = bar->findChild<QPushButton *>() ? bar->findChild<QPushButton *>()->text() : QString();
                bar->cancel();
            }
        });
        watcher.start();
        m_prompter.answer = QMessageBox::Yes;
        m_prompter.questions.clear();
        m_prompter.messages.clear();
        dialog.accept();
        watcher.stop();

        QCOMPARE(m_prompter.questions.size(), 1);
        QCOMPARE(m_prompter.questions.first().text, QStringLiteral("Broj izvršenih promjena: %1\nSPREMITI ?").arg(kRows));
        // The bar advanced statement by statement and stopped where the user pressed.
        QVERIFY2(seen.size() > 10, qPrintable(QString::number(seen.size())));
        QVERIFY(std::is_sorted(seen.cbegin(), seen.cend()));
        QVERIFY(seen.last() >= kCancelAt && seen.last() < kRows);
        QCOMPARE(cancelText, u"Prekini"_s);

        // The closing box: how many arrived of all, that the save was stopped, and the refused row.
        QCOMPARE(m_prompter.messages.size(), 1);
        const QString text = m_prompter.messages.first().text;
        QCOMPARE(text, dialog.lastSaveText());
        const QRegularExpressionMatch counts = QRegularExpression(u"^Spremljeno promjena: (\\d+) od (\\d+)\\.\n"_s).match(text);
        QVERIFY2(counts.hasMatch(), qPrintable(text));
        const int sent = seen.last();
        const int succeeded = counts.captured(1).toInt();
        QCOMPARE(counts.captured(2).toInt(), kRows);
        QCOMPARE(succeeded, sent - 1);
        QVERIFY2(text.contains(u"Spremanje prekinuto; nespremljene promjene ostaju u uređivaču."_s), qPrintable(text));
        QVERIFY2(text.contains(u"Nije spremljeno 1 (ostaju u uređivaču za ponovni pokušaj):\nPodatak 01.04.2024 06:00:00: "_s),
                 qPrintable(text));

        // The window stays open; the database has what arrived, the editor keeps the rest.
        QVERIFY(dialog.isVisible());
        QCOMPARE(aprilCorrections(m_fdb), 3.0 * succeeded);
        QCOMPARE(editor.pendingChanges(), kRows - succeeded);

        // Mended and closed again without stopping: everything arrives and the window closes.
        QVERIFY(editor.setRowReceived(5, u"310"_s).done);
        QCOMPARE(editor.pendingChanges(), kRows - succeeded);
        m_prompter.messages.clear();
        dialog.accept();
        QVERIFY(m_prompter.messages.isEmpty());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(aprilCorrections(m_fdb), 3.0 * kRows);
        QCOMPARE(editorfixture::scalar(m_fdb, u"select \"podatak\" from PODACI where \"kod_stanice\" = 500 and \"tip\" = 1 "
                                              "and \"termin\" = '2024-04-01 06:00:00'"_s)
                     .toInt(),
                 310);
        dm.Disconnect();
    }
};

QTEST_MAIN(TstCorrectionSaveWindow)
#include "tst_correction_savewindow.moc"
