/*
 * Looks a face name up without regard to case or outer blanks and builds fonts from the family
 * found.
 */
#include "ui/Faces.h"

namespace vantrel {

QString standInFamily(const QString& face) {
    const QString f = face.trimmed().toUpper();
    if (f == QLatin1String("ARIAL")) return QStringLiteral("Liberation Sans");
    if (f == QLatin1String("TAHOMA") || f == QLatin1String("VERDANA")) return QStringLiteral("DejaVu Sans");
    if (f == QLatin1String("CALIBRI")) return QStringLiteral("Carlito");
    // An unlisted face keeps its own letter case.
    return face.trimmed();
}

QFont standInFont(const QString& face, int pointSize, int weight) { return QFont(standInFamily(face), pointSize, weight); }

} // namespace vantrel
