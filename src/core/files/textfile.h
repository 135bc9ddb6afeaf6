#pragma once

#include <QByteArray>
#include <QString>

namespace zuva::files {

// Text files the program saves (SV files, XML documents, tables) are written with CR LF line ends
// and never appear half-written: the bytes go to a temporary file in the same folder, which then
// replaces the target in one rename. A symbolic link under the target's name is replaced by the
// file, never written through.

// Splits text at CR LF, lone LF and lone CR and joins the lines again with CR LF after each
// line (the last one included, unless the text is empty).
QByteArray withCrLf(const QByteArray &text);

// Writes withCrLf(text) to path. Returns an empty text on success, otherwise the error text.
QString saveTextFile(const QString &path, const QByteArray &text);

// Writes bytes to path unchanged, with the same all-or-nothing rule.
QString saveBytesFile(const QString &path, const QByteArray &bytes);

} // namespace zuva::files
