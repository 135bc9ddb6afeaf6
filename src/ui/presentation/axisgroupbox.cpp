/*
 * Builds the settings box of one chart axis and carries its state to and from an AxisControls
 * value. User changes leave through one report lambda as a changed signal naming the control,
 * while setControls raises a quiet flag so that filling the box from code reports nothing. The
 * axis index counts from 0 and decides which controls are fixed or hidden; the captions and object
 * names show it plus one.
 */
#include "ui/presentation/axisgroupbox.h"

#include "core/presentation/overviewcells.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zuva::presentation {

namespace {

// Takes red from the high byte, then green and blue: 0xFF8000 gives 255, 128, 0.
QColor colourOf(quint32 rgb)
{
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

} // namespace

QColor graphSwatchColour(int graph)
{
    static const quint32 colours[] = {rgb::LightBlue, rgb::Red, rgb::Lime, rgb::Fuchsia};
    // An index outside 0 to 3 gets the NoSlot colour instead of reading past the table.
    return colourOf(graph >= 0 && graph < 4 ? colours[graph] : rgb::NoSlot);
}

// Differs from graphSwatchColour in the first entry only: Blue here, LightBlue there.
QColor slotColour(int slot)
{
    static const quint32 colours[] = {rgb::Blue, rgb::Red, rgb::Lime, rgb::Fuchsia};
    return colourOf(slot >= 0 && slot < 4 ? colours[slot] : rgb::NoSlot);
}

AxisGroupBox::AxisGroupBox(int axis, QWidget *parent)
    : QGroupBox(QStringLiteral("OS ") + QString::number(axis + 1), parent)
    , m_axis(axis)
    , m_visible(new QCheckBox(QStringLiteral("OS ") + QString::number(axis + 1) + QStringLiteral(" vidljiva"), this))
    , m_discharge(new QCheckBox(QStringLiteral("Protok"), this))
    , m_mode(new QButtonGroup(this))
    , m_min(new QLineEdit(QStringLiteral("0"), this))
    , m_max(new QLineEdit(QStringLiteral("0"), this))
    , m_scale(new QLineEdit(QStringLiteral("0"), this))
    , m_inverted(new QCheckBox(QStringLiteral("Invertirana os"), this))
{
    setObjectName(QStringLiteral("axis") + QString::number(axis + 1));
    // Compact: three of these and the options share the tab's width at the window's narrowest.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    auto *flags = new QHBoxLayout;
    flags->setSpacing(6);
    flags->addWidget(m_visible);
    flags->addWidget(m_discharge);
    flags->addStretch(1);
    layout->addLayout(flags);
    if (axis == 0) {
        // Axis 1 carries the levels and is always there.
        m_visible->setChecked(true);
        // Disabled as well as ticked, so the user cannot switch it off; setControls keeps it
        // ticked whatever value it is given.
        m_visible->setEnabled(false);
        m_discharge->setEnabled(false);
    }

    auto *modeBox = new QGroupBox(QStringLiteral(" Tip prikaza vrijednosti "), this);
    auto *modeLayout = new QGridLayout(modeBox);
    modeLayout->setContentsMargins(4, 2, 4, 2);
    modeLayout->setVerticalSpacing(1);
    const QStringList modes = {QStringLiteral("Auto"), QStringLiteral("Min/Maks"), QStringLiteral("Mjerilo")};
    for (int i = 0; i < modes.size(); ++i) {
        auto *b = new QRadioButton(modes.at(i), modeBox);
        // The button's id is the mode number that controls returns and setControls looks up, so
        // the order of the captions fixes the meaning of the stored modes.
        m_mode->addButton(b, i);
        modeLayout->addWidget(b, i / 2, i % 2);
    }
    m_mode->button(0)->setChecked(true);
    layout->addWidget(modeBox);

    auto *graphBox = new QGroupBox(QStringLiteral(" Pridruženi grafovi "), this);
    auto *graphLayout = new QGridLayout(graphBox);
    graphLayout->setContentsMargins(4, 2, 4, 2);
    graphLayout->setHorizontalSpacing(4);
    graphLayout->setVerticalSpacing(1);
    for (int g = 0; g < 4; ++g) {
        auto *swatch = new QLabel(graphBox);
        swatch->setFixedSize(10, 10);
        swatch->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid gray; }")
                                  .arg(graphSwatchColour(g).name()));
        m_graphs[size_t(g)] = new QCheckBox(QStringLiteral("Graf ") + QString::number(g + 1), graphBox);
        // Each graph takes two grid columns, swatch and box, with two graphs to a row: g = 3 lands
        // in row 1, columns 2 and 3.
        graphLayout->addWidget(swatch, g / 2, (g % 2) * 2);
        graphLayout->addWidget(m_graphs[size_t(g)], g / 2, (g % 2) * 2 + 1);
    }
    layout->addWidget(graphBox);

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(4);
    fields->setVerticalSpacing(2);
    for (QLineEdit *e : {m_min, m_max, m_scale}) {
        e->setMaximumWidth(80);
        e->setAlignment(Qt::AlignRight);
    }
    m_min->setObjectName(QStringLiteral("min"));
    m_max->setObjectName(QStringLiteral("max"));
    m_scale->setObjectName(QStringLiteral("scale"));
    auto *minLabel = new QLabel(QStringLiteral("Min"), this);
    auto *maxLabel = new QLabel(QStringLiteral("Maks"), this);
    auto *scaleLabel = new QLabel(QStringLiteral("Mjerilo  1 :"), this);
    fields->addWidget(minLabel, 0, 0);
    fields->addWidget(m_min, 0, 1);
    fields->addWidget(maxLabel, 1, 0);
    fields->addWidget(m_max, 1, 1);
    fields->addWidget(scaleLabel, 2, 0);
    fields->addWidget(m_scale, 2, 1);
    layout->addLayout(fields);
    layout->addWidget(m_inverted);
    layout->addStretch(1);
    // Hidden fields still exist and keep their text, so controls and setControls treat all axes
    // alike.
    if (axis == 1) {
        maxLabel->hide();
        m_max->hide();
    }
    if (axis == 2) {
        scaleLabel->hide();
        m_scale->hide();
    }

    // The connections below copy this lambda, so it outlives the constructor. They are made after
    // the initial ticks, which therefore report nothing.
    auto report = [this](ConfigControl c) {
        if (!m_quiet)
            emit changed(c);
    };
    connect(m_visible, &QCheckBox::toggled, this, [report] { report(ConfigControl::AxisVisible); });
    connect(m_discharge, &QCheckBox::toggled, this, [report] { report(ConfigControl::AxisDischarge); });
    // Switching the mode toggles two buttons, the old one off and the new one on; reporting only
    // the second gives one change per switch.
    connect(m_mode, &QButtonGroup::idToggled, this, [report](int, bool on) {
        if (on)
            report(ConfigControl::AxisMode);
    });
    for (int g = 0; g < 4; ++g) {
        connect(m_graphs[size_t(g)], &QCheckBox::toggled, this, [this, report, g](bool on) {
            if (m_quiet)
                return;
            // graphTicked goes out before changed, so a directly connected receiver can respond to
            // the tick before the change is reported. Unticking sends changed alone.
            if (on)
                emit graphTicked(g);
            report(ConfigControl::AxisGraph);
        });
    }
    // textEdited fires for the user's typing but not for setText, unlike the toggled signals,
    // which also fire for changes made by code.
    connect(m_min, &QLineEdit::textEdited, this, [report] { report(ConfigControl::AxisMinimum); });
    connect(m_max, &QLineEdit::textEdited, this, [report] { report(ConfigControl::AxisMaximum); });
    connect(m_scale, &QLineEdit::textEdited, this, [report] { report(ConfigControl::AxisScale); });
    connect(m_inverted, &QCheckBox::toggled, this, [report] { report(ConfigControl::AxisInverted); });
}

