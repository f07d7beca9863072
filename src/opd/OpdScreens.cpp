#include "opd/OpdScreens.h"

#include "common/Documents.h"
#include "common/Screens.h"
#include "opd/OpdVisit.h"
#include "opd/frmOPD.h"

namespace vantrel {

void registerOpdScreens() {
    Screens::registerScreen<frmOPD>();
    Documents::registerOpener(kOpdKind, [](qint64 voucherId) { Screens::get<frmOPD>()->LoadOpdEntryForEdit(voucherId); });
}

} // namespace vantrel
