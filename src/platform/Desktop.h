#pragma once
#include <QString>

#include <functional>

namespace vantrel {

// Hands a link or a file to the desktop. Only http/https addresses and existing regular files
// (or folders, when `allowFolder`) are opened; anything else is refused and false is returned.
bool openExternal(const QString& target, bool allowFolder = false);
// The same, for a file: when the desktop's opener starts but then says it could not open the file (no
// program for its kind), `notOpened` runs later on this thread. False when nothing was started.
bool openExternal(const QString& target, bool allowFolder, std::function<void()> notOpened);
bool isOpenableTarget(const QString& target, bool allowFolder = false);

} // namespace vantrel
