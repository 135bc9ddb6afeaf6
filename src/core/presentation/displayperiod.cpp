/*
 * Turns a quick choice or two picker values into whole days, and those days into the bounds that
 * queries use. Pickers keep their times only until fromPickers(), which reduces them to dates.
 * begin() and end() give the bounds as date-times, fromText() and toText() the same two days as
 * SQL literals. periodProblem() tests a period before it is loaded.
 */
#include "core/presentation/displayperiod.h"

#include "core/data/sqltext.h"


namespace zuva::presentation {

QStringList quickPeriodTexts()
{
    return {QStringLiteral("Zadnja 4 dana"), QStringLiteral("Zadnjih 7 dana"), QStringLiteral("Zadnjih 30 dana"),
            QStringLiteral("Po izboru")};
}

std::optional<PeriodPickers> quickPeriodPickers(QuickPeriod choice, const QDate &today)
{
    // Days to go back, one less than the length because today counts: for 10 May, Last4Days starts
    // on 7 May.
    int back = 0;
    switch (choice) {
    case QuickPeriod::Last4Days:
        back = 3;
        break;
    case QuickPeriod::Last7Days:
        back = 6;
        break;
    case QuickPeriod::Last30Days:
        back = 29;
        break;
    case QuickPeriod::Custom:
        return std::nullopt;
    }
    PeriodPickers p;
    p.start = QDateTime(today.addDays(-back), QTime(0, 0), Qt::UTC);
    p.end = QDateTime(today, QTime(23, 59, 59, 999), Qt::UTC);
    return p;
}

DisplayPeriod DisplayPeriod::fromPickers(const QDateTime &start, const QDateTime &end)
{
    return DisplayPeriod{start.date(), end.date()};
}

QDateTime DisplayPeriod::begin() const
{
    return QDateTime(firstDay, QTime(0, 0), Qt::UTC);
}

QDateTime DisplayPeriod::end() const
{
    // Exclusive bound: a reading at 23:59:59.999 of lastDay is still inside.
    return QDateTime(lastDay.addDays(1), QTime(0, 0), Qt::UTC);
}

QString periodProblem(const DisplayPeriod &period)
{
    // Validity comes first because an invalid QDate still compares as earlier than a valid one.
    if (!period.isValid())
        return QStringLiteral("Početni ili završni termin nije ispravan datum.");
    // Equal days pass as a period of one day.
    if (period.lastDay >= period.firstDay)
        return {};
    const QString format = QStringLiteral("dd.MM.yyyy");
    return QStringLiteral("Završni termin (") + period.lastDay.toString(format)
           + QStringLiteral(") je prije početnog termina (") + period.firstDay.toString(format)
           + QStringLiteral(").\r\nIspravite datume na kartici \"Konfiguracija prikaza\".");
}

QString periodProblemTitle()
{
    return QStringLiteral("Neispravno razdoblje");
}

QString DisplayPeriod::fromText() const
{
    return data::DateLiteral(firstDay);
}

QString DisplayPeriod::toText() const
{
    return data::DateLiteral(lastDay.addDays(1));
}

} // namespace zuva::presentation
