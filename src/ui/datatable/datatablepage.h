#pragma once

#include "core/data/result.h"

#include <QWidget>

#include <memory>

class QPushButton;
class QTableView;

namespace zuva::datatable {

class DataTableModel;
class TableData;

// Contents of the tab "Tabela podataka": the hourly table, the colour legend beside it and the
// buttons "Osvježi prikaz" and "Spremi tabelu". It shows what a refresh produced; the refresh
// itself is run by DataViews.
class DataTablePage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DataTablePage)

public:
    explicit DataTablePage(QWidget *parent = nullptr);
    ~DataTablePage() override;

    // Shows a refresh's table and selects an hour row (-1: none) so the recent hours are in view.
    void showTable(std::shared_ptr<const TableData> table, int selectedRow);
    void focusTable();

    // "Spremi tabelu" without the dialog: "OK." or an error text.
    data::Result saveTo(const QString &path) const;

    DataTableModel *model() const { return m_model; }
    QTableView *view() const { return m_view; }
    QPushButton *refreshButton() const { return m_refresh; }
    QPushButton *saveButton() const { return m_save; }

signals:
    void refreshRequested();
    // Result of a save for the message panel.
    void message(const QString &text);
    // A save the user asked for ended (the window tells it in a box).
    void saved(const QString &title, const QString &path);
    void saveFailed(const QString &title, const QString &path, const QString &reason);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildLegend();
    void fitColumns();
    void onSave();

    DataTableModel *m_model = nullptr;
    QTableView *m_view = nullptr;
    QPushButton *m_refresh = nullptr;
    QPushButton *m_save = nullptr;
    QWidget *m_corner = nullptr; // title over the time column
};

} // namespace zuva::datatable
