/*
 * Supplies the Croatian wording of the editor's questions, hints, captions and messages. Each
 * function builds its text anew and keeps no state, so calls may come in any order. Fixed
 * questions go through one helper, while texts naming an additional graph have its number put in
 * at run time. Nothing is decided or changed here; the caller shows the text and acts on the
 * answer.
 */
#include "core/correction/editortexts.h"

namespace zuva::correction::texts {

namespace {

// Both arguments must end in a zero character, as u"" literals do, because fromUtf16 is given no
// length.
Question q(const char16_t *text, const char16_t *caption)
{
    return {QString::fromUtf16(text), QString::fromUtf16(caption)};
}

} // namespace

Question setCorrection()
{
    return q(u"IZVRŠITI KOREKCIJU SVIH PODATAKA ZA ZADANI IZNOS ?", u"Korekcija podataka");
}

Question setValue()
{
    return q(u"POSTAVITI SVE PODATKE NA ZADANU VRIJEDNOST ?", u"Korekcija podataka");
}

Question deleteByRule()
{
    return q(u"OBRISATI SVE PODATKE PO ZADANOM KRITERIJU ?", u"Brisanje podataka");
}

Question resetCorrections()
{
    return q(u"POSTAVITI SVE KOREKCIJE PODATAKA NA NULU ?", u"Poništavanje korekcija");
}

Question refreshWithChanges()
{
    return q(u"SVE IZVRŠENE PROMJENE BIĆE PONIŠTENE\nNASTAVITI ?", u"Ponovno učitavanje");
}

Question discardAll()
{
    return q(u"PONIŠTITI SVE IZVRŠENE PROMJENE\nI PONOVO UČITATI ORIGINALNE PODATKE ?", u"Poništavanje promjena");
}

Question analyseWithRepairs()
{
    return q(u"Za vrijeme analize podaci će možda biti mijenjani, nastaviti ?", u"Upozorenje");
}

// Goes with fillFromGraphStep called without replace, which adds rows only at times that have
// none.
Question fillFromGraph()
{
    return q(u"POPUNITI NEDOSTAJUĆE PODATKE\nPODACIMA DODATNOG GRAFA ?", u"Popunjavanje podataka");
}

// Describes the replace branch of fillFromGraphStep: an existing row takes the graph's value and
// its correction becomes 0.
Question fillFromGraphReplacing()
{
    return q(u"PAŽNJA, I POSTOJEĆI PODACI BIĆE ZAMIJENJENI\nPODACIMA DODATNOG GRAFA, NASTAVITI ?",
             u"Popunjavanje podataka");
}

// Needs no replacing variant, since fillFromFitStep never touches an existing row.
Question fillFromFunction()
{
    return q(u"POPUNITI NEDOSTAJUĆE PODATKE\nPODACIMA KRIVULJE ?", u"Popunjavanje podataka");
}

// Built without q() because the number is filled in at run time: graph 2 gives "... dodatnog grafa
// #2 zadanim iznosom ?". The number is not checked here.
Question multiplyGraph(int graph)
{
    return {QStringLiteral("Pomnožiti vrijednosti dodatnog grafa #%1 zadanim iznosom ?").arg(graph),
            QStringLiteral("Množenje vrijednosti dodatnog grafa")};
}

QString hintAddRow()
{
    return QStringLiteral("Dodaj podatak u terminu\n 1 sat većem od trenutnog");
}

QString hintSetCorrection()
{
    return QStringLiteral("Korigiraj podatak za zadani iznos.");
}

QString hintSetValue()
{
    return QStringLiteral("Postavi podatke na zadanu vrijednost.");
}

QString hintDeleteLess()
{
    return QStringLiteral("Obriši sve podatke MANJE od zadane vrijednosti.");
}

QString hintDeleteGreater()
{
    return QStringLiteral("Obriši sve podatke VEĆE od zadane vrijednosti.");
}

QString hintDeleteRise()
{
    // The spelling is the one users know from the program's earlier versions.
    return QStringLiteral("Obriši sve podatke kojii se od susjednih vrijednosti razlikuju za više od zadane vrijednosti.");
}

QString hintResetCorrections()
{
    return QStringLiteral("Poništi sve korekcije podataka, postavi iznos korekcije na 0.");
}

QString hintDiscardAll()
{
    return QStringLiteral("Poništi sve izvršene promjene i ponovo učitaj podatke iz baze.");
}

QString hintRepairOption()
{
    return QStringLiteral("Ako je aktivno, za vrijeme analize automatski se ispravljaju greške.");
}

// The wording names the first additional graph outright, so it fits only a control that fills from
// that one.
QString hintFillFromGraph()
{
    return QStringLiteral("Popuni nedostajuće podatke koristeći\npodatke prvog dodatnog grafa.");
}

QString hintReplaceExisting()
{
    return QStringLiteral("Prilikom popunjavanja iz dodatnog grafa postojeći\npodaci biće zamijenjeni novima.");
}

QString hintUseFunction()
{
    return QStringLiteral("Koristi polinomnu funkciju za popunjavanje nedostajućih podataka.");
}

QString hintFillFromFunction()
{
    return QStringLiteral("Popuni nedostajuće podatke koristeći krivulju.");
}

QString hintLoadGraph(int graph)
{
    return QStringLiteral("Učitaj dodatni graf #%1 iz satne datoteke ili iz baze.").arg(graph);
}

QString hintGraphFromSv(int graph)
{
    return QStringLiteral("Dodatni graf #%1 se učitava iz satne datoteke.").arg(graph);
}

QString hintLoadControlPoints()
{
    return QStringLiteral("Učitaj kontrolne točke iz datoteke");
}

QString loadFailedText()
{
    return QStringLiteral("Greška pri učitavanju podataka");
}

// loadGraphFromStation writes the same caption as its own literal, so a change here does not reach
// it.
QString errorCaption()
{
    return QStringLiteral("Greška");
}

// The same word is the caption of analyseWithRepairs(), which does not call this function.
QString warningCaption()
{
    return QStringLiteral("Upozorenje");
}

// The text asks the user to repeat the command, so a caller showing it should drop the command,
// not queue it.
QString rowBeingEditedText()
{
    return QStringLiteral("Podatak se upravo uređuje: potvrdite ili odustanite od unosa, pa ponovite naredbu.");
}

QString busyText()
{
    return QStringLiteral("Podaci se upravo spremaju: pričekajte kraj spremanja.");
}

} // namespace zuva::correction::texts
