/*
 * Builds five regular-expression rules once, in the constructor, and runs them in list order over
 * each text block Qt passes to highlightBlock. A later setFormat overwrites an earlier one, so the
 * order of the rules is their priority.
 */
#include "ui/monitoring/sqlhighlighter.h"

namespace zuva::monitoring {

namespace {

QTextCharFormat charFormat(const QColor &colour, bool bold = false, bool italic = false)
{
    QTextCharFormat f;
    f.setForeground(colour);
    if (bold)
        f.setFontWeight(QFont::Bold);
    f.setFontItalic(italic);
    return f;
}

} // namespace

SqlHighlighter::SqlHighlighter(QTextDocument *document) : QSyntaxHighlighter(document)
{
    const QString words = QStringLiteral(
        "select|from|where|and|or|not|as|order|by|group|having|insert|into|values|update|set|delete|join|left|"
        "right|inner|outer|on|is|null|like|in|between|distinct|first|skip|top|desc|asc|union|all|create|alter|"
        "drop|table|view|procedure|execute|exists|case|when|then|else|end|count|sum|min|max|avg|cast|with");
    // The word boundaries keep a key word inside a longer name plain: ORDER matches, ORDER_ID does
    // not.
    m_rules << Rule{QRegularExpression(QStringLiteral("\\b(") + words + QStringLiteral(")\\b"),
                                       QRegularExpression::CaseInsensitiveOption),
                    charFormat(QColor(0, 0, 160), true)};
    m_rules << Rule{QRegularExpression(QStringLiteral("\\b\\d+(\\.\\d+)?\\b")), charFormat(QColor(160, 80, 0))};
    m_rules << Rule{QRegularExpression(QStringLiteral("\"[^\"]*\"")), charFormat(QColor(0, 110, 110))};
    // Has to come after the key word and number rules, so that in 'from 12' the whole constant
    // turns red.
    m_rules << Rule{QRegularExpression(QStringLiteral("'[^']*'")), charFormat(QColor(160, 0, 0))};
    // A block is one line of the document, so $ ends the comment there.
    m_rules << Rule{QRegularExpression(QStringLiteral("--.*$")), charFormat(QColor(110, 110, 110), false, true)};
}

void SqlHighlighter::highlightBlock(const QString &text)
{
    for (const Rule &rule : std::as_const(m_rules)) {
        auto it = rule.pattern.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            setFormat(int(m.capturedStart()), int(m.capturedLength()), rule.format);
        }
    }
}

} // namespace zuva::monitoring
