#include "core/presentation/curves.h"

#include <QTest>

#include <cmath>

using namespace zuva::presentation;

Q_DECLARE_METATYPE(std::optional<double>)

class TestCurves : public QObject
{
    Q_OBJECT

private slots:
    void texts()
    {
        QCOMPARE(curveTypeNames().size(), 4);
        QCOMPARE(curveTypeNames().at(3), QStringLiteral("Pravac"));
        QCOMPARE(curveFormulaTexts().at(0), QStringLiteral("Logaritamska:  Q=A* (H+B)^C + D"));
        QCOMPARE(curveFormulaTexts().at(3),
                 QStringLiteral("Pravac:  Q:=((B-A)/(H2-H1)) * H + (-H1* ((B-A)/(H2-H1)) + A)"));
        QCOMPARE(curveLegendTexts(), (QStringList{QStringLiteral(" H1, H2  u cm"), QStringLiteral(" H - m; Q - m3/s")}));
        QCOMPARE(curveListStatement(4021),
                 QStringLiteral("SELECT * FROM KRIVULJE where \"stanica\" = 4021 ORDER BY \"pocetak\", \"h1\""));
        QCOMPARE(curveDialogCaption(QStringLiteral("Sava - Zagreb")), QStringLiteral("Krivulje stanice  \"Sava - Zagreb\""));
    }

    void formulas_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("levelCm");
        QTest::addColumn<std::optional<double>>("q");
        using O = std::optional<double>;
        // A=2, B=0.5, C=1.5, D=0.1; H1=100, H2=300
        QTest::newRow("logarithmic") << 0 << 150.0 << O(2 * std::pow(2.0, 1.5) + 0.1);
        QTest::newRow("logarithmic no real value") << 0 << -100.0 << O();
        QTest::newRow("quadratic 1") << 1 << 150.0 << O(2 * 4.0 + 1.5);
        QTest::newRow("quadratic 2") << 2 << 150.0 << O(2 * 2.25 + 0.5 * 1.5 + 1.5);
        QTest::newRow("line at H1 gives A") << 3 << 100.0 << O(2.0);
        QTest::newRow("line at H2 gives B") << 3 << 300.0 << O(0.5);
        QTest::newRow("line midway") << 3 << 200.0 << O(1.25);
        QTest::newRow("unknown type") << 7 << 100.0 << O();
    }
    void formulas()
    {
        QFETCH(int, type);
        QFETCH(double, levelCm);
        QFETCH(std::optional<double>, q);
        Curve c;
        c.type = type;
        c.a = 2;
        c.b = 0.5;
        c.c = 1.5;
        c.d = 0.1;
        c.h1 = 100;
        c.h2 = 300;
        const auto v = curveDischarge(c, levelCm);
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
        QVERIFY(curveProblems(c).isEmpty());
        c.h2 = 10;
        QCOMPARE(curveProblems(c).size(), 1);
        c.h2 = 5;
        QCOMPARE(curveProblems(c).size(), 1);
        c.h2 = 200;
        c.end = QDate(2023, 1, 1);
        QCOMPARE(curveProblems(c).size(), 1);
        c.type.reset();
        c.end = QDate();
        QCOMPARE(curveProblems(c).size(), 2);
        // No discharge for a line with equal levels, rather than a division by zero.
        Curve flat;
        flat.type = 3;
        flat.h1 = flat.h2 = 50;
        QVERIFY(!curveDischarge(flat, 50));
    }
};

QTEST_GUILESS_MAIN(TestCurves)
#include "tst_curves.moc"
