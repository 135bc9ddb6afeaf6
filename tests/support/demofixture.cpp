/*
 * Creates a demo database on first use, hands out file copies of it and opens data modules on a
 * given database, directly or through a service started for the purpose. copy() relies on
 * templatePath(), which remembers its outcome for the life of the process, while the connect
 * functions expect a database that already exists. Failures come back as an empty path, a null
 * pointer or a filled error text.
 */
#include "demofixture.h"

#include "testsupport.h"

#include "centre/demodb/demodatabase.h"
#include "core/service/remoteserviceclient.h"

#include <QFile>
#include <QMutex>
#include <QTemporaryDir>

namespace zuva::testsupport::demo {

QDateTime lastHour()
{
    return QDateTime(QDate(2024, 3, 5), QTime(12, 0), Qt::UTC);
}

QDateTime clock()
{
    return lastHour().addSecs(2 * 3600);
}

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString create(const QString &path, int days, const QDateTime &until, bool large)
{
    centre::demo::DemoOptions o;
    o.out = path;
    o.days = days;
    o.until = until;
    o.large = large;
    o.quiet = true;
    return centre::demo::createDemoDatabase(o);
}

QString templatePath(QString *error)
{
    static QMutex mutex;
    static QString path;
    static QString failure;
    QMutexLocker lock(&mutex);
    // A failure is remembered like a success, so later calls return the same reason at once
    // instead of repeating a slow build. The lock makes a second thread wait for the first one's
    // result.
    if (path.isEmpty() && failure.isEmpty()) {
        const QString out = folder().filePath(QStringLiteral("demo-template.fdb"));
        failure = create(out, 30, lastHour());
        if (failure.isEmpty())
            path = out;
    }
    if (error)
        *error = failure;
    return path;
}

QString copy(const QString &name, QString *error)
{
    const QString from = templatePath(error);
    if (from.isEmpty())
        return {};
    const QString to = folder().filePath(name + QStringLiteral(".fdb"));
    // QFile::copy() refuses to overwrite, so a copy left under the same name has to go first.
    // Reusing a name therefore replaces the earlier database.
    QFile::remove(to);
    if (!QFile::copy(from, to)) {
        if (error)
            *error = QStringLiteral("copying the demo database to %1 failed").arg(to);
        return {};
    }
    // The copy inherits the template's permissions; the database must be writable for its owner.
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    return to;
}

std::unique_ptr<data::TZUVA_DM> connectLocal(const QString &fdb)
{
    auto dm = std::make_unique<data::TZUVA_DM>(localParams(fdb));
    if (!dm->Connect())
        return {};
    if (!dm->OpenQuery(dm->Korisnik, QStringLiteral("select * from KORISNICI order by \"kod\"")))
        return {};
    dm->setEditEventsGuard(false);
    return dm;
}

std::unique_ptr<RemoteSession> connectRemote(const QString &fdb, const QStringList &serviceSettings)
{
    // Members are destroyed in reverse order of declaration: the data module goes before the
    // service it talks to, and the service's folder goes last.
    auto session = std::make_unique<RemoteSession>();
    ServisSettings settings;
    settings.database = fdb;
    settings.users = {{QStringLiteral("zuvakorisnik"), QStringLiteral("bramblewick")}};
    settings.extra = serviceSettings;
    session->error = session->servis.start(session->dir.path(), settings);
    if (!session->error.isEmpty())
        return session;
    auto dm = std::make_unique<data::TZUVA_DM>(
        serviceParams(session->servis.tcpPort(), QStringLiteral("zuvakorisnik"), QStringLiteral("bramblewick")),
        service::remoteServiceFactory());
    if (!dm->Connect()) {
        session->error = dm->connectionErrors();
        return session;
    }
    if (!dm->OpenQuery(dm->Korisnik, QStringLiteral("select * from KORISNICI order by \"kod\""), &session->error))
        return session;
    dm->setEditEventsGuard(false);
    // The module is handed over only after the user query succeeded, so a non-null dm means the
    // session is ready.
    session->dm = std::move(dm);
    return session;
}

} // namespace zuva::testsupport::demo
