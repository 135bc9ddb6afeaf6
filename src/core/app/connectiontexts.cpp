/*
 * Composes the connection texts from their arguments alone and, in MessageAge, counts clock ticks
 * until a message is due for clearing.
 */
#include "core/app/connectiontexts.h"

#include "core/app/textformats.h"

namespace zuva::app {

ConnectionTexts describeConnection(bool local, bool remote, const TPrijemParam &p, bool withProtocolSuffixes)
{
    ConnectionTexts t;
    t.kindLine = QStringLiteral("Z U V A [");
    if (local) {
        t.kindLine += QStringLiteral("Lokal");
        t.description = QStringLiteral("LAN");
    }
    if (remote) {
        // The slash is added only when the local part is already there, so a remote-only
        // description starts with "ZUVA servis na".
        if (t.description.contains(QLatin1String("LAN")))
            t.description += u'/';
        t.description += QStringLiteral("ZUVA servis na ") + p.serviceHost + u':' + p.servicePort;
        if (withProtocolSuffixes) {
            if (p.http)
                t.description += p.web ? QStringLiteral(" (web)") : QStringLiteral(" (http)");
            // noSsl overrides ssl in the displayed text.
            if (p.ssl && !p.noSsl)
                t.description += QStringLiteral("(SSL)");
        }
        if (t.kindLine.contains(QLatin1String("Lokal")))
            t.kindLine += u'/';
        t.kindLine += QStringLiteral("Udaljeni");
    }
    t.kindLine += u']';
    return t;
}

QString clockPanelText(const QDateTime &serverClock, qint64 connectedSeconds)
{
    return QStringLiteral("NA VEZI  ") + shortTimeText(serverClock.time()) + QStringLiteral("  [")
        + durationText(connectedSeconds) + u']';
}

QString loggedOutPanelText()
{
    return QStringLiteral("KORISNIK NIJE PRIJAVLJEN");
}

QString statusHintFor(const QString &message)
{
    return message.size() > 80 ? message : QString();
}

bool MessageAge::tick(bool panelHasText)
{
    // An empty panel leaves m_age as it is, so the next text continues the old count.
    if (!panelHasText)
        return false;
    // Tested before counting: from 0, eleven ticks raise the age to 11, and the twelfth returns
    // true and resets it.
    if (m_age > 10) {
        m_age = 0;
        return true;
    }
    ++m_age;
    return false;
}

} // namespace zuva::app
