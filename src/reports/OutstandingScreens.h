#pragma once
// Makes the outstanding list, the interest screens and the sale summary reachable by name. Only the
// outstanding list has a menu entry and a dashboard key; the others are opened by name.

namespace vantrel {

void registerOutstandingScreens();

} // namespace vantrel
