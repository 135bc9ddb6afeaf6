/*
 * Decides whether a display configuration belongs to the user or to a station group, and loads and
 * saves it there. groupConfigInForce makes that choice for the caption, the station list and
 * saveConfig, so the three agree. Rows are looked up in the tables dm already holds, and
 * saveConfig compares configurations in decoded form, so an equal one causes no write. A group's
 * configuration goes out as a direct statement and is then mirrored into the table; the user's is
 * set in the dataset row, which is then posted.
 */
#include "core/presentation/configstore.h"

#include "core/data/login.h"
#include "core/data/zuvadm.h"
#include "core/presentation/configsql.h"

namespace zuva::presentation {

namespace {

// An absent field, a row out of range and a null cell all give an empty QString, so callers may
// pass a groupRow of -1. The bounds are tested before isNull touches the cell.
QString textOf(const data::MemTable &t, int row, QStringView field)
{
    const int c = t.fieldIndex(field);
    return c >= 0 && row >= 0 && row < t.rowCount() && !t.isNull(row, c) ? t.text(row, c) : QString();
}

bool hasRow(const data::Dataset &groups, int row)
{
    return groups.isAttached() && row >= 0 && row < groups.table().rowCount();
}

} // namespace

bool groupConfigInForce(const ConfigContext &ctx, const data::Dataset &groups)
{
    return ctx.groupFilter && groups.isAttached();
}

QString configCaptionFor(const ConfigContext &ctx, const data::Dataset &groups)
{
    return configCaption(groupConfigInForce(ctx, groups), groupNameAt(groups.table(), ctx.groupRow));
}

QString groupNameAt(const data::MemTable &groups, int row)
{
    return textOf(groups, row, u"naziv");
}

QString groupStationsAt(const data::MemTable &groups, int row)
{
    return textOf(groups, row, u"stanice");
}

QString displayListStations(const ConfigContext &ctx, const data::Dataset &groups)
{
    return groupConfigInForce(ctx, groups) ? groupStationsAt(groups.table(), ctx.groupRow) : QString();
}

int userRowOf(const data::MemTable &users, int userCode)
{
    const int c = users.fieldIndex(u"kod");
    // A negative code stands for no user (ConfigContext starts with -1) and must not match a row.
    if (c < 0 || userCode < 0)
        return -1;
    for (int r = 0; r < users.rowCount(); ++r) {
        if (!users.isNull(r, c) && users.integer(r, c) == userCode)
            return r;
    }
    return -1;
}

std::optional<DisplayConfig> loadUserConfig(data::TZUVA_DM &dm, int userCode, const DisplayConfig &current)
{
    const int row = userRowOf(dm.Korisnik.table(), userCode);
    if (row < 0)
        return std::nullopt;
    // current goes in encoded, as the replacement for an unusable stored block; decode below still
    // accepts nothing but 105 bytes.
    const data::UserSettingsResult r = data::LoadUserSettings(dm, row, current.encode());
    if (!r.ok)
        return std::nullopt;
    return DisplayConfig::decode(r.block);
}

data::Result storeGroupConfig(data::TZUVA_DM &dm, int groupRow, const DisplayConfig &config)
{
    data::MemTable &t = dm.grupe.table();
    const int cGroup = t.fieldIndex(u"grupa");
    const int cConfig = t.fieldIndex(u"konfig_prik");
    if (cGroup < 0 || !hasRow(dm.grupe, groupRow))
        return data::Result::failure(QStringLiteral("GRESKA: grupa stanica nije učitana."));
    const QString text = config.toBase64();
    const data::Result result = dm.ExecSQL(groupConfigUpdateStatement(text, t.integer(groupRow, cGroup)));
    // The table follows only a successful statement. Were it set after a failure, saveConfig would
    // find the configuration already there and skip the next attempt. A missing "konfig_prik"
    // column skips just this copy, not the statement.
    if (result.ok() && cConfig >= 0)
        t.setText(groupRow, cConfig, text);
    return result;
}

GroupConfigLoad loadGroupConfig(data::TZUVA_DM &dm, int groupRow, const DisplayConfig &current)
{
    GroupConfigLoad out;
    if (!hasRow(dm.grupe, groupRow))
        return out;
    out.stored = DisplayConfig::fromBase64(textOf(dm.grupe.table(), groupRow, u"konfig_prik"));
    // out.stored stays empty even when current has just been written, so the caller can tell a
    // loaded configuration from the one it passed in.
    if (!out.stored) {
        const data::Result r = storeGroupConfig(dm, groupRow, current);
        if (!dm.isLocalMode())
            out.statusText = r.text();
    }
    return out;
}

ConfigSave saveConfig(data::TZUVA_DM &dm, const ConfigContext &ctx, const DisplayConfig &config)
{
    ConfigSave out;
    if (groupConfigInForce(ctx, dm.grupe)) {
        // The caption names a group: its configuration or none, never the user's own.
        if (!hasRow(dm.grupe, ctx.groupRow)) {
            out.statusText = QStringLiteral("Konfiguracija nije spremljena: nije izabrana grupa stanica.");
            return out;
        }
        out.target = ConfigSave::Target::Group;
        const auto stored = DisplayConfig::fromBase64(textOf(dm.grupe.table(), ctx.groupRow, u"konfig_prik"));
        // An unreadable stored text counts as different and is overwritten. When the two are
        // equal, the target is still Group but stored stays false.
        if (!stored || !(*stored == config)) {
            const data::Result r = storeGroupConfig(dm, ctx.groupRow, config);
            out.stored = r.ok();
            if (!dm.isLocalMode())
                out.statusText = r.text();
        }
        return out;
    }
    out.target = ConfigSave::Target::User;
    data::MemTable &t = dm.Korisnik.table();
    const int row = userRowOf(t, ctx.userCode);
    const int c = t.fieldIndex(u"konfig");
    if (row < 0 || c < 0)
        return out;
    const auto stored = DisplayConfig::fromBase64(t.isNull(row, c) ? QString() : t.text(row, c));
    // A user record with unposted edits of its own is left alone.
    const bool editing = t.rowState(row) != data::MemTable::RowState::Unchanged;
    // With the target User, stored = false can therefore mean an equal configuration or a row with
    // pending edits.
    if ((!stored || !(*stored == config)) && !editing) {
        t.setValue(row, c, config.toBase64());
        dm.Korisnik.setCurrentRow(row);
        dm.Korisnik.post(row);
        out.stored = true;
    }
    return out;
}

} // namespace zuva::presentation
