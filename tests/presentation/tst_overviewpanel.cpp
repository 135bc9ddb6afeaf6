// The latest-data overview against the demo database, driven as a user drives it.
#include "tests/support/demofixture.h"
#include "tests/support/testsupport.h"

#include "core/presentation/overviewcells.h"
#include "core/presentation/stationdetail.h"
#include "ui/presentation/displayconfigtab.h"
#include "ui/presentation/overviewmodel.h"
#include "ui/presentation/overviewpanel.h"
#include "ui/presentation/presentationwindows.h"
#include "ui/presentation/smallgraphview.h"
#include "ui/presentation/stationdetailpanel.h"

#include <QAbstractItemModelTester>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <qcustomplot.h>

using namespace zuva;
using namespace zuva::presentation;

Q_DECLARE_METATYPE(zuva::presentation::SeriesKind)

class TestOverviewPanel : public QObject
{
    Q_OBJECT

    QString m_fdb;
    // Declared before m_windows, which is built on *m_dm: members are destroyed in reverse order,
    // so the windows would go first even without cleanupTestCase.
    std::unique_ptr<data::TZUVA_DM> m_dm;
    std::unique_ptr<PresentationWindows> m_windows;
    // Borrowed from m_windows and not deleted here; it must not be used once m_windows is reset.
    OverviewPanel *m_panel = nullptr;

    OverviewModel *model() const { return m_panel->model(); }
    // Looked up at each call and not cached, because setAdministrator switches between 13 and 8
    // columns and positions change with it.
    int column(const QString &field) const { return model()->columnOfField(field); }
    QString cell(int row, const QString &field) const
    {
        return model()->index(row, column(field)).data().toString();
    }
    // A cell without a background gives a default QBrush, whose colour is black. A test that
    // expects white therefore demands that the model states white itself.
    QColor background(int row, const QString &field) const
    {
        return model()->index(row, column(field)).data(Qt::BackgroundRole).value<QBrush>().color();
    }
    // A cell without a foreground also reads as black here, so black stands for both "set to
    // black" and "no colour of its own".
    QColor font(int row, const QString &field) const
    {
        return model()->index(row, column(field)).data(Qt::ForegroundRole).value<QBrush>().color();
    }
    // Finds the column by its visible title and clicks the header with the mouse, so sorting runs
    // through the same signals as for a user. The title must match the header text exactly, and
    // the point lies 4 pixels inside the section's left edge.
    void clickTitle(const QString &title)
    {
        QHeaderView *h = m_panel->view()->horizontalHeader();
        for (int c = 0; c < model()->columnCount(); ++c) {
            if (model()->headerData(c, Qt::Horizontal).toString() == title) {
                QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + 4, 4));
                return;
            }
        }
        // QFAIL leaves only this helper; the failure is recorded, but the calling slot carries on.
        QFAIL(qPrintable(QStringLiteral("no title ") + title));
    }
    // Selects a row by mouse, so that the selection handling fills the detail panel and the small
    // graph. The row must exist; callers obtain it from rowOf.
    void clickRow(int row)
    {
        QTableView *v = m_panel->view();
        // A row scrolled out of view has its rectangle outside the viewport, and a click there
        // would miss it, so the scroll comes before visualRect.
        v->scrollTo(model()->index(row, 1));
        const QRect r = v->visualRect(model()->index(row, 1));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
    }
    // A negative result means that the list, as filtered now, has no row for this station and
    // channel.
    int rowOf(qint64 station, int channel) const { return model()->findRow(station, channel); }
    // Tells whether the vertical axis has labels and no two are alike. Too few decimals for the
    // tick step would repeat them: 0, 0, 1, 1 gives a set of 2 against 4 labels and fails. The
    // labels are logged because QVERIFY itself would show only the expression.
    static bool distinctTickLabels(SmallGraphView *g)
    {
        // QCustomPlot builds the tick labels while it replots; without this the vector could still
        // belong to the previous graph.
        g->plotWidget()->replot();
        const QVector<QString> labels = g->plotWidget()->yAxis->tickVectorLabels();
        const QSet<QString> unique(labels.cbegin(), labels.cend());
        if (!labels.isEmpty() && unique.size() == labels.size())
            return true;
        qWarning() << "tick labels" << labels;
        return false;
    }
    QVariant db(const QString &sql) const { return zuva::testsupport::scalar(m_fdb, sql); }

