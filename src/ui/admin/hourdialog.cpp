/*
 * Shows the hours of the day as check boxes and translates between them and two bit masks.
 * setMasks() spreads the masks over the boxes, and done() gathers them again when the dialog is
 * accepted. m_masks therefore changes only through these two, not while boxes are being clicked.
 * editMask() wraps the whole round for a caller with a single mask.
 */
#include "ui/admin/hourdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zuva::admin {

namespace {
constexpr int kColumns = 8; // three rows of eight hours: 0-7, 8-15, 16-23
}

HourDialog::HourDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("HourDialog"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    const QString titles[2] = { QStringLiteral(" Sati dojave "), QStringLiteral(" GPRS dojava ") };
    for (int g = 0; g < 2; ++g) {
        m_groups[g] = new QGroupBox(titles[g], this);
        m_groups[g]->setObjectName(g == 0 ? QStringLiteral("gbSatiDojave") : QStringLiteral("gbGprsDojava"));
        auto *grid = new QGridLayout(m_groups[g]);
        for (int h = 0; h < HoursPerDay; ++h) {
            auto *box = new QCheckBox(QString::number(h), m_groups[g]);
            box->setObjectName(QStringLiteral("cbSat%1_%2").arg(g).arg(h));
            // Hour 13 lands in row 13 / 8 = 1 and column 13 % 8 = 5.
            grid->addWidget(box, h / kColumns, h % kColumns);
            m_boxes[g][h] = box;
        }
        layout->addWidget(m_groups[g]);
    }
    auto *buttons = new QHBoxLayout;
    auto *all = new QPushButton(QStringLiteral("Izaberi sve"), this);
    auto *none = new QPushButton(QStringLiteral("Poništi sve"), this);
    connect(all, &QPushButton::clicked, this, [this] { setAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { setAll(false); });
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch(1);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("Odustani"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The dialog follows the size its layout asks for, so it shrinks when the second group is
    // hidden and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void HourDialog::setMasks(const HourMasks &masks)
{
    m_masks = masks;
    const quint32 values[2] = { masks.a, masks.b };
    for (int g = 0; g < 2; ++g)
        for (int h = 0; h < HoursPerDay; ++h)
            m_boxes[g][h]->setChecked(hasHour(values[g], h));
}

void HourDialog::setSecondGroupVisible(bool visible)
{
    m_groups[1]->setVisible(visible);
}

bool HourDialog::isSecondGroupVisible() const
{
    // isHidden() tells whether the group itself was hidden. isVisible() would also be false as
    // long as the dialog is not on screen, and the group is switched before exec().
    return !m_groups[1]->isHidden();
}

void HourDialog::setAll(bool on)
{
    for (auto &group : m_boxes)
        for (QCheckBox *box : group)
            box->setChecked(on);
}

// accept() and reject() both end here, so one override covers the buttons, Enter and Escape.
void HourDialog::done(int result)
{
    if (result == QDialog::Accepted) {
        HourMasks m;
        for (int h = 0; h < HoursPerDay; ++h) {
            m.a = withHour(m.a, h, m_boxes[0][h]->isChecked());
            // A hidden second group is not used: its mask stays as the caller set it.
            if (isSecondGroupVisible())
                m.b = withHour(m.b, h, m_boxes[1][h]->isChecked());
        }
        if (!isSecondGroupVisible())
            m.b = m_masks.b;
        m_masks = m;
    }
    // Must follow the reading of the boxes, because the group's visibility decides above whether
    // mask B is taken from them.
    setSecondGroupVisible(true);
    QDialog::done(result);
}

bool HourDialog::editMask(const QString &caption, quint32 *mask)
{
    setWindowTitle(caption);
    setMasks({ *mask, 0 });
    setSecondGroupVisible(false);
    // When exec() returns, done() has already stored the boxes in m_masks. On cancel *mask is left
    // untouched.
    if (exec() != QDialog::Accepted)
        return false;
    *mask = m_masks.a;
    return true;
}

} // namespace zuva::admin
