/*
 * Tests the Qt model that shows a MemTable in item views, bound to a Dataset or straight to a
 * table. Reading follows the dataset: rows appear while it is attached and vanish on detach or
 * close. Writing goes through setData, insertRecord and removeRows into the table and its edit
 * log, and a `posted` signal then tells that a row is complete. QAbstractItemModelTester watches
 * the model in each test.
 */
#include "core/data/dataset.h"
#include "core/data/memtablemodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace zuva::data;

namespace {

// Resets the table to three columns and numbers the rows from 1. Just `naziv` gets a label and
// just `vrijeme` is read-only, so header and edit tests have both kinds of column; `vrijeme` stays
// null.
void fill(MemTable &t, int rows)
{
    QList<MemTable::Field> fields{{QStringLiteral("kod"), FieldType::Integer},
                                  {QStringLiteral("naziv"), FieldType::String},
                                  {QStringLiteral("vrijeme"), FieldType::DateTime}};
    fields[2].readOnly = true;
    fields[1].label = QStringLiteral("Naziv");
    t.reset(fields);
    for (int i = 0; i < rows; ++i) {
        const int r = t.appendRow();
        t.setInteger(r, 0, i + 1);
        t.setText(r, 1, QStringLiteral("n%1").arg(i + 1));
    }
}

} // namespace

class TstMemTableModel : public QObject
{
    Q_OBJECT

private slots:
    void followsDataset()
    {
        Dataset ds(QStringLiteral("Korisnik"));
        MemTableModel model(&ds);
        // Checks the model's signals and indexes on each change while it lives and reports a
        // violation as a test failure. It is created before the first reload so that it sees the
        // resets.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 0);

        ds.reload([](MemTable &t) { fill(t, 3); });
        QCOMPARE(model.rowCount(), 0); // loaded but not attached: bound controls show nothing
        ds.attach();
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 3);
        // A column without a label shows its field name.
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("kod"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Naziv"));
        QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("n2"));
        QCOMPARE(model.data(model.index(1, 0), Qt::EditRole).toLongLong(), 2);
        QVERIFY(model.data(model.index(1, 2), Qt::EditRole).isNull());

        ds.detach();
        QCOMPARE(model.rowCount(), 0);
        ds.attach();
        // Reloading while attached replaces the rows at once, with no new attach().
        ds.reload([](MemTable &t) { fill(t, 5); });
        QCOMPARE(model.rowCount(), 5);
        ds.close();
        QCOMPARE(model.rowCount(), 0);
        // close() removes the columns as well as the rows.
        QCOMPARE(model.columnCount(), 0);
    }

    // With automatic posting, the default, each real change passes through the model and the
    // dataset and gives one `posted` signal from both.
    void editsWriteThroughAndPost()
    {
        Dataset ds(QStringLiteral("Korisnik"));
        ds.reload([](MemTable &t) { fill(t, 2); });
        ds.attach();
        MemTableModel model(&ds);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy modelPosted(&model, &MemTableModel::posted);
        QSignalSpy dsPosted(&ds, &Dataset::posted);

        QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
        QVERIFY(!model.setData(model.index(0, 1), QStringLiteral("x"))); // not editable yet
        model.setEditable(true);
        QVERIFY(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
        // The read-only mark of a field wins over setEditable(true).
        QVERIFY(!(model.flags(model.index(0, 2)) & Qt::ItemIsEditable)); // read-only column

        QVERIFY(model.setData(model.index(0, 1), QStringLiteral("novo")));
        QCOMPARE(ds.table().text(0, 1), QStringLiteral("novo"));
        QCOMPARE(ds.table().rowState(0), MemTable::RowState::Modified);
        QCOMPARE(modelPosted.count(), 1);
        QCOMPARE(dsPosted.count(), 1);
        // The signal carries the row number, here 0.
        QCOMPARE(dsPosted.at(0).at(0).toInt(), 0);

        // The same value again is no edit and no post.
        QVERIFY(model.setData(model.index(0, 1), QStringLiteral("novo")));
        // setData returns true, since the cell holds the requested value, but nothing is logged or
        // posted. The plain int 2 counts as equal to the stored integer.
        QVERIFY(model.setData(model.index(1, 0), 2));
        QCOMPARE(dsPosted.count(), 1);
        QCOMPARE(ds.table().rowState(1), MemTable::RowState::Unchanged);

        // Returns the index of the new row. The record has two values for three columns.
        QCOMPARE(model.insertRecord({3, QStringLiteral("treci")}), 2);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(ds.table().rowState(2), MemTable::RowState::Inserted);
        QCOMPARE(dsPosted.count(), 2);

        QVERIFY(model.removeRows(0, 1));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(dsPosted.count(), 3);
        // Row 0 had been modified; removing it turns that entry into a delete, which is why there
        // are two entries and not three.
        QCOMPARE(ds.table().deltas().size(), size_t(2)); // the delete and the insert
        // Five rows from index 1 go past the two that are left, so the call is refused as a whole.
        QVERIFY(!model.removeRows(1, 5));
    }

    // The way a form works: several cells are written first and postRow() announces them together.
    // Here the model sits on a bare table without a Dataset.
    void formStylePosting()
    {
        MemTable table;
        fill(table, 1);
        MemTableModel model(&table);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setEditable(true);
        model.setAutoPost(false);
        QSignalSpy posted(&model, &MemTableModel::posted);
        QVERIFY(model.setData(model.index(0, 0), 10));
        QVERIFY(model.setData(model.index(0, 1), QStringLiteral("a")));
        // The values are already in the table at this point; just the signal is held back.
        QCOMPARE(posted.count(), 0);
        model.postRow(0);
        QCOMPARE(posted.count(), 1);
        QCOMPARE(table.integer(0, 0), 10);
        // A value the column cannot hold is refused and leaves the cell as it was.
        QVERIFY(!model.setData(model.index(0, 0), QVariant::fromValue(QPoint(1, 1))));
        QCOMPARE(table.integer(0, 0), 10);
    }
};

QTEST_GUILESS_MAIN(TstMemTableModel)
#include "tst_memtablemodel.moc"
