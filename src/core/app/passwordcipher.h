#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace zuva::app {

// Protects the passwords of the settings profile so that the store never holds them in clear.
//
// Stored form: "enc1:" + Base64(nonce[12] + AES-256-GCM ciphertext + tag[16]); the settings key name is
// the associated data, so a protected value copied to another key does not decrypt. The 32-byte key is
// random per user and lives in a file only the user may read (0600), created on first use.
// A value without the "enc1:" prefix was written in clear by an earlier installation and is taken as is.
class PasswordCipher final
{
public:
    explicit PasswordCipher(QString keyFilePath);

    static bool isProtected(const QString &stored);

    // std::nullopt when the key file cannot be created or read; errorText() says why.
    std::optional<QString> protect(const QString &plain, const QString &keyName) const;
    // Plain legacy values come back unchanged; std::nullopt when a protected value does not decrypt.
    std::optional<QString> reveal(const QString &stored, const QString &keyName) const;

    QString errorText() const { return m_error; }
    const QString &keyFilePath() const { return m_keyFile; }

private:
    std::optional<QByteArray> key(bool create) const;

    QString m_keyFile;
    mutable QByteArray m_key;
    mutable QString m_error;
};

} // namespace zuva::app
