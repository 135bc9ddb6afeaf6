/*
 * Composes a command for one station and hands it over for sending. The input handlers store their
 * values in m_inputs, and rebuild turns these and the station into the command text, which accept
 * reads back from its edit so that changes made by hand count. openFor supplies the station and
 * clears the dialog; chooseKind then loads the defaults of a kind and shows the inputs it uses.
 * m_filling and m_kindChosen hold rebuild back while code fills the controls or no kind is chosen.
 */
#include "ui/station/requestdialog.h"

#include "core/app/timebase.h"
#include "core/data/dataset.h"
#include "core/data/zuvadm.h"
#include "ui/app/prompter.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zuva::station {

namespace {

constexpr int kHelpTopic = 70;

QDateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *e = new QDateEdit(parent);
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    e->setObjectName(QLatin1String(name));
    return e;
}

// The channel choice is kept from one opening to the next, whichever dialog object shows it.
SendChannelMode g_sendChannel = SendChannelMode::Automatic;

} // namespace

// The time is read through m_clock, so the default dates, the composed command and the sending all
// depend on one source.
RequestDialog::RequestDialog(data::TZUVA_DM &dm, app::Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_prompter(prompter)
    , m_clock(&app::localNow)
{
    setWindowTitle(QStringLiteral("Slanje zahtjeva stanici"));
    setObjectName(QStringLiteral("TForm_gprs"));
    buildUi();
}

RequestDialog::~RequestDialog() = default;

void RequestDialog::buildUi()
{
    auto *top = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    top->addLayout(row);

    auto *kinds = new QGroupBox(QStringLiteral(" Poslati stanici "), this);
    kinds->setToolTip(app::displayText(requestKindsHint()));
    auto *kindColumn = new QVBoxLayout(kinds);
    m_kind = new QButtonGroup(this);
    // The ids are the RequestKind values, which lets the handler below and chooseKind convert
    // between button and kind by a cast.
    for (int i = 0; i < RequestKindCount; ++i) {
        auto *b = new QRadioButton(requestItemText(RequestKind(i)), kinds);
        b->setObjectName(QStringLiteral("kind%1").arg(i));
        b->setToolTip(kinds->toolTip());
        m_kind->addButton(b, i);
        kindColumn->addWidget(b);
    }
    kindColumn->addStretch();
    // idClicked reports clicks only, so the setChecked call inside chooseKind does not start it a
    // second time.
    connect(m_kind, &QButtonGroup::idClicked, this, [this](int id) { chooseKind(RequestKind(id)); });
    row->addWidget(kinds);
    row->addWidget(buildInputs(), 1);

    top->addWidget(buildGprsPanel());

    auto *commandRow = new QHBoxLayout;
    commandRow->addWidget(new QLabel(QStringLiteral("Zahtjev:"), this));
    // The command edit is made after the inputs, and rebuild writes to it. Nothing in the two
    // build functions above may therefore cause a rebuild while the dialog is being constructed.
    m_command = new QLineEdit(this);
    m_command->setObjectName(QStringLiteral("command"));
    m_command->setMinimumWidth(560);
    commandRow->addWidget(m_command, 1);
    top->addLayout(commandRow);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Odustani"), this);
    auto *help = new QPushButton(QStringLiteral("Pomoć"), this);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    top->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &RequestDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &RequestDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopic); });
}

