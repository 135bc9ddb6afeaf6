/*
 * Moves the 768-byte parameter block in and out of a raw file and out of its Base64 database text,
 * and supplies the file dialog texts. Both loaders return either a full-size block or an error
 * text with empty bytes, so callers test the error first. The functions share no state.
 */
#include "core/station/paramfile.h"

#include "core/data/sqltext.h"
#include "core/app/textfile.h"

#include <QFile>

namespace zuva::station {

QString paramFileOpenTitle()
{
    return QStringLiteral("Učitaj datoteku parametara");
}

QString paramFileSaveTitle()
{
    return QStringLiteral("Spremi datoteku parametara");
}

QString paramFileFilters()
{
    return QStringLiteral("EEPROM parametri (*.EEP);;Parametarske datoteke (*.BIN)");
}

QString paramFileDefaultSuffix()
{
    return QStringLiteral("BIN");
}

LoadedParamBlock loadParamFile(const QString &path)
{
    LoadedParamBlock out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = QStringLiteral("Datoteka parametara %1 ne može se otvoriti: %2").arg(path, file.errorString());
        return out;
    }
    out.fileSize = file.size();
    QByteArray bytes = file.read(ParamBlockSize);
    // read() returns an empty array both at the end of the file and on failure; without this test
    // a failed read would pass as a block of zeros.
    if (file.error() != QFileDevice::NoError) {
        out.error = QStringLiteral("Greška pri čitanju datoteke parametara %1: %2").arg(path, file.errorString());
        return out;
    }
    // A 500-byte file gets 268 zero bytes appended; an empty file becomes 768 zeros without an
    // error.
    bytes.resize(ParamBlockSize, '\0');
    out.bytes = bytes;
    return out;
}

QString saveParamFile(const QString &path, const QByteArray &block)
{
    if (block.size() != ParamBlockSize)
        return QStringLiteral("Blok parametara nije dug 768 bajta (%1); datoteka nije zapisana.").arg(block.size());
    return app::saveBytesFile(path, block);
}

QString noStoredParamBlockText()
{
    return QStringLiteral("Parametri stanice nisu zapisani u bazi");
}

StoredParamBlock paramBlockFromStored(const QString &eparam, bool isNull)
{
    StoredParamBlock out;
    if (isNull) {
        out.check = QStringLiteral("NOK: 0");
        out.error = noStoredParamBlockText();
        return out;
    }
    const QByteArray decoded = data::FromBase64(eparam);
    out.check = paramBlockCheck(decoded);
    if (decoded.size() != ParamBlockSize) {
        out.error = QStringLiteral("Zapisani parametri stanice nisu ispravni: umjesto 768 bajta zapis ima %1.")
                        .arg(decoded.size());
        return out;
    }
    out.bytes = decoded;
    return out;
}

bool looksLikeBase64Block(const QByteArray &content)
{
    // Exactly 768 bytes count as the raw block. Base64 of 768 bytes takes 1024 characters, so the
    // limit of 3072 leaves room for line breaks and keeps larger files from being decoded.
    if (content.size() == ParamBlockSize || content.size() > 4 * ParamBlockSize)
        return false;
    return data::FromBase64(QString::fromLatin1(content)).size() == ParamBlockSize;
}

} // namespace zuva::station
