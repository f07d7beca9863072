#pragma once
// How a printing window becomes a child window of the main window. The main window installs its
// own; until then the windows show on their own.

#include <QSize>
#include <QWidget>
#include <functional>

namespace vantrel {

struct PrintingHost {
    std::function<void(QWidget*)> showChild = [](QWidget* w) { w->show(); };
    // The main window's client area, which the preview fills.
    std::function<QSize()> clientSize = [] { return QSize(1000, 700); };
};

inline PrintingHost& printingHost() {
    static PrintingHost host;
    return host;
}

} // namespace vantrel
