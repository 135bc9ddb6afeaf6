#pragma once

#include <QString>

namespace zuva::presentation {

// Numbers written with the program's display patterns: "#0", "#0.", "#0.0", "#0.00", "#0.0##",
// "#0.#", "#0.###", "###0.###"... A "0" is a digit always written, a "#" one written only when
// it is not a trailing zero; "." is the decimal mark. Nothing else is supported (nor needed).
QString formatPattern(double value, QStringView pattern);

// A number shown as delivered: integers without decimals, others with as many digits as they
// carry (at most 15 significant), never in exponent form.
QString plainNumberText(double value);

// Fixed notation with d decimals, "-0" written as "0".
QString fixedDecimals(double value, int decimals);

} // namespace zuva::presentation
