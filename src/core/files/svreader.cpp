/*
 * Reads year files and control-point files back into lists of times and values. Both readers load
 * the whole file, split it into views of the loaded bytes, and check the header against the path
 * before they use any data line. Series lines are matched to days by position, and a wrong date or
 * number ends the reading. Control-point lines carry their own date and are skipped when they do
 * not parse. Callers must look at the outcome before the points, since a stopped or aborted result
 * can still hold some.
 */
#include "core/files/svreader.h"

#include "core/app/textfile.h"
#include "core/app/windows1250.h"
#include "core/files/svformat.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace zuva::files {

namespace {

// Larger than any SV file (367 lines of 174 bytes); anything bigger is not one.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

const QString kErrorCaption = QStringLiteral("Greška");

// An empty view counts as blank; a tab does not.
bool allBlank(QByteArrayView v)
{
    for (char c : v) {
        if (c != ' ')
            return false;
    }
    return true;
}

// Padding is trimmed first, so " 5" gives 5, while a blank text gives nullopt rather than 0.
std::optional<int> intOf(QByteArrayView v)
{
    bool ok = false;
    const int n = v.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

std::optional<double> numberOf(QByteArrayView v)
{
    // strtod rules with "." only: no group separators, so "1,5" is not a number.
    bool ok = false;
    const double d = v.trimmed().toByteArray().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

// UTC has no daylight-saving jumps, so each wall-clock hour of a day exists exactly once.
QDateTime at(const QDate &d, int h, int m, int s)
{
    return QDateTime(d, QTime(h, m, s), Qt::UTC);
}

struct FileText
{
    QByteArray bytes;
    QString error;
};

FileText readWhole(const QString &path)
{
    FileText t;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        t.error = f.errorString();
        return t;
    }
    // The size is tested before readAll so that an oversized file is not pulled into memory.
    if (f.size() > kMaxFileSize) {
        t.error = QStringLiteral("Datoteka je prevelika za SV datoteku");
        return t;
    }
    t.bytes = f.readAll();
    return t;
}

// A silent refusal leaves message empty, just as an accepted header does, so a reader that passes
// controlPoints must test silent first.
struct Header
{
    QString message; // empty: accepted
    bool silent = false;
    int year = 0;
    QString code;
};

// The header rules shared by both readers. For control points a code or year that is not a number
// ends the reading without a message.
Header checkHeader(const QString &path, QByteArrayView line, bool controlPoints)
{
    Header h;
    // The code stands at 17 to 21, so 22 bytes are the least a header can have. An empty file
    // arrives here as an empty view and gets the same message.
    if (line.size() <= 21 || svPart(line, 3, 4).toByteArray().toUpper() != "GOD."
        || svPart(line, 12, 5).toByteArray().toUpper() != "SIFRA") {
        h.message = QStringLiteral("Greška u strukturi datoteke");
        return h;
    }
    const QByteArrayView yearText = svPart(line, 7, 4);
    h.code = app::fromWindows1250(svPart(line, 17, 5)).trimmed();
    const std::optional<int> year = intOf(yearText);
    if (controlPoints && (!year || !intOf(svPart(line, 17, 5)))) {
        h.silent = true;
        return h;
    }
    if (!year) {
        h.message = QStringLiteral("Greška u strukturi datoteke");
        return h;
    }
    h.year = *year;
    if (!path.contains(h.code, Qt::CaseInsensitive)) {
        h.message = QStringLiteral("Šifra ne odgovara imenu datoteke");
        return h;
    }
    // The year suffix is looked for in the file's own name: a folder such as "x.git" must not count.
    const QString name = QFileInfo(path).fileName().toUpper();
    const qsizetype g = name.indexOf(QLatin1String(".G"));
    // Only two digits are compared: a header year of "2025" has "25" at 9 and 10, which must
    // follow ".G" in the name, as in SV123.G25.
    if (g < 0 || name.mid(g + 2, 2) != QLatin1String(svPart(line, 9, 2))) {
        h.message = QStringLiteral("Godina ne odgovara imenu datoteke");
        return h;
    }
    return h;
}

// The header is not asked for the width; "_7" in the file name alone decides, for both readers.
int widthOf(const QString &path)
{
    return QFileInfo(path).fileName().toUpper().contains(QLatin1String("_7")) ? SvSevenWidth : SvStandardWidth;
}

// Takes the result by value and returns it changed, so points gathered earlier travel along with
// the message.
SvReadResult stopped(SvReadResult r, const QString &message, const QString &caption)
{
    r.outcome = SvReadResult::Outcome::Stopped;
    r.message = message;
    r.caption = caption;
    return r;
}

} // namespace

bool svIsAbsoluteFile(const QString &path)
{
    return QFileInfo(path).fileName().toUpper().contains(QLatin1String("_A"));
}

SvReadResult readSvSeries(const QString &path, const QDate &first, const QDate &last)
{
    SvReadResult r;
    if (svIsAbsoluteFile(path))
        return stopped(r, QStringLiteral("Datoteka s apsolutnim vrijednostima ne može se učitati"), kErrorCaption);
    const FileText file = readWhole(path);
    if (!file.error.isEmpty())
        return stopped(r, file.error, kErrorCaption);
    const QList<QByteArrayView> lines = app::splitLines(file.bytes);
    const Header h = checkHeader(path, lines.isEmpty() ? QByteArrayView() : lines.first(), false);
    if (!h.message.isEmpty())
        return stopped(r, h.message, kErrorCaption);

    const int width = widthOf(path);
    // The marker is compared with the untrimmed field, so it has to fill the width exactly.
    const QByteArrayView marker = width == SvSevenWidth ? QByteArrayView("___8991") : QByteArrayView("8991");
    QDate day(h.year, 1, 1);
    if (!day.isValid())
        return stopped(r, QStringLiteral("Greška u strukturi datoteke"), kErrorCaption);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // The date moves on before any line can be skipped, which keeps line i tied to day i of
        // the year. Lines before first are passed over without a look at their dates.
        const QDate d = day;
        day = day.addDays(1);
        if (d < first)
            continue;
        if (d > last)
            break;
        const QByteArrayView line = lines[i];
        // A line with a blank date drops the whole day, even if its fields hold text, but the day
        // still counts.
        if (line.size() <= 3 || allBlank(svPart(line, 0, 4)))
            continue;
        if (intOf(svPart(line, 0, 2)) != d.month() || intOf(svPart(line, 2, 2)) != d.day()) {
            return stopped(r,
                           QStringLiteral("Pogrešan datum, očekivan: ") + twoDigits(d.day()) + u'.'
                               + twoDigits(d.month()) + u'.' + twoDigits(d.year() % 100),
                           kErrorCaption);
        }
        for (int f = 1; f <= 24; ++f) {
            const qsizetype off = 4 + qsizetype(f - 1) * width;
            if (off + width > line.size())
                break; // line too short: the rest are missing
            const QByteArrayView text = svPart(line, off, width);
            if (allBlank(text) || text == marker)
                continue;
            const std::optional<double> v = numberOf(text);
            if (!v) {
                r.outcome = SvReadResult::Outcome::Aborted;
                r.caption = QStringLiteral("Greška u učitavanju SV datoteke");
                r.message = u'\'' + app::fromWindows1250(text).trimmed() + QLatin1String("' nije ispravan broj (")
                            + d.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1String(", sat ")
                            + QString::number(f) + u')';
                return r;
            }
            if (*v <= -999980)
                continue;
            // QTime has no hour 24, so field 24 becomes 23:59:59 of the same day, which
            // svPlaceForExport maps back to field 24.
            r.points.append({f == 24 ? at(d, 23, 59, 59) : at(d, f, 0, 0), *v});
        }
    }
    return r;
}

