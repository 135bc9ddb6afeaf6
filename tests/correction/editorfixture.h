#pragma once

// A schema database for the editor tests: station 500 with three days of hourly level rows
// (1 to 3 March 2024, value 100 + hours since 1 March 01:00), a row at 1 March 00:00 that the
// period leaves out, channel 2 rows, one control point, and station 501 as a neighbour with a
// non-value. A trigger rejects a received value of 666, so that a save can fail on a chosen row
// in the real database.

#include "core/app/prijemparam.h"
#include "core/files/svformat.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QVariant>

namespace editorfixture {

using namespace Qt::StringLiterals;

inline constexpr int Station = 500;
inline constexpr int Neighbour = 501;
inline constexpr int RejectedValue = 666;

inline bool exec(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    qWarning("%s -> %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return false;
}

// A control-point file: the SV header of station code for year, then the lines as given. Its path.
inline QString writeControlPointFile(const QString &folder, const QString &name, const QString &code, int year,
                                     const QList<QByteArray> &lines)
{
    zuva::files::SvHeader h;
    h.year = year;
    h.stationCode = code;
    h.river = u"Sava"_s;
    h.name = u"KOREKCIJA"_s;
    QByteArray bytes = zuva::files::svHeaderLine(h, 4) + "\r\n";
    for (const QByteArray &l : lines)
        bytes += l + "\r\n";
    const QString path = QDir(folder).filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

inline QString reading(int station, int tip, const QDateTime &t, double value, char mark = 'D')
{
    return QStringLiteral("insert into PODACI (\"kod_stanice\", \"termin\", \"tip\", \"podatak\", \"korekcija\", "
                          "\"pravi_podatak\", \"redovan\") values (%1, '%2', %3, %4, 0, %4, '%5')")
        .arg(station)
        .arg(t.toString(u"yyyy-MM-dd HH:mm:ss"_s))
        .arg(tip)
        .arg(value)
        .arg(QLatin1Char(mark));
}

// Fills a fresh schema database; false on the first failing statement.
inline bool fill(const QString &fdb)
{
    bool ok = true;
    {
        QSqlDatabase db = zuva::testsupport::openEmbedded(fdb, u"editorfixture"_s);
        ok = db.isOpen();
        const auto run = [&](const QString &sql) { ok = ok && exec(db, sql); };
        run(u"insert into STANICE (\"qtmm_sifra\", \"sifra\", \"ime\", \"puno_ime\", \"vodotok\", \"br_dec1\", \"br_dec2\", "
            "\"jedinica1\", \"jedinica2\", \"opis_senzora1\", \"opis_senzora2\", \"apsolutno\", \"protok\") "
            "values (500, '500', 'KOREKCIJA', 'Sava - Korekcija', 'Sava', 0, 2, 'cm', 'mS', 'Razina', 'Vodljivost', 'N', 'N')"_s);
        run(u"insert into STANICE (\"qtmm_sifra\", \"sifra\", \"ime\", \"puno_ime\", \"vodotok\", \"br_dec1\") "
            "values (501, '501', 'SUSJED', 'Sava - Susjed', 'Sava', 0)"_s);
        run(u"insert into KORISNICI (\"kod\", \"naziv\", \"sifra\", \"admin\") values (1, 'admin', 'x', 'D')"_s);
        run(u"insert into PRAVA (\"korisnik\", \"stanica\", \"kanal\") values (1, 501, 1)"_s);
        run(u"insert into PRAVA (\"korisnik\", \"stanica\", \"kanal\") values (1, 500, 1)"_s);
        run(u"insert into PRAVA (\"korisnik\", \"stanica\", \"kanal\") values (1, 500, 2)"_s);
        const QDateTime start(QDate(2024, 3, 1), QTime(1, 0), Qt::UTC);
        for (int h = 0; h < 72; ++h) {
            QDateTime t = start.addSecs(h * 3600);
            if (t.time() == QTime(0, 0))
                t = t.addSecs(-1);
            run(reading(Station, 1, t, 100 + h));
            run(reading(Station, 21, t, 5000 + h));
            run(reading(Neighbour, 1, t, h == 50 ? 32639 : 200 + h));
        }
        run(reading(Station, 1, QDateTime(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC), 99));
        run(u"insert into KONTROLNE_TOCKE (\"kod_stanice\", \"termin\", \"podatak\", \"pravi_podatak\", \"opis\") "
            "values (500, '2024-03-02 08:30:00', 120, 120, 'Očitanje vodokaza')"_s);
        run(u"create exception ZUVA_ODBIJENO 'Podatak 666 nije dopušten'"_s);
        run(u"create trigger PODACI_ODBIJ for PODACI before insert or update as begin "
            "if (new.\"podatak\" = 666) then exception ZUVA_ODBIJENO; end"_s);
        db.close();
    }
    QSqlDatabase::removeDatabase(u"editorfixture"_s);
    return ok;
}

using zuva::testsupport::localParams;
using zuva::testsupport::scalar;

inline double korekcijaSum(const QString &fdb)
{
    return scalar(fdb, u"select coalesce(sum(\"korekcija\"), 0) from PODACI where \"kod_stanice\" = 500 and \"tip\" = 1"_s)
        .toDouble();
}

} // namespace editorfixture
