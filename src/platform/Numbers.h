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

// A number as plain text in its shortest exact form: 150.5, 0, 2, 0.125 (rates, ids kept in number
// columns, one stored figure). Not finite: empty. A total is shown from its exact sum
// (money::plain, QuantityTotal::text), never through this.
QString numberText(double value);

// `value` in whole units of 10^-decimals, half away from zero and tolerant of the binary error of
// decimal halves (1.005 is 101 hundredths); empty when not finite or when no 64-bit integer holds it.
std::optional<qint64> roundedUnits(double value, int decimals);
// A whole number of 10^-decimals units as plain text in its shortest form: (350010, 2) "3500.1",
// (2625000, 6) "2.625", (-50, 2) "-0.5", 0 "0".
QString unitsText(qint64 units, int decimals);

// Quantities are held to six decimals (a line's, a bill's, a list's). A total of them is taken in
// millionths, each figure at its own decimals, so that it is the exact sum of the figures shown
// however many there are: a hundred of 0.1 are 10.
inline constexpr int kQuantityDecimals = 6;
// The quantity of a whole number of millionths (the nearest double, which reads back as them).
inline double fromMillionths(qint64 units) { return static_cast<double>(units) / 1e6; }
class QuantityTotal {
public:
    // Throws an Error (6, "Overflow") when the figure or the sum is beyond what 64 bits of
    // millionths hold (some nine million million).
    QuantityTotal& operator+=(double quantity);
    double value() const { return fromMillionths(units_); }
    QString text() const { return unitsText(units_, kQuantityDecimals); }

private:
    qint64 units_ = 0;
};
// One quantity as a list shows it: at its six decimals, in its shortest form.
QString quantityText(double quantity);
// SQL reading a quantity column in millionths (an INTEGER, NULL stays NULL): what an exact SUM of
// quantities adds.
QString quantityUnitsSql(const QString& column);

// Money compared after rounding to paise.
inline bool sameMoney(double a, double b) { return roundHalfAway(a, 2) == roundHalfAway(b, 2); }

} // namespace vantrel
