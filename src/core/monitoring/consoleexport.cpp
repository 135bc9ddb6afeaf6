/*
 * Turns a result table into the bytes of a CSV, HTML or XML document. Each of the three writers
 * labels its columns through the same title fallback, walks the rows in order, builds one string
 * and encodes it at the very end. They differ in how they keep a cell's text from being read as
 * structure: quoting, HTML escaping, or XML escaping together with cleaned element names. Nothing
 * here touches the disk or keeps state between calls.
 */
#include "core/monitoring/consoleexport.h"

#include "core/app/windows1250.h"
#include "core/data/memtable.h"


using namespace Qt::Literals::StringLiterals;

namespace zuva::monitoring {

namespace {

// The title list may be shorter than the table or hold empty entries; those columns take the
// field's own name, so an empty list labels the whole table with field names.
QString titleOf(const data::MemTable &rows, const QStringList &titles, int c)
{
    return c < titles.size() && !titles.at(c).isEmpty() ? titles.at(c) : rows.field(c).name;
}

QString csvField(const QString &text)
{
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    // Inner quotes are doubled before the outer pair is added, otherwise the outer pair would be
    // doubled too: 5;"A" becomes "5;""A""".
    QString quoted = text;
    quoted.replace(u"\""_s, u"\"\""_s);
    return u'"' + quoted + u'"';
}

bool nameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool nameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.';
}

} // namespace

QString consoleFileExtension(ConsoleFileType type)
{
    switch (type) {
    case ConsoleFileType::Csv: return u"csv"_s;
    case ConsoleFileType::Html: return u"html"_s;
    case ConsoleFileType::Xml: return u"xml"_s;
    }
    // A value outside the enumeration counts as CSV.
    return u"csv"_s;
}

QStringList consoleFileFilters()
{
    return {u"CSV datoteke (*.csv)"_s, u"HTML datoteke (*.html)"_s, u"XML datoteke (*.xml)"_s};
}

QByteArray consoleCsv(const data::MemTable &rows, const QStringList &titles)
{
    QString out;
    const auto line = [&out](const QStringList &cells) {
        QStringList fields;
        fields.reserve(cells.size());
        for (const QString &c : cells)
            fields << csvField(c);
        out += fields.join(u';');
        out += u"\r\n"_s;
    };
    QStringList head;
    for (int c = 0; c < rows.columnCount(); ++c)
        head << titleOf(rows, titles, c);
    line(head);
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rows.columnCount(); ++c)
            cells << rows.text(r, c);
        line(cells);
    }
    return app::toWindows1250(out);
}

QByteArray consoleHtml(const data::MemTable &rows, const QStringList &titles, const QString &caption)
{
    QString out = u"<!DOCTYPE html>\r\n<html lang=\"hr\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>"_s
        + caption.toHtmlEscaped()
        + u"</title>\r\n<style>\r\nbody { font-family: sans-serif; font-size: 10pt; }\r\n"
          u"table { border-collapse: collapse; }\r\n"
          u"th, td { border: 1px solid #999; padding: 2px 6px; text-align: left; vertical-align: top; }\r\n"
          u"th { background: #dde6ee; }\r\ntr:nth-child(even) td { background: #f4f7fa; }\r\n"
          u"</style>\r\n</head>\r\n<body>\r\n<table>\r\n<tr>"_s;
    for (int c = 0; c < rows.columnCount(); ++c)
        out += u"<th>"_s + titleOf(rows, titles, c).toHtmlEscaped() + u"</th>"_s;
    out += u"</tr>\r\n"_s;
    for (int r = 0; r < rows.rowCount(); ++r) {
        out += u"<tr>"_s;
        for (int c = 0; c < rows.columnCount(); ++c) {
            // Escaping has to come before the line-break replacement; the other way round the
            // inserted break tags would be escaped and shown as text.
            QString cell = rows.text(r, c).toHtmlEscaped();
            // The pair goes first: replacing single line feeds first would leave a stray carriage
            // return in front of each break.
            cell.replace(u"\r\n"_s, u"<br>"_s);
            cell.replace(u"\n"_s, u"<br>"_s);
            out += u"<td>"_s + cell + u"</td>"_s;
        }
        out += u"</tr>\r\n"_s;
    }
    out += u"</table>\r\n</body>\r\n</html>\r\n"_s;
    return out.toUtf8();
}

