#include "ui/datatable/plotoutput.h"

#include "core/app/textfile.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPicture>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSvgGenerator>

#include <qcustomplot.h>

#include <algorithm>

namespace zuva::datatable {

void renderPlotOn(QCustomPlot *plot, QPaintDevice *device, const QRectF &page)
{
    // The plot draws itself into a picture at the screen's size and resolution; the picture is then
    // scaled onto the page as a whole. Drawn straight onto a printer, the fonts (in points) would
    // grow with the printer's resolution while the layout kept screen pixels.
    const int w = plot->width();
    const int h = plot->height();
    if (w <= 0 || h <= 0 || page.isEmpty())
        return;
    QPicture picture;
    {
        QCPPainter recorder;
        if (!recorder.begin(&picture))
            return;
        recorder.setMode(QCPPainter::pmVectorized);
        recorder.setMode(QCPPainter::pmNoCaching);
        recorder.setMode(QCPPainter::pmNonCosmetic); // lines scale with the page like the text
        plot->toPainter(&recorder, w, h);
        recorder.end();
    }
    QPainter painter;
    if (!painter.begin(device))
        return;
    const double fit = std::min(page.width() / w, page.height() / h);
    // A picture replays at its own resolution: the device's resolution is taken out again.
    const double scale = fit * picture.logicalDpiX() / double(device->logicalDpiX());
    painter.translate(page.left() + (page.width() - w * fit) / 2, page.top());
    painter.scale(scale, scale);
    painter.drawPicture(0, 0, picture);
    painter.end();
}

void renderPlot(QCustomPlot *plot, QPrinter *printer)
{
    // The painter's origin is the printable area's corner.
    const QRectF printable = printer->pageLayout().paintRectPixels(printer->resolution());
    renderPlotOn(plot, printer, QRectF(QPointF(0, 0), printable.size()));
}

void previewPlot(QCustomPlot *plot, const QString &docName, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(docName);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(QStringLiteral("Ispis grafa"));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, plot,
                     [plot](QPrinter *p) { renderPlot(plot, p); });
    preview.exec();
}

data::Result savePlot(QCustomPlot *plot, const QString &path, const QString &title)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    const int w = plot->width();
    const int h = plot->height();
    bool ok = false;
    if (ext == u"png") {
        ok = plot->savePng(path, w, h);
    } else if (ext == u"pdf") {
        ok = plot->savePdf(path, w, h, QCP::epNoCosmetic, QStringLiteral("ZUVA Pregled"), title);
    } else if (ext == u"svg") {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(QSize(w, h));
        svg.setViewBox(QRect(0, 0, w, h));
        svg.setTitle(title);
        QCPPainter painter;
        if (painter.begin(&svg)) {
            painter.setMode(QCPPainter::pmVectorized);
            painter.setMode(QCPPainter::pmNoCaching);
            plot->toPainter(&painter, w, h);
            ok = painter.end();
        }
    } else {
        return data::Result::failure(QStringLiteral("GREŠKA: nepoznata vrsta datoteke (") + path + u')');
    }
    return ok && QFileInfo(path).size() > 0
        ? data::Result::success()
        : data::Result::failure(QStringLiteral("GREŠKA: graf nije spremljen u ") + path + QStringLiteral(": ")
                                + app::saveFailureReason(path, QString()));
}

QString askPlotFile(QWidget *parent)
{
    QString selected = QStringLiteral("SVG slike (*.svg)");
    QString path = QFileDialog::getSaveFileName(
        parent, QStringLiteral("Spremi graf"), QString(),
        QStringLiteral("SVG slike (*.svg);;PNG slike (*.png);;PDF dokumenti (*.pdf);;Sve datoteke (*.*)"), &selected);
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    if (selected.startsWith(u"PNG"))
        return path + QStringLiteral(".png");
    if (selected.startsWith(u"PDF"))
        return path + QStringLiteral(".pdf");
    return path + QStringLiteral(".svg");
}

} // namespace zuva::datatable
