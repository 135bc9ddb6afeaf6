/*
 * Holds the texts of the rating-curve dialog and the arithmetic of its preview. The type number 0
 * to 3 ties them together: it is the position in the name and formula lists and selects the
 * formula in curveDischarge, so a new order would have to be made in each of them. curveProblems
 * checks a whole curve; curveDischarge does not call it and returns nullopt by itself for what it
 * cannot compute.
 */
#include "core/presentation/curves.h"

#include <cmath>

namespace zuva::presentation {

QStringList curveTypeNames()
{
    return {QStringLiteral("Logaritamska"), QStringLiteral("Kvadratna parabola #1"),
            QStringLiteral("Kvadratna parabola #2"), QStringLiteral("Pravac")};
}

QStringList curveFormulaTexts()
{
    return {QStringLiteral("Logaritamska:  Q=A* (H+B)^C + D"), QStringLiteral("Kvadratna #1: Q=A * (H+B)^2 + C"),
            QStringLiteral("Kvadratna #2:  Q=A * H^2 + B*H + C"),
            QStringLiteral("Pravac:  Q:=((B-A)/(H2-H1)) * H + (-H1* ((B-A)/(H2-H1)) + A)")};
}

QStringList curveLegendTexts()
{
    return {QStringLiteral(" H1, H2  u cm"), QStringLiteral(" H - m; Q - m3/s")};
}

QString curveListStatement(qint64 station)
{
    return QStringLiteral("SELECT * FROM KRIVULJE where \"stanica\" = ") + QString::number(station)
        + QStringLiteral(" ORDER BY \"pocetak\", \"h1\"");
}

QString curveDialogCaption(const QString &stationName)
{
    return QStringLiteral("Krivulje stanice  \"") + stationName + u'"';
}

std::optional<double> curveDischarge(const Curve &curve, double levelCm)
{
    if (!curve.type)
        return std::nullopt;
    const double h = levelCm / 100.0;
    double q = 0;
    switch (*curve.type) {
    case 0:
        // A negative H + B with a fractional C gives NaN, and a zero sum with a negative C gives
        // infinity; the isfinite test below turns both into nullopt.
        q = curve.a * std::pow(h + curve.b, curve.c) + curve.d;
        break;
    case 1:
        q = curve.a * (h + curve.b) * (h + curve.b) + curve.c;
        break;
    case 2:
        q = curve.a * h * h + curve.b * h + curve.c;
        break;
    case 3: {
        if (curve.h2 == curve.h1)
            return std::nullopt;
        // With H1 = 100, H2 = 200, A = 5 and B = 15 the slope is 0.1 per centimetre, and level 150
        // gives 15 + (-10 + 5) = 10.
        const double k = (curve.b - curve.a) / (curve.h2 - curve.h1);
        q = k * levelCm + (-curve.h1 * k + curve.a);
        break;
    }
    default:
        return std::nullopt;
    }
    if (!std::isfinite(q))
        return std::nullopt;
    return q;
}

QStringList curveProblems(const Curve &curve)
{
    QStringList problems;
    if (!curve.type || *curve.type < 0 || *curve.type > 3)
        problems << QStringLiteral("Tip krivulje nije izabran.");
    if (!curve.start.isValid())
        problems << QStringLiteral("Početak važenja nije upisan.");
    if (!curve.end.isValid())
        problems << QStringLiteral("Kraj važenja nije upisan.");
    if (curve.start.isValid() && curve.end.isValid() && curve.end < curve.start)
        problems << QStringLiteral("Kraj važenja je prije početka važenja.");
    // Equal levels pass here, even 0 and 0 from blank fields; only the straight line, which
    // divides by H2 - H1, refuses them below.
    if (curve.h2 < curve.h1)
        problems << QStringLiteral("H2 je manji od H1.");
    if (curve.type && *curve.type == 3 && curve.h1 == curve.h2)
        problems << QStringLiteral("Pravac traži različite H1 i H2.");
    return problems;
}

} // namespace zuva::presentation
