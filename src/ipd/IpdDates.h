#pragma once
// The in-patient screens' dates: a text box in front of a hidden picker bounded to the financial year.
// The typed date goes through the shared date box (common/EntryBehaviours.h) in the long form: a day
// alone is a day of the current month, and a full date keeps its year when the year holds it.

#include "platform/Dates.h"

namespace vantrel {

inline constexpr TypedDateRules kIpdDateRules{.dayAlone = true, .keepTypedYear = true};

} // namespace vantrel
