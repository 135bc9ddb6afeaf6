#pragma once

#include <QDateTime>
#include <QString>

namespace zuva::centre::demo {

struct DemoOptions
{
    QString out;
    int days = 400;
    bool large = false;
    bool force = false;
    quint64 seed = 20090307;
    // Last hour with data, central European standard time (the database's clock). Invalid: the
    // current hour.
    QDateTime until;
    bool quiet = false;
    // Demo log-ins; the administrator's pair is the program's default settings.
    QString adminName = QStringLiteral("zuvakorisnik");
    QString adminPassword = QStringLiteral("bramblewick");
    QString operatorName = QStringLiteral("operater");
    QString operatorPassword = QStringLiteral("vodostaj");
};

// Counts of what was written, for the closing summary.
struct DemoSummary
{
    int stations = 0;
    int channels = 0;
    qint64 readings = 0;
    int curves = 0;
    int users = 0;
    int rights = 0;
    int controlPoints = 0;
    int logRows = 0;
    int smsRows = 0;
    int gprsMessages = 0;
    int connections = 0;
    int accesses = 0;
    int queued = 0;
    int documents = 0;
    QDateTime first;
    QDateTime last;
};

} // namespace zuva::centre::demo
