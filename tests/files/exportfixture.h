#pragma once

// The rows the export tests work on: two stations, channel 2 of station 123 for 2023 (the rows of the
// golden file SV123_2.G23) and the discharge of station 77 for 2024 (golden SQ77.G24).

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace exportfixture {

using namespace Qt::StringLiterals;

inline void exec(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        QFAIL(qPrintable(sql + u" -> "_s + q.lastError().text()));
}

inline void reading(QSqlDatabase &db, int station, int tip, const QString &termin, double value, char regular = 'D')
{
    exec(db, QStringLiteral("insert into PODACI (\"kod_stanice\", \"termin\", \"tip\", \"podatak\", \"korekcija\", "
                            "\"pravi_podatak\", \"redovan\") values (%1, '%2', %3, %4, 0, %4, '%5')")
                 .arg(station).arg(termin).arg(tip).arg(value).arg(QLatin1Char(regular)));
}

} // namespace exportfixture

inline void fillExportFixture(QSqlDatabase &db)
{
    using exportfixture::exec;
    using exportfixture::reading;
    using namespace Qt::StringLiterals;
    exec(db, u"insert into STANICE (\"qtmm_sifra\", \"sifra\", \"ime\", \"puno_ime\", \"vodotok\", \"br_dec1\", "
             "\"br_dec2\", \"ls_protok\", \"protok\") values (123, 'ZG1', 'Zagreb', 'Zagreb - Sava', 'Sava', 1, 2, 'N', 'N')"_s);
    exec(db, u"insert into STANICE (\"qtmm_sifra\", \"sifra\", \"ime\", \"puno_ime\", \"vodotok\", \"br_dec1\", "
             "\"br_dec2\", \"ls_protok\", \"protok\") values (77, 'KA', 'Karlovac', 'Karlovac - Kupa', 'Kupa', 1, 0, 'D', 'D')"_s);
    // q = 0.1 * h (h in metres); levels are stored in tenths of a centimetre: l/s = stored / 10.
    exec(db, u"insert into KRIVULJE (\"stanica\", \"tip\", \"pocetak\", \"kraj\", \"h1\", \"h2\", \"ka\", \"kb\", \"kc\") "
             "values (77, 2, '2000-01-01', '2100-01-01', 0, 1000000000, 0, 0.1, 0)"_s);

    // Channel 2 of station 123 (tip 21, 2 decimals) for 2023: the rows of the golden file.
    reading(db, 123, 21, u"2023-01-01 00:00:00"_s, 1200);       // belongs to 2022: left out
    reading(db, 123, 21, u"2023-01-01 01:00:00"_s, 1234);       // 12.34 -> "12.3"
    reading(db, 123, 21, u"2023-01-01 23:59:59"_s, 25, 'N');    // hh:59:59 is taken: " .25"
    reading(db, 123, 21, u"2023-03-05 00:30:00"_s, -50);        // regular: field 1 "-0.5"
    reading(db, 123, 21, u"2023-03-05 07:00:00"_s, 12345);      // "123."
    reading(db, 123, 21, u"2023-03-05 07:30:00"_s, 700);        // regular, same field, later: "7.00"
    reading(db, 123, 21, u"2023-03-05 08:15:00"_s, 4444, 'N');  // extraordinary: not selected
    reading(db, 123, 21, u"2023-03-06 00:00:00"_s, 150);        // 5 March field 24 "1.50"
    reading(db, 123, 21, u"2023-12-31 23:59:59"_s, 9999);       // "99.9"
    reading(db, 123, 21, u"2024-01-01 00:00:00"_s, 5555);       // next year: not selected
    reading(db, 123, 1, u"2023-03-05 07:00:00"_s, 321);         // channel 1: other file
    // Channel 1 of station 77 (levels in tenths of a centimetre) for 2024, discharge in l/s through the curve.
    reading(db, 77, 1, u"2024-02-29 12:00:00"_s, 12345);         // 1234.5 l/s
    reading(db, 77, 1, u"2024-02-29 13:00:00"_s, 5);             // 0.5 l/s
    reading(db, 77, 1, u"2024-02-29 14:00:00"_s, 25);            // 2.5 l/s
    reading(db, 77, 1, u"2024-02-29 15:00:00"_s, 32700);         // non-value: no discharge, blank
}
