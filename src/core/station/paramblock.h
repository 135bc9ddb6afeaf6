#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

namespace zuva::station {

// The XVD logger's parameter block: the 768-byte image of its EEPROM, stored Base64-encoded in
// STANICE "eparam" and kept in ".EEP"/".BIN" files byte for byte (paramfile.h).
//
// Layout (packed, little-endian; "text n" = n bytes holding at most n - 1 Windows-1250 characters
// and zero bytes; a text whose last byte is not zero reads as empty):
//
//   0 u8 version copy   1 u8 version ("Ver")     2 u8 ID code      3 u8 restarts   4 u8 restart status
//   5 u8 RTC watchdog   6 u8 boot loader         7 8 firmware id ("(QTM-5A" + CR)  15 u16 station code
//  17 text17 owner     34 text17 name           51 14 SMS-SUBMIT header           65 u8 0x2F
//  66 u8 SMS check     67 u8 report interval    68 24 hour mask ('0' + 1 SMS + 2 GPRS, hours 1..24)
//  92 u8 measuring interval  93/95/97 i16 channel 1 rise, max, min  99 u8 ch1 sensor  100 u8 ch1 analog
// 101 text4 ch1 unit  109 u8 GSM use (0, 1, 0x7A)  110..119 SMS and GSM counters and switches
// 120..143 f32 voltage coefficient, current resistor, (128 unused), reference voltage, GSM credit,
//          stabilised voltage   144 text5 GSM PIN   149 text5 user PIN  154/158 f32 ch1 k1, k2
// 162 u8 ch1 samples  163 u8 radio module  166 i16 ch1 zero  168/170 u16 SMS sent/received
// 172 f32 SMS price  176 u8 ch2 sensor  177 u8 ch2 analog  178 text4 ch2 unit  182 i16 ch2 zero
// 184/188 f32 ch2 k1, k2  192 text17 GSM number  209/211/213 i16 ch2 rise, max, min  215 u8 warm-up
// 216/233 text17 sensor descriptions  250/258/266 8 bytes temperature sensor ids  274 text17 location
// 291/293 u16 buffers  295 u8 PIN error  296..311 f32 copies of the channel coefficients
// 312 i32 running time  316 u8 charger  317/334/351/412 GPRS user, password, APN, server (Ver < 80)
// 473 u8 minimum supply voltage x 10  474/478 f32 system temperature K1, K2  482 text17 serial number
// 499 u8 LCD contrast  500 u8 display type  501 u8 boot status  511 u8 reset phase
// 528 u8 'F' = use FTP  529/562/579 FTP server, user, password (Ver < 84)
// 596/629/662/679 GPRS APN, server, user, password and 696 u16 port (Ver >= 80)  698 u8 '1' passive FTP
// 699/700 u8 RS232 positions  701 6 bytes last report (s, min, h, d, m, y-2000; Ver >= 80)
// 708 u8 'U' = SMS-email  709 text21 SMS-email  766 u16 CRC-16/XMODEM of bytes 0..765
// Bytes not named are not interpreted and written as zero.

inline constexpr int ParamBlockSize = 768;
inline constexpr int ParamCrcOffset = 766;

// Values of the byte at 109 ("Koristi GSM:" / "Koristi SMS za satnu dojavu").
inline constexpr int GsmUnused = 0;
inline constexpr int GsmUsed = 1;
inline constexpr int GsmSmsHourly = 0x7A;

// Display types at 500.
inline constexpr int DisplayVfd = 0xA5;
inline constexpr int DisplayLcd = 0xA6;
inline constexpr int DisplayPictiva = 0xA7;
inline constexpr int NoChoice = -1; // a radio group with nothing selected

// One channel's part of the block.
struct ParamChannel
{
    int maxRise = 0; // i16 "Maksimalni prirast za vanrednu dojavu:"
    int maxLevel = 0; // i16 "Maksimalna razina za dojavu svaki sat:"
    int minLevel = 0; // i16 "Minimalna razina za dojavu svaki sat:"
    int sensorType = 0; // u8 code 1..9 (channel 2 also 0 "NIJE INSTALIRAN")
    int analogChannel = 0; // u8 1..5
    QString unit; // text4, "~C" stands for degrees Celsius
    int zeroCorrection = 0; // i16 "Korekcija nule:"
    float k1 = 0; // f32 "ADC Koeficijent k1:"
    float k2 = 0; // f32 "ADC Koeficijent k2:"
    QString description; // text17 "Opis senzora:"
    int rs232Position = 0; // u8 "Pozicija RS232 podatka:" 1..11

