/*
 * Shows and edits the notification settings of the selected user and, one station at a time, those
 * of the user's stations. A new row in the user panel makes reloadStations() load m_list, m_row
 * picks the station, and fill() copies both records into the widgets. Edits run the other way: a
 * handler reads its widget, saveUser() or saveStation() writes the columns through saveRow(), and
 * fill() shows the record again. m_filling marks the time when fill() is writing, so handlers do
 * not take its changes for edits. Hour masks and the user's comment are edited in dialogs opened
 * by a double click.
 */
#include "ui/admin/notificationpanel.h"

#include "core/admin/hourmask.h"
#include "core/admin/notification.h"
#include "core/data/memtablemodel.h"
#include "core/data/zuvadm.h"
#include "ui/admin/hourdialog.h"
#include "ui/app/userpanel.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace zuva::admin {

namespace {

// Name of the widget property that holds a database column. fill() and the edit handlers read it,
// so one handler can serve many fields.
const char *const kColumn = "column";
// Stored in the property "kind". Threshold must stay first: a field without that property reads as
// 0 and is treated as a threshold.
enum FieldKind { Threshold, Voltage, Hour };

const QString kRegularHint
    = QStringLiteral("Da bi se izvršila dojava, promjena podatka od zadnje vrijednosti mora biti veća od zadane.");
const QString kExtraordinaryHint = QStringLiteral(
    "Vanredna dojava omogućava dojavu i između dva redovna intervala\nAKO JE PRIRAST VRIJEDNOSTI VEĆI OD ZADANOG (u cm).");
const QString kExtremesHint = QStringLiteral(
    "Dojava se vrši oko je podatak VEĆI ili MANJI od zadane vrijednosti,\ni onda kad se NE ŠALJE REDOVNA ILI VANREDNA dojava.");
const QString kVoltageHint = QStringLiteral("Dojava se vrši ako je napon napajanja uređaja manji od zadanog");
const QString kCollectiveHint = QStringLiteral("Omogućava uključivanje stanice u dojavu podataka svih stanica");
const QString kDischargeHint = QStringLiteral("U izvještaj se uključuje i podatak protoka, ako postoji");

QLabel *label(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    return l;
}

} // namespace

