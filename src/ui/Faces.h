#pragma once
// The families that stand in for the Windows faces the screens name. The stand-ins ship with the
// program; asking for them by name spares every font a search for a face the machine lacks.

#include <QFont>
#include <QString>

namespace vantrel {

QString standInFamily(const QString& face);
// QFont(face, pointSize, weight) in the face's stand-in.
QFont standInFont(const QString& face, int pointSize = -1, int weight = -1);

} // namespace vantrel
