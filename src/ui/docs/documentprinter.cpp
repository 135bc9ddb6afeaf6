/*
 * Prints a rich-text document page by page with a title above the text area, and tells how many
 * pages it takes. Counting and printing both go through layoutFor(), which clones the document,
 * gives the clone a page size in screen units and works out the factor from those units to printer
 * pixels, so the two agree for the same printer settings. printDocument() then draws one page-high
 * slice of the clone's layout per printed page.
 */
#include "ui/docs/documentprinter.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QTextDocument>

#include <memory>

namespace zuva::docs {

namespace {

constexpr double kLeftMm = 10, kRightMm = 10, kTopMm = 10, kBottomMm = 15;
constexpr double kTitleGapPixels = 10; // screen pixels between the title and the text area

// The document laid out for the printer's text area, in the document's own (screen) units.
struct Layout
{
    std::unique_ptr<QTextDocument> doc;
    QRectF area; // text area on the page, printer pixels
    double scale = 1; // printer pixels per document unit
};

double screenDpi()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchY() : 96.0;
}

// Two units meet here: area is in printer pixels, the page size in document units. At 600 dpi with
// a 96 dpi screen the scale is 6.25, and a 10 mm margin is 10 * 600 / 25.4, about 236 pixels.
// Working on a clone leaves the source's own page size and margin as they were.
Layout layoutFor(QPrinter &printer, const QTextDocument &source)
{
    Layout l;
    const double dpi = printer.resolution();
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const auto px = [dpi](double mm) { return mm * dpi / 25.4; };
    l.area = QRectF(px(kLeftMm), px(kTopMm), paper.width() - px(kLeftMm) - px(kRightMm),
                    paper.height() - px(kTopMm) - px(kBottomMm));
    l.scale = dpi / screenDpi();
    l.doc.reset(source.clone());
    // The page margins are already taken off area; a document margin would narrow the text a
    // second time.
    l.doc->setDocumentMargin(0);
    l.doc->setPageSize(QSizeF(l.area.width() / l.scale, l.area.height() / l.scale));
    return l;
}

} // namespace

void preparePrinter(QPrinter &printer)
{
    printer.setDocName(QStringLiteral("ZUVA Pregled"));
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(kLeftMm, kTopMm, kRightMm, kBottomMm), QPageLayout::Millimeter);
}

int pageCount(QPrinter &printer, const QTextDocument &doc)
{
    return layoutFor(printer, doc).doc->pageCount();
}

int printDocument(QPrinter &printer, const QTextDocument &source, const PrintJob &job)
{
    const auto say = [&job](const QString &text) {
        if (job.progress)
            job.progress(text);
    };
    say(QStringLiteral("Uređinanje stranica..."));
    printer.setFullPage(true);
    Layout l = layoutFor(printer, source);
    const int pages = l.doc->pageCount();
    for (int p = 1; p <= pages; ++p)
        say(QStringLiteral("Uređivanje stranica (%1)").arg(p));
    int first = 1;
    int last = pages;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        // With 5 pages, a range of 4 to 9 prints pages 4 and 5, while 7 to 9 leaves first above
        // last and prints nothing.
        first = std::max(1, printer.fromPage());
        last = std::min(pages, printer.toPage() > 0 ? printer.toPage() : pages);
    }
    if (first > last) {
        say(QString());
        return 0;
    }

    say(QStringLiteral("Start..."));
    QPainter painter;
    if (!painter.begin(&printer)) {
        say(QString());
        return 0;
    }
    const QSizeF page = l.doc->pageSize();
    QFont titleFont(job.titleFont, &printer);
    const double gap = kTitleGapPixels * l.scale;
    int printed = 0;
    for (int p = first; p <= last; ++p) {
        if (printed > 0)
            printer.newPage();
        painter.setFont(titleFont);
        const QFontMetricsF fm(titleFont, &printer);
        const QRectF titleRect(l.area.left(), l.area.top() - gap - fm.height(), l.area.width(), fm.height());
        painter.drawText(titleRect, Qt::AlignHCenter | Qt::AlignBottom, job.title);

        painter.save();
        // The order matters: the move to the text area is in printer pixels, and after scale() the
        // shift up to page p is in document units.
        painter.translate(l.area.topLeft());
        painter.scale(l.scale, l.scale);
        painter.translate(0, -(p - 1) * page.height());
        const QRectF clip(0, (p - 1) * page.height(), page.width(), page.height());
        painter.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = clip;
        // Text without a colour of its own takes the palette's, which would be light under a dark
        // theme.
        ctx.palette.setColor(QPalette::Text, Qt::black);
        l.doc->documentLayout()->draw(&painter, ctx);
        painter.restore();
        ++printed;
        say(QStringLiteral("Ispisivanje (%1)").arg(printed));
    }
    painter.end();
    say(QString());
    return printed;
}

} // namespace zuva::docs
