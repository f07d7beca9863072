#pragma once
// What a screen does each time it becomes the active window. A child window of the main window is
// told nothing when it comes to the front among the others (only its frame is), so a screen that
// waited for its own activation never heard of it there.

#include <functional>

class QWidget;

namespace vantrel {

// Runs `react` each time `screen` becomes the active window: as a child window of the main window,
// each time its frame comes to the front (the first showing included); standing alone, each time the
// window itself is activated.
void onActivation(QWidget* screen, std::function<void()> react);

} // namespace vantrel
