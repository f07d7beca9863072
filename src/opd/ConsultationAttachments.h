#pragma once
// The photo and attached files of a consultation: stored as full paths, opened only as existing
// regular files through the desktop opener.

#include <QString>

#include <optional>

namespace vantrel {

// Why `path` cannot be the patient's photo (not a file, or not a picture), or nothing.
std::optional<QString> photoProblem(const QString& path);
// Opens a stored path with the desktop's program; a path that is no existing regular file is not
// opened and its message returned.
std::optional<QString> openStoredFile(const QString& path);

} // namespace vantrel
