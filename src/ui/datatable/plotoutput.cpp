#include "ui/datatable/plotoutput.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSvgGenerator>

#include <qcustomplot.h>

#include <algorithm>

namespace zuva::datatable {

void renderPlot(QCustomPlot *plot, QPrinter *printer)
{
    QCPPainter painter;
    if (!painter.begin(printer))
        return;
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    const QRectF page = printer->pageLayout().paintRectPixels(printer->resolution());
    const int w = plot->width();
    const int h = plot->height();
    const double scale = std::min(page.width() / w, page.height() / h);
    painter.scale(scale, scale);
    plot->toPainter(&painter, w, h);
    painter.end();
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
    return ok && QFileInfo(path).size() > 0 ? data::Result::success()
                                           : data::Result::failure(QStringLiteral("GREŠKA: graf nije spremljen u ") + path);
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
