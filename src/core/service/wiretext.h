#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace zuva::service {

// Every text on the service link (requests, replies, the table stream, messages) is a byte string
// in Windows-1250, the character set of the receiving centre and of its other clients; every
// length on the link counts these bytes. These two are the only conversions between the link and
// the program's Unicode texts. Characters Windows-1250 cannot hold become "?".
QString fromWire(QByteArrayView bytes);
QByteArray toWire(QStringView text);
inline QByteArray toWire(const QString &text) { return toWire(QStringView(text)); } // also takes concatenations

// Table of the 256 byte values as UTF-16 code units (bytes below 0x80 map to themselves).
const char16_t *wireToUnicodeTable();

} // namespace zuva::service
