/*
 * Answers each check with the message to show, or with nothing when all went well, so a caller
 * tests the result instead of catching an error.
 */
#include "opd/ConsultationAttachments.h"

#include "platform/Desktop.h"
#include "platform/FileRights.h"
#include "platform/OwnFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace vantrel {

std::optional<QString> photoProblem(const QString& path) {
    QFile file;  // a pipe swapped in at the name is refused, never waited on
    if (!openToRead(file, path)) return unreadable(path, 53, QStringLiteral("File not found: %1").arg(path)).text;
    QImageReader reader(&file);
    // canRead is a quick test of the format and does not decode the picture, so a later read may
    // still fail.
    if (!reader.canRead()) return QStringLiteral("Not a picture: %1").arg(path);
    return std::nullopt;
}

std::optional<QString> openStoredFile(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return unreadable(path, 53, QStringLiteral("File not found: %1").arg(path)).text;
    if (!openExternal(path)) return QStringLiteral("Unable to open: %1").arg(path);
    return std::nullopt;
}

} // namespace vantrel
