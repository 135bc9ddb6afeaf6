// zuva_demodb: creates a demo receiving-centre database through the embedded Firebird engine.
#include "core/app/timebase.h"
#include "demodatabase.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;
using zuva::centre::demo::DemoOptions;
using zuva::centre::demo::DemoSummary;

// Checks all options before the database is created. The exit code is 0 on success, 1 when
// creation fails and 2 for a bad or missing option value checked here.
int main(int argc, char **argv)
{
    // Runs before the application object and any date handling, so that everything after it works
    // under the same time zone setting.
    zuva::app::fixProcessTimeZone();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"zuva_demodb"_s);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Stvara demo bazu prijemnog centra ZUVA (Firebird, bez poslužitelja)."_s);
    parser.addHelpOption();
    const QCommandLineOption outOpt(u"out"_s, u"Izlazna datoteka baze (.fdb)."_s, u"datoteka"_s);
    const QCommandLineOption daysOpt(u"days"_s, u"Broj dana podataka do tekućeg sata (zadano 400)."_s, u"N"_s, u"400"_s);
    const QCommandLineOption largeOpt(u"large"_s, u"Velika baza za mjerenja brzine: 200 stanica s podacima, 2 godine, "
                                                  "administrator vidi oko 2000 kanala."_s);
    const QCommandLineOption forceOpt(u"force"_s, u"Prepiši postojeću datoteku."_s);
    const QCommandLineOption seedOpt(u"seed"_s, u"Sjeme generatora (zadano 20090307)."_s, u"S"_s, u"20090307"_s);
    const QCommandLineOption untilOpt(u"until"_s, u"Zadnji sat s podacima, srednjoeuropsko standardno vrijeme "
                                                  "(\"yyyy-MM-dd HH:mm\"); zadano tekući sat."_s, u"termin"_s);
    const QCommandLineOption quietOpt(u"quiet"_s, u"Bez ispisa tijeka."_s);
    const QCommandLineOption adminOpt(u"admin-sifra"_s, u"Lozinka administratora zuvakorisnik (zadano: zadana lozinka programa)."_s,
                                      u"lozinka"_s);
    const QCommandLineOption operatorOpt(u"operater-sifra"_s, u"Lozinka korisnika operater (zadano vodostaj)."_s, u"lozinka"_s);
    parser.addOptions({outOpt, daysOpt, largeOpt, forceOpt, seedOpt, untilOpt, quietOpt, adminOpt, operatorOpt});
    // For --help or an unknown option this call prints its text and ends the process itself, so
    // the code below sees only parsed options.
    parser.process(app);

    DemoOptions options;
    options.out = parser.value(outOpt);
    options.large = parser.isSet(largeOpt);
    options.force = parser.isSet(forceOpt);
    options.quiet = parser.isSet(quietOpt);
    // The passwords are replaced only when given; otherwise the defaults that DemoOptions carries
    // stay in force.
    if (parser.isSet(adminOpt))
        options.adminPassword = parser.value(adminOpt);
    if (parser.isSet(operatorOpt))
        options.operatorPassword = parser.value(operatorOpt);
    bool ok = true;
    // The parser's own default of 400 can't be used here, because value() would return it for
    // --large as well. Testing isSet() lets --large alone mean 730 days, while an explicit --days
    // wins in both variants. When --days is absent no conversion runs and ok stays true.
    options.days = parser.isSet(daysOpt) ? parser.value(daysOpt).toInt(&ok) : (options.large ? 730 : 400);
    if (!ok) {
        err << "GREŠKA: --days mora biti cijeli broj." << Qt::endl;
        return 2;
    }
    // The conversion sets ok afresh. Without --seed it reads the parser's default text, so the
    // same number is used on each run; a negative number is refused.
    options.seed = parser.value(seedOpt).toULongLong(&ok);
    if (!ok) {
        err << "GREŠKA: --seed mora biti cijeli broj." << Qt::endl;
        return 2;
    }
    if (parser.isSet(untilOpt)) {
        options.until = QDateTime::fromString(parser.value(untilOpt), u"yyyy-MM-dd HH:mm"_s);
        if (!options.until.isValid()) {
            err << "GREŠKA: --until se zadaje kao \"yyyy-MM-dd HH:mm\"." << Qt::endl;
            return 2;
        }
        // Cuts to the full hour and relabels the wall clock as UTC without shifting it: 13:45
        // becomes 13:00 UTC. HydroModel::hourIndex counts hours on the same footing.
        options.until = QDateTime(options.until.date(), QTime(options.until.time().hour(), 0), Qt::UTC);
    }
    if (options.out.isEmpty()) {
        err << "GREŠKA: zadajte izlaznu datoteku s --out DATOTEKA.fdb" << Qt::endl;
        // showHelp() ends the process with code 2 and doesn't return, so creation is never reached
        // without an output file.
        parser.showHelp(2);
    }

    QElapsedTimer timer;
    timer.start();
    if (!options.quiet)
        out << "Stvaram demo bazu " << options.out << " (" << options.days << " dana"
            << (options.large ? ", velika varijanta" : "") << ")" << Qt::endl;
    DemoSummary s;
    // An empty text means success. The summary is printed only after that check, so its figures
    // are never shown for a failed run.
    const QString error = zuva::centre::demo::createDemoDatabase(options, &s);
    if (!error.isEmpty()) {
        err << "GREŠKA: " << error << Qt::endl;
        return 1;
    }
    // Quiet mode drops the start line and this summary, but errors still go to the error stream.
    if (!options.quiet) {
        out << "Gotovo za " << QString::number(timer.elapsed() / 1000.0, 'f', 1) << " s." << Qt::endl
            << "  podaci od " << s.first.toString(u"dd.MM.yyyy. HH:mm"_s) << " do " << s.last.toString(u"dd.MM.yyyy. HH:mm"_s)
            << " (srednjoeuropsko standardno vrijeme)" << Qt::endl
            << "  stanica: " << s.stations << ", kanala: " << s.channels << ", mjernih podataka: " << s.readings
            << ", kontrolnih točaka: " << s.controlPoints << ", krivulja: " << s.curves << Qt::endl
            << "  korisnika: " << s.users << ", prava: " << s.rights << ", zapisa evidencije: " << s.logRows
            << ", SMS: " << s.smsRows << ", GPRS poruka: " << s.gprsMessages << ", GPRS veza: " << s.connections << Qt::endl
            << "  korisnici: " << options.adminName << " (administrator), " << options.operatorName << Qt::endl;
    }
    return 0;
}
