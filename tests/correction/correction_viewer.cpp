// Shows the window "Podaci stanice" over a copy of the demo database, for looking at it:
//   correction_viewer [tab] [station] [dopune]
// tab 0 "Podaci", 1 "Grafička obrada" (a zoomed day with the cursor readout), 2 "Analiza podataka"
// after an analysis of the planted faults. "dopune" on tab 1: station 1007's gap of 2 March with
// the neighbour 1008 as additional graph #1 and a curve of degree 3 through the day.
#include "core/app/timebase.h"
#include "core/correction/editorgraph.h"
#include "tests/support/demofixture.h"
#include "tests/support/testsupport.h"
#include "tests/support/fakeprompter.h"
#include "ui/correction/editoranalysispanel.h"
#include "ui/correction/editorgappanel.h"
#include "ui/correction/editorgraphpanel.h"
#include "ui/correction/stationdatadialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <qcustomplot.h>

using namespace zuva;

int main(int argc, char **argv)
{
    app::fixProcessTimeZone();
    QApplication qapp(argc, argv);
    const int tab = qapp.arguments().value(1, QStringLiteral("0")).toInt();
    const qint64 station = qapp.arguments().value(2, QStringLiteral("1003")).toLongLong();
    QString error;
    const QString fdb = zuva::testsupport::demo::copy(QStringLiteral("viewer"), &error);
    auto dm = zuva::testsupport::demo::connectLocal(fdb);
    if (!dm) {
        qWarning("%s", qPrintable(error));
        return 1;
    }
    testsupport::FakePrompter prompter;
    correction::StationDataDialog dialog(*dm, prompter);
    const QDate last = zuva::testsupport::demo::lastHour().date();
    if (!dialog.loadPeriod(station, 1, last.addDays(-7), last.addDays(-2)))
        return 1;
    dialog.tabs()->setCurrentIndex(tab);
    dialog.show();
    if (tab == 1) {
        correction::EditorGraphPanel *g = dialog.graphPanel();
        const double day = correction::plotX(app::wallMsOf(last.addDays(-5)));
        g->zoomTo(day - 6 * 3600, day + 30 * 3600);
        g->cursorLabel()->setText(correction::cursorReadout(day + 14 * 3600, g->line()->data()->findBegin(day + 14 * 3600)->value));
    }
    if (tab == 1 && qapp.arguments().contains(QStringLiteral("dopune"))) {
        correction::EditorGraphPanel *g = dialog.graphPanel();
        const double day = correction::plotX(app::wallMsOf(last.addDays(-3)));
        g->zoomTo(day - 6 * 3600, day + 30 * 3600);
        g->gapPanel()->loadGraphFromStation(0, 1008, QStringLiteral("Sava - Davor"));
        g->gapPanel()->useFunctionBox()->setChecked(true);
    }
    if (tab == 2)
        dialog.analysisPanel()->analyseButton()->click();
    return qapp.exec();
}
