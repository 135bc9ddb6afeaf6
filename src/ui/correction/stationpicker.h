#pragma once

#include "core/correction/gapfilling.h"

#include <QDialog>

#include <optional>

class QListWidget;
class QRadioButton;

namespace zuva::data {
class TZUVA_DM;
}

namespace zuva::correction {

// "Izbor dodatne stanice": the current user's stations ("Šifra", "Ime") sorted by code or by name;
// OK takes the current one, "Odustani" none.
class StationPicker final : public QDialog
{
    Q_OBJECT

public:
    StationPicker(data::TZUVA_DM &dm, qint64 userCode, QWidget *parent = nullptr);

    // The station of the current line once OK was pressed; nullopt otherwise.
    std::optional<StationChoice> chosen() const { return m_chosen; }
    QListWidget *list() const { return m_list; }
    QRadioButton *byNameChoice() const { return m_byName; }
    const QList<StationChoice> &choices() const { return m_choices; }

signals:
    void helpRequested(int topic);

private:
    void reload();

    data::TZUVA_DM &m_dm;
    qint64 m_userCode;
    QList<StationChoice> m_choices;
    std::optional<StationChoice> m_chosen;
    QListWidget *m_list = nullptr;
    QRadioButton *m_byCode = nullptr;
    QRadioButton *m_byName = nullptr;
};

} // namespace zuva::correction
