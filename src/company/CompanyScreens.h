#pragma once
// The hooks through which the company screens reach windows of other areas.

#include <QString>
#include <QWidget>
#include <functional>

namespace vantrel {

struct CompanyScreenHooks {
    // Shows a screen as a child of the main window; unset, the screen shows as a window of its own.
    static inline std::function<void(QWidget*)> showWindow;
    // Asks the main window to close (Escape and Close on the company list).
    static inline std::function<void()> closeMainWindow;
    // Shows the backup window (F5 on the company list).
    static inline std::function<void()> showBackup;
};

void showScreen(QWidget* w);

} // namespace vantrel
