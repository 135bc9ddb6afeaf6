/*
 * Turns a command line into checked export options, then runs the chosen exports one after another
 * for one station channel. Parsing fills IzvozOptions without touching the database; running opens
 * a session from those options, checks the transfer right and hands each kind to ExportCommands
 * with the same target and period. The outcomes are folded into one exit code. A caller has to
 * parse successfully and deal with a help request before running, because the run neither looks at
 * the help flag nor validates the period again.
 */
#include "core/files/izvozcli.h"

#include "core/data/cliarguments.h"
#include "core/data/zuvadm.h"

#include <QDir>
#include <QTextStream>

namespace zuva::files {

namespace {

// Matches exact lower-case names, so the caller lowers and trims first. The word sve is absent
// because it stands for several kinds and is expanded by the parser.
std::optional<ExportKind> kindOf(QStringView name)
{
    if (name == u"sv")
        return ExportKind::SvData;
    if (name == u"sq")
        return ExportKind::SvDischarge;
    if (name == u"xml")
        return ExportKind::XmlData;
    if (name == u"xmlq")
        return ExportKind::XmlDischarge;
    if (name == u"dnevni")
        return ExportKind::DailyReport;
    return std::nullopt;
}

} // namespace

QString izvozUsage()
{
    return QStringLiteral(
        "Upotreba: zuva_izvoz [profil] [BezSSL] [KiRoPass] --stanica S [--kanal 1|2]\n"
        "                     (--godina GGGG | --od D.M.GGGG [--do D.M.GGGG])\n"
        "                     [--izvoz sv,sq,xml,xmlq,dnevni|sve] [--7] [--samo-redovni]\n"
        "                     [--analiza] [--mapa MAPA]\n"
        "\n"
        "Izvozi podatke stanice bez prozora, s postavkama profila programa ZUVA Pregled\n"
        "(lokalna baza ili ZUVA servis) i kao korisnik profila, koji mora imati pravo\n"
        "\"Prebacivanje podataka\".\n"
        "  --stanica S    šifra stanice (qtmm_sifra)\n"
        "  --kanal K      kanal 1 (zadano) ili 2\n"
        "  --godina G     cijela godina (SV datoteke uvijek cijelu godinu početnog datuma)\n"
        "  --od, --do     razdoblje za XML (cijeli dani; bez --do samo jedan dan)\n"
        "  --izvoz        sv = podaci u SV datoteku, sq = protok u SV datoteku,\n"
        "                 xml = podaci u XML datoteku, xmlq = protok u XML datoteku,\n"
        "                 dnevni = dnevni podaci stanice (CSV), sve = prva četiri\n"
        "                 (zadano: sv)\n"
        "  --7            SV datoteka sa 7 mjesta\n"
        "  --samo-redovni dnevni podaci samo iz redovnih podataka (u puni sat)\n"
        "  --analiza      umjesto izvoza analiza podataka kanala za razdoblje (bez\n"
        "                 ispravljanja); izvještaj u datoteku Analiza_*.txt\n"
        "  --mapa MAPA    mapa za datoteke (zadano: \"Datoteke\" uz program)\n"
        "Ispisuje rezultat svakog izvoza u svom retku. Izlazni kod: 0 uspjeh, 1 neki izvoz\n"
        "nije uspio, 2 krivi argumenti ili nepoznat profil, 3 nema veze, 4 korisnik nepoznat\n"
        "ili bez prava, 5 analiza je našla greške. Postavke se samo čitaju, nikad ne\n"
        "mijenjaju.\n");
}

// Resets *o first, so a reused object carries nothing over. The period parts are gathered in
// locals and judged after the whole walk, which makes their order irrelevant: --do may come before
// --od.
bool parseIzvozArguments(const QStringList &arguments, IzvozOptions *o, QString *error)
{
    *o = IzvozOptions{};
    std::optional<int> year;
    std::optional<QDate> from;
    std::optional<QDate> to;
    bool kindsGiven = false;
    const auto fail = [&](const QString &why) {
        *error = why;
        return false;
    };
    const QHash<QString, data::CliSwitch> switches = {
        {QStringLiteral("--7"), data::cliFlag(o->sevenDigit)},
        {QStringLiteral("--samo-redovni"), data::cliFlag(o->regularOnly)},
        {QStringLiteral("--analiza"), data::cliFlag(o->analysis)},
    };
    const auto option = [&](const QString &a, const QString &v) -> QString {
        if (a == u"--stanica") {
            const std::optional<int> s = data::cliNumber(v, 0, 999999);
            if (!s)
                return QStringLiteral("Neispravna šifra stanice: ") + v;
            o->station = *s;
        } else if (a == u"--kanal") {
            const std::optional<int> c = data::cliNumber(v, 1, 2);
            if (!c)
                return QStringLiteral("Kanal mora biti 1 ili 2: ") + v;
            o->channel = *c;
        } else if (a == u"--godina") {
            // The upper bound leaves room for the following year: the SV data query ends at 1
            // January of year + 1, and 9999 still has four digits.
            year = data::cliNumber(v, 1000, 9998);
            if (!year)
                return QStringLiteral("Neispravna godina: ") + v;
        } else if (a == u"--od" || a == u"--do") {
            const std::optional<QDate> d = data::cliDate(v);
            if (!d)
                return QStringLiteral("Neispravan datum: ") + v;
            (a == u"--od" ? from : to) = d;
        } else if (a == u"--izvoz") {
            kindsGiven = true;
            // The default kind goes away as soon as a list is given, and a second --izvoz replaces
            // the list of the first.
            o->kinds.clear();
            for (const QString &name : v.toLower().split(u',', Qt::SkipEmptyParts)) {
                if (name.trimmed() == u"sve") {
                    // Four kinds, without the daily report. A name after sve is added if it is not
                    // there yet, so sve,sv stays at four kinds and sve,dnevni gives five.
                    o->kinds = {ExportKind::SvData, ExportKind::SvDischarge, ExportKind::XmlData, ExportKind::XmlDischarge};
                    continue;
                }
                const std::optional<ExportKind> k = kindOf(name.trimmed());
                if (!k)
                    return QStringLiteral("Nepoznat izvoz: ") + name;
                if (!o->kinds.contains(*k))
                    o->kinds << *k;
            }
            // Reached with an empty value or bare commas, since the split skips empty parts.
            if (o->kinds.isEmpty())
                return QStringLiteral("Nije zadan nijedan izvoz");
        } else if (a == u"--mapa") {
            o->folder = v;
        } else {
            return data::cliUnknownOption(a);
        }
        return {};
    };
    if (!data::walkCliArgumentsInto(arguments, switches, option, o, error))
        return false;
    // Help is accepted without a station or period, so first and last may still be invalid dates
    // here.
    if (o->help)
        return true;
    // -1 is the unset mark; 0 is a station code that the option accepts.
    if (o->station < 0)
        return fail(QStringLiteral("Nije zadana stanica (--stanica)"));
    // The list itself cannot tell whether --izvoz was given, because it starts with SvData; the
    // separate flag can.
    if (o->analysis && kindsGiven)
        return fail(QStringLiteral("--analiza se ne zadaje zajedno s --izvoz"));
    if (year && (from || to))
        return fail(QStringLiteral("Zadaje se ili --godina ili --od/--do"));
    if (year) {
        o->first = QDate(*year, 1, 1);
        o->last = QDate(*year, 12, 31);
    } else if (from) {
        o->first = *from;
        // Without --do the period is a single day: --od 5.3.2024 gives 5 March 2024 as both first
        // and last.
        o->last = to.value_or(*from);
        if (o->last < o->first)
            return fail(QStringLiteral("Završni datum je prije početnog"));
    } else {
        // --do alone also ends here, because an end date without a start makes no period.
        return fail(QStringLiteral("Nije zadana godina (--godina) ni razdoblje (--od)"));
    }
    return true;
}

// The right is checked as part of opening the session, so a caller that gets CliOk can go straight
// to the exports. Line breaks in the refusal become spaces to keep the message on one line.
int openIzvozSession(data::CliSession &session, const IzvozOptions &o, QTextStream &err)
{
    return session.openChecked(o.programArguments, err, [](data::CliSession &s) {
        return s.requireRight(data::kRightTransfer, ExportCommands::noRightText().replace(u'\n', u' '));
    });
}

// One failed export does not stop the others; it turns the final code into CliFailed, which a
// later success does not reset. A missing right reported by an export ends the run at once.
int runIzvoz(const IzvozOptions &o, const IzvozEnvironment &env, QTextStream &out, QTextStream &err)
{
    data::CliSession session(env.session);
    if (const int code = openIzvozSession(session, o, err); code != data::CliOk)
        return code;
    ExportCommands exports(session.dm(), o.folder.isEmpty() ? session.dataFolder().path : o.folder);

    int exit = data::CliOk;
    ExportTarget target;
    target.station = o.station;
    target.channel = o.channel;
    for (ExportKind kind : o.kinds) {
        const ExportResult r = exports.run(kind, session.rights(), target, ExportPeriod{o.first, o.last, o.sevenDigit, o.regularOnly});
        switch (r.outcome) {
        case ExportResult::Outcome::NoRight: // checked above; kept for a rule that may grow
            err << ExportCommands::noRightText().replace(u'\n', u' ') << Qt::endl;
            return data::CliNoLogin;
        case ExportResult::Outcome::NothingSelected:
            break;
        case ExportResult::Outcome::Done:
            out << r.resultText;
            if (!r.resultText.contains(QDir::toNativeSeparators(r.filePath))) // remote mode says "OK."
                out << QStringLiteral(" [") << QDir::toNativeSeparators(r.filePath) << u']';
            out << Qt::endl;
            break;
        case ExportResult::Outcome::Failed:
            out << r.statusText << QStringLiteral(": ") << r.resultText << Qt::endl;
            exit = data::CliFailed;
            break;
        }
    }
    return exit;
}

} // namespace zuva::files
