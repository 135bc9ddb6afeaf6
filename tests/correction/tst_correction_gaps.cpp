// Gap filling on "Grafička obrada" and the import of control-point files, driven as a user would on
// a copy of the demo database: station 1007 misses 2 March 09:00 to 14:00; its downstream
// neighbour 1008 is laid over it, shifted to its level and fills the gap; a curve through the
// day's points fills it too; each fill is one undoable step.
#include "core/app/timebase.h"
#include "core/correction/editorgraph.h"
#include "core/correction/stationanalysis.h"
#include "core/files/svformat.h"
#include "tests/support/demofixture.h"
#include "tests/support/fakeprompter.h"
#include "tests/support/testsupport.h"
#include "editorfixture.h"
#include "ui/correction/editordatapanel.h"
#include "ui/correction/editorgappanel.h"
#include "ui/correction/editorgraphpanel.h"
#include "ui/correction/stationdatadialog.h"
#include "ui/correction/stationpicker.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <qcustomplot.h>

#include <cmath>

using namespace zuva;
using namespace zuva::correction;
using namespace Qt::StringLiterals;

namespace {

QDate d(int k)
{
    return testsupport::demo::lastHour().date().addDays(-k);
}

WallMsecs at(int k, int hour)
{
    return app::wallMsOf(QDateTime(d(k), QTime(hour, 0), Qt::UTC));
}

std::optional<double> valueAt(const DataRows &rows, WallMsecs t)
{
    const int r = findRowAt(rows, t);
    return r < 0 ? std::nullopt : rows[size_t(r)].pravi;
}

} // namespace

class TstCorrectionGaps : public QObject
{
    Q_OBJECT

    QString m_fdb;
    std::unique_ptr<data::TZUVA_DM> m_dm;
    testsupport::FakePrompter m_prompter;

    std::unique_ptr<StationDataDialog> openEditor()
    {
        auto dialog = std::make_unique<StationDataDialog>(*m_dm, m_prompter);
        if (!dialog->loadPeriod(1007, 1, d(7), d(2)))
            return {};
        dialog->tabs()->setCurrentIndex(1);
        dialog->show();
        // The day of the gap, as the user zooms to it.
        EditorGraphPanel *g = dialog->graphPanel();
        g->zoomTo(plotX(app::wallMsOf(d(3))), plotX(app::wallMsOf(d(3)) + 24 * app::HourMs - 1000));
        return dialog;
    }

private slots:
    void initTestCase()
    {
        QString error;
        m_fdb = testsupport::demo::copy(u"gaps"_s, &error);
        QVERIFY2(!m_fdb.isEmpty(), qPrintable(error));
        m_dm = testsupport::demo::connectLocal(m_fdb);
        QVERIFY(m_dm);
    }

