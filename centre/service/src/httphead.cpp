/*
 * Parses the request line and header fields into an HttpHead and derives from them whether the
 * connection stays open and how long the body is. A refusal stops the parse at once, with the
 * status and text for the answer.
 */
#include "httphead.h"

namespace zuva::centre {

bool HttpHead::on(const char *name) const
{
    return headers.value(QByteArray(name)).trimmed().compare("on", Qt::CaseInsensitive) == 0;
}

bool parseHttpHead(const QByteArray &head, HttpHead *out, int *status, QString *error)
{
    *out = HttpHead{};
    const auto refuse = [&](int code, const QString &text) {
        *status = code;
        *error = text;
        return false;
    };
    // Splitting at "\n" and trimming each line removes the "\r" as well.
    const QList<QByteArray> lines = head.split('\n');
    // Empty parts are kept, so a doubled space gives more than three and is refused.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    if (first.size() != 3 || !first[2].startsWith("HTTP/1."))
        return refuse(400, QStringLiteral("GRESKA: neispravan HTTP zahtjev."));
    out->method = first[0];
    out->target = first[1];
    out->version = first[2];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // Covers both a missing colon and an empty name.
        if (colon <= 0)
            return refuse(400, QStringLiteral("GRESKA: neispravno HTTP zaglavlje."));
        const QByteArray name = line.left(colon).trimmed().toLower();
        // Only the first colon separates, so "name:password" stays whole as a value.
        const QByteArray value = line.mid(colon + 1).trimmed();
        // Two lengths that disagree leave open where the body ends: a peer could smuggle a request.
        if (name == "content-length" && out->headers.contains(name) && out->headers.value(name) != value)
            return refuse(400, QStringLiteral("GRESKA: zahtjev ima proturječne Content-Length."));
        // A repeated field replaces the earlier one.
        out->headers.insert(name, value);
    }
    const QByteArray connection = out->headers.value("connection").toLower();
    // HTTP/1.1 stays open unless told to close; other versions close unless asked to stay.
    out->keepAlive = out->version == "HTTP/1.1" ? !connection.contains("close") : connection.contains("keep-alive");

    if (out->headers.contains("transfer-encoding"))
        return refuse(411, QStringLiteral("GRESKA: tijelo zahtjeva mora imati Content-Length."));
    if (out->headers.contains("content-length")) {
        // Without the field the length stays 0; a number too large for 64 bits fails like text.
        bool ok = false;
        out->contentLength = out->headers.value("content-length").toLongLong(&ok);
        if (!ok || out->contentLength < 0)
            return refuse(400, QStringLiteral("GRESKA: neispravan Content-Length."));
    }
    return true;
}

} // namespace zuva::centre
