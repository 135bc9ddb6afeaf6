#pragma once

#include <QTextDocument>

namespace zuva::docs {

// The rich text of the documentation window. Documents come from the database and from files
// anyone may have written, so a document never reaches outside itself: pictures and style sheets
// it names are not loaded from disk or the network; only data: URLs inside the document are read.
// (QTextDocument runs no scripts.)
class SafeTextDocument final : public QTextDocument
{
    Q_OBJECT

public:
    explicit SafeTextDocument(QObject *parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

// The document as it is stored: HTML as QTextDocument writes it.
QString documentHtml(const QTextDocument &doc);
// Fills doc from stored text: HTML, or plain text when it is not.
void setDocumentContent(QTextDocument &doc, const QString &text);

} // namespace zuva::docs
