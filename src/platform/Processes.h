#pragma once
#include <QList>
#include <QString>

namespace vantrel {

// Processes of the current user whose program name matches `name` without regard to case
// ("AutoUp.exe" matches a process started from a file of that name).
QList<qint64> processesByName(const QString& name);

// Ends (SIGTERM) this user's processes of that name; returns how many were signalled.
int endProcessByName(const QString& name);

} // namespace vantrel
