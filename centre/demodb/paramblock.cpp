/*
 * Turns a short description of a station into the bytes of a logger's parameter block. It fills
 * the program's own ParamBlock with the input and fixed values, then hands it to the station codec
 * together with the centre's number. The firmware version decides which connection fields are
 * filled: below 80 the modem strings, from 80 a plain access point and port, and below 84 the FTP
 * fields as well.
 */
#include "paramblock.h"

#include "core/app/installation.h"
#include "core/station/paramblock.h"

namespace zuva::centre::demo {

// The demo's loggers report plausible fixed values beside what the input names; the layout and
// the checksum are the program's own parameter block codec.
QByteArray buildParamBlock(const ParamBlockInput &in)
{
    station::ParamBlock b;
    b.version = in.version;
    b.idCode = 7;
    b.restarts = in.restarts;
    b.restartStatus = 1 | 2; // power on + reset
    b.bootLoader = 12;
    b.firmwareId = QStringLiteral("(QTM-5A");
    // Only the low 16 bits are kept, so code 70000 becomes 4464. The serial number further down
    // uses the full code.
    b.stationCode = in.stationCode & 0xFFFF;
    b.owner = in.owner;
    b.name = in.name;
    b.smsCheckMinutes = 30;
    b.reportIntervalHours = in.reportIntervalHours;
    b.hourMask = in.hourMask;
    b.measureInterval = in.measureIntervalMin;

    station::ParamChannel &c1 = b.channels[0];
    c1.maxRise = 20;
    c1.maxLevel = 500;
    c1.sensorType = in.sensorType1;
    c1.analogChannel = 1;
    // Units are cut to three characters before they reach the codec.
    c1.unit = in.unit1.left(3);
    c1.k1 = 1.0f;
    c1.description = in.sensorText1;
    c1.rs232Position = 1;
    station::ParamChannel &c2 = b.channels[1];
    c2.maxRise = 20;
    c2.maxLevel = 500;
    c2.sensorType = in.sensorType2;
    // Sensor type 0 means that there is no second sensor: the channel then gets analogue input 1
    // and a factor of 0 instead of input 2 and 0.1.
    c2.analogChannel = in.sensorType2 ? 2 : 1;
    c2.unit = in.unit2.left(3);
    c2.k1 = in.sensorType2 ? 0.1f : 0.0f;
    c2.description = in.sensorText2;
    c2.rs232Position = 2;

    b.gsmMode = station::GsmUsed;
    b.smsRetries = 3;
    b.readRetries = 3;
    b.recordType = 0;
    b.summerReport = true;
    b.gsmOnDuration = 180;
    b.smsStartAfter = 10;
    b.maxSmsInModem = 20;
    b.displayOnSeconds = 30;
    b.gsmAlwaysOn = in.gsmAlwaysOn;
    b.voltageCoefficient = 4.7f;
    b.currentResistor = 120.0f;
    b.referenceVoltage = 2.5f;
    b.gsmCredit = 50.0f;
    b.stabilisedVoltage = 5.0f;
    b.gsmPin = QStringLiteral("1234");
    b.userPin = QStringLiteral("0000");
    b.analogSamples = 8;
    b.radioModule = 0;
    // Both message counters grow with the restarts so that the figures fit together: 4 restarts
    // give 1268 sent and 330 received.
    b.smsSent = 1200 + in.restarts * 17;
    b.smsReceived = 310 + in.restarts * 5;
    b.smsPrice = 0.49f;
    b.gsmNumber = in.gsmNumber;
    b.sensorWarmup = 5;
    b.temperatureSensorIds[0] = QByteArray::fromHex("28FF4A1C62160345");
    b.temperatureSensorIds[1] = QByteArray(8, '\0');
    b.temperatureSensorIds[2] = QByteArray(8, '\0');
    b.sysBuffer = 0x1A40;
    b.kbBuffer = 0x0C00;
    b.runningTime = qint32(in.runningHours);
    b.charger = 1;
    if (in.version < 80) {
        // Older firmware keeps the modem's own strings.
        b.gprsUser = QStringLiteral("\"\"");
        b.gprsPassword = QStringLiteral("\"\"");
        b.gprsApn = QStringLiteral("AT+CGDCONT=1,\"IP\",\"internet.ht.hr\",\"0.0.0.0\",0,0");
    } else {
        b.gprsApn = QStringLiteral("internet.ht.hr");
        b.gprsPort = 8010;
    }
    b.gprsServer = QStringLiteral("zuva.hidrovela.hr");
    b.minSupplyVoltage = in.minVoltage;
    b.sysTempK1 = 1.0f;
    // The code is padded with zeros to six digits, so 42 gives XVD-000042; longer codes aren't
    // cut.
    b.serialNumber = QStringLiteral("XVD-%1").arg(in.stationCode, 6, 10, QLatin1Char('0'));
    b.lcdContrast = 0x30;
    b.displayType = station::DisplayLcd;
    // Versions 80 to 83 take this branch too, so they have both the plain access point and the FTP
    // fields.
    if (in.version < 84) {
        b.ftpServer = QStringLiteral("ftp.hidrovela.hr");
        b.ftpUser = QStringLiteral("xvd");
        b.ftpPassword = QStringLiteral("xvd2009");
        b.smsEmail = QStringLiteral("ne koristi se");
    } else {
        b.smsEmail = QStringLiteral("dojava@hidrovela.hr");
    }
    b.passiveFtp = true;
    // An empty centre number falls back to the header number from the built-in settings, so the
    // encoder gets the program's default instead of an empty text.
    const QString number = in.centreNumber.isEmpty() ? app::InstallationSettings::builtIn().stationLink.smsHeaderNumber
                                                     : in.centreNumber;
    return station::encodeParamBlock(b, number);
}

} // namespace zuva::centre::demo
