#pragma once

#include "core/data/result.h"
#include "core/presentation/displayconfig.h"

#include <QString>

#include <optional>

namespace zuva::data {
class Dataset;
class MemTable;
class TZUVA_DM;
} // namespace zuva::data

namespace zuva::presentation {

// Where display configurations are loaded from and saved to, without widgets: with the user
// (KORISNICI "konfig", through the user dataset so that the edit reaches the database in either
// mode) or with a station group (GRUPE_STANICA "konfig_prik", one statement in both modes).

// What the tab knows of the overview: the shown user, the group filter and the group list's row.
struct ConfigContext
{
    int userCode = -1;
    bool groupFilter = false;
    int groupRow = -1; // in dm.grupe; -1 without a group
};

// The group's configuration is the one in force: the filter ticked and the group list open. The
// caption says so, and "Spremi konfiguraciju" then stores with the group, never with the user.
bool groupConfigInForce(const ConfigContext &ctx, const data::Dataset &groups);
QString configCaptionFor(const ConfigContext &ctx, const data::Dataset &groups);

// The group list's texts of a row (empty for a missing row).
QString groupNameAt(const data::MemTable &groups, int row);
QString groupStationsAt(const data::MemTable &groups, int row);
// The station list the display list is limited to: the group's while its configuration is in force.
QString displayListStations(const ConfigContext &ctx, const data::Dataset &groups);

// The row of a user code in the user dataset; -1 when absent.
int userRowOf(const data::MemTable &users, int userCode);

// Loading the user's configuration (LoadUserSettings: a damaged or empty stored one is replaced by
// current). The configuration to show; nullopt when the user's row is not there.
std::optional<DisplayConfig> loadUserConfig(data::TZUVA_DM &dm, int userCode, const DisplayConfig &current);

// Loading the group's configuration: the stored one, or, when it is empty or damaged, current
// stored with the group (in remote mode the statement's result is then for the status panel).
struct GroupConfigLoad
{
    std::optional<DisplayConfig> stored;
    QString statusText;
};
GroupConfigLoad loadGroupConfig(data::TZUVA_DM &dm, int groupRow, const DisplayConfig &current);

// Stores config with the group of a row of dm.grupe; the local copy follows a success so the next
// load sees it.
data::Result storeGroupConfig(data::TZUVA_DM &dm, int groupRow, const DisplayConfig &config);

// "Spremi konfiguraciju".
struct ConfigSave
{
    enum class Target : quint8 {
        Nothing, // the group's configuration is in force but no group is chosen
        Group,   // stored with the group (when it differed); the group filter is turned off next
        User     // stored with the user (when it differed and the user row was not being edited)
    };
    Target target = Target::Nothing;
    bool stored = false;
    QString statusText; // for the status panel; empty when there is nothing to say
};
ConfigSave saveConfig(data::TZUVA_DM &dm, const ConfigContext &ctx, const DisplayConfig &config);

} // namespace zuva::presentation
