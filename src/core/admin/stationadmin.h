#pragma once

#include "core/data/result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace zuva::data {
class MemTable;
class TZUVA_DM;
} // namespace zuva::data

namespace zuva::admin {

// The window "Dodavanje stanice korisniku" and "Dodavanje nove stanice" without widgets: which
// rows a given station gets, what taking it away and deleting it send, and the new station's checks.

// One row of "Raspoložive stanice" (availableStationsStatement's columns).
struct AvailableStation
{
    qint64 code = -1;
    QString name;
    int channels = 1;
    QVariant active;
    QVariant sensor1, sensor2, unit1, unit2, dec1, dec2;
};
std::optional<AvailableStation> availableStationAt(const data::MemTable &list, int row);

// The PRAVA rows that give the station to the user: channel 1, and channel 2 for a two-channel
// station; texts as quoted literals.
QStringList giveStationStatements(int userCode, const AvailableStation &station);
// Each statement through the data module, in order; stops after a failure.
QList<data::Result> giveStation(data::TZUVA_DM &dm, int userCode, const AvailableStation &station);
// Both channels at once.
QString takeStationStatement(int userCode, qint64 station);

// "Obriši stanicu": the caption, the two questions, the statement.
QString deleteStationCaption();
QString deleteStationQuestion(qint64 code, const QString &name);
QString deleteStationWarning();
QString deleteStationStatement(qint64 code);

// "Dodavanje nove stanice".
QString newStationExistsText(); // the message line's preset text
// The code typed: a whole number of 0 to 999999, or the message line's text.
struct NewStationCode
{
    std::optional<int> code;
    QString error;
};
NewStationCode checkNewStationCode(const QString &text);
inline constexpr int kStationShortNameLength = 16;
QString newStationCountStatement(int code, const QString &name);
QString newStationInsertStatement(int code, const QString &name, int userCode, const QDateTime &now);
struct NewStationOutcome
{
    bool added = false;
    QString text; // for the message line
};
// Checks the code and the uniqueness of code and short name, then inserts the station.
NewStationOutcome addNewStation(data::TZUVA_DM &dm, const QString &codeText, const QString &name, int userCode,
    const QDateTime &now);

} // namespace zuva::admin
