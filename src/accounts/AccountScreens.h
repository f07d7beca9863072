#pragma once
// What the account master screens share: running an action so a refusal shows its own box and a
// failure the program-wide error box, the heading, and the one call that makes them reachable by name.

#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QWidget;

namespace vantrel {

// Runs `action`; a MasterRefused shows its box and puts the focus back on its box of `screen`, any
// other failure shows the error box. Returns whether the action ran through.
bool runMasterAction(QWidget* screen, const std::function<void()>& action);

QLabel* headerLabel(QWidget* parent, const QString& text);

// Closing a master refreshes the opener named by its caller tag, when the tag is in the master's table.
void refreshCaller(const QString& tag, const QStringList& table);

void registerAccountScreens();

} // namespace vantrel
