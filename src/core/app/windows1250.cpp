/*
 * Converts between Windows-1250 bytes and UTF-16 by table lookup. The tables are built together on
 * first use and shared by both directions: decoding indexes a 256-entry array, while encoding
 * passes ASCII through and looks other characters up in a hash. One input unit gives one output
 * unit, so each result is allocated at its final size and filled by index.
 */
#include "core/app/windows1250.h"

#include <QHash>
#include <QStringDecoder>

#include <array>

namespace zuva::app {

namespace {

struct Tables
{
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, char> fromUnicode; // high half only

    Tables()
    {
        for (int b = 0; b < 128; ++b)
            toUnicode[size_t(b)] = char16_t(b);
        // Built once from the system's converter, so the table is the platform's own Windows-1250.
        QStringDecoder decoder("windows-1250");
        for (int b = 128; b < 256; ++b) {
            const char c = char(b);
            const QString u = decoder.decode(QByteArrayView(&c, 1));
            // A byte that does not decode to exactly one unit reads as U+FFFD and stays out of the
            // reverse map.
            const char16_t ch = (decoder.isValid() && u.size() == 1) ? char16_t(u.at(0).unicode()) : u'\uFFFD';
            toUnicode[size_t(b)] = ch;
            if (ch != u'\uFFFD')
                fromUnicode.insert(ch, c);
        }
    }
};

const Tables &tables()
{
    static const Tables t;
    return t;
}

} // namespace

const char16_t *windows1250Table()
{
    return tables().toUnicode.data();
}

QString fromWindows1250(QByteArrayView bytes)
{
    const char16_t *table = windows1250Table();
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    // Without the quint8 cast, bytes from 0x80 up would become negative indices where char is
    // signed.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        dst[i] = table[quint8(bytes[i])];
    return out;
}

QByteArray toWindows1250(QStringView text)
{
    const auto &map = tables().fromUnicode;
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        if (ch < 0x80) {
            out[i] = char(ch);
        } else {
            const auto it = map.constFind(ch);
            out[i] = it == map.constEnd() ? '?' : it.value();
        }
    }
    return out;
}

} // namespace zuva::app
