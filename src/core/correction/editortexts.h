#pragma once

#include <QString>

namespace zuva::correction {

// The questions, hints and captions of the station data editor, as the windows show them. The
// core decides when a question is due (see StationDataEditor); the window asks it through the
// prompter and calls the operation only on "Da".
struct Question
{
    QString text;    // lines separated by "\n"
    QString caption; // the box is a Yes/No question
};

namespace texts {

// Bulk operations of "Grafička obrada".
Question setCorrection();     // "IZVRŠITI KOREKCIJU SVIH PODATAKA ZA ZADANI IZNOS ?"
Question setValue();          // "POSTAVITI SVE PODATKE NA ZADANU VRIJEDNOST ?"
Question deleteByRule();      // "OBRISATI SVE PODATKE PO ZADANOM KRITERIJU ?"
Question resetCorrections();  // "POSTAVITI SVE KOREKCIJE PODATAKA NA NULU ?"
Question refreshWithChanges(); // "Osvježi" while something is changed
Question discardAll();        // "Poništi sve promjene" (always asked)
Question analyseWithRepairs(); // before an analysis that may change rows
Question fillFromGraph();
Question fillFromGraphReplacing(); // the second question when existing rows are replaced too
Question fillFromFunction();
Question multiplyGraph(int graph); // graph 1 or 2

// Hints of the controls.
QString hintAddRow();          // "Dodaj podatak u terminu" + "\n" + " 1 sat većem od trenutnog"
QString hintSetCorrection();
QString hintSetValue();
QString hintDeleteLess();
QString hintDeleteGreater();
QString hintDeleteRise();
QString hintResetCorrections();
QString hintDiscardAll();
QString hintRepairOption();    // the five repair options of the analysis
QString hintFillFromGraph();
QString hintReplaceExisting();
QString hintUseFunction();
QString hintFillFromFunction();
QString hintLoadGraph(int graph);
QString hintGraphFromSv(int graph);
QString hintLoadControlPoints();

// Captions and messages.
QString loadFailedText();      // "Greška pri učitavanju podataka"
QString errorCaption();        // "Greška"
QString warningCaption();      // "Upozorenje"
QString rowBeingEditedText();  // an operation while a row is being edited
QString busyText();            // an edit while a save runs

} // namespace texts

} // namespace zuva::correction
