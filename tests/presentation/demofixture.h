#pragma once

// A demo database for the presentation tests: one 30-day demo network per test process, made
// once and copied for each test that changes data.

#include "centre/demodb/demodatabase.h"
#include "core/data/zuvadm.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

namespace demofixture {

// The last hour with data and a clock two hours later, so that nothing is late.
inline QDateTime lastHour()
{
    return QDateTime(QDate(2024, 3, 5), QTime(12, 0), Qt::UTC);
}
inline QDateTime clock()
{
    return lastHour().addSecs(2 * 3600);
}

inline QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The template database; an empty text on failure with the reason in *error.
inline QString templatePath(QString *error)
{
    static QString path;
    static QString failure;
    if (path.isEmpty() && failure.isEmpty()) {
        zuva::centre::demo::DemoOptions o;
        o.out = folder().filePath(QStringLiteral("demo-template.fdb"));
        o.days = 30;
        o.until = lastHour();
        o.quiet = true;
        failure = zuva::centre::demo::createDemoDatabase(o);
        if (failure.isEmpty())
            path = o.out;
    }
    if (error)
        *error = failure;
    return path;
}

// A private copy of the template.
inline QString copy(const QString &name, QString *error = nullptr)
{
    const QString from = templatePath(error);
    if (from.isEmpty())
        return {};
    const QString to = folder().filePath(name + QStringLiteral(".fdb"));
    QFile::remove(to);
    if (!QFile::copy(from, to)) {
        if (error)
            *error = QStringLiteral("copy failed");
        return {};
    }
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    return to;
}

inline zuva::app::TPrijemParam localParams(const QString &fdb)
{
    zuva::app::TPrijemParam p;
    p.localDatabase = true;
    p.sqlServer = false;
    p.databaseHost.clear();
    p.databaseName = fdb;
    p.databaseUser = QStringLiteral("SYSDBA");
    p.databasePassword = QStringLiteral("masterkey");
    p.alwaysService = false;
    return p;
}

// The data module as the login leaves it: connected, all users loaded, edits flushed.
inline std::unique_ptr<zuva::data::TZUVA_DM> connectLocal(const QString &fdb)
{
    auto dm = std::make_unique<zuva::data::TZUVA_DM>(localParams(fdb));
    if (!dm->Connect())
        return {};
    if (!dm->OpenQuery(dm->Korisnik, QStringLiteral("select * from KORISNICI order by \"kod\"")))
        return {};
    dm->setEditEventsGuard(false);
    return dm;
}

// One value read straight from the database file (a connection of its own).
inline QVariant scalar(const QString &fdb, const QString &sql)
{
    QVariant v;
    {
        QSqlDatabase db = zuva::testsupport::openEmbedded(fdb, QStringLiteral("check"));
        QSqlQuery q(db);
        if (q.exec(sql) && q.next())
            v = q.value(0);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return v;
}

} // namespace demofixture
