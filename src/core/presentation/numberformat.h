#pragma once

#include <QString>

namespace zuva::presentation {

// Numbers written with the program's display patterns: "#0", "#0.", "#0.0", "#0.00", "#0.0##",
// "#0.#", "#0.###", "###0.###"... A "0" is a digit always written, a "#" one written only when
// it is not a trailing zero; "." is the decimal mark. Nothing else is supported (nor needed).
QString formatPattern(double value, QStringView pattern);
// The most decimals a pattern writes ("#0.0##": 3, "#0.": 0).
int patternDecimals(QStringView pattern);

// A number shown as delivered: integers without decimals, others with as many digits as they
// carry (at most 15 significant), never in exponent form.
QString plainNumberText(double value);

// Fixed notation with d decimals, "-0" written as "0".
QString fixedDecimals(double value, int decimals);

// Decimals of a value in a point hint (the main graph's, the small graph's, the graph window's): 1
// when its fractional part (the value minus its whole part, sign kept) is at least 0.1, 2 when at
// least 0.01, 3 when at least 0.001, otherwise 0. A hair is added against binary fractions, so
// that 12.1 (12.0999... in binary) gets its one decimal.
int hintDecimals(double value);
// The value as a point hint writes it: hintDecimals() decimals, no "-0".
QString hintNumberText(double value);

} // namespace zuva::presentation
