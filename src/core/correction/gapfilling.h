#pragma once

#include "core/correction/bulkoperations.h"
#include "core/correction/editorsource.h"
#include "core/correction/editstep.h"
#include "core/correction/polyfit.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace zuva::data {
class TZUVA_DM;
}

namespace zuva::correction {

// Gap filling on "Grafička obrada": missing hours of the edited channel filled from an additional
// graph (an SV file or another station's series, shifted and scaled to fit) or from a polynomial
// fitted through the visible points. Loading and shifting the graphs changes no row; the two
// fills return an edit step that the editor applies as one undoable operation.

struct GraphPoint
{
    WallMsecs t = 0;
    double v = 0;
};

// Additional graph #1 or #2: plain points drawn over the edited line.
struct AdditionalGraph
{
    QString source; // the file name, or code + " - " + full name
    std::vector<GraphPoint> points;
};

struct GraphLoad
{
    std::optional<AdditionalGraph> graph; // nullopt: the graph is unticked
    QString message;                      // a box to show (empty: none)
    QString caption;
};

// From an SV file for the editor's days. A file of absolute values ("_A") is refused; a value
// that is not a number voids the reading; a stop at a wrong date keeps the points read before it.
GraphLoad loadGraphFromSv(const QString &path, const QDate &first, const QDate &last);

// The station picker "Izbor dodatne stanice": the current user's stations.
struct StationChoice
{
    qint64 code = 0;
    QString name; // "puno_ime"
};
QString userStationsStatement(qint64 userCode);
QString stationChoicesStatement(const QList<qint64> &codes, bool byName);
// Both statements through the data module; false with *error when one fails.
bool loadStationChoices(data::TZUVA_DM &dm, qint64 userCode, bool byName, QList<StationChoice> *choices,
                        QString *error);

// Another station's series of the edited channel's kind for the editor's days; rows holding a
// non-value (32639 and above) are left out. A code of 0 or less unticks the graph.
QString stationGraphStatement(qint64 code, int tip, const QDate &first, const QDate &last);
GraphLoad loadGraphFromStation(data::TZUVA_DM &dm, qint64 code, const QString &name, int tip, const QDate &first,
                               const QDate &last);

// Shifting and scaling a loaded graph ("pomak" amount 1 to 100, "množi sa" factor).
void shiftGraphValues(AdditionalGraph &graph, int amount);     // negative amount: down
void shiftGraphTime(AdditionalGraph &graph, int amountHours); // at most 12 hours either way
// "množi sa": false when factorText is not a number (the window shows badFactorText() under the
// caption "Množenje vrijednosti dodatnog grafa" and resets the field to "1"); the window asks
// texts::multiplyGraph() first.
bool multiplyGraph(AdditionalGraph &graph, const QString &factorText);
QString badFactorText(); // "Greška, krivi iznos za množenje."

// "Popuni nedostajuće podatke podacima dodatnog grafa" (graph #1 only; #2 is for comparing): every
// visible point of graph #1 without an editor row at exactly its time becomes a new row; with
// replace, existing rows at those times take the graph's value (correction 0).
EditStep fillFromGraphStep(const DataRows &rows, const AdditionalGraph &graph, VisibleRange range, bool replace,
                           quint32 nextUid);

// ---- polynomial fit ----------------------------------------------------------------------------

struct FitPreview
{
    PolynomialFit fit;
    WallMsecs origin = 0;              // x of the fit is hours after origin
    std::vector<GraphPoint> proposed;  // missing full hours with their rounded values ("Dodano")
    double valueAt(WallMsecs t) const { return fit(double(t - origin) / double(app::HourMs)); }
    // Points of the curve over [from, to] for drawing (count points, evenly spaced).
    std::vector<GraphPoint> curve(WallMsecs from, WallMsecs to, int count) const;
};

// Fits the polynomial of the degree (1 to 18) through the visible points (non-values left out)
// and proposes the missing full hours between the first and the last visible point. nullopt with
// *error when the fit is not possible (too few points for the degree).
std::optional<FitPreview> fitVisiblePoints(const DataRows &rows, VisibleRange range, int degree, QString *error);

// "Popuni nedostajuće podatke iz funkcije": every proposed point inside range without an editor
// row at exactly its time becomes a new regular row.
EditStep fillFromFitStep(const DataRows &rows, const FitPreview &preview, VisibleRange range, quint32 nextUid);

} // namespace zuva::correction
