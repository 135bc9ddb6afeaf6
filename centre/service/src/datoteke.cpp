/*
 * Answers two kinds of network request about one folder: which real file a requested name stands
 * for, and what the folder contains. Both resolve paths to canonical form, with symbolic links
 * followed, and compare them with the folder's own canonical path, so a link cannot lead out of
 * it. A listing command is parsed here and answered from QDir; no process is started. Failures
 * come back as false with a Croatian text in the output argument.
 */
#include "datoteke.h"

#include "core/app/timebase.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace zuva::centre {

namespace {
const QString kFolderName = QStringLiteral("Datoteke");

bool hasControlChars(const QString &s)
{
    for (QChar c : s) {
        if (c.unicode() < 32 || c.unicode() == 127)
            return true;
    }
    return false;
}

// Gives an empty string when the folder does not exist, which callers test as "no folder".
QString canonicalFolder(const QString &folder)
{
    return QFileInfo(folder).canonicalFilePath();
}

// The added slash keeps a sibling out: "/srv/Datoteke2/x" does not start with "/srv/Datoteke/".
// The folder itself does not count as inside. Without the empty check the prefix would shrink to
// "/", which matches any absolute Unix path.
bool insideFolder(const QString &canonicalPath, const QString &canonicalDir)
{
    return !canonicalDir.isEmpty() && canonicalPath.startsWith(canonicalDir + QLatin1Char('/'));
}

// Longest name pattern a listing accepts.
constexpr qsizetype kMaxPatternLength = 100;
} // namespace

