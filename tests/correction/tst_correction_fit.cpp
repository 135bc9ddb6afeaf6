// The polynomial fit (exact polynomials, an ill-conditioned year where the normal equations fail),
// the proposed points of the fit, and gap filling from an additional graph and an SV file.

#include "core/correction/gapfilling.h"
#include "core/files/svformat.h"
#include "rowsfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <random>

using namespace zuva::correction;
using namespace rowsfixture;
using namespace Qt::StringLiterals;

namespace {

// The textbook method the fit must not use: normal equations X^T X a = X^T y on raw x, solved by
// Gaussian elimination with partial pivoting. Returns the fitted values at x.
std::vector<double> naiveFitValues(const std::vector<double> &x, const std::vector<double> &y, int degree)
{
    // A polynomial of degree d has d + 1 coefficients.
    const int n = degree + 1;
    // Holds X^T X with X^T y as an extra last column, so that row operations treat both alike. For
    // the points (0, 1) and (1, 3) and degree 1 the rows become 2 1 4 and 1 1 3.
    std::vector<std::vector<double>> m(size_t(n), std::vector<double>(size_t(n) + 1, 0.0));
    for (size_t i = 0; i < x.size(); ++i) {
        // The powers 1, x, x^2 and so on of this point. Every matrix entry is a sum of products of
        // two of them, so the entries reach up to x to twice the degree.
        std::vector<double> p(static_cast<size_t>(n));
        p[0] = 1;
        for (int k = 1; k < n; ++k)
            p[size_t(k)] = p[size_t(k - 1)] * x[i];
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c)
                m[size_t(r)][size_t(c)] += p[size_t(r)] * p[size_t(c)];
            m[size_t(r)][size_t(n)] += p[size_t(r)] * y[i];
        }
    }
    // Brings the matrix to triangular form column by column. In the example above f is 0.5 and the
    // second row becomes 0 0.5 1.
    for (int c = 0; c < n; ++c) {
        int best = c;
        for (int r = c + 1; r < n; ++r)
            if (std::abs(m[size_t(r)][size_t(c)]) > std::abs(m[size_t(best)][size_t(c)]))
                best = r;
        // Whole rows are swapped, right-hand side included, so the equations stay the same and
        // only their order changes.
        std::swap(m[size_t(c)], m[size_t(best)]);
        for (int r = c + 1; r < n; ++r) {
            const double f = m[size_t(r)][size_t(c)] / m[size_t(c)][size_t(c)];
            // Runs up to and including n to reach the right-hand side in the last column.
            for (int k = c; k <= n; ++k)
                m[size_t(r)][size_t(k)] -= f * m[size_t(c)][size_t(k)];
        }
    }
    std::vector<double> a(static_cast<size_t>(n));
    // From the last row upwards, because each row needs the coefficients after its own. In the
    // example a1 = 1 / 0.5 = 2, then a0 = (4 - 1 * 2) / 2 = 1.
    for (int r = n - 1; r >= 0; --r) {
        double s = m[size_t(r)][size_t(n)];
        for (int k = r + 1; k < n; ++k)
            s -= m[size_t(r)][size_t(k)] * a[size_t(k)];
        a[size_t(r)] = s / m[size_t(r)][size_t(r)];
    }
    std::vector<double> out;
    for (double xi : x) {
        double v = 0;
        // Horner's scheme: from the highest coefficient down, without computing powers.
        for (int k = n - 1; k >= 0; --k)
            v = v * xi + a[size_t(k)];
        out.push_back(v);
    }
    return out;
}

// Largest absolute difference of two value lists, 0 for empty ones. The length is taken from a, so
// b must be at least as long.
double maxError(const std::vector<double> &a, const std::vector<double> &b)
{
    double e = 0;
    for (size_t i = 0; i < a.size(); ++i)
        e = std::max(e, std::abs(a[i] - b[i]));
    return e;
}

// Builds an SV file of one year in memory for a fixed station. The tests write the bytes under
// names of their own choosing, so header and file name can be made to disagree.
QByteArray svFile(int year, const QList<std::pair<QDateTime, double>> &values, int decimals = 0)
{
    zuva::files::SvHeader h;
    h.year = year;
    h.stationCode = u"1008"_s;
    h.river = u"Sava"_s;
    h.name = u"DAVOR"_s;
    zuva::files::SvYearImage image(h, zuva::files::SvStandardWidth);
    for (const auto &[t, v] : values)
        image.place(t, v, decimals);
    return image.bytes();
}

} // namespace

