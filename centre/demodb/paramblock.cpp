#include "paramblock.h"

#include "binaryformats.h"
#include "core/app/windows1250.h"

#include <cstring>

namespace zuva::centre::demo {

namespace {

class Block
{
public:
    Block() : m_b(768, '\0') {}
    void u8(int off, int v) { m_b[off] = char(v & 0xff); }
    void u16(int off, int v)
    {
        u8(off, v);
        u8(off + 1, v >> 8);
    }
    void u32(int off, quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            u8(off + i, int(v >> (8 * i)));
    }
    void f32(int off, float v)
    {
        quint32 bits;
        std::memcpy(&bits, &v, 4);
        u32(off, bits);
    }
    // A text field of n bytes: at most n - 1 characters, zero-filled.
    void text(int off, int n, const QString &s)
    {
        const QByteArray bytes = zuva::app::toWindows1250(s).left(n - 1);
        for (int i = 0; i < n; ++i)
            u8(off + i, i < bytes.size() ? bytes[i] : 0);
    }
    void raw(int off, const QByteArray &bytes) { std::memcpy(m_b.data() + off, bytes.constData(), size_t(bytes.size())); }
    QByteArray &bytes() { return m_b; }

private:
    QByteArray m_b;
};

// SMS-SUBMIT header with the destination number in nibble-swapped BCD.
QByteArray smsHeader(const QString &number)
{
    QByteArray b;
    b.append(char(0x00));
    b.append(char(0x11));
    b.append(char(0x00));
    b.append(char(0x0B));
    b.append(char(0x91));
    QString digits = number.left(11);
    while (digits.size() < 12)
        digits += QLatin1Char('F');
    for (int i = 0; i < 12; i += 2) {
        const int lo = digits.at(i) == QLatin1Char('F') ? 0xF : digits.at(i).digitValue();
        const int hi = digits.at(i + 1) == QLatin1Char('F') ? 0xF : digits.at(i + 1).digitValue();
        b.append(char((hi << 4) | (lo & 0xF)));
    }
    b.append(char(0x00));
    b.append(char(0xF5));
    b.append(char(0xAA));
    return b;
}

} // namespace

QByteArray buildParamBlock(const ParamBlockInput &in)
{
    Block b;
    b.u8(0, in.version);
    b.u8(1, in.version);
    b.u8(2, 7);                       // ID kod
    b.u8(3, in.restarts);
    b.u8(4, 1 | 2);                   // power on + reset
    b.u8(5, 0);
    b.u8(6, 12);                      // boot loader version
    QByteArray id = QByteArrayLiteral("(QTM-5A_");
    id[7] = '\r';
    b.raw(7, id);
    b.u16(15, in.stationCode & 0xFFFF);
    b.text(17, 17, in.owner);
    b.text(34, 17, in.name);
    b.raw(51, smsHeader(in.centreNumber));
    b.u8(65, 0x2F);
    b.u8(66, 30);                     // SMS check interval (min)
    b.u8(67, in.reportIntervalHours);
    QString mask = in.hourMask.left(24);
    while (mask.size() < 24)
        mask += QLatin1Char('0');
    b.raw(68, mask.toLatin1());
    b.u8(92, in.measureIntervalMin);
    b.u16(93, 20);                    // channel 1: rise for an extraordinary report
    b.u16(95, 500);
    b.u16(97, 0);
    b.u8(99, in.sensorType1);
    b.u8(100, 1);
    b.text(101, 4, in.unit1.left(3));
    b.u8(109, 1);                     // GSM used
    b.u8(110, 3);
    b.u8(111, 3);
    b.u8(112, 0);
    b.u8(113, 1);
    b.u16(114, 180);
    b.u8(116, 10);
    b.u8(117, 20);
    b.u8(118, 30);
    b.u8(119, in.gsmAlwaysOn ? 1 : 0);
    b.f32(120, 4.7f);
    b.f32(124, 120.0f);
    b.f32(132, 2.5f);
    b.f32(136, 50.0f);
    b.f32(140, 5.0f);
    b.text(144, 5, QStringLiteral("1234"));
    b.text(149, 5, QStringLiteral("0000"));
    b.f32(154, 1.0f);
    b.f32(158, 0.0f);
    b.u8(162, 8);
    b.u8(163, 0);
    b.u16(166, 0);
    b.u16(168, 1200 + in.restarts * 17);
    b.u16(170, 310 + in.restarts * 5);
    b.f32(172, 0.49f);
    b.u8(176, in.sensorType2);
    b.u8(177, in.sensorType2 ? 2 : 1);
    b.text(178, 4, in.unit2.left(3));
    b.u16(182, 0);
    b.f32(184, in.sensorType2 ? 0.1f : 0.0f);
    b.f32(188, 0.0f);
    b.text(192, 17, in.gsmNumber);
    b.u16(209, 20);
    b.u16(211, 500);
    b.u16(213, 0);
    b.u8(215, 5);
    b.text(216, 17, in.sensorText1);
    b.text(233, 17, in.sensorText2);
    b.raw(250, QByteArray::fromHex("28FF4A1C62160345"));
    b.u16(291, 0x1A40);
    b.u16(293, 0x0C00);
    b.u8(295, 0);
    b.f32(296, 1.0f);
    b.f32(300, 0.0f);
    b.f32(304, in.sensorType2 ? 0.1f : 0.0f);
    b.f32(308, 0.0f);
    b.u32(312, in.runningHours);
    b.u8(316, 1);
    if (in.version < 80) {
        b.text(317, 17, QStringLiteral("\"\""));
        b.text(334, 17, QStringLiteral("\"\""));
        b.text(351, 61, QStringLiteral("AT+CGDCONT=1,\"IP\",\"internet.ht.hr\",\"0.0.0.0\",0,0"));
        b.text(412, 61, QStringLiteral("zuva.hidrovela.hr"));
    }
    b.u8(473, int(in.minVoltage * 10 + 0.5));
    b.f32(474, 1.0f);
    b.f32(478, 0.0f);
    b.text(482, 17, QStringLiteral("XVD-%1").arg(in.stationCode, 6, 10, QLatin1Char('0')));
    b.u8(499, 0x30);
    b.u8(500, 0xA6);
    b.u8(501, 0);
    b.u8(528, 0xFF);
    if (in.version < 84) {
        b.text(529, 33, QStringLiteral("ftp.hidrovela.hr"));
        b.text(562, 17, QStringLiteral("xvd"));
        b.text(579, 17, QStringLiteral("xvd2009"));
    }
    if (in.version >= 80) {
        b.text(596, 33, QStringLiteral("internet.ht.hr"));
        b.text(629, 33, QStringLiteral("zuva.hidrovela.hr"));
        b.text(662, 17, QString());
        b.text(679, 17, QString());
        b.u16(696, 8010);
    }
    b.u8(698, '1');
    b.u8(699, 1);
    b.u8(700, 2);
    b.u8(708, 0xFF);
    b.text(709, 21, in.version >= 84 ? QStringLiteral("dojava@hidrovela.hr") : QStringLiteral("ne koristi se"));
    const quint16 crc = crc16Xmodem(b.bytes().constData(), 766);
    b.u16(766, crc);
    return b.bytes();
}

} // namespace zuva::centre::demo
