// The table stream reader on any bytes (what follows ">>SQLtable:" in a reply): it must accept or
// refuse with an error text, never crash, and a refused stream leaves the table as it was.
#include "core/service/tablestream.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zuva::data::MemTable table;
    QString error;
    if (zuva::service::readTableStream(QByteArrayView(data, qsizetype(size)), table, &error)) {
        // What was read writes back and reads again to the same shape.
        zuva::data::MemTable again;
        if (!zuva::service::readTableStream(zuva::service::writeTableStream(table), again, &error)
            || again.rowCount() != table.rowCount() || again.columnCount() != table.columnCount())
            std::abort();
    } else if (table.columnCount() != 0 || table.rowCount() != 0 || error.isEmpty()) {
        std::abort();
    }
    return 0;
}
