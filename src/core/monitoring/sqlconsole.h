#pragma once

#include "core/data/result.h"

#include <QString>
#include <QStringList>

namespace zuva::data {
class TZUVA_DM;
}

namespace zuva::monitoring {

// The SQL console of the monitoring window: an administrator's query into the console's dataset
// (dm.upit) or statement run on the database. Running what the administrator types is the point;
// nobody else gets to run anything.

// The statement the console starts with.
QString consoleInitialStatement();

// A query: "SELECT" (any case) occurs and first at or before the eighth character.
bool isConsoleQuery(const QString &statement);
// A statement that changes data: "SELECT" occurs nowhere in it (not even in a string constant).
bool isConsoleStatement(const QString &statement);

QString consoleWarningTitle();        // "Upozorenje"
QString notQueryText();               // "VAŠ UPIT NIJE \"SELECT\" TIPA I NE MOŽE SE IZVRŠITI"
QString notStatementText();           // "VAŠA SQL KOMANDA JE \"SELECT\" TIPA I NE MOŽE SE IZVRŠITI"
QString execQuestionTitle();          // "UPOZORENJE"
QStringList execQuestions();          // the two questions before a statement runs
QString notAdministratorText();       // why a user who is not an administrator gets nothing

// What a run gives the message area and whether the grid has rows to save.
struct ConsoleOutcome
{
    bool refused = false; // not run (not an administrator, or the wrong kind of statement)
    bool ok = false;
    QStringList messages; // lines for the message area
};

// "SQL upit": the kind test is the caller's (it shows the box); an administrator's query goes to
// dm.ConsoleQuery. Failure: "Greška u SQL upitu:" and the error text.
ConsoleOutcome runConsoleQuery(data::TZUVA_DM &dm, const QString &statement, bool administrator);
// "Izvrši SQL" after both questions were answered Yes: "SQL komanda izvršena." or
// "Greška pri izvršenju SQL komande:" and the error text.
ConsoleOutcome runConsoleStatement(data::TZUVA_DM &dm, const QString &statement, bool administrator);

} // namespace zuva::monitoring
