#pragma once

// The demo network as a test fixture: one 30-day demo database per test process, made once (a few
// seconds) and copied for each test that wants its own (milliseconds).
//
//   QString error;
//   const QString fdb = zuva::testsupport::demo::copy(QStringLiteral("overview"), &error);
//   QVERIFY2(!fdb.isEmpty(), qPrintable(error));
//   auto dm = zuva::testsupport::demo::connectLocal(fdb);   // logged-in data module, local mode

#include "core/data/zuvadm.h"
#include "servisrunner.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace zuva::testsupport::demo {

// The last hour with data, and a clock two hours later, so that nothing is late.
QDateTime lastHour();
QDateTime clock();

// The folder of the template and its copies (removed when the process ends).
QTemporaryDir &folder();

// The template database (made on first use); empty on failure with the reason in *error.
QString templatePath(QString *error = nullptr);
// A private copy of the template named name + ".fdb" in folder(); empty on failure.
QString copy(const QString &name, QString *error = nullptr);
// A demo database of its own at path (benchmarks that want another length): days of data up to
// until, the large network with large. Empty on success, else the reason.
QString create(const QString &path, int days, const QDateTime &until, bool large = false);

// The data module as the login leaves it on fdb in local mode: connected, all users loaded, edits
// flushed at once. Null when it cannot connect.
std::unique_ptr<data::TZUVA_DM> connectLocal(const QString &fdb);

// The same through zuva_servis on fdb, logged in as the demo administrator; the service runs in
// its own folder while the session lives. dm is null when it cannot start or connect, with the
// reason in error.
struct RemoteSession
{
    QTemporaryDir dir;
    ServisRunner servis;
    std::unique_ptr<data::TZUVA_DM> dm;
    QString error;
};
// serviceSettings: further "key=value" lines of the service's [Servis] section.
std::unique_ptr<RemoteSession> connectRemote(const QString &fdb, const QStringList &serviceSettings = {});

} // namespace zuva::testsupport::demo
