// The tabs of the station parameters dialog: which record field each control shows.
#include "ui/station/stationdialog.h"

#include "core/data/memtablemodel.h"
#include "core/data/zuvadm.h"
#include "core/station/stationparams.h"
#include "ui/station/stationfields.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace zuva::station {

namespace {

// A field with its unit after it.
QWidget *withUnit(QWidget *field, const QString &unit)
{
    // Adding the field to the row layout makes the box its new parent, so the caller must put the
    // returned box in the form, not the field itself. The trailing stretch keeps the unit right
    // beside the field.
    auto *box = new QWidget(field->parentWidget());
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(field);
    row->addWidget(new QLabel(unit, box));
    row->addStretch();
    return box;
}

// A form kept at the top of its column.
QLayout *topAligned(QFormLayout *form)
{
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    // The layout has no parent yet. The caller has to add it to another layout at once, which then
    // owns it; the stretch under the form takes up the spare height.
    auto *column = new QVBoxLayout;
    column->addLayout(form);
    column->addStretch();
    return column;
}

QPlainTextEdit *memo(QWidget *parent, const char *name, int height)
{
    // Only the look is set here. Whether the text comes from a record column depends on the caller
    // binding the memo afterwards, and the object name alone connects nothing.
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    m->setFixedHeight(height);
    return m;
}

// The SEBA grid with its Croatian column titles.
class SebaCaptions final : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        const QVariant v = QIdentityProxyModel::headerData(section, orientation, role);
        // Just the visible column titles are translated. The source model keeps its own header
        // texts, so code that talks to it directly still sees those and not the captions.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return sebaColumnCaption(v.toString());
        return v;
    }
};

QGroupBox *titled(const QString &title, QWidget *parent)
{
    return new QGroupBox(title, parent);
}

} // namespace

// Creates a line edit and binds it to the column in one step, so m_fields must exist before a tab
// is built. The dialog is only the first parent; the layout that receives the field moves it to
// the page. A negative decimals value leaves the table's text unformatted.
QLineEdit *StationDialog::lineField(const QString &column, int maxLength, bool readOnly, int decimals)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(column);
    // Zero means no limit of its own. With a limit, Qt also cuts text set from code: under a limit
    // of 5 a stored "ABCDEF" is shown as "ABCDE". The record keeps the full value unless the user
    // edits the field.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->setMinimumWidth(70);
    m_fields->bind({ column, e, StationFields::Kind::Line, decimals, readOnly });
    return e;
}

// Builds a grid with the row labels in column 0, channel 1 in column 1 and channel 2 in column 2.
// Each field is bound by lineField() as it is made. The grid has no parent until the caller adds
// it to a form.
QGridLayout *StationDialog::channelPairs(
    QWidget *page, const QString &first, const QString &second, std::initializer_list<ChannelPair> rows)
{
    auto *grid = new QGridLayout;
    auto *secondTitle = new QLabel(second, page);
    grid->addWidget(new QLabel(first, page), 0, 1);
    grid->addWidget(secondTitle, 0, 2);
    // The second column's title joins its fields in m_channel2 so that the column can be handled
    // as a whole. The four sensor rows, for example, add five widgets: one title and four edits.
    // The row labels stay out because channel 1 needs them too.
    m_channel2 << secondTitle;
    // Row 0 holds the two titles, so the pairs start at 1.
    int r = 1;
    for (const ChannelPair &pair : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(pair.label), page), r, 0);
        grid->addWidget(lineField(QLatin1String(pair.first), pair.maxLength), r, 1);
        QLineEdit *two = lineField(QLatin1String(pair.second), pair.maxLength);
        grid->addWidget(two, r, 2);
        m_channel2 << two;
        ++r;
    }
    return grid;
}

