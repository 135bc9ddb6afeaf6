#include "core/presentation/stationdetail.h"

namespace zuva::presentation {

QString reportIntervalText(int n)
{
    if (n > 200)
        n -= 200;
    if (n <= 12)
        return QString::number(n) + QStringLiteral(" h");
    if (n >= 101 && n <= 130)
        return QString::number(n - 100) + QStringLiteral(" min");
    return QStringLiteral(" ?");
}

bool showsIntervals(int linkType)
{
    return linkType != 7;
}

QString gprsLabelText(const QString &reply, qint64 stationCode)
{
    static const QString Marker = QStringLiteral(">>AktivneGPRSStanice:");
    const qsizetype start = reply.indexOf(Marker);
    if (start < 0)
        return QString();
    // The code must stand as a whole number: station 12 is not online because 123 is.
    const QString code = QString::number(stationCode);
    qsizetype at = reply.indexOf(code, 0);
    while (at >= 0) {
        const bool digitBefore = at > 0 && reply[at - 1].isDigit();
        const qsizetype after = at + code.size();
        const bool digitAfter = after < reply.size() && reply[after].isDigit();
        if (!digitBefore && !digitAfter)
            return QStringLiteral("Stanica na GPRS vezi");
        at = reply.indexOf(code, at + 1);
    }
    return QString();
}

ChannelFields channelFields(int channel)
{
    if (channel == 2)
        return {QStringLiteral("opis_senzora2"), QStringLiteral("jedinica2"), QStringLiteral("senzor2"),
                QStringLiteral("br_dec2")};
    return {QStringLiteral("opis_senzora1"), QStringLiteral("jedinica1"), QStringLiteral("senzor"),
            QStringLiteral("br_dec1")};
}

} // namespace zuva::presentation
