/*
 * Turns the station tool's command line into StanicaOptions and runs the one action it names:
 * composing and possibly sending a request, showing a parameter block, or decoding station data.
 * parseStanicaArguments has to succeed before runStanica is called, because runRequest
 * dereferences the station option without testing it. Requests and stored blocks first open a
 * session that demands an administrator, while block files and decoding start without one. Results
 * go to out, error texts to err, and the returned number is one of the data::Cli codes.
 */
#include "core/monitoring/stanicacli.h"

#include "core/app/timebase.h"
#include "core/data/cliarguments.h"
#include "core/data/zuvadm.h"
#include "core/monitoring/stanicaoutput.h"
#include "core/station/request.h"
#include "core/station/stationcontacts.h"
#include "core/station/stationrecord.h"

#include <QTextStream>

namespace zuva::monitoring {

using station::RequestKind;

namespace {

// Letter case is ignored. An unknown word gives nullopt, which the parser reports as an error
// instead of falling back to a default channel.
std::optional<station::SendChannelMode> modeOf(const QString &text)
{
    const QString t = text.toLower();
    if (t == u"sms")
        return station::SendChannelMode::Sms;
    if (t == u"gprs")
        return station::SendChannelMode::Gprs;
    if (t == u"auto" || t == u"automatski")
        return station::SendChannelMode::Automatic;
    return std::nullopt;
}

// What is typed into the one-line command field: line breaks cannot be typed there.
QString oneLine(QString text)
{
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

QString noAdministratorText()
{
    return QStringLiteral("Samo administrator smije slati zahtjeve stanici i čitati njene parametre.");
}

int openAsAdministrator(data::CliSession &session, const QStringList &programArguments, QTextStream &err)
{
    // The administrator check is handed to openChecked as a callback together with its refusal
    // text. Callers return any code other than CliOk at once and do not touch the session's data.
    return session.openChecked(programArguments, err,
        [](data::CliSession &s) { return s.requireAdministrator(noAdministratorText()); });
}

int runRequest(const StanicaOptions &o, const StanicaEnvironment &env, QTextStream &out, QTextStream &err)
{
    data::CliSession session(env.session);
    if (const int code = openAsAdministrator(session, o.programArguments, err); code != data::CliOk)
        return code;
    // A reference into the session, which therefore has to live until the end of the function.
    data::TZUVA_DM &dm = session.dm();
    station::StationCommandRecord record;
    QString error;
    // The station can be dereferenced because the parser refuses a request without --stanica.
    if (!station::loadStationRecord(dm, dm.Stanice, *o.station, &record, &error)) {
        err << error << Qt::endl;
        return data::CliFailed;
    }

    // The dialog's fields as it fills them for the kind, then what the options name.
    const QDate today = app::localToday();
    station::RequestInputs inputs = station::requestDefaults(o.kind, today, session.params());
    // One --datum option serves two fields: the first day for DaysFromDate, the request's own date
    // for the other kinds.
    if (o.date)
        (o.kind == RequestKind::DaysFromDate ? inputs.fromDate : inputs.date) = *o.date;
    if (o.dayCount)
        inputs.dayCount = *o.dayCount;
    inputs.channel = o.channel;
    // The preset has to be applied before the command is composed, since it works on the GPRS
    // values in inputs. Without --operater the values from requestDefaults stay.
    if (o.preset) {
        inputs.preset = *o.preset;
        station::applyOperatorPreset(inputs.preset, session.params().stationLink, inputs.gprs);
    }
    // The same today is used for the defaults and for composing, so a run across midnight cannot
    // mix two dates in one command.
    QString command = station::composeRequest(inputs, record, session.params().stationLink, today);
    // For these two kinds the composed text is only the beginning and the operator's text follows
    // it. With other kinds --komanda has no effect.
    if (o.kind == RequestKind::ManualCommand || o.kind == RequestKind::TelitCommand)
        command += oneLine(o.command);
    // Printed before the decision to send, so a run without --posalji shows the command and ends
    // with success, leaving the station and the queue alone.
    out << command << Qt::endl;
    if (!o.send)
        return data::CliOk;
    // Tested only when sending: an empty command may be printed but not sent.
    if (command.isEmpty()) {
        err << QStringLiteral("Nema naredbe za slanje (--komanda).") << Qt::endl;
        return data::CliBadArguments;
    }

    // One clock reading serves both the contact lookup and the sending, so the two judge the age
    // of a contact from the same moment.
    const QDateTime now = app::localNow();
    station::SendRequest request;
    request.kind = o.kind;
    request.command = command;
    request.fromDate = inputs.fromDate;
    request.dayCount = inputs.dayCount;
    request.mode = o.mode;
    request.alwaysQueueGprs = o.alwaysQueueGprs;
    const station::StationContacts contacts
        = station::loadStationContacts(dm, record.stationCode, record.xvdCode, now).contacts;
    // Running the tool with --posalji is the user's yes to the dialog's question.
    const station::SendOutcome sent = station::sendRequest(
        dm, dm.Stanice, 0, record, request, contacts, now, [](const QString &, const QString &) { return true; });
    // The log is printed before the outcome is judged, so a failed send shows its lines too.
    for (const QString &line : sent.log)
        out << line << Qt::endl;
    // No route means neither channel could be chosen, so nothing went out. The user can force one
    // with --veza.
    if (sent.route == station::Route::None) {
        err << QStringLiteral("Stanica se nije javila ni GPRS vezom ni SMS porukom u zadnjih 13 sati; zahtjev nije "
                              "poslan (zadajte --veza sms ili --veza gprs).")
            << Qt::endl;
        return data::CliFailed;
    }
    // A statement that exists but was not queued counts as failure. No text is added here, so the
    // log lines above are the explanation the user gets.
    if (!sent.statement.isEmpty() && !sent.queued)
        return data::CliFailed;
    if (sent.refused)
        return data::CliFailed;
    // Reached only after the other failures are ruled out. A log line is taken as a sign that
    // something was done, so only a send that was neither forwarded nor logged fails here.
    if (!sent.forwarded && sent.log.isEmpty()) {
        err << QStringLiteral("Stanica je na vezi, ali servis nije proslijedio zahtjev.") << Qt::endl;
        return data::CliFailed;
    }
    return data::CliOk;
}

} // namespace

QString stanicaUsage()
{
    // The ranges and defaults quoted in this text are not read by the parser, which has limits of
    // its own, so a changed limit has to be altered in both places.
    return QStringLiteral(
        "Upotreba:\n"
        "  zuva_stanica [profil] [BezSSL] [KiRoPass] --stanica S --zahtjev K [--datum D.M.GGGG]\n"
        "               [--dana N] [--kanal 0|1|2] [--operater 0-4] [--komanda TEKST]\n"
        "               [--posalji [--veza sms|gprs|auto] [--uvijek-spremi]]\n"
        "  zuva_stanica --blok DATOTEKA [--json] [--spremi DATOTEKA]\n"
        "  zuva_stanica [profil] --stanica S --blok-iz-baze [--json] [--spremi DATOTEKA]\n"
        "  zuva_stanica --dekodiraj TEKST [--json]\n"
        "  zuva_stanica --dekodiraj-datoteku DATOTEKA [--stanica S] [--kanala 1|2] [--json]\n"
        "\n"
        "Zahtjev stanici (kao prozor \"Slanje zahtjeva stanici\"), s postavkama profila programa\n"
        "ZUVA Pregled i kao korisnik profila, koji mora biti administrator:\n"
        "  --zahtjev K     0 dojava podataka, 1 konfiguracija, 2 GPRS parametri,\n"
        "                  3 sinhronizacija vremena, 4 broj dana od datuma, 5 nova verzija programa,\n"
        "                  6 reprogramiranje, 7 ručna komanda, 8 ime i vlasnik, 9 Telit komanda\n"
        "  --datum D       datum zahtjeva 0 (zadano danas) ili početni datum zahtjeva 4\n"
        "                  (zadano prije mjesec dana)\n"
        "  --dana N        broj dana za zahtjev 4 (zadano 7)\n"
        "  --kanal C       0 oba kanala (zadano), 1 prvi, 2 drugi\n"
        "  --operater P    GPRS operater: 0 T-Mobile (zadano), 1 VIP (poslovni), 2 VIP (Internet),\n"
        "                  3 Eronet, 4 Tele2\n"
        "  --komanda T     tekst koji se upisuje iza početka ručne (7) ili Telit (9) komande\n"
        "  --posalji       pošalji zahtjev (stanici na vezi preko servisa, inače u red za slanje)\n"
        "  --veza V        sms, gprs ili auto (zadano: po zadnjoj vezi stanice)\n"
        "  --uvijek-spremi GPRS poruku spremi u red i kad je stanica na vezi\n"
        "Ispisuje naredbu u jednom retku, a uz --posalji i zapis slanja.\n"
        "\n"
        "Blok parametara (768 bajta, .EEP/.BIN ili Base64 tekst) čitljivo, s oba CRC-a:\n"
        "  --blok D        iz datoteke (bez profila i veze)\n"
        "  --blok-iz-baze  zapisani blok stanice S (administrator)\n"
        "  --spremi D      zapiši blok kao urednik parametara (stalna polja, novi CRC)\n"
        "\n"
        "Dekodiranje podataka stanice, kao u evidenciji rada prijemnog centra (bez profila i veze):\n"
        "  --dekodiraj T           dnevni zapis u tekstualnom obliku\n"
        "  --dekodiraj-datoteku D  dnevni zapis, GPRS poruka s podacima (128 bajta) ili lista\n"
        "                          blokova (268 bajta po bloku)\n"
        "  --stanica S, --kanala K šifra stanice (zadano: iz prvog zapisa) i broj kanala (zadano 2)\n"
        "\n"
        "  --json          ispis u JSON obliku\n"
        "Izlazni kod: 0 uspjeh, 1 greška (zahtjev nije poslan, blok ili zapis nije ispravan),\n"
        "2 krivi argumenti ili nepoznat profil, 3 nema veze, 4 korisnik nepoznat ili nije\n"
        "administrator. Postavke se samo čitaju, nikad ne mijenjaju.\n");
}

// Works in two steps: the walk over the arguments fills *o through the lambdas below, then the
// combinations are checked once all options are known, so their order on the command line does not
// matter. *o is reset first and nothing from an earlier call survives. After a false return its
// content may be partly filled and should not be used.
bool parseStanicaArguments(const QStringList &arguments, StanicaOptions *o, QString *error)
{
    *o = StanicaOptions{};
    // Needed only for the checks below. runStanica tells the two block sources apart by whether
    // blockFile is empty.
    bool fromDatabase = false;
    std::optional<int> kind;
    // Returns false so that a check can set the error text and leave in one statement.
    const auto fail = [&](const QString &why) {
        *error = why;
        return false;
    };
    const auto setAction = [&](StanicaAction action) {
        // Repeating the same action is accepted here, so --blok together with --blok-iz-baze
        // passes and is caught by the later check. Two different actions, such as --zahtjev and
        // --dekodiraj, are refused at once.
        if (o->action != StanicaAction::None && o->action != action)
            return fail(QStringLiteral("Zadaje se samo jedno od --zahtjev, --blok/--blok-iz-baze, --dekodiraj"));
        o->action = action;
        return true;
    };
    // Adapts setAction to what the callbacks return: empty text for success, the error text
    // otherwise.
    const auto action = [&](StanicaAction a) { return setAction(a) ? QString() : *error; };
    const QHash<QString, data::CliSwitch> switches = {
        {QStringLiteral("--json"), data::cliFlag(o->json)},
        {QStringLiteral("--posalji"), data::cliFlag(o->send)},
        {QStringLiteral("--uvijek-spremi"), data::cliFlag(o->alwaysQueueGprs)},
        {QStringLiteral("--blok-iz-baze"), [&] {
             fromDatabase = true;
             return action(StanicaAction::Block);
         }},
    };
    // Handles one option and its value. The empty string at the end means the option was accepted;
    // any other text is the error to show.
    const auto option = [&](const QString &a, const QString &v) -> QString {
        if (a == u"--stanica") {
            const std::optional<int> s = data::cliNumber(v, 0, 999999);
            if (!s)
                return QStringLiteral("Neispravna šifra stanice: ") + v;
            o->station = *s;
        } else if (a == u"--zahtjev") {
            kind = data::cliNumber(v, 0, station::RequestKindCount - 1);
            if (!kind)
                return QStringLiteral("Vrsta zahtjeva mora biti od 0 do 9: ") + v;
            // The number was limited to 0 to RequestKindCount - 1 just above, which is what allows
            // the result to be dereferenced without a test.
            o->kind = *station::requestKindFromIndex(*kind);
            return action(StanicaAction::Request);
        } else if (a == u"--datum") {
            o->date = data::cliDate(v);
            if (!o->date)
                return QStringLiteral("Neispravan datum: ") + v;
        } else if (a == u"--dana") {
            o->dayCount = v; // the dialog's rule for what is not a number or out of range
        } else if (a == u"--kanal") {
            const std::optional<int> c = data::cliNumber(v, 0, 2);
            if (!c)
                return QStringLiteral("Kanal mora biti 0, 1 ili 2: ") + v;
            // The cast checks nothing, so the limits 0 to 2 given to cliNumber must stay in step
            // with the values of ChannelChoice. The operator preset below depends on its range
            // check in the same way.
            o->channel = station::ChannelChoice(*c);
        } else if (a == u"--operater") {
            const std::optional<int> p = data::cliNumber(v, 0, station::OperatorPresetCount - 1);
            if (!p)
                return QStringLiteral("Operater mora biti od 0 do 4: ") + v;
            o->preset = station::OperatorPreset(*p);
        } else if (a == u"--komanda") {
            o->command = v;
        } else if (a == u"--veza") {
            const auto m = modeOf(v);
            if (!m)
                return QStringLiteral("Veza mora biti sms, gprs ili auto: ") + v;
            o->mode = *m;
        } else if (a == u"--blok") {
            o->blockFile = v;
            return action(StanicaAction::Block);
        } else if (a == u"--spremi") {
            o->saveTo = v;
        } else if (a == u"--dekodiraj") {
            o->decodeText = v;
            return action(StanicaAction::Decode);
        } else if (a == u"--dekodiraj-datoteku") {
            o->decodeFile = v;
            return action(StanicaAction::Decode);
        } else if (a == u"--kanala") {
            const std::optional<int> c = data::cliNumber(v, 1, 2);
            if (!c)
                return QStringLiteral("Broj kanala mora biti 1 ili 2: ") + v;
            o->channels = *c;
        } else {
            return data::cliUnknownOption(a);
        }
        return {};
    };
    if (!data::walkCliArgumentsInto(arguments, switches, option, o, error))
        return false;
    // Help skips the remaining checks, so action and station may still be unset. The caller has to
    // look at help before running anything.
    if (o->help)
        return true;
    switch (o->action) {
    case StanicaAction::None:
        return fail(QStringLiteral("Nije zadano što treba učiniti (--zahtjev, --blok, --blok-iz-baze, --dekodiraj)"));
    case StanicaAction::Request:
        if (!o->station)
            return fail(QStringLiteral("Nije zadana stanica (--stanica)"));
        break;
    case StanicaAction::Block:
        // Both options set the same action, so this is the place where the pair is refused.
        if (fromDatabase && !o->blockFile.isEmpty())
            return fail(QStringLiteral("Zadaje se ili --blok ili --blok-iz-baze"));
        // A block file needs no station, but a stored block is found by its station code.
        if (fromDatabase && !o->station)
            return fail(QStringLiteral("Nije zadana stanica (--stanica)"));
        break;
    case StanicaAction::Decode:
        if (!o->decodeText.isEmpty() && !o->decodeFile.isEmpty())
            return fail(QStringLiteral("Zadaje se ili --dekodiraj ili --dekodiraj-datoteku"));
        break;
    }
    // Refused so that nobody believes something was sent. --veza and --uvijek-spremi are not tied
    // to --posalji here; without it runRequest returns before it reads them.
    if (o->send && o->action != StanicaAction::Request)
        return fail(QStringLiteral("--posalji ide samo uz --zahtjev"));
    if (!o->saveTo.isEmpty() && o->action != StanicaAction::Block)
        return fail(QStringLiteral("--spremi ide samo uz --blok ili --blok-iz-baze"));
    return true;
}

int runStanica(const StanicaOptions &o, const StanicaEnvironment &env, QTextStream &out, QTextStream &err)
{
    switch (o.action) {
    case StanicaAction::Request:
        return runRequest(o, env, out, err);
    case StanicaAction::Block: {
        // Handled before a session is opened, so reading a block from a file does not depend on a
        // profile, a connection or an administrator. The session is opened only for a block stored
        // in the database.
        if (!o.blockFile.isEmpty())
            return showBlockFile(o, env.session, out, err);
        data::CliSession session(env.session);
        if (const int code = openAsAdministrator(session, o.programArguments, err); code != data::CliOk)
            return code;
        return showStoredBlock(o, session, out, err);
    }
    case StanicaAction::Decode:
        // Decoding gets just the options and the two streams, with no session settings.
        return showDecoded(o, out, err);
    case StanicaAction::None:
        break;
    }
    // Reached for None, which the parser lets through only together with help.
    return data::CliBadArguments;
}

} // namespace zuva::monitoring
