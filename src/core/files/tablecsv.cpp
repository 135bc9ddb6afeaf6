/*
 * Turns a grid of cell texts into semicolon-separated lines. gridCsv asks a callback for each
 * cell, row by row, and modelCsv supplies a callback that lays the model's headers around its
 * data.
 */
#include "core/files/tablecsv.h"

#include "core/app/windows1250.h"

#include <QAbstractItemModel>

namespace zuva::files {

namespace {

void appendCell(QString &line, QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    line += text;
    line += u';';
}

} // namespace

QByteArray gridCsv(int rows, int columns, const CellText &cellText)
{
    QByteArray out;
    QString line;
    for (int r = 0; r < rows; ++r) {
        line.clear();
        for (int c = 0; c < columns; ++c)
            appendCell(line, cellText(r, c));
        out += app::toWindows1250(line);
        out += "\r\n";
    }
    return out;
}

QByteArray modelCsv(const QAbstractItemModel &model, bool withVerticalHeader, const QString &cornerText)
{
    // The title row and the optional lead column shift the grid: with a vertical header, grid cell
    // (1, 1) is model cell (0, 0). A model without rows still gives its title line.
    const int columns = model.columnCount();
    const int lead = withVerticalHeader ? 1 : 0;
    return gridCsv(model.rowCount() + 1, columns + lead, [&](int r, int c) -> QString {
        if (r == 0) {
            if (c < lead)
                return cornerText;
            return model.headerData(c - lead, Qt::Horizontal, Qt::DisplayRole).toString();
        }
        if (c < lead)
            return model.headerData(r - 1, Qt::Vertical, Qt::DisplayRole).toString();
        return model.data(model.index(r - 1, c - lead), Qt::DisplayRole).toString();
    });
}

} // namespace zuva::files
