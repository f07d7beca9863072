#pragma once
// The second form a print action reports a failure in; the first is the program-wide error box text.

#include "common/Dialogs.h"
#include "common/SharedRoutines.h"

#include <QString>

namespace vantrel {

// "Info No.: 53", a line break and the description.
QString infoText(int number, const QString& description);

} // namespace vantrel
