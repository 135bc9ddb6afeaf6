/*
 * Checks the rules for discharge curves as plain functions, with no database and no window. A
 * typed value goes through curveCellValue into a set of pending edits, curveOf lays those over the
 * stored row to form a Curve, and writeCurveEdit either refuses it with the list from
 * curveProblems or writes it to the table. curveDischarge turns such a curve and a level into a
 * discharge. Each test builds its own data, so their order does not matter.
 */
#include "core/data/memtable.h"
#include "core/presentation/curveedit.h"
#include "core/presentation/curves.h"

#include <QTest>

#include <cmath>

using namespace zuva::presentation;

// Lets the test table hold an optional number as a column type, for addColumn and QFETCH below.
Q_DECLARE_METATYPE(std::optional<double>)

class TestCurves : public QObject
{
    Q_OBJECT

private slots:
    void texts()
    {
        // The position in this list is the number of the type, 0 to 3, and the formula texts
        // follow the same order.
        QCOMPARE(curveTypeNames().size(), 4);
        QCOMPARE(curveTypeNames().at(3), QStringLiteral("Pravac"));
        QCOMPARE(curveFormulaTexts().at(0), QStringLiteral("Logaritamska:  Q=A* (H+B)^C + D"));
        QCOMPARE(curveFormulaTexts().at(3),
                 QStringLiteral("Pravac:  Q:=((B-A)/(H2-H1)) * H + (-H1* ((B-A)/(H2-H1)) + A)"));
        QCOMPARE(curveLegendTexts(), (QStringList{QStringLiteral(" H1, H2  u cm"), QStringLiteral(" H - m; Q - m3/s")}));
        // The sort by start and then by level decides the order of rows in the dialog's list.
        QCOMPARE(curveListStatement(4021),
                 QStringLiteral("SELECT * FROM KRIVULJE where \"stanica\" = 4021 ORDER BY \"pocetak\", \"h1\""));
        QCOMPARE(curveDialogCaption(QStringLiteral("Sava - Zagreb")), QStringLiteral("Krivulje stanice  \"Sava - Zagreb\""));
    }

