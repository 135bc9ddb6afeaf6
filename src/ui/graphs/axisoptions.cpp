/*
 * Lets the user choose how one graph axis gets its range: a mode, three number fields and a check
 * box for inversion. User changes are gathered into the single signal changed(), upon which a
 * listener can read mode(), fields() and inverted(). reset() restores the defaults without a
 * signal.
 */
#include "ui/graphs/axisoptions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zuva::graphs {

namespace {

const char16_t *const Titles[MaxAxes] = {u" Tip prikaza vrijednosti za prvu os ", u" Tip prikaza vrijednosti za drugu os ",
                                         u" Tip prikaza vrijednosti za treću os "};
const char16_t *const Inverted[MaxAxes] = {u"Invertirana prva os", u"Invertirana druga os", u"Invertirana treća os"};

} // namespace

// An axis number out of range takes the nearest valid texts: -1 those of the first axis, a number
// too large those of the last.
AxisOptions::AxisOptions(int axis, QWidget *parent)
    : QGroupBox(QString::fromUtf16(Titles[qBound(0, axis, MaxAxes - 1)]), parent)
{
    m_modes = new QButtonGroup(this);
    auto *modes = new QVBoxLayout;
    const QString names[] = {QStringLiteral("Automatski"), QStringLiteral("Zadani minimum/maksimum"),
                             QStringLiteral("Zadano mjerilo")};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QRadioButton(names[i], this);
        // The button ids double as AxisMode values; mode() and setMode() cast between them, so the
        // order of names must follow the enum.
        m_modes->addButton(b, i);
        modes->addWidget(b);
    }
    m_min = new QLineEdit(this);
    m_max = new QLineEdit(this);
    m_scale = new QLineEdit(this);
    for (QLineEdit *e : {m_min, m_max, m_scale})
        e->setMaximumWidth(70);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Min"), m_min);
    fields->addRow(QStringLiteral("Maks"), m_max);
    fields->addRow(QStringLiteral("Mjerilo  1 :"), m_scale);
    m_inverted = new QCheckBox(QString::fromUtf16(Inverted[qBound(0, axis, MaxAxes - 1)]), this);
    modes->addWidget(m_inverted);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(modes);
    layout->addLayout(fields);
    reset();

    // Switching modes toggles two buttons, one off and one on. Passing on just the second gives
    // one changed() per switch.
    connect(m_modes, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            emit changed();
    });
    connect(m_inverted, &QCheckBox::toggled, this, &AxisOptions::changed);
    for (QLineEdit *e : {m_min, m_max, m_scale})
        connect(e, &QLineEdit::editingFinished, this, [this] {
            if (mode() != AxisMode::Automatic)
                emit changed();
        });
}

// checkedId() is -1 when no button is checked; the clamp turns that into 0.
AxisMode AxisOptions::mode() const
{
    return AxisMode(qBound(0, m_modes->checkedId(), 2));
}

// Emits changed() when the mode really changes, as a click would; checking the button that is
// already checked emits nothing.
void AxisOptions::setMode(AxisMode mode)
{
    m_modes->button(int(mode))->setChecked(true);
}

AxisFields AxisOptions::fields()
{
    const AxisFields f = correctAxisFields(m_min->text(), m_max->text(), m_scale->text());
    // setText() does not emit editingFinished, so writing the corrected values back cannot start
    // another changed().
    m_min->setText(QString::number(f.minimum));
    m_max->setText(QString::number(f.maximum));
    m_scale->setText(QString::number(f.scale));
    return f;
}

bool AxisOptions::inverted() const
{
    return m_inverted->isChecked();
}

void AxisOptions::reset()
{
    // Blocking this holds back changed(); the other two blockers also silence listeners attached
    // directly to the group or the box. A caller has to refresh the graph itself.
    const QSignalBlocker quiet(this);
    const QSignalBlocker quietModes(m_modes);
    const QSignalBlocker quietBox(m_inverted);
    m_modes->button(int(AxisMode::Automatic))->setChecked(true);
    m_min->setText(QStringLiteral("0"));
    m_max->setText(QStringLiteral("500"));
    m_scale->setText(QStringLiteral("100"));
    m_inverted->setChecked(false);
}

} // namespace zuva::graphs
