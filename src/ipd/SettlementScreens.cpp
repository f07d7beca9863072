/*
 * Each opener fetches its screen when a voucher is opened, not at registration.
 */
#include "ipd/SettlementScreens.h"

#include "common/Documents.h"
#include "common/Screens.h"
#include "ipd/frmDischarge.h"
#include "ipd/frmDischargeList.h"
#include "ipd/frmTreatment.h"
#include "ipd/frmTreatmentRegister.h"

namespace vantrel {

void registerSettlementScreens() {
    Screens::registerScreen<frmTreatment>();
    Screens::registerScreen<frmTreatmentRegister>();
    Screens::registerScreen<frmDischarge>();
    Screens::registerScreen<frmDischargeList>();
    // The voucher id goes straight to the screen; an admission's opener has to find the account
    // first.
    Documents::registerOpener(kTreatmentKind, [](qint64 id) { Screens::get<frmTreatment>()->LoadTreatmentForEdit(id); });
    Documents::registerOpener(kDischargeKind, [](qint64 id) { Screens::get<frmDischarge>()->LoadDischargeForEdit(id); });
}

} // namespace vantrel
