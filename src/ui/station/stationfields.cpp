/*
 * Ties controls to row 0 of a table in both directions. bind() connects a control's change signal
 * to store(), and fill() writes the stored values back into the controls, formatted by text().
 * store() passes an entry to setStationField, where an empty answer means accepted and leads to
 * edited(). While fill() runs, m_filling is set so that signals it causes are not taken for user
 * edits.
 */
#include "ui/station/stationfields.h"

#include "core/data/memtable.h"
#include "core/station/stationparams.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace zuva::station {

StationFields::StationFields(data::MemTable &table, QObject *parent)
    : QObject(parent)
    , m_table(table)
{
}

void StationFields::bind(const Binding &binding)
{
    m_bindings << binding;
    const Binding b = binding;
    switch (b.kind) {
    case Kind::Line: {
        auto *e = qobject_cast<QLineEdit *>(b.widget);
        e->setReadOnly(b.readOnly);
        // editingFinished also comes when focus merely leaves the control. Only typing sets the
        // modified flag, so tabbing through a field stores nothing and does not mark the record as
        // edited.
        connect(e, &QLineEdit::editingFinished, this, [this, b, e] {
            if (e->isModified())
                store(b, e->text());
            e->setModified(false);
        });
        break;
    }
    case Kind::Memo: {
        auto *e = qobject_cast<QPlainTextEdit *>(b.widget);
        e->setReadOnly(b.readOnly);
        connect(e, &QPlainTextEdit::textChanged, this, [this, b, e] {
            if (!m_filling && !b.readOnly)
                store(b, e->toPlainText());
        });
        break;
    }
    case Kind::Flag: {
        auto *c = qobject_cast<QCheckBox *>(b.widget);
        connect(c, &QCheckBox::clicked, this,
            [this, b](bool on) { store(b, on ? QStringLiteral("D") : QStringLiteral("N")); });
        break;
    }
    case Kind::Choice: {
        // The bound widget is the container, so its button group must already be a child of it
        // when bind() is called.
        auto *group = b.widget->findChild<QButtonGroup *>();
        connect(group, &QButtonGroup::idClicked, this, [this, b](int id) { store(b, QString::number(id)); });
        break;
    }
    }
}

QWidget *StationFields::widget(const QString &column) const
{
    for (const Binding &b : m_bindings) {
        if (b.column == column)
            return b.widget;
    }
    return nullptr;
}

QString StationFields::text(const QString &column) const
{
    const int col = m_table.fieldIndex(column);
    if (col < 0 || m_table.rowCount() == 0 || m_table.isNull(0, col))
        return QString();
    // Example: a stored 1.5 with decimals 3 gives "1.500"; without decimals the table's own text
    // is used.
    for (const Binding &b : m_bindings) {
        if (b.column == column && b.decimals >= 0)
            return QString::number(m_table.real(0, col), 'f', b.decimals);
    }
    return m_table.text(0, col);
}

void StationFields::fill()
{
    m_filling = true;
    for (const Binding &b : std::as_const(m_bindings)) {
        const QString t = text(b.column);
        switch (b.kind) {
        case Kind::Line: {
            auto *e = qobject_cast<QLineEdit *>(b.widget);
            e->setText(t);
            e->setCursorPosition(0);
            e->setModified(false);
            break;
        }
        case Kind::Memo:
            qobject_cast<QPlainTextEdit *>(b.widget)->setPlainText(t);
            break;
        case Kind::Flag:
            qobject_cast<QCheckBox *>(b.widget)->setChecked(t.trimmed() == u"D");
            break;
        case Kind::Choice: {
            auto *group = b.widget->findChild<QButtonGroup *>();
            bool ok = false;
            const int id = t.toInt(&ok);
            // An exclusive group refuses to uncheck its last button, so exclusivity is lifted to
            // let a null or unknown number show no choice at all.
            group->setExclusive(false);
            for (QAbstractButton *button : group->buttons())
                button->setChecked(ok && group->id(button) == id);
            group->setExclusive(true);
            break;
        }
        }
    }
    m_filling = false;
}

void StationFields::store(const Binding &b, const QString &text)
{
    if (m_filling || b.readOnly || m_table.rowCount() == 0)
        return;
    const QString error = setStationField(m_table, 0, b.column, text);
    if (!error.isEmpty()) {
        if (m_error)
            m_error(error);
        // Puts the stored value back in place of the refused entry; edited() is not emitted.
        fill();
        return;
    }
    emit edited(b.column);
}

} // namespace zuva::station
