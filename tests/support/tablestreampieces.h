#pragma once

#include "core/service/tablestream.h"

#include <algorithm>

namespace zuva::test {

// Reads text as a reply inflated through a small buffer is read: in pieces of the given size, each
// call on what the last one left plus the next piece, told how much is still to come. False with
// *error when the reader fails, or when it wants more after the last piece or says it is done with
// more than it was given (faults of the reader itself, named as such).
inline bool readTableStreamInPieces(QByteArrayView text, qsizetype piece, data::MemTable &table, QString *error)
{
    service::TableStreamReader reader;
    QByteArray buffer;
    qsizetype offset = 0;
    for (;;) {
        const qsizetype n = std::min(piece, text.size() - offset);
        buffer.append(text.sliced(offset, n));
        offset += n;
        const bool last = offset == text.size();
        qsizetype consumed = 0;
        switch (reader.read(buffer, last, &consumed, text.size() - offset)) {
        case service::TableStreamReader::Status::Failed:
            *error = reader.error();
            return false;
        case service::TableStreamReader::Status::Done:
            table = reader.takeTable();
            return true;
        case service::TableStreamReader::Status::NeedMore:
            if (last || consumed < 0 || consumed > buffer.size()) {
                *error = QStringLiteral("reader fault: wants more after the last piece or took more than given");
                return false;
            }
            buffer.remove(0, consumed);
            break;
        }
    }
}

} // namespace zuva::test
