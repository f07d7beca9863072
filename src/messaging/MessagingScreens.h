#pragma once
// Makes the messaging windows reachable by name (menus, dashboard, side links).

namespace vantrel {

void registerMessagingScreens();

} // namespace vantrel