    void neighbourFillsTheGap()
    {
        auto dialog = openEditor();
        QVERIFY(dialog);
        EditorGapPanel *gaps = dialog->graphPanel()->gapPanel();
        QVERIFY(!gaps->fillFromGraphButton()->isVisibleTo(dialog.get()));
        QVERIFY(!valueAt(dialog->editor().rows(), at(3, 10)));

        QVERIFY(gaps->loadGraphFromStation(0, 1008, u"Sava - Davor"_s));
        QVERIFY(gaps->graphBox(0)->isChecked());
        QCOMPARE(gaps->sourceLabel(0)->text(), u"1008 - Sava - Davor"_s);
        QVERIFY(gaps->graphLine(0)->visible() && gaps->graphLine(0)->dataCount() > 100);
        QVERIFY(gaps->fillFromGraphButton()->isVisibleTo(dialog.get()) && gaps->replaceBox()->isVisibleTo(dialog.get()));

        // Brought to this station's level with the value buttons (at most 100 a press).
        const WallMsecs t8 = at(3, 8);
        double offset = *valueAt(dialog->editor().rows(), t8);
        for (const GraphPoint &p : gaps->graph(0)->points)
            if (p.t == t8)
                offset -= p.v;
        int rest = int(std::lround(offset));
        while (rest != 0) {
            gaps->amountBox()->setValue(std::min(std::abs(rest), 100));
            gaps->raiseGraph(0, rest > 0);
            rest += rest > 0 ? -gaps->amountBox()->value() : gaps->amountBox()->value();
        }

        // Moving later by 30 hours moves by 12; back again.
        const WallMsecs first = gaps->graph(0)->points.front().t;
        gaps->amountBox()->setValue(30);
        gaps->moveGraph(0, true);
        QCOMPARE(gaps->graph(0)->points.front().t, first + 12 * app::HourMs);
        gaps->moveGraph(0, false);
        QCOMPARE(gaps->graph(0)->points.front().t, first);

        // A factor that is no number: the message and "1".
        m_prompter.answer = QMessageBox::Yes;
        gaps->factorField()->setText(u"dva"_s);
        gaps->multiplyGraph(0);
        QCOMPARE(m_prompter.messages.last().text, u"Greška, krivi iznos za množenje."_s);
        QCOMPARE(gaps->factorField()->text(), u"1"_s);

        // Fill: two questions with "replace", one without; the six hours of the gap.
        const size_t rowsBefore = dialog->editor().rows().size();
        m_prompter.questions.clear();
        QTest::mouseClick(gaps->fillFromGraphButton(), Qt::LeftButton);
        QCOMPARE(m_prompter.questions.size(), 1);
        QCOMPARE(m_prompter.questions.first().title, u"Popunjavanje podataka"_s);
        QCOMPARE(dialog->editor().rows().size(), rowsBefore + 6);
        QVERIFY(valueAt(dialog->editor().rows(), at(3, 10)));
        QCOMPARE(dialog->editor().analyse({}).counters.missing, 0);
        // One step back.
        QVERIFY(dialog->editor().undo());
        QCOMPARE(dialog->editor().rows().size(), rowsBefore);

        // Graph #2 compares only; unticking graph #1 clears it and hides the fill.
        QVERIFY(gaps->loadGraphFromStation(1, 1008, u"Sava - Davor"_s));
        gaps->graphBox(0)->setChecked(false);
        QVERIFY(!gaps->graph(0));
        QVERIFY(!gaps->graphLine(0)->visible());
        QVERIFY(!gaps->fillFromGraphButton()->isVisibleTo(dialog.get()));
        QVERIFY(gaps->graphLine(1)->visible());
        // Changing the "SV" box unticks its graph.
        gaps->svBox(1)->setChecked(true);
        QVERIFY(!gaps->graph(1) && !gaps->graphBox(1)->isChecked());
        dialog->graphPanel()->detach();
    }

