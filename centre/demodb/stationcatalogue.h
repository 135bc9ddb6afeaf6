#pragma once

#include <QList>
#include <QString>

#include <cmath>

namespace zuva::centre::demo {

// How a station's rating curves are set up.
enum class Curves {
    None,
    Logarithmic,    // type 0 over the whole range
    Parabola1,      // type 1
    Parabola2,      // type 2
    Lines,          // type 3 low, type 2 above (a small river, discharge in l/s)
    Changed,        // type 3 low and type 0 high until the end of last year, a new type 0 since
    Limited         // type 2 up to 600 cm only: flood peaks above have no discharge
};

// What channel 2 measures.
enum class Second { None, WaterTemperature, RadarLevel, Conductivity };

enum class RiverSize { Small, Medium, Large, Groundwater, Lake };

struct StationSpec
{
    int code = 0;
    QString sifra;
    QString ime;            // short name, at most 16 characters, unique
    QString punoIme;
    QString vodotok;
    QString vlasnik;
    int tipStanice = 1;     // 0 XVD, 1 hydrological, 2 piezometric, 3 water quality
    int tipVeze = 1;        // 1 SMS, 2 GPRS permanent, 3 GPRS, 7 SEBA, 9 other server
    int qtmmTip = 61;
    bool active = true;
    Second second = Second::None;
    bool absolute = false;  // level stored in cm above sea level
    double kotaNule = NAN;  // gauge zero, m above sea level
    Curves curves = Curves::None;
    bool litresPerSecond = false;
    RiverSize size = RiverSize::Medium;
    double baseLevel = 100; // cm
    double batteryVolts = 12.0;
    int silentHours = 0; // stopped reporting this many hours before the end (flat battery, lost link)
    bool weakBattery = false;
    bool dataFaults = false;   // carries the faults the data analysis must find
    bool handCorrected = false; // its latest readings carry a correction
    bool recentSensorFault = false; // non-values a day before the last reading
    int smsInterval = 6;
    int measureInterval = 15;
    int dec1 = 0;

    int channels() const { return second == Second::None ? 1 : 2; }
};

// The demo network: about forty stations on Croatian rivers.
QList<StationSpec> demoStations();

// Extra stations of the large variant: "count" stations received from another server, two
// channels each, with a short history only.
QList<StationSpec> largeExtraStations(int count);

// The stations of the large variant with full history: the demo stations and further generated ones.
QList<StationSpec> largeStations(int count);

} // namespace zuva::centre::demo