// Lets the type pass through QTest::addColumn and QFETCH, which hand values on by meta type. The
// macro has to stand at global scope, outside the namespaces.
Q_DECLARE_METATYPE(std::vector<double>)
Q_DECLARE_METATYPE(zuva::correction::DataRows)

class TstCorrectionFit : public QObject
{
    Q_OBJECT

private slots:
    void exactPolynomials_data()
    {
        QTest::addColumn<int>("degree");
        for (int d : {1, 2, 3, 4, 5, 6, 8, 10})
            QTest::addRow("degree %d", d) << d;
    }
    // Generates values from known coefficients and expects the fit to give the same coefficients
    // back, so any difference is numerical error and not noise in the data.
    void exactPolynomials()
    {
        QFETCH(int, degree);
        // A year of hourly points with a gap, x in hours.
        std::vector<double> x;
        // Hours 3000 to 3100 are left out, which leaves 8659 of 8760 points.
        for (int h = 0; h < 8760; ++h)
            if (h < 3000 || h > 3100)
                x.push_back(h);
        // Middle and half width of the range 0 to 8759. The missing hours lie inside, so they move
        // the mean of the points but not these two, and the fit has to scale by the range.
        const double c = 4379.5;
        const double w = 4379.5;
        // Seeded with the degree, so each row gets its own coefficients and the same ones on every
        // run.
        std::mt19937 rng(degree);
        std::uniform_real_distribution<double> coef(-500, 500);
        std::vector<double> a(size_t(degree) + 1);
        for (double &v : a)
            v = coef(rng);
        std::vector<double> y;
        for (double xi : x) {
            // Maps the hours onto -1 to 1: hour 0 gives -1 and hour 8759 gives 1.
            const double s = (xi - c) / w;
            double v = 0;
            // Counts down with an unsigned index: the comparison comes before the decrement, so
            // for degree 2 the body sees 2, 1, 0 and the loop ends.
            for (size_t k = a.size(); k-- > 0;)
                v = v * s + a[k];
            y.push_back(v);
        }
        QString error;
        const std::optional<PolynomialFit> fit = PolynomialFit::fit(x, y, degree, &error);
        QVERIFY2(fit, qPrintable(error));
        QCOMPARE(fit->center(), c);
        QCOMPARE(fit->halfWidth(), w);
        // Coefficients in the scaled variable s and not in hours, so they can be compared with a
        // one by one.
        const std::vector<double> got = fit->scaledMonomialCoefficients();
        double largest = 0;
        // The tolerance is relative to the largest coefficient. A random coefficient near 0 would
        // otherwise demand far more digits than the sums can hold.
        for (double v : a)
            largest = std::max(largest, std::abs(v));
        for (size_t k = 0; k < a.size(); ++k)
            QVERIFY2(std::abs(got[k] - a[k]) <= 1e-9 * largest,
                     qPrintable(QStringLiteral("a%1 = %2, expected %3").arg(k).arg(got[k], 0, 'g', 17).arg(a[k], 0, 'g', 17)));
        for (size_t i = 0; i < x.size(); i += 97)
            QVERIFY(std::abs((*fit)(x[i]) - y[i]) <= 1e-9 * largest);
    }

    // Day numbers as a calendar keeps them (about 45 000) over one year: the normal equations lose
    // every digit at degree 4, the fit recovers the curve.
    void illConditioned()
    {
        std::vector<double> x;
        std::vector<double> y;
        for (int h = 0; h < 8760; h += 3) {
            // Every third hour, as a fraction of a day.
            const double day = 45292.0 + h / 24.0;
            x.push_back(day);
            // Runs from -1 on the first day to just below 1 at the end. At s = -1 the curve gives
            // 150 - 80 - 40 - 25 + 10 = 15.
            const double s = (day - 45474.5) / 182.5;
            y.push_back(150 + 80 * s - 40 * s * s + 25 * s * s * s + 10 * s * s * s * s);
        }
        QString error;
        const std::optional<PolynomialFit> fit = PolynomialFit::fit(x, y, 4, &error);
        QVERIFY2(fit, qPrintable(error));
        std::vector<double> ours;
        for (double xi : x)
            ours.push_back((*fit)(xi));
        const double ourError = maxError(ours, y);
        // At degree 4 the normal equations add up x^8, about 1.8e37 for each point here, next to a
        // plain count of points in the same matrix. A double keeps about 16 digits, too few to
        // solve that.
        const double naiveError = maxError(naiveFitValues(x, y, 4), y);
        QVERIFY2(ourError < 1e-6, qPrintable(QString::number(ourError)));
        // Guards the test itself: if the textbook method came close as well, the data would no
        // longer be hard enough to prove anything.
        QVERIFY2(naiveError > 1.0, qPrintable(QString::number(naiveError)));
    }

