/*
 * Runs one command-line analysis from login to exit code. A session is opened, analyseStation
 * reads and checks the rows, the report is saved, and a summary line goes to out. Each failure on
 * the way ends the run with its own code, so the summary appears only once the report has been
 * written.
 */
#include "core/correction/izvozanalysis.h"

#include "core/correction/stationanalysis.h"
#include "core/data/clisession.h"

#include <QDir>
#include <QTextStream>

namespace zuva::correction {

int runIzvozAnalysis(const files::IzvozOptions &o, const files::IzvozEnvironment &env, QTextStream &out,
                     QTextStream &err)
{
    data::CliSession session(env.session);
    // The session's code is passed on unchanged, which lets a failed login be told apart from a
    // failed analysis.
    if (const int code = files::openIzvozSession(session, o, err); code != data::CliOk)
        return code;
    const StationAnalysis a = analyseStation(session.dm(), o.station, o.channel, o.first, o.last);
    if (!a.loaded) {
        err << a.error << Qt::endl;
        return data::CliFailed;
    }
    const QString folder = o.folder.isEmpty() ? session.dataFolder().path : o.folder;
    const QString path = QDir(folder).absoluteFilePath(analysisReportFileName(o.station, o.channel, o.first, o.last));
    QString error;
    // mkpath also succeeds when the folder already exists, so repeated runs into the same folder
    // go straight to saving.
    if (!QDir().mkpath(folder))
        error = QStringLiteral("mapa ") + QDir::toNativeSeparators(folder) + QStringLiteral(" se ne može napraviti");
    else
        error = saveAnalysisReport(path, a.result.report);
    if (!error.isEmpty()) {
        err << QStringLiteral("Izvještaj analize nije zapisan: ") << error << Qt::endl;
        return data::CliFailed;
    }
    const AnalysisCounters &c = a.result.counters;
    // The path is filled in last: a folder name holding a percent sign and a digit would otherwise
    // be taken for a placeholder by a later arg call.
    out << QStringLiteral("Analiza stanice %1, kanal %2, %3 - %4: podataka %5, nedostajućih %6, grešaka %7 [%8]")
               .arg(o.station)
               .arg(o.channel)
               .arg(o.first.toString(QStringLiteral("dd.MM.yyyy")), o.last.toString(QStringLiteral("dd.MM.yyyy")))
               .arg(c.total)
               .arg(c.missing)
               .arg(c.errors)
               .arg(QDir::toNativeSeparators(path))
        << Qt::endl;
    // A channel without a single row in the period is what a nightly check is there to notice.
    if (c.total == 0) {
        out << QStringLiteral("Nema podataka u razdoblju.") << Qt::endl;
        return files::IzvozAnalysisFoundErrors;
    }
    return a.foundErrors() ? files::IzvozAnalysisFoundErrors : data::CliOk;
}

} // namespace zuva::correction
