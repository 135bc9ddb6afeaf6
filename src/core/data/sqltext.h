#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

namespace zuva::data {

// SQL text helpers shared by every statement the program builds. The same text runs on Firebird,
// MS SQL Server and through the service, so literals are written in the one form all three accept.

// "TOP" for MS SQL Server, "FIRST" for Firebird: "select " + keyword + " 1 ...".
QString RowLimitKeyword(bool sqlServer);

// "YYYY/MM/DD HH:NN:SS" with leading zeros; only "YYYY/MM/DD" when the time is exactly midnight.
QString SqlDateTimeText(const QDateTime &t);

// "Y/M/D" without leading zeros.
QString DateLiteral(const QDate &d);
QString DateLiteral(const QDateTime &t);

// "Y/M/D H:N:S" without leading zeros (5 March 2012 07:08:09 -> "2012/3/5 7:8:9").
QString DateTimeLiteral(const QDateTime &t);

// Doubles every single quote and drops NUL characters; the caller adds the surrounding quotes.
QString SqlQuote(const QString &s);
// "'" + SqlQuote(s) + "'".
QString SqlString(const QString &s);

// Standard Base64 (A-Z a-z 0-9 + /, "=" padding, no line breaks).
QString ToBase64(const QByteArray &bytes);
// Ignores white space; invalid input gives an empty result rather than an error.
QByteArray FromBase64(const QString &text);

} // namespace zuva::data
