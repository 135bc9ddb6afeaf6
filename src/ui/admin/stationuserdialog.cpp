/*
 * Shows a user's stations beside those that can still be given to him, and runs the statements
 * that move or delete them. openFor stores the user code and reloadLists fills both sides: the
 * left from the shared ZadnjiPodaci dataset, the right from a query of the dialog's own. The
 * button handlers turn the selected list row into a record, execute, report through message() and
 * load the lists again. Because the left side only mirrors ZadnjiPodaci, add and remove must
 * refresh that dataset before calling reloadLists.
 */
#include "ui/admin/stationuserdialog.h"

#include "core/admin/stationadmin.h"
#include "core/admin/stationlists.h"
#include "core/data/zuvadm.h"
#include "ui/admin/stationtable.h"
#include "ui/app/busycursor.h"
#include "ui/app/prompter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zuva::admin {

namespace {
// Field names are looked up in the ZadnjiPodaci table. The name stays second in both column lists
// because makeStationTable stretches section 1.
const QList<ListColumn> kUserColumns = { { "XVD_SIFRA", QStringLiteral("Šifra") },
    { "IME_STANICE", QStringLiteral("Ime") }, { "KANAL", QStringLiteral("Kanal") } };
const QList<ListColumn> kAvailableColumns = { { "qtmm_sifra", QStringLiteral("Šifra") },
    { "puno_ime", QStringLiteral("Ime") }, { "aktivna", QStringLiteral("Akt") }, { "br_kanala", QStringLiteral("Kan") },
    { "z_termin", QStringLiteral("Termin") } };
} // namespace

// Only builds the widgets; both lists stay empty until openFor. The data module and the prompter
// are kept as references, so they must outlive the dialog.
StationUserDialog::StationUserDialog(data::TZUVA_DM &dm, app::Prompter &prompter,
    std::function<void(int userCode)> reloadLatestData, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_prompter(prompter)
    , m_reloadLatestData(std::move(reloadLatestData))
{
    setObjectName(QStringLiteral("StationUserDialog"));
    setWindowTitle(QStringLiteral("Dodavanje stanice korisniku"));
    m_user = new QLabel(this);
    m_user->setObjectName(QStringLiteral("lbKorisnik"));
    m_userList = makeStationTable(QStringLiteral("gridKorisnickeStanice"), kUserColumns, this);
    m_available = makeStationTable(QStringLiteral("gridRaspoloziveStanice"), kAvailableColumns, this);

    m_add = new QPushButton(QStringLiteral("Dodaj"), this);
    m_remove = new QPushButton(QStringLiteral("Izbaci"), this);
    m_delete = new QPushButton(QStringLiteral("Obriši stanicu"), this);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    auto *help = new QPushButton(QStringLiteral("Pomoć"), this);
    m_add->setToolTip(QStringLiteral("Dodaj izabranu raspoloživu stanicu korisniku"));
    m_remove->setToolTip(QStringLiteral("Izbaci izabranu stanicu iz korisničkih stanica"));
    m_delete->setToolTip(QStringLiteral("Obriši izabranu raspoloživu stanicu i sve njene podatke"));
    connect(m_add, &QPushButton::clicked, this, &StationUserDialog::add);
    connect(m_remove, &QPushButton::clicked, this, &StationUserDialog::remove);
    connect(m_delete, &QPushButton::clicked, this, &StationUserDialog::deleteStation);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(120); });

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Korisničke stanice"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Raspoložive stanice"), this), 0, 2);
    grid->addWidget(m_userList, 1, 0);
    auto *middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(m_add);
    middle->addWidget(m_remove);
    middle->addStretch(1);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(m_available, 1, 2);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(2, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    buttons->addWidget(help);
    buttons->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_user);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    resize(820, 520);
}

void StationUserDialog::openFor(int userCode, const QString &userName)
{
    // Set before the lists are loaded, since reloadLists queries with this code and add and remove
    // later write with it.
    m_userCode = userCode;
    m_user->setText(QStringLiteral("Korisnik: ") + userName);
    reloadLists();
}

void StationUserDialog::reloadLists()
{
    app::BusyCursor busy;
    m_add->setEnabled(false);
    m_remove->setEnabled(false);
    // With no dataset attached a temporary empty table stands in; it lives until the call returns,
    // which is long enough because the cells hold their own texts.
    fillStationTable(m_userList, m_dm.ZadnjiPodaci.isAttached() ? m_dm.ZadnjiPodaci.table() : data::MemTable(),
        kUserColumns);
    const StationCodes codes = loadUserStationCodes(m_dm, m_userCode);
    QString error = codes.error;
    // If the user's codes could not be loaded, the second query is not sent and the error from the
    // first is the one reported. Closing the dataset keeps the previous user's stations from
    // staying on offer in the right list.
    if (!codes.ok || !m_dm.OpenQuery(m_stations, availableStationsStatement(codes.codes), &error)) {
        m_stations.close();
        emit message(error);
    }
    fillStationTable(m_available, m_stations.table(), kAvailableColumns);
    m_remove->setEnabled(true);
    // Adding and deleting both act on the right list, so they share one condition: an attached
    // dataset with at least one row.
    m_add->setEnabled(m_stations.isAttached() && m_stations.table().rowCount() > 0);
    m_delete->setEnabled(m_add->isEnabled());
}

void StationUserDialog::add()
{
    const std::optional<AvailableStation> station = availableStationAt(m_stations.table(), selectedSourceRow(m_available));
    if (!station)
        return;
    // One station may need several statements, and each result is reported on its own. The reloads
    // below run whatever the results say, so the lists show what the database holds.
    for (const data::Result &r : giveStation(m_dm, m_userCode, *station))
        emit message(r.text());
    if (m_reloadLatestData)
        m_reloadLatestData(m_userCode);
    reloadLists();
}

void StationUserDialog::remove()
{
    const int row = selectedSourceRow(m_userList);
    const data::MemTable &t = m_dm.ZadnjiPodaci.table();
    const int c = t.fieldIndex(u"XVD_SIFRA");
    // The row number was stored when the list was filled, while the dataset is shared with the
    // rest of the program, so it is checked against the present row count before use.
    if (row < 0 || c < 0 || row >= t.rowCount())
        return;
    emit message(m_dm.ExecSQL(takeStationStatement(m_userCode, t.integer(row, c))).text());
    if (m_reloadLatestData)
        m_reloadLatestData(m_userCode);
    reloadLists();
}

void StationUserDialog::deleteStation()
{
    const std::optional<AvailableStation> station = availableStationAt(m_stations.table(), selectedSourceRow(m_available));
    if (!station)
        return;
    // Anything but Yes to either question leaves the station alone; the second question is asked
    // only after the first was confirmed.
    if (m_prompter.ask(this, deleteStationCaption(), deleteStationQuestion(station->code, station->name),
            QMessageBox::Question)
        != QMessageBox::Yes)
        return;
    if (m_prompter.ask(this, deleteStationCaption(), deleteStationWarning(), QMessageBox::Warning) != QMessageBox::Yes)
        return;
    emit message(m_dm.ExecSQL(deleteStationStatement(station->code)).text());
    reloadLists();
}

} // namespace zuva::admin
