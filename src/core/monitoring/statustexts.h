#pragma once

#include <QString>
#include <QStringView>

namespace zuva::monitoring {

// One-line texts of short station messages.

// SMS status messages (rows of type "QTMMSMS"): "Status stanice", with " - sinhronizacija vremena"
// for "SYNHRO 7" and again for "tSMS -> VRIJEME"; "RESET stanice" instead when the message holds
// "(RESET)"; then " - korekcija vremena" for "korekcija vremena".
QString ShowSmsStatus(QStringView message);

// Control blocks of small stations (rows of type "MXVD_KB"): "Kontrolni blok stanice", with
// " zapisan " + date and time when the message holds them: behind its first ")" at 1-based position
// P, day, month and year - 2000 are hexadecimal pairs at P + 12, P + 14, P + 16, and second, minute
// and hour at P + 24, P + 26, P + 28.
QString ShowControlBlock(QStringView message);

} // namespace zuva::monitoring
