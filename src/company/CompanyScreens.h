#pragma once
// What the company screens share: key preview with Enter moving the focus, and the hooks through
// which they reach windows of other areas.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QKeyEvent;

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

// Sees every key of `root` and its children before they do; the handler returns true to swallow it.
class KeyPreview : public QObject {
public:
    KeyPreview(QWidget* root, std::function<bool(QObject* target, QKeyEvent* e)> handler);
    // Enter in one of `order` (object names) moves the focus to the following one.
    void setEnterOrder(const QStringList& order);
    void refresh();  // watch children added since

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* root_;
    std::function<bool(QObject*, QKeyEvent*)> handler_;
    QStringList order_;
};

} // namespace vantrel
