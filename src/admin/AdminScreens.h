#pragma once

namespace vantrel {

// Makes the backup and options windows openable by name, and the company list's backup key show
// the manual backup.
void registerAdminScreens();

} // namespace vantrel