    void highestDegree()
    {
        std::vector<double> x;
        std::vector<double> y;
        for (int h = 0; h < 2000; ++h) {
            x.push_back(h);
            // About two periods of a sine, which no polynomial matches exactly. That is why the
            // tolerance below is 1e-3 and not the 1e-9 used for exact polynomials.
            y.push_back(200 + 50 * std::sin(h / 150.0));
        }
        QString error;
        const std::optional<PolynomialFit> fit = PolynomialFit::fit(x, y, PolynomialFit::MaxDegree, &error);
        QVERIFY2(fit, qPrintable(error));
        for (size_t i = 0; i < x.size(); i += 37)
            QVERIFY(std::abs((*fit)(x[i]) - y[i]) < 1e-3);
    }

    void tooFewPoints_data()
    {
        QTest::addColumn<std::vector<double>>("x");
        QTest::addColumn<int>("degree");
        QTest::addColumn<QString>("error");
        QTest::newRow("3 points, degree 3") << std::vector<double>{1, 2, 3} << 3
                                            << u"Za funkciju stupnja 3 potrebno je najmanje 4 različitih točaka, a vidljivih je 3."_s;
        // Four points but only two different x: repeated ones do not count towards the three that
        // degree 2 needs.
        QTest::newRow("repeated x") << std::vector<double>{1, 1, 1, 2} << 2
                                    << u"Za funkciju stupnja 2 potrebno je najmanje 3 različitih točaka, a vidljivih je 2."_s;
        // All 40 x are equal, so the points would not do either. The expected text shows that the
        // degree is checked first.
        QTest::newRow("degree 19") << std::vector<double>(40, 0.0) << 19 << u"Stupanj funkcije mora biti između 1 i 18."_s;
    }
    void tooFewPoints()
    {
        QFETCH(std::vector<double>, x);
        QFETCH(int, degree);
        QFETCH(QString, error);
        QString why;
        QVERIFY(!PolynomialFit::fit(x, std::vector<double>(x.size(), 1.0), degree, &why));
        QCOMPARE(why, error);
    }

    void proposedPoints_data()
    {
        QTest::addColumn<DataRows>("rows");
        QTest::addColumn<int>("degree");
        QTest::addColumn<QStringList>("proposed"); // "time value"
        // The line rises by 10 an hour, so the two hours without a row get 120 and 130. Hours are
        // proposed only between the first and the last row.
        QTest::newRow("straight line through 10, 11, 14")
            << loaded({row(u"05.03.2024 10:00:00"_s, 100), row(u"05.03.2024 11:00:00"_s, 110), row(u"05.03.2024 14:00:00"_s, 140)})
            << 1 << QStringList{u"05.03.2024 12:00:00 120"_s, u"05.03.2024 13:00:00 130"_s};
        // The missing midnight is proposed as 23:59:59 but with the value of the full hour: 120,
        // and not the 119.997 that the line has one second earlier.
        QTest::newRow("the day's midnight")
            << loaded({row(u"05.03.2024 22:00:00"_s, 100), row(u"05.03.2024 23:00:00"_s, 110), row(u"06.03.2024 01:00:00"_s, 130)})
            << 1 << QStringList{u"05.03.2024 23:59:59 120"_s};
        // The 10:30 row takes part in the fit but does not stand for an hour, and no half hour is
        // proposed after it.
        QTest::newRow("off-hour points are no hours")
            << loaded({row(u"05.03.2024 10:00:00"_s, 100), row(u"05.03.2024 10:30:00"_s, 105), row(u"05.03.2024 12:00:00"_s, 120)})
            << 1 << QStringList{u"05.03.2024 11:00:00 110"_s};
        // Proposals fall on whole hours, not in steps of an hour from the first row, which would
        // give 10:30, 11:30 and 12:30.
        QTest::newRow("starting off the hour")
            << loaded({row(u"05.03.2024 09:30:00"_s, 95), row(u"05.03.2024 10:00:00"_s, 100), row(u"05.03.2024 13:00:00"_s, 130)})
            << 1 << QStringList{u"05.03.2024 11:00:00 110"_s, u"05.03.2024 12:00:00 120"_s};
        // 23:59:59 counts as the full midnight, so the next hour is 01:00 and not 00:59:59.
        QTest::newRow("starting at 23:59:59")
            << loaded({row(u"05.03.2024 23:59:59"_s, 100), row(u"06.03.2024 02:00:00"_s, 120), row(u"06.03.2024 03:00:00"_s, 130)})
            << 1 << QStringList{u"06.03.2024 01:00:00 110"_s};
    }
    void proposedPoints()
    {
        QFETCH(DataRows, rows);
        QFETCH(int, degree);
        QFETCH(QStringList, proposed);
        QString error;
        const std::optional<FitPreview> p = fitVisiblePoints(rows, VisibleRange::all(), degree, &error);
        QVERIFY2(p, qPrintable(error));
        QStringList got;
        for (const GraphPoint &g : p->proposed)
            got << stampText(g.t) + u' ' + QString::number(g.v);
        // Compares times, values and order at once, and fails on a missing or an extra proposal
        // too.
        QCOMPARE(got, proposed);

        // Filling adds them as regular rows with correction 0.
        const EditStep step = fillFromFitStep(rows, *p, VisibleRange::all(), 50);
        QCOMPARE(step.rows.size(), size_t(proposed.size()));
        for (const auto &c : step.rows) {
            // A change without a before state is an insertion, so filling from the fit never
            // overwrites a row here.
            QVERIFY(!c.before);
            QCOMPARE(QString(c.after->redovan), u"D"_s);
            QCOMPARE(*c.after->korekcija, 0.0);
            QCOMPARE(*c.after->pravi, *c.after->podatak);
        }
    }

