/*
 * Converts a display configuration to its fixed 105-byte record and back. encode and decode walk
 * the fields in the same order through Writer and Reader, which know no offsets: a field's
 * position follows solely from the order of the calls. The record is three axes of 23 bytes, four
 * slots of 5 and 16 bytes of settings, 69 + 20 + 16 = 105. Equality of configurations also runs
 * through encode, so a change there alters what counts as different.
 */
#include "core/presentation/displayconfig.h"

#include "core/data/sqltext.h"

#include <QtEndian>

#include <cstring>

namespace zuva::presentation {

namespace {

class Writer
{
public:
    explicit Writer(QByteArray &out) : m_out(out) {}
    void flag(bool v) { m_out.append(char(v ? 1 : 0)); }
    void byte(quint8 v) { m_out.append(char(v)); }
    void i16(qint16 v)
    {
        char b[2];
        qToLittleEndian<qint16>(v, b);
        m_out.append(b, 2);
    }
    void i32(qint32 v)
    {
        char b[4];
        qToLittleEndian<qint32>(v, b);
        m_out.append(b, 4);
    }
    // The bit pattern is stored, not a rounded value, so a float comes back exactly. 0.0 and -0.0
    // have different bytes and therefore make two configurations unequal.
    void f32(float v)
    {
        quint32 bits;
        std::memcpy(&bits, &v, 4);
        char b[4];
        qToLittleEndian<quint32>(bits, b);
        m_out.append(b, 4);
    }

private:
    QByteArray &m_out;
};

// Reads forward without testing for the end. decode checks the length first, and its calls consume
// exactly that many bytes.
class Reader
{
public:
    explicit Reader(QByteArrayView in) : m_in(in) {}
    bool flag() { return byte() != 0; }
    quint8 byte() { return quint8(m_in[m_pos++]); }
    qint16 i16()
    {
        const auto v = qFromLittleEndian<qint16>(m_in.data() + m_pos);
        m_pos += 2;
        return v;
    }
    qint32 i32()
    {
        const auto v = qFromLittleEndian<qint32>(m_in.data() + m_pos);
        m_pos += 4;
        return v;
    }
    float f32()
    {
        const auto bits = qFromLittleEndian<quint32>(m_in.data() + m_pos);
        m_pos += 4;
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }

private:
    QByteArrayView m_in;
    qsizetype m_pos = 0;
};

// The sizes add up to 3 + 4 + 1 + 4 + 4 + 2 + 4 + 1 = 23 bytes, with the minimum at byte 8 of the
// axis and the scale at byte 16. readAxis must keep the same order.
void writeAxis(Writer &w, const AxisConfig &a)
{
    w.flag(a.visible);
    w.flag(a.discharge);
    w.byte(a.mode);
    for (bool g : a.graphs)
        w.flag(g);
    w.byte(a.unused7);
    w.f32(a.minimum);
    w.f32(a.maximum);
    w.i16(a.scale);
    w.f32(a.scaledRange);
    w.flag(a.inverted);
}

AxisConfig readAxis(Reader &r)
{
    AxisConfig a;
    a.visible = r.flag();
    a.discharge = r.flag();
    a.mode = r.byte();
    for (bool &g : a.graphs)
        g = r.flag();
    a.unused7 = r.byte();
    a.minimum = r.f32();
    a.maximum = r.f32();
    a.scale = r.i16();
    a.scaledRange = r.f32();
    a.inverted = r.flag();
    return a;
}

} // namespace

QByteArray DisplayConfig::encode() const
{
    QByteArray out;
    out.reserve(RecordSize);
    Writer w(out);
    for (const AxisConfig &a : axes)
        writeAxis(w, a);
    for (const GraphSlot &s : graphSlots) {
        w.i32(s.station);
        w.byte(s.channel);
    }
    // The settings start at byte 89 (69 + 20), which puts unused96 at byte 96 and smallGraphScale
    // at byte 101.
    w.flag(svFill);
    w.flag(showDischarge);
    w.flag(pointMarks);
    w.flag(boldLine);
    w.flag(showLimits);
    w.flag(showScale);
    w.flag(showTitle);
    w.byte(unused96);
    w.flag(absolute);
    w.flag(extraordinary);
    w.flag(sv7);
    w.flag(smallGraphScaled);
    w.i16(smallGraphScale);
    w.i16(smallGraphOffset);
    Q_ASSERT(out.size() == RecordSize);
    return out;
}

std::optional<DisplayConfig> DisplayConfig::decode(QByteArrayView bytes)
{
    if (bytes.size() != RecordSize)
        return std::nullopt;
    DisplayConfig c;
    Reader r(bytes);
    for (AxisConfig &a : c.axes)
        a = readAxis(r);
    for (GraphSlot &s : c.graphSlots) {
        s.station = r.i32();
        s.channel = r.byte();
    }
    c.svFill = r.flag();
    c.showDischarge = r.flag();
    c.pointMarks = r.flag();
    c.boldLine = r.flag();
    c.showLimits = r.flag();
    c.showScale = r.flag();
    c.showTitle = r.flag();
    c.unused96 = r.byte();
    c.absolute = r.flag();
    c.extraordinary = r.flag();
    c.sv7 = r.flag();
    c.smallGraphScaled = r.flag();
    c.smallGraphScale = r.i16();
    c.smallGraphOffset = r.i16();
    return c;
}

QString DisplayConfig::toBase64() const
{
    // 105 bytes are 35 groups of three, so the text has 35 * 4 = 140 characters and needs no
    // padding.
    return data::ToBase64(encode());
}

std::optional<DisplayConfig> DisplayConfig::fromBase64(const QString &text)
{
    return decode(data::FromBase64(text));
}

} // namespace zuva::presentation
