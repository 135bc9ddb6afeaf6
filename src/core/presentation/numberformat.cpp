/*
 * Turns doubles into display text with "." as the mark, whatever the user's locale. Pattern and
 * hint texts go through fixedDecimals(), which rounds, and are then trimmed or padded as text;
 * plainNumberText() picks its own precision. Values that are not finite become an empty text, and
 * a minus sign left on a rounded zero is removed.
 */
#include "core/presentation/numberformat.h"

#include <algorithm>
#include <cmath>

namespace zuva::presentation {

namespace {

// Works on the text because rounding creates the case: -0.04 with one decimal prints as "-0.0" and
// becomes "0.0", while "-0.1" keeps its sign.
QString dropNegativeZero(QString s)
{
    if (s.startsWith(u'-')) {
        bool allZero = true;
        for (qsizetype i = 1; i < s.size(); ++i) {
            if (s[i] != u'0' && s[i] != u'.') {
                allZero = false;
                break;
            }
        }
        if (allZero)
            s.remove(0, 1);
    }
    return s;
}

} // namespace

QString fixedDecimals(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString();
    return dropNegativeZero(QString::number(value, 'f', std::clamp(decimals, 0, 15)));
}

int hintDecimals(double value)
{
    // For 3.05 the fraction misses 0.1 but reaches 0.01, so two decimals; for 3.0004 none of the
    // limits is reached and the result is 0.
    const double fraction = value - std::trunc(value) + 1e-9;
    if (fraction >= 0.1)
        return 1;
    if (fraction >= 0.01)
        return 2;
    if (fraction >= 0.001)
        return 3;
    return 0;
}

QString hintNumberText(double value)
{
    return fixedDecimals(value, hintDecimals(value));
}

int patternDecimals(QStringView pattern)
{
    const qsizetype dot = pattern.indexOf(u'.');
    if (dot < 0)
        return 0;
    const QStringView fracPart = pattern.mid(dot + 1);
    return int(fracPart.count(u'0') + fracPart.count(u'#'));
}

QString formatPattern(double value, QStringView pattern)
{
    const qsizetype dot = pattern.indexOf(u'.');
    const QStringView intPart = dot < 0 ? pattern : pattern.left(dot);
    const QStringView fracPart = dot < 0 ? QStringView() : pattern.mid(dot + 1);
    const int intDigits = int(intPart.count(u'0'));
    const int required = int(fracPart.count(u'0'));
    const int optional = patternDecimals(pattern) - required;

    // Rounds to the most decimals the pattern allows; the optional ones are taken off afterwards.
    QString s = fixedDecimals(value, required + optional);
    if (s.isEmpty())
        return s;
    if (optional > 0) {
        int removable = optional;
        // The counter protects the required digits: with "#0.0##", 2 prints as "2.000" and stops
        // at "2.0".
        while (removable > 0 && s.endsWith(u'0')) {
            s.chop(1);
            --removable;
        }
        // "#0.#" turns 3 into "3.0", then "3.", and the bare mark has to go too.
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    // "#0.5" style: no required integer digit means no leading zero.
    const bool negative = s.startsWith(u'-');
    // The sign is set aside so that zeros are padded between it and the digits.
    QString digits = negative ? s.mid(1) : s;
    qsizetype intLen = digits.indexOf(u'.');
    if (intLen < 0)
        intLen = digits.size();
    if (intDigits == 0 && digits.startsWith(u'0') && intLen == 1)
        digits.remove(0, 1);
    else if (intLen < intDigits)
        digits.prepend(QString(intDigits - intLen, u'0'));
    s = negative ? u'-' + digits : digits;
    return dropNegativeZero(s);
}

QString plainNumberText(double value)
{
    if (!std::isfinite(value))
        return QString();
    // Below 1e15 a whole double is exact and prints in full without an exponent.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return dropNegativeZero(QString::number(value, 'f', 0));
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 reads "0.3".
    QString s = QString::number(value, 'g', 15);
    // Small values such as 0.00001 come out in exponent form; fixed notation with its trailing
    // zeros cut gives "0.00001". The cut stops at the decimal mark, so whole digits stay.
    if (s.contains(u'e')) {
        s = QString::number(value, 'f', 15);
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return dropNegativeZero(s);
}

} // namespace zuva::presentation
