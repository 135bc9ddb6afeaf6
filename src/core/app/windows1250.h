#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace zuva::app {

// Windows-1250 is the character set of the receiving centre: of its database connections, of the
// service link, of SV and CSV files. These are the only conversions between it and the program's
// Unicode texts. One byte per character both ways, so lengths and column positions carry over;
// a character the code page lacks becomes "?"; the five bytes it leaves undefined read as the
// platform's converter reads them.
QString fromWindows1250(QByteArrayView bytes);
QByteArray toWindows1250(QStringView text);
inline QByteArray toWindows1250(const QString &text) // also takes concatenations
{
    return toWindows1250(QStringView(text));
}

// The 256 byte values as UTF-16 code units (bytes below 0x80 map to themselves), for decoders
// that convert while they scan.
const char16_t *windows1250Table();

} // namespace zuva::app
