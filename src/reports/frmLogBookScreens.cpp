/*
 * Registers the account book and its related ledger screens with Screens in one call, so that they
 * can be opened through it; a screen class left out of this list is not registered here.
 */
#include "common/Screens.h"
#include "reports/frmAccountsGroupDetails.h"
#include "reports/frmCapitalLedger.h"
#include "reports/frmContinueLedger.h"
#include "reports/frmGroupInLedger.h"
#include "reports/frmGroupLedger.h"
#include "reports/frmLogBook.h"

namespace vantrel {

void registerBookScreens() {
    Screens::registerScreen<frmLogBook>();
    Screens::registerScreen<frmAccountsGroupDetails>();
    Screens::registerScreen<frmContinueLedger>();
    Screens::registerScreen<frmGroupLedger>();
    Screens::registerScreen<frmCapitalLedger>();
    Screens::registerScreen<frmGroupInLedger>();  // by name only: no menu opens it
}

} // namespace vantrel
