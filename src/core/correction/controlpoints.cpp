/*
 * Reads control points from SV files into one edit step made up of additions, and builds the
 * tooltip text for a point on the graph. The import takes the paths in order, filters and rounds
 * the points, and collects messages beside the step, which is returned without being applied. The
 * tooltip finds its point by exact time stamp.
 */
#include "core/correction/controlpoints.h"

#include "core/files/svreader.h"

#include <QFileInfo>

#include <cmath>

namespace zuva::correction {

namespace {

QString pointTimeText(WallMsecs t)
{
    // Any stamp within the minute 23:59 is shown as 24:00 of its own date.
    const bool dayEnd = hourOf(t) == 23 && minuteOf(t) == 59;
    const QDate d = app::dateOfWallMs(t);
    return QStringLiteral("%1.%2.%3 ")
               .arg(d.day(), 2, 10, QLatin1Char('0'))
               .arg(d.month(), 2, 10, QLatin1Char('0'))
               .arg(d.year(), 4, 10, QLatin1Char('0'))
        + (dayEnd ? QStringLiteral("24:00")
                  : QStringLiteral("%1:%2").arg(hourOf(t), 2, 10, QLatin1Char('0')).arg(minuteOf(t), 2, 10, QLatin1Char('0')));
}

} // namespace

ControlPointImport importControlPoints(const QStringList &paths, const ControlPointImportOptions &options,
                                       const StationFacts &station, const QDate &first, const QDate &last,
                                       quint32 nextUid)
{
    ControlPointImport out;
    out.step.text = QStringLiteral("Učitaj KT");
    const WallMsecs from = app::wallMsOf(first);
    const WallMsecs to = app::wallMsOf(last.addDays(1));
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (!info.isFile() || !info.isReadable()) {
            out.messages.append({QStringLiteral("Datoteka se ne može čitati: ") + path,
                                 QStringLiteral("Greška u učitavanju kontrolnih točaka")});
            // An unreadable file ends the import, but points from the files before it stay in the
            // step.
            break;
        }
        const files::SvReadResult read = files::readSvControlPoints(path, !options.allowOtherStations, station.sifra);
        ++out.files;
        // A message from the reader does not stop the import; whatever points it returned are
        // still used.
        if (!read.message.isEmpty())
            out.messages.append({read.message, read.caption});
        for (const files::SvPoint &p : read.points) {
            ControlPoint cp;
            cp.termin = app::wallMsOf(p.time);
            // Both ends are excluded. For 5 to 6 March, 00:00 on 5 March belongs to the day before
            // and is dropped, 23:59:59 on 6 March is kept, and 00:00 on 7 March is dropped.
            if (options.onlyInPeriod && (cp.termin <= from || cp.termin >= to))
                continue;
            cp.podatak = roundWhole(p.value);
            cp.opis = QStringLiteral("Dodano iz datoteke");
            // Numbered after the filter, so skipped points use up no uid.
            cp.uid = nextUid++;
            applyControlPointRules(cp, true);
            out.step.points.push_back({std::nullopt, cp});
        }
    }
    return out;
}

QString controlPointTooltip(const ControlPoints &points, WallMsecs t)
{
    const QString head = QStringLiteral("Kontrolna točka:\n");
    for (const ControlPoint &p : points) {
        // When several points share the time, the first one is shown. Without a match, only the
        // heading and the time are returned.
        if (p.termin == t) {
            return head + QStringLiteral("Termin: ") + pointTimeText(t) + QStringLiteral("\nPodatak: ")
                + (p.podatak ? QString::number(qint64(std::llround(*p.podatak))) : QString()) + u'\n' + p.opis;
        }
    }
    return head + pointTimeText(t);
}

} // namespace zuva::correction