SvReadResult readSvControlPoints(const QString &path, bool checkStation, const QString &stationCode)
{
    SvReadResult r;
    const QString caption = QLatin1String("Dodavanje KT iz ") + QFileInfo(path).fileName();
    const FileText file = readWhole(path);
    if (!file.error.isEmpty())
        return stopped(r, file.error, caption);
    const QList<QByteArrayView> lines = app::splitLines(file.bytes);
    const Header h = checkHeader(path, lines.isEmpty() ? QByteArrayView() : lines.first(), true);
    if (h.silent)
        return stopped(r, QString(), caption);
    if (!h.message.isEmpty())
        return stopped(r, h.message, caption);
    if (checkStation) {
        // Codes are compared as numbers, so "00123" matches "123"; a stationCode that is not a
        // number is treated as a mismatch.
        bool ok = false;
        const int own = stationCode.trimmed().toInt(&ok);
        if (!ok || own != h.code.toInt())
            return stopped(r, QStringLiteral("Kriva šifra postaje (") + h.code + u')', caption);
    }

    const int width = widthOf(path);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArrayView line = lines[i];
        // A 4-wide value at 7 to 10 needs 11 bytes. A 7-wide value may be cut short by the line
        // end, because svPart clamps.
        if (line.size() < 11)
            continue;
        const std::optional<int> month = intOf(svPart(line, 0, 2));
        const std::optional<int> dayOfMonth = intOf(svPart(line, 2, 2));
        const std::optional<int> hour = intOf(svPart(line, 4, 2));
        const std::optional<double> value = numberOf(svPart(line, 7, width));
        if (!month || !dayOfMonth || !hour || !value || *hour < 0 || *hour > 24)
            continue;
        // Drops dates the header's year does not have, such as 29 February 2025.
        const QDate d(h.year, *month, *dayOfMonth);
        if (!d.isValid())
            continue;
        QDateTime t;
        // 6 March hour 0 and 5 March hour 24 are the same midnight, and both become 5 March
        // 23:59:59. Hour 0 of 1 January therefore falls in the previous year.
        if (*hour == 0)
            t = at(d.addDays(-1), 23, 59, 59);
        else if (*hour == 24)
            t = at(d, 23, 59, 59);
        else
            t = at(d, *hour, 0, 0);
        // Control points are kept as whole numbers, halves going to even: 2.5 becomes 2.
        r.points.append({t, std::nearbyint(*value)});
    }
    return r;
}

} // namespace zuva::files
