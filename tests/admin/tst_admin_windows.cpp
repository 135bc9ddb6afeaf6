// The hour dialog, the tab "Korisnik/Dojava" and the administration windows driven as a user drives
// them: locally in the whole program on a copy of the demo database (administrator and operator),
// and the windows through the real zuva_servis. The rows that land in the database are checked.
#include "adminprogram.h"

#include "tests/support/demofixture.h"
#include "tests/support/testsupport.h"

#include "core/admin/hourmask.h"
#include "core/presentation/overviewload.h"
#include "ui/admin/groupsdialog.h"
#include "ui/admin/hourdialog.h"
#include "ui/admin/newstationdialog.h"
#include "ui/admin/notificationpanel.h"
#include "ui/admin/stationuserdialog.h"
#include "ui/app/userpanel.h"

#include <QAction>
#include <QApplication>
#include <QTextEdit>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTest>

using namespace zuva;
using namespace zuva::admin;
using namespace Qt::StringLiterals;
using app::TForm_pregled;

namespace {

// Finds a button by its exact caption and gives nullptr when there is none. Callers pass the
// result straight to mouseClick, so a changed caption has to be changed in the tests too.
QPushButton *button(QWidget &w, const QString &text)
{
    for (QPushButton *b : w.findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Answers the hour dialog the next action opens: fn ticks boxes, then OK (or "Odustani").
void answerHours(HourDialog &d, std::function<void(HourDialog &)> fn, bool ok)
{
    // The action that opens the dialog returns only after the dialog is closed, so the answer is
    // queued first and runs inside the dialog's own event loop. Passing d as the context drops the
    // call if the dialog is destroyed before. fn is captured by value because answerHours has
    // returned by then.
    QTimer::singleShot(0, &d, [&d, fn, ok] {
        QVERIFY(d.isVisible());
        fn(d);
        QTest::mouseClick(button(d, ok ? u"OK"_s : u"Odustani"_s), Qt::LeftButton);
    });
}

// Selects the list row whose first column is text.
bool selectRow(QTableWidget *list, const QString &text)
{
    // A cell of a QTableWidget may have no item, hence the null check. On success the row is also
    // selected, ready for the next button; on false the selection is untouched, and several cases
    // use that to show that a station is not in a list.
    for (int r = 0; r < list->rowCount(); ++r) {
        if (list->item(r, 0) && list->item(r, 0)->text() == text) {
            list->selectRow(r);
            return true;
        }
    }
    return false;
}

} // namespace

// The cases share the one database copy made in initTestCase, and what they store stays in it.
// They mostly keep apart by user: notificationTab works on user 1, the two operator cases on user
// 2 and remoteWindows on user 3. A new case should compare with counts it reads itself, as
// usersNavigator does.
class TestAdminWindows : public QObject
{
    Q_OBJECT

    QString m_fdb;

    // Reads the database file directly, beside the program, so a value that reached only the
    // widgets does not pass.
    QVariant db(const QString &sql) const { return testsupport::scalar(m_fdb, sql); }

private slots:
    void initTestCase()
    {
        QString error;
        m_fdb = testsupport::demo::copy(u"adminwin"_s, &error);
        QVERIFY2(!m_fdb.isEmpty(), qPrintable(error));
    }

    void hourDialog()
    {
        HourDialog d;
        // One mask for each group of boxes, with bit h for hour h: hours 0 and 18 in the first
        // group, hour 3 in the second.
        d.setMasks({ (1u << 0) | (1u << 18), 1u << 3 });
        d.show();
        QVERIFY(d.hourBox(0, 0)->isChecked());
        QVERIFY(d.hourBox(0, 18)->isChecked());
        QVERIFY(d.hourBox(1, 3)->isChecked());
        // With both groups visible the button ticks all 48 boxes, not only the first group's.
        QTest::mouseClick(button(d, u"Izaberi sve"_s), Qt::LeftButton);
        for (int h = 0; h < HoursPerDay; ++h)
            QVERIFY(d.hourBox(0, h)->isChecked() && d.hourBox(1, h)->isChecked());
        // Clears the boxes first, so that the two clicks that follow leave exactly one hour ticked
        // in each group.
        QTest::mouseClick(button(d, u"Poništi sve"_s), Qt::LeftButton);
        QTest::mouseClick(d.hourBox(0, 6), Qt::LeftButton);
        QTest::mouseClick(d.hourBox(1, 23), Qt::LeftButton);
        QTest::mouseClick(button(d, u"OK"_s), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.masks(), (HourMasks{ 1u << 6, 1u << 23 }));

        // A caller that hides the second group; "Odustani" leaves the mask alone.
        quint32 mask = 1u << 12;
        // All hours are ticked in the dialog and then cancelled: editMask returns false and the
        // caller's mask is still 4096, hour 12 alone.
        answerHours(d, [](HourDialog &dlg) {
            QVERIFY(!dlg.isSecondGroupVisible());
            QCOMPARE(dlg.windowTitle(), u"Sati redovne dojave"_s);
            QTest::mouseClick(button(dlg, u"Izaberi sve"_s), Qt::LeftButton);
        }, false);
        QVERIFY(!d.editMask(u"Sati redovne dojave"_s, &mask));
        QCOMPARE(mask, 1u << 12);
        QVERIFY(d.isSecondGroupVisible()); // shown again for the next caller
        // The dialog starts again from the caller's mask, so the hours ticked before the cancel
        // are gone. One click adds hour 0, which gives 4096 + 1 = 4097.
        answerHours(d, [](HourDialog &dlg) { QTest::mouseClick(dlg.hourBox(0, 0), Qt::LeftButton); }, true);
        QVERIFY(d.editMask(u"Sati redovne dojave"_s, &mask));
        QCOMPARE(mask, (1u << 12) | 1u);
    }

    void notificationTab()
    {
        // Logs in as user 1 and edits one station row, then the settings that belong to the user,
        // reading the database after each step.
        test::AdminProgram p(m_fdb, u"zuvakorisnik"_s, u"bramblewick"_s);
        TForm_pregled &w = p.window();
        QVERIFY(p.program->shell().login().isLoggedIn());
        w.show();
        w.tabs()->setCurrentIndex(TForm_pregled::TabKorisnik);
        NotificationPanel *panel = p.admin->notificationPanel();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->findChild<QLabel *>(u"lbParametriDojaveZa"_s)->text(), u"zuvakorisnik"_s);
        QCOMPARE(panel->stationList().table().rowCount(), db(u"select count(*) from PRAVA where \"korisnik\" = 1"_s).toInt());

        // Moving through the stations fills the controls and saves nothing.
        QSignalSpy statements(&p.dm(), &data::TZUVA_DM::statementExecuted);
        // The action at index 2 moves one station on, so two triggers lead from row 0 to row 2.
        auto *next = panel->findChild<QToolBar *>(u"navStanica"_s)->actions().at(2);
        next->trigger();
        next->trigger();
        QCOMPARE(panel->stationRow(), 2);
        QCOMPARE(statements.count(), 0);
        const data::MemTable &t = panel->stationList().table();
        const qint64 station = t.integer(2, t.fieldIndex(u"stanica"));
        const int channel = int(t.integer(2, t.fieldIndex(u"kanal")));
        // Station and channel are read from the list and not fixed, so the test does not depend on
        // which station the demo has in that row. The checks below use this same condition.
        const QString row = u" from PRAVA where \"korisnik\" = 1 and \"stanica\" = %1 and \"kanal\" = %2"_s.arg(station).arg(channel);
        const int before = db(u"select \"dojava\""_s + row).toInt();
        QCOMPARE(panel->flagBox(0)->isChecked(), bool(before & 1));
        QVERIFY(panel->findChild<QLabel *>(u"lbStanicaDojave"_s)->text().endsWith(u", kanal "_s + QString::number(channel)));

        // Each click saves at once.
        QTest::mouseClick(panel->flagBox(6), Qt::LeftButton);
        // A click flips box 6, so the expected word is an exclusive or and holds for either start:
        // 3 becomes 67, and 67 becomes 3.
        QCOMPARE(db(u"select \"dojava\""_s + row).toInt(), before ^ 64);
        QTest::mouseClick(panel->emailTypeGroup()->button(1), Qt::LeftButton);
        QCOMPARE(db(u"select \"email_tip\""_s + row).toInt(), 1);
        auto *increment = panel->findChild<QLineEdit *>(u"edVanPrirast"_s);
        increment->setText(u"7,5"_s);
        // setText does not emit editingFinished, and the panel saves on that signal, so the test
        // emits it by hand.
        emit increment->editingFinished();
        QCOMPARE(db(u"select \"van_prirast\""_s + row).toDouble(), 7.5);
        // After the save the field is written again from the stored number, so the typed comma
        // turns into a point.
        QCOMPARE(increment->text(), u"7.5"_s);
        // A text that is no number leaves the stored value alone, puts the old one back into the
        // field and tells the user what was wrong.
        increment->setText(u"puno"_s);
        emit increment->editingFinished();
        QCOMPARE(db(u"select \"van_prirast\""_s + row).toDouble(), 7.5);
        QCOMPARE(increment->text(), u"7.5"_s);
        QCOMPARE(w.message(), u"\"puno\" nije broj."_s);

        // The three hour callers: regular hours, permitted hours (each hides the second group) and
        // the collective hours of the user.
        answerHours(panel->hourDialog(), [](HourDialog &d) {
            QCOMPARE(d.windowTitle(), u"Sati redovne dojave"_s);
            QVERIFY(!d.isSecondGroupVisible());
            // Clearing first makes the result independent of the hours the demo has stored for
            // this row.
            QTest::mouseClick(button(d, u"Poništi sve"_s), Qt::LeftButton);
            for (int h : { 0, 6, 12, 18 })
                QTest::mouseClick(d.hourBox(0, h), Qt::LeftButton);
        }, true);
        // The double click returns only after the queued answer has closed the dialog, so the
        // database can be read on the next line.
        QTest::mouseDClick(panel->regularHoursBox(), Qt::LeftButton);
        QCOMPARE(hourMaskText(db(u"select \"sati_dojave\""_s + row)), u"0, 6, 12, 18"_s);
        QCOMPARE(panel->regularHoursBox()->text(), u"0, 6, 12, 18"_s);
        // Read before the dialog opens: its boxes are cleared and then cancelled, so the column
        // must still hold this value afterwards.
        const QVariant limit = db(u"select \"dojava_u_sate\""_s + row);
        answerHours(panel->hourDialog(), [](HourDialog &d) {
            QCOMPARE(d.windowTitle(), u"Sati dopuštene dojave"_s);
            QTest::mouseClick(button(d, u"Poništi sve"_s), Qt::LeftButton);
        }, false);
        QTest::mouseDClick(panel->limitHoursBox(), Qt::LeftButton);
        QCOMPARE(db(u"select \"dojava_u_sate\""_s + row), limit);
        answerHours(panel->hourDialog(), [](HourDialog &d) {
            QCOMPARE(d.windowTitle(), u"Sati zajedničke dojave"_s);
            QTest::mouseClick(button(d, u"Poništi sve"_s), Qt::LeftButton);
            QTest::mouseClick(d.hourBox(0, 7), Qt::LeftButton);
        }, true);
        QTest::mouseDClick(panel->collectiveHoursBox(), Qt::LeftButton);
        // The collective hours belong to the user and not to a station, so they go to KORISNICI.
        // Hour 7 alone is 1 << 7 = 128.
        QCOMPARE(db(u"select \"sati_dojave\" from KORISNICI where \"kod\" = 1"_s).toInt(), 1 << 7);
        QTest::mouseClick(panel->collectiveGroup()->button(2), Qt::LeftButton);
        // The button's id is stored as it is, here 2.
        QCOMPARE(db(u"select \"zbir_doj\" from KORISNICI where \"kod\" = 1"_s).toInt(), 2);
        auto *phone = panel->findChild<QLineEdit *>(u"edTelefon"_s);
        phone->setText(u"+385981234567"_s);
        emit phone->editingFinished();
        QCOMPARE(db(u"select \"telefon\" from KORISNICI where \"kod\" = 1"_s).toString(), u"+385981234567"_s);

        // "Komentar" opens its editor with a double click; an over-long text is refused, not cut.
        auto answerComment = [](const QString &text) {
            // This editor is not reachable through the panel as the hour dialog is, so the queued
            // call finds it as the active modal window. The text is captured by value because the
            // caller goes on before the timer fires.
            QTimer::singleShot(0, [text] {
                auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                QVERIFY(d);
                QCOMPARE(d->windowTitle(), u"Uredi informaciju o korisniku"_s);
                d->findChild<QTextEdit *>(u"edInformacija"_s)->setPlainText(text);
                d->accept();
            });
        };
        // A QTextEdit gets its mouse events through its viewport, so the double click has to be
        // sent there.
        QWidget *comment = w.userPanel()->findChild<QTextEdit *>(u"edKomentar"_s)->viewport();
        answerComment(u"Dežurni za sliv 'Save'"_s);
        QTest::mouseDClick(comment, Qt::LeftButton);
        QCOMPARE(db(u"select \"komentar\" from KORISNICI where \"kod\" = 1"_s).toString(), u"Dežurni za sliv 'Save'"_s);
        // One character over the limit of 500: the text stored before must remain, and the message
        // line says why.
        answerComment(QString(501, u'x'));
        QTest::mouseDClick(comment, Qt::LeftButton);
        QCOMPARE(db(u"select \"komentar\" from KORISNICI where \"kod\" = 1"_s).toString(), u"Dežurni za sliv 'Save'"_s);
        QVERIFY2(w.message().startsWith(u"Informacija o korisniku može imati najviše 500 znakova"_s), qPrintable(w.message()));

        // The password is shown masked, and not in the users grid.
        QCOMPARE(w.userPanel()->findChild<QLineEdit *>(u"edSifra"_s)->echoMode(), QLineEdit::Password);
    }

    // An administrator gives a two-channel station to "operater", makes a group of three stations,
    // renames it and removes one; everything reads back after the program starts again.
    void administratorForOperator()
    {
        {
            // The program lives in an inner block so that it is gone before the second one starts
            // below. What the operator then sees can come only from the database.
            test::AdminProgram p(m_fdb, u"zuvakorisnik"_s, u"bramblewick"_s);
            TForm_pregled &w = p.window();
            w.show();
            // "Vidi sve korisnike" switches itself off outside the tab.
            w.actionSviKorisnici()->setChecked(true);
            QVERIFY(!w.actionSviKorisnici()->isChecked());
            // On the user tab the same action stays switched on, and the users are all loaded
            // instead of one.
            w.tabs()->setCurrentIndex(TForm_pregled::TabKorisnik);
            w.actionSviKorisnici()->setChecked(true);
            QCOMPARE(p.dm().Korisnik.table().rowCount(), db(u"select count(*) from KORISNICI"_s).toInt());
            QToolBar *nav = w.userPanel()->navigator();
            QVERIFY(nav->isVisible());
            nav->actions().at(2)->trigger(); // the next user: "operater"
            // Stepping to another user changes whom the program works for: the lists now show user
            // 2, while the rights are still those of the administrator who logged in.
            QCOMPARE(p.program->shell().login().currentUserCode(), 2);
            QCOMPARE(p.admin->notificationPanel()->stationList().table().rowCount(),
                db(u"select count(*) from PRAVA where \"korisnik\" = 2"_s).toInt());
            w.tabs()->setCurrentIndex(TForm_pregled::TabPregled);
            QVERIFY2(w.windowTitle().contains(u"[operater]"_s), qPrintable(w.windowTitle()));

            w.actionDodajStanicu()->trigger();
            // This dialog does not block the trigger that opens it, so the test can work in it
            // directly, without a queued answer.
            StationUserDialog *give = p.admin->stationUserDialog();
            QVERIFY(give->isVisible());
            QCOMPARE(give->findChild<QLabel *>(u"lbKorisnik"_s)->text(), u"Korisnik: operater"_s);
            QVERIFY(!selectRow(give->availableList(), u"2001"_s)); // he has it already
            QVERIFY(selectRow(give->availableList(), u"1002"_s));
            QTest::mouseClick(give->addButton(), Qt::LeftButton);
            // One click stores two rows because station 1002 has two channels.
            QCOMPARE(db(u"select count(*) from PRAVA where \"korisnik\" = 2 and \"stanica\" = 1002"_s).toInt(), 2);
            QVERIFY(selectRow(give->userList(), u"1002"_s)); // the overview has it now
            QVERIFY(!selectRow(give->availableList(), u"1002"_s));
            // Taking one away and giving it back.
            QVERIFY(selectRow(give->availableList(), u"1009"_s));
            QTest::mouseClick(give->addButton(), Qt::LeftButton);
            QVERIFY(selectRow(give->userList(), u"1009"_s));
            QTest::mouseClick(give->removeButton(), Qt::LeftButton);
            QCOMPARE(db(u"select count(*) from PRAVA where \"korisnik\" = 2 and \"stanica\" = 1009"_s).toInt(), 0);
            // Deleting a station needs two Yes.
            QVERIFY(selectRow(give->availableList(), u"1010"_s));
            // The prompter gives this answer to the questions that follow. With "No" to the first
            // one the second is not asked, so exactly one is recorded and the station stays.
            p.prompter.answer = QMessageBox::No;
            QTest::mouseClick(give->deleteButton(), Qt::LeftButton);
            QCOMPARE(p.prompter.questions.size(), 1);
            QCOMPARE(p.prompter.questions.first().title, u"BRISANJE STANICE"_s);
            QCOMPARE(p.prompter.questions.first().text, u"Obrisati stanicu 1010, \"Sava - Županja\" ?"_s);
            QCOMPARE(db(u"select count(*) from STANICE where \"qtmm_sifra\" = 1010"_s).toInt(), 1);
            give->accept();

            // The groups of "operater", from the menu.
            GroupsDialog *groups = p.admin->groupsDialog();
            // Stands in for the name box and also checks its texts: if caption, prompt or preset
            // differed, the lambda would return no name and the lookup by 'Sliv ''Korane''' below
            // would find nothing.
            groups->setNameInput([](const QString &caption, const QString &prompt, const QString &preset) {
                return caption == u"Nova grupa stanica"_s && prompt == u"Naziv grupe"_s && preset == u"Nova grupa"_s
                    ? std::optional<QString>(u"Sliv 'Korane'"_s)
                    : std::nullopt;
            });
            p.admin->actionGroups()->trigger();
            QVERIFY(groups->isVisible());
            QTest::mouseClick(groups->addGroupButton(), Qt::LeftButton);
            const qint64 key = db(u"select \"grupa\" from GRUPE_STANICA where \"naziv\" = 'Sliv ''Korane''' and \"korisnik\" = 2"_s).toLongLong();
            // A missing row reads as a null value and turns into 0, so this also shows that the
            // group was stored.
            QVERIFY(key > 0);
            groups->selectGroup(key);
            QCOMPARE(groups->nameField()->text(), u"Sliv 'Korane'"_s);
            for (const QString &code : { u"3001"_s, u"3002"_s, u"3003"_s }) {
                // The station just added leaves the available list, so each code is looked up
                // again instead of counting rows.
                QVERIFY(selectRow(groups->availableList(), code));
                QTest::mouseClick(groups->addButton(), Qt::LeftButton);
            }
            const QString members = u"select \"stanice\" from GRUPE_STANICA where \"grupa\" = %1"_s.arg(key);
            QCOMPARE(db(members).toString(), u"3001,3002,3003"_s);
            // The rename button stays hidden until the name in the field is edited.
            QVERIFY(!groups->renameButton()->isVisible());
            // The cursor goes to the end without selecting, so the typing adds to the name instead
            // of replacing it. The last word is inserted directly because keyClicks works with
            // Latin-1 characters and "ž" is not one of them.
            groups->nameField()->end(false);
            QTest::keyClicks(groups->nameField(), u" i "_s);
            groups->nameField()->insert(u"Mrežnice"_s);
            QVERIFY(groups->renameButton()->isVisible());
            QTest::mouseClick(groups->renameButton(), Qt::LeftButton);
            QCOMPARE(db(u"select \"naziv\" from GRUPE_STANICA where \"grupa\" = %1"_s.arg(key)).toString(),
                u"Sliv 'Korane' i Mrežnice"_s);
            // The renamed group is still the current one, so the buttons go on working on it.
            QCOMPARE(groups->currentGroup(), key);
            // Removing the member chosen in the tree.
            QTreeWidgetItem *group = groups->tree()->currentItem();
            QCOMPARE(group->childCount(), 3);
            // The child at index 1 is the middle member, 3002, so the stored list must close up to
            // "3001,3003".
            groups->tree()->setCurrentItem(group->child(1));
            QTest::mouseClick(groups->removeButton(), Qt::LeftButton);
            QCOMPARE(db(members).toString(), u"3001,3003"_s);
            groups->accept();

            // The station notification of the new station, for "operater".
            w.tabs()->setCurrentIndex(TForm_pregled::TabKorisnik);
            NotificationPanel *panel = p.admin->notificationPanel();
            const data::MemTable &t = panel->stationList().table();
            // The row is searched by station and channel because the new station may stand
            // anywhere in the list; -1 means that it did not arrive.
            int row = -1;
            for (int r = 0; r < t.rowCount(); ++r)
                if (t.integer(r, t.fieldIndex(u"stanica")) == 1002 && t.integer(r, t.fieldIndex(u"kanal")) == 2)
                    row = r;
            QVERIFY(row >= 0);
            panel->setStationRow(row);
            // Boxes 0 and 5 are bits 1 and 32. The row was created only above and has no flags
            // yet, so the sum 33 is what the check after the block expects.
            QTest::mouseClick(panel->flagBox(0), Qt::LeftButton);
            QTest::mouseClick(panel->flagBox(5), Qt::LeftButton);
            // No "Poništi sve" here: the new row has no hours yet, so one click on hour 8 gives
            // the mask 256.
            answerHours(panel->hourDialog(), [](HourDialog &d) { QTest::mouseClick(d.hourBox(0, 8), Qt::LeftButton); }, true);
            QTest::mouseDClick(panel->regularHoursBox(), Qt::LeftButton);
        }
        // After a restart, as the operator.
        const QString row = u" from PRAVA where \"korisnik\" = 2 and \"stanica\" = 1002 and \"kanal\" = 2"_s;
        QCOMPARE(db(u"select \"dojava\""_s + row).toInt(), 1 | 32);
        QCOMPARE(db(u"select \"sati_dojave\""_s + row).toInt(), 1 << 8);
        test::AdminProgram p(m_fdb, u"operater"_s, u"vodostaj"_s);
        QVERIFY(p.program->shell().login().isLoggedIn());
        p.window().tabs()->setCurrentIndex(TForm_pregled::TabKorisnik);
        const data::MemTable &t = p.admin->notificationPanel()->stationList().table();
        int found = 0;
        // Adds 1 for each row of the station, so 2 means that both channels reached the operator's
        // own list.
        for (int r = 0; r < t.rowCount(); ++r)
            found += t.integer(r, t.fieldIndex(u"stanica")) == 1002;
        QCOMPARE(found, 2);
    }

    // An operator reaches none of the administrator's windows, but edits his own groups.
    void operatorRights()
    {
        // Works with the operator's login throughout. The first half tries each way to the
        // administrator's windows, the second makes a group of his own and deletes it again.
        test::AdminProgram p(m_fdb, u"operater"_s, u"vodostaj"_s);
        TForm_pregled &w = p.window();
        QVERIFY(p.program->shell().login().isLoggedIn());
        QVERIFY(!p.program->shell().login().isAdministrator());
        w.show();
        QVERIFY(!w.adminMenuAction()->isVisible());
        QVERIFY(!w.actionDodajStanicu()->isEnabled());
        // Whatever the path: the commands themselves refuse.
        w.actionDodajStanicu()->trigger();
        // Qt ignores trigger() on an action that has been disabled, so these direct calls are what
        // reaches the check inside the commands. Both must return false and open nothing.
        QVERIFY(!p.admin->openStationUser());
        QVERIFY(!p.admin->openNewStation());
        QVERIFY(!p.admin->stationUserDialog()->isVisible());
        QVERIFY(!p.admin->newStationDialog()->isVisible());
        w.tabs()->setCurrentIndex(TForm_pregled::TabKorisnik);
        w.actionSviKorisnici()->setChecked(true);
        QVERIFY(!w.actionSviKorisnici()->isChecked());
        // Only one user record is loaded, so the operator's panel has no other user to step to.
        QCOMPARE(p.dm().Korisnik.table().rowCount(), 1);
        const QStringList adminOnly = { u"Dodaj korisnika"_s, u"Obriši korisnika"_s, u"Mijenjaj korisnika"_s,
            u"Poništi promjene"_s, u"Osvježi prikaz"_s };
        // The actions are told apart by their hints. One passes if its hint is not on the list or
        // if it is hidden, and the hint is printed when the check fails.
        for (QAction *a : w.userPanel()->navigator()->actions())
            QVERIFY2(!adminOnly.contains(a->toolTip()) || !a->isVisible(), qPrintable(a->toolTip()));
        // The voltage and alarm boxes are the administrator's.
        QVERIFY(!p.admin->notificationPanel()->flagBox(3)->isEnabled());
        QVERIFY(!p.admin->notificationPanel()->flagBox(4)->isEnabled());
        QVERIFY(p.admin->notificationPanel()->flagBox(0)->isEnabled());

        // "Uredi grupe" beside the overview.
        w.tabs()->setCurrentIndex(TForm_pregled::TabPregled);
        auto *edit = w.findChild<QPushButton *>(u"btnUrediGrupe"_s);
        QVERIFY(edit && edit->isVisible());
        GroupsDialog *groups = p.admin->groupsDialog();
        // An empty optional is what a cancelled name box returns.
        groups->setNameInput([](const QString &, const QString &, const QString &) { return std::nullopt; });
        QTest::mouseClick(edit, Qt::LeftButton);
        QVERIFY(groups->isVisible());
        QCOMPARE(groups->tree()->topLevelItemCount(), db(u"select count(*) from GRUPE_STANICA where \"korisnik\" = 2"_s).toInt());
        // Cancelling the name box still makes "Nova grupa".
        QTest::mouseClick(groups->addGroupButton(), Qt::LeftButton);
        QCOMPARE(db(u"select count(*) from GRUPE_STANICA where \"korisnik\" = 2 and \"naziv\" = 'Nova grupa'"_s).toInt(), 1);
        // The name is enough to find the key because the line before made sure that the user has
        // just one such group.
        const qint64 key = db(u"select \"grupa\" from GRUPE_STANICA where \"korisnik\" = 2 and \"naziv\" = 'Nova grupa'"_s).toLongLong();
        groups->selectGroup(key);
        // Deleting a group asks once, and with "Yes" the row is gone at the next read.
        p.prompter.answer = QMessageBox::Yes;
        QTest::mouseClick(groups->deleteGroupButton(), Qt::LeftButton);
        QCOMPARE(p.prompter.questions.constLast().text, u"Obrisati grupu stanica \"Nova grupa\" ?"_s);
        QCOMPARE(db(u"select count(*) from GRUPE_STANICA where \"grupa\" = %1"_s.arg(key)).toInt(), 0);
        groups->accept();
    }

    // The windows through the service program: the same rows land in the database.
    void remoteWindows()
    {
        // Declared before the panels and dialogs, which use its data module: locals are destroyed
        // in reverse order, so the connection outlives them.
        const auto remote = testsupport::demo::connectRemote(m_fdb);
        QVERIFY2(remote->dm, qPrintable(remote->error));
        data::TZUVA_DM &dm = *remote->dm;
        QVERIFY(!dm.isLocalMode());
        // Loads user 3 alone, so he is row 0 in the user panels built on this table below.
        QVERIFY(dm.OpenQuery(dm.Korisnik, u"select * from KORISNICI where \"kod\" = 3"_s));
        testsupport::FakePrompter prompter;
        QStringList messages;

        // The notification settings of user 3.
        {
            app::UserPanel users(dm.Korisnik);
            users.setCurrentRow(0);
            // The notification panel takes the user panel by reference to know whose settings it
            // edits, so the user panel must be created first and with its row already set.
            NotificationPanel panel(dm, users);
            panel.show();
            panel.reloadStations();
            QCOMPARE(panel.stationList().table().rowCount(), 0);
            QVERIFY(!panel.flagBox(0)->isEnabled() || !panel.flagBox(0)->parentWidget()->isEnabled());
            // The collective setting belongs to the user, so it can be changed although he has no
            // stations and the station boxes are disabled.
            QTest::mouseClick(panel.collectiveGroup()->button(1), Qt::LeftButton);
            QCOMPARE(db(u"select \"zbir_doj\" from KORISNICI where \"kod\" = 3"_s).toInt(), 1);
        }

        // "Dodavanje stanice korisniku" for user 3, who has no stations yet.
        StationUserDialog give(dm, prompter, [&dm](int user) { presentation::loadOverview(dm, user, {}, 0); });
        connect(&give, &StationUserDialog::message, this, [&messages](const QString &m) { messages << m; });
        // Loads the overview of user 3 before the dialog opens for him. The callback given to the
        // dialog above loads it again for the user it is passed.
        presentation::loadOverview(dm, 3, {}, 0);
        give.openFor(3, u"pregled"_s);
        give.show();
        QCOMPARE(give.userList()->rowCount(), 0);
        // He has no stations yet, so nothing is left out and the whole of STANICE is on offer.
        QCOMPARE(give.availableList()->rowCount(), db(u"select count(*) from STANICE"_s).toInt());
        QVERIFY(selectRow(give.availableList(), u"1002"_s));
        QTest::mouseClick(give.addButton(), Qt::LeftButton);
        // One message for each stored row, so a two-channel station gives two.
        QCOMPARE(messages, QStringList({ u"OK."_s, u"OK."_s }));
        QCOMPARE(db(u"select count(*) from PRAVA where \"korisnik\" = 3 and \"stanica\" = 1002"_s).toInt(), 2);

        // "Dodavanje nove stanice".
        NewStationDialog add(dm);
        add.openFor(3);
        add.show();
        QVERIFY(!add.messageLine()->isVisible());
        QTest::keyClicks(add.codeField(), u"12a"_s);
        // The code is refused before anything is stored, and the hidden message line appears with
        // the reason.
        QTest::mouseClick(add.addButton(), Qt::LeftButton);
        QCOMPARE(add.messageLine()->text(), u"NEISPRAVNA ŠIFRA STANICE"_s);
        QVERIFY(add.messageLine()->isVisible());
        // setText replaces the "12a" still in the field, to which more key clicks would only have
        // added.
        add.codeField()->setText(u"654321"_s);
        QTest::keyClicks(add.nameField(), u"Una 'Donja' - Kostajnica"_s);
        QTest::mouseClick(add.addButton(), Qt::LeftButton);
        QCOMPARE(add.messageLine()->text(), u"STANICA DODANA"_s);
        // "ime" holds the first sixteen characters, which end after "Ko"; the apostrophes count as
        // one character each and are stored as typed.
        QCOMPARE(db(u"select \"ime\" from STANICE where \"qtmm_sifra\" = 654321"_s).toString(), u"Una 'Donja' - Ko"_s);
        // The fields are still filled in, so a second click tries the same station again and is
        // refused as a duplicate.
        QTest::mouseClick(add.addButton(), Qt::LeftButton);
        QCOMPARE(add.messageLine()->text(), u"ŠIFRA ILI IME STANICE VEĆ POSTOJI !!"_s);

        // "Grupe stanica korisnika" for user 3.
        GroupsDialog groups(dm, prompter);
        groups.setNameInput([](const QString &, const QString &, const QString &) { return u"Una i Sava"_s; });
        groups.openFor(3, u"pregled"_s);
        groups.show();
        QCOMPARE(groups.tree()->topLevelItemCount(), 0);
        // Without a group there is nothing to add a station to, so the button is off until the new
        // group is made and a station selected.
        QVERIFY(!groups.addButton()->isEnabled());
        QTest::mouseClick(groups.addGroupButton(), Qt::LeftButton);
        QCOMPARE(groups.tree()->topLevelItemCount(), 1);
        // The list offers the user's own stations, so 1002, given to him above, is there and is
        // the only one.
        QVERIFY(selectRow(groups.availableList(), u"1002"_s));
        QTest::mouseClick(groups.addButton(), Qt::LeftButton);
        QCOMPARE(db(u"select \"stanice\" from GRUPE_STANICA where \"korisnik\" = 3"_s).toString(), u"1002"_s);
        QVERIFY(!groups.addButton()->isEnabled()); // nothing left to add
        // The members hang under their group in the tree, and the remove button acts on the member
        // that is current.
        groups.tree()->setCurrentItem(groups.tree()->topLevelItem(0)->child(0));
        QTest::mouseClick(groups.removeButton(), Qt::LeftButton);
        // A group whose last member is removed keeps its row with an empty list. An empty and a
        // null QString compare as equal, so either passes.
        QCOMPARE(db(u"select \"stanice\" from GRUPE_STANICA where \"korisnik\" = 3"_s).toString(), QString());

        // The station just given, in the notification panel: a click goes through the service.
        app::UserPanel users(dm.Korisnik);
        // A new pair of panels on the same table, which still holds user 3 alone; this time the
        // station list has the two channels of 1002.
        users.setCurrentRow(0);
        NotificationPanel panel(dm, users);
        panel.show();
        panel.reloadStations();
        QCOMPARE(panel.stationList().table().rowCount(), 2);
        // No row is chosen first, so the click goes to the first one, channel 1. Box 1 alone is
        // bit 2.
        QTest::mouseClick(panel.flagBox(1), Qt::LeftButton);
        QCOMPARE(db(u"select \"dojava\" from PRAVA where \"korisnik\" = 3 and \"stanica\" = 1002 and \"kanal\" = 1"_s).toInt(), 2);
    }

    // "Vidi sve korisnike": a new user with the placeholder key, edited and deleted again.
    void usersNavigator()
    {
        test::AdminProgram p(m_fdb, u"zuvakorisnik"_s, u"bramblewick"_s);
        TForm_pregled &w = p.window();
        w.show();
        w.tabs()->setCurrentIndex(TForm_pregled::TabKorisnik);
        w.actionSviKorisnici()->setChecked(true);
        // Counted here and not fixed, so users added by other cases do not matter.
        const int users = db(u"select count(*) from KORISNICI"_s).toInt();
        QToolBar *nav = w.userPanel()->navigator();
        // Finds an action by its hint and gives nullptr when there is none; the callers use the
        // result without checking it, so the hints must match exactly.
        auto action = [nav](const QString &hint) -> QAction * {
            for (QAction *a : nav->actions())
                if (a->toolTip() == hint)
                    return a;
            return nullptr;
        };
        QVERIFY(action(u"Dodaj korisnika"_s)->isVisible());
        // The new user is stored at once, before any field is edited, which is why the count has
        // already grown by one.
        action(u"Dodaj korisnika"_s)->trigger();
        QCOMPARE(db(u"select count(*) from KORISNICI"_s).toInt(), users + 1);
        // The database assigns the key, so the newest user is the one with the highest. Above 3
        // means that it is none of the users the other cases work with.
        const int kod = db(u"select max(\"kod\") from KORISNICI"_s).toInt();
        QVERIFY(kod > 3);
        QCOMPARE(db(u"select \"naziv\" from KORISNICI where \"kod\" = %1"_s.arg(kod)).toString(), u"Novi korisnik"_s);
        // The program must have moved on from the placeholder to the stored key, or the edits
        // below would not reach the new row.
        QCOMPARE(p.program->shell().login().currentUserCode(), kod);
        auto *name = w.userPanel()->findChild<QLineEdit *>(u"edNazivKorisnika"_s);
        QCOMPARE(name->text(), u"Novi korisnik"_s);
        name->setText(u"Ivo D'Ambrosio"_s);
        // The field passes its text on when editing is finished, and setText alone does not signal
        // that. The row is then saved with its own action.
        emit name->editingFinished();
        action(u"Spremi promjene"_s)->trigger();
        QCOMPARE(db(u"select \"naziv\" from KORISNICI where \"kod\" = %1"_s.arg(kod)).toString(), u"Ivo D'Ambrosio"_s);

        // The question has to show the new name, and after "Yes" the count is back at its starting
        // value.
        p.prompter.answer = QMessageBox::Yes;
        action(u"Obriši korisnika"_s)->trigger();
        QCOMPARE(p.prompter.questions.constLast().text, u"Obrisati korisnika \"Ivo D'Ambrosio\" ?"_s);
        QCOMPARE(db(u"select count(*) from KORISNICI"_s).toInt(), users);
        // Switching off returns to a single record and hides the action for adding users again.
        w.actionSviKorisnici()->setChecked(false);
        QCOMPARE(p.dm().Korisnik.table().rowCount(), 1);
        QVERIFY(!action(u"Dodaj korisnika"_s)->isVisible());
    }
};

// Creates the QApplication that the widgets need before the first slot runs. The include below it
// brings in the moc code, which is needed because the class with Q_OBJECT is defined in a source
// file.
QTEST_MAIN(TestAdminWindows)
#include "tst_admin_windows.moc"
