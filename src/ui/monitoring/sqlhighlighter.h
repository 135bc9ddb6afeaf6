#pragma once

#include <QRegularExpression>
#include <QSyntaxHighlighter>

namespace zuva::monitoring {

// Colours of the SQL console's editor: key words, quoted names, string constants, numbers, comments.
class SqlHighlighter final : public QSyntaxHighlighter
{
public:
    explicit SqlHighlighter(QTextDocument *document);

protected:
    void highlightBlock(const QString &text) override;

private:
    struct Rule
    {
        QRegularExpression pattern;
        QTextCharFormat format;
    };
    QList<Rule> m_rules;
};

} // namespace zuva::monitoring
