#pragma once
#include <QString>

namespace vantrel {

// Reads the leading number of typed text: blanks anywhere are
// skipped, then an optional sign, digits, one decimal point, an optional exponent; anything else
// ends the number. "1,500" -> 1, " 12.5x" -> 12.5, "" -> 0, "&H1F" -> 31.
double Val(const QString& text);
// True when `text` holds a digit that Val's number leaves out ("1,500", "Rs 50", "1.2.3"): Val
// reads such text as another figure than the one its digits write.
bool valLeavesDigits(const QString& text);

// Rounds half away from zero to `digits` decimals (2.345 -> 2.35, -2.5 -> -3), tolerant of the
// binary error in values such as 1.005.
double roundHalfAway(double value, int digits = 0);

// A number as plain text in its shortest exact form: 150.5, 0, 2, 0.125 (quantities, rates, ids
// kept in number columns). Not finite: empty.
QString numberText(double value);

// Money compared after rounding to paise.
inline bool sameMoney(double a, double b) { return roundHalfAway(a, 2) == roundHalfAway(b, 2); }

} // namespace vantrel