NotificationPanel::NotificationPanel(data::TZUVA_DM &dm, app::UserPanel &users, QWidget *parent)
    : QWidget(parent)
    , m_dm(dm)
    , m_users(users)
    , m_hours(new HourDialog(this))
{
    setObjectName(QStringLiteral("notificationPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildStationPart());
    layout->addWidget(buildUserPart());
    layout->addStretch(1);

    // "Komentar" of the user panel opens its editor with a double click.
    if (auto *comment = m_users.findChild<QTextEdit *>(QStringLiteral("edKomentar"))) {
        // In a QTextEdit the mouse events go to the viewport, so a filter on the text edit itself
        // would not see the double click.
        m_comment = comment->viewport();
        m_comment->installEventFilter(this);
        comment->setToolTip(QStringLiteral("Dvostruki klik: uređivanje informacije o korisniku"));
    }
    // Only a change of user loads the stations again. A reset, opening or closing of the user
    // dataset just redraws, with the station list and position kept.
    connect(&m_users, &app::UserPanel::currentRowChanged, this, [this] { reloadStations(); });
    connect(&m_dm.Korisnik, &data::Dataset::reset, this, [this] { fill(); });
    connect(&m_dm.Korisnik, &data::Dataset::attachedChanged, this, [this] { fill(); });
    // Comes after both parts are built, because fill() writes to widgets in each of them.
    fill();
}

NotificationPanel::~NotificationPanel() = default;

QWidget *NotificationPanel::buildUserPart()
{
    auto *box = new QGroupBox(QStringLiteral(" Dojava podataka svih stanica "), this);
    box->setObjectName(QStringLiteral("gbZbirnaDojava"));
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setVerticalSpacing(2);
    m_userName = new QLabel(box);
    m_userName->setObjectName(QStringLiteral("lbParametriDojaveZa"));
    QFont bold = m_userName->font();
    bold.setBold(true);
    m_userName->setFont(bold);
    grid->addWidget(label(QStringLiteral("Parametri dojave za:"), box), 0, 0);
    grid->addWidget(m_userName, 0, 1, 1, 3);

    auto field = [&](const char *name, const char *column) {
        auto *e = new QLineEdit(box);
        e->setObjectName(QString::fromLatin1(name));
        e->setProperty(kColumn, QString::fromLatin1(column));
        return e;
    };
    m_phone = field("edTelefon", "telefon");
    m_email = field("edEmail", "email");
    // editingFinished comes on Enter and on loss of focus, even if nothing was typed;
    // userFieldEdited() compares with the stored value before saving.
    for (QLineEdit *e : { m_phone, m_email })
        connect(e, &QLineEdit::editingFinished, this, [this, e] { userFieldEdited(e); });
    m_sentSms = field("edPoslanoSms", "poslano_sms");
    m_sentEmail = field("edPoslanoEmail", "poslano_email");
    for (QLineEdit *e : { m_sentSms, m_sentEmail }) {
        e->setReadOnly(true);
        e->setMaximumWidth(70);
    }
    grid->addWidget(label(QStringLiteral("Telefon:"), box), 1, 0);
    grid->addWidget(m_phone, 1, 1);
    grid->addWidget(label(QStringLiteral("Poslano SMS poruka:"), box), 1, 2);
    grid->addWidget(m_sentSms, 1, 3);
    grid->addWidget(label(QStringLiteral("E-mail:"), box), 2, 0);
    grid->addWidget(m_email, 2, 1);
    grid->addWidget(label(QStringLiteral("Poslano e-mail:"), box), 2, 2);
    grid->addWidget(m_sentEmail, 2, 3);

    auto *kinds = new QHBoxLayout;
    m_collective = new QButtonGroup(box);
    m_collective->setExclusive(true);
    const QStringList captions = collectiveKindCaptions();
    for (int i = 0; i < captions.size(); ++i) {
        auto *r = new QRadioButton(captions.at(i), box);
        r->setObjectName(QStringLiteral("rbZbirDoj%1").arg(i));
        // The button's id is its index among the captions. It is saved as the value of zbir_doj
        // and is what fill() matches against.
        m_collective->addButton(r, i);
        kinds->addWidget(r);
    }
    kinds->addSpacing(8);
    connect(m_collective, &QButtonGroup::idClicked, this, [this](int id) {
        if (!m_filling)
            saveUser(QStringLiteral("zbir_doj"), id);
    });
    m_collectiveHoursLabel = label(QStringLiteral("Sati dojave:"), box);
    m_collectiveHours = hourBox("edSatiZajednickeDojave");
    // The station's regular hours use the same column name in another record; editHours() tells
    // the two apart by the box, not by the column.
    m_collectiveHours->setProperty(kColumn, QStringLiteral("sati_dojave"));
    m_collectiveHours->setToolTip(QStringLiteral("Dvostruki klik: izbor sati zajedničke dojave"));
    m_collectiveHoursLabel->installEventFilter(this);
    kinds->addWidget(m_collectiveHoursLabel);
    kinds->addSpacing(4);
    kinds->addWidget(m_collectiveHours, 1);
    grid->addLayout(kinds, 3, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    return box;
}

// Needs m_stationPart as parent, so the group box must exist before the first call. The field
// joins m_numbers, from which fill() loads it by its column. A caller that wants something other
// than a threshold sets "kind" afterwards.
QLineEdit *NotificationPanel::numberField(const char *name, const char *column, int width)
{
    auto *e = new QLineEdit(m_stationPart);
    e->setObjectName(QString::fromLatin1(name));
    e->setProperty(kColumn, QString::fromLatin1(column));
    e->setFixedWidth(width);
    connect(e, &QLineEdit::editingFinished, this, [this, e] { fieldEdited(e); });
    m_numbers << e;
    return e;
}

// The box cannot be typed into; the event filter opens the hour dialog on a double click. Adding
// the box to a layout later moves it to the right parent.
QLineEdit *NotificationPanel::hourBox(const char *name)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->installEventFilter(this);
    return e;
}

QWidget *NotificationPanel::buildStationPart()
{
    m_stationPart = new QGroupBox(QStringLiteral(" Dajava stanice "), this);
    m_stationPart->setObjectName(QStringLiteral("gbDojavaStanice"));
    auto *v = new QVBoxLayout(m_stationPart);
    v->setContentsMargins(6, 0, 6, 4);
    v->setSpacing(2);

    auto *top = new QHBoxLayout;
    m_navigator = new QToolBar(m_stationPart);
    m_navigator->setObjectName(QStringLiteral("navStanica"));
    m_navigator->setStyleSheet(QStringLiteral("QToolBar { padding: 0px; spacing: 2px; }"));
    auto nav = [this](const QString &text, const QString &hint, auto step) {
        QAction *a = m_navigator->addAction(text);
        a->setToolTip(hint);
        connect(a, &QAction::triggered, this, step);
    };
    nav(QStringLiteral("|<"), QStringLiteral("Prva stanica"), [this] { setStationRow(0); });
    nav(QStringLiteral("<"), QStringLiteral("Prethodna stanica"), [this] { setStationRow(std::max(0, m_row - 1)); });
    // The step may run past the last station, since setStationRow() limits it.
    nav(QStringLiteral(">"), QStringLiteral("Slijedeća stanica"), [this] { setStationRow(m_row + 1); });
    nav(QStringLiteral(">|"), QStringLiteral("Zadnja stanica"), [this] { setStationRow(m_list.table().rowCount() - 1); });
    top->addWidget(m_navigator);
    m_station = new QLabel(m_stationPart);
    m_station->setObjectName(QStringLiteral("lbStanicaDojave"));
    QFont bold = m_station->font();
    bold.setBold(true);
    m_station->setFont(bold);
    top->addWidget(m_station, 1);
    v->addLayout(top);

    const QStringList captions = notifyFlagCaptions();
    for (int i = 0; i < kNotifyFlagCount; ++i) {
        m_flags[size_t(i)] = new QCheckBox(captions.at(i), m_stationPart);
        // The name carries the bit value of the index: the box at index 3 is cbDojava8.
        m_flags[size_t(i)]->setObjectName(QStringLiteral("cbDojava%1").arg(1 << i));
        // clicked, unlike toggled, is not sent when fill() calls setChecked().
        connect(m_flags[size_t(i)], &QCheckBox::clicked, this, &NotificationPanel::flagsClicked);
    }
    m_flags[1]->setToolTip(kExtraordinaryHint);
    m_flags[2]->setToolTip(kExtremesHint);
    m_flags[3]->setToolTip(kVoltageHint);
    m_flags[7]->setToolTip(kCollectiveHint);

    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(1);
    // Puts the flag in the first column and its fields side by side in the second. The stretch at
    // the end keeps them to the left.
    auto row = [&](int r, QCheckBox *box, const QList<QWidget *> &rest) {
        grid->addWidget(box, r, 0);
        auto *h = new QHBoxLayout;
        h->setSpacing(6);
        for (QWidget *w : rest)
            h->addWidget(w);
        h->addStretch(1);
        grid->addLayout(h, r, 1);
    };
    const int w = 54;
    QLineEdit *regular = numberField("edRedPrirast", "red_prirast", w);
    regular->setToolTip(kRegularHint);
    QLineEdit *extraordinary = numberField("edVanPrirast", "van_prirast", w);
    extraordinary->setToolTip(kExtraordinaryHint);
    QLineEdit *low = numberField("edPodMin", "pod_min", w);
    QLineEdit *high = numberField("edPodMax", "pod_max", w);
    m_voltage = numberField("edNaponMin", "napon_min", w);
    m_voltage->setProperty("kind", int(Voltage));
    m_voltage->setToolTip(kVoltageHint);
    QWidget *p = m_stationPart;
    row(0, m_flags[0], { label(QStringLiteral("za prirast vrijednosti veći od"), p), regular });
    row(1, m_flags[1], { label(QStringLiteral("za prirast vrijednosti veći od"), p), extraordinary, label(QStringLiteral("cm"), p) });
    row(2, m_flags[2],
        { label(QStringLiteral("za podatak manji od"), p), low, label(QStringLiteral("ili veći od"), p), high });
    row(3, m_flags[3], { m_voltage, label(QStringLiteral("V"), p) });
    // The boxes at indexes 5 and 6 have no row of their own and share the one of index 4.
    row(4, m_flags[4], { m_flags[5], m_flags[6] });
    v->addLayout(grid);
    v->addWidget(m_flags[7]);

    auto *hours = new QHBoxLayout;
    QLineEdit *first = numberField("edPocSat", "poc_sat", 30);
    QLineEdit *last = numberField("edZavSat", "zav_sat", 30);
    for (QLineEdit *e : { first, last }) {
        e->setProperty("kind", int(Hour));
        // Two characters still allow 24 to 99; the value is judged by parseNotificationHour() when
        // the edit ends.
        e->setMaxLength(2);
    }
    hours->addWidget(label(QStringLiteral("Automatska dojava moguća između"), p));
    hours->addWidget(first);
    hours->addWidget(label(QStringLiteral("i"), p));
    hours->addWidget(last);
    hours->addWidget(label(QStringLiteral("h"), p));
    hours->addStretch(1);
    v->addLayout(hours);

    auto *masks = new QGridLayout;
    m_regularHoursLabel = label(QStringLiteral("Sati redovne dojave"), p);
    m_limitHoursLabel = label(QStringLiteral("Ograničiti dojavu na sate"), p);
    m_regularHours = hourBox("edSatiRedovneDojave");
    m_regularHours->setProperty(kColumn, QStringLiteral("sati_dojave"));
    m_limitHours = hourBox("edDojavaUSate");
    m_limitHours->setProperty(kColumn, QStringLiteral("dojava_u_sate"));
    m_regularHours->setToolTip(QStringLiteral("Dvostruki klik: izbor sati redovne dojave (prazno: svaki sat)"));
    m_limitHours->setToolTip(QStringLiteral("Dvostruki klik: izbor sati u kojima je dojava dopuštena"));
    // The captions react to a double click like the boxes beside them.
    for (QLabel *l : { m_regularHoursLabel, m_limitHoursLabel })
        l->installEventFilter(this);
    masks->addWidget(m_regularHoursLabel, 0, 0);
    masks->addWidget(m_regularHours, 0, 1);
    masks->addWidget(m_limitHoursLabel, 0, 2);
    masks->addWidget(m_limitHours, 0, 3);
    masks->setColumnStretch(1, 1);
    masks->setColumnStretch(3, 1);
    v->addLayout(masks);

    auto *bottom = new QHBoxLayout;
    m_discharge = new QCheckBox(QStringLiteral("Dojava protoka"), p);
    m_discharge->setObjectName(QStringLiteral("cbDojavaProtoka"));
    m_discharge->setToolTip(kDischargeHint);
    connect(m_discharge, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_filling)
            saveStation({ { QStringLiteral("doj_prot"), on ? QStringLiteral("D") : QStringLiteral("N") } });
    });
    bottom->addWidget(m_discharge, 0, Qt::AlignTop);
    auto *types = new QGroupBox(QStringLiteral(" Tip e-mail dojave "), p);
    types->setObjectName(QStringLiteral("gbTipEmailDojave"));
    auto *typeRow = new QHBoxLayout(types);
    typeRow->setContentsMargins(6, 2, 6, 2);
    m_emailType = new QButtonGroup(types);
    const QStringList typeCaptions = emailTypeCaptions();
    for (int i = 0; i < typeCaptions.size(); ++i) {
        auto *r = new QRadioButton(typeCaptions.at(i), types);
        r->setObjectName(QStringLiteral("rbEmailTip%1").arg(i));
        m_emailType->addButton(r, i);
        typeRow->addWidget(r);
    }
    // The e-mail type is saved together with the flags, because flagValues() takes both. The id
    // sent by the signal is dropped; flagsClicked() asks the group for it.
    connect(m_emailType, &QButtonGroup::idClicked, this, &NotificationPanel::flagsClicked);
    bottom->addWidget(types, 1);
    v->addLayout(bottom);
    return m_stationPart;
}

