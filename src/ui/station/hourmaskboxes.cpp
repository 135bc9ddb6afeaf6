/*
 * Lays an hour mask out as two rows of twelve check boxes and reads it back by folding each box's
 * state into a number. Reading and writing share one box-to-bit mapping, so the 24 hours of a mask
 * come back as they were set.
 */
#include "ui/station/hourmaskboxes.h"

#include "core/admin/hourmask.h"

#include <QCheckBox>
#include <QGridLayout>

namespace zuva::station {

namespace {

constexpr int kPerRow = 12;

// Box i shows hour i + 1; the box of hour 24 is bit 0.
int bitOfBox(int index)
{
    // Index 0 gives bit 1, while index 23 wraps round: 24 % 24 = 0.
    return (index + 1) % admin::HoursPerDay;
}

} // namespace

HourMaskBoxes::HourMaskBoxes(const QString &title, QWidget *parent)
    : QGroupBox(title, parent)
{
    auto *grid = new QGridLayout(this);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < admin::HoursPerDay; ++i) {
        auto *b = new QCheckBox(QString::number(i + 1), this);
        b->setObjectName(QStringLiteral("sat%1").arg(i + 1));
        connect(b, &QCheckBox::toggled, this, &HourMaskBoxes::toggled);
        grid->addWidget(b, i / kPerRow, i % kPerRow);
        m_boxes << b;
    }
}

quint32 HourMaskBoxes::mask() const
{
    quint32 mask = 0;
    for (int i = 0; i < m_boxes.size(); ++i)
        mask = admin::withHour(mask, bitOfBox(i), m_boxes.at(i)->isChecked());
    return mask;
}

// Each box that changes emits toggled at once, so a listener may read a half-set mask.
void HourMaskBoxes::setMask(quint32 mask)
{
    for (int i = 0; i < m_boxes.size(); ++i)
        m_boxes.at(i)->setChecked(admin::hasHour(mask, bitOfBox(i)));
}

void HourMaskBoxes::setReadOnly(bool readOnly)
{
    for (QCheckBox *b : std::as_const(m_boxes))
        b->setEnabled(!readOnly);
}

} // namespace zuva::station
