/*
 * Chooses the folder for the program's files by creating each candidate and writing a probe file
 * in it, first beside the program, then in the user's data folder.
 */
#include "core/app/datafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace zuva::app {

namespace {
// Writable means a file can really be made there; directory permission bits lie under ACLs and
// read-only mounts.
bool usable(const QString &dataPath)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(dataPath))
        return false;
    QFile probe(dataPath + QStringLiteral(".zuva_probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.close();
    probe.remove();
    return true;
}
} // namespace

QString withTrailingSeparator(const QString &folder)
{
    // Converted first, so that on Windows "C:\Zuva\" becomes "C:/Zuva/" without a second
    // separator.
    QString f = QDir::fromNativeSeparators(folder);
    if (!f.endsWith(u'/'))
        f += u'/';
    return f;
}

DataFolder resolveDataFolder(const QString &programFolder, const QString &userDataFolder)
{
    DataFolder r;
    r.base = withTrailingSeparator(programFolder);
    r.path = r.base + QStringLiteral("Datoteke/");
    if (usable(r.path)) {
        r.besideProgram = true;
        r.ok = true;
        return r;
    }
    const QString user = userDataFolder.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
        : userDataFolder;
    // base and path now name the fallback even if it proves unusable, so callers must check ok.
    r.base = withTrailingSeparator(user);
    r.path = r.base + QStringLiteral("Datoteke/");
    r.ok = usable(r.path);
    return r;
}

} // namespace zuva::app
