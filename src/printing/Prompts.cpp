/*
 * Joins number and description unchecked; an empty description still leaves the trailing line
 * break.
 */
#include "printing/Prompts.h"

namespace vantrel {

QString infoText(int number, const QString& description) {
    return QStringLiteral("Info No.: ") + QString::number(number) + QStringLiteral("\n") + description;
}

} // namespace vantrel
