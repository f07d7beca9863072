#include "opd/ConsultationAttachments.h"

#include "platform/Desktop.h"

#include <QFileInfo>
#include <QImageReader>

namespace vantrel {

std::optional<QString> photoProblem(const QString& path) {
    if (!QFileInfo(path).isFile()) return QStringLiteral("File not found: %1").arg(path);
    QImageReader reader(path);
    if (!reader.canRead()) return QStringLiteral("Not a picture: %1").arg(path);
    return std::nullopt;
}

std::optional<QString> openStoredFile(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return QStringLiteral("File not found: %1").arg(path);
    if (!openExternal(path)) return QStringLiteral("Unable to open: %1").arg(path);
    return std::nullopt;
}

} // namespace vantrel
