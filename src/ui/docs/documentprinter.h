#pragma once

#include <QFont>
#include <QString>

#include <functional>

class QPrinter;
class QTextDocument;

namespace zuva::docs {

// Printing a document: 10 mm margins left, right and top, 15 mm at the bottom, and on every page
// the document's title centred just above the text area. The printer's page range (fromPage,
// toPage; 0 for all), copies and collation are honoured.
struct PrintJob
{
    QString title;
    QFont titleFont;
    // Progress texts for the status bar, in order: "Uređinanje stranica...", "Uređivanje stranica
    // (n)" while pages are laid out, "Start...", "Ispisivanje (n)" per page sent, then "".
    std::function<void(const QString &text)> progress;
};

// Sets the margins and the job name "ZUVA Pregled".
void preparePrinter(QPrinter &printer);
// Pages the document takes on the printer's paper.
int pageCount(QPrinter &printer, const QTextDocument &doc);
// Prints (all pages or the printer's range); returns the number of pages printed.
int printDocument(QPrinter &printer, const QTextDocument &doc, const PrintJob &job);

} // namespace zuva::docs
