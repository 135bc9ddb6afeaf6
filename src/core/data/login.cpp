#include "core/data/login.h"

#include "core/data/zuvadm.h"

namespace zuva::data {

QString UserStatement(const QString &, const QString &) { return {}; }
LoginOutcome RunLogin(TZUVA_DM &, bool) { return {}; }
RightsBoxes RightsBoxesOf(qint64) { return {}; }
int RecomputeRights(bool, bool, const RightsBoxes &) { return 0; }
DisplayBlockDecision DecideDisplayBlock(const QVariant &, const QByteArray &) { return {}; }
UserSettingsResult LoadUserSettings(TZUVA_DM &, int, const QByteArray &) { return {}; }
std::optional<QDateTime> ParseServerTime(const QString &) { return std::nullopt; }
std::optional<QDateTime> QueryServerTime(TZUVA_DM &) { return std::nullopt; }
QString WindowTitle(const QString &, const QString &) { return {}; }

} // namespace zuva::data