    void formulas_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("levelCm");
        // An empty optional means that the curve gives no discharge at that level. Levels are
        // passed in cm, while the first three formulas reckon in m: 150 cm enters them as 1.5, so
        // H+B is 2.
        QTest::addColumn<std::optional<double>>("q");
        using O = std::optional<double>;
        // A=2, B=0.5, C=1.5, D=0.1; H1=100, H2=300
        QTest::newRow("logarithmic") << 0 << 150.0 << O(2 * std::pow(2.0, 1.5) + 0.1);
        // -100 cm is -1 m, so H+B is -0.5, and a negative number to the power 1.5 has no real
        // value. The result must be empty, not NaN.
        QTest::newRow("logarithmic no real value") << 0 << -100.0 << O();
        // Type 1 is A*(H+B)^2 + C = 2*4 + 1.5 = 9.5. D takes no part in it.
        QTest::newRow("quadratic 1") << 1 << 150.0 << O(2 * 4.0 + 1.5);
        // Type 2 is A*H^2 + B*H + C = 4.5 + 0.75 + 1.5 = 6.75.
        QTest::newRow("quadratic 2") << 2 << 150.0 << O(2 * 2.25 + 0.5 * 1.5 + 1.5);
        QTest::newRow("line at H1 gives A") << 3 << 100.0 << O(2.0);
        QTest::newRow("line at H2 gives B") << 3 << 300.0 << O(0.5);
        // Halfway between the levels 100 and 300 lies the mean of A and B, (2 + 0.5) / 2.
        QTest::newRow("line midway") << 3 << 200.0 << O(1.25);
        QTest::newRow("unknown type") << 7 << 100.0 << O();
    }
    void formulas()
    {
        QFETCH(int, type);
        QFETCH(double, levelCm);
        QFETCH(std::optional<double>, q);
        // All coefficients and levels are set for each type, with different values, so a formula
        // that picks the wrong one gives a wrong number.
        Curve c;
        c.type = type;
        c.a = 2;
        c.b = 0.5;
        c.c = 1.5;
        c.d = 0.1;
        c.h1 = 100;
        c.h2 = 300;
        const auto v = curveDischarge(c, levelCm);
        // Presence is compared first; the values are read only when both exist.
        QCOMPARE(v.has_value(), q.has_value());
        if (v)
            QVERIFY2(std::fabs(*v - *q) < 1e-9, qPrintable(QString::number(*v)));
    }

    void problems()
    {
        Curve c;
        c.type = 3;
        c.start = QDate(2024, 1, 1);
        c.end = QDate(2024, 12, 31);
        c.h1 = 10;
        c.h2 = 200;
        // Starts from a curve with no problems, then breaks one thing at a time so that each count
        // belongs to a known cause.
        QVERIFY(curveProblems(c).isEmpty());
        // Equal levels are a problem just as reversed ones are, since the line divides by H2-H1.
        c.h2 = 10;
        QCOMPARE(curveProblems(c).size(), 1);
        c.h2 = 5;
        QCOMPARE(curveProblems(c).size(), 1);
        // Puts the level right again, so the end before the start is the single problem counted
        // next.
        c.h2 = 200;
        c.end = QDate(2023, 1, 1);
        QCOMPARE(curveProblems(c).size(), 1);
        c.type.reset();
        c.end = QDate();
        // The missing type and the missing end count as one problem each. An absent end is not
        // reported a second time as lying before the start.
        QCOMPARE(curveProblems(c).size(), 2);
        // No discharge for a line with equal levels, rather than a division by zero.
        Curve flat;
        flat.type = 3;
        flat.h1 = flat.h2 = 50;
        QVERIFY(!curveDischarge(flat, 50));
    }

    // What a typed or picked cell becomes in the list's row in edit.
    void cellValues_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("input");
        // False means the value is refused and the cell keeps what it had; the value column is
        // then not looked at.
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QVariant>("value");
        const int tip = int(CurveColumn::Tip), start = int(CurveColumn::Pocetak), b = int(CurveColumn::B);
        QTest::newRow("type 3") << tip << QVariant(3) << true << QVariant(3);
        // Types run from 0 to 3, so 4 is the first number beyond them.
        QTest::newRow("type 4 refused") << tip << QVariant(4) << false << QVariant();
        QTest::newRow("type text refused") << tip << QVariant(QStringLiteral("x")) << false << QVariant();
        QTest::newRow("date") << start << QVariant(QDate(2030, 1, 1)) << true << QVariant(QDate(2030, 1, 1));
        QTest::newRow("date from a time stamp") << start << QVariant(QDateTime(QDate(2030, 1, 2), QTime(5, 0), Qt::UTC))
                                                << true << QVariant(QDate(2030, 1, 2));
        // An empty variant clears the cell and is accepted, unlike the next row, where a variant
        // holds an invalid date.
        QTest::newRow("no date") << start << QVariant() << true << QVariant();
        QTest::newRow("bad date refused") << start << QVariant(QDate()) << false << QVariant();
        QTest::newRow("decimal comma") << b << QVariant(QStringLiteral("0,5")) << true << QVariant(0.5);
        // Blanks alone clear the number, while text that cannot be read as a number is refused.
        QTest::newRow("blank number") << b << QVariant(QStringLiteral("  ")) << true << QVariant();
        QTest::newRow("not a number") << b << QVariant(QStringLiteral("1.2.3")) << false << QVariant();
    }
    void cellValues()
    {
        QFETCH(int, column);
        QFETCH(QVariant, input);
        QFETCH(bool, taken);
        QFETCH(QVariant, value);
        // There are two levels of emptiness: no optional means refused, an optional with a null
        // variant means accepted as an empty cell.
        const std::optional<QVariant> v = curveCellValue(CurveColumn(column), input);
        QCOMPARE(v.has_value(), taken);
        if (v) {
            QCOMPARE(v->isNull(), value.isNull());
            if (!value.isNull())
                QCOMPARE(*v, value);
        }
    }

    // Posting the row in edit: refused with its problems, or written with the open station.
    void writingAnEdit()
    {
        using zuva::data::FieldType;
        zuva::data::MemTable t;
        // The checks below address columns by their position here: 0 is the station, 2 the start
        // and 9 the coefficient kd.
        t.reset({{QStringLiteral("stanica"), FieldType::Integer}, {QStringLiteral("tip"), FieldType::Integer},
                 {QStringLiteral("pocetak"), FieldType::DateTime}, {QStringLiteral("kraj"), FieldType::DateTime},
                 {QStringLiteral("h1"), FieldType::Float}, {QStringLiteral("h2"), FieldType::Float},
                 {QStringLiteral("ka"), FieldType::Float}, {QStringLiteral("kb"), FieldType::Float},
                 {QStringLiteral("kc"), FieldType::Float}, {QStringLiteral("kd"), FieldType::Float}});
        CurveEdits edits{{CurveColumn::H1, 10.0}};
        CurveWrite w = writeCurveEdit(t, 0, true, edits, 1001);
        QVERIFY(!w.written);
        QCOMPARE(w.problems, curveProblems(curveOf(t, 0, edits)));
        // A refused insert must not leave a half-filled row behind.
        QCOMPARE(t.rowCount(), 0);

        edits = {{CurveColumn::Tip, 3}, {CurveColumn::Pocetak, QDate(2030, 1, 1)}, {CurveColumn::Kraj, QDate(2030, 12, 31)},
                 {CurveColumn::H1, 100.0}, {CurveColumn::H2, 300.0}, {CurveColumn::A, 2.0}, {CurveColumn::B, 0.5}};
        w = writeCurveEdit(t, 0, true, edits, 1001);
        QVERIFY(w.written);
        QCOMPARE(w.row, 0);
        QCOMPARE(t.integer(0, 0), 1001); // a new curve belongs to the open station
        // The table stores a date as midnight UTC, and curveStoredCell turns it back into a plain
        // date.
        QCOMPARE(t.dateTime(0, 2), QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC));
        QCOMPARE(curveStoredCell(t, 0, CurveColumn::Pocetak), QVariant(QDate(2030, 1, 1)));
        // C was not among the edits, so it is stored as null and not as zero.
        QCOMPARE(curveStoredCell(t, 0, CurveColumn::C), QVariant());
        const Curve c = curveOf(t, 0, {});
        QCOMPARE(c.station, std::optional<qint64>(1001));
        QCOMPARE(c.type, std::optional<int>(3));
        QCOMPARE(c.b, 0.5);
        // A change of a stored row: only the changed cells are written.
        t.markUnchanged();
        // False marks a change to an existing row. Station 2001 is passed on purpose, to show that
        // it does not replace the 1001 already stored.
        w = writeCurveEdit(t, 0, false, {{CurveColumn::D, 0.25}, {CurveColumn::A, 2.0}}, 2001);
        QVERIFY(w.written);
        QCOMPARE(t.real(0, 9), 0.25);
        QCOMPARE(t.integer(0, 0), 1001); // a station it had stays
        QCOMPARE(curveOf(t, 0, {{CurveColumn::D, 1.0}}).d, 1.0); // pending values win
    }
};

// These tests need no window system, so no GUI application is started.
QTEST_GUILESS_MAIN(TestCurves)
#include "tst_curves.moc"
