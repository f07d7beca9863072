#pragma once
// The in-patient screens' dates: a text box in front of a hidden picker bounded to the financial year.
// The typed date goes through the shared date box (common/EntryBehaviours.h) in the long form: a day
// alone is a day of the current month, and a full date keeps its year when the year holds it.

#include "platform/Dates.h"

class QDateEdit;
class QLineEdit;
class QToolButton;
class QWidget;

namespace vantrel {

inline constexpr TypedDateRules kIpdDateRules{.dayAlone = true, .keepTypedYear = true};

// The picker's drop-down button alone, for a picker that stands hidden behind its text box: a click
// opens the calendar within the picker's bounds; the day chosen goes into the picker and the box.
QToolButton* pickerDropButton(QDateEdit* picker, QLineEdit* box, QWidget* parent);

} // namespace vantrel
