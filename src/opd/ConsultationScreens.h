#pragma once
// Makes the consultation screens reachable by name and registers the "Patient Entry" opener.

namespace vantrel {

void registerConsultationScreens();

} // namespace vantrel
