/*
 * Shows and edits one station at a time, using row 0 of the shared Stanice dataset as its working
 * copy. Opening or navigating reads the current code from the cursor, loads the record, fills the
 * fields, picks the tabs that suit the station and then looks up its status. Edits stay in the
 * table until save or a move to another row posts them. Each post seen while the dialog is visible
 * sets a changed flag, and closing uses that flag to decide whether the main list is reloaded. A
 * station code of -1 means that no record is loaded.
 */
#include "ui/station/stationdialog.h"

#include "core/app/timebase.h"
#include "core/data/memtablemodel.h"
#include "core/data/zuvadm.h"
#include "core/station/stationparams.h"
#include "core/station/stationrecord.h"
#include "ui/app/busycursor.h"
#include "ui/app/prompter.h"
#include "ui/admin/hourdialog.h"
#include "ui/station/parameditor.h"
#include "ui/station/requestdialog.h"
#include "ui/station/stationfields.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTabWidget>
#include <QToolButton>

namespace zuva::station {

namespace {

constexpr int kHelpTopicBase = 30;
// These two are values of tip_veze: 7 brings up the SEBA tab and 2 ticks the box for a GSM link
// that is always on.
constexpr int kSebaLink = 7;
constexpr int kPermanentGprs = 2;

QString dialogTitle()
{
    return QStringLiteral("Podaci stanice");
}

// A missing column or an empty table reads as 0, so a record without br_kanala is shown as a
// single-channel station.
int recordInteger(const data::MemTable &t, QStringView column)
{
    const int col = t.fieldIndex(column);
    return col < 0 || t.rowCount() == 0 ? 0 : int(t.integer(0, col));
}

} // namespace

StationDialog::StationDialog(data::TZUVA_DM &dm, app::Prompter &prompter, StationCursor cursor,
    RequestDialog &request, ParamEditor &editor, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_prompter(prompter)
    , m_cursor(std::move(cursor))
    , m_request(request)
    , m_editor(editor)
    , m_clock(&app::localNow)
    , m_fields(new StationFields(dm.Stanice.table(), this))
{
    setObjectName(QStringLiteral("TForm5"));
    setWindowTitle(dialogTitle());
    // The station's hour strings in the shared hour dialog: notification hours with both sets
    // (SMS and GPRS), request hours with one.
    m_hours = [this](const QString &title, admin::HourStringKind kind, const QString &stored) -> std::optional<QString> {
        admin::HourDialog d(this);
        d.setWindowTitle(title);
        d.setMasks(admin::hourStringToMasks(stored, kind));
        d.setSecondGroupVisible(kind == admin::HourStringKind::Notification);
        // Cancelling returns no value, which lets the callers tell it apart from an accepted
        // choice and leave the column alone.
        if (d.exec() != QDialog::Accepted)
            return std::nullopt;
        return admin::masksToHourString(d.masks(), kind);
    };
    m_fields->setErrorHandler(
        [this](const QString &text) { m_prompter.tell(this, dialogTitle(), text, QMessageBox::Warning); });

    auto *top = new QVBoxLayout(this);
    auto *heading = new QLabel(this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    top->addWidget(heading);
    m_tabs = new QTabWidget(this);
    // The order of the tabs matters: the index selects the heading below and is added to the help
    // topic base, so SEBA at index 2 asks for topic 32.
    m_tabs->addTab(buildStationTab(), QStringLiteral("Stanica"));
    m_tabs->addTab(buildXvdTab(), QStringLiteral("XVD parametri"));
    m_tabs->addTab(buildSebaTab(), QStringLiteral("SEBA"));
    m_tabs->addTab(buildOtherTab(), QStringLiteral("XVD Parametri"));
    auto *telit = new QPlainTextEdit(this);
    telit->setObjectName(QStringLiteral("telit"));
    m_tabs->addTab(telit, QStringLiteral("Telit konfig"));
    top->addWidget(m_tabs, 1);
    const QString headings[] = { QStringLiteral("Osnovni podaci stanice zapisani u bazi podataka"),
        QStringLiteral("Parametri rada XVD mjerne stanice"), QStringLiteral("Parametri SEBA stanice"),
        QStringLiteral("Parametri rada XVD mjerne stanice"), QStringLiteral("Telit parametarska datoteka XVD stanice") };
    // The lambda keeps its own copy of the headings, since the local array is gone when the signal
    // fires. Clamping covers the index -1 that a tab widget reports when no tab is current.
    const auto headingFor = [heading, headings](int index) { heading->setText(headings[std::clamp(index, 0, 4)]); };
    connect(m_tabs, &QTabWidget::currentChanged, this, headingFor);
    // The first tab became current before the connection was made, so its heading is set by hand.
    headingFor(0);

    auto *bottom = new QHBoxLayout;
    // The target is a function and not a number, because the row and the row count must be read at
    // the click, not when the button is built.
    const auto nav = [&](const QString &text, const QString &hint, std::function<int()> target) {
        auto *b = new QToolButton(this);
        b->setText(text);
        b->setToolTip(hint);
        connect(b, &QToolButton::clicked, this, [this, target] { moveTo(target()); });
        bottom->addWidget(b);
    };
    nav(QStringLiteral("|<"), QStringLiteral("Prva stanica"), [] { return 0; });
    nav(QStringLiteral("<"), QStringLiteral("Prethodna stanica"), [this] { return m_cursor.currentRow() - 1; });
    nav(QStringLiteral(">"), QStringLiteral("Slijedeća stanica"), [this] { return m_cursor.currentRow() + 1; });
    nav(QStringLiteral(">|"), QStringLiteral("Zadnja stanica"), [this] { return m_cursor.rowCount() - 1; });
    bottom->addStretch();
    auto *save = new QPushButton(QStringLiteral("Spremi promjene"), this);
    auto *cancel = new QPushButton(QStringLiteral("Poništi promjene"), this);
    auto *help = new QPushButton(QStringLiteral("Pomoć"), this);
    auto *close = new QPushButton(QStringLiteral("Zatvori"), this);
    save->setObjectName(QStringLiteral("spremi"));
    for (QPushButton *b : { save, cancel, help, close })
        bottom->addWidget(b);
    top->addLayout(bottom);
    connect(save, &QPushButton::clicked, this, &StationDialog::save);
    connect(cancel, &QPushButton::clicked, this, &StationDialog::cancelChanges);
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopicBase + m_tabs->currentIndex()); });
    connect(close, &QPushButton::clicked, this, &StationDialog::reject);
    connect(&m_request, &RequestDialog::logged, this, &StationDialog::appendLog);
    // A post of the station record (here or by the request dialog) marks it changed.
    connect(&m_dm.Stanice, &data::Dataset::posted, this, [this] {
        // The request dialog can also post to this dataset while this window is closed, and such a
        // post must not count as a change made here.
        if (isVisible())
            m_changed = true;
    });
    // Runs after the tabs are built, so that the restricted widgets already exist when they are
    // locked.
    setAdministrator(false);
    resize(1120, 720);
}

