#pragma once

#include <QByteArray>
#include <QString>

namespace zuva::centre {

// Service passwords are kept in the configuration only as salted PBKDF2-SHA256 hashes:
//   "pbkdf2-sha256$<iterations>$<salt, Base64>$<hash, Base64>"
// so a leaked ini file does not hand out the users' passwords.
QString hashPassword(const QByteArray &password, int iterations = 20000);
// True when the password matches the stored hash text; false for any malformed text.
bool verifyPassword(const QByteArray &password, const QString &stored);
// True when the text has the shape of a stored hash (checked when the configuration loads).
bool isPasswordHash(const QString &stored);

} // namespace zuva::centre
