#include "ipd/IpdScreens.h"

#include "common/Documents.h"
#include "common/Globals.h"
#include "common/Screens.h"
#include "ipd/Admission.h"
#include "ipd/frmAdmission.h"
#include "ipd/frmAdmissionList.h"

namespace vantrel {

void registerIpdScreens() {
    Screens::registerScreen<frmAdmission>();
    Screens::registerScreen<frmAdmissionList>();
    // The dispatcher hands over the voucher; the admission is the account that is its party.
    Documents::registerOpener(AdmissionKind, [](qint64 voucherId) {
        if (const auto accountId = admissionOfVoucher(CompanyDb, voucherId))
            Screens::get<frmAdmission>()->LoadAdmissionForEdit(*accountId);
    });
}

} // namespace vantrel
