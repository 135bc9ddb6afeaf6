/*
 * Produces the detail text for one selected row of a log table. detailDecoding maps the log kind
 * and row type to a way of decoding, and detailText reads the matching column and calls the
 * decoder, so a new row type usually needs a change in both.
 */
#include "core/monitoring/logdetail.h"

#include "core/data/memtable.h"
#include "core/monitoring/gprsmessage.h"
#include "core/monitoring/logqueries.h"
#include "core/monitoring/statustexts.h"

using namespace Qt::Literals::StringLiterals;

namespace zuva::monitoring {

namespace {

QString cell(const data::MemTable &rows, int row, QStringView column)
{
    const int c = rows.fieldIndex(column);
    // A missing column reads as empty text, so tables with different columns can share this code.
    return c < 0 ? QString() : rows.text(row, c);
}

} // namespace

DetailDecoding detailDecoding(int kind, const QString &rowType)
{
    switch (kind) {
    case 0:
        if (rowType == u"QTMM")
            return DetailDecoding::DayRecord;
        if (rowType == u"QTMMSMS")
            return DetailDecoding::SmsStatus;
        if (rowType == u"MXVD_KB")
            return DetailDecoding::ControlBlock;
        // Row types not named above are shown undecoded.
        return DetailDecoding::Text;
    case 1:
        return rowType == u"SMS_PODACI" ? DetailDecoding::DayRecord : DetailDecoding::Info;
    case 4:
    case 9:
        return DetailDecoding::GprsMessage;
    case UsersAccessLog:
        return DetailDecoding::None;
    default:
        // Kinds within the known range show their Info column; numbers outside it show nothing.
        return kind >= 0 && kind < LogKindCount ? DetailDecoding::Info : DetailDecoding::None;
    }
}

QString detailText(int kind, const data::MemTable &rows, int row, const StationScope &station,
                   const DecodeContext &context)
{
    if (row < 0 || row >= rows.rowCount())
        return {};
    const bool gprs = kind == 4 || kind == 9;
    // The kind alone settles the decoding of GPRS rows, so no row type is read for them.
    const QString type = gprs ? QString() : cell(rows, row, u"Tip");
    switch (detailDecoding(kind, type)) {
    case DetailDecoding::None: return {};
    case DetailDecoding::Info: return cell(rows, row, u"Info");
    case DetailDecoding::Text: return cell(rows, row, u"tekst");
    case DetailDecoding::DayRecord:
        // The same record text lies in a different column depending on the log kind.
        return ShowDayRecord(kind == 0 ? cell(rows, row, u"tekst") : cell(rows, row, u"Info"), context);
    case DetailDecoding::SmsStatus: return ShowSmsStatus(cell(rows, row, u"tekst"));
    case DetailDecoding::ControlBlock: return ShowControlBlock(cell(rows, row, u"tekst"));
    case DetailDecoding::GprsMessage: {
        const int tipColumn = rows.fieldIndex(u"TIP");
        // Without the column, -1 matches no known message kind, so ShowGprsMessage returns the
        // stored text as it is.
        const int tip = tipColumn < 0 ? -1 : int(rows.integer(row, tipColumn));
        return ShowGprsMessage(tip, cell(rows, row, u"PORUKA"), station, context);
    }
    }
    return {};
}

} // namespace zuva::monitoring
