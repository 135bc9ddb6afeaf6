/*
 * Chooses how a stored message or a file's content is shown and hands it to the day-record,
 * data-message or block-list decoder. ShowGprsMessage goes by the message kind and undoes Base64
 * first; ShowStationData has no kind and goes by the leading characters, then the size.
 */
#include "core/monitoring/gprsmessage.h"

#include "core/data/sqltext.h"
#include "core/app/windows1250.h"

namespace zuva::monitoring {

namespace {

// Each part gets its own line end, so an empty part makes a blank line.
QString lines(std::initializer_list<QString> parts)
{
    QString out;
    for (const QString &p : parts) {
        out += p;
        out += QStringLiteral("\r\n");
    }
    return out;
}

bool isDayRecordText(QStringView text)
{
    return text.startsWith(u"(QTM") || text.startsWith(u"DPD9");
}

} // namespace

QString ShowGprsMessage(int tip, const QString &stored, const StationScope &station, const DecodeContext &context)
{
    const bool known = tip == 1 || tip == 10 || tip == 20 || tip == 200 || tip == 41 || tip == 43;
    if (!known)
        return stored;
    const QByteArray payload = data::FromBase64(stored);
    // Empty output from non-blank input means the decoding failed; a blank message passes on as an
    // empty payload.
    if (payload.isEmpty() && !stored.trimmed().isEmpty())
        return QStringLiteral("Poruka nije ispravan Base64 zapis:\r\n") + stored;
    switch (tip) {
    case 1:
        return ShowGprsDataMessage(payload, station, context);
    case 10: {
        const QString text = app::fromWindows1250(payload);
        if (isDayRecordText(text))
            return ShowDayRecord(text, context);
        return lines({ QStringLiteral("gprsSMS:"), QString(), text });
    }
    case 20:
        return lines({ QStringLiteral("Blok podataka XVD stanice:"), QString() })
            + ShowBlockList(payload, station, context);
    case 200:
        return lines({ QStringLiteral("Podaci XVD stanice:"), QString() }) + ShowBlockList(payload, station, context);
    // Only 41 and 43 arrive here. A new kind must also be added to the check at the top, or it is
    // returned undecoded.
    default:
        return lines({ QStringLiteral("Telit:"), QString(), app::fromWindows1250(payload) });
    }
}

QString ShowStationData(const QByteArray &content, const StationScope &station, const DecodeContext &context)
{
    // Limited to the actual size, since first() must not be asked for more bytes than there are.
    const QByteArrayView head = QByteArrayView(content).first(std::min<qsizetype>(content.size(), 4));
    // Tested before the sizes, because a text record could also reach 268 bytes. Trimming keeps a
    // final line end from being taken for an optional field.
    if (head == "(QTM" || head == "DPD9")
        return ShowDayRecord(app::fromWindows1250(content).trimmed(), context);
    if (content.size() == GprsDataMessageSize)
        return ShowGprsDataMessage(content, station, context);
    if (content.size() >= FlashBlockSize)
        return ShowBlockList(content, station, context);
    return QStringLiteral("Sadržaj (%1 bajta) nije dnevni zapis, GPRS poruka s podacima (128 bajta) ni lista "
                          "blokova (268 bajta po bloku).")
        .arg(content.size());
}

} // namespace zuva::monitoring
