#include "core/datatable/tablecsv.h"

#include "core/datatable/tabledata.h"

#include <QSaveFile>
#include <QStringEncoder>

namespace zuva::datatable {

namespace {

QString csvCell(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    if (text.contains(u';') || text.contains(u'"')) {
        text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        text = u'"' + text + u'"';
    }
    return text;
}

} // namespace

QByteArray tableCsv(const TableData &table)
{
    QString text;
    const int rows = table.gridRowCount();
    const int cols = table.gridColumnCount();
    text.reserve(rows * cols * 9);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            text += r == 0 ? csvCell(table.gridText(r, c)) : table.gridText(r, c);
            text += u';';
        }
        text += u"\r\n";
    }
    QStringEncoder encode("windows-1250", QStringConverter::Flag::Default);
    QByteArray bytes = encode(text);
    return bytes;
}

QString saveTableCsv(const TableData &table, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("GREŠKA: ") + file.errorString();
    const QByteArray bytes = tableCsv(table);
    if (file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("GREŠKA: ") + file.errorString();
    return QStringLiteral("OK.");
}

} // namespace zuva::datatable