// Lays out two columns in the width ratio 3:2. The left one holds mostly editable master data, the
// right one the last received values, the station type, the flags and the send log. Widgets that
// depend on the channel count or the administrator role are also put in the member lists on the
// way.
QWidget *StationDialog::buildStationTab()
{
    auto *page = new QWidget(this);
    auto *columns = new QHBoxLayout(page);
    auto *left = new QFormLayout;
    columns->addLayout(topAligned(left), 3);

    QLineEdit *sifra = lineField(QStringLiteral("sifra"), 5);
    sifra->setToolTip(QStringLiteral("Kod/šifra mjerne stanice u bazi podataka.\nNajčešće je jednak XVD kodu mjerne stanice"));
    left->addRow(QStringLiteral("Šifra:"), sifra);
    left->addRow(QStringLiteral("Ime:"), lineField(QStringLiteral("puno_ime")));
    auto *pripadnostLabel = new QLabel(QStringLiteral("Pripadnost:"), page);
    QLineEdit *pripadnost = lineField(QStringLiteral("pripadnost"), 5);
    left->addRow(pripadnostLabel, pripadnost);
    // The label goes into the list with its field; otherwise hiding the field would leave a lone
    // label in the form.
    m_adminOnly << pripadnostLabel << pripadnost;
    QLineEdit *kanali = lineField(QStringLiteral("br_kanala"), 1);
    kanali->setToolTip(QStringLiteral("Broj mjernih kanala XVD stanice, 1 ili 2"));
    left->addRow(QStringLiteral("Br. kanala:"), kanali);
    QLineEdit *veza = lineField(QStringLiteral("tip_veze"), 1);
    veza->setToolTip(QStringLiteral("Definira tip komunikacije sa mjernom stanicom\n\n0 = nedefinirano\n1 = SMS\n"
                                    "2 = GPRS - STALNA VEZA\n3 = GPRS\n7 = SEBA podaci\n9 = podaci s drugog ZUVA servera"));
    left->addRow(QStringLiteral("Tip dojave:"), veza);

    // The two sensors side by side.
    QGridLayout *sensors = channelPairs(page, QStringLiteral("Senzor #1:"), QStringLiteral("Senzor #2:"),
        { { "Tip:", "senzor", "senzor2", 0 }, { "Naziv:", "opis_senzora1", "opis_senzora2", 0 },
            { "Jedinica:", "jedinica1", "jedinica2", 5 }, { "Br.decimala:", "br_dec1", "br_dec2", 5 } });
    left->addRow(sensors);
    left->addRow(QStringLiteral("Vodotok:"), lineField(QStringLiteral("vodotok")));
    left->addRow(QStringLiteral("Vlasnik:"), lineField(QStringLiteral("vlasnik")));
    // Three decimals are shown, so a stored 101.5 appears as "101.500".
    left->addRow(QStringLiteral("Kota \"0\":"), withUnit(lineField(QStringLiteral("kota_nule"), 0, false, 3), QStringLiteral("m n/m")));
    auto *konfig = memo(page, "konfiguracija", 60);
    m_fields->bind({ QStringLiteral("konfiguracija"), konfig, StationFields::Kind::Memo });
    left->addRow(QStringLiteral("Info stanice:"), konfig);

    auto *right = new QFormLayout;
    columns->addLayout(topAligned(right), 2);
    m_lastTermStored = lineField(QStringLiteral("z_termin"), 0, true);
    right->addRow(QStringLiteral("Zadnji termin:"), withUnit(m_lastTermStored, QStringLiteral("UTC+1")));
    // This line has no binding, so StationFields::fill() never touches it. Its text must be set
    // separately whenever another record is shown, or it keeps the previous station's term.
    m_lastTermPlain = new QLineEdit(page);
    m_lastTermPlain->setObjectName(QStringLiteral("z_termin_lokalno"));
    m_lastTermPlain->setReadOnly(true);
    right->addRow(QString(), m_lastTermPlain);
    right->addRow(QStringLiteral("Podatak 1:"), lineField(QStringLiteral("z_razina"), 0, true));
    auto *podatak2 = new QLabel(QStringLiteral("Podatak 2:"), page);
    QLineEdit *razina2 = lineField(QStringLiteral("z_razina2"), 0, true);
    right->addRow(podatak2, razina2);
    // The label and the field of the second reading belong to channel 2 just like the second
    // column of the sensor grid.
    m_channel2 << podatak2 << razina2;
    right->addRow(QStringLiteral("Napon:"), withUnit(lineField(QStringLiteral("z_napon"), 0, true, 1), QStringLiteral("V")));
    right->addRow(QStringLiteral("Temperatura:"),
        withUnit(lineField(QStringLiteral("z_temperatura"), 0, true, 1), QStringLiteral("'C")));
    right->addRow(QStringLiteral("Korekcija:"), withUnit(lineField(QStringLiteral("k_razine")), QStringLiteral("cm")));
    right->addRow(QStringLiteral("Korekcija napona:"),
        withUnit(lineField(QStringLiteral("k_napona"), 0, false, 1), QStringLiteral("V")));

    auto *type = titled(QStringLiteral(" Tip stanice "), page);
    type->setObjectName(QStringLiteral("tip_stanice"));
    auto *typeColumn = new QVBoxLayout(type);
    // The group must be a child of the box because StationFields looks it up with findChild() on
    // the bound widget.
    auto *typeGroup = new QButtonGroup(type);
    const QString types[] = { QStringLiteral("XVD Stanica"), QStringLiteral("Hidrološka"),
        QStringLiteral("Pijezometarska"), QStringLiteral("Kvaliteta vode") };
    for (int i = 0; i < 4; ++i) {
        auto *b = new QRadioButton(types[i], type);
        // The button's index is the number stored in the record: choosing "Pijezometarska" stores
        // "2". Reordering the captions or inserting one in the middle would change the meaning of
        // records already saved; a new type belongs at the end, with the loop bound raised.
        typeGroup->addButton(b, i);
        typeColumn->addWidget(b);
    }
    // Bound only after the group exists, since bind() connects to it straight away.
    m_fields->bind({ QStringLiteral("tip_stanice"), type, StationFields::Kind::Choice });
    right->addRow(type);
    const struct
    {
        const char *column;
        const char *text;
    } flags[] = { { "aktivna", "Aktivna" }, { "apsolutno", "Stanica mjeri apsolutne vrijednosti" },
        { "protok", "Ima krivulje protoka" }, { "ls_protok", "Prikaz protoka u l/sek" },
        { "prik_apsolut", "Prikaz razine u apsolutnim vrijednostima" } };
    for (const auto &f : flags) {
        auto *c = new QCheckBox(QString::fromUtf8(f.text), page);
        c->setObjectName(QLatin1String(f.column));
        // "protok" is only displayed here. Disabling the box stops clicks, and the read-only
        // binding makes store() ignore the column as well, while fill() still shows its current
        // value.
        const bool readOnly = QLatin1String(f.column) == QLatin1String("protok");
        c->setEnabled(!readOnly);
        m_fields->bind({ QLatin1String(f.column), c, StationFields::Kind::Flag, -1, readOnly });
        right->addRow(c);
    }
    // Named "status" but not bound to a column: the log text is put in by the dialog and is
    // neither filled nor stored by StationFields.
    m_sendLog = memo(page, "status", 90);
    m_sendLog->setReadOnly(true);
    right->addRow(QStringLiteral("Status:"), m_sendLog);
    auto *request = new QPushButton(QStringLiteral("Slanje zahtjeva stanici"), page);
    request->setToolTip(QStringLiteral("Slanje stanici konfiguracijskih parametara,\nzahtjeva za dojavu podataka, "
                                       "kao i drugih\nkomandi za promjene u radu stanice."));
    auto *params = new QPushButton(QStringLiteral("Pokaži kompletne parametre"), page);
    params->setToolTip(QStringLiteral("Prikaz kompletnih parametara stanice poslanih sa stanice."));
    connect(request, &QPushButton::clicked, this, &StationDialog::openRequest);
    connect(params, &QPushButton::clicked, this, &StationDialog::openParamEditor);
    auto *actions = new QHBoxLayout;
    actions->addWidget(request);
    actions->addWidget(params);
    right->addRow(actions);
    return page;
}