QString xmlElementName(const QString &title, int column)
{
    QString name;
    // Replaces character by character, so the length is kept: "2. sat" gives "2._sat", and the
    // leading digit then makes it "_2._sat".
    for (QChar c : title)
        name += nameChar(c) ? c : u'_';
    // A title such as "%%" leaves nothing but underscores, so the column is named by its index
    // counted from zero, for example FIELD3 for the fourth column.
    if (name.isEmpty() || name.count(u'_') == name.size())
        return u"FIELD"_s + QString::number(column);
    if (!nameStart(name.at(0)))
        name.prepend(u'_');
    // Names beginning with "xml" in any case are reserved.
    if (name.startsWith(u"xml"_s, Qt::CaseInsensitive))
        name.prepend(u'_');
    return name;
}

QByteArray consoleXml(const data::MemTable &rows, const QStringList &titles)
{
    // Written directly rather than through QXmlStreamWriter: a result of 100 000 rows must be
    // saved within a second, and the writer with its formatting and the line-end pass after it
    // took about that alone. The text goes out as UTF-8, which the declaration names.
    QStringList open;
    // The tags are built once per column, so the name cleaning is not repeated for each cell.
    // Columns with equal titles share an element name.
    QStringList close;
    for (int c = 0; c < rows.columnCount(); ++c) {
        const QString name = xmlElementName(titleOf(rows, titles, c), c);
        open << u"  <"_s + name + u'>';
        close << u"</"_s + name + u">\r\n"_s;
    }
    QString out;
    // Only an estimate to avoid regrowing the string: 1000 rows of 5 columns reserve 1000 * (16 +
    // 120) + 128 = 136128 characters. Longer text still fits.
    out.reserve(qsizetype(rows.rowCount()) * (16 + rows.columnCount() * 24) + 128);
    out += u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ZUVA_Tabela>\r\n"_s;
    for (int r = 0; r < rows.rowCount(); ++r) {
        // Marks where the row begins, so that a row without any cell text can be taken back.
        const qsizetype start = out.size();
        out += u" <Zapis>\r\n"_s;
        bool any = false;
        for (int c = 0; c < rows.columnCount(); ++c) {
            const QString text = rows.text(r, c);
            if (text.isEmpty())
                continue;
            any = true;
            out += open.at(c);
            for (const QChar ch : text) {
                switch (ch.unicode()) {
                case u'&': out += u"&amp;"_s; break;
                case u'<': out += u"&lt;"_s; break;
                case u'>': out += u"&gt;"_s; break;
                case u'"': out += u"&quot;"_s; break;
                case u'\r': out += u"&#13;"_s; break; // kept apart from the file's own line ends
                // An XML reader turns this CR LF into a single line feed. A cell's own CR LF is
                // written as the character reference followed by this pair and therefore reads
                // back as CR LF.
                case u'\n': out += u"\r\n"_s; break;
                case u'\t': out += ch; break;
                default:
                    // Other control characters may not appear in XML 1.0 at all.
                    if (ch.unicode() >= 0x20 && ch.unicode() != 0xFFFE && ch.unicode() != 0xFFFF)
                        out += ch;
                    break;
                }
            }
            out += close.at(c);
        }
        if (any) {
            out += u" </Zapis>\r\n"_s;
        } else {
            // The opening tag is already in the text; cutting back to the mark lets the short
            // empty form replace it.
            out.truncate(start);
            out += u" <Zapis/>\r\n"_s;
        }
    }
    out += u"</ZUVA_Tabela>\r\n"_s;
    return out.toUtf8();
}

} // namespace zuva::monitoring
