/*
 * Computes a least-squares polynomial and evaluates it. The fit maps x onto s in [-1, 1], builds
 * one Chebyshev column per degree, reduces the matrix to triangular form and solves for the
 * coefficients from the last to the first. Evaluation repeats the same mapping with the stored
 * centre and half width, so the coefficients mean nothing without those two values.
 */
#include "core/correction/polyfit.h"

#include <algorithm>
#include <cmath>

namespace zuva::correction {

std::optional<PolynomialFit> PolynomialFit::fit(const std::vector<double> &x, const std::vector<double> &y, int degree,
                                                QString *error)
{
    const auto fail = [error](const QString &text) -> std::optional<PolynomialFit> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    if (degree < 0 || degree > MaxDegree)
        return fail(QStringLiteral("Stupanj funkcije mora biti između 1 i %1.").arg(MaxDegree));
    // If the vectors differ in length, the surplus of the longer one is ignored.
    const size_t m = std::min(x.size(), y.size());
    const size_t n = size_t(degree) + 1;
    std::vector<double> sorted(x.begin(), x.begin() + qsizetype(m));
    std::sort(sorted.begin(), sorted.end());
    // Repeated x values add equations but cannot determine more coefficients. For degree 3, points
    // at 1, 1, 2, 3, 3 count as three distinct values where four are needed, and the fit is
    // refused.
    const size_t distinct = size_t(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
    if (distinct < n) {
        return fail(QStringLiteral("Za funkciju stupnja %1 potrebno je najmanje %2 različitih točaka, a vidljivih je %3.")
                        .arg(degree)
                        .arg(n)
                        .arg(distinct));
    }

    PolynomialFit f;
    const double lo = sorted.front();
    // std::unique leaves unspecified values behind the distinct ones, so the largest x is at
    // distinct - 1, not at the back.
    const double hi = sorted[distinct - 1];
    f.m_center = (lo + hi) / 2;
    // For x from 10 to 30 the centre is 20 and the half width 10, so 25 maps to 0.5. A single
    // distinct x, enough for degree 0, takes 1.0 to avoid a division by zero.
    f.m_half = hi > lo ? (hi - lo) / 2 : 1.0;

    // Column-major m x n matrix of T_k(s_i), and the right-hand side.
    std::vector<double> a(m * n);
    std::vector<double> b(y.begin(), y.begin() + qsizetype(m));
    for (size_t i = 0; i < m; ++i) {
        const double s = (x[i] - f.m_center) / f.m_half;
        double t0 = 1.0;
        double t1 = s;
        a[i] = 1.0;
        if (n > 1)
            a[m + i] = s;
        // T_k = 2 s T_(k-1) - T_(k-2). At s = 0.5 the row reads 1, 0.5, -0.5, -1.
        for (size_t k = 2; k < n; ++k) {
            const double t2 = 2 * s * t1 - t0;
            a[k * m + i] = t2;
            t0 = t1;
            t1 = t2;
        }
    }

    // Householder QR, applied to b as it goes.
    std::vector<double> diag(n);
    double largest = 0;
    // Pass k reflects column k onto its diagonal entry and applies the same reflection to the
    // later columns and to b. The column then holds the reflection vector, which is why R's
    // diagonal is kept apart in diag.
    for (size_t k = 0; k < n; ++k) {
        double *col = &a[k * m];
        double sumSquares = 0;
        for (size_t i = k; i < m; ++i)
            sumSquares += col[i] * col[i]; // entries of the order of 1: no overflow to guard
        const double norm = std::sqrt(sumSquares);
        if (norm == 0)
            return fail(QStringLiteral("Funkcija se kroz ove točke ne može izračunati."));
        // Alpha takes the sign opposite to col[k], so the subtraction adds magnitudes and loses no
        // digits. A column 3, 4 has norm 5, alpha -5 and vector 8, 4.
        const double alpha = col[k] > 0 ? -norm : norm;
        col[k] -= alpha; // v = x - alpha e1, kept in place
        double vnorm2 = 0;
        for (size_t i = k; i < m; ++i)
            vnorm2 += col[i] * col[i];
        for (size_t j = k + 1; j < n; ++j) {
            double *cj = &a[j * m];
            double dot = 0;
            for (size_t i = k; i < m; ++i)
                dot += col[i] * cj[i];
            const double scale = 2 * dot / vnorm2;
            for (size_t i = k; i < m; ++i)
                cj[i] -= scale * col[i];
        }
        double dot = 0;
        for (size_t i = k; i < m; ++i)
            dot += col[i] * b[i];
        const double scale = 2 * dot / vnorm2;
        for (size_t i = k; i < m; ++i)
            b[i] -= scale * col[i];
        diag[k] = alpha;
        largest = std::max(largest, std::abs(alpha));
    }
    // The limit is relative to the largest diagonal entry. A smaller one means the columns are
    // practically dependent, and dividing by it would only magnify rounding errors.
    for (size_t k = 0; k < n; ++k) {
        if (std::abs(diag[k]) <= largest * 1e-13)
            return fail(QStringLiteral("Funkcija se kroz ove točke ne može izračunati."));
    }
    // R c = Q^T b; R's diagonal is diag, its upper part the columns above it.
    f.m_cheb.assign(n, 0.0);
    for (size_t k = n; k-- > 0;) {
        double sum = b[k];
        for (size_t j = k + 1; j < n; ++j)
            sum -= a[j * m + k] * f.m_cheb[j];
        f.m_cheb[k] = sum / diag[k];
    }
    return f;
}

double PolynomialFit::operator()(double x) const
{
    const double s = (x - m_center) / m_half;
    double b1 = 0;
    double b2 = 0;
    // The loop stops before index 0, whose coefficient enters below with s instead of 2s.
    // Coefficients 1, 2, 3 at s = 0.5 give b1 = 5 and b2 = 3, hence 2.5 - 3 + 1 = 0.5.
    for (size_t k = m_cheb.size(); k-- > 1;) {
        const double b0 = 2 * s * b1 - b2 + m_cheb[k];
        b2 = b1;
        b1 = b0;
    }
    return s * b1 - b2 + (m_cheb.empty() ? 0.0 : m_cheb[0]);
}

std::vector<double> PolynomialFit::scaledMonomialCoefficients() const
{
    const size_t n = m_cheb.size();
    std::vector<double> out(n, 0.0);
    std::vector<double> prev(n, 0.0); // T_{k-1}
    std::vector<double> cur(n, 0.0);  // T_k
    if (n == 0)
        return out;
    prev[0] = 1.0;
    out[0] += m_cheb[0];
    if (n == 1)
        return out;
    cur[1] = 1.0;
    out[1] += m_cheb[1];
    // Multiplying by 2s moves each coefficient one power up and doubles it; T_(k-1)'s predecessor
    // is then subtracted. T_2 comes out as -1, 0, 2.
    for (size_t k = 2; k < n; ++k) {
        std::vector<double> next(n, 0.0);
        for (size_t j = 0; j + 1 < n; ++j)
            next[j + 1] += 2 * cur[j];
        for (size_t j = 0; j < n; ++j)
            next[j] -= prev[j];
        for (size_t j = 0; j < n; ++j)
            out[j] += m_cheb[k] * next[j];
        prev = std::move(cur);
        cur = std::move(next);
    }
    return out;
}

} // namespace zuva::correction
