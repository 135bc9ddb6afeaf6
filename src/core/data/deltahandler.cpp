#include "core/data/deltahandler.h"

namespace zuva::data {

TZUVADeltaHandler::TZUVADeltaHandler(QString tableName, const QList<int> &keyColumns)
    : m_tableName(std::move(tableName))
{
    for (int k : keyColumns) {
        if (k >= 0 && k < 256)
            m_keys.set(size_t(k));
    }
}

QList<int> TZUVADeltaHandler::keyColumns() const
{
    QList<int> out;
    for (int i = 0; i < 256; ++i) {
        if (m_keys.test(size_t(i)))
            out.append(i);
    }
    return out;
}

int TZUVADeltaHandler::resolve(const MemTable &) { return 0; }
QString TZUVADeltaHandler::insertStatement(const MemTable &, const QVariantList &) const { return {}; }
QString TZUVADeltaHandler::deleteStatement(const MemTable &, const QVariantList &) const { return {}; }
QString TZUVADeltaHandler::modifyStatement(const MemTable &, const QVariantList &, const QVariantList &) const { return {}; }
bool TZUVADeltaHandler::isSkipped(FieldType) { return false; }
QString TZUVADeltaHandler::renderValue(FieldType, const QVariant &) { return {}; }
QString TZUVADeltaHandler::keyConditions(const MemTable &, const QVariantList &) const { return {}; }

} // namespace zuva::data
