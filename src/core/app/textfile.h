#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace zuva::app {

// Text files the program saves (SV files, XML documents, tables) are written with CR LF line ends
// and never appear half-written: the bytes go to a temporary file in the same folder, which then
// replaces the target in one rename. A symbolic link under the target's name is replaced by the
// file, never written through. Files read back may have been through other tools, so a line ends
// at CR LF, at a lone LF or at a lone CR.

// The lines of text (views into it), without their ends; a last line without an end counts.
QList<QByteArrayView> splitLines(QByteArrayView text);

// The lines of text joined again with CR LF after each (the last one included, unless the text is
// empty).
QByteArray withCrLf(QByteArrayView text);

// Writes withCrLf(text) to path. Returns an empty text on success, otherwise the reason in
// Croatian (saveFailureReason).
QString saveTextFile(const QString &path, QByteArrayView text);

// Writes bytes to path unchanged, with the same all-or-nothing rule.
QString saveBytesFile(const QString &path, const QByteArray &bytes);

// Why a file could not be written to path, in Croatian: what is wrong with its folder when that
// can be seen, otherwise the system's reason (its own text in brackets).
QString saveFailureReason(const QString &path, const QString &systemText);

// The message boxes after a save the user asked for: what failed, with the path and the reason;
// on success, where the file is and whether to open its folder.
QString saveFailedText(const QString &path, const QString &reason);
QString savedOpenFolderQuestion(const QString &path);

} // namespace zuva::app