    // An SV file of this station's readings laid over the gap: later by an hour, raised and
    // doubled; the missing hours take the moved values, the others keep theirs; one step back.
    void svFileFillsTheGap()
    {
        auto dialog = openEditor();
        QVERIFY(dialog);
        EditorGapPanel *gaps = dialog->graphPanel()->gapPanel();
        QTemporaryDir dir;
        files::SvHeader h;
        h.year = d(3).year();
        h.stationCode = u"1007"_s;
        h.river = u"Sava"_s;
        h.name = u"ZAGREB"_s;
        files::SvYearImage image(h, files::SvStandardWidth);
        for (int hour = 1; hour <= 23; ++hour)
            QVERIFY(image.place(QDateTime(d(3), QTime(hour, 0), Qt::UTC), 40 + hour, 0));
        const QString path = dir.filePath(QStringLiteral("SV1007.G%1").arg(h.year % 100, 2, 10, QLatin1Char('0')));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(image.bytes());
        f.close();

        gaps->svBox(0)->setChecked(true);
        m_prompter.messages.clear();
        QVERIFY(gaps->loadGraphFromFile(0, path));
        QVERIFY(m_prompter.messages.isEmpty());
        QVERIFY(gaps->graphBox(0)->isChecked());
        QCOMPARE(gaps->sourceLabel(0)->text(), QFileInfo(path).fileName());
        QCOMPARE(gaps->graph(0)->points.size(), size_t(23));
        QCOMPARE(gaps->graphLine(0)->dataCount(), 23);
        QVERIFY(gaps->fillFromGraphButton()->isVisibleTo(dialog.get()));

        gaps->amountBox()->setValue(1);
        gaps->moveGraph(0, true);
        gaps->amountBox()->setValue(7);
        gaps->raiseGraph(0, true);
        m_prompter.answer = QMessageBox::Yes;
        gaps->factorField()->setText(u"2"_s);
        gaps->multiplyGraph(0);
        // The reading of hour h now stands at h + 1 as (value + 7) * 2.
        QCOMPARE(gaps->graph(0)->points.front().t, at(3, 2));
        QCOMPARE(gaps->graph(0)->points.front().v, (41.0 + 7) * 2);

        const DataRows before = dialog->editor().rows();
        m_prompter.questions.clear();
        QTest::mouseClick(gaps->fillFromGraphButton(), Qt::LeftButton);
        QCOMPARE(m_prompter.questions.size(), 1);
        const DataRows &after = dialog->editor().rows();
        QCOMPARE(after.size(), before.size() + 6);
        for (int hour = 1; hour <= 23; ++hour) {
            const std::optional<double> was = valueAt(before, at(3, hour));
            const std::optional<double> now = valueAt(after, at(3, hour));
            QVERIFY2(now, qPrintable(QString::number(hour)));
            if (was)
                QCOMPARE(*now, *was); // an existing hour keeps its value
            else
                QCOMPARE(*now, (40.0 + (hour - 1) + 7) * 2);
            QCOMPARE(!was, hour >= 9 && hour <= 14);
        }
        QCOMPARE(dialog->editor().analyse({}).counters.missing, 0);
        QCOMPARE(dialog->editor().pendingChanges(), 6);

        // One undo takes all six back, one redo brings them again.
        QVERIFY(dialog->editor().undo());
        QCOMPARE(dialog->editor().rows().size(), before.size());
        QVERIFY(!valueAt(dialog->editor().rows(), at(3, 10)));
        QCOMPARE(dialog->editor().pendingChanges(), 0);
        QVERIFY(dialog->editor().redo());
        QCOMPARE(*valueAt(dialog->editor().rows(), at(3, 10)), (40.0 + 9 + 7) * 2);
        QVERIFY(dialog->editor().undo());
        dialog->graphPanel()->detach();
    }

    void curveFillsTheGap()
    {
        auto dialog = openEditor();
        QVERIFY(dialog);
        EditorGapPanel *gaps = dialog->graphPanel()->gapPanel();
        QVERIFY(!gaps->degreeBox()->isVisibleTo(dialog.get()));
        gaps->useFunctionBox()->setChecked(true);
        QCOMPARE(gaps->degreeBox()->value(), 3);
        QVERIFY(gaps->degreeBox()->isVisibleTo(dialog.get()) && gaps->fillFromFunctionButton()->isVisibleTo(dialog.get()));
        QVERIFY(gaps->fitPreview());
        QCOMPARE(gaps->fitPreview()->proposed.size(), size_t(6));
        QCOMPARE(gaps->previewPoints()->dataCount(), 6);
        QVERIFY(gaps->fitCurve()->visible() && gaps->fitCurve()->dataCount() > 100);

        // The day's 18 points carry every degree up to 17; 18 needs one point more and says so.
        for (int degree = 1; degree < PolynomialFit::MaxDegree; ++degree) {
            gaps->degreeBox()->setValue(degree);
            QVERIFY2(gaps->fitPreview() && gaps->fillFromFunctionButton()->isEnabled(), qPrintable(QString::number(degree)));
            QCOMPARE(gaps->fitPreview()->proposed.size(), size_t(6));
        }
        gaps->degreeBox()->setValue(PolynomialFit::MaxDegree);
        QVERIFY(!gaps->fitPreview());
        QVERIFY(!gaps->fillFromFunctionButton()->isEnabled());
        gaps->degreeBox()->setValue(3);
        // A day with fewer points than the degree needs: no fit, and the button says why.
        const double day = plotX(app::wallMsOf(d(3)));
        dialog->graphPanel()->zoomTo(day + 8.5 * 3600, day + 15.5 * 3600);
        QVERIFY(!gaps->fitPreview());
        QVERIFY(!gaps->fillFromFunctionButton()->isEnabled());
        QVERIFY(!gaps->fillFromFunctionButton()->toolTip().isEmpty());

        dialog->graphPanel()->zoomTo(day, day + 24 * 3600 - 1);
        gaps->degreeBox()->setValue(3);
        const size_t rowsBefore = dialog->editor().rows().size();
        m_prompter.answer = QMessageBox::Yes;
        QTest::mouseClick(gaps->fillFromFunctionButton(), Qt::LeftButton);
        QCOMPARE(dialog->editor().rows().size(), rowsBefore + 6);
        QVERIFY(!gaps->useFunctionBox()->isChecked());
        QVERIFY(!gaps->fitCurve()->visible());
        QCOMPARE(dialog->editor().analyse({}).counters.missing, 0);
        QVERIFY(dialog->editor().undo());
        QCOMPARE(dialog->editor().rows().size(), rowsBefore);
        // "Ne" changes nothing.
        gaps->useFunctionBox()->setChecked(true);
        m_prompter.answer = QMessageBox::No;
        gaps->fillFromFunction();
        QCOMPARE(dialog->editor().rows().size(), rowsBefore);
        dialog->graphPanel()->detach();
    }

