/*
 * Tests how a MemTable records edits. Each test starts from a small loaded table, changes it
 * through setValue, insertRow and deleteRow, and compares deltas() with what should be written
 * back. Loading uses appendRow and the typed setters, which leave no trace in the log. The last
 * tests look at how setValue treats dates and values of a wrong type.
 */
#include "core/data/memtable.h"

#include <QTest>
#include <QTimeZone>
#include <QPoint>

using namespace zuva::data;
using Kind = MemTable::Delta::Kind;

namespace {

// Row index n holds id n + 1 and text "r" with the same number; the date column stays null.
MemTable loaded()
{
    MemTable t({{QStringLiteral("id"), FieldType::Integer}, {QStringLiteral("txt"), FieldType::String},
                {QStringLiteral("t"), FieldType::DateTime}});
    for (int i = 1; i <= 3; ++i) {
        const int r = t.appendRow();
        t.setInteger(r, 0, i);
        t.setText(r, 1, QStringLiteral("r%1").arg(i));
    }
    return t;
}

} // namespace

// The edit log is what the delta handler turns into SQL: it must hold exactly the rows edited
// since the load, with the values they had when loaded.
class TstMemTable : public QObject
{
    Q_OBJECT

private slots:
    void loadIsNotLogged()
    {
        MemTable t = loaded();
        QVERIFY(!t.hasChanges());
        QVERIFY(t.deltas().empty());
        QCOMPARE(t.rowState(0), MemTable::RowState::Unchanged);
    }

    // Two edits of one cell become a single entry. Its original is "r2" and not "a", since "a" was
    // never loaded.
    void modifyKeepsFirstOriginal()
    {
        MemTable t = loaded();
        QVERIFY(t.setValue(1, 1, QStringLiteral("a")));
        QVERIFY(t.setValue(1, 1, QStringLiteral("b")));
        const auto d = t.deltas();
        QCOMPARE(d.size(), size_t(1));
        QCOMPARE(d[0].kind, Kind::Modify);
        QCOMPARE(d[0].values.at(1).toString(), QStringLiteral("b"));
        QCOMPARE(d[0].original.at(1).toString(), QStringLiteral("r2"));
        QCOMPARE(t.rowState(1), MemTable::RowState::Modified);
    }

    // The delete replaces the earlier change of the same row. Its original id is 1, not the edited
    // 100, because 1 is the loaded value.
    void deleteOfEditedRowLogsTheOriginal()
    {
        MemTable t = loaded();
        t.setValue(0, 0, 100);
        t.deleteRow(0);
        const auto d = t.deltas();
        QCOMPARE(d.size(), size_t(1));
        QCOMPARE(d[0].kind, Kind::Delete);
        QCOMPARE(d[0].original.at(0).toLongLong(), 1);
        QCOMPARE(t.rowCount(), 2);
    }

    // A row that was not loaded has no original values, so a later edit is merged into the insert.
    // The third column, not passed to insertRow, is filled with null.
    void insertedRowEditedStaysInsert()
    {
        MemTable t = loaded();
        const int r = t.insertRow({4, QStringLiteral("new")});
        t.setValue(r, 1, QStringLiteral("newer"));
        const auto d = t.deltas();
        QCOMPARE(d.size(), size_t(1));
        QCOMPARE(d[0].kind, Kind::Insert);
        QCOMPARE(d[0].values.at(1).toString(), QStringLiteral("newer"));
        QVERIFY(d[0].original.isEmpty());
        QVERIFY(d[0].values.at(2).isNull());
    }

    void insertedThenDeletedLeavesNoTrace()
    {
        MemTable t = loaded();
        const int r = t.insertRow({4});
        t.deleteRow(r);
        QVERIFY(!t.hasChanges());
    }

    // Entries belong to rows and not to indexes. Deleting row 0 moves id 3 from index 2 to 1, yet
    // its entry stays first; index 0 then means id 2, whose edit comes last.
    void orderIsFirstEdit()
    {
        MemTable t = loaded();
        t.setValue(2, 1, QStringLiteral("x"));
        t.deleteRow(0);
        t.insertRow({9});
        t.setValue(0, 1, QStringLiteral("y")); // was row 1 (id 2)
        const auto d = t.deltas();
        QCOMPARE(d.size(), size_t(4));
        QCOMPARE(d[0].kind, Kind::Modify);
        QCOMPARE(d[0].original.at(0).toLongLong(), 3);
        QCOMPARE(d[1].kind, Kind::Delete);
        QCOMPARE(d[2].kind, Kind::Insert);
        QCOMPARE(d[3].kind, Kind::Modify);
        QCOMPARE(d[3].original.at(0).toLongLong(), 2);
    }

    // markUnchanged() drops the log, with the deletion in it, and makes the present values the new
    // originals: the next edit reports "x", not "r1".
    void markUnchangedStartsAfresh()
    {
        MemTable t = loaded();
        t.setValue(0, 1, QStringLiteral("x"));
        t.deleteRow(2);
        t.markUnchanged();
        QVERIFY(!t.hasChanges());
        t.setValue(0, 1, QStringLiteral("z"));
        const auto d = t.deltas();
        QCOMPARE(d.size(), size_t(1));
        QCOMPARE(d[0].original.at(1).toString(), QStringLiteral("x"));
    }

    void wallClockKeepsChangeoverHours()
    {
        MemTable t = loaded();
        const QDateTime gap(QDate(2024, 3, 31), QTime(2, 30), Qt::UTC);
        t.setValue(0, 2, gap);
        QCOMPARE(t.dateTime(0, 2), gap);
        // A value in any other zone keeps its wall clock.
        t.setValue(1, 2, QDateTime(QDate(2024, 10, 27), QTime(2, 30), QTimeZone(3600)));
        // The value was given with an offset of one hour. Converting it to UTC would have made it
        // 01:30; the clock time is taken over and the offset dropped.
        QCOMPARE(t.dateTime(1, 2).time(), QTime(2, 30));
    }

    // A QPoint can't be converted to a date. The cell must keep its old value instead of turning
    // null.
    void refusedConversionRestoresValue()
    {
        MemTable t({{QStringLiteral("t"), FieldType::DateTime}});
        const int r = t.appendRow();
        t.setDateTime(r, 0, QDateTime(QDate(2020, 1, 1), QTime(1, 0), Qt::UTC));
        t.setValue(r, 0, QVariant::fromValue(QPoint(1, 2)));
        QCOMPARE(t.dateTime(r, 0), QDateTime(QDate(2020, 1, 1), QTime(1, 0), Qt::UTC));
    }
};

QTEST_GUILESS_MAIN(TstMemTable)
#include "tst_memtable.moc"