StationDialog::~StationDialog() = default;

QWidget *StationDialog::field(const QString &column) const
{
    return m_fields->widget(column);
}

// Restricted widgets are hidden altogether, while the restricted line edits stay readable and only
// refuse typing. The "aktivna" field also stays in view but is disabled.
void StationDialog::setAdministrator(bool administrator)
{
    m_admin = administrator;
    for (QWidget *w : std::as_const(m_adminOnly)) {
        w->setVisible(administrator);
        w->setEnabled(administrator);
    }
    for (QLineEdit *e : std::as_const(m_adminEditable))
        e->setReadOnly(!administrator);
    if (QWidget *active = field(QStringLiteral("aktivna")))
        active->setEnabled(administrator);
}

bool StationDialog::prepare()
{
    const qint64 xvd = m_cursor.xvdCode ? m_cursor.xvdCode() : -1;
    if (xvd < 0) {
        m_prompter.tell(parentWidget(), dialogTitle(), QStringLiteral("Izaberite stanicu u pregledu podataka."),
            QMessageBox::Information);
        return false;
    }
    // Cleared before loading, so that only posts made during this opening lead to a list reload.
    m_changed = false;
    loadCurrent();
    // loadCurrent reports a failed load by leaving the code at -1.
    return m_xvd >= 0;
}

int StationDialog::openModal()
{
    if (!prepare())
        return QDialog::Rejected;
    const int result = exec();
    return result;
}

