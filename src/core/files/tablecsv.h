#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QAbstractItemModel;

namespace zuva::files {

// "Spremi tabelu": the table as the user sees it, one line per grid row (the title row and the time
// column included): every cell's text followed by ";", then CR LF. Cells are written unquoted, as
// shown (numbers already carry "." as the decimal point); text in Windows-1250. A line break inside
// a cell would split its row, so it becomes a blank.
using CellText = std::function<QString(int row, int column)>;
QByteArray gridCsv(int rows, int columns, const CellText &cellText);

// A model's contents: the title row from the horizontal header (after cornerText when the model
// has a vertical header), then each row, led by its vertical header text (the time column).
QByteArray modelCsv(const QAbstractItemModel &model, bool withVerticalHeader, const QString &cornerText = {});

} // namespace zuva::files
