#pragma once
#include <QString>

namespace vantrel {

// Hands a link or a file to the desktop. Only http/https addresses and existing regular files
// (or folders, when `allowFolder`) are opened; anything else is refused and false is returned.
bool openExternal(const QString& target, bool allowFolder = false);
bool isOpenableTarget(const QString& target, bool allowFolder = false);

} // namespace vantrel
