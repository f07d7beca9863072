#pragma once
// Money: an amount is a whole number of paise (Amount); every book sum is taken in paise, so a sum of
// any length is exact, and a double is rounded to the paisa only where a figure is typed, read from a
// stored column or allotted (a discount %, interest, a share). Every amount shown, exported or
// printed becomes text here, from its paise, so a screen, a sheet and a print never disagree.

#include "platform/Numbers.h"

#include <QString>

#include <compare>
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
// The same rounding for any finite figure whose paise an integer holds (a stored amount beyond the
// books' range included); empty otherwise. The SQL aggregate paise_sum takes each row's paise so,
// and the SQL function paise(x) one value's.
std::optional<qint64> roundedPaise(double amount);
// The two-decimal amount of `paise` (the double nearest to it, which reads back as the same paise).
inline double fromPaise(qint64 paise) { return static_cast<double>(paise) / 100.0; }
// SQL reading one value of a column as whole paise (an integer), rounded as roundedPaise: the long
// form of one row of paise_sum.
QString paiseSql(const QString& column);

// An amount of money in whole paise: what crosses the books' boundary and what their sums are
// taken in. A double becomes one only through of() (a typed or allotted figure) or rounded() (a
// figure read back from a stored column).
class Amount {
public:
    constexpr Amount() = default;
    static constexpr Amount fromPaise(qint64 paise) { return Amount(paise); }
    // `amount` to the nearest paisa, half away from zero; empty when not finite or beyond kMaxAmount.
    static std::optional<Amount> of(double amount);
    // A stored figure to the nearest paisa (beyond the books' range too); 0 for one that is no
    // number or too large for any integer of paise.
    static Amount rounded(double amount) { return Amount(roundedPaise(amount).value_or(0)); }

    constexpr qint64 paise() const { return paise_; }
    // The two-decimal amount (the double nearest to it).
    double value() const { return money::fromPaise(paise_); }
    constexpr bool isZero() const { return paise_ == 0; }
    constexpr Amount abs() const { return Amount(paise_ < 0 ? -paise_ : paise_); }

    constexpr Amount operator-() const { return Amount(-paise_); }
    constexpr Amount& operator+=(Amount a) { paise_ += a.paise_; return *this; }
    constexpr Amount& operator-=(Amount a) { paise_ -= a.paise_; return *this; }
    friend constexpr Amount operator+(Amount a, Amount b) { return a += b; }
    friend constexpr Amount operator-(Amount a, Amount b) { return a -= b; }
    friend constexpr bool operator==(Amount a, Amount b) = default;
    friend constexpr auto operator<=>(Amount a, Amount b) = default;

private:
    constexpr explicit Amount(qint64 paise) : paise_(paise) {}
    qint64 paise_ = 0;
};

// A total of figures as they are shown: each figure is taken at the paisa it shows and added as
// paise, so the total is the sum of what the list shows, however long it is.
class Total {
public:
    Total& operator+=(Amount a) { sum_ += a; return *this; }
    Total& operator-=(Amount a) { sum_ -= a; return *this; }
    Total& operator+=(double figure) { return *this += Amount::rounded(figure); }
    Total& operator-=(double figure) { return *this -= Amount::rounded(figure); }
    Amount amount() const { return sum_; }
    double value() const { return sum_.value(); }

private:
    Amount sum_;
};

inline double round(double amount) { return roundHalfAway(amount, 2); }

inline bool same(double a, double b) { return round(a) == round(b); }

// "1234.50", "-5.00", "0.00": the "0.00" format, no digit grouping; a value that rounds to nothing
// has no sign. Not finite: empty.
QString text(double amount);
QString text(Amount amount);

// "35010", "350.1", "-0.25": the amount in its shortest plain form, from its paise, for the lists
// that show figures without fixed decimals.
QString plain(Amount amount);
inline QString plain(double amount) { return plain(Amount::rounded(amount)); }

// "12,34,567.50": Indian digit grouping (thousands, then pairs), rounded half away from zero to
// `decimals` places; a value that rounds to nothing has no sign. Not finite: empty.
QString indian(double amount, int decimals = 2);
inline QString indian(Amount amount) { return indian(amount.value()); }

// "1,234,567.50": the "#,##0.00" format, thousands grouped by three, two decimals, a minus sign in
// front when below zero; a value that rounds to nothing has no sign. Not finite: empty.
QString grouped(double amount);

// A running total of figures not yet rounded (the cells of a typed grid), rounded only when read. A
// total of book figures is a Total.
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
