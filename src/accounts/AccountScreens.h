#pragma once
// What the account master screens share: the heading, the caller refresh, and the one call that
// makes them reachable by name.

#include "common/GuardedAction.h"

#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QWidget;

namespace vantrel {

// The old name of runGuarded(screen, action), kept while other branches still call it.
inline bool runMasterAction(QWidget* screen, const std::function<void()>& action) { return runGuarded(screen, action); }

QLabel* headerLabel(QWidget* parent, const QString& text);

// Closing a master refreshes the opener named by its caller tag, when the tag is in the master's table.
void refreshCaller(const QString& tag, const QStringList& table);

void registerAccountScreens();

} // namespace vantrel