// Holds the logger's settings. The left column has the device, GSM and threshold fields, the right
// one the reporting options, the hour strings, the pending messages and the statistics. The hour
// strings are changed through buttons, not by typing.
QWidget *StationDialog::buildXvdTab()
{
    auto *page = new QWidget(this);
    auto *columns = new QHBoxLayout(page);
    auto *left = new QFormLayout;
    columns->addLayout(topAligned(left), 1);

    QLineEdit *code = lineField(QStringLiteral("qtmm_sifra"), 6);
    code->setToolTip(QStringLiteral("Kod/šifra mjernog uređaja\nZa stanice s više od dva mjerna kanala,\n"
                                    "kod kojem pripada određeni mjerni kanal"));
    left->addRow(QStringLiteral("XVD kod:"), code);
    QLineEdit *name = lineField(QStringLiteral("ime"), 16);
    name->setToolTip(QStringLiteral("Ime stanice kakvo je zapisano ma mjernoj stanici."));
    left->addRow(QStringLiteral("Kratko ime:"), name);
    QLineEdit *type = lineField(QStringLiteral("qtmm_tip"), 5);
    type->setToolTip(QStringLiteral("Tip elektronike/verzija firmvera\nOdređuje način komunikacije sa stanicom\n"
                                    "Popunjava se automatski iz primljenih parametara stanice,\na može se ručno promijeniti"));
    left->addRow(QStringLiteral("TIP:"), type);
    QLineEdit *gsm = lineField(QStringLiteral("gsm_broj"));
    // These three go into their own list, separate from m_adminOnly, because here the fields alone
    // are collected, without their labels.
    m_adminEditable << code << type << gsm;
    m_gsmAlwaysOn = new QCheckBox(QStringLiteral("GSM stalno uključen"), page);
    // Not stored: what the configuration command sends as "Pg=".
    m_gsmAlwaysOn->setObjectName(QStringLiteral("gsm_stalno"));
    left->addRow(m_gsmAlwaysOn);
    left->addRow(QStringLiteral("GSM broj:"), gsm);
    left->addRow(QStringLiteral("GSM korisnik:"), lineField(QStringLiteral("gsm_korisnik")));
    left->addRow(QStringLiteral("GSM šifra:"), lineField(QStringLiteral("gsm_sifra")));
    left->addRow(QStringLiteral("Cijena poruke:"), lineField(QStringLiteral("gsm_cijena"), 0, false, 2));
    left->addRow(QStringLiteral("Primljeno SMS poruka:"), lineField(QStringLiteral("primljeno_sms")));
    left->addRow(QStringLiteral("GSM račun:"), withUnit(lineField(QStringLiteral("gsm_racun"), 0, false, 2), QStringLiteral("Kn")));
    left->addRow(QStringLiteral("Interval mjerenja:"),
        withUnit(lineField(QStringLiteral("interval_mjerenja")), QStringLiteral("min")));
    left->addRow(QStringLiteral("SMS provjera:"), withUnit(lineField(QStringLiteral("sms_provjera")), QStringLiteral("min")));
    left->addRow(QStringLiteral("Interval dojave:"), withUnit(lineField(QStringLiteral("sms_interval")), QStringLiteral("h")));

    // Channel thresholds side by side.
    QGridLayout *limits = channelPairs(page, QStringLiteral("Senzor#1"), QStringLiteral("Senzor#2"),
        { { "Prirast za dojavu:", "prirast", "prirast2", 0 }, { "Min podatak:", "min_pod", "min_pod2", 0 },
            { "Max podatak:", "max_pod", "max_pod2", 0 } });
    // With three rows this grid adds four more widgets to m_channel2, the title and three edits,
    // so both tabs follow the same channel setting.
    left->addRow(limits);

    auto *right = new QFormLayout;
    columns->addLayout(topAligned(right), 1);
    // Each pair is a column name and its caption. The names are plain ASCII and also serve as
    // object names. Unlike "protok" on the station tab, these flags are bound as editable and
    // store 'D' or 'N' on a click.
    for (const auto &[column, text] : { std::pair { "srednjak", "Zapis srednjaka" },
             std::pair { "ljetna_dojava", "Korekcija dojave za ljetno vrijeme" },
             std::pair { "traziti_dnevnu_dojavu", "Provjera dojave" } }) {
        auto *c = new QCheckBox(QString::fromUtf8(text), page);
        c->setObjectName(QLatin1String(column));
        m_fields->bind({ QLatin1String(column), c, StationFields::Kind::Flag });
        right->addRow(c);
    }
    right->addRow(QStringLiteral("Provjeravati dojavu za zadnjih"),
        withUnit(lineField(QStringLiteral("traziti_datum_dojavu")), QStringLiteral("dana")));
    // The hour string is shown but cannot be typed: the control is disabled and its binding is
    // read-only, so store() would ignore it. A new value comes in through the button below, and
    // the dialog has to write it to the record itself.
    QLineEdit *notify = lineField(QStringLiteral("sati_dojave"), 0, true);
    notify->setEnabled(false);
    auto *notifyButton = new QPushButton(QStringLiteral("Postavi sate dojave"), page);
    connect(notifyButton, &QPushButton::clicked, this, &StationDialog::chooseNotifyHours);
    right->addRow(QStringLiteral("Sati dojave:"), notify);
    right->addRow(QString(), notifyButton);
    // Same arrangement as for the notification hours, with its own button and column.
    QLineEdit *requests = lineField(QStringLiteral("sati_zahtjeva_dojave"), 0, true);
    requests->setEnabled(false);
    auto *requestButton = new QPushButton(QStringLiteral("Postavi sate zahtjeva za dojavu"), page);
    connect(requestButton, &QPushButton::clicked, this, &StationDialog::chooseRequestHours);
    right->addRow(QStringLiteral("Sati zahtjeva:"), requests);
    right->addRow(QString(), requestButton);

    m_pending = memo(page, "poruke_za_poslati", 50);
    // A read-only binding matters for a memo because textChanged also fires when code sets the
    // text. With the flag set, such a change is never written back to the record.
    m_fields->bind({ QStringLiteral("poruke_za_poslati"), m_pending, StationFields::Kind::Memo, -1, true });
    auto *sms = memo(page, "sms_poruka", 50);
    sms->setEnabled(false);
    m_fields->bind({ QStringLiteral("sms_poruka"), sms, StationFields::Kind::Memo, -1, true });
    auto *pendingRow = new QHBoxLayout;
    pendingRow->addWidget(m_pending);
    pendingRow->addWidget(sms);
    right->addRow(QStringLiteral("Poruke za poslati"), pendingRow);
    auto *log = memo(page, "opis", 70);
    m_fields->bind({ QStringLiteral("opis"), log, StationFields::Kind::Memo });
    right->addRow(QStringLiteral("Evidencija rada"), log);
    // Not bound either; the dialog writes the statistics text itself, and fill() leaves it as it
    // is.
    m_statistics = memo(page, "statistika", 150);
    m_statistics->setReadOnly(true);
    right->addRow(QStringLiteral("Statistika"), m_statistics);
    auto *clockLabel = new QLabel(QStringLiteral("Greška sata"), page);
    QLineEdit *clock = lineField(QStringLiteral("rtc_greska"), 0, true);
    auto *unbound = new QLineEdit(page);
    unbound->setReadOnly(true);
    // Both edits sit in one container so that the whole row can be shown or hidden through a
    // single widget in m_adminOnly.
    auto *clockRow = new QWidget(page);
    auto *clockLayout = new QHBoxLayout(clockRow);
    clockLayout->setContentsMargins(0, 0, 0, 0);
    clockLayout->addWidget(clock);
    clockLayout->addWidget(unbound);
    right->addRow(clockLabel, clockRow);
    m_adminOnly << clockLabel << clockRow;
    return page;
}

