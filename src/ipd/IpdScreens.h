#pragma once
// The one call that makes the in-patient screens reachable by name and opens an "Admission"
// voucher from any register or book.

namespace vantrel {

void registerIpdScreens();

} // namespace vantrel
