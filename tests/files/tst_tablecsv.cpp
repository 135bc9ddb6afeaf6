/*
 * Checks the CSV bytes that gridCsv() builds from a cell callback and modelCsv() from an item
 * model, comparing whole outputs.
 */
#include "core/files/tablecsv.h"

#include <QFile>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>

using namespace zuva::files;
using namespace Qt::StringLiterals;

class TstTableCsv : public QObject
{
    Q_OBJECT

private slots:
    void grid()
    {
        // Title row and time column included; every cell followed by ";"; CR LF after each line.
        const QStringList cells[] = {{u"         \\ Stanica Termin \\"_s, u"Čakovec"_s, u"Protok"_s},
                                     {u"05.03.24 01"_s, u"123.45"_s, u"***"_s},
                                     {u"05.03.24 02"_s, QString(), u"1.5"_s}};
        const QByteArray csv = gridCsv(3, 3, [&](int r, int c) { return cells[r][c]; });
        // The literal is split after \xC8 because the following a is a hex digit and would join
        // the escape.
        QCOMPARE(csv, "         \\ Stanica Termin \\;\xC8" "akovec;Protok;\r\n"
                      "05.03.24 01;123.45;***;\r\n"
                      "05.03.24 02;;1.5;\r\n"_ba);
    }

    void lineBreakInCellKeepsRows()
    {
        // CR and LF each become one blank, so the row stays on one line.
        const QByteArray csv = gridCsv(1, 2, [](int, int c) { return c == 0 ? u"a\r\nb"_s : u"c"_s; });
        QCOMPARE(csv, "a  b;c;\r\n"_ba);
    }

    void model()
    {
        // The list model has no header texts, so its sections are numbered from 1.
        QStringListModel m({u"1.25"_s, u"-3"_s});
        const QByteArray csv = modelCsv(m, true, u"Termin"_s);
        QCOMPARE(csv, "Termin;1;\r\n1;1.25;\r\n2;-3;\r\n"_ba);
        QCOMPARE(modelCsv(m, false), "1;\r\n1.25;\r\n-3;\r\n"_ba);
    }
};

QTEST_GUILESS_MAIN(TstTableCsv)
#include "tst_tablecsv.moc"
