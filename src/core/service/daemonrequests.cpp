// The requests of the program, each one request text and one reply text over the link.
#include "core/service/tcpprijemdaemon.h"

#include "core/app/textfile.h"
#include "core/data/login.h"
#include "core/data/memtable.h"
#include "core/service/tablereply.h"
#include "core/service/tablestream.h"
#include "core/service/wiretext.h"

#include <QCoreApplication>
#include <QDir>

namespace zuva::service {

namespace {

// Writes the day without leading zeros: 5 March 2024 becomes 2024/3/5. FetchXmlSeries puts this
// text into its SQL as a quoted date.
QString dateText(const QDate &d)
{
    return QStringLiteral("%1/%2/%3").arg(d.year()).arg(d.month()).arg(d.day());
}

} // namespace

// Returns nullopt when the request fails, so an error text left in the reply bytes is dropped
// here; a caller that wants to show it has to use Request directly.
std::optional<QString> TTCPprijemDaemon::TextRequest(const QString &text, const QByteArray &headerKeyword)
{
    QByteArray reply;
    if (!Request(toWire(text), headerKeyword, 0, m_settings.timeoutMs, &reply))
        return std::nullopt;
    return fromWire(reply);
}

// Runs a select and fills the table along one of two paths: a compressed table is already loaded
// while its reply is inflated, a plain one is parsed below from the reply bytes. Each failure path
// clears the table, so half-read rows never reach the caller.
data::Result TTCPprijemDaemon::TableQuery(data::MemTable &table, const QString &sql)
{
    const QByteArray kPrefix(kTableReplyPrefix);
    QByteArray reply;
    bool loaded = false;
    if (!RequestTable(toWire(QString(QStringLiteral("##tableSQLupit?**") + sql)), "##tableSQLupit?**", m_settings.timeoutMs,
                      &reply, &table, &loaded)) {
        table.clear();
        return data::Result::failure(QStringLiteral("GRESKA: nema odgovora."));
    }
    if (loaded)
        return data::Result::success(); // a compressed table, read as it was inflated
    // Without the table prefix the reply is taken as the service's own error text and passed on
    // behind "GRESKA: ".
    if (!reply.startsWith(kPrefix)) {
        table.clear();
        return data::Result::failure(QStringLiteral("GRESKA: ") + fromWire(reply));
    }
    // A view into reply, not a copy: reply must stay alive and unchanged until readTableStream has
    // returned.
    const QByteArrayView body = QByteArrayView(reply).sliced(kPrefix.size());
    if (body.indexOf("@@FILE VERSION") < 0) {
        table.clear();
        return data::Result::failure(QStringLiteral("GRESKA"));
    }
    QString error;
    if (!readTableStream(body, table, &error)) {
        table.clear();
        return data::Result::failure(QStringLiteral("GRESKA: ") + error);
    }
    return data::Result::success();
}

// Keeps two kinds of failure apart: noReply when the request itself failed, and a failure with the
// service's text when the reply begins with anything but the exact success mark.
data::Result TTCPprijemDaemon::ExecStatement(const QString &sql)
{
    QByteArray reply;
    if (!Request(toWire(QString(QStringLiteral("##SQLexec?**") + sql)), "##SQLexec?**", 0, m_settings.timeoutMs, &reply))
        return data::Result::noReply();
    if (reply.startsWith(">>SQLexec:0;0;OK."))
        return data::Result::success();
    return data::Result::failure(fromWire(reply));
}

// Falls back to the program's own folder when none is configured, and adds a slash only where
// neither kind ends the path: "C:/zuva" gives "C:/zuva/Datoteke/". The folder is not created here.
QString TTCPprijemDaemon::dataFolder() const
{
    QString base = m_settings.programFolder;
    if (base.isEmpty())
        base = QCoreApplication::applicationDirPath();
    if (!base.endsWith(u'/') && !base.endsWith(u'\\'))
        base += u'/';
    return base + QStringLiteral("Datoteke/");
}

// Asks for one station's series as XML and saves the reply's body to a file in dataFolder(). With
// discharge set the channel plays no part: the query reads "tip" 1 and adds the computed "protok"
// column.
data::Result TTCPprijemDaemon::FetchXmlSeries(int station, int channel, bool discharge, const QDate &firstDay, const QDate &lastDay)
{
    QString sql;
    if (discharge) {
        sql = QStringLiteral("select \"termin\", \"pravi_podatak\", (select PROTOK from PODATAK_PROTOKA(\"kod_stanice\",\"termin\",\"pravi_podatak\")) as \"protok\", \"redovan\" from PODACI where \"kod_stanice\" = %1 and \"tip\" = 1")
                  .arg(station);
    } else {
        sql = QStringLiteral("select \"termin\", \"pravi_podatak\", \"redovan\" from PODACI where \"kod_stanice\" = %1 and \"tip\" = %2")
                  .arg(station)
                  .arg(channel == 1 ? 1 : 21);
    }
    // The range is half open, so the last day counts in full: 1 to 3 March 2024 asks for "termin"
    // from 2024/3/1 up to but not including 2024/3/4.
    sql += QStringLiteral(" and ((\"termin\" >= '%1') and (\"termin\" < '%2')) order by \"termin\"")
               .arg(dateText(firstDay), dateText(lastDay.addDays(1)));

    QByteArray reply;
    if (!Request(toWire(QString(QStringLiteral("##SQLupit?**") + sql)), "##SQLupit?**", 0, m_settings.timeoutMs, &reply)
        || !reply.startsWith(">>SQL:"))
        return data::Result::failure(QStringLiteral("[Krivi odgovor: ") + fromWire(reply.left(20)) + u']');

    // The name holds no dates: station 12 on channel 2 goes to P2_12.xml whatever the period.
    const QString prefix = discharge ? QStringLiteral("Q_") : channel != 1 ? QStringLiteral("P2_") : QStringLiteral("P1_");
    const QString folder = dataFolder();
    if (!QDir().mkpath(folder))
        return data::Result::failure(QStringLiteral("GREŠKA: [Mapa %1 se ne može napraviti.]").arg(QDir::toNativeSeparators(folder)));
    const QString error
        = app::saveTextFile(folder + prefix + QString::number(station) + QStringLiteral(".xml"), QByteArrayView(reply).sliced(6));
    if (!error.isEmpty())
        return data::Result::failure(QStringLiteral("GREŠKA: [") + error + u']');
    return data::Result::success();
}

std::optional<QDateTime> TTCPprijemDaemon::ServerTime()
{
    const auto reply = TextRequest(QStringLiteral("##VrijemeServera**"));
    if (!reply || !reply->startsWith(u">>VrijemeServera:"))
        return std::nullopt;
    // 17 is the length of ">>VrijemeServera:", checked above; the two must change together.
    return data::ParseServerTime(reply->mid(17));
}

std::optional<QString> TTCPprijemDaemon::ActiveGprsStations()
{
    const auto reply = TextRequest(QStringLiteral("##AktivneGPRSStanice**"));
    if (!reply || !reply->startsWith(u">>AktivneGPRSStanice:"))
        return std::nullopt;
    // Skips the 21 characters of ">>AktivneGPRSStanice:".
    return reply->mid(21);
}

// The command is appended after both arg() calls, so a "%1" inside it is sent as it stands.
// Station 7 with label A gives "##Proslijedi_ZUVA_stanici**[7][A][9998]" followed by the command.
std::optional<QString> TTCPprijemDaemon::ForwardToStation(int station, const QString &label, const QString &command)
{
    return TextRequest(QStringLiteral("##Proslijedi_ZUVA_stanici**[%1][%2][9998]").arg(station).arg(label) + command);
}

std::optional<QString> TTCPprijemDaemon::ServerInfo()
{
    return TextRequest(QStringLiteral("??Info1**"));
}

std::optional<QString> TTCPprijemDaemon::ServerProgramPath()
{
    return TextRequest(QStringLiteral("##PutanjaPrograma**"));
}

std::optional<QString> TTCPprijemDaemon::RunServerProcess(const QString &commandLine)
{
    return TextRequest(QStringLiteral("##PokreniProces**") + commandLine);
}

} // namespace zuva::service
