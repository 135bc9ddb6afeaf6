#pragma once

// The demo network as a test fixture: one 30-day demo database per test process, made once (a few
// seconds) and copied for each test that wants its own (milliseconds).
//
//   QString error;
//   const QString fdb = zuva::testsupport::demo::copy(QStringLiteral("overview"), &error);
//   QVERIFY2(!fdb.isEmpty(), qPrintable(error));
//   auto dm = zuva::testsupport::demo::connectLocal(fdb);   // logged-in data module, local mode

#include "core/data/zuvadm.h"

#include <QDateTime>
#include <QString>

#include <memory>

class QTemporaryDir;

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

// The data module as the login leaves it on fdb in local mode: connected, all users loaded, edits
// flushed at once. Null when it cannot connect.
std::unique_ptr<data::TZUVA_DM> connectLocal(const QString &fdb);

} // namespace zuva::testsupport::demo
