// The table stream reader on any bytes (what follows ">>SQLtable:" in a reply): it must accept or
// refuse with an error text, never crash, and a refused stream leaves the table as it was. Read in
// pieces (as a reply inflated through a small buffer is), it must come to the same outcome.
#include "core/service/tablestream.h"
#include "tests/support/tablestreampieces.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView text(data, qsizetype(size));
    zuva::data::MemTable table;
    QString error;
    const bool ok = zuva::service::readTableStream(text, table, &error);
    if (ok) {
        // What was read writes back and reads again to the same shape.
        zuva::data::MemTable again;
        if (!zuva::service::readTableStream(zuva::service::writeTableStream(table), again, &error)
            || again.rowCount() != table.rowCount() || again.columnCount() != table.columnCount())
            std::abort();
    } else if (table.columnCount() != 0 || table.rowCount() != 0 || error.isEmpty()) {
        std::abort();
    }

    // Small pieces of every size, but no more than about 32 of them: a reader that takes its stream
    // in pieces reads an unfinished head again with each one.
    const qsizetype piece = std::max(size == 0 ? 1 : qsizetype(data[size - 1] % 61) + 1, qsizetype(size) / 32);
    zuva::data::MemTable pieces;
    QString piecesError;
    const bool piecesOk = zuva::test::readTableStreamInPieces(text, piece, pieces, &piecesError);
    if (piecesOk != ok || (!ok && piecesError != error)
        || (ok && zuva::service::writeTableStream(pieces) != zuva::service::writeTableStream(table)))
        std::abort();
    return 0;
}
