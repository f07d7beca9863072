#pragma once
// What the admission register and the discharge book windows share: their period pickers and the
// print right that guards printing or exporting a list of patients.

#include "ui/Named.h"

#include <QString>

#include <utility>

class QDateEdit;
class QWidget;

namespace vantrel {

// The from and to pickers "dtpFromDate" and "dtpToDate": today, shown dd-MM-yyyy, with a calendar.
std::pair<QDateEdit*, QDateEdit*> periodPickers(QWidget* parent);

// The lists name patients with their mobiles and addresses: printing or exporting one needs the
// print right of `area`. Without it the user is told so and false comes back.
bool mayPrintPatientList(const QString& area);

} // namespace vantrel
