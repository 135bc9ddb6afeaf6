// Qt's own dialogs and calendars speak Croatian, while the numbers and dates the program writes
// keep their fixed form.
#include "core/app/textformats.h"
#include "ui/app/croatiandialogs.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace zuva::app;

// Checks that Qt's own texts and calendars turn Croatian while the program's numbers stay fixed.
// The setup slot applies the fixed formats and installs the dialog translation once for the whole
// process, and the later slots rely on that state. They build real widgets and, where a locale is
// read, show them first and then compare captions, locale and first weekday.
class TestCroatianDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        applyProcessFormats();
        QVERIFY2(useCroatianDialogs(*qApp), "qtbase_hr.qm (qt6-translations-l10n) is missing");
        QVERIFY(useCroatianDialogs(*qApp)); // a second call changes nothing
    }

    void messageBoxButtons()
    {
        // The box is never shown, because the standard buttons get their captions as they are
        // created. The ampersand in the expected texts marks the shortcut letter and is part of
        // text().
        QMessageBox box(QMessageBox::Question, QStringLiteral("Pitanje"), QStringLiteral("Nastaviti?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Da"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&Ne"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Odustani"));
    }

    void fileDialog()
    {
        QFileDialog dialog(nullptr, QStringLiteral("Spremi graf"));
        // The label looked up below belongs to Qt's own dialog; a native one would have no such
        // child widget.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *lookIn = dialog.findChild<QLabel *>(QStringLiteral("lookInLabel"));
        QVERIFY(lookIn);
        QCOMPARE(lookIn->text(), QStringLiteral("Pogledaj u:"));
        QCOMPARE(dialog.locale().language(), QLocale::Croatian);
    }

    void calendarsAndPickers()
    {
        QDateEdit picker(QDate(2026, 12, 15));
        picker.setCalendarPopup(true);
        picker.setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QCOMPARE(picker.locale().language(), QLocale::Croatian);
        QCOMPARE(picker.text(), QStringLiteral("15.12.2026")); // the picker's own format stays
        QCalendarWidget *calendar = picker.calendarWidget();
        calendar->show();
        QCOMPARE(calendar->locale().language(), QLocale::Croatian);
        // Month 12 is asked for in its standalone form, the one used without a day number.
        QCOMPARE(calendar->locale().standaloneMonthName(12), QStringLiteral("prosinac"));
        QCOMPARE(calendar->firstDayOfWeek(), Qt::Monday);
    }

    void numbersKeepTheirForm()
    {
        // The process default is untouched: numbers, number fields and item views stay fixed.
        QCOMPARE(QLocale().toString(1234.5, 'f', 1), QStringLiteral("1234.5"));
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral("."));
        QWidget plain;
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        // A plain widget must come through being shown with the program's locale, not the Croatian
        // one.
        QCOMPARE(plain.locale(), programLocale());
        // A widget whose locale was chosen on purpose keeps it.
        QDateEdit chosen;
        chosen.setLocale(QLocale::c());
        chosen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chosen));
        QCOMPARE(chosen.locale().language(), QLocale::C);
    }
};

QTEST_MAIN(TestCroatianDialogs)
#include "tst_croatiandialogs.moc"
