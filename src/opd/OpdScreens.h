#pragma once
// Makes the OPD visit screens openable by name and lets any list open an "OPD Entry" through the
// document dispatcher.

namespace vantrel {

void registerOpdScreens();

} // namespace vantrel
