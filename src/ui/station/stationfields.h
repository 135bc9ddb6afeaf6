#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace zuva::data {
class MemTable;
}

namespace zuva::station {

// Controls bound to columns of the station record (row 0 of the data module's Stanice): line
// edits, memos, check boxes ('D'/'N') and radio groups (a number). fill() shows the record; a
// user's change goes into the record through the core's setStationField, and a refused entry is
// reported through the error callback and shown again as stored.
class StationFields final : public QObject
{
    Q_OBJECT

public:
    enum class Kind { Line, Memo, Flag, Choice };
    struct Binding
    {
        QString column;
        QWidget *widget = nullptr;
        Kind kind = Kind::Line;
        int decimals = -1; // a real column shown with this many decimals
        bool readOnly = false;
    };

    StationFields(data::MemTable &table, QObject *parent = nullptr);

    void bind(const Binding &binding);
    QWidget *widget(const QString &column) const;
    // Shows the record (nothing when it has no row).
    void fill();
    // Called with the message of a refused entry.
    void setErrorHandler(std::function<void(const QString &)> handler) { m_error = std::move(handler); }
    // A binding's value as text, as fill() shows it.
    QString text(const QString &column) const;

signals:
    // The user changed a bound value (the record is now being edited).
    void edited(const QString &column);

private:
    void store(const Binding &b, const QString &text);

    data::MemTable &m_table;
    QList<Binding> m_bindings;
    std::function<void(const QString &)> m_error;
    bool m_filling = false;
};

} // namespace zuva::station