bool wildcardMatches(QStringView pattern, QStringView name)
{
    // "*" any run of characters, "?" any one, everything else itself without regard to case.
    // Greedy with one step back to the last "*": linear in practice, never exponential.
    qsizetype p = 0, n = 0, star = -1, resume = 0;
    // Example: "a*c" against "abcbc". The star first takes nothing, then grows to "b" and "c"
    // matches, but name is left over; the step back lets it grow until the last "c" ends both, so
    // the result is true.
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size()
                   && (pattern[p] == u'?' || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++p;
            ++n;
        } else if (star >= 0) {
            // Let the last star swallow one more character and retry the pattern right after it.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up, so what is left of the pattern may only be stars, which match nothing.
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

bool resolveServedFile(const QString &folder, const QString &requested, QString *path, QString *error)
{
    QString name = requested.trimmed();
    // Clients may send Windows separators; after this, one split handles both forms.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty()) {
        *error = QStringLiteral("Naziv datoteke nije zadan.");
        return false;
    }
    if (hasControlChars(name)) {
        *error = QStringLiteral("Naziv datoteke nije ispravan.");
        return false;
    }
    // Absolute paths and drive forms such as "C:x" are refused before the name is split, since
    // splitting drops a leading slash.
    if (name.startsWith(QLatin1Char('/')) || (name.size() >= 2 && name[1] == QLatin1Char(':'))) {
        *error = QStringLiteral("Dozvoljene su samo datoteke iz mape Datoteke.");
        return false;
    }
    // Empty and "." parts are dropped, while ".." is refused even where it would stay inside, as
    // in "a/../b". "Datoteke\.\x.txt" gives "Datoteke" and "x.txt", then just "x.txt". A lone
    // "Datoteke" is kept and looked up as a name in the folder.
    QStringList parts;
    for (const QString &p : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (p == QLatin1String("."))
            continue;
        if (p == QLatin1String("..")) {
            *error = QStringLiteral("Dozvoljene su samo datoteke iz mape Datoteke.");
            return false;
        }
        parts.append(p);
    }
    // Clients name the file as "Datoteke\" + name, relative to the program's folder.
    if (parts.size() > 1 && parts.first().compare(kFolderName, Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    if (parts.isEmpty()) {
        *error = QStringLiteral("Naziv datoteke nije zadan.");
        return false;
    }
    const QString dir = canonicalFolder(folder);
    if (dir.isEmpty()) {
        *error = QStringLiteral("Mapa Datoteke ne postoji na serveru.");
        return false;
    }
    const QFileInfo info(dir + QLatin1Char('/') + parts.join(QLatin1Char('/')));
    const QString real = info.canonicalFilePath(); // empty when it does not exist
    if (real.isEmpty() || !insideFolder(real, dir)) {
        *error = real.isEmpty() ? QStringLiteral("Datoteka %1 ne postoji.").arg(parts.join(QLatin1Char('/')))
                                : QStringLiteral("Dozvoljene su samo datoteke iz mape Datoteke.");
        return false;
    }
    // The checks run on the resolved path, so a directory, or a link to one, is refused here.
    const QFileInfo target(real);
    if (!target.isFile() || !target.isReadable()) {
        *error = QStringLiteral("%1 nije datoteka koja se može čitati.").arg(parts.join(QLatin1Char('/')));
        return false;
    }
    *path = real;
    return true;
}

bool listFolderCommand(const QString &folder, const QString &command, QString *output)
{
    static const QString refused = QStringLiteral(
        "GRESKA: servis ne pokreće programe; dozvoljen je samo ispis mape Datoteke "
        "(ls ./Datoteke/*.* ili dir .\\Datoteke\\*.*).");
    // "cmd /C dir .\Datoteke\*.*" splits into four words; dropping the first two leaves the same
    // form as a plain "dir" command.
    QStringList words = command.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.size() >= 2 && words[0].compare(QLatin1String("cmd"), Qt::CaseInsensitive) == 0
        && words[1].compare(QLatin1String("/C"), Qt::CaseInsensitive) == 0)
        words = words.mid(2);
    if (words.isEmpty()
        || (words[0].compare(QLatin1String("ls"), Qt::CaseInsensitive) != 0
            && words[0].compare(QLatin1String("dir"), Qt::CaseInsensitive) != 0)) {
        *output = refused;
        return false;
    }
    // Options are recognised so that clients' usual commands pass, but they change nothing in the
    // output.
    static const QRegularExpression option(QStringLiteral("^(-[laA1h]+|/[bBwWoOnN])$"));
    // An optional folder part (".", "./Datoteke", ".\Datoteke") and a pattern of plain name characters.
    static const QRegularExpression pathArg(
        QStringLiteral("^(?:\\.[/\\\\])?(?:(Datoteke)(?:[/\\\\]([A-Za-z0-9_.*?-]*))?|([A-Za-z0-9_.*?-]+))$"),
        QRegularExpression::CaseInsensitiveOption);
    QString pattern;
    bool havePath = false;
    for (int i = 1; i < words.size(); ++i) {
        if (option.match(words[i]).hasMatch())
            continue;
        // A second path argument is refused, and so is a path with another folder in it, because a
        // slash is allowed only after "." or "Datoteke".
        const auto m = pathArg.match(words[i]);
        if (havePath || !m.hasMatch()) {
            *output = refused;
            return false;
        }
        havePath = true;
        // Group 1 tells the two forms apart: "./Datoteke/x*" gives its pattern in group 2, a bare
        // "x*" in group 3.
        pattern = m.captured(1).isEmpty() ? m.captured(3) : m.captured(2);
    }
    // As a plain wildcard "*.*" would demand a dot and hide names like "README", so it is widened
    // to "*".
    if (pattern.isEmpty() || pattern == QLatin1String("*.*"))
        pattern = QStringLiteral("*");
    if (pattern.size() > kMaxPatternLength) {
        *output = QStringLiteral("GRESKA: uzorak imena je predug (najviše %1 znakova).").arg(kMaxPatternLength);
        return false;
    }

    QDir dir(folder);
    const QString canonicalDir = canonicalFolder(folder);
    if (!dir.exists() || canonicalDir.isEmpty()) {
        *output = QStringLiteral("GRESKA: mapa Datoteke ne postoji na serveru.");
        return false;
    }
    // Matched here as a plain wildcard: the client's text never becomes a regular expression.
    QFileInfoList list;
    for (const QFileInfo &fi : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                                                 QDir::Name | QDir::IgnoreCase)) {
        // What a symbolic link leads to outside the folder (or nowhere) is not shown.
        if (wildcardMatches(pattern, fi.fileName()) && insideFolder(fi.canonicalFilePath(), canonicalDir))
            list.append(fi);
    }
    QStringList lines;
    lines << QStringLiteral("Mapa Datoteke: %1 stavki").arg(list.size());
    qint64 total = 0;
    for (const QFileInfo &fi : list) {
        const QDateTime t = fi.lastModified().toTimeZone(app::userTimeZone());
        const QString when = t.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        if (fi.isDir()) {
            // The three-argument arg() replaces its markers in one pass, so a file name that
            // contains "%1" is printed unchanged.
            lines << QStringLiteral("%1  %2  %3").arg(when, QStringLiteral("<DIR>").rightJustified(12), fi.fileName());
        } else {
            // Folders add nothing to the total.
            total += fi.size();
            lines << QStringLiteral("%1  %2  %3").arg(when, QString::number(fi.size()).rightJustified(12), fi.fileName());
        }
    }
    lines << QStringLiteral("Ukupno bajta: %1").arg(total);
    *output = lines.join(QStringLiteral("\r\n"));
    return true;
}

} // namespace zuva::centre
