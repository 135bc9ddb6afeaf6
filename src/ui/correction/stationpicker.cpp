/*
 * Lets the user pick one station from a list that is read again whenever the sort order changes.
 * The list widget is filled in the order of m_choices, so a row number is also the index of its
 * station; both have to be rebuilt together, as reload() does.
 */
#include "ui/correction/stationpicker.h"

#include "ui/app/busycursor.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zuva::correction {

namespace {
constexpr int kHelpTopic = 80;
}

StationPicker::StationPicker(data::TZUVA_DM &dm, qint64 userCode, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_userCode(userCode)
{
    setWindowTitle(QStringLiteral("Izbor dodatne stanice"));
    m_list = new QListWidget(this);
    m_list->setMinimumSize(360, 320);
    auto *sort = new QGroupBox(QStringLiteral(" Sortiraj "), this);
    m_byCode = new QRadioButton(QStringLiteral("Po šifri"), sort);
    m_byName = new QRadioButton(QStringLiteral("Po imenu"), sort);
    m_byCode->setChecked(true);
    auto *sl = new QHBoxLayout(sort);
    sl->addWidget(m_byCode);
    sl->addWidget(m_byName);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Odustani"), QDialogButtonBox::RejectRole);
    QPushButton *help = buttons->addButton(QStringLiteral("Pomoć"), QDialogButtonBox::HelpRole);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Šifra - Ime"), this));
    layout->addWidget(m_list, 1);
    layout->addWidget(sort);
    layout->addWidget(buttons);

    // One connection is enough: the two radio buttons exclude each other, so this one toggles on a
    // switch in either direction.
    connect(m_byName, &QRadioButton::toggled, this, &StationPicker::reload);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        const int row = m_list->currentRow();
        // An empty list has current row -1. The dialog is then still accepted, but chosen() stays
        // nullopt, so callers must test it and not just the dialog's result.
        if (row >= 0 && row < m_choices.size())
            m_chosen = m_choices.at(row);
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopic); });
    // Double-clicking a line takes the same path as OK.
    connect(m_list, &QListWidget::itemDoubleClicked, buttons, &QDialogButtonBox::accepted);
    reload();
}

void StationPicker::reload()
{
    QString error;
    {
        app::BusyCursor busy;
        if (!loadStationChoices(m_dm, m_userCode, m_byName->isChecked(), &m_choices, &error))
            m_choices.clear();
    }
    m_list->clear();
    for (const StationChoice &c : std::as_const(m_choices))
        m_list->addItem(QString::number(c.code) + QStringLiteral(" - ") + c.name);
    // Preselects the first line, so OK works at once; a change of sorting therefore also drops the
    // earlier selection.
    if (!m_choices.isEmpty())
        m_list->setCurrentRow(0);
    // A failed load appears as an empty list with the error in the tooltip, without a message box.
    setToolTip(error);
}

} // namespace zuva::correction
