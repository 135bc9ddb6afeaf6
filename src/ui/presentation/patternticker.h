#pragma once

#include <qcustomplot.h>

namespace zuva::presentation {

// Tick labels written with one of the program's number patterns ("#0.00", "#0.0##", ...). The step
// is one the pattern can write: never finer than its last decimal, so no two labels read the same.
class PatternTicker final : public QCPAxisTicker
{
public:
    void setPattern(const QString &pattern) { m_pattern = pattern; }
    const QString &pattern() const { return m_pattern; }

protected:
    double getTickStep(const QCPRange &range) override;
    QString getTickLabel(double tick, const QLocale &locale, QChar formatChar, int precision) override;

private:
    QString m_pattern = QStringLiteral("#0");
};

} // namespace zuva::presentation