// Unlike the other tabs, this one does not go through StationFields. The grid edits the data
// module's seba table directly through a model, and the buttons below add, delete, post and reload
// its rows, so changes here do not raise edited().
QWidget *StationDialog::buildSebaTab()
{
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Pridružena SEBA mjerenja:"), page));
    top->addStretch();
    m_showAllSeba = new QCheckBox(QStringLiteral("Pokaži sve"), page);
    // clicked comes only from the user, so setting the box from code does not reload the grid.
    connect(m_showAllSeba, &QCheckBox::clicked, this, &StationDialog::reloadSeba);
    top->addWidget(m_showAllSeba);
    column->addLayout(top);
    m_sebaModel = new data::MemTableModel(&m_dm.seba, this);
    m_sebaModel->setEditable(true);
    m_sebaView = new QTableView(page);
    // The proxy keeps rows in the same order as the source. The button handlers rely on this when
    // they pass the view's row numbers straight to m_sebaModel; a sorting or filtering proxy would
    // need mapToSource() first.
    auto *captions = new SebaCaptions(this);
    captions->setSourceModel(m_sebaModel);
    m_sebaView->setModel(captions);
    m_sebaView->horizontalHeader()->setStretchLastSection(true);
    column->addWidget(m_sebaView, 1);

    auto *buttons = new QHBoxLayout;
    // This helper captures local variables by reference and is used only while the tab is being
    // built. The handlers given to it outlive this method, so they may capture only the dialog.
    const auto button = [&](const QString &text, auto slot) {
        auto *b = new QPushButton(text, page);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    button(QStringLiteral("Dodaj"), [this] {
        const int row = m_sebaModel->insertRecord({});
        m_sebaView->selectRow(row);
    });
    button(QStringLiteral("Obriši"), [this] {
        // Acts on the row of the current cell, not on a multiple selection. Without a current cell
        // the row is -1 and nothing happens.
        const int row = m_sebaView->currentIndex().row();
        if (row >= 0)
            m_sebaModel->removeRows(row, 1);
    });
    button(QStringLiteral("Spremi"), [this] {
        const int row = m_sebaView->currentIndex().row();
        // Posts the current row alone; other changed rows are not posted by this button.
        if (row >= 0)
            m_sebaModel->postRow(row);
    });
    button(QStringLiteral("Osvježi"), [this] { reloadSeba(); });
    buttons->addStretch();
    column->addLayout(buttons);
    auto *help = new QLabel(
        QStringLiteral("\"Kanal\" je kanal SEBA stanice koji mjeri traženu veličinu, a \"ZUVA kanal\" kanal stanice u "
                       "koji se ta veličina upisuje. Za osnovnu stanicu razina ide u ZUVA kanal 1, temperatura u 21, a "
                       "napon napajanja u 2. Dodatne stanice koje preuzimaju ostale SEBA veličine koriste ZUVA kanal 1 "
                       "i imaju istu šifru stanice kao osnovna, ali drugi XVD kod (ZUVA kod)."),
        page);
    // Without wrapping, the long text would force the whole dialog to a very large minimum width.
    help->setWordWrap(true);
    column->addWidget(help);
    return page;
}

QWidget *StationDialog::buildOtherTab()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    // Makes a second, read-only view of a column that can be edited on the logger tab. The suffix
    // keeps the object names distinct. StationFields::widget() returns the first binding of a
    // column, so it finds the editable control only if that tab is built before this one. store()
    // does not refresh the copy; it follows at the next fill().
    const auto mirror = [&](const char *column) {
        auto *e = new QLineEdit(page);
        e->setReadOnly(true);
        e->setObjectName(QLatin1String(column) + QStringLiteral("_ostalo"));
        m_fields->bind({ QLatin1String(column), e, StationFields::Kind::Line, -1, true });
        return e;
    };
    form->addRow(QStringLiteral("XVD kod:"), mirror("qtmm_sifra"));
    form->addRow(QStringLiteral("Kratko ime:"), mirror("ime"));
    form->addRow(QStringLiteral("TIP:"), mirror("qtmm_tip"));
    // An editable line without a binding: typing here does not change the station record. Other
    // code reads or sets it through parametersName().
    m_paramName = new QLineEdit(page);
    m_paramName->setObjectName(QStringLiteral("parametri_ime"));
    m_paramName->setToolTip(QStringLiteral("Ime stanice kakvo je zapisano ma mjernoj stanici."));
    form->addRow(QStringLiteral("Ime stanice:"), m_paramName);
    return page;
}

} // namespace zuva::station
