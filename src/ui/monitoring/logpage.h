#pragma once

#include "core/data/dataset.h"
#include "core/monitoring/logqueries.h"

#include <QWidget>

#include <functional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QTableView;

namespace zuva::data {
class MemTableModel;
class TZUVA_DM;
}

namespace zuva::monitoring {

class TitledModel;

// The page "Evidencija rada": the log kinds, the station scope, the grid of the chosen log and the
// detail pane that decodes its current row.
class LogPage final : public QWidget
{
    Q_OBJECT

public:
    explicit LogPage(data::TZUVA_DM &dm, QWidget *parent = nullptr);
    ~LogPage() override;

    // Where the first date and the station come from; whether a user is logged in.
    void setFromDate(std::function<QDate()> fromDate) { m_fromDate = std::move(fromDate); }
    void setLoggedIn(std::function<bool()> loggedIn) { m_loggedIn = std::move(loggedIn); }

    int kind() const;
    void setKind(int kind);       // re-runs the query
    LogScope scope() const;
    void setScope(LogScope scope); // re-runs the query
    // Runs the chosen kind's query (nothing while no user is logged in).
    void runQuery();
    void clear();

    const QString &lastStatement() const { return m_statement; }
    const data::MemTable &rows() const { return m_rows.table(); }
    int currentRow() const;
    void selectRow(int row);
    QString detailText() const;
    bool navigatorEnabled() const { return m_navigatorEnabled; }

    QTableView *grid() const { return m_grid; }
    QPlainTextEdit *detailPane() const { return m_detail; }
    QLabel *kindLabel() const { return m_label; }
    QButtonGroup *kindGroup() const { return m_kinds; }
    QButtonGroup *scopeGroup() const { return m_scopes; }
    QGroupBox *scopeBox() const { return m_scopeBox; }

signals:
    // The station navigator is usable (scope "Izabrana") or not.
    void navigatorEnabledChanged(bool enabled);

private:
    void buildUi();
    void showDetail();
    void applyColumns(const LogQuery &query);

    data::TZUVA_DM &m_dm;
    data::Dataset m_rows{QStringLiteral("evidencija")};
    std::function<QDate()> m_fromDate;
    std::function<bool()> m_loggedIn;
    data::MemTableModel *m_model = nullptr;
    TitledModel *m_titled = nullptr;
    QTableView *m_grid = nullptr;
    QPlainTextEdit *m_detail = nullptr;
    QLabel *m_label = nullptr;
    QButtonGroup *m_kinds = nullptr;
    QButtonGroup *m_scopes = nullptr;
    QGroupBox *m_scopeBox = nullptr;
    QString m_statement;
    int m_queriedKind = 0;
    bool m_navigatorEnabled = true;
    bool m_running = false;
};

} // namespace zuva::monitoring
