// The window "Dnevni podaci stanice" on the demo database, driven as a user drives it: the report
// of a station for the main window's period, the regular-only option, the saved file and a failed
// save; then the same window through the real service program, which must show the same text.
#include "tests/support/demofixture.h"
#include "tests/support/testsupport.h"

#include "core/presentation/overviewload.h"
#include "ui/files/dailyreportwindow.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace zuva;
using namespace zuva::files;
using namespace Qt::StringLiterals;

namespace {

const QDate First(2024, 3, 2);
const QDate Last(2024, 3, 5);

QPushButton *button(QWidget &w, const QString &text)
{
    for (QPushButton *b : w.findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// The day's line of the window's text (date in the first ten columns).
QString lineOf(const QString &text, const QDate &day)
{
    const QString date = day.toString(u"dd.MM.yy"_s).rightJustified(10, u' ');
    for (const QString &line : text.split(u'\n'))
        if (line.startsWith(date))
            return line;
    return {};
}

} // namespace

class TstDailyReportWindow : public QObject
{
    Q_OBJECT

    QString m_fdb;
    QTemporaryDir m_files;
    std::unique_ptr<data::TZUVA_DM> m_dm;
    QMap<qint64, QString> m_localTexts; // station -> text in local mode

    // What the user sees after choosing a station in the overview and opening the window.
    std::unique_ptr<DailyReportWindow> openFor(data::TZUVA_DM &dm, qint64 station)
    {
        if (!presentation::loadStationRecord(dm, station).ok)
            return {};
        auto w = std::make_unique<DailyReportWindow>(dm, m_files.path());
        w->openFor(dailyReportStationOf(dm.Stanice.table()), First, Last);
        w->show();
        return w;
    }

    QVariant db(const QString &sql) const { return testsupport::scalar(m_fdb, sql); }

private slots:
    void initTestCase()
    {
        QString error;
        m_fdb = testsupport::demo::copy(u"dnevni"_s, &error);
        QVERIFY2(!m_fdb.isEmpty(), qPrintable(error));
        m_dm = testsupport::demo::connectLocal(m_fdb);
        QVERIFY(m_dm);
    }

    void levelStation()
    {
        auto w = openFor(*m_dm, 1005);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), u"Dnevni podaci stanice 1005 Sava - Crnac"_s);
        QCOMPARE(w->findChildren<QDateEdit *>().at(0)->date(), First);
        QCOMPARE(w->findChildren<QDateEdit *>().at(1)->date(), Last);
        QTest::mouseClick(button(*w, u"Obradi"_s), Qt::LeftButton);

        const QStringList lines = w->reportText().split(u'\n');
        QCOMPARE(lines.at(0), u"Dnevni podaci stanice Sava - Crnac, Sava"_s);
        QCOMPARE(lines.at(3), QString(65, u'-'));
        QCOMPARE(lines.constLast(), QString(65, u'-'));
        QCOMPARE(lines.size(), 3 + 1 + 4 + 1); // headings, four days, closing line

        // A day's count and extremes against the file itself (values only, not the non-values).
        const QString day = u"from PODACI where \"kod_stanice\" = 1005 and \"tip\" = 1 and \"podatak\" < 32639 "
                            "and \"termin\" >= '2024-03-03' and \"termin\" < '2024-03-04'"_s;
        const QString line = lineOf(w->reportText(), QDate(2024, 3, 3));
        QVERIFY(!line.isEmpty());
        QCOMPARE(line.mid(53).trimmed(), db(u"select count(*) "_s + day).toString());
        QCOMPARE(line.mid(10, 10).trimmed(), db(u"select max(\"pravi_podatak\") "_s + day).toString());
        QCOMPARE(line.mid(36, 9).trimmed(), db(u"select min(\"pravi_podatak\") "_s + day).toString());
        m_localTexts.insert(1005, w->reportText());

        // Only the full hours: 24 of them on a whole day of hourly readings (the 23:59:59 one as 24).
        w->findChild<QCheckBox *>()->setChecked(true);
        QTest::mouseClick(button(*w, u"Obradi"_s), Qt::LeftButton);
        QCOMPARE(lineOf(w->reportText(), QDate(2024, 3, 3)).mid(53).trimmed(),
                 db(u"select count(*) "_s + day + u" and extract(minute from \"termin\") in (0, 59)"_s).toString());
    }

    void dischargeStation()
    {
        auto w = openFor(*m_dm, 1001);
        QVERIFY(w);
        QTest::mouseClick(button(*w, u"Obradi"_s), Qt::LeftButton);
        const QStringList lines = w->reportText().split(u'\n');
        QVERIFY(lines.at(2).contains(u"Protok"_s));
        QCOMPARE(lines.at(3), QString(104, u'-'));
        QVERIFY(lines.at(4).contains(u"Suma  Br. podataka"_s));
        const QString line = lineOf(w->reportText(), QDate(2024, 3, 3));
        QCOMPARE(line.size(), 104);
        QVERIFY(line.mid(61, 10).trimmed().toDouble() > 0); // the discharge mean
        m_localTexts.insert(1001, w->reportText());
    }

    void savedFileAndFailure()
    {
        auto w = openFor(*m_dm, 1001);
        QVERIFY(w);
        QSignalSpy messages(w.get(), &DailyReportWindow::message);
        const QString path = QDir(m_files.path()).filePath(u"dnevni.csv"_s);
        const ExportResult r = w->saveTo(path);
        QVERIFY2(r.ok(), qPrintable(r.resultText));
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.at(0).at(0).toString().startsWith(u"Zapisano u "_s));
        QVERIFY(!w->reportText().isEmpty()); // the window is filled as well
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        QCOMPARE(lines.at(0), QByteArray(" Datum; Maksimum; Sat; Srednjak; Minimum; Sat; Maksimum; Srednjak; Minimum; "
                                         "Suma; Br. podataka;\r"));
        QCOMPARE(lines.size(), 1 + 4 + 1); // header, four days, nothing after the last CR LF
        QVERIFY(lines.at(1).startsWith("02.03.24;"));

        // A folder that is not there: the exports' failure text, and nothing written.
        const QString bad = QDir(m_files.path()).filePath(u"nema/dnevni.csv"_s);
        const ExportResult failed = w->saveTo(bad);
        QVERIFY(!failed.ok());
        QVERIFY2(failed.resultText.startsWith(u"GREŠKA: ["_s), qPrintable(failed.resultText));
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages.at(1).at(0).toString(), failed.resultText);
        QVERIFY(!QFile::exists(bad));
    }

    void sameTextThroughTheService()
    {
        const auto remote = testsupport::demo::connectRemote(m_fdb, {u"datoteke=Datoteke"_s});
        QVERIFY2(remote->dm, qPrintable(remote->error));
        data::TZUVA_DM &dm = *remote->dm;
        QVERIFY(!dm.isLocalMode());
        QVERIFY(!m_localTexts.isEmpty());
        for (auto it = m_localTexts.cbegin(); it != m_localTexts.cend(); ++it) {
            auto w = openFor(dm, it.key());
            QVERIFY(w);
            QTest::mouseClick(button(*w, u"Obradi"_s), Qt::LeftButton);
            QCOMPARE(w->reportText(), it.value());
        }
        dm.Disconnect();
    }
};

QTEST_MAIN(TstDailyReportWindow)
#include "tst_dailyreportwindow.moc"
