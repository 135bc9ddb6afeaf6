#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace zuva::presentation {

// Rating curves (KRIVULJE). The database's procedures apply them; the client stores, edits and
// documents them, and previews a curve in its dialog.

// "Logaritamska", "Kvadratna parabola #1", "Kvadratna parabola #2", "Pravac" for tip 0 to 3.
QStringList curveTypeNames();
// The four formula labels of the dialog, in type order.
QStringList curveFormulaTexts();
// The units legend: " H1, H2  u cm" and " H - m; Q - m3/s".
QStringList curveLegendTexts();

QString curveListStatement(qint64 station);
QString curveDialogCaption(const QString &stationName);

// Display formats of the list: H1, H2 "#0.###", A to D "#0.####".
inline const QString CurveLevelFormat = QStringLiteral("#0.###");
inline const QString CurveCoefficientFormat = QStringLiteral("#0.####");

struct Curve
{
    std::optional<qint64> station;
    std::optional<int> type;
    QDate start; // pocetak
    QDate end;   // kraj
    double h1 = 0, h2 = 0; // cm
    double a = 0, b = 0, c = 0, d = 0;
};

// Discharge in m3/s of a curve at a level given in centimetres, for the dialog's preview.
// Types 0 to 2 take H in metres; the straight line runs through (H1, A) and (H2, B) with the
// level in the same centimetres as H1 and H2. nullopt where the formula has no real value.
std::optional<double> curveDischarge(const Curve &curve, double levelCm);

// Faults that make a curve useless to the procedures, as texts for the dialog (empty: fine).
QStringList curveProblems(const Curve &curve);

} // namespace zuva::presentation
