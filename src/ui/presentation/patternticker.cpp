#include "ui/presentation/patternticker.h"

#include "core/presentation/numberformat.h"

namespace zuva::presentation {

QString PatternTicker::getTickLabel(double tick, const QLocale &, QChar, int)
{
    return formatPattern(tick, m_pattern);
}

} // namespace zuva::presentation
