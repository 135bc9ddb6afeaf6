/*
 * Builds the controls of one parameter tab from the field table and moves values between them and
 * a block as text. The constructor picks the fields of its tab and files each control under its
 * field key. showBlock and readInto later walk the same table and find the control by that key, so
 * a new table entry of a known kind needs no code here. The hour mask is the exception: it has two
 * box groups and its own conversion in both directions.
 */
#include "ui/station/paramtabpage.h"

#include "core/admin/hourmask.h"
#include "core/station/parampresets.h"
#include "ui/station/hourmaskboxes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace zuva::station {

namespace {

// This field is taken out of the line edits and shown as two groups of hour boxes, whatever its
// kind in the table says.
const QString HourMaskKey = QStringLiteral("sati_dojave");

bool isLineField(const ParamFieldSpec &f)
{
    return f.kind == ParamFieldKind::Number || f.kind == ParamFieldKind::Text || f.kind == ParamFieldKind::ReadOnly;
}

} // namespace

ParamTabPage::ParamTabPage(ParamTab tab, QWidget *parent)
    : QWidget(parent)
    , m_tab(tab)
{
    // These lists point into the field table, so paramFields() has to hand out storage that
    // outlives this constructor.
    QList<const ParamFieldSpec *> lines;
    QList<const ParamFieldSpec *> others;
    for (const ParamFieldSpec &f : paramFields()) {
        if (f.tab != tab)
            continue;
        (isLineField(f) && f.key != HourMaskKey ? lines : others) << &f;
    }

    auto *grid = new QGridLayout(this);
    // Line fields in two columns of labelled rows, the rest beside them (below them on the sensor
    // tab, whose two columns are the two channels).
    const bool channels = tab == ParamTab::Sensors;
    // Rounded up, so an odd count puts the extra row on the left: 7 fields give 4 and 3.
    const qsizetype half = (lines.size() + 1) / 2;
    QFormLayout *forms[2] = { new QFormLayout, new QFormLayout };
    for (QFormLayout *form : forms) {
        form->setLabelAlignment(Qt::AlignRight);
        form->setVerticalSpacing(3);
    }
    if (channels) {
        for (int c = 0; c < 2; ++c) {
            auto *heading = new QLabel(QStringLiteral("Kanal #%1").arg(c + 1), this);
            QFont bold = heading->font();
            bold.setBold(true);
            heading->setFont(bold);
            forms[c]->addRow(heading);
        }
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const ParamFieldSpec &f = *lines.at(i);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(f.key);
        // Numbers are short; texts hold up to 60 characters but the field need not show them all.
        edit->setFixedWidth(f.kind == ParamFieldKind::Number ? 100 : 200);
        if (f.kind == ParamFieldKind::ReadOnly)
            edit->setReadOnly(true);
        auto *label = new QLabel(f.label, this);
        m_edits.insert(f.key, edit);
        m_labels.insert(f.key, label);
        // On the sensor tab each channel has its column; of the other fields the numbers go under
        // channel 1 and the sensor ids under channel 2, which has fewer.
        const int channel = paramFieldChannel(f);
        // For example, with 7 fields on an ordinary tab, indexes 0 to 3 go left and 4 to 6 right.
        // On the sensor tab channel 2 gives column 1, and a field of no channel (0) is placed by
        // its kind.
        const int column = !channels ? (i < half ? 0 : 1)
            : channel              ? channel - 1
                                   : (f.kind == ParamFieldKind::Number ? 0 : 1);
        forms[column]->addRow(label, edit);
    }
    grid->addLayout(forms[0], 0, 0);
    grid->addLayout(forms[1], 0, 1);

    // The side layout runs across below the forms on the sensor tab and down beside them on the
    // others.
    if (channels)
        m_side = new QHBoxLayout;
    else
        m_side = new QVBoxLayout;
    for (const ParamFieldSpec *f : std::as_const(others)) {
        if (f->key == HourMaskKey) {
            m_smsHours = new HourMaskBoxes(f->label, this);
            m_gprsHours = new HourMaskBoxes(QStringLiteral(" Sati GPRS veze"), this);
            m_smsHours->setObjectName(QStringLiteral("satiSms"));
            m_gprsHours->setObjectName(QStringLiteral("satiGprs"));
            for (HourMaskBoxes *h : { m_smsHours, m_gprsHours })
                h->setReadOnly(true);
            // The hour groups take rows 1 and 2 under both forms. The side column of an ordinary
            // tab spans rows 0 to 2, so it stands beside them too.
            grid->addWidget(m_smsHours, 1, 0, 1, 2, Qt::AlignLeft);
            grid->addWidget(m_gprsHours, 2, 0, 1, 2, Qt::AlignLeft);
        } else if (f->kind == ParamFieldKind::Flag) {
            auto *box = new QCheckBox(f->label.trimmed(), this);
            box->setObjectName(f->key);
            m_checks.insert(f->key, box);
            m_side->addWidget(box);
        } else if (f->kind == ParamFieldKind::Choice) {
            auto *box = new QGroupBox(f->label, this);
            box->setObjectName(f->key);
            auto *group = new QButtonGroup(box);
            auto *column = new QGridLayout(box);
            column->setVerticalSpacing(1);
            // Long lists (sensor types) in two columns, numbers in one row.
            const bool numbers = f->choices.size() > 0 && f->choices.first().text.size() == 1;
            // The value is the number of rows. With 1, i % 1 is 0 and i / 1 is i, so the buttons
            // form one row. With 9 longer texts it is 5, so items 0 to 4 fill the first column and
            // 5 to 8 the second.
            const int perColumn = numbers ? 1 : (f->choices.size() > 5 ? int(f->choices.size() + 1) / 2 : int(f->choices.size()));
            for (int i = 0; i < f->choices.size(); ++i) {
                auto *b = new QRadioButton(f->choices.at(i).text, box);
                // The id is the index into the field's choices; showBlock and readInto both rely
                // on that.
                group->addButton(b, i);
                column->addWidget(b, i % perColumn, i / perColumn);
            }
            m_choices.insert(f->key, group);
            if (channels)
                forms[paramFieldChannel(*f) == 2 ? 1 : 0]->addRow(box);
            else
                m_side->addWidget(box);
        }
    }
    // The stretch has to stay the last item, because addToSideColumn inserts in front of it.
    m_side->addStretch();
    if (channels)
        grid->addLayout(m_side, 3, 0, 1, 3);
    else
        grid->addLayout(m_side, 0, 2, 3, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(4, 1);
}

void ParamTabPage::addToSideColumn(QWidget *widget)
{
    // Position count - 1 is just before the closing stretch, so the widget joins the controls and
    // is not pushed to the far end.
    m_side->insertWidget(m_side->count() - 1, widget);
}

void ParamTabPage::showBlock(const ParamBlock &block)
{
    for (const ParamFieldSpec &f : paramFields()) {
        if (f.tab != m_tab)
            continue;
        // Whether a field is enabled, its label and its longest text depend on the block, so they
        // are set again for each block and not once in the constructor.
        const bool enabled = paramFieldEnabled(f, block);
        const QString text = f.text(block);
        if (QLineEdit *e = m_edits.value(f.key)) {
            const int maxChars = paramFieldMaxChars(f, block);
            // The limit is set before the text: a shorter limit left from the previous block would
            // cut the new text. 32767 is the default of QLineEdit and stands for no limit of our
            // own.
            e->setMaxLength(f.kind == ParamFieldKind::Text && maxChars > 0 ? maxChars : 32767);
            e->setText(text);
            // Shows a long text from its beginning.
            e->setCursorPosition(0);
            e->setEnabled(enabled);
            m_labels.value(f.key)->setText(paramFieldLabel(f, block));
        } else if (QCheckBox *c = m_checks.value(f.key)) {
            c->setChecked(text == u"1");
            c->setEnabled(enabled);
        } else if (QButtonGroup *g = m_choices.value(f.key)) {
            // A value that is not one of the items selects nothing.
            g->setExclusive(false);
            // Exclusivity is off during this loop, since an exclusive group would hold on to the
            // button checked for the previous block.
            for (int i = 0; i < f.choices.size(); ++i)
                g->button(i)->setChecked(!text.isEmpty() && f.choices.at(i).text == text);
            g->setExclusive(true);
        }
    }
    if (m_smsHours) {
        const admin::HourMasks masks = admin::hourStringToMasks(block.hourMask);
        m_smsHours->setMask(masks.a);
        m_gprsHours->setMask(masks.b);
    }
}

QString ParamTabPage::readInto(ParamBlock &block) const
{
    // The entries are collected first and handed over in one call, so setParamTexts sees the tab
    // as a whole.
    QList<std::pair<QString, QString>> texts;
    for (const ParamFieldSpec &f : paramFields()) {
        // A field without a setter is for display and is not read back.
        if (f.tab != m_tab || !f.setText)
            continue;
        if (QLineEdit *e = m_edits.value(f.key)) {
            texts.append({ f.key, e->text() });
        } else if (QCheckBox *c = m_checks.value(f.key)) {
            texts.append({ f.key, c->isChecked() ? QStringLiteral("1") : QStringLiteral("0") });
        } else if (QButtonGroup *g = m_choices.value(f.key)) {
            // Nothing selected keeps the value as loaded (a code no item stands for).
            if (g->checkedId() >= 0)
                texts.append({ f.key, f.choices.at(g->checkedId()).text });
        }
    }
    const QString error = setParamTexts(block, texts);
    // The hours are written only when the other entries were accepted. Their boxes are disabled
    // for the user, so this puts back the hours that showBlock displayed.
    if (error.isEmpty() && m_smsHours)
        block.hourMask = admin::masksToHourString({ m_smsHours->mask(), m_gprsHours->mask() });
    return error;
}

} // namespace zuva::station