// Also called while the dialog is open, when the row changes here or in the main window. The
// record has to be loaded first, because the tabs, the channel widgets and the link type are all
// read from it.
void StationDialog::loadCurrent()
{
    m_xvd = m_cursor.xvdCode ? m_cursor.xvdCode() : -1;
    if (m_xvd < 0)
        return;
    StationCommandRecord record;
    QString error;
    {
        app::BusyCursor busy;
        if (!loadStationRecord(m_dm, m_dm.Stanice, m_xvd, &record, &error)) {
            // With the code at -1, reloadSeba, cancelChanges and openRequest return at once
            // instead of working on a station that did not load.
            m_xvd = -1;
            m_prompter.tell(this, dialogTitle(), error, QMessageBox::Warning);
            return;
        }
        m_dm.Stanice.attach();
        showRecord();
        reloadSeba();
        const int electronics = recordInteger(m_dm.Stanice.table(), u"qtmm_tip");
        // Exactly one of the two XVD tabs is visible, depending on which side of the limit the
        // electronics type falls.
        const bool xvd = electronics < FirstNonXvdElectronics;
        m_tabs->setTabVisible(TabXvd, xvd);
        m_tabs->setTabVisible(TabXvdOther, !xvd);
        // Cleared first, so the previous station's name does not remain when no parameter row is
        // loaded.
        m_paramName->clear();
        if (!xvd && loadParametersRow(m_dm, m_dm.paramstan, m_xvd) && m_dm.paramstan.table().rowCount() > 0)
            m_paramName->setText(m_dm.paramstan.table().text(0, m_dm.paramstan.table().fieldIndex(u"ime")));
    }
    runStatus();
}

void StationDialog::showRecord()
{
    const data::MemTable &t = m_dm.Stanice.table();
    m_fields->fill();
    const QString name = t.text(0, t.fieldIndex(u"puno_ime"));
    setWindowTitle(dialogTitle() + QStringLiteral("  \"") + name + u'"');
    const bool twoChannels = recordInteger(t, u"br_kanala") > 1;
    for (QWidget *w : std::as_const(m_channel2))
        w->setVisible(twoChannels);
    const int link = recordInteger(t, u"tip_veze");
    m_tabs->setTabVisible(TabSeba, link == kSebaLink);
    m_gsmAlwaysOn->setChecked(link == kPermanentGprs);
    // Reset before loadCurrent reaches reloadSeba, which reads this box, so a newly loaded station
    // starts with it off.
    m_showAllSeba->setChecked(false);
    const int termCol = t.fieldIndex(u"z_termin");
    // A missing column and a null both become an invalid date, and the two formatting functions
    // receive that instead of a made-up time.
    const QDateTime term = termCol < 0 || t.isNull(0, termCol) ? QDateTime() : t.dateTime(0, termCol);
    m_lastTermStored->setText(lastTermStored(term));
    m_lastTermPlain->setText(lastTermShown(term));
    m_pending->setToolTip(app::displayText(pendingSmsHint(m_fields->text(QStringLiteral("poruke_za_poslati")))));
}

void StationDialog::runStatus()
{
    // The old log, statistics and contacts go before the login check, so nothing from the previous
    // station is left when the lookup is skipped.
    m_sendLog->clear();
    m_statistics->clear();
    m_contacts = {};
    // Only for a logged-in user; otherwise the automatic channel of the request dialog never sends.
    if (m_dm.editEventsGuard())
        return;
    emit message(QStringLiteral("Učitavanje podataka stanice..."));
    app::BusyCursor busy;
    const qint64 code = m_cursor.stationCode ? m_cursor.stationCode() : -1;
    const StationStatus status = loadStationStatus(m_dm, code >= 0 ? code : m_xvd, m_xvd, m_clock());
    // The contacts are kept even from an incomplete status, since openRequest hands them on; the
    // statistics are shown only when the status is complete.
    m_contacts = status.contacts;
    if (status.complete)
        m_statistics->setPlainText(status.lines.join(u'\n'));
    // The empty text replaces the loading message.
    emit message(QString());
}

void StationDialog::reloadSeba()
{
    if (m_dm.editEventsGuard() || m_xvd < 0)
        return;
    loadSebaMapping(m_dm, m_dm.seba, m_xvd, m_showAllSeba->isChecked());
    m_sebaModel->refresh();
    m_sebaView->resizeColumnsToContents();
}

// Returns true only when there was a changed row to post. The post raises the signal that sets the
// changed flag.
bool StationDialog::postPending()
{
    if (m_dm.Stanice.table().rowCount() == 0 || m_dm.Stanice.table().rowState(0) == data::MemTable::RowState::Unchanged)
        return false;
    m_dm.Stanice.post(0);
    return true;
}

