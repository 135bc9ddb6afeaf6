#pragma once

#include <QString>
#include <QStringView>

namespace zuva::data {

// Firebird places a syntax error as "line L, column C" (or "At block line: L, col: C" inside an
// EXECUTE BLOCK) counted in bytes of the statement as the connection carried it. Qt's Firebird
// driver always carries UTF-8, so after each Croatian letter on a line the column is one more
// than the user counts, and the same mistake is placed differently depending on the letters
// before it. Returns text with every such column counted in characters of sql instead; a
// position that does not fall inside sql is left as the engine gave it.
QString ErrorPositionsInCharacters(const QString &text, QStringView sql);

} // namespace zuva::data
