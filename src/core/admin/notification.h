#pragma once

#include "core/data/result.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <optional>

namespace zuva::data {
class Dataset;
class MemTable;
class TZUVA_DM;
} // namespace zuva::data

namespace zuva::admin {

// The notification settings of the tab "Korisnik/Dojava": the collective notification of the user
// (KORISNICI) and the station notification of one PRAVA row. The centre acts on them; this program
// only keeps them.

// PRAVA "dojava": one bit per check box, box i (0 to 7) is bit 1 << i.
inline constexpr int kNotifyFlagCount = 8;
using FlagBoxes = std::array<bool, kNotifyFlagCount>;
// Captions of the eight boxes in bit order ("Redovna dojava" ... "Stanica uključena u zajedničku dojavu").
const QStringList &notifyFlagCaptions();
FlagBoxes flagBoxesOf(const QVariant &dojava); // null: nothing ticked
int dojavaOf(const FlagBoxes &boxes);
// Bit positions of the two boxes only an administrator may change.
inline constexpr int kVoltageFlag = 3; // "Dojava za napon niži od"
inline constexpr int kAlarmFlag = 4;   // "Dojava alarma"

// PRAVA "email_tip": 0 "SV datoteka (4 znaka)", 1 "SV datoteka (7 znakova)", 2 "Stupčano (CSV)".
const QStringList &emailTypeCaptions();
// The item shown for a stored value: -1 (none chosen) for null and anything outside 0 to 2.
int emailTypeShown(const QVariant &emailTip);
// The value stored for the item shown: 0 when none is chosen.
int emailTypeStored(int shown);

// KORISNICI "zbir_doj": 0 "bez dojave", 1 "SMS", 2 "E-mail", 3 "SMS i E-mail".
const QStringList &collectiveKindCaptions();
int collectiveKindShown(const QVariant &zbirDoj); // -1 outside 0 to 3

// Thresholds and limits: "#0.#" for the increments and extremes, "#0.0" for the voltage.
QString thresholdText(const QVariant &value, bool voltage = false);
// A threshold typed by the user: an empty text clears the column (null); "," is taken as ".".
// nullopt with *error set when the text is not a number.
std::optional<QVariant> parseThreshold(const QString &text, QString *error);
// The first and last hour of automatic notification: empty (null) or a whole number of at most two
// digits.
std::optional<QVariant> parseNotificationHour(const QString &text, QString *error);

// The user's PRAVA rows with the station's full name, in station and channel order: the list the
// tab's station navigator moves through. PRAVA's columns come first, so its key is columns 0 to 2.
QString stationNotificationStatement(int userCode);
// Opens the list into ds and gives ds a PRAVA delta handler, so that a posted row goes to the
// database as an UPDATE of the changed columns.
bool loadStationNotifications(data::TZUVA_DM &dm, data::Dataset &ds, int userCode, QString *error = nullptr);

using ColumnValues = QList<QPair<QString, QVariant>>;
// Writes the values into row, posts it and sends the change at once (locally or through the
// service). Returns the statements' results; none when nothing changed.
QList<data::Result> saveRow(data::TZUVA_DM &dm, data::Dataset &ds, int row, const ColumnValues &values);
// The eight boxes and the e-mail type of a click: "dojava" from the boxes, "email_tip" the item
// chosen (0 when none).
ColumnValues flagValues(const FlagBoxes &boxes, int emailTypeShownIndex);

// An hour mask number edited in the hour dialog: the column holds mask (0 included).
QVariant hourMaskValue(quint32 mask);

} // namespace zuva::admin