QList<QWidget *> NotificationPanel::administratorControls() const
{
    // The voltage and alarm controls lie in the station part and are disabled with it when there
    // is no station; the two counters belong to the user part.
    return { m_flags[kVoltageFlag], m_flags[kAlarmFlag], m_voltage, m_sentSms, m_sentEmail };
}

// The panel's current row is used directly as a row of Korisnik. The result is -1 when the dataset
// is closed or the row lies outside it, for example after it has become shorter.
int NotificationPanel::userRow() const
{
    const int row = m_users.currentRow();
    return m_dm.Korisnik.isAttached() && row >= 0 && row < m_dm.Korisnik.table().rowCount() ? row : -1;
}

// Returns a null QVariant when there is no user, the column is unknown or the value is null, so
// callers need not tell these apart. The order of the tests matters: isNull() is reached only with
// a valid row and column.
QVariant NotificationPanel::userValue(const char *column) const
{
    const int row = userRow();
    const data::MemTable &t = m_dm.Korisnik.table();
    const int c = t.fieldIndex(QString::fromLatin1(column));
    return row < 0 || c < 0 || t.isNull(row, c) ? QVariant() : t.value(row, c);
}

// The counterpart of userValue() for the station at m_row, with the same null result in the same
// cases.
QVariant NotificationPanel::stationValue(const char *column) const
{
    const data::MemTable &t = m_list.table();
    const int c = t.fieldIndex(QString::fromLatin1(column));
    return m_row < 0 || m_row >= t.rowCount() || c < 0 || t.isNull(m_row, c) ? QVariant() : t.value(m_row, c);
}

