#pragma once

#include "core/station/paramblock.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace zuva::station {

// The parameter editor's fields ("Parametri stanice ...") as a table: each field of ParamBlock
// with its label, its tab, its text form and the check that turns an entered text back into the
// value. The editor binds its controls to these entries; zuva_stanica --blok prints them. No
// window code decides a format or a range.
//
// Text forms: integers in decimal ("$" + hexadecimal for the buffers and the LCD contrast), fixed
// decimals with "." and at most 7 significant digits (4 for the SMS price), the temperature sensor
// ids as 16 hexadecimal digits. Entered integers may be decimal or "$" + hexadecimal; decimals take
// "." only ("11,5" is not a number). A number outside its byte width is refused with a message
// rather than cut, so no field silently changes its value.

enum class ParamTab : int { Work = 0, System = 1, Sensors = 2 };
inline constexpr int ParamTabCount = 3;
QString paramTabTitle(ParamTab tab); // "Parametri rada", "Sistemski parametri", "Parametri senzora"
QString paramTabHeading(ParamTab tab); // the line above the tabs while the tab is active

enum class ParamFieldKind {
    Number, // a line edit: setText() checks it
    Text, // a line edit of at most maxChars characters (longer texts are cut when written)
    Flag, // a check box: text "1"/"0"
    Choice, // a radio group: text is the chosen item's value, choices() lists them
    ReadOnly, // shown only
};

struct ParamChoice
{
    int value;
    QString text;
};

struct ParamFieldSpec
{
    QString key; // stable name (JSON output, the editor's object names)
    QString label; // the dialog's label
    ParamTab tab = ParamTab::Work;
    ParamFieldKind kind = ParamFieldKind::Number;
    int maxChars = 0; // Text: characters the field keeps
    QList<ParamChoice> choices; // Choice
    int disabledFromVersion = 0; // > 0: shown disabled when Ver is at least this
    std::function<QString(const ParamBlock &)> text;
    // Sets the field from an entered text; returns an error text ("" when taken). Null for ReadOnly.
    std::function<QString(ParamBlock &, const QString &)> setText;
};

// Every field in the order the editor lays them out, tab by tab.
const QList<ParamFieldSpec> &paramFields();
const ParamFieldSpec *paramField(QStringView key);

// The label as shown for this block ("AKU Punjač:" is blank from version 84).
QString paramFieldLabel(const ParamFieldSpec &field, const ParamBlock &block);
bool paramFieldEnabled(const ParamFieldSpec &field, const ParamBlock &block);

// 1 or 2 for a field of one measuring channel (its key ends "_1" or "_2"), 0 for the others.
int paramFieldChannel(const ParamFieldSpec &field);

// Sensor types (both channels; channel 2 also 0 "NIJE INSTALIRAN").
QString sensorTypeText(int code);

// Text forms and parsing shared by the table (exposed for tests and the editor's own fields).
QString fixedText(double value, int decimals, int significant = 7);
// Decimal or "$" + hexadecimal whole number within [min, max]; an error text names the label.
std::optional<qint64> parseParamInteger(
    const QString &text, qint64 min, qint64 max, const QString &label, QString *error);
std::optional<double> parseParamDecimal(const QString &text, const QString &label, QString *error);
// 16 hexadecimal digits -> 8 bytes; any other length gives 8 zero bytes, a pair that is not
// hexadecimal a zero byte.
QByteArray temperatureSensorIdFromText(const QString &text);

// Applies several entered texts (key -> text) in order; stops at the first refused one and returns
// its error (the block is then partly changed: work on a copy). "" when all were taken.
QString setParamTexts(ParamBlock &block, const QList<std::pair<QString, QString>> &texts);

} // namespace zuva::station
