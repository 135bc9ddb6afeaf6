#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace zuva::presentation {

// The member list of a station group (GRUPE_STANICA "stanice"): station codes in decimal joined by
// "," without blanks ("101,205,330"); an empty text is a group without members. Other programs
// write the column too, and the list goes into SQL in-clauses, so it is read only as whole numbers.

// The codes of a list; nullopt when any element is not a whole number of 0 to 999999 (an empty
// element, a blank, a sign or anything else).
std::optional<QList<qint64>> parseMemberList(QStringView stored);
QString memberListText(const QList<qint64> &codes);
// Why a stored list was refused, for the status bar.
QString memberListError(const QString &groupName);

// "Dodaj": the list with code appended, unchanged when code is already an element ("5" is not an
// element of "101,205"). "Izbaci": the list without the element (and one separating comma).
// Both nullopt when the stored list is not a valid list.
std::optional<QString> memberListWith(QStringView stored, qint64 code);
std::optional<QString> memberListWithout(QStringView stored, qint64 code);

// For a filter (the overview's and the display list's group filter) a damaged list still shows
// what it can: the elements that read as whole numbers, blanks around them allowed, the rest
// skipped. In canonical form, ready for an in-clause; empty when nothing is left.
QString memberListForFilter(QStringView stored);

} // namespace zuva::presentation
