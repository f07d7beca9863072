#pragma once
// Amounts as the reports print them: Indian digit grouping (12,34,567.50), rounded half away from
// zero; two decimals through the program-wide routine, other counts of decimals here.

#include <QString>

namespace vantrel {

QString formatIndian(double value, int decimals = 2);

} // namespace vantrel