QWidget *RequestDialog::buildInputs()
{
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);

    auto *dates = new QGridLayout;
    m_dateLabel = new QLabel(QStringLiteral("Datum"), box);
    m_date = dateEdit(box, "date");
    m_fromDate = dateEdit(box, "fromDate");
    m_dayCountLabel = new QLabel(QStringLiteral("Broj dana"), box);
    m_dayCount = new QLineEdit(box);
    m_dayCount->setObjectName(QStringLiteral("dayCount"));
    m_dayCount->setMaxLength(3);
    m_dayCount->setMaximumWidth(60);
    dates->addWidget(m_dateLabel, 0, 0);
    dates->addWidget(m_date, 0, 1);
    // Both date edits share one grid cell; showForKind makes at most one of them visible.
    dates->addWidget(m_fromDate, 0, 1);
    dates->addWidget(m_dayCountLabel, 1, 0);
    dates->addWidget(m_dayCount, 1, 1, Qt::AlignLeft);
    dates->setColumnStretch(2, 1);
    column->addLayout(dates);
    // The value is stored whatever the kind, but the command is composed again only if the chosen
    // kind uses this input. The handlers for the start date, day count and channel follow the same
    // pattern.
    connect(m_date, &QDateEdit::dateChanged, this, [this](QDate d) {
        m_inputs.date = d;
        if (m_kindChosen && m_inputs.kind == RequestKind::DataRequest)
            rebuild();
    });
    connect(m_fromDate, &QDateEdit::dateChanged, this, [this](QDate d) {
        m_inputs.fromDate = d;
        if (m_kindChosen && m_inputs.kind == RequestKind::DaysFromDate)
            rebuild();
    });
    connect(m_dayCount, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_inputs.dayCount = t;
        if (m_kindChosen && m_inputs.kind == RequestKind::DaysFromDate)
            rebuild();
    });

    m_channelBox = new QGroupBox(QStringLiteral(" Kanal "), box);
    auto *channels = new QHBoxLayout(m_channelBox);
    m_channel = new QButtonGroup(this);
    // The order of these texts has to match the values of ChannelChoice, because the index becomes
    // the button id and is cast back.
    const QString channelTexts[] = { QStringLiteral("1 i 2"), QStringLiteral("1"), QStringLiteral("2") };
    for (int i = 0; i < 3; ++i) {
        auto *b = new QRadioButton(channelTexts[i], m_channelBox);
        b->setObjectName(QStringLiteral("channel%1").arg(i));
        m_channel->addButton(b, i);
        channels->addWidget(b);
    }
    connect(m_channel, &QButtonGroup::idClicked, this, [this](int id) {
        m_inputs.channel = ChannelChoice(id);
        if (m_kindChosen && m_inputs.kind == RequestKind::DataRequest)
            rebuild();
    });
    column->addWidget(m_channelBox);

    auto *sendBox = new QGroupBox(QStringLiteral(" Slanje "), box);
    auto *sends = new QVBoxLayout(sendBox);
    m_sendChannel = new QButtonGroup(this);
    // The ids are the mode values and not the positions, so the order on screen can change without
    // changing what is stored.
    for (SendChannelMode mode : { SendChannelMode::Sms, SendChannelMode::Gprs, SendChannelMode::Automatic }) {
        auto *b = new QRadioButton(sendChannelText(mode), sendBox);
        b->setObjectName(QStringLiteral("send%1").arg(int(mode)));
        m_sendChannel->addButton(b, int(mode));
        sends->addWidget(b);
    }
    m_sendChannel->button(int(g_sendChannel))->setChecked(true);
    // A click is remembered at once, so the choice outlives the dialog even when it is cancelled.
    connect(m_sendChannel, &QButtonGroup::idClicked, this, [](int id) { g_sendChannel = SendChannelMode(id); });
    m_alwaysQueue = new QCheckBox(QStringLiteral("Uvijek spremi GPRS poruku"), sendBox);
    sends->addWidget(m_alwaysQueue);
    column->addWidget(sendBox);
    column->addStretch();
    return box;
}

QWidget *RequestDialog::buildGprsPanel()
{
    m_gprsBox = new QGroupBox(QStringLiteral(" GPRS parametri "), this);
    m_gprsBox->setObjectName(QStringLiteral("gprsPanel"));
    auto *row = new QHBoxLayout(m_gprsBox);

    auto *presets = new QGroupBox(QStringLiteral("  GPRS operateri  "), m_gprsBox);
    auto *presetColumn = new QVBoxLayout(presets);
    m_preset = new QButtonGroup(this);
    for (int i = 0; i < OperatorPresetCount; ++i) {
        auto *b = new QRadioButton(operatorPresetText(OperatorPreset(i)), presets);
        b->setObjectName(QStringLiteral("preset%1").arg(i));
        m_preset->addButton(b, i);
        presetColumn->addWidget(b);
    }
    connect(m_preset, &QButtonGroup::idClicked, this, &RequestDialog::applyPreset);
    row->addWidget(presets);

    auto *fields = new QFormLayout;
    // Makes one labelled edit. It listens to textEdited, which setText does not emit, so
    // writeGprsFields can fill the edits without coming back here.
    const auto field = [&](const char *name, const QString &label) {
        auto *e = new QLineEdit(m_gprsBox);
        e->setObjectName(QLatin1String(name));
        e->setMinimumWidth(220);
        fields->addRow(label, e);
        connect(e, &QLineEdit::textEdited, this, [this] {
            readGprsFields();
            rebuild();
        });
        return e;
    };
    m_apn = field("apn", QStringLiteral("APN:"));
    m_server = field("server", QStringLiteral("IP GPRS Servera:"));
    m_user = field("user", QStringLiteral("Korisničko ime:"));
    m_password = field("password", QStringLiteral("Lozinka:"));
    m_port = field("port", QStringLiteral("TCP port GPRS Servera:"));
    // The port is checked once it is entered, not at every key.
    connect(m_port, &QLineEdit::editingFinished, this, [this] {
        // Reading passes the port through validatedGprsPort and writing puts the result into the
        // edit. While the user types, m_inputs already holds the validated port but the edit keeps
        // the raw text, so the typing is not disturbed.
        readGprsFields();
        writeGprsFields();
        rebuild();
    });
    row->addLayout(fields, 1);

    auto *checks = new QVBoxLayout;
    m_reportAfter = new QCheckBox(QStringLiteral("GPRS dojava nakon prijema konfiguracije"), m_gprsBox);
    m_forceOld = new QCheckBox(QStringLiteral("Forsiraj slanje starog tipa konfiguracije"), m_gprsBox);
    m_forceNew = new QCheckBox(QStringLiteral("Forsiraj slanje novog tipa konfiguracije"), m_gprsBox);
    for (QCheckBox *c : { m_reportAfter, m_forceOld, m_forceNew }) {
        checks->addWidget(c);
        connect(c, &QCheckBox::toggled, this, [this, c](bool on) {
            // The two forcing boxes exclude each other.
            if (on && c == m_forceOld)
                m_forceNew->setChecked(false);
            // Unchecking the other box runs this handler for it first, with on false, so it goes
            // no deeper. The outer call then reads both boxes in their final state.
            if (on && c == m_forceNew)
                m_forceOld->setChecked(false);
            readGprsFields();
            rebuild();
        });
    }
    checks->addStretch();
    row->addLayout(checks);
    return m_gprsBox;
}

