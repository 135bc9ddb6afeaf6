#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

namespace zuva::app {

// The text formats fixed for the whole process at start: decimal separator ".", date separator ".",
// short date "DD/MM/YY" (shown as 05.03.12) and short time "HH:NN:SS" (07:08:09). Every window formats
// dates, times and numbers through these so that the texts do not depend on the user's locale.
inline constexpr QChar kDecimalSeparator = u'.';
inline constexpr QChar kDateSeparator = u'.';

QString shortDateText(const QDate &d); // dd.MM.yy
QString shortTimeText(const QTime &t); // HH:mm:ss
QString shortDateTimeText(const QDateTime &t); // dd.MM.yy HH:mm:ss
QString durationText(qint64 seconds); // H:mm:ss, hours not limited to 24

// "." as the decimal mark, no group separators; used for every number shown or parsed.
QLocale programLocale();
// Makes programLocale() the default locale of the process (spin boxes, QLocale()).
void applyProcessFormats();

} // namespace zuva::app
