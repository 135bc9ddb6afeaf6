/*
 * Encrypts and decrypts profile passwords with AES-256-GCM through OpenSSL. protect and reveal
 * both take the key from key(), which caches it in m_key after the first load; only protect lets a
 * missing key file be created. Both use the same buffer layout, so an offset changed in one must
 * change in the other. A failure leaves its message in m_error and success does not clear it, so
 * errorText() counts only after a std::nullopt. The const methods write these mutable members
 * without a lock, so one object must not be used by two threads at once.
 */
#include "core/app/passwordcipher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace zuva::app {

namespace {
// These sizes and the prefix are part of the stored format: changing one makes existing key files
// or protected values unreadable.
constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
const QLatin1String kPrefix("enc1:");

struct CtxFree
{
    void operator()(EVP_CIPHER_CTX *c) const { EVP_CIPHER_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

const unsigned char *u(const QByteArray &b)
{
    return reinterpret_cast<const unsigned char *>(b.constData());
}
// The non-const overload calls data(), which detaches a shared array, so OpenSSL writes into this
// array alone.
unsigned char *u(QByteArray &b)
{
    return reinterpret_cast<unsigned char *>(b.data());
}
} // namespace

PasswordCipher::PasswordCipher(QString keyFilePath)
    : m_keyFile(std::move(keyFilePath))
{
}

bool PasswordCipher::isProtected(const QString &stored)
{
    return stored.startsWith(kPrefix);
}

std::optional<QByteArray> PasswordCipher::key(bool create) const
{
    // An empty m_key fails this test too, so it doubles as the "not loaded yet" state.
    if (m_key.size() == kKeySize)
        return m_key;
    QFile f(m_keyFile);
    if (f.exists()) {
        // Tighten a key file that someone made readable to others; the key itself stays valid.
        const auto others
            = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
        if (f.permissions() & others)
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!f.open(QIODevice::ReadOnly)) {
            m_error = QStringLiteral("Datoteka ključa lozinki nije čitljiva: ") + m_keyFile;
            return std::nullopt;
        }
        // One byte more than needed is requested so that a longer file is noticed: it gives 33
        // bytes and is refused.
        const QByteArray k = f.read(kKeySize + 1);
        // A file of the wrong size is refused, not replaced: a new key could not decrypt the
        // values already protected.
        if (k.size() != kKeySize) {
            m_error = QStringLiteral("Datoteka ključa lozinki je oštećena: ") + m_keyFile;
            return std::nullopt;
        }
        m_key = k;
        return m_key;
    }
    if (!create) {
        m_error = QStringLiteral("Nema datoteke ključa lozinki: ") + m_keyFile;
        return std::nullopt;
    }
    QByteArray k(kKeySize, '\0');
    if (RAND_bytes(u(k), kKeySize) != 1) {
        m_error = QStringLiteral("Slučajni ključ lozinki nije stvoren.");
        return std::nullopt;
    }
    // The result is not checked because a missing folder makes the open below fail.
    QDir().mkpath(QFileInfo(m_keyFile).absolutePath());
    // NewOnly with owner-only permissions: the file never exists readable by others, not even briefly.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        // Another instance of the program may have made the key a moment ago: use that one.
        if (QFileInfo::exists(m_keyFile))
            return key(false);
        m_error = QStringLiteral("Datoteka ključa lozinki nije zapisana: ") + m_keyFile;
        return std::nullopt;
    }
    // QFile buffers writes, so the byte count alone does not show that the key reached the file;
    // flush does.
    if (f.write(k) != kKeySize || !f.flush()) {
        m_error = QStringLiteral("Datoteka ključa lozinki nije zapisana: ") + m_keyFile;
        // A partial file left behind would be refused as damaged on the next load.
        f.remove();
        return std::nullopt;
    }
    // Cached only after the write succeeded, so no password is encrypted with a key that was never
    // saved.
    m_key = k;
    return m_key;
}

std::optional<QString> PasswordCipher::protect(const QString &plain, const QString &keyName) const
{
    const auto k = key(true);
    if (!k)
        return std::nullopt;
    const QByteArray text = plain.toUtf8();
    const QByteArray aad = keyName.toUtf8();
    // A password of 10 UTF-8 bytes needs 12 + 10 + 16 = 38 bytes.
    QByteArray out(kNonceSize + text.size() + kTagSize, '\0');
    // GCM needs a new nonce for each encryption under the same key, so protecting the same
    // password twice gives different texts.
    if (RAND_bytes(u(out), kNonceSize) != 1) {
        m_error = QStringLiteral("Slučajni dodatak za lozinku nije stvoren.");
        return std::nullopt;
    }
    Ctx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    // The order is fixed: cipher, nonce length, key with nonce, then the associated data, passed
    // with a null output so that it is authenticated but not encrypted.
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
        && EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, u(*k), u(out)) == 1
        && EVP_EncryptUpdate(ctx.get(), nullptr, &len, u(aad), int(aad.size())) == 1;
    if (ok && !text.isEmpty())
        ok = EVP_EncryptUpdate(ctx.get(), u(out) + kNonceSize, &len, u(text), int(text.size())) == 1;
    // The tag can be read only after the final call, which adds no bytes in GCM.
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), u(out) + kNonceSize + text.size(), &len) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, u(out) + kNonceSize + text.size()) == 1;
    if (!ok) {
        m_error = QStringLiteral("Lozinka nije zaštićena (OpenSSL).");
        return std::nullopt;
    }
    return kPrefix + QString::fromLatin1(out.toBase64());
}

std::optional<QString> PasswordCipher::reveal(const QString &stored, const QString &keyName) const
{
    if (!isProtected(stored))
        return stored;
    const auto decoded = QByteArray::fromBase64Encoding(
        stored.mid(kPrefix.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // At least 28 bytes are required, which keeps textLen from going negative; exactly 28 is an
    // empty password.
    if (!decoded || decoded.decoded.size() < kNonceSize + kTagSize) {
        m_error = QStringLiteral("Zaštićena lozinka \"%1\" je oštećena.").arg(keyName);
        return std::nullopt;
    }
    // No key is created here, since a new random one could not decrypt an existing value.
    const auto k = key(false);
    if (!k)
        return std::nullopt;
    QByteArray data = decoded.decoded;
    const QByteArray aad = keyName.toUtf8();
    const int textLen = int(data.size()) - kNonceSize - kTagSize;
    QByteArray plain(textLen, '\0');
    Ctx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
        && EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, u(*k), u(data)) == 1
        && EVP_DecryptUpdate(ctx.get(), nullptr, &len, u(aad), int(aad.size())) == 1;
    if (ok && textLen > 0)
        ok = EVP_DecryptUpdate(ctx.get(), u(plain), &len, u(data) + kNonceSize, textLen) == 1;
    // The final call checks the tag, so it must be set before it. Until that call succeeds the
    // bytes in plain are unverified and must not be returned.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, u(data) + kNonceSize + textLen) == 1
        && EVP_DecryptFinal_ex(ctx.get(), u(plain) + textLen, &len) == 1;
    // A different key, another keyName and altered data all end here; GCM does not tell them
    // apart.
    if (!ok) {
        m_error = QStringLiteral("Zaštićena lozinka \"%1\" ne odgovara ključu ovog korisnika.").arg(keyName);
        return std::nullopt;
    }
    return QString::fromUtf8(plain);
}

} // namespace zuva::app
