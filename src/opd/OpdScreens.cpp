/*
 * Registers three windows as screens and sets the opener for visit documents, which fetches the
 * visit window when called and has it load the voucher by id.
 */
#include "opd/OpdScreens.h"

#include "common/Documents.h"
#include "common/Screens.h"
#include "opd/OpdVisit.h"
#include "opd/frmOPD.h"
#include "opd/frmTransactionRegister.h"
#include "opd/frmVisitRegister1.h"

namespace vantrel {

void registerOpdScreens() {
    Screens::registerScreen<frmOPD>();
    Screens::registerScreen<frmTransactionRegister>();
    Screens::registerScreen<frmVisitRegister1>();
    Documents::registerOpener(kOpdKind, [](qint64 voucherId) { Screens::get<frmOPD>()->LoadOpdEntryForEdit(voucherId); });
}

} // namespace vantrel