void NotificationPanel::reloadStations()
{
    const QVariant kod = userValue("kod");
    QString error;
    // Without a user the list is closed quietly, as error is still empty; a failed load closes it
    // too but is reported.
    if (kod.isNull() || !loadStationNotifications(m_dm, m_list, kod.toInt(), &error)) {
        m_list.close();
        if (!error.isEmpty())
            emit message(error);
    }
    // Another user starts at the first station; -1 stands for no station and is what the save
    // methods test.
    m_row = m_list.isAttached() && m_list.table().rowCount() > 0 ? 0 : -1;
    fill();
}

void NotificationPanel::setStationRow(int row)
{
    const int rows = m_list.isAttached() ? m_list.table().rowCount() : 0;
    // With 3 stations, row 3 becomes 2 and row -1 becomes 0. The empty list is handled apart
    // because std::clamp needs a lower bound that is not above the upper one.
    m_row = rows == 0 ? -1 : std::clamp(row, 0, rows - 1);
    fill();
}

// Rewrites the widgets from the stored records. It also undoes rejected input, since whatever was
// typed is replaced by the stored value.
void NotificationPanel::fill()
{
    m_filling = true;
    m_userName->setText(userValue("naziv").toString());
    m_phone->setText(userValue("telefon").toString());
    m_email->setText(userValue("email").toString());
    m_sentSms->setText(userValue("poslano_sms").toString());
    m_sentEmail->setText(userValue("poslano_email").toString());
    const int kind = collectiveKindShown(userValue("zbir_doj"));
    // An exclusive group does not let its checked button be unchecked. With exclusivity off, a
    // kind that matches no id leaves all the buttons clear instead of keeping the previous user's
    // choice.
    m_collective->setExclusive(false);
    for (QAbstractButton *b : m_collective->buttons())
        b->setChecked(m_collective->id(b) == kind);
    m_collective->setExclusive(true);
    m_collectiveHours->setText(hourMaskText(userValue("sati_dojave")));

    const bool station = m_row >= 0;
    // Without a station the part is disabled and stationValue() returns nulls, so the lines below
    // need no check of their own.
    m_stationPart->setEnabled(station);
    m_station->setText(station ? stationValue("puno_ime").toString() + QStringLiteral(", kanal ")
                                 + stationValue("kanal").toString()
                               : QStringLiteral("Korisnik nema stanica"));
    const FlagBoxes boxes = flagBoxesOf(stationValue("dojava"));
    for (int i = 0; i < kNotifyFlagCount; ++i)
        m_flags[size_t(i)]->setChecked(boxes[size_t(i)]);
    for (QLineEdit *e : std::as_const(m_numbers)) {
        const QByteArray column = e->property(kColumn).toString().toLatin1();
        const QVariant v = stationValue(column.constData());
        const int fieldKind = e->property("kind").toInt();
        // An hour is shown as a plain whole number and a null as an empty field; other fields go
        // through thresholdText(), which is told whether the value is a voltage.
        e->setText(fieldKind == Hour ? (v.isNull() ? QString() : QString::number(v.toInt()))
                                     : thresholdText(v, fieldKind == Voltage));
    }
    m_regularHours->setText(hourMaskText(stationValue("sati_dojave")));
    m_limitHours->setText(hourMaskText(stationValue("dojava_u_sate")));
    for (QLineEdit *hours : { m_regularHours, m_limitHours, m_collectiveHours })
        hours->setCursorPosition(0); // the first hours, not the last, when the text is longer than the box
    m_discharge->setChecked(stationValue("doj_prot").toString() == QLatin1String("D"));
    const int type = emailTypeShown(stationValue("email_tip"));
    // Exclusivity is lifted for the same reason as for the collective kinds above.
    m_emailType->setExclusive(false);
    for (QAbstractButton *b : m_emailType->buttons())
        b->setChecked(m_emailType->id(b) == type);
    m_emailType->setExclusive(true);
    m_filling = false;
}