private slots:
    // Builds the windows once for the whole run. QTest calls the slots in the order of their
    // declaration, and several rely on the rows, the sorting and the period left by earlier ones,
    // so a slot that changes a setting puts it back and the order should be kept.
    void initTestCase()
    {
        QString error;
        m_fdb = zuva::testsupport::demo::copy(QStringLiteral("overview"), &error);
        QVERIFY2(!m_fdb.isEmpty(), qPrintable(error));
        m_dm = zuva::testsupport::demo::connectLocal(m_fdb);
        QVERIFY(m_dm);
        m_windows = std::make_unique<PresentationWindows>(*m_dm, nullptr);
        m_panel = m_windows->overview();
        // The demo readings are from the past; measured against the real time every one of them
        // would count as late and turn red.
        m_panel->model()->setClock([] { return zuva::testsupport::demo::clock(); });
        DisplayConfigTab *config = m_windows->configTab();
        config->chooseQuickPeriod(QuickPeriod::Custom);
        // Fixes the graph's period to days that the demo data covers, before the first reload
        // draws anything.
        config->setPickers(QDate(2024, 3, 2), QDate(2024, 3, 5));
        m_windows->setAdministrator(true);
        m_panel->resize(1280, 700);
        m_panel->show();
        // Later slots click by coordinates and read painted pixels, which needs a panel that is
        // really laid out and on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_panel));
    }

    void cleanupTestCase()
    {
        // The windows hold a reference to the data module, so they have to go before it.
        m_windows.reset();
        m_dm.reset();
    }

    void nobodyLoggedInQueriesNothing()
    {
        QVERIFY(!m_windows->reloadLatestData(-1));
        // Empty SQL shows that no query was even prepared. This holds only before the first load,
        // so the slot has to stay ahead of all that reload.
        QVERIFY(m_dm->ZadnjiPodaci.sql().isEmpty());
        QCOMPARE(model()->rowCount(), 0);
    }

    void reloadShowsTheAdministratorsChannels()
    {
        QVERIFY(m_windows->reloadLatestData(1));
        // Owned by the test object and therefore alive for the rest of the run: it also checks the
        // model's signals and indexes during the sorting, filtering and column changes of the
        // later slots.
        new QAbstractItemModelTester(model(), QAbstractItemModelTester::FailureReportingMode::QtTest, this);
        const int expected =
            db(QStringLiteral("select count(*) from ZADNJI_PODACI_STANICA(1) where AKTIVNA = 'D'")).toInt();
        // Guards the comparison below against a demo database with no rows, where 0 == 0 would
        // pass.
        QVERIFY(expected > 20);
        QCOMPARE(model()->rowCount(), expected);
        QCOMPARE(model()->columnCount(), 13);
        QCOMPARE(model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Šifra"));
        QCOMPARE(model()->headerData(12, Qt::Horizontal).toString(), QStringLiteral("Opis alarma"));
        // Sorted by time: the title "Termin" is teal, the others are not.
        QCOMPARE(model()->headerData(column(QStringLiteral("TERMIN")), Qt::Horizontal, Qt::BackgroundRole)
                     .value<QBrush>().color(),
                 QColor(64, 128, 128));
        QVERIFY(!model()->headerData(0, Qt::Horizontal, Qt::BackgroundRole).isValid());
        // The first row is selected and fills the detail panel and the small graph.
        QCOMPARE(m_panel->currentRow(), 0);
        const qint64 station = model()->station(0);
        QCOMPARE(m_panel->detailPanel()->fieldText(QStringLiteral("Ime:")),
                 db(QStringLiteral("select \"puno_ime\" from STANICE where \"qtmm_sifra\" = %1").arg(station)).toString());
        QVERIFY(m_panel->smallGraph()->pointCount() > 0);
        QVERIFY(m_panel->detailPanel()->gprsText().isEmpty()); // local mode asks no service
        // Texts as formatted.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d\\. \\d\\d\\. \\d{4}\\. \\d\\d:\\d\\d$"))
                    .match(cell(0, QStringLiteral("TERMIN")))
                    .hasMatch());
        // The role combines horizontal and vertical flags; masking with AlignRight keeps the check
        // independent of the vertical one.
        QCOMPARE(model()->index(0, column(QStringLiteral("NAPON"))).data(Qt::TextAlignmentRole).value<Qt::Alignment>()
                     & Qt::AlignRight,
                 Qt::AlignRight);
        // An ordinary user gets the eight long titles, an administrator all of them again.
        m_windows->setAdministrator(false);
        QCOMPARE(model()->columnCount(), 8);
        QCOMPARE(model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Tip"));
        m_windows->setAdministrator(true);
        QCOMPARE(model()->columnCount(), 13);
    }

    // Works out for each row which colours it should have and compares them with the model's
    // roles. The four flags record that each special case occurred at least once, so no branch
    // passes merely because the demo data never reached it.
    void rowColours()
    {
        QVERIFY(m_windows->reloadLatestData(1));
        bool sawCyan = false, sawPink = false, sawWeak = false, sawLate = false;
        for (int r = 0; r < model()->rowCount(); ++r) {
            // Tested before the channel, so a K row on channel 2 is expected in pink, not in cyan.
            const bool k = cell(r, QStringLiteral("TIP")).startsWith(u'K');
            const QColor bg = background(r, QStringLiteral("IME_STANICE"));
            if (k) {
                QCOMPARE(bg, QColor(255, 222, 255));
                sawPink = true;
            } else if (model()->channel(r) == 2) {
                QCOMPARE(bg, QColor(206, 255, 255));
                sawCyan = true;
            } else {
                QCOMPARE(bg, QColor(Qt::white));
            }
            // Uses the same isWeakVoltage and voltageOfText as the core code: what is checked is
            // that the text shown and its colour agree, not where the limit lies.
            const bool weak = isWeakVoltage(voltageOfText(cell(r, QStringLiteral("NAPON"))));
            QCOMPARE(font(r, QStringLiteral("NAPON")), weak ? QColor(Qt::red) : QColor(Qt::black));
            sawWeak = sawWeak || weak;
            // Two hours after the last reading only Odra - Sisak is late: its battery gave out a
            // day before the end.
            const bool silent = cell(r, QStringLiteral("XVD_SIFRA")).trimmed() == QLatin1String("4102");
            QCOMPARE(font(r, QStringLiteral("TERMIN")), silent ? QColor(Qt::red) : QColor(Qt::black));
            sawLate = sawLate || silent;
        }
        QVERIFY(sawCyan);
        QVERIFY(sawPink);
        QVERIFY(sawWeak);
        QVERIFY(sawLate);
        // Nine hours later every reading is late.
        model()->setClock([] { return zuva::testsupport::demo::lastHour().addSecs(9 * 3600); });
        // No reload happened since the clock was moved, so lateness must follow the clock and not
        // be fixed when the rows are loaded.
        QCOMPARE(font(0, QStringLiteral("TERMIN")), QColor(Qt::red));
        // The model is shared; later slots again expect readings judged by the demo clock.
        model()->setClock([] { return zuva::testsupport::demo::clock(); });
        // The alarm cell's hint is the alarm's description.
        for (int r = 0; r < model()->rowCount(); ++r) {
            const QString text = cell(r, QStringLiteral("OPIS_ALARMA"));
            if (!cell(r, QStringLiteral("ALARM")).isEmpty()) {
                QCOMPARE(model()->index(r, column(QStringLiteral("ALARM"))).data(Qt::ToolTipRole).toString(), text);
                break;
            }
        }
    }

    void inactiveStationsOnRequest()
    {
        // Counts the rows left by the previous slot, so this slot needs a list that is already
        // loaded without the inactive stations.
        const int active = model()->rowCount();
        m_windows->setShowInactive(true);
        QVERIFY(model()->rowCount() > active);
        int inactive = -1;
        for (int r = 0; r < model()->rowCount(); ++r) {
            // The selected row is painted in this same yellow, but that colour is not in the
            // model's background role, as rowColours shows with row 0 selected. A match here
            // therefore means an inactive station. Which one is kept does not matter.
            if (background(r, QStringLiteral("XVD_SIFRA")) == QColor(255, 255, 128))
                inactive = r;
        }
        QVERIFY(inactive >= 0);
        m_windows->setShowInactive(false);
        // Switching the option off has to bring back exactly the earlier number of rows, which
        // also restores the list for the slots that follow.
        QCOMPARE(model()->rowCount(), active);
    }

    // Each sorting title has its code: Termin 0, Ime stanice 1, Šifra 2 and Napon 3. The slot
    // begins and ends with the list sorted by time.
    void sortByTitleClick()
    {
        clickTitle(QStringLiteral("Šifra"));
        QCOMPARE(m_panel->sortCode(), 2);
        QCOMPARE(model()->headerData(0, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(), QColor(64, 128, 128));
        QVERIFY(!model()->headerData(column(QStringLiteral("TERMIN")), Qt::Horizontal, Qt::BackgroundRole).isValid());
        for (int r = 1; r < model()->rowCount(); ++r) {
            // Pairs compare by station first and channel second, so (2001, 1) comes before (2001,
            // 2). The strict comparison also excludes the same channel appearing twice.
            const auto before = std::pair(model()->station(r - 1), model()->channel(r - 1));
            const auto now = std::pair(model()->station(r), model()->channel(r));
            QVERIFY(before < now);
        }
        // A new sorting puts the selection on the first row and does not follow the station that
        // was selected.
        QCOMPARE(m_panel->currentRow(), 0);

        // "#" does not sort.
        clickTitle(QStringLiteral("#"));
        QCOMPARE(m_panel->sortCode(), 2);

        // Voltage ascending, weakest first.
        clickTitle(QStringLiteral("Napon"));
        QCOMPARE(m_panel->sortCode(), 3);
        // Equal voltages may stand next to each other, hence <=. The texts are turned into numbers
        // first, since as text "12.4" would come before "9.8".
        for (int r = 1; r < model()->rowCount(); ++r)
            QVERIFY(voltageOfText(cell(r - 1, QStringLiteral("NAPON"))) <= voltageOfText(cell(r, QStringLiteral("NAPON"))));

        // Back to time order, which the later slots start from.
        clickTitle(QStringLiteral("Termin"));
        QCOMPARE(m_panel->sortCode(), 0);
    }

    void channelBoxes()
    {
        // The unfiltered count, which the last click has to restore.
        const int all = model()->rowCount();
        // A mouse click and not setChecked, so the box is operated as a user would operate it and
        // the list reloads in response.
        QTest::mouseClick(m_panel->channel2Box(), Qt::LeftButton);
        QVERIFY(model()->rowCount() > 0);
        for (int r = 0; r < model()->rowCount(); ++r)
            QCOMPARE(model()->channel(r), 2);
        // Ticking one unticks the other.
        QTest::mouseClick(m_panel->channel1Box(), Qt::LeftButton);
        QVERIFY(!m_panel->channel2Box()->isChecked());
        for (int r = 0; r < model()->rowCount(); ++r)
            QCOMPARE(model()->channel(r), 1);
        // A second click on the ticked box clears it. With neither box ticked there is no channel
        // filter, and both channels return.
        QTest::mouseClick(m_panel->channel1Box(), Qt::LeftButton);
        QCOMPARE(model()->rowCount(), all);
    }

    void groupFilter()
    {
        // Fills the group box for user 1, the same user whose groups are read from GRUPE_STANICA
        // below.
        m_windows->loadGroupConfigurations(1);
        QComboBox *groups = m_panel->groupCombo();
        QVERIFY(groups->count() >= 4);
        const int sava = groups->findText(QStringLiteral("Sava"));
        QVERIFY(sava >= 0);
        groups->setCurrentIndex(sava);
        const QString stations =
            db(QStringLiteral("select \"stanice\" from GRUPE_STANICA where \"naziv\" = 'Sava' and \"korisnik\" = 1")).toString();
        QSet<qint64> members;
        // The group keeps its stations in one text column, separated by commas: "1001,2001"
        // becomes the set {1001, 2001}.
        for (const QString &s : stations.split(u','))
            members.insert(s.toLongLong());

        // The group is chosen before the filter is switched on, so the reload already works with
        // Sava.
        QTest::mouseClick(m_panel->groupFilterBox(), Qt::LeftButton);
        QVERIFY(m_panel->groupFilterBox()->isChecked());
        QVERIFY(model()->rowCount() > 0);
        for (int r = 0; r < model()->rowCount(); ++r)
            QVERIFY(members.contains(model()->station(r)));
        // isVisibleTo asks whether the label would show if the panel did, so the result does not
        // depend on the state of the window.
        QVERIFY(m_panel->groupLabel()->isVisibleTo(m_panel));
        QCOMPARE(m_panel->groupLabel()->text(), QStringLiteral("Prikaz stanica grupe \"Sava\""));
        QCOMPARE(m_windows->configTab()->caption(), QStringLiteral("Konfiguracija prikaza grupe \"Sava\""));

        QTest::mouseClick(m_panel->groupFilterBox(), Qt::LeftButton);
        QVERIFY(!m_panel->groupLabel()->isVisibleTo(m_panel));
        QCOMPARE(m_windows->configTab()->caption(), QStringLiteral("Konfiguracija prikaza svih stanica"));
        // Looks for a station outside the group once the filter is off. Without one, the
        // membership check above would prove nothing, as a group holding every station passes it
        // with or without filtering.
        bool outsider = false;
        for (int r = 0; r < model()->rowCount(); ++r)
            outsider = outsider || !members.contains(model()->station(r));
        QVERIFY(outsider);
    }

    // The search box looks in the column the list is sorted by, so each half of this slot sets the
    // sorting before it types.
    void incrementalSearch()
    {
        clickTitle(QStringLiteral("Šifra"));
        QLineEdit *search = m_panel->searchEdit();
        search->setFocus();
        QTest::keyClicks(search, QStringLiteral("30"));
        // Nothing moves before the typing pause.
        QCOMPARE(m_panel->currentRow(), 0);
        // The search starts only after a pause in typing, so the condition is polled for up to 3
        // seconds and not checked at once.
        QTRY_VERIFY_WITH_TIMEOUT(QString::number(m_panel->currentStation()).startsWith(QStringLiteral("30")), 3000);
        const int byCode = m_panel->currentRow();
        // Row 0 was current before the typing; a later row shows that the search really moved the
        // selection.
        QVERIFY(byCode > 0);

        // Sorted by name the box looks up names, case-insensitive.
        clickTitle(QStringLiteral("Ime stanice"));
        QCOMPARE(m_panel->sortCode(), 1);
        // Otherwise the new letters would be appended to "30" and no name would match.
        search->clear();
        QTest::keyClicks(search, QStringLiteral("kupa"));
        QTRY_VERIFY_WITH_TIMEOUT(cell(m_panel->currentRow(), QStringLiteral("IME_STANICE")).startsWith(QStringLiteral("Kupa")), 3000);
        clickTitle(QStringLiteral("Termin"));
    }

    void selectingARowFillsTheDetailPanel()
    {
        // Looked up by station and channel, because the row number depends on the sorting and on
        // the filter.
        const int row = rowOf(1001, 1);
        QVERIFY(row >= 0);
        clickRow(row);
        // QCOMPARE wants the same type on both sides, hence the explicit qint64.
        QCOMPARE(m_panel->currentStation(), qint64(1001));
        StationDetailPanel *d = m_panel->detailPanel();
        // Panel fields are addressed by their visible captions, colon included, so a changed
        // caption has to be changed here as well.
        QCOMPARE(d->fieldText(QStringLiteral("Šifra:")),
                 db(QStringLiteral("select \"sifra\" from STANICE where \"qtmm_sifra\" = 1001")).toString());
        QCOMPARE(d->fieldText(QStringLiteral("Interval dojave:")),
                 reportIntervalText(db(QStringLiteral("select \"sms_interval\" from STANICE where \"qtmm_sifra\" = 1001")).toInt()));
        QCOMPARE(d->fieldText(QStringLiteral("Tip mjernog uređaja:")),
                 db(QStringLiteral("select \"senzor\" from STANICE where \"qtmm_sifra\" = 1001")).toString());
        QCOMPARE(d->flag(QStringLiteral("Ima krivulje protoka")),
                 db(QStringLiteral("select \"protok\" from STANICE where \"qtmm_sifra\" = 1001")).toString() == u"D");
        QVERIFY(d->intervalsShown());
        QCOMPARE(m_windows->currentStationName(),
                 db(QStringLiteral("select \"puno_ime\" from STANICE where \"qtmm_sifra\" = 1001")).toString());
    }

    void smallGraphKinds_data()
    {
        // The number serves three purposes: the button's id in kindGroup, the value of graphKind()
        // and the index into the lists of formats and units in smallGraphKinds. All of them have
        // to keep the same order.
        QTest::addColumn<int>("kind");
        QTest::newRow("Podatak") << 0;
        QTest::newRow("Apsolutni") << 1;
        QTest::newRow("Napon") << 2;
        QTest::newRow("Temper") << 3;
        QTest::newRow("Protok") << 4;
    }
    // Runs once for each data row: clicks the kind's button and then checks the number format, the
    // unit on the axis, the tick labels and the hint.
    void smallGraphKinds()
    {
        QFETCH(int, kind);
        const int row = rowOf(1001, 1);
        clickRow(row);
        QTest::mouseClick(m_panel->kindGroup()->button(kind), Qt::LeftButton);
        QCOMPARE(int(m_panel->graphKind()), kind);
        SmallGraphView *g = m_panel->smallGraph();
        // Also a precondition for the hint check below, which dereferences the first point.
        QVERIFY(g->pointCount() > 0);
        const bool litres = db(QStringLiteral("select \"ls_protok\" from STANICE where \"qtmm_sifra\" = 1001")).toString() == u"D";
        const int decimals = db(QStringLiteral("select \"br_dec1\" from STANICE where \"qtmm_sifra\" = 1001")).toInt();
        // Only the first kind depends on the station's decimals: 2 gives "#0.0" plus "##", that is
        // "#0.0##", while 0 gives "#0.". The flow has one decimal in litres per second and three
        // in cubic metres per second.
        const QStringList formats = {decimals > 0 ? QStringLiteral("#0.0") + QString(decimals, u'#') : QStringLiteral("#0."),
                                     QStringLiteral("#0.00"), QStringLiteral("#0.0"), QStringLiteral("#0.0"),
                                     litres ? QStringLiteral("#0.0") : QStringLiteral("#0.000")};
        QCOMPARE(g->axisFormat(), formats.at(kind));
        // The vertical axis says its unit, and no two of its labels read the same.
        const QString unit = db(QStringLiteral("select \"jedinica1\" from STANICE where \"qtmm_sifra\" = 1001")).toString().trimmed();
        const QStringList units = {unit, QStringLiteral("m n/m"), QStringLiteral("V"), QStringLiteral("°C"),
                                   litres ? QStringLiteral("l/s") : QStringLiteral("m3/s")};
        QCOMPARE(g->plotWidget()->yAxis->label(), units.at(kind));
        QVERIFY(distinctTickLabels(g));
        // The hint of the first point names the station, the time and the value with its unit.
        const auto first = g->graph()->data()->constBegin();
        // Converts the point's time and value into widget pixels. This relies on the axis ranges
        // of the last replot, which distinctTickLabels has just made.
        const QPoint at(int(g->plotWidget()->xAxis->coordToPixel(first->key)),
                        int(g->plotWidget()->yAxis->coordToPixel(first->value)));
        const QString hint = g->hintAt(at);
        QVERIFY2(hint.startsWith(m_windows->currentStationName() + QStringLiteral("\r\n")), qPrintable(hint));
        // Two line breaks make three lines: name, time and value.
        QCOMPARE(hint.count(QStringLiteral("\r\n")), 2);
        // Far from any point only the name.
        QCOMPARE(g->hintAt(QPoint(-500, -500)), m_windows->currentStationName());
    }

    void regularOnly()
    {
        clickRow(rowOf(1001, 1));
        // The last data row of smallGraphKinds left another kind selected, while the SQL below
        // counts the readings of kind 0.
        QTest::mouseClick(m_panel->kindGroup()->button(0), Qt::LeftButton);
        const int all = m_panel->smallGraph()->pointCount();
        QTest::mouseClick(m_panel->regularBox(), Qt::LeftButton);
        const int regular = m_panel->smallGraph()->pointCount();
        QVERIFY(regular > 0);
        QVERIFY(regular <= all);
        // The dates mirror the pickers, 2 to 5 March: the upper limit is the start of 6 March,
        // exclusive, so the whole of the 5th counts, while a reading at exactly midnight on the
        // 2nd does not.
        QCOMPARE(regular, db(QStringLiteral("select count(*) from podaci where \"kod_stanice\" = 1001 and \"tip\" = 1 and "
                                            "\"redovan\" = 'D' and \"podatak\" < 32639 and \"termin\" > '2024/3/2' and "
                                            "\"termin\" < '2024/3/6'")).toInt());
        QTest::mouseClick(m_panel->regularBox(), Qt::LeftButton);
        QCOMPARE(m_panel->smallGraph()->pointCount(), all);
    }

    void smallGraphEmptyAndReversedPeriods()
    {
        DisplayConfigTab *config = m_windows->configTab();
        clickRow(rowOf(1001, 1));
        QTest::mouseClick(m_panel->kindGroup()->button(0), Qt::LeftButton);
        // Both spies are attached before the first click, since a QSignalSpy records only what is
        // emitted after its creation. Their counts add up over the whole slot.
        QSignalSpy applied(config, &DisplayConfigTab::periodApplied);
        QSignalSpy refused(config, &DisplayConfigTab::periodRefused);
        // A period without data: an empty graph whose axis still reads sensibly (0 and 1, once each).
        config->setPickers(QDate(2023, 1, 10), QDate(2023, 1, 12));
        // Setting the pickers does not apply them; it only brings up the button. isHidden is used
        // because it reports the button's own state even while its tab is not showing.
        QVERIFY(!config->applyDatesButton()->isHidden());
        config->applyDatesButton()->click();
        QCOMPARE(applied.size(), 1);
        SmallGraphView *g = m_panel->smallGraph();
        QCOMPARE(g->pointCount(), 0);
        QVERIFY(distinctTickLabels(g));
        // An end before the start is refused with a Croatian message; nothing is applied or loaded.
        config->setPickers(QDate(2024, 3, 5), QDate(2024, 3, 2));
        config->applyDatesButton()->click();
        // Still 1: the refused period must not also be announced as applied.
        QCOMPARE(applied.size(), 1);
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.at(0).at(0).toString(), QStringLiteral("Neispravno razdoblje"));
        // The message names the end date first and then the start, both as dd.MM.yyyy, just as the
        // pickers hold them.
        QCOMPARE(refused.at(0).at(1).toString(),
                 QStringLiteral("Završni termin (02.03.2024) je prije početnog termina (05.03.2024).\r\n"
                                "Ispravite datume na kartici \"Konfiguracija prikaza\"."));
        // The button stays, so the dates can be corrected and applied again.
        QVERIFY(!config->applyDatesButton()->isHidden());
        // Even an explicit redraw while the pickers hold the reversed dates must not bring points
        // into the graph.
        m_panel->redrawSmallGraph();
        QCOMPARE(g->pointCount(), 0);
        // Put right, it applies.
        config->setPickers(QDate(2024, 3, 2), QDate(2024, 3, 5));
        config->applyDatesButton()->click();
        QCOMPARE(applied.size(), 2);
        QVERIFY(g->pointCount() > 0);
        // Once pickers and applied period agree the button disappears. The slot also ends on the
        // period that the following slots need.
        QVERIFY(config->applyDatesButton()->isHidden());
    }

    void selectedRowKeepsItsWarnings()
    {
        // The late station (red "Termin") selected: its cell is still red on the yellow row.
        QVERIFY(m_windows->reloadLatestData(1));
        const int late = rowOf(4102, 1);
        QVERIFY(late >= 0);
        clickRow(late);
        QCOMPARE(m_panel->currentRow(), late);
        QTableView *v = m_panel->view();
        const QModelIndex termin = model()->index(late, column(QStringLiteral("TERMIN")));
        // The cell has to be inside the viewport before it is grabbed, or the image would not
        // contain it.
        v->scrollTo(termin);
        const QRect cellRect = v->visualRect(termin);
        // Takes the painted pixels, because the model's roles cannot show how the view combines
        // the selection with the cell's own colour.
        const QImage shot = v->viewport()->grab(cellRect).toImage();
        int red = 0, yellow = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // The limits are loose because smoothed letters blend red into the yellow: pure
                // red counts, while an even mix, about (255, 128, 64), has too much green and does
                // not.
                red += c.red() > 150 && c.green() < 100 && c.blue() < 100 ? 1 : 0;
                yellow += c == QColor(255, 255, 128) ? 1 : 0;
            }
        }
        QVERIFY2(red > 10, qPrintable(QString::number(red)));
        // The background must fill more than half of the cell, so a few yellow pixels at an edge
        // are not enough.
        QVERIFY(yellow > shot.width() * shot.height() / 2);
    }

    void scaledSmallGraph()
    {
        DisplayConfigTab *config = m_windows->configTab();
        // Options are found by their full caption, and this one has two spaces before "1:".
        config->option(QStringLiteral("Prikaz grafa u glavnom prozoru u mjerilu  1:"))->setChecked(true);
        clickRow(rowOf(1001, 1));
        // The option takes effect at the next drawing of the graph.
        m_panel->redrawSmallGraph();
        SmallGraphView *g = m_panel->smallGraph();
        QVERIFY(g->axisFixed());
        QVERIFY(g->scaleLabelVisible());
        QCOMPARE(g->scaleLabelText(), QStringLiteral("1:100"));
        config->option(QStringLiteral("Okreni"))->setChecked(true);
        m_panel->redrawSmallGraph();
        QCOMPARE(g->scaleLabelText(), QStringLiteral("100:1"));
        // Both options are cleared and the graph is redrawn, which has to free the axis and hide
        // the scale label again.
        config->option(QStringLiteral("Prikaz grafa u glavnom prozoru u mjerilu  1:"))->setChecked(false);
        config->option(QStringLiteral("Okreni"))->setChecked(false);
        m_panel->redrawSmallGraph();
        QVERIFY(!g->axisFixed());
        QVERIFY(!g->scaleLabelVisible());
    }
};

// Widgets need a QApplication, which QTEST_MAIN creates when QtWidgets is in use.
QTEST_MAIN(TestOverviewPanel)
#include "tst_overviewpanel.moc"
