#pragma once

#include <QString>
#include <QStringList>

namespace zuva::centre {

// Splits an isql-style script into single statements: honours "SET TERM x ;", skips the client
// commands SET SQL DIALECT, SET NAMES, SET AUTODDL, COMMIT and CONNECT/CREATE DATABASE lines, and
// does not split inside quoted texts, quoted names or comments. Statements come back without
// their terminator.
QStringList splitSqlScript(const QString &script);

} // namespace zuva::centre
