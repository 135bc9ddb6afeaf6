#include "ui/presentation/patternticker.h"

#include "core/presentation/numberformat.h"

#include <cmath>

namespace zuva::presentation {

double PatternTicker::getTickStep(const QCPRange &range)
{
    const double smallest = std::pow(10.0, -patternDecimals(m_pattern));
    const double step = QCPAxisTicker::getTickStep(range);
    if (step < smallest)
        return smallest;
    // 2.5 with whole numbers would read 2, 5, 8: the next readable step is twice as long.
    const double units = step / smallest;
    return std::abs(units - std::round(units)) > 1e-6 ? 2 * step : step;
}

QString PatternTicker::getTickLabel(double tick, const QLocale &, QChar, int)
{
    return formatPattern(tick, m_pattern);
}

} // namespace zuva::presentation
