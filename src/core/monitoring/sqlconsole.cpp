/*
 * Holds the texts of the SQL console and guards its two ways of running a statement. Each run
 * checks the administrator flag and the kind of statement, passes the text to TZUVA_DM and turns
 * the result into message lines. The kind tests search the text for SELECT and do not parse it, so
 * a statement can fail both: INSERT INTO T SELECT ... has the word, but too far in for a query.
 */
#include "core/monitoring/sqlconsole.h"

#include "core/data/zuvadm.h"

using namespace Qt::Literals::StringLiterals;

namespace zuva::monitoring {

QString consoleInitialStatement()
{
    return u"SELECT \"qtmm_sifra\" as \"Šifra\", \"puno_ime\" as \"Naziv\", \"vlasnik\" as \"Vlasnik\", \"senzor\" as\n"
           u"\"Osjetnik\", \"opis\" as \"Info\"  from STANICE\n"
           u"where \"aktivna\" = 'D'\n"
           u"order by \"puno_ime\""_s;
}

bool isConsoleQuery(const QString &statement)
{
    // Indexes 0 to 7 pass. Leading blanks count, so eight spaces before SELECT are enough to
    // refuse it.
    const qsizetype at = statement.toUpper().indexOf(u"SELECT"_s);
    return at >= 0 && at < 8;
}

bool isConsoleStatement(const QString &statement)
{
    return !statement.toUpper().contains(u"SELECT"_s);
}

QString consoleWarningTitle()
{
    return u"Upozorenje"_s;
}

QString notQueryText()
{
    return u"VAŠ UPIT NIJE \"SELECT\" TIPA I NE MOŽE SE IZVRŠITI"_s;
}

QString notStatementText()
{
    return u"VAŠA SQL KOMANDA JE \"SELECT\" TIPA I NE MOŽE SE IZVRŠITI"_s;
}

QString execQuestionTitle()
{
    return u"UPOZORENJE"_s;
}

QStringList execQuestions()
{
    return {u"IZVRŠNA SQL KOMANDA MOŽE UZROKOVATI NEŽELJENE PROMJENE U BAZI !\r\nNASTAVITI ?"_s,
            u"U BAZI ĆE BITI IZVRŠENE PROMJENE !\r\nNASTAVITI ?"_s};
}

QString notAdministratorText()
{
    return u"SQL komande smije izvršavati samo administrator baze."_s;
}

ConsoleOutcome runConsoleQuery(data::TZUVA_DM &dm, const QString &statement, bool administrator)
{
    ConsoleOutcome out;
    // Detached before the checks, so a refused run does not leave the previous result attached
    // either.
    dm.upit.detach();
    if (!administrator || !isConsoleQuery(statement)) {
        out.refused = true;
        // A refusal for the wrong kind of statement carries no message, only the refused flag.
        if (!administrator)
            out.messages << notAdministratorText();
        return out;
    }
    const data::Result r = dm.ConsoleQuery(statement);
    out.ok = r.ok();
    if (!out.ok)
        out.messages << u"Greška u SQL upitu:"_s << r.text();
    return out;
}

ConsoleOutcome runConsoleStatement(data::TZUVA_DM &dm, const QString &statement, bool administrator)
{
    ConsoleOutcome out;
    if (!administrator || !isConsoleStatement(statement)) {
        out.refused = true;
        if (!administrator)
            out.messages << notAdministratorText();
        return out;
    }
    const data::Result r = dm.ExecSQL(statement);
    out.ok = r.ok();
    if (out.ok)
        out.messages << u"SQL komanda izvršena."_s;
    else
        out.messages << u"Greška pri izvršenju SQL komande:"_s << r.text();
    return out;
}

} // namespace zuva::monitoring
