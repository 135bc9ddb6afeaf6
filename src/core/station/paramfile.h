#pragma once

#include "core/station/paramblock.h"

#include <QByteArray>
#include <QString>

namespace zuva::station {

// The parameter block outside the logger: a ".EEP" or ".BIN" file holds the 768 bytes and nothing
// else; STANICE "eparam" holds them as Base64.

// File dialog texts of the editor.
QString paramFileOpenTitle(); // "Učitaj datoteku parametara"
QString paramFileSaveTitle(); // "Spremi datoteku parametara"
QString paramFileFilters(); // "EEPROM parametri (*.EEP);;Parametarske datoteke (*.BIN)"
QString paramFileDefaultSuffix(); // "BIN"

struct LoadedParamBlock
{
    QByteArray bytes; // always 768 bytes when error is empty
    qint64 fileSize = 0;
    QString error; // Croatian; the bytes are then empty
};

// Reads up to 768 bytes from the start of the file; a shorter file is zero-filled to 768. A file
// that cannot be read gives an error. Only the first 768 bytes are ever read, whatever the size.
LoadedParamBlock loadParamFile(const QString &path);

// Writes exactly the 768 bytes (all or nothing). Empty on success, otherwise the error text.
QString saveParamFile(const QString &path, const QByteArray &block);

// The stored text of STANICE "eparam": tab, line feed, carriage return and blank are skipped; the
// result is used only when it is exactly 768 bytes.
struct StoredParamBlock
{
    QByteArray bytes; // 768 bytes, or empty
    QString check; // paramBlockCheck() of what the text decoded to ("NOK: 0" for no block)
    QString error; // for the user when the block cannot be used; empty when bytes hold it
};
StoredParamBlock paramBlockFromStored(const QString &eparam, bool isNull);
// "Parametri stanice nisu zapisani u bazi" (the editor's box captioned "Parametri stanice").
QString noStoredParamBlockText();

// A file that holds the Base64 text instead of the bytes (as copied out of the database): true when
// the content is not 768 bytes but decodes as Base64 to exactly 768.
bool looksLikeBase64Block(const QByteArray &content);

} // namespace zuva::station
