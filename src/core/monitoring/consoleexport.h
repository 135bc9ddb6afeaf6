#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zuva::data {
class MemTable;
}

namespace zuva::monitoring {

// The SQL console's result saved as a file. Every writer takes the rows as the grid shows them: the
// title row from the column titles, then every row's cell texts (numbers as written by the
// database, dates "dd.MM.yyyy" and times "dd.MM.yyyy HH:mm:ss", empty for null). Lines end in CR LF.

enum class ConsoleFileType { Csv = 0, Html = 1, Xml = 2 };

// "csv", "html", "xml"; the save dialog's filter "CSV datoteke (*.csv)" etc., in that order.
QString consoleFileExtension(ConsoleFileType type);
QStringList consoleFileFilters();

// Fields separated by ";", Windows-1250 text. A field holding ";", a double quote or a line break
// is written in double quotes with its quotes doubled, so that the file reads back into the same
// cells.
QByteArray consoleCsv(const data::MemTable &rows, const QStringList &titles);

// A complete HTML document (UTF-8) with one table: a header row and a row per record; text
// escaped, so that a cell never becomes markup.
QByteArray consoleHtml(const data::MemTable &rows, const QStringList &titles, const QString &caption);

// XML (UTF-8, the declaration names it): the root "ZUVA_Tabela" (the list's description "ZUVA
// Tabela" made a valid name), an element "Zapis" per row and in it an element per non-empty cell,
// named by its column title made a valid XML name ("FIELD" + index when the title gives none).
QByteArray consoleXml(const data::MemTable &rows, const QStringList &titles);
// A column title as an XML element name: characters that may not appear in a name become "_";
// a name that cannot start with its first character gets "_" in front; empty: "FIELD" + index.
QString xmlElementName(const QString &title, int column);

} // namespace zuva::monitoring
