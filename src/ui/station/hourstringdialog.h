#pragma once

#include "core/admin/hourmask.h"

#include <QDialog>
#include <QString>

#include <optional>

namespace zuva::station {

class HourMaskBoxes;

// The station's hour strings ("sati_dojave", "sati_zahtjeva_dojave") chosen with check boxes:
// notification hours with both sets (" Sati dojave " for SMS, " GPRS dojava "), request hours
// with one. A small stand-in until the shared hour dialog of the notification settings is there.
class HourStringDialog final : public QDialog
{
    Q_OBJECT

public:
    HourStringDialog(const QString &title, admin::HourStringKind kind, QWidget *parent = nullptr);

    void setHourString(const QString &stored);
    QString hourString() const;
    HourMaskBoxes *firstSet() const { return m_a; }
    HourMaskBoxes *secondSet() const { return m_b; }

    // Shown modally; the new string on OK, nothing on cancel.
    static std::optional<QString> ask(
        QWidget *parent, const QString &title, admin::HourStringKind kind, const QString &stored);

private:
    admin::HourStringKind m_kind;
    HourMaskBoxes *m_a;
    HourMaskBoxes *m_b = nullptr;
};

} // namespace zuva::station
