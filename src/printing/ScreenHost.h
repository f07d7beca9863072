#pragma once
// How a printing window becomes a child window of the main window: through the screen registry by
// default; tests may put their own.

#include <QSize>
#include <QWidget>
#include <functional>

namespace vantrel {

struct PrintingHost {
    std::function<void(QWidget*)> showChild;
    // The main window's client area, which the preview fills.
    std::function<QSize()> clientSize;
    // The main window's outer height (its frame included); 0 when there is none.
    std::function<int()> mainOuterHeight;
};

PrintingHost& printingHost();

} // namespace vantrel