QWidget *RequestDialog::gprsPanel() const
{
    return m_gprsBox;
}

// Finds a box by its exact caption and returns null when none matches, so a changed caption breaks
// callers that use the old one.
QCheckBox *RequestDialog::checkBox(const QString &caption) const
{
    for (QCheckBox *c : findChildren<QCheckBox *>()) {
        if (c->text() == caption)
            return c;
    }
    return nullptr;
}

QDate RequestDialog::today() const
{
    return m_clock().date();
}

QString RequestDialog::commandText() const
{
    return m_command->text();
}

// One mode is checked in the constructor and the exclusive group keeps one checked, so checkedId
// is not -1 here.
SendChannelMode RequestDialog::sendChannel() const
{
    return SendChannelMode(m_sendChannel->checkedId());
}

void RequestDialog::openFor(
    data::Dataset &stations, int row, const StationCommandRecord &station, const StationContacts &contacts)
{
    // Only the address is kept, so the dataset has to stay alive until accept has used it.
    m_stations = &stations;
    m_row = row;
    m_station = station;
    m_contacts = contacts;
    m_outcome = {};
    // Showing: T-Mobile, no kind, dates today and a month back, inputs hidden, command empty.
    m_kindChosen = false;
    // Without lifting exclusivity the button of the previous showing would stay checked.
    m_kind->setExclusive(false);
    for (QAbstractButton *b : m_kind->buttons())
        b->setChecked(false);
    m_kind->setExclusive(true);
    // Unchecking may run the handlers of the GPRS boxes. Their rebuild does nothing because
    // m_kindChosen was set to false beforehand.
    for (QCheckBox *c : { m_reportAfter, m_forceOld, m_forceNew, m_alwaysQueue })
        c->setChecked(false);
    // The kind passed here just provides starting values; with no kind chosen, showForKind hides
    // the inputs of every kind.
    resetInputs(RequestKind::DataRequest);
    m_sendChannel->button(int(g_sendChannel))->setChecked(true);
}

// Puts the defaults of a kind into m_inputs first and then into the controls. The setters emit
// change signals whose handlers store the same values again, and m_filling keeps each of them from
// composing a command out of half-filled inputs.
void RequestDialog::resetInputs(RequestKind kind)
{
    m_filling = true;
    m_inputs = requestDefaults(kind, today(), m_dm.params());
    m_inputs.dayCount = QStringLiteral("30");
    m_date->setDate(m_inputs.date);
    m_fromDate->setDate(m_inputs.fromDate);
    m_dayCount->setText(m_inputs.dayCount);
    m_channel->button(int(ChannelChoice::Both))->setChecked(true);
    // Checking the button by code does not run applyPreset; the GPRS values shown are those
    // requestDefaults delivered.
    m_preset->button(int(OperatorPreset::TMobile))->setChecked(true);
    writeGprsFields();
    m_command->clear();
    m_filling = false;
    // Comes last because it reads the kind that was just stored in m_inputs.
    showForKind();
}

