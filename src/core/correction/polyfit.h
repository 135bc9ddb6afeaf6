#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace zuva::correction {

// Least-squares polynomial through points (x, y), numerically sound at every degree the gap
// filling offers (1 to 18): x is first shifted and scaled onto [-1, 1]
// (s = (x - center) / halfWidth), the polynomial is expressed in Chebyshev polynomials of s,
// whose columns stay nearly orthogonal for points spread over the range, and the least-squares
// problem is solved by Householder QR on those columns. Forming the normal equations on raw
// time values (day numbers around 45 000, or hours) squares a condition number that is already
// astronomic and loses every digit from degree 3 on.
//
// The cost is O(points x degree^2): a year of hourly points at degree 6 takes well under a
// millisecond.
class PolynomialFit final
{
public:
    // nullopt with a Croatian *error when there are fewer distinct x values than the degree needs
    // (degree + 1) or the degree is outside 0 .. 18.
    static std::optional<PolynomialFit> fit(const std::vector<double> &x, const std::vector<double> &y, int degree,
                                            QString *error);

    int degree() const { return int(m_cheb.size()) - 1; }
    double center() const { return m_center; }
    double halfWidth() const { return m_half; }
    // Value at x (Clenshaw's recurrence on the Chebyshev coefficients).
    double operator()(double x) const;
    // Coefficients a_k of s^k, s = (x - center()) / halfWidth(); k = 0 .. degree.
    std::vector<double> scaledMonomialCoefficients() const;
    const std::vector<double> &chebyshevCoefficients() const { return m_cheb; }

    static constexpr int MaxDegree = 18;

private:
    double m_center = 0;
    double m_half = 1;
    std::vector<double> m_cheb;
};

} // namespace zuva::correction
