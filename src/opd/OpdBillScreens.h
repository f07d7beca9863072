#pragma once
// Registers the OPD bill window, its register and the doctor sharing and commission reports by name,
// and the "OPD Billing" opener of the document dispatcher.

namespace vantrel {

void registerOpdBillScreens();

} // namespace vantrel
