/*
 * Gives a test its own folder with a database and a running service. prepare creates the files
 * that start names in the settings, so it has to come first. The test then talks to the service
 * through the ports and looks at the same database file through a connection of its own.
 */
#include "servisfixture.h"

#include "tests/support/testsupport.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

ServisFixture::~ServisFixture()
{
    // The service stops before the connection is removed and before the members are destroyed.
    runner.stop();
    if (!m_connection.isEmpty()) {
        {
            // The inner block ends this handle's life before removeDatabase, which needs the
            // connection unused.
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
    zuva::testsupport::ServisSettings settings;
    settings.database = QStringLiteral("zuva.fdb");
    settings.http = true;
    settings.extra = servisLines.split(u'\n', Qt::SkipEmptyParts);
    // Put first, ahead of the lines the test supplies.
    settings.extra.prepend(QStringLiteral("datoteke=Datoteke"));
    for (const User &u : users) {
        settings.users.append({QString::fromUtf8(u.name), QString::fromUtf8(u.password)});
        if (!u.role.isEmpty())
            settings.roles.append({QString::fromUtf8(u.name), u.role});
    }
    const QString error = runner.start(m_dir.path(), settings);
    tcp = runner.tcpPort();
    http = runner.httpPort();
    return error;
}

QSqlDatabase ServisFixture::db()
{
    // Opened on first use; the random name keeps several fixtures apart.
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
        // The query must be gone before the commit, so that no open result outlasts the
        // transaction.
        QSqlQuery q(d);
        if (q.exec(sql) && q.next())
            v = q.value(0);
    }
    d.commit();
    return v;
}