void NotificationPanel::report(const QList<data::Result> &results)
{
    for (const data::Result &r : results)
        emit message(r.text());
}

// Writes one column of the current user. The user panel shows the same record, so its model and
// fields are refreshed before this panel is.
void NotificationPanel::saveUser(const QString &column, const QVariant &value)
{
    const int row = userRow();
    if (row < 0)
        return;
    report(saveRow(m_dm, m_dm.Korisnik, row, { { column, value } }));
    m_users.model()->refresh();
    m_users.showRecord();
    fill();
}

// Takes several columns at once, so values that belong together, such as the flags and the e-mail
// type, go to a single saveRow() call.
void NotificationPanel::saveStation(const QList<QPair<QString, QVariant>> &values)
{
    if (m_row < 0)
        return;
    report(saveRow(m_dm, m_list, m_row, values));
    fill();
}

void NotificationPanel::flagsClicked()
{
    if (m_filling || m_row < 0)
        return;
    FlagBoxes boxes{};
    for (int i = 0; i < kNotifyFlagCount; ++i)
        boxes[size_t(i)] = m_flags[size_t(i)]->isChecked();
    // All the boxes are sent, not just the one clicked, because flagValues() works from the full
    // set. checkedId() is -1 when no e-mail type is chosen.
    saveStation(flagValues(boxes, m_emailType->checkedId()));
}

