#pragma once

#include "servisconfig.h"
#include "servisstate.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace zuva::centre {

class SqlSession;

// The answer to one block-framed request.
struct ServisReply
{
    QByteArray text;          // the reply on the wire (Windows-1250), not yet compressed
    QByteArray laterMessage;  // sent later on its own as an unsolicited message; empty: none
    QString kind;             // the request's keyword, for the access records
};

// Turns one request text into its reply. Knows nothing of sockets, so TCP and HTTP share it.
class RequestHandler final
{
public:
    RequestHandler(const ServisConfig &config, SqlSession &db, ServisState &state);
    Q_DISABLE_COPY_MOVE(RequestHandler)

    ServisReply handle(QByteArrayView request);

private:
    ServisReply tableQuery(const QString &sql);
    ServisReply execStatement(const QString &sql);
    ServisReply xmlQuery(const QString &sql);
    ServisReply serverTime();
    ServisReply gprsStations();
    ServisReply forward(const QString &args);
    ServisReply info();
    ServisReply programPath();
    ServisReply runProcess(const QString &command);
    ServisReply svFile(const QString &arguments);

    const ServisConfig &m_config;
    SqlSession &m_db;
    ServisState &m_state;
};

} // namespace zuva::centre
