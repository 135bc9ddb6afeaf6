/*
 * Keeps a dataset's state changes visible to bound views: attach(), detach() and close() send
 * aboutToReset() before a change and reset() after it. keyOf() and findRow() let a row be found
 * again after a reload and need a delta handler.
 */
#include "core/data/dataset.h"

namespace zuva::data {

Dataset::Dataset(QString name, QObject *parent)
    : QObject(parent)
    , m_name(std::move(name))
{
}

Dataset::~Dataset() = default;

void Dataset::attach()
{
    if (m_attached)
        return;
    emit aboutToReset();
    m_attached = true;
    emit reset();
    emit attachedChanged(true);
}

void Dataset::detach()
{
    if (!m_attached)
        return;
    emit aboutToReset();
    m_attached = false;
    emit reset();
    emit attachedChanged(false);
}

void Dataset::close()
{
    // detach() signals while the rows are still present. The scope then brackets the clearing, so
    // its reset() goes out once m_currentRow is already -1.
    detach();
    ResetScope scope(*this);
    m_table.clear();
    m_sql.clear();
    m_currentRow = -1;
}

void Dataset::setDeltaHandler(std::unique_ptr<TZUVADeltaHandler> handler, bool flushAfterPost)
{
    m_handler = std::move(handler);
    // Without a handler the flag stays false, whatever was asked for.
    m_flushAfterPost = m_handler && flushAfterPost;
}

void Dataset::removeDeltaHandler()
{
    m_handler.reset();
    m_flushAfterPost = false;
}

void Dataset::post(int row)
{
    emit posted(row);
}

QVariantList Dataset::keyOf(int row) const
{
    QVariantList key;
    if (!m_handler || row < 0 || row >= m_table.rowCount())
        return key;
    for (int col : m_handler->keyColumns()) {
        if (col < m_table.columnCount())
            key.append(m_table.value(row, col));
    }
    return key;
}

int Dataset::findRow(const QVariantList &key) const
{
    if (!m_handler || key.isEmpty())
        return -1;
    const QList<int> cols = m_handler->keyColumns();
    for (int row = 0; row < m_table.rowCount(); ++row) {
        bool same = true;
        for (int i = 0; i < cols.size() && i < key.size() && same; ++i) {
            // Key columns come in ascending order, so those past the last column sit at the end
            // and key[i] still belongs to cols[i].
            if (cols[i] >= m_table.columnCount())
                continue;
            const QVariant v = m_table.value(row, cols[i]);
            same = v.isNull() ? key[i].isNull() : (!key[i].isNull() && v == key[i]);
        }
        if (same)
            return row;
    }
    return -1;
}

} // namespace zuva::data
