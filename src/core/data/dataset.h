#pragma once

#include "core/data/deltahandler.h"
#include "core/data/memtable.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <memory>

namespace zuva::data {

// One logical dataset of the data module: its rows (whichever backend loaded them), the delta
// handler that writes its edits back, and whether its data source is attached. Windows bind to
// a Dataset (see MemTableModel) and never know the mode.
//
// Editing: change rows through table() (or a MemTableModel), then call post(row). For a dataset
// flushed after every post the data module then sends the edits at once and emits flushed().
class Dataset final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Dataset)

public:
    explicit Dataset(QString name, QObject *parent = nullptr);
    ~Dataset() override;

    const QString &name() const { return m_name; }

    MemTable &table() { return m_table; }
    const MemTable &table() const { return m_table; }

    // The data source points at the rows. Detached datasets show nothing in bound controls.
    bool isAttached() const { return m_attached; }
    void attach();
    void detach();

    // Replaces the rows (not logged): emits aboutToReset()/reset() around fn. The dataset stays
    // detached until the caller attaches it.
    template<typename Fn>
    auto reload(Fn &&fn)
    {
        ResetScope scope(*this);
        return fn(m_table);
    }
    // Drops rows and columns (closing the query); detaches.
    void close();

    // Statement of the last open (empty when closed).
    const QString &sql() const { return m_sql; }
    void setSql(const QString &sql) { m_sql = sql; }

    // Delta handler; with flushAfterPost the data module flushes it after every post.
    TZUVADeltaHandler *deltaHandler() const { return m_handler.get(); }
    bool flushAfterPost() const { return m_flushAfterPost; }
    void setDeltaHandler(std::unique_ptr<TZUVADeltaHandler> handler, bool flushAfterPost);
    void removeDeltaHandler();

    // A row edit is finished (insert, change or delete). Emits posted(row).
    void post(int row);

    // Key of a row: the values of the delta handler's key columns (empty without a handler).
    QVariantList keyOf(int row) const;
    // First row whose key columns equal key; -1 when none.
    int findRow(const QVariantList &key) const;
    // Key remembered by the last flush (the row that was current when it started).
    const QVariantList &rememberedKey() const { return m_rememberedKey; }
    void setRememberedKey(const QVariantList &key) { m_rememberedKey = key; }

    // Current row as the windows last reported it (-1 when none); used by flushes.
    int currentRow() const { return m_currentRow; }
    void setCurrentRow(int row) { m_currentRow = row; }

signals:
    void aboutToReset();
    void reset();
    void attachedChanged(bool attached);
    void posted(int row);
    // After a flush: the row that holds the remembered key now (-1 when it is gone).
    void flushed(int row);

private:
    struct ResetScope
    {
        explicit ResetScope(Dataset &d) : ds(d) { emit ds.aboutToReset(); }
        ~ResetScope() { emit ds.reset(); }
        Dataset &ds;
    };

    QString m_name;
    MemTable m_table;
    bool m_attached = false;
    QString m_sql;
    std::unique_ptr<TZUVADeltaHandler> m_handler;
    bool m_flushAfterPost = false;
    QVariantList m_rememberedKey;
    int m_currentRow = -1;
};

} // namespace zuva::data
