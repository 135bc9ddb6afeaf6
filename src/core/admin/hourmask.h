#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

namespace zuva::admin {

// Hours of notification and of data requests come in two forms.
//
// Hour mask number (PRAVA "sati_dojave" and "dojava_u_sate", KORISNICI "sati_dojave"): bit h
// (value 1 << h) chosen when hour h (0 to 23, 0 is midnight) is. Bits 24 and above mean nothing.
//
// Station hour string (STANICE "sati_dojave" and "sati_zahtjeva_dojave", and the logger's own
// mask in its parameter block): 24 characters, one per hour; characters 1 to 23 are hours 1 to 23
// and character 24 is hour 0 (the midnight that ends the day).
//   - notification hours: digit 0 nothing, 1 SMS, 2 GPRS, 3 both;
//   - request hours: "1" chosen, "0" not.
// Reading cuts a longer text to 24 characters and fills a shorter one with "0" on the right; a
// character that is not one of the allowed ones counts as nothing chosen. Writing always gives
// all 24 characters.
//
// In the hour dialog mask A is the first group of check boxes (" Sati dojave "; the SMS hours of
// a station string) and mask B the second (" GPRS dojava ").

inline constexpr int HoursPerDay = 24;
inline constexpr quint32 AllHours = (1u << HoursPerDay) - 1;

// The text of the read-only boxes: the chosen hours in increasing order separated by ", "
// ("0, 6, 12, 18"). A mask of 0 and a null column both give an empty text.
QString hourMaskText(quint32 mask);
QString hourMaskText(const QVariant &column);

// A column value as a mask (null, or anything that is not a whole number, is 0); bits 24 and
// above are dropped.
quint32 hourMaskFromColumn(const QVariant &column);

constexpr bool hasHour(quint32 mask, int hour)
{
    return hour >= 0 && hour < HoursPerDay && (mask >> hour) & 1u;
}
constexpr quint32 withHour(quint32 mask, int hour, bool on)
{
    if (hour < 0 || hour >= HoursPerDay)
        return mask;
    return on ? (mask | (1u << hour)) : (mask & ~(1u << hour));
}

enum class HourStringKind {
    Notification, // digits 0-3: SMS in mask A, GPRS in mask B
    Request // "1"/"0": mask A only
};

struct HourMasks
{
    quint32 a = 0;
    quint32 b = 0;
    friend bool operator==(const HourMasks &, const HourMasks &) = default;
};

// The stored text cut or padded to exactly 24 characters (the characters themselves unchanged).
QString normalizedHourString(QStringView stored);

// The station string read into the two masks.
HourMasks hourStringToMasks(QStringView stored, HourStringKind kind = HourStringKind::Notification);

// The masks written back as 24 characters: digit (bit h of A) + 2 * (bit h of B) for hours 1 to
// 23, then the digit of hour 0. For request hours mask B is ignored, so only "0" and "1" appear.
QString masksToHourString(const HourMasks &masks, HourStringKind kind = HourStringKind::Notification);

} // namespace zuva::admin
