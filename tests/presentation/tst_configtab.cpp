// The tab "Konfiguracija prikaza" against the demo database: Collect and Apply through the
// controls, loading and saving the user's and the group's configuration, the display list.
#include "tests/support/demofixture.h"
#include "tests/support/testsupport.h"

#include "core/presentation/configsql.h"
#include "ui/presentation/axisgroupbox.h"
#include "ui/presentation/displayconfigtab.h"
#include "ui/presentation/displaylistmodel.h"
#include "ui/presentation/overviewmodel.h"
#include "ui/presentation/overviewpanel.h"
#include "ui/presentation/presentationwindows.h"

#include <QAbstractItemModelTester>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace zuva;
using namespace zuva::presentation;

// Drives the configuration tab with key presses and mouse clicks, then compares the controls, the
// collected DisplayConfig and the rows in the database file. One database copy, one data module
// and one set of windows serve the tests, and their state carries over, so the declaration order
// matters: collectShowsCorrectedValues makes axis 2 the discharge axis that
// graphTicksKeepOneAxisPerKind needs, and the minimum of 12 left by the damaged configurations is
// what groupConfiguration expects back at its end. Tests that tick the group filter leave it off
// again.
class TestConfigTab : public QObject
{
    Q_OBJECT

    QString m_fdb;
    std::unique_ptr<data::TZUVA_DM> m_dm;
    // Built on *m_dm, so it has to go first; declared after m_dm, it also does so when the members
    // are destroyed.
    std::unique_ptr<PresentationWindows> m_windows;
    DisplayConfigTab *m_tab = nullptr;

