#pragma once

#include "core/data/memtable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

namespace zuva::service {

// The table stream: the text after ">>SQLtable:" in which the service returns query results.
//
//   "@@FILE VERSION@@","251"
//   "@@TABLE NAME@@"                               (optional, followed by a line with the name)
//   "name"
//   "@@TABLEDEF START@@"
//   "kod_stanice=Integer,0,""kod_stanice"","""",10,Data,"""""      one line per column
//   "@@INDEXDEF START@@" ... "@@INDEXDEF END@@"    (optional)
//   "@@TABLEDEF END@@"
//   "kod_stanice","termin",                        header: display names, each followed by ","
//   "150","01/02/2012 13:00:00",                   rows: each value followed by ","; empty = null
//
// Lines end with CR LF. The text is Windows-1250 (wiretext.h). Text values escape "%" as "%%",
// NUL as "%0", LF as "%n" and CR as "%c"; binary values are 6-bit text (each group of 6 bits,
// least significant first, as the character 32 + value); dates are "dd/mm/yyyy" with
// " hh:mm:ss" for times; numbers use "." and no thousands separators; Boolean is "True"/"False".

// Loads the stream into table: its definitions and rows replace the table's previous ones.
// Returns false with *error on any fault (no marker, unknown type "Unknown field type (%s) in CSV
// file. (%s)", unbalanced quotes, a data line with fewer values than the header, a value that
// does not fit its column); the table is then left as it was.
bool readTableStream(QByteArrayView text, data::MemTable &table, QString *error);

// The same reader for a stream that arrives in pieces (a reply inflated through a small buffer):
// each call reads the whole lines of text and says how many bytes it is done with; the caller
// keeps the rest, appends the next piece to it and calls again. The last call has last = true.
// moreBytes, when known, estimates how much of the stream is still to come after text, so that
// the rows are made in few steps.
class TableStreamReader final
{
public:
    enum class Status { NeedMore, Done, Failed };

    TableStreamReader();
    ~TableStreamReader();
    TableStreamReader(const TableStreamReader &) = delete;
    TableStreamReader &operator=(const TableStreamReader &) = delete;

    Status read(QByteArrayView text, bool last, qsizetype *consumed, qsizetype moreBytes = 0);
    // After Failed: what is wrong, as readTableStream reports it.
    const QString &error() const;
    // After Done: the loaded table.
    data::MemTable takeTable();

private:
    struct State;
    std::unique_ptr<State> d;
};

// Writes table in exactly the form readTableStream accepts (used by the service program).
// tableName, when given, is written in the optional "@@TABLE NAME@@" section.
QByteArray writeTableStream(const data::MemTable &table, const QString &tableName = {});
// The same in parts, for a writer that has the rows in batches: the head (definitions and header
// line) once, then each batch's rows appended.
QByteArray writeTableStreamHead(const QList<data::MemTable::Field> &fields, const QString &tableName = {});
void appendTableStreamRows(QByteArray &out, const data::MemTable &table);

} // namespace zuva::service
