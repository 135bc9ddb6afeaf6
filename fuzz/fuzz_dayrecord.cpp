// A day record in text form (as an SMS or a GPRS text brings it) on any bytes: decoded and shown
// as the detail pane shows it. The error markers stay within their stated length.
#include "core/app/windows1250.h"
#include "core/monitoring/dayrecord.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = zuva::app::fromWindows1250(QByteArrayView(data, qsizetype(size)));
    zuva::monitoring::DecodeContext context;
    context.now = QDateTime(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC);
    context.summerTime = true;
    const zuva::monitoring::DecodedDayRecord record = zuva::monitoring::DecodeDayRecord(text, context);
    if (record.error.size() > 80)
        std::abort();
    (void)zuva::monitoring::ShowDayRecord(record);
    return 0;
}