    friend bool operator==(const ParamChannel &, const ParamChannel &) = default;
};

// The block's fields as the editor shows them. Decoding fills it from bytes; encoding writes every
// field back with the fixed values and a fresh checksum.
struct ParamBlock
{
    int version = 0; // 1 "Verzija softvera:" (byte 0 is written with the same value)
    int idCode = 0; // 2 "ID Kod:"
    int restarts = 0; // 3 "Broj restarta:"
    int restartStatus = 0; // 4 "Status kod restarta:"
    int rtcWatchdog = 0; // 5 "RTC Watchdog:"
    int bootLoader = 0; // 6 "Verzija BootLoadera"
    QString firmwareId; // 7 "ID Stanice:", 8 characters, carriage return shown as "_"
    int stationCode = 0; // 15 "Šifra stanice:"
    QString owner; // 17 "Naziv vlasnika:"
    QString name; // 34 "Ime stanice:"
    QByteArray smsHeader; // 51, as read (14 bytes); always written with the template
    int smsHeaderLength = 0; // 65, as read; always written as 0x2F
    int smsCheckMinutes = 0; // 66 "Interval SMS provjere (minuta):"
    int reportIntervalHours = 0; // 67 "Interval automatske dojave (sati):"
    QString hourMask; // 68, 24 characters '0'..'3' (hour 1 first, hour 24 last)
    int measureInterval = 0; // 92 "Interval mjerenja (minuta):"
    std::array<ParamChannel, 2> channels;
    int gsmMode = GsmUnused; // 109: GsmUnused, GsmUsed or GsmSmsHourly
    int smsRetries = 0; // 110 "Maksimalni broj pokušaja slanja SMS poruke:"
    int readRetries = 0; // 111 "Broj pokušaja očitanja podatka:"
    int recordType = 0; // 112 0 "Terminski podatak", 1 "Satni srednjak"
    bool summerReport = false; // 113 "Dojava po ljetnom računanju vremena:"
    int gsmOnDuration = 0; // 114 u16 "Duljina uključenosti GSM uređaja:"
    int smsStartAfter = 0; // 116 "Start slanja/prijema SMS poruka nakon:"
    int maxSmsInModem = 0; // 117 "Maksimalan broj SMS poruka u GSM uređaju:"
    int displayOnSeconds = 0; // 118 "Maksimalno vrijeme uključenosti displeja:"
    bool gsmAlwaysOn = false; // 119 "GSM modul stalno uključen:"
    float voltageCoefficient = 0; // 120
    float currentResistor = 0; // 124
    float referenceVoltage = 0; // 132
    float gsmCredit = 0; // 136
    float stabilisedVoltage = 0; // 140
    QString gsmPin; // 144
    QString userPin; // 149
    int analogSamples = 0; // 162 channel 1 "Broj uzoraka za mjerenje analognog senzora:"
    int radioModule = 0; // 163 0 "Ne koristi se", 1 "Glavni", 2 "Senzorski"
    int smsSent = 0; // 168 u16
    int smsReceived = 0; // 170 u16
    float smsPrice = 0; // 172
    QString gsmNumber; // 192 "Tel. broj GSM uređaja:"
    int sensorWarmup = 0; // 215 "Vrijeme zagrijavanja senzora:"
    std::array<QByteArray, 3> temperatureSensorIds; // 250, 258, 266: 8 bytes each
    QString location; // 274 "Lokacija/vodotok:"
    int sysBuffer = 0; // 291 u16 "Sys bafer:"
    int kbBuffer = 0; // 293 u16 "KB bafer:"
    int pinError = 0; // 295 "PIN GREŠKA:"
    qint32 runningTime = 0; // 312 i32 "Vrijeme rada:"
    int charger = 0; // 316 "AKU Punjač:"
    QString gprsUser; // 317 (Ver < 80) or 662
    QString gprsPassword; // 334 or 679
    QString gprsApn; // 351 or 596
    QString gprsServer; // 412 or 629
    int gprsPort = 0; // 696 (Ver >= 80 only)
    double minSupplyVoltage = 0; // 473, in volts (the byte is tenths)
    float sysTempK1 = 0; // 474 "Koeficijent K1 sistemske temperature:"
    float sysTempK2 = 0; // 478
    QString serialNumber; // 482 "Serijski broj:"
    int lcdContrast = 0; // 499 "LCD kontrast:"
    int displayType = NoChoice; // 500 DisplayVfd, DisplayLcd, DisplayPictiva or NoChoice
    int bootStatus = 0; // 501 "BOOT status:"
    int resetPhase = 0; // 511 "Reset faza:", shown only
    bool useFtp = false; // 528 'F'
    QString ftpServer; // 529 (shown while Ver < 84)
    QString ftpUser; // 562
    QString ftpPassword; // 579
    bool passiveFtp = false; // 698 '1'
    std::optional<QDateTime> lastReport; // 701 "Termin zadnje dojave:" (Ver >= 80; unset when impossible)
    bool useSmsEmail = false; // 708 'U'
    QString smsEmail; // 709 "SMS-email" ("ne koristi se" while Ver < 84)
    int storedCrc = 0; // 766 as read
    int computedCrc = 0; // over bytes 0..765 as read

