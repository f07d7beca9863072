#pragma once
// Money: amounts are summed as numbers and rounded half away from zero to paise once, at the end;
// two amounts are the same when they agree after rounding. Every amount shown, exported or printed
// becomes text here, so a screen, a sheet and a print never disagree on a paisa.

#include "platform/Numbers.h"

#include <QString>

#include <initializer_list>
#include <optional>

namespace vantrel::money {

// The books hold amounts of up to twelve digits of rupees with paise, 9,99,99,99,99,999.99 either
// way: far above what a clinic's year reaches, and exact in a REAL column and in a sum of paise.
inline constexpr qint64 kMaxPaise = 99'999'999'999'999;
inline constexpr double kMaxAmount = 999'999'999'999.99;

// `amount` in whole paise, rounded half away from zero; empty when it is not finite or beyond
// kMaxAmount either way.
std::optional<qint64> toPaise(double amount);
// The two-decimal amount of `paise` (the double nearest to it, which reads back as the same paise).
inline double fromPaise(qint64 paise) { return static_cast<double>(paise) / 100.0; }
// SQL reading a column of two-decimal amounts as whole paise (an integer), so that a sum is exact.
QString paiseSql(const QString& column);

inline double round(double amount) { return roundHalfAway(amount, 2); }

inline bool same(double a, double b) { return round(a) == round(b); }

// "1234.50", "-5.00", "0.00": the "0.00" format, no digit grouping; a value that rounds to nothing
// has no sign. Not finite: empty.
QString text(double amount);

// "12,34,567.50": Indian digit grouping (thousands, then pairs), rounded half away from zero to
// `decimals` places; a value that rounds to nothing has no sign. Not finite: empty.
QString indian(double amount, int decimals = 2);

// "1,234,567.50": the "#,##0.00" format, thousands grouped by three, two decimals, a minus sign in
// front when below zero; a value that rounds to nothing has no sign. Not finite: empty.
QString grouped(double amount);

// A running total that rounds only when read.
class Sum {
public:
    Sum& operator+=(double amount) {
        total_ += amount;
        return *this;
    }
    double value() const { return round(total_); }

private:
    double total_ = 0;
};

inline double sum(std::initializer_list<double> amounts) {
    Sum s;
    for (double a : amounts) s += a;
    return s.value();
}

} // namespace vantrel::money
