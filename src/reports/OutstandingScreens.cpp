/*
 * Makes four report windows known to Screens through one call, registerOutstandingScreens, so
 * another window of this set needs its line there.
 */
#include "reports/OutstandingScreens.h"

#include "common/Screens.h"
#include "reports/frmOutstanding.h"
#include "reports/frmSaleSummary.h"
#include "reports/frmSimpleInterest.h"

namespace vantrel {

void registerOutstandingScreens() {
    Screens::registerScreen<frmOutstanding>();
    Screens::registerScreen<frmSimpleInterest>();
    Screens::registerScreen<frmIntrestCalculation>();
    Screens::registerScreen<frmSaleSummary>();
}

} // namespace vantrel