void NotificationPanel::fieldEdited(QLineEdit *field)
{
    if (m_filling || m_row < 0)
        return;
    const QString column = field->property(kColumn).toString();
    QString error;
    // Two kinds of empty are possible here: no value at all means the text was rejected, while a
    // value holding a null QVariant is valid and is saved as null.
    const std::optional<QVariant> value = field->property("kind").toInt() == Hour
        ? parseNotificationHour(field->text(), &error)
        : parseThreshold(field->text(), &error);
    if (!value) {
        emit message(error);
        fill();
        return;
    }
    const QVariant now = stationValue(column.toLatin1().constData());
    // Compared as numbers, so a different spelling of the same number is not saved and fill()
    // restores the usual form. Null and 0 count as different: 0 entered over a null column is
    // saved.
    if (now.isNull() == value->isNull() && (now.isNull() || now.toDouble() == value->toDouble())) {
        fill();
        return;
    }
    saveStation({ { column, *value } });
}

void NotificationPanel::userFieldEdited(QLineEdit *field)
{
    const QString column = field->property(kColumn).toString();
    // A null column reads as an empty text, so leaving an empty field does not write an empty
    // string over the null.
    if (m_filling || userValue(column.toLatin1().constData()).toString() == field->text())
        return;
    saveUser(column, field->text());
}

