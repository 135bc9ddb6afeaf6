#pragma once

#include <qcustomplot.h>

namespace zuva::datatable {

// Value axis labels: a label step that never falls below the axis's smallest step, nor below what
// its decimals can tell apart (two labels must never read the same).
class MinStepTicker final : public QCPAxisTicker
{
public:
    void setMinimumStep(double step) { m_minStep = step; }

protected:
    double getTickStep(const QCPRange &range) override;

private:
    double m_minStep = 0;
};

// Time axis: ticks on whole multiples of 6 hours; midnight ticks carry the date "dd.mm.yy", ticks
// inside a day their hour. x is the shown wall clock in seconds.
class TimeTicker final : public QCPAxisTicker
{
protected:
    double getTickStep(const QCPRange &range) override;
    int getSubTickCount(double tickStep) override;
    QString getTickLabel(double tick, const QLocale &locale, QChar formatChar, int precision) override;
};

} // namespace zuva::datatable