    void filesAndPicker()
    {
        auto dialog = openEditor();
        QVERIFY(dialog);
        EditorGapPanel *gaps = dialog->graphPanel()->gapPanel();
        QTemporaryDir dir;
        // A file of absolute values is refused and the graph stays off.
        const QString absolute = dir.filePath(u"SV1008_A.G24"_s);
        QFile f(absolute);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        m_prompter.messages.clear();
        QVERIFY(!gaps->loadGraphFromFile(0, absolute));
        QCOMPARE(m_prompter.messages.size(), 1);
        QCOMPARE(m_prompter.messages.first().text, u"Datoteka s apsolutnim vrijednostima ne može se učitati"_s);
        QVERIFY(!gaps->graph(0) && !gaps->graphBox(0)->isChecked());

        // The picker lists the administrator's stations, by code or by name.
        StationPicker picker(*m_dm, 1);
        QVERIFY(picker.choices().size() > 10);
        QVERIFY(picker.list()->item(0)->text().startsWith(QString::number(picker.choices().first().code) + u" - "_s));
        picker.byNameChoice()->setChecked(true);
        QVERIFY(picker.choices().first().name <= picker.choices().last().name);
        QVERIFY(!picker.chosen());

        // Control points from a file: one undoable step, the wrong station's file refused.
        const auto write = [&](const QString &name, const QString &code, const QList<QByteArray> &lines) {
            return editorfixture::writeControlPointFile(dir.path(), name, code, d(3).year(), lines);
        };
        const QByteArray day = d(3).toString(u"MMdd"_s).toLatin1();
        const QString own = write(u"SV1007sk.G24"_s, u"1007"_s, {day + "10 0150", day + "12 0152"});
        const QString other = write(u"SV1008sk.G24"_s, u"1008"_s, {day + "11 0300"});
        dialog->tabs()->setCurrentIndex(0);
        EditorDataPanel *data = dialog->dataPanel();
        const size_t pointsBefore = dialog->editor().controlPoints().size();
        m_prompter.messages.clear();
        data->importControlPoints({other, own});
        QCOMPARE(m_prompter.messages.size(), 1);
        QCOMPARE(m_prompter.messages.first().text, u"Kriva šifra postaje (1008)"_s);
        QCOMPARE(dialog->editor().controlPoints().size(), pointsBefore + 2);
        QVERIFY(dialog->editor().undo());
        QCOMPARE(dialog->editor().controlPoints().size(), pointsBefore);
        data->otherStationsBox()->setChecked(true);
        data->importControlPoints({other, own});
        QCOMPARE(dialog->editor().controlPoints().size(), pointsBefore + 3);
        QVERIFY(dialog->editor().undo());
        dialog->graphPanel()->detach();
    }
};

QTEST_MAIN(TstCorrectionGaps)
#include "tst_correction_gaps.moc"
