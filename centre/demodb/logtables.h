#pragma once

#include <QByteArray>
#include <QStringList>

namespace zuva::centre::demo {

// The columns the demo fills in the centre's log tables, in the order the writers give values.
inline const QStringList &smslogColumns()
{
    static const QStringList columns = {QStringLiteral("Termin"), QStringLiteral("Stanica"), QStringLiteral("Tip"),
                                        QStringLiteral("Opis"), QStringLiteral("Info")};
    return columns;
}

inline const QStringList &receivedSmsColumns()
{
    static const QStringList columns = {QStringLiteral("sms_vrijeme"), QStringLiteral("vrijeme_prijema"),
                                        QStringLiteral("tip"), QStringLiteral("tekst"), QStringLiteral("tlf_broj")};
    return columns;
}

inline const QStringList &gprsMessageColumns()
{
    static const QStringList columns = {QStringLiteral("TERMIN"), QStringLiteral("SIFRA"), QStringLiteral("TIP"),
                                        QStringLiteral("PORUKA")};
    return columns;
}

// GPRS_PORUKE keeps a message's bytes as Base64 text.
inline QString payloadText(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace zuva::centre::demo
