#pragma once
// What the company screens share: the hooks through which they reach windows of other areas, and
// the controls they make by object name.

#include <QString>
#include <QWidget>
#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;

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

QLabel* namedLabel(QWidget* parent, const QString& name, const QString& text);
QLineEdit* namedBox(QWidget* parent, const QString& name);
QLineEdit* readOnlyBox(QWidget* parent, const QString& name);
// Widens a read-only box so that the whole of its text shows (frame and margins included).
void fitToText(QLineEdit* box);
// A typed date (dd-MM-yyyy) with a calendar to pick from.
QDateEdit* datePicker(QWidget* parent, const QString& name);

} // namespace vantrel
