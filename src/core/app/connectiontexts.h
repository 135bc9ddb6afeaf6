#pragma once

#include "core/app/prijemparam.h"

#include <QDateTime>
#include <QString>

namespace zuva::app {

// The texts the shell shows once a connection stands: the kind line of the splash panel
// ("Z U V A [Lokal/Udaljeni]") and the connection description that ends the window title
// ("LAN/ZUVA servis na host:port (http)(SSL)"). The restart after an error leaves the protocol
// suffixes out.
struct ConnectionTexts
{
    QString kindLine;
    QString description;
};
ConnectionTexts describeConnection(bool local, bool remote, const TPrijemParam &p, bool withProtocolSuffixes);

// Panel 0 while connected: "NA VEZI  " + server time of day + "  [" + connection time + "]".
QString clockPanelText(const QDateTime &serverClock, qint64 connectedSeconds);
// Panel 0 while connected but nobody is logged in (a refused name or password).
QString loggedOutPanelText();

// A message panel text longer than 80 characters is also the status bar's hint.
QString statusHintFor(const QString &message);

// The age of the message panel's text in clock ticks: a text stays about 11 ticks, less when the
// panel already showed something before it (a new text does not restart the count).
class MessageAge final
{
public:
    // One clock tick; true when the panel must be cleared now.
    bool tick(bool panelHasText);
    int age() const { return m_age; }

private:
    int m_age = 0;
};

} // namespace zuva::app
