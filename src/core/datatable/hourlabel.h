#pragma once

#include <QString>

namespace zuva::datatable {

// Texts of a shown time (already shifted to summer time; wall milliseconds).
//
// Label: "dd.mm.yy.  HH:00"; midnight is written as hour 24 of the day before, so the reading
// that closes a day (stored 23:59:59) is found on that day. A time whose minute is 5 to 58 keeps
// its minutes followed by one blank ("dd.mm.yy.  HH:MM ").
QString hourLabel(qint64 shownMs);

// The time part of a point hint: minutes 0–5 and 59 give the label without minutes followed by
// "h", other minutes the label with them; both end in LF CR (in that order, as users' copies of
// these hints have always had).
QString hintTimeText(qint64 shownMs);

} // namespace zuva::datatable
