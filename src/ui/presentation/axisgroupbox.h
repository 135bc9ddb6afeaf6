#pragma once

#include "core/presentation/configcontrols.h"

#include <QGroupBox>

#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;

namespace zuva::presentation {

// The controls of one vertical axis on the configuration tab: "OS n vidljiva", "Protok",
// " Tip prikaza vrijednosti ", " Pridruženi grafovi ", "Min", "Maks", "Mjerilo  1 :" and
// "Invertirana os".
class AxisGroupBox final : public QGroupBox
{
    Q_OBJECT

public:
    // axis: 0 to 2. Axis 1 is always shown and always a level axis; axis 2 has no maximum field
    // and axis 3 no scale field on the tab (their values still travel through the record).
    explicit AxisGroupBox(int axis, QWidget *parent = nullptr);

    AxisControls controls() const;
    // Writes the controls without reporting changes.
    void setControls(const AxisControls &c);
    void setInvertedEnabled(bool enabled);

    QCheckBox *visibleBox() const { return m_visible; }
    QCheckBox *dischargeBox() const { return m_discharge; }
    QCheckBox *graphBox(int graph) const { return m_graphs[size_t(graph)]; }
    QCheckBox *invertedBox() const { return m_inverted; }
    QLineEdit *minEdit() const { return m_min; }
    QLineEdit *maxEdit() const { return m_max; }
    QLineEdit *scaleEdit() const { return m_scale; }
    QButtonGroup *modeGroup() const { return m_mode; }

signals:
    // A control was changed by the user.
    void changed(zuva::presentation::ConfigControl control);
    // A graph box was ticked by the user (the tab unticks it on the axes of the same kind).
    void graphTicked(int graph);

private:
    int m_axis;
    QCheckBox *m_visible;
    QCheckBox *m_discharge;
    QButtonGroup *m_mode;
    std::array<QCheckBox *, 4> m_graphs{};
    QLineEdit *m_min;
    QLineEdit *m_max;
    QLineEdit *m_scale;
    QCheckBox *m_inverted;
    bool m_quiet = false;
};

// Colour swatches of "Graf 1" to "Graf 4": light blue, red, lime, fuchsia.
QColor graphSwatchColour(int graph);
// Colours of the slots in the display list and the main graph: blue, red, lime, fuchsia.
QColor slotColour(int slot);

} // namespace zuva::presentation
