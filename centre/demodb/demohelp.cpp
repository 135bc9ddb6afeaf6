// The shared help documents of the demo: what each window shows and how it is used, one topic per
// window or tab (the numbers the windows' "Pomoć" buttons open).
#include "demowriter.h"

using namespace Qt::Literals::StringLiterals;

namespace zuva::centre::demo {

namespace {

// One row of the help table below. Both texts are pointers to zero-terminated UTF-16 literals that
// live as long as the program, so an entry owns nothing and nothing has to be freed. The rows are
// read in writeHelpDocuments, which turns each of them into one row of DOKUMENTACIJA.
struct HelpDocument
{
    // Stored as the ID of the document. The numbers are distinct but have gaps, and neighbouring
    // ones belong together: 20, 21 and 22 are three parts of the station data window. Renumbering
    // an entry cuts it off from the window that opens it. The administrator's note in
    // writeQueueAndDocuments uses 110 as well, the number of the rating curve topic here, so the
    // two have to be changed together.
    int topic;
    // Plain text without markup. It is stored as it stands in NASLOV, while documentOf escapes it
    // for the page, so an entity such as &amp; written here would show up literally in both
    // places.
    const char16_t *title;
    // Goes into the page unescaped, so tags must be balanced and a literal < or & in the text has
    // to be written as an entity. Headings inside a body start at h3, because documentOf already
    // puts the title above it as h2. Each line of a body is a separate literal that the compiler
    // joins without adding a space, so the space between two words must be inside one of them.
    const char16_t *body;
};

// Bodies are HTML fragments; the title is the document's heading.
const HelpDocument kHelp[] = {
    {0, u"ZUVA Pregled",
     u"<p><b>ZUVA Pregled</b> je prozor korisnika prema prijemnom centru sustava ZUVA: prikazuje zadnje podatke "
     u"mjernih stanica, tablice i grafove vodostaja, protoka, napona i temperature, izvozi podatke u datoteke i "
     u"omogućuje ispravljanje izmjerenih podataka.</p>"
     u"<h3>Glavni prozor</h3><ul>"
     u"<li><b>Pregled podataka</b> – zadnji podatak svake stanice i kanala koje smijete vidjeti.</li>"
     u"<li><b>Tabela podataka</b> – satni podaci izabranih stanica za vremenski raspon prikaza.</li>"
     u"<li><b>Graf podataka</b> – isti podaci na grafu, do četiri grafa.</li>"
     u"<li><b>Konfiguracija prikaza</b> – koje stanice, kanali, raspon i mjerila se prikazuju.</li>"
     u"<li><b>Korisnik/Dojava</b> – vaši podaci i postavke SMS i e-mail dojave.</li></ul>"
     u"<h3>Pomoć</h3><p>Izbornik <b>Pomoć</b> glavnog prozora otvara uputu za karticu na kojoj se nalazite, a tipka "
     u"<b>Pomoć</b> svakog prozora uputu za taj prozor. Uz svaku uputu možete voditi i svoje bilješke: izaberite "
     u"<b>Korisničke napomene</b> u prozoru dokumentacije, upišite tekst i spremite ga tipkom "
     u"<b>Spremi izvršene promjene u bazu</b>. Napomene vidite samo vi.</p>"},
    {1, u"Pregled podataka",
     u"<p>Tablica prikazuje po jedan redak za svaki kanal svake stanice koju smijete vidjeti, sa zadnjim primljenim "
     u"podatkom: termin, vodostaj (<b>Podatak</b>), apsolutnu razinu iznad mora, protok, napon napajanja, "
     u"temperaturu, prirast i zadnji alarm.</p>"
     u"<h3>Boje</h3><ul>"
     u"<li>Crveni <b>termin</b>: stanica se nije javila više od 8 sati.</li>"
     u"<li>Crveni <b>alarm</b>: alarm u zadnjih 8 sati.</li>"
     u"<li>Crveni <b>napon</b>: baterija stanice je slaba.</li>"
     u"<li>Svijetloplava pozadina: drugi kanal stanice; ružičasta: tip koji počinje slovom K.</li>"
     u"<li>Žuta pozadina: neaktivna stanica (prikazuju se uz izbornik <i>Vidi neaktivne stanice</i>).</li></ul>"
     u"<h3>Rad s tablicom</h3><ul>"
     u"<li>Klik na redak puni panel s podacima stanice i crta mali graf kanala za vremenski raspon prikaza.</li>"
     u"<li>Klik na naslov stupca razvrstava tablicu (napon od najslabijeg, alarm i protok od najvećeg).</li>"
     u"<li><b>Traži:</b> pronalazi stanicu po šifri ili imenu.</li>"
     u"<li>Dvoklik na redak dodaje kanal u <b>Prozor grafova</b> za usporedbu više stanica.</li>"
     u"<li><b>Filtrirati po grupi stanica</b> ograničava tablicu na izabranu grupu.</li></ul>"
     u"<p>Izabrana stanica je ujedno stanica za krivulje protoka, izvoz podataka i dnevne podatke.</p>"},
    {2, u"Tabela podataka",
     u"<p>Satni podaci stanica označenih za prikaz u <b>Konfiguraciji prikaza</b>, za vremenski raspon prikaza. "
     u"Za svaku stanicu i kanal prikazuje se stupac vodostaja, a kad stanica ima krivulju i uključen je "
     u"<b>Prikaz protoka</b>, i stupac protoka.</p><ul>"
     u"<li>Sat 24 je ponoć kojom dan završava.</li>"
     u"<li>Vrijednosti iznad granica redovne i izvanredne obrane obojene su bojama granica.</li>"
     u"<li><b>Osvježi prikaz</b> ponovno učitava podatke iz baze.</li>"
     u"<li><b>Spremi tabelu</b> sprema tablicu u CSV datoteku (razdjelnik ; i decimalna točka) koju otvara Excel.</li></ul>"
     u"<p>Izvanredni podaci (izvan punog sata) prikazuju se kad je uključen <b>Prikaz vanrednih podataka</b>.</p>"},
    {3, u"Graf podataka",
     u"<p>Do četiri grafa (plavi, crveni, zeleni, ljubičasti) sa stanicama koje su u konfiguraciji pridružene grafu. "
     u"Osi se postavljaju automatski ili prema mjerilu i granicama iz konfiguracije.</p><ul>"
     u"<li>Kotačić miša povećava ili smanjuje vremensku os, a povlačenjem mišem graf se pomiče.</li>"
     u"<li>Zadržavanjem miša na točki vidi se termin i vrijednost.</li>"
     u"<li><b>Ispis grafa</b> ispisuje graf s naslovom i legendom; <b>Spremi graf</b> ga sprema kao PDF, PNG ili SVG.</li>"
     u"<li>Crte granica redovne i izvanredne obrane prikazuju se kad je uključen <b>Prikaz graničnih vrijednosti</b>.</li></ul>"},
    {4, u"Konfiguracija prikaza",
     u"<p>Ovdje birate što se prikazuje u tablici i na grafu.</p><ul>"
     u"<li>Popis stanica: kvačica uključuje stanicu i kanal u prikaz, a stupac <b>Graf</b> određuje na kojem je "
     u"grafu. <b>Min</b> i <b>Maks</b> ograničavaju os, <b>Pomak</b> pomiče krivulju.</li>"
     u"<li><b>Vremenski raspon prikaza</b>: početni i završni termin vrijede za tablicu i graf; "
     u"<b>Primjeni izbor datuma</b> ih primjenjuje.</li>"
     u"<li><b>Tip prikaza vrijednosti</b>: podatak, apsolutna razina ili protok; opcije prikaza vanrednih "
     u"podataka, oznaka i naslova grafa.</li>"
     u"<li><b>Spremi konfiguraciju</b> sprema postavke u bazu: uz korisnika, ili uz grupu stanica kad je "
     u"uključeno <b>Filtrirati po grupi stanica</b>.</li></ul>"},
    {5, u"Korisnik i dojava",
     u"<p>Podaci korisnika (ime, telefon, e-mail, adresa, komentar) i postavke dojave. Dojava šalje SMS ili e-mail "
     u"kad stanica prijeđe postavljene granice ili prirast, u satima izabranim maskom sati.</p><ul>"
     u"<li>Za svaku stanicu upišite granice i prirast te uključite dojavu.</li>"
     u"<li>Administrator vidi i prava korisnika: pristup bazi, web pregled, prebacivanje podataka (izvoz) i dojavu.</li>"
     u"<li>Promjene se spremaju tipkom za spremanje zapisa korisnika.</li></ul>"},
    {10, u"Prozor grafova",
     u"<p>Usporedba više stanica na jednom grafu, npr. praćenje vodnog vala niz rijeku.</p><ul>"
     u"<li>Kanal se dodaje dvoklikom na redak u <b>Pregledu podataka</b>; <b>Pokaži cijelu grupu</b> dodaje sve "
     u"stanice aktivne grupe.</li>"
     u"<li>Do 64 krivulje; sve su iste vrste (vodostaj, apsolutna razina ili protok), na najviše tri osi po jedinici.</li>"
     u"<li>Kvačica u legendi skriva ili prikazuje krivulju; <b>Obriši sve</b> briše sve grafove.</li>"
     u"<li><b>Ispis grafa</b> i <b>Spremi graf</b> ispisuju ili spremaju graf.</li></ul>"},
    {11, u"Prozor grafova – tablica",
     u"<p>Satne vrijednosti svih krivulja prozora grafova u jednoj tablici, jedan stupac po krivulji. "
     u"<b>Spremi tabelu</b> sprema je u CSV datoteku.</p>"},
    {20, u"Podaci stanice – podaci",
     u"<p>Podaci izabranog kanala za izabrani raspon, redak po satu. Ovdje se podaci pregledavaju i ispravljaju.</p><ul>"
     u"<li>Vrijednost i korekcija mogu se mijenjati izravno u tablici; <b>Dodaj podatak</b> dodaje nedostajući sat.</li>"
     u"<li><b>Početni termin</b>, <b>Završni termin</b> i <b>Osvježi</b> biraju raspon; <b>Cijela godina</b> učitava godinu.</li>"
     u"<li>Kontrolne točke (ručna očitanja vodomjera) prikazane su u posebnoj tablici i na grafu.</li>"
     u"<li>Promjene se spremaju u bazu tek pri izlasku iz prozora, nakon potvrde.</li></ul>"},
    {21, u"Podaci stanice – grafička obrada",
     u"<p>Graf podataka kanala s alatima za ispravljanje. Mišem označite dio grafa, a zatim:</p><ul>"
     u"<li><b>Postavi korekciju</b> dodaje upisani iznos označenim podacima.</li>"
     u"<li><b>Obriši podatke</b> briše podatke manje ili veće od iznosa ili s prevelikim prirastom.</li>"
     u"<li><b>Poništi korekcije</b> i <b>Poništi sve promjene</b> vraćaju stanje iz baze.</li>"
     u"<li>Dodatni graf iz SV datoteke ili druge stanice, pomaknut i skaliran, popunjava nedostajuće sate; "
     u"polinom kroz vidljive točke također može popuniti praznine.</li></ul>"
     u"<p>Svaka operacija je jedan korak koji se može vratiti.</p>"},
    {22, u"Podaci stanice – analiza",
     u"<p>Analiza podataka traži nedostajuće sate, skokove, vrijednosti izvan granica i podatke koji odstupaju od "
     u"kontrolnih točaka, te predlaže ispravke. Izabrane ispravke se primjenjuju na podatke prozora i spremaju "
     u"pri izlasku.</p>"},
    {30, u"Parametri stanice",
     u"<p>Osnovni podaci mjerne stanice: šifra, naziv, vodotok, kota nule, broj kanala, decimale i jedinice, "
     u"granice i parametri dojave. Administrator mijenja i šifru, telefonski broj i tip elektronike.</p>"},
    {40, u"Parametri rada stanice",
     u"<p>Parametri rada XVD stanice kako ih je stanica poslala (blok od 768 bajta): interval mjerenja i dojave, "
     u"telefonski brojevi i GPRS veza. Izmijenjeni parametri šalju se stanici kao naredba.</p>"},
    {60, u"Grupe stanica",
     u"<p>Grupe stanica korisnika, npr. sve stanice jednog sliva. Grupa se koristi za filtriranje pregleda i za "
     u"prikaz cijele grupe u prozoru grafova. <b>Dodaj</b> i <b>Izbaci</b> mijenjaju članove grupe.</p>"},
    {70, u"Zahtjev stanici",
     u"<p>Sastavljanje naredbe za stanicu: sinkronizacija vremena, zahtjev podataka od datuma, GPRS konfiguracija. "
     u"Naredba se šalje odmah preko servisa ili se sprema u red poruka prijemnog centra.</p>"},
    {80, u"Izbor dodatne stanice",
     u"<p>Izaberite stanicu čiji će se podaci prikazati kao dodatni graf u obradi podataka. Popis se može "
     u"razvrstati po šifri ili po imenu.</p>"},
    {90, u"Evidencija rada prijemnog centra",
     u"<p>Zapisi prijemnog centra: primljeni SMS i GPRS podaci, alarmi, slanje naredbi i učitavanje SEBA "
     u"podataka, za izabrani raspon i stanicu.</p>"},
    {91, u"Statistika prijemnog centra",
     u"<p>Dnevna statistika prijemnog centra: broj primljenih podataka, SMS poruka i GPRS prijava po danu i "
     u"stanici. Dani bez podataka stanice upućuju na kvar veze ili stanice.</p>"},
    {100, u"Dnevni podaci stanice",
     u"<p>Dnevni pregled izabrane stanice za vremenski raspon prikaza: po danu najveća vrijednost s terminom, "
     u"srednja vrijednost, najmanja vrijednost s terminom i broj podataka, za vodostaj i protok, te dnevni "
     u"volumen.</p><ul>"
     u"<li><b>Obradi</b> računa pregled za izabrane datume.</li>"
     u"<li><b>Uzmi u obzir samo redovne podatke</b> računa samo s podacima u puni sat.</li>"
     u"<li><b>Spremi u datoteku</b> sprema pregled u datoteku s razdjelnikom ;.</li></ul>"},
    {110, u"Krivulje protoka",
     u"<p>Krivulja protoka pretvara vodostaj H u protok Q. Svaka krivulja vrijedi od početka do kraja važenja i "
     u"između razina H1 i H2; tip krivulje određuje formulu s koeficijentima A, B, C i D.</p><ul>"
     u"<li>H1 i H2 su u cm, H u formuli u m, Q u m³/s.</li>"
     u"<li>Navigator dodaje, mijenja i briše krivulje; <b>Spremi promjene</b> ih sprema u bazu.</li>"
     u"<li>Krivulje se ne smiju preklapati u vremenu i razini.</li></ul>"},
    {120, u"Dodavanje stanice korisniku",
     u"<p>Lijevo su stanice korisnika, desno raspoložive stanice. <b>Dodaj</b> daje korisniku izabranu stanicu, "
     u"<b>Izbaci</b> mu je oduzima.</p>"},
};

// Wraps a body fragment into a complete page. The title is used twice, for the page title and for
// the visible heading, and is escaped both times; the body is inserted once, exactly as given. The
// caller therefore passes a plain title but finished HTML for the body.
QString documentOf(const QString &title, const QString &body)
{
    // The document as the documentation window stores it: UTF-8 HTML in Base64.
    const QString html = u"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>"_s + title.toHtmlEscaped()
        + u"</title></head><body><h2>"_s + title.toHtmlEscaped() + u"</h2>"_s + body + u"</body></html>"_s;
    // The text is turned into UTF-8 bytes first, because Base64 works on bytes and the page
    // declares utf-8 as its charset; a letter such as č takes two of them. The encoded result is
    // pure ASCII, so fromLatin1 loses nothing. Every 3 bytes become 4 characters: a page of 3000
    // bytes takes 4000 in the column.
    return QString::fromLatin1(html.toUtf8().toBase64());
}

} // namespace

// Writes the table in its own order, one row per topic, and stops at the first insert that fails.
// The rows written before that are not undone here; the error text goes back to the caller, and
// createDemoDatabase deletes the whole file when an error reaches it.
QString DemoWriter::writeHelpDocuments()
{
    // Matched by position with the value list in the loop, so a column added or moved here needs
    // the same change there.
    const QStringList columns = {u"VLASNIK"_s, u"ID"_s, u"KORISNIK"_s, u"NASLOV"_s, u"TEKST"_s};
    // The array takes its size from its initializer, so a new topic needs only a new entry and no
    // count to be updated.
    for (const HelpDocument &d : kHelp) {
        // Reads up to the terminating zero. The same string then serves the NASLOV column and the
        // page, so the title in a list and the heading in the document cannot differ.
        const QString title = QString::fromUtf16(d.title);
        // Owner and user are both -999, the mark of a shared document, where the administrator's
        // private note carries AdminCode in these two columns. The title is stored readable, but
        // the page goes in encoded. When insert returns false, the reason is in m_error.
        if (!insert(u"DOKUMENTACIJA"_s, columns, {-999, d.topic, -999, title, documentOf(title, QString::fromUtf16(d.body))}))
            return m_error;
        // Counted only after the insert succeeded. writeQueueAndDocuments adds its note to the
        // same counter, so the 21 topics and that note together make 22.
        ++m_summary.documents;
    }
    // An empty text means success, as in the other write methods.
    return {};
}

} // namespace zuva::centre::demo
