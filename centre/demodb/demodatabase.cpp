/*
 * Builds a database file in one pass and gives back an empty text or the first error met. The
 * options and the target path are checked before anything on disk changes. Schema, demo rows,
 * index statistics and forced writes then follow in that order, each step running only while the
 * error text is still empty. One exit at the end detaches and deletes the file if any step failed.
 */
#include "demodatabase.h"

#include "centre/schema/fbconnection.h"
#include "centre/schema/schemarunner.h"
#include "demowriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zuva::centre::demo {

QString createDemoDatabase(const DemoOptions &options, DemoSummary *summary)
{
    if (options.out.isEmpty())
        return QStringLiteral("Nije zadana izlazna datoteka (--out).");
    if (options.days < 1 || options.days > 3660)
        return QStringLiteral("Broj dana mora biti između 1 i 3660.");
    const QFileInfo info(options.out);
    const QString path = info.absoluteFilePath();
    if (!info.absoluteDir().exists())
        return QStringLiteral("Mapa ne postoji: ") + info.absolutePath();
    if (info.exists()) {
        if (!options.force)
            return QStringLiteral("Datoteka %1 već postoji. Za prepisivanje zadajte --force.").arg(path);
        // A directory is refused here even with force, before any removal is tried.
        if (info.isDir() || !QFile::remove(path))
            return QStringLiteral("Postojeća datoteka %1 ne može se obrisati.").arg(path);
    }

    FbConnection db;
    if (!db.create(path)) {
        QFile::remove(path);
        return db.errorText();
    }
    QString error = applySchema(db);
    if (error.isEmpty()) {
        DemoWriter writer(db, options);
        error = writer.run();
        // The counts are copied even when run() failed, so the caller sees how far it got.
        if (summary)
            *summary = writer.summary();
    }
    if (error.isEmpty())
        error = refreshIndexStatistics(db);
    // The file is finished: from now on every commit reaches the disk.
    if (error.isEmpty() && !db.setForcedWrites(path, true))
        error = db.errorText();
    // Detach comes before the removal, so that the connection no longer holds the file that may
    // have to be deleted.
    db.detach();
    if (!error.isEmpty())
        QFile::remove(path);
    return error;
}

} // namespace zuva::centre::demo
