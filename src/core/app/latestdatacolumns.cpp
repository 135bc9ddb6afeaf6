/*
 * Returns one of two fixed grid layouts. Ordinary users get the first eight fields of the
 * administrator's layout, in the same order but wider.
 */
#include "core/app/latestdatacolumns.h"

namespace zuva::app {

QList<GridColumn> latestDataColumns(bool administrator)
{
    // Titles are UTF-16 because letters such as "Š" lie outside Latin-1; the field names are plain
    // ASCII.
    auto c = [](const char *field, int width, const char16_t *title) {
        return GridColumn { QString::fromLatin1(field), width, QString::fromUtf16(title) };
    };
    if (!administrator) {
        return {
            c("XVD_SIFRA", 8, u"Šifra"),
            c("IME_STANICE", 30, u"Ime stanice"),
            c("TERMIN", 18, u"Termin"),
            c("TIP", 24, u"Tip"),
            c("KANAL", 6, u"Kanal"),
            c("PODATAK", 16, u"Podatak"),
            c("APSOLUTNI_PODATAK", 16, u"Apsolutni"),
            c("PROTOK", 16, u"Protok"),
        };
    }
    // Thirteen columns take 130 characters here, against 134 for the eight above. TIP and KANAL
    // shrink to 1 and 2 characters, hence the titles "T" and "#".
    return {
        c("XVD_SIFRA", 6, u"Šifra"),
        c("IME_STANICE", 20, u"Ime stanice"),
        c("TERMIN", 17, u"Termin"),
        c("TIP", 1, u"T"),
        c("KANAL", 2, u"#"),
        c("PODATAK", 12, u"Podatak"),
        c("APSOLUTNI_PODATAK", 11, u"Apsolutni"),
        c("PROTOK", 12, u"Protok"),
        c("NAPON", 7, u"Napon"),
        c("TEMPERATURA", 7, u"Temper"),
        c("PRIRAST", 4, u"Prir"),
        c("ALARM", 17, u"Alarm"),
        c("OPIS_ALARMA", 14, u"Opis alarma"),
    };
}

} // namespace zuva::app
