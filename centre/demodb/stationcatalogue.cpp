/*
 * Supplies the station descriptions that the demo database is generated from. The hand-written
 * list starts each station from a common base and then overrides single fields, so a field that is
 * not mentioned keeps its StationSpec default. The two generators derive each station from a
 * running index alone, without random numbers, so the same count gives the same list again.
 * StationSeries later reads these fields to choose units, limits and faults.
 */
#include "stationcatalogue.h"

namespace zuva::centre::demo {

namespace {

const QString hv = QStringLiteral("Hrvatske vode");
const QString dhmz = QStringLiteral("DHMZ");

// Sets the fields that the listed stations have in common; the rest stays at the defaults, for
// example SMS reporting, one channel and no rating curve. The code doubles as sifra, so 1001
// becomes "1001", and the owner is hv until a caller replaces it. base is in centimetres, kota in
// metres above sea level.
StationSpec make(int code, const char16_t *ime, const char16_t *punoIme, const char16_t *vodotok, RiverSize size,
                 double base, double kota)
{
    StationSpec s;
    s.code = code;
    s.sifra = QString::number(code);
    s.ime = QString::fromUtf16(ime);
    s.punoIme = QString::fromUtf16(punoIme);
    s.vodotok = QString::fromUtf16(vodotok);
    s.vlasnik = hv;
    s.size = size;
    s.baseLevel = base;
    s.kotaNule = kota;
    return s;
}

} // namespace

QList<StationSpec> demoStations()
{
    QList<StationSpec> l;
    // Returns a reference to the element inside the list, so that the caller can go on changing
    // the stored copy. The next append may move the elements and leave the reference dangling,
    // which is why each reference lives in its own block and ends before the following add().
    auto add = [&l](StationSpec s) -> StationSpec & {
        l.append(s);
        return l.last();
    };
    using R = RiverSize;

    // Sava
    add(make(1001, u"JESENICE", u"Sava - Jesenice", u"Sava", R::Large, 120, 133.21)).curves = Curves::Logarithmic;
    {
        StationSpec &s = add(make(1002, u"ZAGREB", u"Sava - Zagreb", u"Sava", R::Large, 150, 112.32));
        s.second = Second::WaterTemperature;
        s.tipVeze = 2;
        s.qtmmTip = 85;
        s.curves = Curves::Changed;
        // The spec carries just the switch; StationSeries works out from the covered period which
        // days become fault days.
        s.dataFaults = true;
        s.vlasnik = dhmz;
        s.smsInterval = 1;
    }
    {
        StationSpec &s = add(make(1003, u"RUGVICA", u"Sava - Rugvica", u"Sava", R::Large, 180, 100.45));
        s.tipVeze = 3;
        s.curves = Curves::Parabola1;
        s.smsInterval = 3;
    }
    {
        StationSpec &s = add(make(1004, u"SISAK", u"Sava - Sisak", u"Sava", R::Large, 260, 93.56));
        s.second = Second::RadarLevel;
        s.curves = Curves::Limited;
    }
    // StationSeries::level() answers this flag with three hours of non-values, from 30 to 28 hours
    // before the last reading. The second channel does not look at it.
    add(make(1005, u"CRNAC", u"Sava - Crnac", u"Sava", R::Large, 240, 91.20)).recentSensorFault = true;
    {
        StationSpec &s = add(make(1006, u"JASENOVAC", u"Sava - Jasenovac", u"Sava", R::Large, 300, 86.90));
        s.tipVeze = 3;
        s.smsInterval = 203;
    }
    add(make(1007, u"MAČKOVAC", u"Sava - Mačkovac", u"Sava", R::Large, 280, 84.65));
    add(make(1008, u"DAVOR", u"Sava - Davor", u"Sava", R::Large, 270, 83.10));
    {
        StationSpec &s = add(make(1009, u"SLAVONSKI BROD", u"Sava - Slavonski Brod", u"Sava", R::Large, 250, 81.84));
        s.second = Second::WaterTemperature;
        s.tipVeze = 3;
    }
    {
        StationSpec &s = add(make(1010, u"ŽUPANJA", u"Sava - Županja", u"Sava", R::Large, 260, 77.10));
        s.active = false;
    }
    add(make(1101, u"KUPLJENOVO", u"Krapina - Kupljenovo", u"Krapina", R::Small, 60, 126.70)).curves = Curves::Parabola2;
    {
        StationSpec &s = add(make(1102, u"RAKOVEC", u"Sutla - Rakovec", u"Sutla", R::Small, 45, 139.30));
        s.curves = Curves::Lines;
        s.litresPerSecond = true;
    }

    // Kupa and its tributaries
    add(make(2001, u"KAMANJE", u"Kupa - Kamanje", u"Kupa", R::Medium, 90, 123.40)).curves = Curves::Logarithmic;
    {
        StationSpec &s = add(make(2002, u"KARLOVAC-KUPA", u"Kupa - Karlovac", u"Kupa", R::Medium, 110, 106.89));
        s.second = Second::WaterTemperature;
        s.curves = Curves::Parabola1;
        s.dataFaults = true;
        s.handCorrected = true;
        s.tipVeze = 3;
    }
    add(make(2003, u"BRODARCI", u"Kupa - Brodarci", u"Kupa", R::Medium, 100, 108.20));
    {
        StationSpec &s = add(make(2004, u"FARKAŠIĆ", u"Kupa - Farkašić", u"Kupa", R::Medium, 200, 96.30));
        s.tipVeze = 3;
        s.curves = Curves::Parabola2;
    }
    add(make(3001, u"SLUNJ", u"Korana - Slunj", u"Korana", R::Medium, 70, 221.50)).curves = Curves::Logarithmic;
    add(make(3002, u"VELJUN", u"Korana - Veljun", u"Korana", R::Medium, 80, 176.20));
    {
        StationSpec &s = add(make(3003, u"KARLOVAC-KORANA", u"Korana - Karlovac", u"Korana", R::Medium, 90, 108.50));
        s.tipVeze = 3;
    }
    add(make(3101, u"MOSTANJE", u"Mrežnica - Mostanje", u"Mrežnica", R::Small, 60, 112.40)).curves = Curves::Parabola2;
    {
        StationSpec &s = add(make(3102, u"JUZBAŠIĆI", u"Mrežnica - Juzbašići", u"Mrežnica", R::Small, 55, 151.00));
        s.second = Second::WaterTemperature;
    }
    add(make(3201, u"LEŠĆE", u"Dobra - Lešće", u"Dobra", R::Small, 50, 183.70)).curves = Curves::Parabola1;
    add(make(3202, u"GORNJE POKUPJE", u"Dobra - Gornje Pokupje", u"Dobra", R::Small, 65, 110.30));

    // Una, Glina, Odra, Lonja
    add(make(4001, u"H.KOSTAJNICA", u"Una - Hrvatska Kostajnica", u"Una", R::Medium, 120, 103.80)).curves = Curves::Parabola1;
    add(make(4002, u"H.DUBICA", u"Una - Hrvatska Dubica", u"Una", R::Medium, 140, 95.20));
    add(make(4101, u"GLINA", u"Glina - Glina", u"Glina", R::Small, 80, 115.60));
    {
        StationSpec &s = add(make(4102, u"ODRA-SISAK", u"Odra - Sisak", u"Odra", R::Small, 150, 94.10));
        s.batteryVolts = 6.0;
        s.weakBattery = true;
        s.silentHours = 30; // the battery gave out: the overview shows it late
    }
    {
        StationSpec &s = add(make(9001, u"LONJA", u"Lonja - Lonja", u"Lonja", R::Small, 180, 92.40));
        s.qtmmTip = 105;
        s.tipVeze = 3;
    }

    // Drava, Mura, Bednja
    add(make(5001, u"BOTOVO", u"Drava - Botovo", u"Drava", R::Large, 180, 122.10)).curves = Curves::Logarithmic;
    add(make(5002, u"TEREZINO POLJE", u"Drava - Terezino Polje", u"Drava", R::Large, 200, 106.60));
    {
        StationSpec &s = add(make(5003, u"DONJI MIHOLJAC", u"Drava - Donji Miholjac", u"Drava", R::Large, 210, 90.60));
        s.second = Second::RadarLevel;
        s.tipVeze = 3;
    }
    {
        StationSpec &s = add(make(5004, u"OSIJEK", u"Drava - Osijek", u"Drava", R::Large, 230, 81.80));
        s.dataFaults = true;
        s.weakBattery = true;
    }
    add(make(5101, u"GORIČAN", u"Mura - Goričan", u"Mura", R::Large, 160, 148.70));
    {
        StationSpec &s = add(make(5201, u"LUDBREG", u"Bednja - Ludbreg", u"Bednja", R::Small, 40, 144.90));
        s.curves = Curves::Lines;
        s.litresPerSecond = true;
        // One decimal means that StationSeries stores levels in tenths of a centimetre: 40.0 cm
        // becomes 400. Both flood-defence limits are scaled the same way, so they stay comparable
        // with the readings, while the rise for extraordinary readings stays in whole centimetres.
        s.dec1 = 1;
    }
    {
        StationSpec &s = add(make(5202, u"LEPOGLAVA", u"Bednja - Lepoglava", u"Bednja", R::Small, 35, 238.20));
        s.curves = Curves::Parabola2;
        s.litresPerSecond = true;
        s.batteryVolts = 6.0;
    }

    // Dunav: a SEBA logger with a second station on the same input file, and one received
    // from another server of the system.
    {
        StationSpec &s = add(make(6001, u"VUKOVAR", u"Dunav - Vukovar", u"Dunav", R::Large, 300, 78.90));
        s.tipVeze = 7;
        s.qtmmTip = 0;
        s.second = Second::WaterTemperature;
        s.dec1 = 0;
    }
    {
        StationSpec &s = add(make(6002, u"VUKOVAR-2", u"Dunav - Vukovar (vodomjer 2)", u"Dunav", R::Large, 305, 78.90));
        s.tipVeze = 7;
        s.qtmmTip = 0;
        // Replaces the value that make() derived from the code, so this station shares sifra
        // "6001" with VUKOVAR while its code stays 6002. Code that looks stations up must
        // therefore not treat sifra as unique; code and ime are.
        s.sifra = QStringLiteral("6001");
    }
    {
        StationSpec &s = add(make(6003, u"BATINA", u"Dunav - Batina", u"Dunav", R::Large, 320, 81.60));
        s.tipVeze = 9;
        s.qtmmTip = 0;
    }

    // Groundwater (absolute levels) and a lake with water quality.
    {
        StationSpec &s = add(make(7001, u"PZ V.GORICA P12", u"Piezometar Velika Gorica P-12", u"Vodonosnik Sava",
                                  R::Groundwater, 9850, 102.30));
        s.tipStanice = 2;
        // With absolute levels the base is centimetres above sea level and not above the gauge
        // zero: 9850 is 98.50 m, which lies 3.80 m below the zero at 102.30 m.
        s.absolute = true;
        s.tipVeze = 3;
        s.measureInterval = 60;
    }
    {
        StationSpec &s = add(make(7002, u"PZ ČRNKOVEC P3", u"Piezometar Črnkovec P-3", u"Vodonosnik Sava",
                                  R::Groundwater, 9620, 101.10));
        s.tipStanice = 2;
        // Here 9620 is 96.20 m above sea level, 4.90 m below the gauge zero.
        s.absolute = true;
        s.measureInterval = 60;
    }
    {
        StationSpec &s = add(make(8001, u"JARUN-KAKVOĆA", u"Jezero Jarun - kakvoća vode", u"Jarun", R::Lake, 300, 111.80));
        s.tipStanice = 3;
        // Unlike water temperature, which StationSeries stores in tenths, conductivity is rounded
        // to a whole number. As a Lake the station also gets the very large rise threshold that
        // groundwater has.
        s.second = Second::Conductivity;
        s.tipVeze = 3;
    }
    return l;
}

// The codes start at 20000, above the demo codes and the 10000 series of largeStations(), so the
// lists can be used together. The index decides everything: i = 13 gives DS-20013 on the Kupa,
// "druga mreža 14", a base of 60 + 6 * 30 = 240 cm and a zero at 103 m. A count of zero or less
// gives an empty list.
QList<StationSpec> largeExtraStations(int count)
{
    static const char16_t *const rivers[] = {u"Sava", u"Kupa", u"Drava", u"Una", u"Korana", u"Mrežnica",
                                             u"Dobra", u"Bednja", u"Krapina", u"Lonja", u"Glina", u"Mura"};
    QList<StationSpec> l;
    for (int i = 0; i < count; ++i) {
        StationSpec s;
        s.code = 20000 + i;
        s.sifra = QString::number(s.code);
        // The divisor is the length of the table above and has to change with it.
        const QString river = QString::fromUtf16(rivers[i % 12]);
        s.ime = QStringLiteral("DS-%1").arg(s.code);
        s.punoIme = river + QStringLiteral(" - druga mreža %1").arg(i + 1);
        s.vodotok = river;
        s.vlasnik = QStringLiteral("Druga mreža");
        s.tipVeze = 9;
        s.qtmmTip = 0;
        s.second = Second::RadarLevel;
        // The cast relies on the order of the enumerators: 0, 1 and 2 are Small, Medium and Large,
        // so Groundwater and Lake do not occur here. Because 12 is a multiple of 3, a river gets
        // the same size each time its name comes round.
        s.size = RiverSize(i % 3);
        s.baseLevel = 60 + (i % 7) * 30;
        s.kotaNule = 90.0 + (i % 50);
        l.append(s);
    }
    return l;
}

// Fills the demo list up to count stations in total. The demo stations are never cut, so a count
// below their number returns them all and generates nothing. Generated codes run from 10000 and
// stay below those of largeExtraStations() for up to 10000 generated stations.
QList<StationSpec> largeStations(int count)
{
    QList<StationSpec> l = demoStations();
    static const char16_t *const rivers[] = {u"Sava", u"Kupa", u"Drava", u"Una", u"Korana", u"Mrežnica",
                                             u"Dobra", u"Bednja", u"Krapina", u"Lonja", u"Glina", u"Mura"};
    int i = 0;
    while (l.size() < count) {
        StationSpec s;
        s.code = 10000 + i;
        s.sifra = QString::number(s.code);
        const QString river = QString::fromUtf16(rivers[i % 12]);
        s.ime = QStringLiteral("MJ-%1").arg(s.code);
        s.punoIme = river + QStringLiteral(" - mjerno mjesto %1").arg(i + 1);
        s.vodotok = river;
        s.vlasnik = hv;
        // Link, size and second channel all follow i % 3, so they vary together: remainder 0 is
        // SMS, Small and water temperature, 1 is permanent GPRS and Medium, 2 is GPRS and Large,
        // the last two with one channel. Curves follow i % 4, so a temperature station with a
        // curve comes at every twelfth index.
        s.tipVeze = 1 + (i % 3);
        s.size = RiverSize(i % 3);
        // Nine steps give bases from 50 to 250 cm, and the zeros below run from 80 to 169 m.
        s.baseLevel = 50 + (i % 9) * 25;
        s.kotaNule = 80.0 + (i % 90);
        s.second = (i % 3 == 0) ? Second::WaterTemperature : Second::None;
        s.curves = (i % 4 == 0) ? Curves::Parabola2 : Curves::None;
        l.append(s);
        ++i;
    }
    return l;
}

} // namespace zuva::centre::demo