    void fitNeedsPoints()
    {
        const DataRows rows = loaded({row(u"05.03.2024 10:00:00"_s, 100), row(u"05.03.2024 12:00:00"_s, 120)});
        QString error;
        // Two points cannot carry a polynomial of degree 3, which needs four.
        QVERIFY(!fitVisiblePoints(rows, VisibleRange::all(), 3, &error));
        QVERIFY(error.contains(u"najmanje 4"_s));
        // A non-value is no point to fit through.
        DataRows withFault = loaded({row(u"05.03.2024 10:00:00"_s, 100), row(u"05.03.2024 11:00:00"_s, 32639),
                                     row(u"05.03.2024 13:00:00"_s, 130)});
        const std::optional<FitPreview> p = fitVisiblePoints(withFault, VisibleRange::all(), 1, &error);
        QVERIFY(p);
        // Without the 11:00 row the line runs from 100 at 10:00 to 130 at 13:00, which is 120 at
        // 12:00. With it the result would be far off. Rounding takes out the floating-point
        // remainder.
        QCOMPARE(std::lround(p->valueAt(at(u"05.03.2024 12:00:00"_s))), 120L);
    }

    void fillFromGraph_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QStringList>("after"); // every row: "time podatak/korekcija/pravi mark"
        // Rows at 10:00 (value 100 + 5) and 13:00; the graph has 10:00 .. 13:00 and 23:59:59 outside.
        QTest::newRow("missing hours only") << false
            << QStringList{u"05.03.2024 10:00:00 100/5/105 D"_s, u"05.03.2024 11:00:00 211/0/211 D"_s,
                           u"05.03.2024 12:00:00 212/0/212 D"_s, u"05.03.2024 13:00:00 130/0/130 D"_s};
        // Replacing also drops the old correction: 10:00 goes from 100/5/105 to 210/0/210.
        QTest::newRow("replacing existing rows") << true
            << QStringList{u"05.03.2024 10:00:00 210/0/210 D"_s, u"05.03.2024 11:00:00 211/0/211 D"_s,
                           u"05.03.2024 12:00:00 212/0/212 D"_s, u"05.03.2024 13:00:00 213/0/213 D"_s};
    }
    void fillFromGraph()
    {
        QFETCH(bool, replace);
        QFETCH(QStringList, after);
        DataRows rows = loaded({row(u"05.03.2024 10:00:00"_s, 100, 5), row(u"05.03.2024 13:00:00"_s, 130)});
        AdditionalGraph g;
        for (int h = 10; h <= 13; ++h)
            g.points.push_back({at(QStringLiteral("05.03.2024 %1:00:00").arg(h)), 200.0 + h + 0.4});
        // Lies behind the end of the range, so 999 must not turn up among the rows.
        g.points.push_back({at(u"06.03.2024 05:00:00"_s), 999});
        const VisibleRange range{at(u"05.03.2024 10:00:00"_s), at(u"05.03.2024 23:59:59"_s)};
        const EditStep step = fillFromGraphStep(rows, g, range, replace, 10);
        // The step is only a list of changes; the rows take them on here.
        applyChanges(rows, step.rows, false);
        QStringList got;
        for (const DataRow &r : rows)
            got << stampText(r.termin) + u' ' + QString::number(*r.podatak) + u'/' + QString::number(*r.korekcija) + u'/'
                    + QString::number(*r.pravi) + u' ' + QString(r.redovan);
        QCOMPARE(got, after);
    }

    void shiftAndScale()
    {
        AdditionalGraph g;
        g.points = {{at(u"05.03.2024 10:00:00"_s), 1.5}, {at(u"05.03.2024 11:00:00"_s), 2.0}};
        // Limited to 12 hours, so 10:00 moves to 22:00 and the second point from 11:00 to 23:00.
        // Shifts add up: the -3 below brings that one to 20:00.
        shiftGraphTime(g, 30); // at most 12 hours
        QCOMPARE(stampText(g.points[0].t), u"05.03.2024 22:00:00"_s);
        shiftGraphTime(g, -3);
        QCOMPARE(stampText(g.points[1].t), u"05.03.2024 20:00:00"_s);
        shiftGraphValues(g, -1);
        QCOMPARE(g.points[0].v, 0.5);
        // The second value was 2.0, is 1.0 after the shift by -1, and becomes 100.
        QVERIFY(multiplyGraph(g, u"100"_s));
        QCOMPARE(g.points[1].v, 100.0);
        // A decimal comma is refused like any other text that is no number, and the points keep
        // their values, as the last comparison of them shows.
        QVERIFY(!multiplyGraph(g, u"1,5"_s));
        QVERIFY(!multiplyGraph(g, u"x"_s));
        QCOMPARE(g.points[1].v, 100.0);
        QCOMPARE(badFactorText(), u"Greška, krivi iznos za množenje."_s);
    }

    void svGraph_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("message");
        // Two values on 5 March and one on 9 March. The test asks for 4 to 6 March, so two points
        // are expected.
        const QByteArray good = svFile(2024, {{QDateTime(QDate(2024, 3, 5), QTime(10, 0), Qt::UTC), 1.25},
                                              {QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59), Qt::UTC), 1.5},
                                              {QDateTime(QDate(2024, 3, 9), QTime(1, 0), Qt::UTC), 9.0}},
                                       2);
        QTest::newRow("values of the days asked") << u"SV1008.G24"_s << good << true << 2 << QString();
        // The bytes are the good ones; only the _A in the name leads to the refusal.
        QTest::newRow("absolute values") << u"SV1008_A.G24"_s << good << false << 0
                                         << u"Datoteka s apsolutnim vrijednostima ne može se učitati"_s;
        // The name ends in 23 while the header says 2024.
        QTest::newRow("year of another file") << u"SV1008.G23"_s << good << false << 0
                                              << u"Godina ne odgovara imenu datoteke"_s;
        QByteArray broken = good;
        // Four bytes are replaced by four others, so the length of the file stays right and only
        // the value itself is unreadable.
        broken.replace(zuva::files::svFieldOffset(65, 3, 4), 4, " x1 ");
        QTest::newRow("not a number") << u"SV1008.G24"_s << broken << false << 0 << QString();
        QTest::newRow("truncated") << u"SV1008.G24"_s << good.left(15) << false << 0 << u"Greška u strukturi datoteke"_s;
    }
    void svGraph()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loaded);
        QFETCH(int, points);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        const GraphLoad g = loadGraphFromSv(path, QDate(2024, 3, 4), QDate(2024, 3, 6));
        QCOMPARE(g.graph.has_value(), loaded);
        // An empty message in the table means that the text is not compared. A failed load must
        // still give some message, which the branch below checks.
        if (!message.isEmpty())
            QCOMPARE(g.message, message);
        // Without a graph there is nothing more to look at, and g.graph must not be dereferenced.
        if (!loaded) {
            QVERIFY(!g.message.isEmpty());
            return;
        }
        QCOMPARE(g.graph->source, name);
        QCOMPARE(int(g.graph->points.size()), points);
        QCOMPARE(stampText(g.graph->points[1].t), u"05.03.2024 23:59:59"_s);
        // The file was written with two decimals, and they have to survive the way through it.
        QCOMPARE(g.graph->points[0].v, 1.25);
    }
};

QTEST_GUILESS_MAIN(TstCorrectionFit)
#include "tst_correction_fit.moc"
