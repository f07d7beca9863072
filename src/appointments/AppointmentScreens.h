#pragma once
// Makes the appointment and reminder screens reachable by name and the appointment loader reachable
// through the document dispatcher.

#include <QString>

namespace vantrel {

inline const QString kAppointmentDocument = QStringLiteral("Appointment");

// Opens the appointment window with the stored appointment in its entry panel for modification.
void LoadAppointmentForEdit(qint64 appointmentId);

void registerAppointmentScreens();

} // namespace vantrel
