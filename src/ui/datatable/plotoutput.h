#pragma once

#include "core/data/result.h"

#include <QString>

class QCustomPlot;
class QPaintDevice;
class QPrinter;
class QRectF;
class QWidget;

namespace zuva::datatable {

// Printing and saving a chart, shared by every graph of the program.

// Draws the chart on a printer page, scaled to fit in the screen's proportions.
void renderPlot(QCustomPlot *plot, QPrinter *printer);
// Draws the chart as the screen shows it, scaled as a whole into the rectangle page of device.
void renderPlotOn(QCustomPlot *plot, QPaintDevice *device, const QRectF &page);
// "Ispis grafa": a landscape print preview of the chart; docName is the print job's name.
void previewPlot(QCustomPlot *plot, const QString &docName, QWidget *parent);
// Saves the chart by the file's extension: .svg, .png or .pdf (title: the document's title).
data::Result savePlot(QCustomPlot *plot, const QString &path, const QString &title);
// The save dialog of a chart (SVG, PNG, PDF), with the chosen filter's extension added to a name
// without one; empty when cancelled.
QString askPlotFile(QWidget *parent);

} // namespace zuva::datatable
