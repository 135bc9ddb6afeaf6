/*
 * Converts a station's 768-byte parameter block to and from ParamBlock, and checks a block's size
 * and checksum. Both directions address fields by fixed byte offsets, with multi-byte numbers low
 * byte first, and the version decides where the GPRS values lie. Decoding accepts input of any
 * length and reports both checksums without comparing them; paramBlockCheck does the comparing.
 * Encoding starts from zeros, rebuilds the SMS header from a number, replaces some out-of-range
 * values and adds the checksum last. Decoding and encoding again therefore need not give back the
 * same bytes: the last report time, for one, is not written.
 */
#include "core/station/paramblock.h"

#include "core/admin/hourmask.h"
#include "core/app/windows1250.h"
#include "core/station/crc16.h"

#include <cmath>
#include <cstring>

namespace zuva::station {

namespace {

const QString kSmsEmailUnused = QStringLiteral("ne koristi se");
constexpr int kGprsLayoutVersion = 80; // from this version the GPRS values live at 596..697
constexpr int kNoFtpVersion = 84; // from this version FTP and the hour mask are not kept here

// Reads fields of a block that is always exactly 768 bytes.
class Reader
{
public:
    explicit Reader(const QByteArray &b)
        : m_b(b)
    {
    }
    int u8(int off) const { return quint8(m_b[off]); }
    int u16(int off) const { return u8(off) | (u8(off + 1) << 8); }
    int i16(int off) const { return qint16(quint16(u16(off))); }
    qint32 i32(int off) const { return qint32(quint32(u16(off)) | (quint32(u16(off + 2)) << 16)); }
    float f32(int off) const
    {
        const quint32 bits = quint32(u16(off)) | (quint32(u16(off + 2)) << 16);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    QByteArray raw(int off, int n) const { return m_b.mid(off, n); }
    // A text of n bytes: up to the first zero byte; empty when the last byte is not zero.
    QString text(int off, int n) const
    {
        if (m_b[off + n - 1] != '\0')
            return QString();
        const QByteArrayView field(m_b.constData() + off, n);
        // Cannot be -1, because the test above made sure of a zero in the last byte.
        const qsizetype end = field.indexOf('\0');
        return app::fromWindows1250(field.first(end));
    }

private:
    // Only a reference is kept, so the array must outlive the Reader.
    const QByteArray &m_b;
};

class Writer
{
public:
    Writer()
        : m_b(ParamBlockSize, '\0')
    {
    }
    // Keeping the low byte makes -1 come out as 0xFF, which unselected choices rely on.
    void u8(int off, int v) { m_b[off] = char(v & 0xFF); }
    void u16(int off, int v)
    {
        u8(off, v);
        u8(off + 1, v >> 8);
    }
    void u32(int off, quint32 v)
    {
        u16(off, int(v & 0xFFFF));
        u16(off + 2, int(v >> 16));
    }
    void f32(int off, float v)
    {
        quint32 bits;
        std::memcpy(&bits, &v, sizeof bits);
        u32(off, bits);
    }
    // There is no bounds check: off plus the length must stay within the block. Nothing is cleared
    // either, so a short text relies on its field still being zero.
    void raw(int off, QByteArrayView bytes) { std::memcpy(m_b.data() + off, bytes.data(), size_t(bytes.size())); }
    // Cut to n - 1 characters; the rest of the field stays zero.
    void text(int off, int n, const QString &s) { raw(off, app::toWindows1250(QStringView(s).left(n - 1))); }
    QByteArray &bytes() { return m_b; }

private:
    QByteArray m_b;
};

std::optional<QDateTime> readDateTime(const Reader &r, int off)
{
    // Stored as second, minute, hour, day, month and year from 2000, in plain binary: 30, 15, 8,
    // 5, 3, 24 is 08:15:30 on 5 March 2024. A zero-filled field has month 0 and yields nullopt.
    const QDate d(2000 + r.u8(off + 5), r.u8(off + 4), r.u8(off + 3));
    const QTime t(r.u8(off + 2), r.u8(off + 1), r.u8(off));
    if (!d.isValid() || !t.isValid())
        return std::nullopt;
    return QDateTime(d, t, Qt::UTC);
}

// The int arguments are byte offsets, passed one by one because the two channels' fields are
// scattered differently. Only the three limits, two bytes each from rise on, sit together in both.
void readChannel(const Reader &r, ParamChannel &c, int rise, int sensor, int analog, int unit, int zero, int k1, int k2,
    int description, int rs232)
{
    c.maxRise = r.i16(rise);
    c.maxLevel = r.i16(rise + 2);
    c.minLevel = r.i16(rise + 4);
    c.sensorType = r.u8(sensor);
    c.analogChannel = r.u8(analog);
    c.unit = r.text(unit, 4);
    c.zeroCorrection = r.i16(zero);
    c.k1 = r.f32(k1);
    c.k2 = r.f32(k2);
    c.description = r.text(description, 17);
    c.rs232Position = r.u8(rs232);
}

// Writes k1 and k2 a second time at copy, which the decoder does not read. Sensor type and analog
// channel are left to encodeParamBlock, where the sensor fallback differs between the channels.
void writeChannel(Writer &w, const ParamChannel &c, int rise, int unit, int zero, int k1, int k2, int copy,
    int description, int rs232)
{
    w.u16(rise, c.maxRise);
    w.u16(rise + 2, c.maxLevel);
    w.u16(rise + 4, c.minLevel);
    w.text(unit, 4, c.unit);
    w.u16(zero, c.zeroCorrection);
    w.f32(k1, c.k1);
    w.f32(k2, c.k2);
    w.f32(copy, c.k1);
    w.f32(copy + 4, c.k2);
    w.text(description, 17, c.description);
    w.u8(rs232, c.rs232Position >= 1 && c.rs232Position <= 11 ? c.rs232Position : 1);
}

// Radio groups write the selected item's index (-1, a byte 0xFF, when nothing is selected).
int choiceByte(int value, int first, int last)
{
    // A byte 0xFF decoded as 255 is out of range too, so an unselected choice survives decoding
    // and encoding.
    return value >= first && value <= last ? value : NoChoice;
}

} // namespace

ParamBlock decodeParamBlock(QByteArrayView input)
{
    // Longer input is cut and shorter input zero-filled, so the offsets below all exist. Empty
    // input gives all zeros, whose computed CRC is 0 as well, so equal checksums alone do not
    // prove that a whole block arrived.
    QByteArray bytes = input.first(std::min<qsizetype>(input.size(), ParamBlockSize)).toByteArray();
    bytes.resize(ParamBlockSize, '\0');
    const Reader r(bytes);
    ParamBlock p;
    p.version = r.u8(1);
    p.idCode = r.u8(2);
    p.restarts = r.u8(3);
    p.restartStatus = r.u8(4);
    p.rtcWatchdog = r.u8(5);
    p.bootLoader = r.u8(6);
    {
        // Up to a zero byte, as a C string; carriage returns shown as "_".
        const QByteArray id = r.raw(7, 8);
        const qsizetype end = id.indexOf('\0');
        p.firmwareId = app::fromWindows1250(end < 0 ? id : id.left(end)).replace(u'\r', u'_');
    }
    p.stationCode = r.u16(15);
    p.owner = r.text(17, 17);
    p.name = r.text(34, 17);
    p.smsHeader = r.raw(51, 14);
    p.smsHeaderLength = r.u8(65);
    p.smsCheckMinutes = r.u8(66);
    p.reportIntervalHours = r.u8(67);
    p.hourMask = QString::fromLatin1(r.raw(68, 24));
    p.measureInterval = r.u8(92);
    readChannel(r, p.channels[0], 93, 99, 100, 101, 166, 154, 158, 216, 699);
    readChannel(r, p.channels[1], 209, 176, 177, 178, 182, 184, 188, 233, 700);
    p.gsmMode = r.u8(109);
    p.smsRetries = r.u8(110);
    p.readRetries = r.u8(111);
    p.recordType = r.u8(112);
    p.summerReport = r.u8(113) != 0;
    p.gsmOnDuration = r.u16(114);
    p.smsStartAfter = r.u8(116);
    p.maxSmsInModem = r.u8(117);
    p.displayOnSeconds = r.u8(118);
    p.gsmAlwaysOn = r.u8(119) != 0;
    p.voltageCoefficient = r.f32(120);
    p.currentResistor = r.f32(124);
    p.referenceVoltage = r.f32(132);
    p.gsmCredit = r.f32(136);
    p.stabilisedVoltage = r.f32(140);
    p.gsmPin = r.text(144, 5);
    p.userPin = r.text(149, 5);
    p.analogSamples = r.u8(162);
    p.radioModule = r.u8(163);
    p.smsSent = r.u16(168);
    p.smsReceived = r.u16(170);
    p.smsPrice = r.f32(172);
    p.gsmNumber = r.text(192, 17);
    p.sensorWarmup = r.u8(215);
    for (int i = 0; i < 3; ++i)
        p.temperatureSensorIds[size_t(i)] = r.raw(250 + 8 * i, 8);
    p.location = r.text(274, 17);
    p.sysBuffer = r.u16(291);
    p.kbBuffer = r.u16(293);
    p.pinError = r.u8(295);
    p.runningTime = r.i32(312);
    p.charger = r.u8(316);
    p.minSupplyVoltage = r.u8(473) / 10.0;
    p.sysTempK1 = r.f32(474);
    p.sysTempK2 = r.f32(478);
    p.serialNumber = r.text(482, 17);
    p.lcdContrast = r.u8(499);
    const int display = r.u8(500);
    p.displayType = display >= DisplayVfd && display <= DisplayPictiva ? display : NoChoice;
    p.bootStatus = r.u8(501);
    p.resetPhase = r.u8(511);
    p.useFtp = r.u8(528) == 'F';
    p.useSmsEmail = r.u8(708) == 'U';

    // From version 84 on the FTP texts keep their ParamBlock defaults, and the mask becomes 24
    // zeros whatever the block holds.
    if (p.version >= kNoFtpVersion) {
        p.hourMask = QString(24, u'0');
        p.passiveFtp = true;
        p.smsEmail = r.text(709, 21);
    } else {
        p.ftpServer = r.text(529, 33);
        p.ftpUser = r.text(562, 17);
        p.ftpPassword = r.text(579, 17);
        p.passiveFtp = r.u8(698) == '1';
        p.smsEmail = kSmsEmailUnused;
    }
    // From version 80 on, APN and server hold up to 32 characters each, before that 60. Port and
    // last report are read in the newer layout only and keep their defaults for version 79.
    if (p.version >= kGprsLayoutVersion) {
        p.gprsUser = r.text(662, 17);
        p.gprsPassword = r.text(679, 17);
        p.gprsApn = r.text(596, 33);
        p.gprsServer = r.text(629, 33);
        p.gprsPort = r.u16(696);
        p.lastReport = readDateTime(r, 701);
    } else {
        p.gprsUser = r.text(317, 17);
        p.gprsPassword = r.text(334, 17);
        p.gprsApn = r.text(351, 61);
        p.gprsServer = r.text(412, 61);
    }
    p.storedCrc = r.u16(ParamCrcOffset);
    p.computedCrc = crc16Xmodem(QByteArrayView(bytes).first(ParamCrcOffset));
    return p;
}

QByteArray smsHeaderTemplate(const QString &number)
{
    QByteArray b = QByteArray::fromHex("0011000B91");
    const QString digits = number.left(11);
    const auto nibble = [&digits](int i) {
        // Missing or non-digit characters become F. A leading plus would use up one of the eleven
        // places, so the number has to start with a digit.
        return i < digits.size() && digits[i] >= u'0' && digits[i] <= u'9' ? digits[i].unicode() - u'0' : 0xF;
    };
    // Digit pairs are stored swapped: 12345678901 becomes 21 43 65 87 09 F1, where F fills the
    // twelfth place. With 5 bytes before and 3 after, the 14-byte field is full.
    for (int i = 0; i < 12; i += 2)
        b.append(char((nibble(i + 1) << 4) | nibble(i)));
    b.append(QByteArray::fromHex("00F5AA"));
    return b;
}

QByteArray encodeParamBlock(const ParamBlock &p, const QString &smsHeaderNumber)
{
    Writer w;
    // The version goes into both leading bytes; decodeParamBlock reads the second.
    w.u8(0, p.version);
    w.u8(1, p.version);
    w.u8(2, p.idCode);
    w.u8(3, p.restarts);
    w.u8(4, p.restartStatus);
    w.u8(5, p.rtcWatchdog);
    w.u8(6, p.bootLoader);
    {
        QByteArray id = app::toWindows1250(QStringView(p.firmwareId).left(8));
        // "AB12" is stored as AB12___ plus a carriage return and decodes as AB12____. Only the
        // first seven characters survive, because the eighth place is overwritten next.
        id.resize(8, '_');
        id[7] = '\r';
        w.raw(7, id);
    }
    w.u16(15, p.stationCode);
    w.text(17, 17, p.owner);
    w.text(34, 17, p.name);
    w.raw(51, smsHeaderTemplate(smsHeaderNumber));
    w.u8(65, 0x2F);
    w.u8(66, p.smsCheckMinutes);
    w.u8(67, p.reportIntervalHours);
    // The field is bytes 68 to 91 and raw copies all it is given, so the converted string must be
    // 24 characters long.
    w.raw(68, admin::masksToHourString(admin::hourStringToMasks(p.hourMask)).toLatin1());
    w.u8(92, p.measureInterval);
    writeChannel(w, p.channels[0], 93, 101, 166, 154, 158, 296, 216, 699);
    writeChannel(w, p.channels[1], 209, 178, 182, 184, 188, 304, 233, 700);
    const ParamChannel &c1 = p.channels[0];
    const ParamChannel &c2 = p.channels[1];
    // An unknown sensor type falls back to 0 here but to 0xFF for the second channel, where 0 is
    // itself a valid choice.
    w.u8(99, c1.sensorType >= 1 && c1.sensorType <= 9 ? c1.sensorType : 0);
    w.u8(100, c1.analogChannel >= 1 && c1.analogChannel <= 5 ? c1.analogChannel : 0);
    w.u8(176, choiceByte(c2.sensorType, 0, 9));
    w.u8(177, c2.analogChannel >= 1 && c2.analogChannel <= 5 ? c2.analogChannel : 0);
    w.u8(109, p.gsmMode == GsmUnused ? GsmUnused : (p.gsmMode == GsmSmsHourly ? GsmSmsHourly : GsmUsed));
    w.u8(110, p.smsRetries);
    w.u8(111, p.readRetries);
    w.u8(112, choiceByte(p.recordType, 0, 1));
    w.u8(113, p.summerReport ? 1 : 0);
    w.u16(114, p.gsmOnDuration);
    w.u8(116, p.smsStartAfter);
    w.u8(117, p.maxSmsInModem);
    w.u8(118, p.displayOnSeconds);
    w.u8(119, p.gsmAlwaysOn ? 1 : 0);
    w.f32(120, p.voltageCoefficient);
    w.f32(124, p.currentResistor);
    w.f32(132, p.referenceVoltage);
    w.f32(136, p.gsmCredit);
    w.f32(140, p.stabilisedVoltage);
    w.text(144, 5, p.gsmPin);
    w.text(149, 5, p.userPin);
    w.u8(162, p.analogSamples);
    w.u8(163, choiceByte(p.radioModule, 0, 2));
    w.u16(168, p.smsSent);
    w.u16(170, p.smsReceived);
    w.f32(172, p.smsPrice);
    w.text(192, 17, p.gsmNumber);
    w.u8(215, p.sensorWarmup);
    for (int i = 0; i < 3; ++i) {
        const QByteArray &id = p.temperatureSensorIds[size_t(i)];
        // An identifier of another length is skipped, and its eight bytes stay zero.
        if (id.size() == 8)
            w.raw(250 + 8 * i, id);
    }
    w.text(274, 17, p.location);
    w.u16(291, p.sysBuffer);
    w.u16(293, p.kbBuffer);
    w.u8(295, p.pinError);
    w.u32(312, quint32(p.runningTime));
    w.u8(316, p.charger);
    if (p.version >= kGprsLayoutVersion) {
        w.text(662, 17, p.gprsUser);
        w.text(679, 17, p.gprsPassword);
        w.text(596, 33, p.gprsApn);
        w.text(629, 33, p.gprsServer);
        w.u16(696, p.gprsPort);
    } else {
        w.text(317, 17, p.gprsUser);
        w.text(334, 17, p.gprsPassword);
        w.text(351, 61, p.gprsApn);
        w.text(412, 61, p.gprsServer);
    }
    // Tenths of a volt, rounded half to even (the default rounding mode).
    w.u8(473, int(std::nearbyint(p.minSupplyVoltage * 10)));
    // The limits apply to the absolute value: -1.0 passes, while an unset 0 becomes 1.0.
    const float k1 = std::fabs(p.sysTempK1) > 1.5f || std::fabs(p.sysTempK1) < 0.5f ? 1.0f : p.sysTempK1;
    const float k2 = std::fabs(p.sysTempK2) > 5.0f ? 0.0f : p.sysTempK2;
    w.f32(474, k1);
    w.f32(478, k2);
    w.text(482, 17, p.serialNumber);
    w.u8(499, p.lcdContrast);
    w.u8(500, p.displayType >= DisplayVfd && p.displayType <= DisplayPictiva ? p.displayType : 0xFF);
    w.u8(501, p.bootStatus);
    w.u8(528, p.useFtp ? 'F' : 0xFF);
    w.text(529, 33, p.ftpServer);
    w.text(562, 17, p.ftpUser);
    w.text(579, 17, p.ftpPassword);
    w.u8(698, p.passiveFtp ? '1' : '0');
    w.u8(708, p.useSmsEmail ? 'U' : 0xFF);
    w.text(709, 21, p.smsEmail);
    // Has to stay last: a covered field written later would make the stored checksum wrong.
    w.u16(ParamCrcOffset, crc16Xmodem(QByteArrayView(w.bytes()).first(ParamCrcOffset)));
    return w.bytes();
}

QString paramBlockCheck(QByteArrayView bytes)
{
    // The size comes first because the reads below index up to the CRC bytes. An empty result
    // means the block passed.
    if (bytes.size() != ParamBlockSize)
        return QStringLiteral("NOK: ") + QString::number(bytes.size());
    const int stored = quint8(bytes[ParamCrcOffset]) | (quint8(bytes[ParamCrcOffset + 1]) << 8);
    const int computed = crc16Xmodem(bytes.first(ParamCrcOffset));
    if (stored != computed)
        return QStringLiteral("CRC greska: ") + crcText(stored) + QStringLiteral("<>") + crcText(computed);
    return QString();
}

QString restartStatusText(int status)
{
    // Bits combine: 5 gives the texts for 1 and 4, each with a trailing blank. Bits 16, 32 and 64
    // add nothing, and 0 gives an empty string.
    QString s;
    if (status & 1)
        s += QStringLiteral("Napajanje uključeno ");
    if (status & 2)
        s += QStringLiteral("Reset ");
    if (status & 4)
        s += QStringLiteral("Ispad napajanja ");
    if (status & 8)
        s += QStringLiteral("Watchdog ");
    if (status & 128)
        s += QStringLiteral("Programski reset ");
    return s;
}

QString crcText(int crc)
{
    return QString::number(crc & 0xFFFF, 16).toUpper().rightJustified(4, u'0');
}

} // namespace zuva::station
