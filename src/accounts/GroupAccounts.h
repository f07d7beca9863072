#pragma once
// Groups the program itself looks accounts up in.

#include <QtGlobal>

namespace vantrel {

inline constexpr qint64 kSundryDebtorsGroup = 16;
inline constexpr qint64 kSundryCreditorsGroup = 17;
inline constexpr qint64 kDoctorsGroup = 55;

} // namespace vantrel