bool StationDialog::save()
{
    // A field being typed in is taken first.
    if (QWidget *focus = focusWidget())
        focus->clearFocus();
    bool posted = postPending();
    data::MemTable &params = m_dm.paramstan.table();
    const int nameCol = params.fieldIndex(u"ime");
    // The name is written only when the first XVD tab is hidden, because loadCurrent reads
    // paramstan only for those stations. For others the table may still hold the row of an earlier
    // station. An unchanged name is not posted.
    if (!m_tabs->isTabVisible(TabXvd) && params.rowCount() > 0 && nameCol >= 0
        && params.text(0, nameCol) != m_paramName->text()) {
        params.setValue(0, nameCol, m_paramName->text());
        m_dm.paramstan.post(0);
        posted = true;
    }
    return posted;
}

void StationDialog::cancelChanges()
{
    if (m_xvd < 0)
        return;
    StationCommandRecord record;
    QString error;
    // Reading the record again replaces the edited row, and the widgets are then filled from it.
    if (loadStationRecord(m_dm, m_dm.Stanice, m_xvd, &record, &error))
        showRecord();
}

void StationDialog::moveTo(int row)
{
    // The navigation buttons rely on this check. With 5 rows, ">" on row 4 asks for row 5 and "<"
    // on row 0 asks for -1, and both are ignored, as is ">|" on an empty list.
    if (!m_cursor.rowCount || row < 0 || row >= m_cursor.rowCount() || row == m_cursor.currentRow())
        return;
    // Leaving a station posts its pending edits, as a data-bound form does.
    postPending();
    // Selecting the row comes after the post and before the load: loadCurrent takes its station
    // from the cursor and overwrites the row that held the edits.
    m_cursor.selectRow(row);
    loadCurrent();
}

void StationDialog::appendLog(const QStringList &lines)
{
    for (const QString &line : lines)
        m_sendLog->appendPlainText(line);
}

void StationDialog::openRequest()
{
    if (m_xvd < 0)
        return;
    // The record is built from the row in memory, so edits not yet posted count for the request.
    // The always-on setting comes from the check box, which may differ from the stored link type.
    StationCommandRecord record = StationCommandRecord::fromRow(m_dm.Stanice.table(), 0);
    record.xvdCode = m_xvd;
    record.gsmAlwaysOn = m_gsmAlwaysOn->isChecked();
    m_request.openFor(m_dm.Stanice, 0, record, m_contacts);
    m_request.exec();
    // The request dialog may have cleared the pending SMS fields in this row, so the widgets are
    // filled again.
    m_fields->fill();
}

void StationDialog::openParamEditor()
{
    const data::MemTable &t = m_dm.Stanice.table();
    const int col = t.fieldIndex(u"eparam");
    if (t.rowCount() == 0 || col < 0)
        return;
    // The null flag is passed beside the text, because a null and an empty string would otherwise
    // look the same to the editor.
    if (m_editor.openStored(t.text(0, col), t.isNull(0, col), t.text(0, t.fieldIndex(u"puno_ime"))))
        m_editor.exec();
}

// Changes only the table in memory; the post comes with save or with a move to another station.
// The fields are refilled even after an error, so they show what the table really holds.
void StationDialog::setHourField(const QString &column, const QString &value)
{
    const QString error = setStationField(m_dm.Stanice.table(), 0, column, value);
    if (!error.isEmpty())
        m_prompter.tell(this, dialogTitle(), error, QMessageBox::Warning);
    m_fields->fill();
}

void StationDialog::chooseNotifyHours()
{
    const QString column = QStringLiteral("sati_dojave");
    if (const auto chosen = m_hours(QStringLiteral("Sati automatske dojave"), admin::HourStringKind::Notification,
            m_fields->text(column)))
        setHourField(column, *chosen);
}

void StationDialog::chooseRequestHours()
{
    const QString column = QStringLiteral("sati_zahtjeva_dojave");
    if (const auto chosen
        = m_hours(QStringLiteral("Sati zahtjeva za dojavu"), admin::HourStringKind::Request, m_fields->text(column)))
        setHourField(column, *chosen);
}

void StationDialog::reject()
{
    // The window is hidden before the reload. If reselecting the row makes the main window report
    // a station change, currentStationChanged then finds the dialog invisible and does not load
    // the record again.
    QDialog::reject();
    // A saved record: the latest-data list shows it again, on the same row.
    if (m_changed && m_cursor.reloadList)
        m_cursor.reloadList();
    m_changed = false;
}

} // namespace zuva::station
