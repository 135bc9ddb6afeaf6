#pragma once

#include "core/station/paramblock.h"
#include "core/station/paramfields.h"

#include <QHash>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QBoxLayout;

namespace zuva::station {

class HourMaskBoxes;

// One tab of the parameter editor: a control for every field of the tab in the field table
// (paramfields.h), line edits, check boxes and radio groups, filled from a block and read back
// into one. Formats, ranges and version rules all come from the table.
class ParamTabPage final : public QWidget
{
    Q_OBJECT

public:
    ParamTabPage(ParamTab tab, QWidget *parent = nullptr);

    ParamTab tab() const { return m_tab; }
    void showBlock(const ParamBlock &block);
    // Sets the block's fields of this tab from the controls; the first refused entry's message
    // (the block is then partly changed), or "" when all were taken.
    QString readInto(ParamBlock &block) const;

    // A widget placed in the column of check boxes and radio groups (the operator presets).
    void addToSideColumn(QWidget *widget);

    // Controls by field key, for the editor and tests.
    QLineEdit *lineEdit(const QString &key) const { return m_edits.value(key); }
    QCheckBox *checkBox(const QString &key) const { return m_checks.value(key); }
    QButtonGroup *choiceGroup(const QString &key) const { return m_choices.value(key); }
    QLabel *label(const QString &key) const { return m_labels.value(key); }
    HourMaskBoxes *smsHours() const { return m_smsHours; }
    HourMaskBoxes *gprsHours() const { return m_gprsHours; }

private:
    ParamTab m_tab;
    QBoxLayout *m_side = nullptr;
    QHash<QString, QLineEdit *> m_edits;
    QHash<QString, QCheckBox *> m_checks;
    QHash<QString, QButtonGroup *> m_choices;
    QHash<QString, QLabel *> m_labels;
    HourMaskBoxes *m_smsHours = nullptr;
    HourMaskBoxes *m_gprsHours = nullptr;
};

} // namespace zuva::station