void NotificationPanel::editHours(QLineEdit *box)
{
    const bool user = box == m_collectiveHours;
    // The user's box needs a current user and the station boxes need a current station; without
    // one there is no record to save to.
    if (user ? userRow() < 0 : m_row < 0)
        return;
    const QString column = box->property(kColumn).toString();
    const QByteArray name = column.toLatin1();
    // The mask comes from the record, not from the text in the box, which is only a display form.
    quint32 mask = hourMaskFromColumn(user ? userValue(name.constData()) : stationValue(name.constData()));
    const QString caption = box == m_regularHours ? QStringLiteral("Sati redovne dojave")
        : box == m_limitHours                     ? QStringLiteral("Sati dopuštene dojave")
                                                  : QStringLiteral("Sati zajedničke dojave");
    // On cancel nothing is saved. After OK the mask is written even if it is unchanged.
    if (!m_hours->editMask(caption, &mask))
        return;
    if (user)
        saveUser(column, hourMaskValue(mask));
    else
        saveStation({ { column, hourMaskValue(mask) } });
}

void NotificationPanel::editComment()
{
    if (userRow() < 0)
        return;
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("CommentDialog"));
    dialog.setWindowTitle(QStringLiteral("Uredi informaciju o korisniku"));
    auto *text = new QTextEdit(&dialog);
    text->setObjectName(QStringLiteral("edInformacija"));
    // Pasted formatting is dropped, so the text seen in the editor is the plain text that is
    // measured and saved.
    text->setAcceptRichText(false);
    text->setPlainText(userValue("komentar").toString());
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Odustani"));
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    dialog.resize(460, 300);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString comment = text->toPlainText();
    // Checked after the dialog has closed; a text that is too long leaves the stored comment as it
    // was.
    if (comment.size() > kCommentLength) {
        // Nothing is cut off: the user shortens it himself.
        emit message(QStringLiteral("Informacija o korisniku može imati najviše %1 znakova (upisano %2); nije spremljena.")
                .arg(kCommentLength)
                .arg(comment.size()));
        return;
    }
    // An unchanged text is not saved. A null comment counts as empty here, so OK on an empty
    // editor leaves the null in place.
    if (comment != userValue("komentar").toString())
        saveUser(QStringLiteral("komentar"), comment);
}

// Sends double clicks on the comment, the hour boxes and their captions to the matching editor.
// Returning true ends the event there, so the text edit does not also select a word; other events
// take the normal path.
bool NotificationPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_comment) {
            editComment();
            return true;
        }
        if (watched == m_collectiveHours || watched == m_collectiveHoursLabel) {
            editHours(m_collectiveHours);
            return true;
        }
        if (watched == m_regularHours || watched == m_regularHoursLabel) {
            editHours(m_regularHours);
            return true;
        }
        if (watched == m_limitHours || watched == m_limitHoursLabel) {
            editHours(m_limitHours);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zuva::admin