// Shows just the inputs the chosen kind uses. Data requests get a date and the channels, days from
// a date get a start date and a day count, and GPRS parameters get their panel. The dialog is then
// resized to what is left.
void RequestDialog::showForKind()
{
    const RequestKind k = m_inputs.kind;
    const bool data = m_kindChosen && k == RequestKind::DataRequest;
    const bool days = m_kindChosen && k == RequestKind::DaysFromDate;
    m_dateLabel->setText(days ? QStringLiteral("Od datuma") : QStringLiteral("Datum"));
    m_dateLabel->setVisible(data || days);
    m_date->setVisible(data);
    m_fromDate->setVisible(days);
    m_dayCountLabel->setVisible(days);
    m_dayCount->setVisible(days);
    m_channelBox->setVisible(data);
    m_gprsBox->setVisible(m_kindChosen && k == RequestKind::GprsParameters);
    adjustSize();
}

void RequestDialog::chooseKind(RequestKind kind)
{
    // Set before resetInputs, whose call to showForKind would otherwise hide the inputs of the new
    // kind.
    m_kindChosen = true;
    // When the kind is chosen from code and not by a click, the button still has to be marked.
    if (QAbstractButton *b = m_kind->button(int(kind)); b && !b->isChecked())
        b->setChecked(true);
    resetInputs(kind);
    if (kind == RequestKind::DaysFromDate) {
        // resetInputs has just put 30 into the day count, and this kind starts with 7. The guard
        // is needed again because changing the text would rebuild the command here and once more
        // below.
        m_filling = true;
        m_inputs.dayCount = QStringLiteral("7");
        m_dayCount->setText(m_inputs.dayCount);
        m_filling = false;
    }
    rebuild();
}

// Copies the panel into m_inputs. The port is stored as validatedGprsPort returns it, so it can
// differ from the text in the edit until writeGprsFields runs.
void RequestDialog::readGprsFields()
{
    m_inputs.gprs.apn = m_apn->text();
    m_inputs.gprs.server = m_server->text();
    m_inputs.gprs.user = m_user->text();
    m_inputs.gprs.password = m_password->text();
    m_inputs.gprs.port = validatedGprsPort(m_port->text());
    m_inputs.gprs.reportAfterConfiguration = m_reportAfter->isChecked();
    m_inputs.gprs.forceOldType = m_forceOld->isChecked();
    m_inputs.gprs.forceNewType = m_forceNew->isChecked();
}

void RequestDialog::writeGprsFields()
{
    m_apn->setText(m_inputs.gprs.apn);
    m_server->setText(m_inputs.gprs.server);
    m_user->setText(m_inputs.gprs.user);
    m_password->setText(m_inputs.gprs.password);
    m_port->setText(m_inputs.gprs.port);
}

void RequestDialog::applyPreset(int preset)
{
    // The typed values are taken over first, so whatever the preset leaves alone keeps its current
    // entry when the fields are written back.
    readGprsFields();
    m_inputs.preset = OperatorPreset(preset);
    applyOperatorPreset(m_inputs.preset, m_dm.params().stationLink, m_inputs.gprs);
    writeGprsFields();
    rebuild();
}

// Composes the whole command anew, so text typed straight into the command edit lasts only until
// the next input change that leads here.
void RequestDialog::rebuild()
{
    if (m_filling || !m_kindChosen)
        return;
    m_command->setText(composeRequest(m_inputs, m_station, m_dm.params().stationLink, today()));
    m_command->setCursorPosition(0); // a long command shows its beginning
}

// Collects the request and sends it before the dialog closes, so the confirmation questions appear
// on top of it.
void RequestDialog::accept()
{
    SendRequest request;
    request.kind = m_inputs.kind;
    // Taken from the edit and not composed again, so changes made by hand are sent. With no kind
    // chosen the command is empty.
    request.command = m_kindChosen ? m_command->text() : QString();
    request.fromDate = m_inputs.fromDate;
    request.dayCount = m_dayCount->text();
    request.mode = sendChannel();
    request.alwaysQueueGprs = m_alwaysQueue->isChecked();
    const ConfirmFn confirm = [this](const QString &caption, const QString &question) {
        return m_prompter.ask(this, caption, app::displayText(question), QMessageBox::Question) == QMessageBox::Yes;
    };
    // Stands in as the dataset when openFor has not supplied one, since sendRequest is given a
    // dataset in either case.
    data::Dataset scratch(QStringLiteral("zahtjev"));
    // No busy cursor here: the confirmation questions come up in between.
    m_outcome = sendRequest(
        m_dm, m_stations ? *m_stations : scratch, m_row, m_station, request, m_contacts, m_clock(), confirm);
    if (!m_outcome.log.isEmpty())
        emit logged(m_outcome.log);
    if (m_outcome.armServiceMessage)
        emit serviceMessageArmed();
    // The dialog closes as accepted whatever sendRequest returned; the details are in m_outcome.
    QDialog::accept();
}

} // namespace zuva::station