AxisControls AxisGroupBox::controls() const
{
    AxisControls c;
    c.visible = m_visible->isChecked();
    c.discharge = m_discharge->isChecked();
    // checkedId is -1 when no button is checked, which is read as mode 0, Auto.
    c.mode = m_mode->checkedId() < 0 ? 0 : m_mode->checkedId();
    for (int g = 0; g < 4; ++g)
        c.graphs[size_t(g)] = m_graphs[size_t(g)]->isChecked();
    c.inverted = m_inverted->isChecked();
    c.minText = m_min->text();
    c.maxText = m_max->text();
    c.scaleText = m_scale->text();
    return c;
}

void AxisGroupBox::setControls(const AxisControls &c)
{
    // The toggled signals arrive during the setChecked calls, so the flag has to stay up until the
    // last control is set.
    m_quiet = true;
    m_visible->setChecked(m_axis == 0 ? true : c.visible);
    m_discharge->setChecked(c.discharge);
    // A mode without a button leaves the current choice as it is.
    if (QAbstractButton *b = m_mode->button(c.mode))
        b->setChecked(true);
    for (int g = 0; g < 4; ++g)
        m_graphs[size_t(g)]->setChecked(c.graphs[size_t(g)]);
    m_inverted->setChecked(c.inverted);
    m_min->setText(c.minText);
    m_max->setText(c.maxText);
    m_scale->setText(c.scaleText);
    m_quiet = false;
}

void AxisGroupBox::setInvertedEnabled(bool enabled)
{
    m_inverted->setEnabled(enabled);
}

} // namespace zuva::presentation
