#pragma once
// The OPD visits as the patient search panels list them ("OPD Entry" vouchers): one source for the
// OPD bill, one for the admission, which takes a patient over from a visit.

#include "clinic/PatientSearch.h"

namespace vantrel {

// OPD visits for the OPD bill: boxes Patient ID, Patient Name, Gurdian Name, Mobile No.; cells Date,
// Patient ID, Patient Name, City, Age, Mobile, Doctor Name; by date then number; "*" and "?" typed
// in a box are patterns.
PatientSource opdVisitsForBill();
// OPD visits for the admission: boxes Name, Patient No. (visit number), Bed No (city), Mobile,
// Patient ID; cells Date, Vch No, Name, City, Age, Mobile, the kind; by date then number.
PatientSource opdVisitsForAdmission();

} // namespace vantrel
