/*
 * Registers five windows as screens and ties the OPD bill kind to the billing window's loader.
 */
#include "opd/OpdBillScreens.h"

#include "common/Documents.h"
#include "common/Screens.h"
#include "opd/OpdBill.h"
#include "opd/frmOPDBillRegister.h"
#include "opd/frmOPDBilling.h"
#include "opd/frmDoctorCommissionSummary.h"
#include "opd/frmShareReports.h"

namespace vantrel {

void registerOpdBillScreens() {
    Screens::registerScreen<frmOPDBilling>();
    Screens::registerScreen<frmOPDBillRegister>();
    Screens::registerScreen<frmCommissionReport>();
    Screens::registerScreen<frmProfitReport>();
    Screens::registerScreen<frmDoctorCommissionSummary>();
    // The window is asked for when a bill is opened, not at registration, and is then given the
    // voucher's id.
    Documents::registerOpener(kOpdBillKind, [](qint64 id) { Screens::get<frmOPDBilling>()->LoadOpdBillForEdit(id); });
}

} // namespace vantrel