    bool crcMatches() const { return storedCrc == computedCrc; }
    friend bool operator==(const ParamBlock &, const ParamBlock &) = default;
};

// Decodes a block. A shorter input is zero-filled to 768 bytes first, a longer one is cut (the
// callers check the length first, see paramBlockCheck). Version rules: from 80 the GPRS values come
// from 596..696 and the last report time is read; from 84 the hour mask reads as 24 '0', the FTP
// fields as empty, passive FTP as on, and the SMS-email text is read; below 84 it is "ne koristi se".
ParamBlock decodeParamBlock(QByteArrayView bytes);

// Encodes a block: every field with its width, then byte 0 = byte 1 = version, the SMS header
// template with smsHeaderNumber (11 digits) and 0x2F, the hour mask, the coefficient copies, the
// GPRS values at the offsets of `version`, the minimum voltage x 10 rounded half to even, K1 of the
// system temperature outside 0.5..1.5 in magnitude -> 1.0, K2 above 5 in magnitude -> 0, RS232
// positions outside 1..11 -> 1, the flag bytes, zero in every byte not interpreted, and the CRC.
QByteArray encodeParamBlock(const ParamBlock &block, const QString &smsHeaderNumber);

// The SMS-SUBMIT header written at 51: 00 11 00 0B 91, the number as nibble-swapped BCD padded
// with F, 00 F5 AA (14 bytes). Digits beyond 11 are dropped, anything but a digit is taken as F.
QByteArray smsHeaderTemplate(const QString &number);

// The check of a stored block: "NOK: " + length when it is not 768 bytes, "CRC greska: " + stored
// + "<>" + computed (4 uppercase hexadecimal digits each) when the checksum differs; empty when sound.
QString paramBlockCheck(QByteArrayView bytes);

// Restart status text: "Napajanje uključeno " (bit 0), "Reset " (1), "Ispad napajanja " (2),
// "Watchdog " (3), "Programski reset " (7), concatenated in this order.
QString restartStatusText(int status);

// The 4-digit uppercase hexadecimal form of a checksum ("CRC parametara:").
QString crcText(int crc);

} // namespace zuva::station
