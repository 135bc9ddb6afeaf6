#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace zuva::service {

// Compressed replies: "_compress:" followed by a zlib stream (RFC 1950). The service compresses at
// level 1: level 6 costs four times the CPU for a reply only about a fifth smaller.

inline constexpr char kCompressPrefix[] = "_compress:";
inline constexpr qsizetype kCompressPrefixLength = 10;
// An inflated reply larger than this is refused as absurd (a stream that would exhaust memory).
inline constexpr qsizetype kMaxInflatedSize = qsizetype(1) << 30;

// A zlib stream of data at the given level (0..9).
QByteArray deflateZlib(QByteArrayView data, int level = 1);
// "_compress:" + deflateZlib(data, level).
QByteArray compressReply(QByteArrayView data, int level = 1);

// Inflates one complete zlib stream into a preallocated, geometrically grown buffer.
// nullopt (and *error) when the stream is damaged or incomplete, and when it inflates beyond
// maxSize or beyond the memory this machine can give (then also *refused). An allocation that
// fails is reported, never thrown.
std::optional<QByteArray> inflateZlib(QByteArrayView stream, qsizetype maxSize = kMaxInflatedSize,
                                      QString *error = nullptr, bool *refused = nullptr);

// Post-processing of every reply on the client: a reply beginning with "_compress:" is inflated
// (empty when that fails) and *status becomes "Dekompresija: " + compressed length + "-->" +
// inflated length; any other reply is kept and *status becomes "OK.". A stream that would inflate
// beyond maxInflated, or more than this machine can hold, is given up: the reply is empty,
// *refused is set and *status says why.
// "Dekompresija: " + compressed length + "-->" + inflated length.
QString inflatedStatus(qsizetype packed, qsizetype plain);
QByteArray postProcessReply(QByteArray reply, QString *status, qsizetype maxInflated = kMaxInflatedSize,
                            bool *refused = nullptr);

} // namespace zuva::service
