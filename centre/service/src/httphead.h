#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace zuva::centre {

// The head of an HTTP request as the service reads it: the request line and the header fields
// (names in lower case), whether the connection stays open, and the body's length.
struct HttpHead
{
    QByteArray method;
    QByteArray target;
    QByteArray version;
    QHash<QByteArray, QByteArray> headers;
    bool keepAlive = true;
    qint64 contentLength = 0;
    // A header switched on ("on", any case).
    bool on(const char *name) const;
};

// Parses a head (the bytes before the empty line). A refused head gives the status and the text
// to answer with: a malformed request line or field, two Content-Length fields that disagree (the
// body's end would be open to a smuggled request), a chunked body, a length that is no number.
bool parseHttpHead(const QByteArray &head, HttpHead *out, int *status, QString *error);

} // namespace zuva::centre
