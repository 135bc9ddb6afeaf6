/*
 * Shows one station's record as read-only fields, check boxes and a GPRS line in a three-column
 * grid. The constructor builds the rows through addField(), which files each edit under its
 * caption, and that caption is the key for every later write and read. showStation() starts from
 * clear(), so nothing of the previous station remains. The GPRS text is set separately and is
 * wiped by the same clear(), so it has to be set after showStation().
 */
#include "ui/presentation/stationdetailpanel.h"

#include "core/presentation/stationdetail.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace zuva::presentation {

StationDetailPanel::StationDetailPanel(QWidget *parent)
    : QWidget(parent)
    , m_sensorCaption(new QLabel(this))
    , m_value(new QLineEdit(this))
    , m_valueUnit(new QLabel(this))
    , m_absolute(new QCheckBox(QStringLiteral("Mjeri apsolutne vrijednosti"), this))
    , m_curves(new QCheckBox(QStringLiteral("Ima krivulje protoka"), this))
    , m_levelAbsolute(new QCheckBox(QStringLiteral("Prikaz razine u m n/m"), this))
    , m_gprs(new QLabel(this))
{
    setObjectName(QStringLiteral("stationDetailPanel"));
    // The grid must be installed before the first addField(), which fetches it through layout().
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);

    addField(QStringLiteral("Ime:"), 0, 0);
    addField(QStringLiteral("Kratko ime:"), 1, 0);
    addField(QStringLiteral("Šifra:"), 2, 0);
    addField(QStringLiteral("Vodotok:"), 3, 0);
    addField(QStringLiteral("Vlasnik:"), 4, 0);
    addField(QStringLiteral("Tip mjernog uređaja:"), 5, 0);

    m_value->setReadOnly(true);
    m_value->setAlignment(Qt::AlignRight);
    m_value->setObjectName(QStringLiteral("detailValue"));
    // This row is built by hand because its caption changes with the station and so cannot serve
    // as a fixed key in m_fields.
    grid->addWidget(m_sensorCaption, 6, 0);
    grid->addWidget(m_value, 6, 1);
    grid->addWidget(m_valueUnit, 6, 2);

    addField(QStringLiteral("Interval mjerenja:"), 7, 0, QStringLiteral("min"));
    addField(QStringLiteral("Interval dojave:"), 8, 0);
    addField(QStringLiteral("Kota \"0\":"), 9, 0, QStringLiteral("m n/m"));
    // A SEBA station has neither interval: both rows go, captions and units included.
    for (int row : {7, 8}) {
        for (int col = 0; col < 3; ++col) {
            // An edit without a unit spans two columns, so the one in row 8 is met at columns 1
            // and 2. Setting its visibility twice does no harm.
            if (QLayoutItem *item = grid->itemAtPosition(row, col); item && item->widget())
                m_intervalWidgets << item->widget();
        }
    }
    for (QCheckBox *b : {m_absolute, m_curves, m_levelAbsolute}) {
        // Read-only: the boxes show the record, the station parameters dialog edits it.
        b->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Ignoring the mouse is not enough: a focused box could still be toggled with the space
        // bar. The boxes stay enabled and so are not greyed out.
        b->setFocusPolicy(Qt::NoFocus);
    }
    grid->addWidget(m_absolute, 10, 0, 1, 3);
    grid->addWidget(m_curves, 11, 0, 1, 3);
    grid->addWidget(m_levelAbsolute, 12, 0, 1, 3);
    m_gprs->setObjectName(QStringLiteral("gprsLabel"));
    m_gprs->setStyleSheet(QStringLiteral("QLabel { color: #008000; font-weight: bold; }"));
    grid->addWidget(m_gprs, 13, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    // The empty last row takes the spare height, which keeps the rows above together at the top.
    grid->setRowStretch(14, 1);
    // Gives the panel its state without a station, including the neutral sensor caption.
    clear();
}

