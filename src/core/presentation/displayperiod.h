#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace zuva::presentation {

// The quick choices of " Vremenski raspon prikaza", in the order of the group.
enum class QuickPeriod { Last4Days = 0, Last7Days = 1, Last30Days = 2, Custom = 3 };
QStringList quickPeriodTexts();

// The two pickers "Početni termin" and "Završni termin".
struct PeriodPickers
{
    QDateTime start;
    QDateTime end;
};
// A quick choice sets the end to today 23:59:59.999 and the start to 00:00 of today minus 3, 6 or
// 29 days; "Po izboru" changes nothing (nullopt).
std::optional<PeriodPickers> quickPeriodPickers(QuickPeriod choice, const QDate &today);

// The period every view uses: from 00:00 of the start picker's day to 00:00 of the day after the
// end picker's day. Statements bound it by date texts with strict comparisons.
struct DisplayPeriod
{
    QDate firstDay;
    QDate lastDay;

    static DisplayPeriod fromPickers(const QDateTime &start, const QDateTime &end);
    QDateTime begin() const; // naive wall clock
    QDateTime end() const;
    QString fromText() const; // DateLiteral of the first day
    QString toText() const;   // DateLiteral of the day after the last day
    bool isValid() const { return firstDay.isValid() && lastDay.isValid(); }
};

// A period that ends before it starts would load nothing and draw a collapsed graph: it is
// refused before anything loads, with this text for a message box (empty when the period is fine).
QString periodProblem(const DisplayPeriod &period);
QString periodProblemTitle(); // "Neispravno razdoblje"

} // namespace zuva::presentation
