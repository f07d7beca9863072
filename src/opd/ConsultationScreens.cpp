/*
 * Registers four consultation screens with Screens, plus an opener for the kPatientEntry kind that
 * fetches frmPatientEntry only when a document is opened and has it load the given id for editing.
 */
#include "opd/ConsultationScreens.h"

#include "common/Documents.h"
#include "common/Screens.h"
#include "opd/ConsultationWriter.h"
#include "opd/frmPatientEntry.h"
#include "opd/frmPatientEntry22.h"
#include "opd/frmPatientEntryRegister.h"

namespace vantrel {

void registerConsultationScreens() {
    Screens::registerScreen<frmPatientEntry>();
    Screens::registerScreen<frmPatientEntry22>();
    Screens::registerScreen<frmPatientEntryRegister>();
    Screens::registerScreen<frmPatientBook>();
    Documents::registerOpener(kPatientEntry, [](qint64 id) { Screens::get<frmPatientEntry>()->LoadPatientEntryForEdit(id); });
}

} // namespace vantrel
