#pragma once
// Makes the treatment bill, treatment register, discharge and discharge book screens reachable by
// name and opens "Treatment" and "Discharge" vouchers from any register or book.

namespace vantrel {

void registerSettlementScreens();

} // namespace vantrel