// Adds a caption and a read-only edit to a grid row. With a unit, as for "Kota \"0\":", the edit
// takes one column and the unit the next; without one, as for "Ime:", the edit spans both.
// Captions must be unique, since a second insert would replace the first edit in m_fields.
QLineEdit *StationDetailPanel::addField(const QString &caption, int row, int column, const QString &unit)
{
    auto *grid = static_cast<QGridLayout *>(layout());
    auto *label = new QLabel(caption, this);
    auto *edit = new QLineEdit(this);
    edit->setReadOnly(true);
    edit->setObjectName(caption);
    grid->addWidget(label, row, column);
    if (unit.isEmpty()) {
        grid->addWidget(edit, row, column + 1, 1, 2);
    } else {
        grid->addWidget(edit, row, column + 1);
        grid->addWidget(new QLabel(unit, this), row, column + 2);
    }
    m_fields.insert(caption, edit);
    return edit;
}

void StationDetailPanel::clear()
{
    for (QLineEdit *e : std::as_const(m_fields))
        e->clear();
    m_sensorCaption->setText(QStringLiteral("Podatak:"));
    m_value->clear();
    m_valueUnit->clear();
    m_absolute->setChecked(false);
    m_curves->setChecked(false);
    m_levelAbsolute->setChecked(false);
    m_gprs->clear();
    // The interval rows come back here, so a station that hid them does not affect the next one.
    for (QWidget *w : std::as_const(m_intervalWidgets))
        w->setVisible(true);
}

void StationDetailPanel::showStation(const StationDetail &d, const QString &value)
{
    clear();
    // The captions must match the constructor's letter for letter: value() returns a null pointer
    // for an unknown key, and it is used here without a test.
    m_fields.value(QStringLiteral("Ime:"))->setText(d.name);
    m_fields.value(QStringLiteral("Kratko ime:"))->setText(d.shortName);
    m_fields.value(QStringLiteral("Šifra:"))->setText(d.code);
    m_fields.value(QStringLiteral("Vodotok:"))->setText(d.river);
    m_fields.value(QStringLiteral("Vlasnik:"))->setText(d.owner);
    m_fields.value(QStringLiteral("Tip mjernog uređaja:"))->setText(d.sensorType);
    m_sensorCaption->setText(d.valueCaption);
    m_value->setText(value);
    m_valueUnit->setText(d.unit);
    m_fields.value(QStringLiteral("Interval mjerenja:"))->setText(d.measureInterval);
    m_fields.value(QStringLiteral("Interval dojave:"))->setText(d.reportInterval);
    m_fields.value(QStringLiteral("Kota \"0\":"))->setText(d.zeroElevation);
    m_absolute->setChecked(d.absolute);
    m_curves->setChecked(d.curves);
    m_levelAbsolute->setChecked(d.levelAbsolute);
    for (QWidget *w : std::as_const(m_intervalWidgets))
        w->setVisible(d.intervalsShown);
}

void StationDetailPanel::setGprsText(const QString &text)
{
    m_gprs->setText(text);
}

QString StationDetailPanel::fieldText(const QString &caption) const
{
    // The fixed captions are tried first, then the sensor caption currently shown. An unknown
    // caption gives an empty string, just like an empty field.
    if (QLineEdit *e = m_fields.value(caption))
        return e->text();
    if (caption == m_sensorCaption->text())
        return m_value->text();
    return QString();
}

bool StationDetailPanel::intervalsShown() const
{
    // One edit can answer for both rows because their widgets are switched together. isVisibleTo()
    // keeps the answer right while the panel itself is hidden.
    return m_fields.value(QStringLiteral("Interval dojave:"))->isVisibleTo(this);
}

QString StationDetailPanel::gprsText() const
{
    return m_gprs->text();
}

QString StationDetailPanel::sensorCaption() const
{
    return m_sensorCaption->text();
}

// Finds the box by its label text. An unknown caption returns false and cannot be told from an
// unticked box.
bool StationDetailPanel::flag(const QString &caption) const
{
    for (QCheckBox *b : {m_absolute, m_curves, m_levelAbsolute}) {
        if (b->text() == caption)
            return b->isChecked();
    }
    return false;
}

} // namespace zuva::presentation
