#pragma once

#include <QByteArray>
#include <QString>

namespace zuva::centre::demo {

// What a demo station's logger reports about itself; the rest of the 768-byte parameter block
// gets plausible fixed values.
struct ParamBlockInput
{
    int version = 85;           // firmware version: 80 and above use the newer GPRS layout
    int stationCode = 0;
    QString owner;
    QString name;               // at most 16 characters
    QString river;
    QString gsmNumber;
    QString unit1 = QStringLiteral("cm");
    QString unit2;
    QString sensorText1;
    QString sensorText2;
    int sensorType1 = 1;        // 1 OTT Nimbus ... 9 radio
    int sensorType2 = 0;        // 0 not installed
    int measureIntervalMin = 15;
    int reportIntervalHours = 6;
    QString hourMask;           // 24 characters '0'..'3', first character hour 1
    int restarts = 3;
    quint32 runningHours = 12000;
    double minVoltage = 11.5;
    bool gsmAlwaysOn = false;
    QString centreNumber;       // 11 digits, the SMS destination (the installation's by default)
};

// The block with its checksum at offset 766.
QByteArray buildParamBlock(const ParamBlockInput &in);

} // namespace zuva::centre::demo
