/*
 * Edits an hour string as check boxes: the stored text is split into masks for the boxes, and the
 * boxes' masks are joined into a new text on OK. The kind given at construction decides whether a
 * second set exists and goes into both conversions, so they work on the same format.
 */
#include "ui/station/hourstringdialog.h"

#include "ui/station/hourmaskboxes.h"

#include <QBoxLayout>
#include <QPushButton>

namespace zuva::station {

HourStringDialog::HourStringDialog(const QString &title, admin::HourStringKind kind, QWidget *parent)
    : QDialog(parent)
    , m_kind(kind)
    , m_a(new HourMaskBoxes(QStringLiteral(" Sati dojave "), this))
{
    setWindowTitle(title);
    auto *top = new QVBoxLayout(this);
    top->addWidget(m_a);
    if (kind == admin::HourStringKind::Notification) {
        m_b = new HourMaskBoxes(QStringLiteral(" GPRS dojava "), this);
        top->addWidget(m_b);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *cancel = new QPushButton(QStringLiteral("Odustani"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    top->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void HourStringDialog::setHourString(const QString &stored)
{
    const admin::HourMasks masks = admin::hourStringToMasks(stored, m_kind);
    m_a->setMask(masks.a);
    if (m_b)
        m_b->setMask(masks.b);
}

QString HourStringDialog::hourString() const
{
    // Without a second set its mask goes in as 0.
    return admin::masksToHourString({ m_a->mask(), m_b ? m_b->mask() : 0u }, m_kind);
}

std::optional<QString> HourStringDialog::ask(
    QWidget *parent, const QString &title, admin::HourStringKind kind, const QString &stored)
{
    HourStringDialog d(title, kind, parent);
    d.setHourString(stored);
    // Cancel gives nullopt, which a caller can tell from an empty string chosen with OK.
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.hourString();
}

} // namespace zuva::station
