#include "servisfixture.h"

#include "passwordhash.h"

#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

ServisFixture::~ServisFixture()
{
    runner.stop();
    if (!m_connection.isEmpty()) {
        {
            QSqlDatabase d = QSqlDatabase::database(m_connection, false);
            d.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
}

QString ServisFixture::prepare()
{
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    if (!QDir().mkpath(m_dir.filePath(QStringLiteral("Datoteke"))))
        return QStringLiteral("no Datoteke folder");
    return zuva::testsupport::createSchemaDatabase(m_dir.filePath(QStringLiteral("zuva.fdb")));
}

QString ServisFixture::start(const QString &servisLines, const QList<User> &users)
{
    tcp = ServisRunner::freePort();
    http = ServisRunner::freePort();
    QString users_;
    QString roles;
    for (const User &u : users) {
        users_ += QString::fromUtf8(u.name) + QLatin1Char('=') + zuva::centre::hashPassword(u.password, 2000)
            + QLatin1Char('\n');
        if (!u.role.isEmpty())
            roles += QString::fromUtf8(u.name) + QLatin1Char('=') + u.role + QLatin1Char('\n');
    }
    const QString ini = m_dir.filePath(QStringLiteral("servis.ini"));
    QFile f(ini);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return f.errorString();
    f.write(QStringLiteral("[Servis]\nadresa=127.0.0.1\ntcp_port=%1\nhttp_port=%2\ndatoteke=Datoteke\n%3\n"
                           "[Baza]\nhost=\nbaza=zuva.fdb\nkorisnik=SYSDBA\nlozinka=masterkey\n"
                           "[Korisnici]\n%4[Uloge]\n%5")
                .arg(tcp)
                .arg(http)
                .arg(servisLines, users_, roles)
                .toUtf8());
    f.close();
    return runner.start(ini);
}

QSqlDatabase ServisFixture::db()
{
    if (m_connection.isEmpty()) {
        m_connection = QStringLiteral("fixture_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        zuva::testsupport::openEmbedded(m_dir.filePath(QStringLiteral("zuva.fdb")), m_connection);
    }
    return QSqlDatabase::database(m_connection);
}

bool ServisFixture::exec(const QString &sql)
{
    QSqlQuery q(db());
    if (!q.exec(sql)) {
        qWarning() << sql << q.lastError().text();
        return false;
    }
    return true;
}

QVariant ServisFixture::scalar(const QString &sql)
{
    // A new transaction each time, so rows the service committed meanwhile are seen.
    QSqlDatabase d = db();
    d.transaction();
    QVariant v;
    {
        QSqlQuery q(d);
        if (q.exec(sql) && q.next())
            v = q.value(0);
    }
    d.commit();
    return v;
}
