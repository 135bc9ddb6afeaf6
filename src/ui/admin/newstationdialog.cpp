/*
 * Takes the code and name of a new station and passes them to addNewStation() for the user set by
 * openFor(). The outcome text goes to the message line whether or not the station was added, and
 * stationAdded() follows only on success. The dialog stays open after an attempt, so another
 * station can be entered.
 */
#include "ui/admin/newstationdialog.h"

#include "core/admin/stationadmin.h"
#include "core/app/timebase.h"
#include "core/data/zuvadm.h"
#include "ui/app/busycursor.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zuva::admin {

NewStationDialog::NewStationDialog(data::TZUVA_DM &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_code(new QLineEdit(this))
    , m_name(new QLineEdit(this))
    , m_add(new QPushButton(QStringLiteral("Dodaj"), this))
    , m_message(new QLabel(newStationExistsText(), this))
{
    setObjectName(QStringLiteral("NewStationDialog"));
    setWindowTitle(QStringLiteral("Dodavanje nove stanice"));
    m_code->setObjectName(QStringLiteral("edSifra"));
    m_name->setObjectName(QStringLiteral("edIme"));
    m_code->setMaxLength(10);
    m_name->setMaxLength(60);
    m_code->setToolTip(QStringLiteral("Šifra stanice: cijeli broj od 0 do 999999"));
    m_name->setToolTip(QStringLiteral("Puno ime stanice; prvih 16 znakova je kratko ime"));
    m_message->setObjectName(QStringLiteral("lbPoruka"));
    m_message->setStyleSheet(QStringLiteral("QLabel { color: #800000; font-weight: bold; }"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Šifra"), m_code);
    form->addRow(QStringLiteral("Ime"), m_name);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_add);
    auto *close = new QPushButton(QStringLiteral("Zatvori"), this);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_message);
    layout->addLayout(buttons);
    connect(m_add, &QPushButton::clicked, this, &NewStationDialog::add);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The message line is not hidden yet, so the height includes it and leaves room for the text
    // that add() shows later.
    resize(420, sizeHint().height());
}

// Call this before the dialog is used: until then m_userCode is -1. It prepares the fields but
// does not show the dialog.
void NewStationDialog::openFor(int userCode)
{
    m_userCode = userCode;
    m_code->clear();
    m_name->clear();
    m_message->setText(newStationExistsText());
    m_message->hide();
}

void NewStationDialog::add()
{
    NewStationOutcome outcome;
    {
        app::BusyCursor busy;
        // Both texts are passed as typed; the outcome tells whether they were accepted.
        outcome = addNewStation(m_dm, m_code->text(), m_name->text(), m_userCode, app::localNow());
    }
    m_message->setText(outcome.text);
    m_message->show();
    // The code is read from the field again, since the outcome is used only for its flag and text:
    // " 1204 " is announced as 1204.
    if (outcome.added)
        emit stationAdded(m_code->text().trimmed().toInt());
}

} // namespace zuva::admin
