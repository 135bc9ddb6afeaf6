#pragma once

#include <QDateTime>
#include <QStringView>

#include <optional>

namespace zuva::service {

// The server's clock as the service sends it after ">>VrijemeServera:", read with the pattern
// "YYYY?MM?DD HH?NN?SS" where each "?" (and the space) may be any one character. A naive
// wall-clock value (Qt::UTC spec); nullopt when the text does not fit.
std::optional<QDateTime> parseServerTime(QStringView text);

} // namespace zuva::service
