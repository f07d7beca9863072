/*
 * Registers the five appointment and reminder screens and opens a stored appointment for editing
 * in frmAppointment.
 */
#include "appointments/AppointmentScreens.h"

#include "appointments/frmAppointment.h"
#include "appointments/frmAppts.h"
#include "appointments/frmCalList.h"
#include "appointments/frmCalMnth.h"
#include "appointments/frmWriteDiary.h"
#include "common/Screens.h"

namespace vantrel {

// Works on the window Screens hands out, so a caller needs only the appointment's id.
void LoadAppointmentForEdit(qint64 appointmentId) { Screens::get<frmAppointment>()->loadForEdit(appointmentId); }

void registerAppointmentScreens() {
    Screens::registerScreen<frmAppointment>();
    Screens::registerScreen<frmAppts>();
    Screens::registerScreen<frmCalList>();
    Screens::registerScreen<frmCalMnth>();
    Screens::registerScreen<frmWriteDiary>();
}

} // namespace vantrel
