/*
 * Makes and checks the stored text of a password hash. hashPassword() writes scheme, iteration
 * count, salt and hash into one string; parse() takes it apart again for both verifyPassword() and
 * isPasswordHash(), so the two agree on what is well formed.
 */
#include "passwordhash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace zuva::centre {

namespace {
constexpr auto kScheme = "pbkdf2-sha256";
constexpr int kHashBytes = 32;

struct Parsed
{
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

bool parse(const QString &stored, Parsed &out)
{
    // "$" is not in the Base64 alphabet, so a valid text splits into four parts.
    const QStringList parts = stored.trimmed().split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String(kScheme))
        return false;
    bool ok = false;
    out.iterations = parts[1].toInt(&ok);
    // The upper bound limits how long a single check can take.
    if (!ok || out.iterations < 1 || out.iterations > 10'000'000)
        return false;
    const auto decode = [](const QString &s, QByteArray &to) {
        const auto r = QByteArray::fromBase64Encoding(s.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!r)
            return false;
        to = *r;
        return !to.isEmpty();
    };
    // The comparison in verifyPassword() indexes kHashBytes bytes, so another length must fail
    // here.
    return decode(parts[2], out.salt) && decode(parts[3], out.hash) && out.hash.size() == kHashBytes;
}

QByteArray derive(const QByteArray &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password, salt, iterations, kHashBytes);
}
} // namespace

QString hashPassword(const QByteArray &password, int iterations)
{
    QByteArray salt(16, Qt::Uninitialized);
    // Fills the 16 bytes as four 32-bit words. A new salt each time gives equal passwords
    // different texts.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    const QByteArray hash = derive(password, salt, iterations);
    return QLatin1String(kScheme) + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$')
        + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(hash.toBase64());
}

bool verifyPassword(const QByteArray &password, const QString &stored)
{
    Parsed p;
    if (!parse(stored, p))
        return false;
    // Uses the stored count, so hashes made with another count still verify.
    const QByteArray got = derive(password, p.salt, p.iterations);
    // Compare in constant time; the length is fixed.
    unsigned char diff = 0;
    for (int i = 0; i < kHashBytes; ++i)
        diff |= static_cast<unsigned char>(got[i] ^ p.hash[i]);
    return diff == 0;
}

bool isPasswordHash(const QString &stored)
{
    Parsed p;
    return parse(stored, p);
}

} // namespace zuva::centre
