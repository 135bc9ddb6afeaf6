#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace zuva::data {
class MemTable;
}

namespace zuva::datatable {

// One row of the display list (PRAVA joined with STANICE) as the refresh reads it.
struct DisplayRow
{
    int station = 0;          // "stanica"
    int channel = 1;          // "kanal"
    bool shown = false;       // "prikaz" = 'D'
    QString fullName;         // "puno_ime"
    QString code;             // STANICE "sifra" (text code, names SV files)
    QString river;            // "vodotok"
    bool measuresAbsolute = false; // STANICE "apsolutno"
    bool hasCurves = false;        // STANICE "protok"
    bool dischargeInLitres = false; // STANICE "ls_protok"
    bool showAbsolute = false;      // PRAVA "prik_apsolut"
    std::optional<double> gaugeZero; // "kota_nule", metres above sea level
    int stationType = 0;      // "tip_stanice"
    QString decimalsText;     // PRAVA "br_dec" as stored (may be empty or not a number)
    QString unit;             // PRAVA "jedinica"
    QString sensor;           // PRAVA "senzor"
    double offset = 0;        // "pomak"
    std::optional<double> limit1; // "min_prik", "Granica 1"
    std::optional<double> limit2; // "max_prik", "Granica 2"
};

// Reads the display list's rows in their order. Missing columns leave the defaults above.
std::vector<DisplayRow> displayRowsOf(const data::MemTable &list);

} // namespace zuva::datatable
