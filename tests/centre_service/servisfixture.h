#pragma once

#include "tests/support/servisrunner.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

// A fresh centre database (schema only) with a "Datoteke" folder beside it, and the real
// zuva_servis started on it on loopback. One per test program.
class ServisFixture final
{
public:
    struct User
    {
        QByteArray name;
        QByteArray password;
        QString role; // empty: none
    };

    ~ServisFixture();

    // Creates the database and the folder; an empty text on success.
    QString prepare();
    // Writes the ini (TCP and HTTP on ports the service picks, the [Servis] lines given, the users
    // with hashed passwords and their roles) and starts the program; an empty text on success.
    QString start(const QString &servisLines, const QList<User> &users);
    // A connection of this process to the same database (SYSDBA), opened on first use.
    QSqlDatabase db();
    bool exec(const QString &sql);
    // The first value of a query, read in a fresh transaction.
    QVariant scalar(const QString &sql);
    QString path(const QString &name) const { return m_dir.filePath(name); }

    zuva::testsupport::ServisRunner runner;
    int tcp = 0;
    int http = 0;

private:
    QTemporaryDir m_dir;
    QString m_connection;
};
