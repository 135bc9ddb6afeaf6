#pragma once

#include "core/data/memtable.h"

#include <QByteArrayView>

namespace zuva::service {

// What a reply to "##tableSQLupit?**" begins with when it holds a table.
inline constexpr char kTableReplyPrefix[] = ">>SQLtable:";

// A compressed table reply ("_compress:" + a zlib stream of tablePrefix + a table stream) read in
// one pass: inflated through a small buffer that stays in the cache and read as it fills, so the
// inflated reply (megabytes of fresh memory) is never held whole.
//
// True when the reply is such a reply and its table reads without fault within maxInflated bytes:
// *table then holds it and *inflatedSize is the inflated length. False for anything else (not
// compressed, another reply, a damaged stream, a fault in the table, too large), with table left
// as it was: the caller then takes the general path, which inflates the reply whole and reports
// what is wrong.
bool readCompressedTable(QByteArrayView reply, QByteArrayView tablePrefix, data::MemTable &table,
                         qsizetype maxInflated, qsizetype *inflatedSize);

} // namespace zuva::service
