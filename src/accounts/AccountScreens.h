#pragma once
// What the account master screens share: the heading, the caller refresh, and the one call that
// makes them reachable by name.

#include "common/GuardedAction.h"
#include "common/SharedRoutinesWidgets.h"

#include <QGroupBox>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QWidget;

namespace vantrel {

// Whether a key's target is `box` or one of its parts (a combo box's text).
bool within(QObject* target, const QWidget* box);

// Closing a master refreshes the opener named by its caller tag, when the tag is in the master's table;
// the list that asked shows the row the master added for it.
void refreshCaller(const QWidget* master, const QString& tag, const QStringList& table);

// The tab settings of an entry screen ("fraSettings", hidden until opened): a ticked box per field,
// all ticked at first; "&Apply" ("cmdApply") makes the Tab key stop at the ticked fields only, for as
// long as the window is open, and hides the frame. A field given as nullptr has its box but is never
// a Tab stop (an amount worked out by the screen).
class TabSettings : public QGroupBox {
public:
    using Field = std::pair<const char*, QWidget*>;  // caption, field
    TabSettings(QWidget* screen, const std::vector<Field>& fields, int columns);
    // Shows the frame with the focus on the first box.
    void open();

private:
    void apply();
    std::vector<std::pair<QCheckBox*, QWidget*>> boxes_;
};

void registerAccountScreens();

} // namespace vantrel
