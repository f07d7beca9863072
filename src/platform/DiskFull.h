#pragma once
// A write the disk (or a stick) had no room for is said one way wherever it is met: as a full disk,
// naming the folder, never as a missing file, a damaged backup or a bad path. The system's errors
// (no space, over the quota, a file larger than allowed) and the engine's full disk are one failure.
//
//   if (!copyAsNewFile(source, target)) {
//       throwIfDiskFull<DbError>(errno, QFileInfo(target).absolutePath());
//       ... the failure the caller says otherwise
//   }

#include <QString>

namespace vantrel {

// The number a full disk is said under, outside the engine's own failures (which keep its code).
constexpr int kDiskFullNumber = 61;

// Whether the system's error `os` means there was no room to write.
bool isDiskFull(int os);
// Whether the engine's result code (extended or not) means its disk was full.
bool isEngineDiskFull(int rc);
// The one wording: the disk holding `folder` is full, nothing was saved, free some space and retry.
QString diskFullText(const QString& folder);

// Throws the family `E`'s failure for a full disk when `os` says the write into `folder` had no room.
template <class E>
void throwIfDiskFull(int os, const QString& folder, int number = kDiskFullNumber) {
    if (isDiskFull(os)) throw E(number, diskFullText(folder));
}

} // namespace vantrel
