#pragma once

#include "core/graphs/graphrules.h"

#include <QGroupBox>

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace zuva::graphs {

// One axis's options: " Tip prikaza vrijednosti za ... os " with its three modes, the fields "Min",
// "Maks", "Mjerilo  1 :" and the inverted box. changed() fires when the user changes any of them
// (field edits only outside "Automatski"); fields() writes the corrected values back.
class AxisOptions final : public QGroupBox
{
    Q_OBJECT

public:
    AxisOptions(int axis, QWidget *parent = nullptr);

    AxisMode mode() const;
    void setMode(AxisMode mode);
    // The fields as the axis takes them, the corrected values shown.
    AxisFields fields();
    bool inverted() const;
    // "Automatski", 0 / 500 / 100, not inverted.
    void reset();

    QLineEdit *minimumEdit() const { return m_min; }
    QLineEdit *maximumEdit() const { return m_max; }
    QLineEdit *scaleEdit() const { return m_scale; }
    QCheckBox *invertedBox() const { return m_inverted; }
    QButtonGroup *modeGroup() const { return m_modes; }

signals:
    void changed();

private:
    QButtonGroup *m_modes = nullptr;
    QLineEdit *m_min = nullptr;
    QLineEdit *m_max = nullptr;
    QLineEdit *m_scale = nullptr;
    QCheckBox *m_inverted = nullptr;
};

} // namespace zuva::graphs
