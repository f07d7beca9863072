#pragma once
// Amounts as the reports print them: Indian digit grouping (12,34,567.50), rounded half away from
// zero. Kept here until the program-wide routine lands; the output is the same.

#include <QString>

namespace vantrel {

QString formatIndian(double value, int decimals = 2);

} // namespace vantrel
