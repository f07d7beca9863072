#pragma once
#include <QString>

#include <limits>
#include <optional>

namespace vantrel {

// Reads the leading number of typed text: blanks anywhere are
// skipped, then an optional sign, digits, one decimal point, an optional exponent; anything else
// ends the number. "1,500" -> 1, " 12.5x" -> 12.5, "" -> 0, "&H1F" -> 31. A decimal digit of any
// script is read as that digit ("५००" -> 500); other number signs ("½", "²") end the number.
double Val(const QString& text);
// True when `text` holds a digit (of any script, or another number sign such as "½") that Val's
// number leaves out ("1,500", "Rs 50", "1.2.3", "5½"): Val reads such text as another figure than
// the one its digits write.
bool valLeavesDigits(const QString& text);
// True when blanks, tabs or line breaks stand inside Val's number ("1500 300", "250 00", two pasted
// cells): Val skips them and runs the parts together into a figure nobody typed.
bool valJoinsDigits(const QString& text);

// `text` with every decimal digit of any script written as its ASCII digit ("५००" -> "500"), all
// else as it stands: the digits Val reads, for readers that match a figure's shape (a sheet cell, a
// typed date).
QString latinDigits(const QString& text);

// The largest whole number a typed figure is taken as: every whole number up to it is exact in a
// double, and it fits every integer column.
inline constexpr qint64 kMaxWhole = 999'999'999'999'999;
// `value` toward zero as a whole number; empty when not finite or beyond kMaxWhole either way. The
// one conversion of a double to an integer for figures that come from outside the program's code.
std::optional<qint64> wholeNumber(double value);
// The whole number that an id box, a list cell or a stored text holds (Val, toward zero); 0 when it
// holds none in range.
qint64 wholeValue(const QString& text);
// `value` toward zero, held within [low, high]; not a number is `low`.
int boundedInt(double value, int low = std::numeric_limits<int>::min(), int high = std::numeric_limits<int>::max());

// Rounds half away from zero to `digits` decimals (2.345 -> 2.35, -2.5 -> -3), tolerant of the
// binary error in values such as 1.005.
double roundHalfAway(double value, int digits = 0);

// A number as plain text in its shortest exact form: 150.5, 0, 2, 0.125 (quantities, rates, ids
// kept in number columns). Not finite: empty.
QString numberText(double value);

// Money compared after rounding to paise.
inline bool sameMoney(double a, double b) { return roundHalfAway(a, 2) == roundHalfAway(b, 2); }

} // namespace vantrel
