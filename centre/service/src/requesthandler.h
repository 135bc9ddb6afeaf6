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
    QByteArray text;          // the reply as it goes on the wire (Windows-1250; "_compress:" + zlib
                              // when compression was asked for and it is long)
    QByteArray laterMessage;  // sent later on its own as an unsolicited message; empty: none
    QString kind;             // the request's keyword, for the access records
};

// Turns one request text into its reply. Knows nothing of sockets, so TCP and HTTP share it.
class RequestHandler final
{
public:
    RequestHandler(const ServisConfig &config, ServisState &state);
    Q_DISABLE_COPY_MOVE(RequestHandler)

    // Runs the request's SQL through db (the user's attachment). Replies longer than compressAbove
    // bytes are compressed (-1: never). A query's reply is made while its rows are fetched, so a
    // long result is only ever held compressed.
    ServisReply handle(QByteArrayView request, SqlSession &db, qint64 compressAbove);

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
    ServisReply reply(const QByteArray &kind, const QString &text) const;
    ServisReply wire(const QByteArray &kind, const QByteArray &text) const;
    QString tooLongText() const;

    const ServisConfig &m_config;
    ServisState &m_state;
    SqlSession *m_db = nullptr;   // during handle()
    qint64 m_compressAbove = -1;  // during handle()
};

} // namespace zuva::centre
