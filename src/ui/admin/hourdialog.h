#pragma once

#include "core/admin/hourmask.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;

namespace zuva::admin {

// The shared hour dialog: " Sati dojave " (mask A) and " GPRS dojava " (mask B), 24 boxes each,
// "Izaberi sve" / "Poništi sve", OK and "Odustani". The caller sets the caption and the masks and
// may hide the second group; OK takes the masks from the boxes, "Odustani" leaves them. When the
// dialog closes the second group is shown again for the next caller.
class HourDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit HourDialog(QWidget *parent = nullptr);

    void setMasks(const HourMasks &masks);
    HourMasks masks() const { return m_masks; }
    void setSecondGroupVisible(bool visible);
    bool isSecondGroupVisible() const;

    QCheckBox *hourBox(int group, int hour) const { return m_boxes[group][hour]; }

    // The usual call: caption, mask A, second group hidden; true and *mask changed on OK.
    bool editMask(const QString &caption, quint32 *mask);

    void done(int result) override;

private:
    void setAll(bool on);

    QGroupBox *m_groups[2];
    QCheckBox *m_boxes[2][HoursPerDay];
    HourMasks m_masks;
};

} // namespace zuva::admin