    QVariant db(const QString &sql) const { return zuva::testsupport::scalar(m_fdb, sql); }
    // Selecting everything lets the first key replace the old text. Key presses pass through the
    // field's validator and edit signals, which setText() would not fully do. An empty text sends
    // no key and leaves the field as it was.
    void type(QLineEdit *edit, const QString &text)
    {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Check boxes and radio buttons react only on their indicator and text, not on the whole width.
    static void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(7, b->height() / 2)); }
    std::optional<DisplayConfig> storedUserConfig() const
    {
        return DisplayConfig::fromBase64(db(QStringLiteral("select \"konfig\" from KORISNICI where \"kod\" = 1")).toString());
    }
    // Finds the action by its exact visible text, so a renamed menu item fails here. QFAIL returns
    // from this helper only; the calling test is marked as failed but runs on.
    void trigger(const QString &text)
    {
        for (QAction *a : m_tab->displayListMenu()->actions()) {
            if (a->text() == text) {
                a->trigger();
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no menu item ") + text));
    }
    // Row numbers can change when the list is reloaded, so a row is looked up by station and
    // channel. Gives -1 when the pair is not listed.
    int listRow(qint64 station, int channel) const
    {
        DisplayListModel *m = m_tab->displayListModel();
        for (int r = 0; r < m->rowCount(); ++r) {
            if (m->station(r) == station && m->channel(r) == channel)
                return r;
        }
        return -1;
    }

private slots:
    void initTestCase()
    {
        QString error;
        m_fdb = zuva::testsupport::demo::copy(QStringLiteral("config"), &error);
        QVERIFY2(!m_fdb.isEmpty(), qPrintable(error));
        m_dm = zuva::testsupport::demo::connectLocal(m_fdb);
        QVERIFY(m_dm);
        m_windows = std::make_unique<PresentationWindows>(*m_dm, nullptr);
        m_tab = m_windows->configTab();
        m_tab->resize(1280, 700);
        m_tab->show();
        // Clicks and key presses need the tab on screen, so the set-up waits until the window
        // system shows it.
        QVERIFY(QTest::qWaitForWindowExposed(m_tab));
        QVERIFY(m_windows->reloadLatestData(1));
        m_windows->loadGroupConfigurations(1);
    }

    void cleanupTestCase()
    {
        m_windows.reset();
        m_dm.reset();
    }

    void startsWithTheDefaults()
    {
        DisplayConfigTab fresh(*m_dm);
        QVERIFY(fresh.displayChanged());
        QCOMPARE(fresh.quickPeriod(), QuickPeriod::Last4Days);
        QVERIFY(!fresh.startPicker()->isEnabled());
        // First and last day both count: 3 days apart makes 4 days.
        QCOMPARE(fresh.startPicker()->date().daysTo(fresh.endPicker()->date()), 3);
        QVERIFY(fresh.axisBox(0)->visibleBox()->isChecked());
        QVERIFY(!fresh.axisBox(0)->visibleBox()->isEnabled());
        QVERIFY(!fresh.axisBox(0)->dischargeBox()->isEnabled());
        QVERIFY(fresh.option(QStringLiteral("Oznake podataka na grafu"))->isChecked());
        QVERIFY(fresh.option(QStringLiteral("Podebljana linija grafa"))->isChecked());
        // fresh is never shown, so isVisible() would be false for each control; isVisibleTo() asks
        // whether the control would appear if the tab did.
        QVERIFY(!fresh.axisBox(1)->maxEdit()->isVisibleTo(&fresh));
        QVERIFY(!fresh.axisBox(2)->scaleEdit()->isVisibleTo(&fresh));
        QVERIFY(!fresh.applyDatesButton()->isVisibleTo(&fresh));
        QCOMPARE(fresh.titleText(), QStringLiteral("Naslov grafa"));
        // Collected, the defaults become maximum 100 and scale 1 on every axis.
        const DisplayConfig c = fresh.collect();
        QVERIFY(c == defaultConfig());
        QCOMPARE(fresh.axisBox(2)->maxEdit()->text(), QStringLiteral("100"));
    }

    // Collecting corrects the input and writes the corrected values back into the fields. The
    // minimum 50 is kept; the maximum 20 lies below it and becomes 150, which is 100 above the
    // minimum. The scale field, typed with letters, reads 10 afterwards.
    void collectShowsCorrectedValues()
    {
        AxisGroupBox *axis1 = m_tab->axisBox(0);
        type(axis1->minEdit(), QStringLiteral("50"));
        type(axis1->maxEdit(), QStringLiteral("20"));
        type(axis1->scaleEdit(), QStringLiteral("abc"));
        AxisGroupBox *axis2 = m_tab->axisBox(1);
        if (!axis2->dischargeBox()->isChecked())
            click(axis2->dischargeBox());
        click(axis2->modeGroup()->button(2));
        const DisplayConfig c = m_tab->collect();
        QCOMPARE(axis1->minEdit()->text(), QStringLiteral("50"));
        QCOMPARE(axis1->maxEdit()->text(), QStringLiteral("150"));
        QCOMPARE(axis1->scaleEdit()->text(), QStringLiteral("10"));
        QCOMPARE(c.axes[0].maximum, 150.f);
        // "Mjerilo" on a discharge axis is stored as "Auto".
        QCOMPARE(int(c.axes[1].mode), 0);
        QVERIFY(axis2->modeGroup()->button(0)->isChecked());
    }

    // Not every control sets the mark: the data labels and the extraordinary data leave it clear,
    // the discharge option sets it. Clearing the mark before a step makes that step alone answer
    // for it.
    void displayChangedMark()
    {
        QSignalSpy period(m_tab, &DisplayConfigTab::periodApplied);
        m_tab->clearDisplayChanged();
        click(m_tab->option(QStringLiteral("Oznake podataka na grafu")));
        click(m_tab->option(QStringLiteral("Prikaz vanrednih podataka")));
        QVERIFY(!m_tab->displayChanged());
        click(m_tab->option(QStringLiteral("Prikaz protoka")));
        QVERIFY(m_tab->displayChanged());

        m_tab->clearDisplayChanged();
        // Custom opens the start picker and emits periodApplied once, yet leaves the mark clear.
        m_tab->chooseQuickPeriod(QuickPeriod::Custom);
        QVERIFY(m_tab->startPicker()->isEnabled());
        QVERIFY(!m_tab->displayChanged());
        QCOMPARE(period.count(), 1);
        m_tab->startPicker()->setFocus();
        // The apply button appears with the changed date and hides once clicked; date and click
        // together add one signal, from 1 to 2.
        m_tab->startPicker()->setDate(m_tab->startPicker()->date().addDays(-2));
        QVERIFY(m_tab->displayChanged());
        QVERIFY(m_tab->applyDatesButton()->isVisibleTo(m_tab));
        QTest::mouseClick(m_tab->applyDatesButton(), Qt::LeftButton);
        QVERIFY(!m_tab->applyDatesButton()->isVisibleTo(m_tab));
        QCOMPARE(period.count(), 2);
        QCOMPARE(period.last().at(0).value<DisplayPeriod>().firstDay, m_tab->startPicker()->date());

        m_tab->clearDisplayChanged();
        m_tab->chooseQuickPeriod(QuickPeriod::Last7Days);
        QVERIFY(m_tab->displayChanged());
        QVERIFY(!m_tab->startPicker()->isEnabled());
        // Seven days with both ends counted are 6 days apart.
        QCOMPARE(m_tab->period().firstDay.daysTo(m_tab->period().lastDay), 6);
    }

    // Absolute values and inverted axes exclude each other: ticking the option clears and locks
    // the inverted box of all three axes. Unticking it unlocks the boxes, which is checked on the
    // first axis.
    void absoluteBoxTakesTheInvertedBoxes()
    {
        QCheckBox *inverted = m_tab->axisBox(2)->invertedBox();
        // One box must be ticked beforehand, or the clearing would have nothing to show.
        if (!inverted->isChecked())
            click(inverted);
        QCheckBox *absolute = m_tab->option(QStringLiteral("Prikaz u apsolutnim vrijednostima"));
        m_tab->clearDisplayChanged();
        click(absolute);
        QVERIFY(absolute->isChecked());
        QVERIFY(m_tab->displayChanged());
        for (int a = 0; a < 3; ++a) {
            QVERIFY(!m_tab->axisBox(a)->invertedBox()->isChecked());
            QVERIFY(!m_tab->axisBox(a)->invertedBox()->isEnabled());
        }
        click(absolute);
        QVERIFY(m_tab->axisBox(0)->invertedBox()->isEnabled());
    }

    // Two level axes cannot both carry the same graph, but a level and a discharge axis can. The
    // ticks go to axis 1, axis 2 and axis 3: the third takes the graph from axis 1, the other
    // level axis, and leaves the discharge axis 2 alone.
    void graphTicksKeepOneAxisPerKind()
    {
        // Axis 2 is a discharge axis here; axes 1 and 3 are level axes.
        QVERIFY(m_tab->axisBox(1)->dischargeBox()->isChecked());
        // Takes the graph at index 3 off each axis first, so that the three clicks below are all
        // ticks.
        for (int a = 0; a < 3; ++a)
            if (m_tab->axisBox(a)->graphBox(3)->isChecked())
                click(m_tab->axisBox(a)->graphBox(3));
        click(m_tab->axisBox(0)->graphBox(3));
        click(m_tab->axisBox(1)->graphBox(3));
        click(m_tab->axisBox(2)->graphBox(3));
        QVERIFY(!m_tab->axisBox(0)->graphBox(3)->isChecked());
        QVERIFY(m_tab->axisBox(1)->graphBox(3)->isChecked());
        QVERIFY(m_tab->axisBox(2)->graphBox(3)->isChecked());
    }

    void saveStoresTheUsersConfiguration()
    {
        type(m_tab->axisBox(2)->minEdit(), QStringLiteral("-30"));
        QTest::mouseClick(m_tab->saveButton(), Qt::LeftButton);
        const auto stored = storedUserConfig();
        QVERIFY(stored);
        QVERIFY(*stored == m_tab->config());
        QCOMPARE(stored->axes[2].minimum, -30.f);
        QCOMPARE(db(QStringLiteral("select char_length(\"konfig\") from KORISNICI where \"kod\" = 1")).toInt(), 140);

        // Changed controls come back from the database with the user's configuration.
        type(m_tab->axisBox(2)->minEdit(), QStringLiteral("7"));
        m_tab->loadUserConfig();
        QCOMPARE(m_tab->axisBox(2)->minEdit()->text(), QStringLiteral("-30"));
    }

    // Each sample is wrong in another way: 139 characters is one short of a full text, 140 stars
    // have the right length but are no base64, and 104 bytes encode to 35 groups of 4, again 140
    // characters, so the length of the text alone does not give them away.
    void damagedStoredConfigurationIsReplaced_data()
    {
        QTest::addColumn<QString>("stored");
        const QString good = m_tab->config().toBase64();
        QTest::newRow("139 characters") << good.left(139);
        QTest::newRow("not base64") << QString(140, u'*');
        QTest::newRow("104 bytes") << QString::fromLatin1(QByteArray(104, 'x').toBase64());
    }
    // A damaged text must not reach the controls. loadUserConfig() instead stores what the
    // controls hold, here the typed 12, over it, and the tab keeps that value.
    void damagedStoredConfigurationIsReplaced()
    {
        QFETCH(QString, stored);
        QCOMPARE(m_dm->ExecSQL(QStringLiteral("update KORISNICI set \"konfig\" = '%1' where \"kod\" = 1").arg(stored)).text(),
                 QStringLiteral("OK."));
        // The update went past the open Korisnik table, so it is read again; otherwise the rows in
        // memory would still hold the old text.
        QVERIFY(m_dm->OpenQuery(m_dm->Korisnik, QStringLiteral("select * from KORISNICI order by \"kod\"")));
        type(m_tab->axisBox(2)->minEdit(), QStringLiteral("12"));
        m_tab->loadUserConfig();
        const auto now = storedUserConfig();
        QVERIFY(now);
        QCOMPARE(now->axes[2].minimum, 12.f);
        QCOMPARE(m_tab->axisBox(2)->minEdit()->text(), QStringLiteral("12"));
    }

    void groupConfiguration()
    {
        OverviewPanel *overview = m_windows->overview();
        const int kupa = overview->groupCombo()->findText(QStringLiteral("Kupa i pritoci"));
        QVERIFY(kupa >= 0);
        overview->groupCombo()->setCurrentIndex(kupa);
        QVERIFY(db(QStringLiteral("select \"konfig_prik\" from GRUPE_STANICA where \"naziv\" = 'Kupa i pritoci'")).isNull());
        type(m_tab->axisBox(2)->minEdit(), QStringLiteral("33"));
        // Collecting takes the typed 33 into the tab's configuration before the filter is ticked.
        m_tab->collect();

        // Ticking the filter with an empty stored configuration stores the current one.
        click(overview->groupFilterBox());
        QCOMPARE(m_tab->caption(), QStringLiteral("Konfiguracija prikaza grupe \"Kupa i pritoci\""));
        const auto stored = DisplayConfig::fromBase64(
            db(QStringLiteral("select \"konfig_prik\" from GRUPE_STANICA where \"naziv\" = 'Kupa i pritoci'")).toString());
        QVERIFY(stored);
        QCOMPARE(stored->axes[2].minimum, 33.f);

        // The display list follows the group.
        m_tab->loadDisplayList();
        const QString members =
            db(QStringLiteral("select \"stanice\" from GRUPE_STANICA where \"naziv\" = 'Kupa i pritoci'")).toString();
        // Splitting at the commas compares whole numbers; a plain text search would also find 200
        // inside 2001.
        for (int r = 0; r < m_tab->displayListModel()->rowCount(); ++r)
            QVERIFY(members.split(u',').contains(QString::number(m_tab->displayListModel()->station(r))));

        // Saving with the filter on stores the group's configuration and turns the filter off.
        type(m_tab->axisBox(2)->minEdit(), QStringLiteral("44"));
        QTest::mouseClick(m_tab->saveButton(), Qt::LeftButton);
        QVERIFY(!overview->groupFilterBox()->isChecked());
        QCOMPARE(m_tab->caption(), QStringLiteral("Konfiguracija prikaza svih stanica"));
        const auto saved = DisplayConfig::fromBase64(
            db(QStringLiteral("select \"konfig_prik\" from GRUPE_STANICA where \"naziv\" = 'Kupa i pritoci'")).toString());
        QVERIFY(saved);
        QCOMPARE(saved->axes[2].minimum, 44.f);
        // The user's own configuration is back on the tab.
        QCOMPARE(m_tab->axisBox(2)->minEdit()->text(), QStringLiteral("12"));
    }

    // The group filter ticked without a group to store into: nothing is saved, the user's own
    // configuration least of all, and the status panel says why.
    void saveWithTheFilterOnButNoGroupSavesNothing()
    {
        OverviewPanel *overview = m_windows->overview();
        QVERIFY(!overview->groupFilterBox()->isChecked());
        const QVariant before = db(QStringLiteral("select \"konfig\" from KORISNICI where \"kod\" = 1"));
        // Index -1 leaves the combo box without a selection, so the filter has no group to work
        // on.
        overview->groupCombo()->setCurrentIndex(-1);
        click(overview->groupFilterBox());
        QVERIFY(overview->groupFilterBox()->isChecked());
        type(m_tab->axisBox(2)->minEdit(), QStringLiteral("55"));
        QSignalSpy messages(m_windows.get(), &PresentationWindows::statusMessage);
        QTest::mouseClick(m_tab->saveButton(), Qt::LeftButton);
        QCOMPARE(db(QStringLiteral("select \"konfig\" from KORISNICI where \"kod\" = 1")), before);
        QVERIFY(!messages.isEmpty());
        QCOMPARE(messages.last().at(0).toString(),
                 QStringLiteral("Konfiguracija nije spremljena: nije izabrana grupa stanica."));
        // The filter has to be off again for displayList(), which counts all of the user's active
        // rows and not those of one group.
        click(overview->groupFilterBox());
        QVERIFY(!overview->groupFilterBox()->isChecked());
        overview->groupCombo()->setCurrentIndex(0);
    }

    void displayList()
    {
        m_tab->loadDisplayList();
        DisplayListModel *m = m_tab->displayListModel();
        // The tester watches the model from here on and reports inconsistent indexes or row
        // signals during the edits below as test failures; the test object owns it.
        new QAbstractItemModelTester(m, QAbstractItemModelTester::FailureReportingMode::QtTest, this);
        QCOMPARE(m->rowCount(),
                 db(QStringLiteral("select count(*) from PRAVA where \"korisnik\" = 1 and \"aktivna\" = 'D'")).toInt());
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Prikaz"));
        QCOMPARE(m->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Granica 2"));
        // Shown rows first, in the order of their positions.
        int lastPosition = -1;
        // Turns false at the first hidden row, and no shown row may follow: D, D, N passes, while
        // D, N, D fails at the third row. Equal positions are allowed.
        bool shownPart = true;
        for (int r = 0; r < m->rowCount(); ++r) {
            const bool shown = m->field(r, u"prikaz") == u"D";
            QVERIFY(!(shown && !shownPart));
            shownPart = shown;
            if (shown) {
                QVERIFY(m->field(r, u"pozicija").toInt() >= lastPosition);
                lastPosition = m->field(r, u"pozicija").toInt();
            }
        }
        QVERIFY(!(m->flags(m->index(0, DisplayListModel::Kanal)) & Qt::ItemIsEditable));

        // An edited offset is written to PRAVA.
        const int row = listRow(2001, 1);
        QVERIFY(row >= 0);
        QVERIFY(m->setData(m->index(row, DisplayListModel::Pomak), QStringLiteral("-12.5")));
        QCOMPARE(db(QStringLiteral("select \"pomak\" from PRAVA where \"korisnik\" = 1 and \"stanica\" = 2001 and "
                                   "\"kanal\" = 1")).toDouble(),
                 -12.5);
        // Refused values return false: text that is no number for the offset, and X for the shown
        // flag.
        QVERIFY(!m->setData(m->index(row, DisplayListModel::Pomak), QStringLiteral("abc")));
        QVERIFY(!m->setData(m->index(row, DisplayListModel::Prikaz), QStringLiteral("X")));

        // "Graf 2 (crveni)" puts the row into slot 2 and shows it.
        m_tab->displayListView()->setCurrentIndex(m->index(row, 0));
        trigger(QStringLiteral("Graf 2 (crveni)"));
        // Slots count from 0, so graph 2 is graphSlots[1] and SlotRole answers 1.
        QCOMPARE(m_tab->config().graphSlots[1], (GraphSlot{2001, 1}));
        QCOMPARE(m->data(m->index(row, DisplayListModel::Pozicija), DisplayListModel::SlotRole).toInt(), 1);
        QCOMPARE(db(QStringLiteral("select \"prikaz\" from PRAVA where \"korisnik\" = 1 and \"stanica\" = 2001 and "
                                   "\"kanal\" = 1")).toString(),
                 QStringLiteral("D"));

        // "Nije na grafu" hides it without emptying the slot.
        trigger(QStringLiteral("Nije na grafu"));
        QCOMPARE(db(QStringLiteral("select \"prikaz\" from PRAVA where \"korisnik\" = 1 and \"stanica\" = 2001 and "
                                   "\"kanal\" = 1")).toString(),
                 QStringLiteral("N"));
        QCOMPARE(m_tab->config().graphSlots[1], (GraphSlot{2001, 1}));

        trigger(QStringLiteral("Obriši sve granice"));
        QCOMPARE(db(QStringLiteral("select count(*) from PRAVA where \"korisnik\" = 1 and \"aktivna\" = 'D' and "
                                   "(\"min_prik\" is not null or \"max_prik\" is not null)")).toInt(),
                 0);

        // The row hidden above makes sure that there is something to switch on.
        trigger(QStringLiteral("Aktiviraj sve"));
        QCOMPARE(db(QStringLiteral("select count(*) from PRAVA where \"korisnik\" = 1 and \"aktivna\" = 'D' and "
                                   "\"prikaz\" = 'N'")).toInt(),
                 0);

        // Clearing everything resets both sides: prikaz and graf in PRAVA, and the slots in the
        // tab's configuration, where {-1, 0} is an empty slot.
        trigger(QStringLiteral("Poništi sve"));
        QCOMPARE(db(QStringLiteral("select count(*) from PRAVA where \"korisnik\" = 1 and \"aktivna\" = 'D' and "
                                   "(\"prikaz\" = 'D' or \"graf\" <> -1)")).toInt(),
                 0);
        for (const GraphSlot &s : m_tab->config().graphSlots)
            QCOMPARE(s, (GraphSlot{-1, 0}));
        QCOMPARE(m_tab->displayListView()->currentIndex().row(), 0);

        // A click on "Pozicija" reloads the list in its order.
        QHeaderView *h = m_tab->displayListView()->horizontalHeader();
        QSignalSpy reset(m, &QAbstractItemModel::modelReset);
        // sectionViewportPosition() gives the section's left edge with scrolling taken into
        // account; 4 pixels further lies inside the section.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(DisplayListModel::Pozicija) + 4, 4));
        QVERIFY(reset.count() > 0);
    }
};

QTEST_MAIN(TestConfigTab)
#include "tst_configtab.moc"
