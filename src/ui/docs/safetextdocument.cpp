/*
 * Reads the resources a document names from data: URLs alone, answering other schemes with an
 * empty value instead of asking the base class, and converts documents to and from their stored
 * text.
 */
#include "ui/docs/safetextdocument.h"

#include <QUrl>

namespace zuva::docs {

SafeTextDocument::SafeTextDocument(QObject *parent)
    : QTextDocument(parent)
{
}

QVariant SafeTextDocument::loadResource(int type, const QUrl &name)
{
    // Resources the program itself added (addResource) are found before this is called.
    if (name.scheme().compare(u"data", Qt::CaseInsensitive) != 0)
        return {};
    const QString text = name.toString(QUrl::FullyEncoded);
    const qsizetype comma = text.indexOf(u',');
    if (comma < 0)
        return {};
    // Skips the five characters of "data:". For "data:text/css;base64,YQ==" head is
    // "text/css;base64" and the payload "YQ==" decodes to "a"; percent escapes are undone before
    // base64.
    const QString head = text.mid(5, comma - 5);
    const QByteArray payload = QByteArray::fromPercentEncoding(text.mid(comma + 1).toLatin1());
    const QByteArray bytes = head.endsWith(u";base64", Qt::CaseInsensitive) ? QByteArray::fromBase64(payload) : payload;
    if (type == QTextDocument::StyleSheetResource)
        return QString::fromUtf8(bytes);
    return bytes;
}

QString documentHtml(const QTextDocument &doc)
{
    return doc.toHtml();
}

void setDocumentContent(QTextDocument &doc, const QString &text)
{
    if (Qt::mightBeRichText(text))
        doc.setHtml(text);
    else
        doc.setPlainText(text);
}

} // namespace zuva::docs
