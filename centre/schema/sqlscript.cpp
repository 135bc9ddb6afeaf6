/*
 * Cuts an isql-style script into statements the engine can run. One pass copies characters into
 * the current statement, taking comments and quoted texts over whole, so a terminator inside them
 * does not split. At each terminator, and once more at the end, the collected text loses its
 * leading comments and is then used as a terminator change, dropped as a client command, or added
 * to the result.
 */
#include "sqlscript.h"

#include <QRegularExpression>

namespace zuva::centre {

namespace {

// True for statements that only steer isql and have no meaning for the engine.
bool isClientCommand(const QString &statement)
{
    // COMMIT must stand alone to match, and SET is matched only with the listed words, so SET
    // STATISTICS or SET GENERATOR still reaches the engine.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(SET\\s+(SQL\\s+DIALECT|NAMES|AUTODDL|TERM|ECHO|LIST|BAIL)\\b|COMMIT\\s*(WORK)?\\s*$|"
                       "CONNECT\\b|CREATE\\s+DATABASE\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(statement).hasMatch();
}

// "SET TERM ^" when the statement changes the terminator; returns the new one or an empty text.
QString newTerminator(const QString &statement)
{
    // The old terminator is already cut off here: "SET TERM ^ ;" arrives as "SET TERM ^" and gives
    // "^".
    static const QRegularExpression re(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(statement);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The statement without the comments that stand before it.
QString withoutLeadingComments(QString st)
{
    for (;;) {
        st = st.trimmed();
        if (st.startsWith(QLatin1String("--"))) {
            const qsizetype end = st.indexOf(QLatin1Char('\n'));
            st = end < 0 ? QString() : st.mid(end + 1);
        } else if (st.startsWith(QLatin1String("/*"))) {
            const qsizetype end = st.indexOf(QLatin1String("*/"));
            st = end < 0 ? QString() : st.mid(end + 2);
        } else {
            return st;
        }
    }
}

} // namespace

QStringList splitSqlScript(const QString &script)
{
    QStringList out;
    QString terminator = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;
    const auto flush = [&]() {
        const QString st = withoutLeadingComments(current);
        current.clear();
        if (st.isEmpty())
            return;
        // Tested before isClientCommand(), which also matches SET TERM and would drop the
        // statement without changing the terminator.
        const QString term = newTerminator(st);
        if (!term.isEmpty()) {
            terminator = term;
            return;
        }
        if (!isClientCommand(st))
            out.append(st);
    };
    while (i < n) {
        const QChar c = script.at(i);
        if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
            const qsizetype end = script.indexOf(QLatin1Char('\n'), i);
            // The newline is left for the next pass and so stays in the statement;
            // withoutLeadingComments() needs it to find where the comment ends.
            const qsizetype stop = end < 0 ? n : end;
            current += script.mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && script.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            current += script.mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote inside stays part of the text.
            qsizetype j = i + 1;
            // For 'a'';b' the quote at 2 is followed by another, so j jumps to 4, passes the
            // semicolon and stops at the closing quote at 6. A quote that is not closed takes the
            // rest of the script.
            while (j < n) {
                if (script.at(j) == c) {
                    if (j + 1 < n && script.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const qsizetype stop = j < n ? j + 1 : n;
            current += script.mid(i, stop - i);
            i = stop;
            continue;
        }
        if (script.mid(i, terminator.size()) == terminator) {
            flush();
            i += terminator.size();
            continue;
        }
        current += c;
        ++i;
    }
    // The last statement may stand without a terminator.
    flush();
    return out;
}

} // namespace zuva::centre
