#include "core/data/zuvadm.h"

#include "core/data/sqltext.h"

#include <QAtomicInt>

namespace zuva::data {

namespace {
QAtomicInt g_instance;
}

TZUVA_DM::TZUVA_DM(const app::TPrijemParam &params, RemoteServiceFactory serviceFactory, QObject *parent)
    : QObject(parent)
    , m_params(params)
    , m_serviceFactory(std::move(serviceFactory))
    , m_connectionName(QStringLiteral("zuva_dm_%1").arg(g_instance.fetchAndAddRelaxed(1) + 1))
{
}

TZUVA_DM::~TZUVA_DM() = default;

void TZUVA_DM::setParams(const app::TPrijemParam &params) { m_params = params; }
void TZUVA_DM::setServiceFactory(RemoteServiceFactory factory) { m_serviceFactory = std::move(factory); }
bool TZUVA_DM::Connect() { return false; }
void TZUVA_DM::Disconnect() {}
QSqlDatabase TZUVA_DM::database() const { return QSqlDatabase::database(m_connectionName, false); }
bool TZUVA_DM::OpenQuery(Dataset &, const QString &, QString *) { return false; }
QString TZUVA_DM::RemoteQuery(MemTable &, const QString &) { return {}; }
QString TZUVA_DM::ExecSQL(const QString &) { return {}; }
QString TZUVA_DM::ConsoleQuery(const QString &) { return {}; }
std::optional<QString> TZUVA_DM::ServiceRequest(const QString &, const QString &) { return std::nullopt; }
QString TZUVA_DM::RowLimitKeyword() const { return data::RowLimitKeyword(m_params.sqlServer); }
QStringList TZUVA_DM::FlushDeltas(Dataset &) { return {}; }
QStringList TZUVA_DM::ApplyDeltas(Dataset &) { return {}; }
QList<Dataset *> TZUVA_DM::datasets() { return {}; }
Dataset *TZUVA_DM::dataset(QStringView) { return nullptr; }
int TZUVA_DM::firebirdPort(const QString &) { return 3050; }
QString TZUVA_DM::odbcConnectionString(const app::TPrijemParam &) { return {}; }

} // namespace zuva::data
