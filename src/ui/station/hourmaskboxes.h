#pragma once

#include <QGroupBox>
#include <QList>

class QCheckBox;

namespace zuva::station {

// A group of 24 check boxes, one per hour, labelled 1 to 24 (24 is the midnight that ends the
// day, hour 0 of an hour mask). The mask is the hour mask number of core/admin/hourmask.h.
class HourMaskBoxes final : public QGroupBox
{
    Q_OBJECT

public:
    explicit HourMaskBoxes(const QString &title, QWidget *parent = nullptr);

    quint32 mask() const;
    void setMask(quint32 mask);
    // Read-only boxes are shown disabled.
    void setReadOnly(bool readOnly);
    // The box of hour 1..24.
    QCheckBox *box(int hour) const { return m_boxes.value(hour - 1); }

signals:
    void toggled();

private:
    QList<QCheckBox *> m_boxes;
};

} // namespace zuva::station
