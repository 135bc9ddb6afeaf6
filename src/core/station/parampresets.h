#pragma once

#include "core/app/prijemparam.h"
#include "core/station/paramblock.h"
#include "core/station/paramfields.h"

#include <QString>

namespace zuva::station {

// The parameter editor's GPRS operator presets (" GPRS operater "). From firmware version 80 the
// block holds the plain values; before it the modem takes them as they are written into its
// commands: user and password in double quotes, and the APN field the whole PDP context command.
enum class EditorPreset : int { Automatic = 0, TMobile, Vip, Eronet, Tele2 };
inline constexpr int EditorPresetCount = 5;
QString editorPresetText(EditorPreset preset); // "Automatski", "T-Mobile", "VIP", "ERONET", "Tele 2"

struct EditorGprsValues
{
    QString apn;
    QString user;
    QString password;
};
// What a preset puts into the fields "GPRS APN:", "GPRS User:" and "GPRS Password:".
EditorGprsValues editorPresetValues(EditorPreset preset, int version, const app::StationLinkSettings &link);

// Characters a text field keeps for this block: the GPRS APN and server fields are 61 bytes
// before version 80 and 33 from it.
int paramFieldMaxChars(const ParamFieldSpec &field, const ParamBlock &block);

} // namespace zuva::station
