#pragma once
// Money: amounts are summed as numbers and rounded half away from zero to paise once, at the end;
// two amounts are the same when they agree after rounding.

#include "platform/Numbers.h"

#include <initializer_list>

namespace vantrel::money {

inline double round(double amount) { return roundHalfAway(amount, 2); }

inline bool same(double a, double b) { return round(a) == round(b); }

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
