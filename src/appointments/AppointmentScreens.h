#pragma once
// Makes the appointment and reminder screens reachable by name. An appointment is no voucher: it is
// opened by its own list, never through the document dispatcher.

#include <QtGlobal>

namespace vantrel {

// Opens the appointment window with the stored appointment in its entry panel for modification.
void LoadAppointmentForEdit(qint64 appointmentId);

void registerAppointmentScreens();

} // namespace vantrel
