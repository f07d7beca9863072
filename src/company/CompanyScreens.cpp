#include "company/CompanyScreens.h"

namespace vantrel {

void showScreen(QWidget* w) {
    if (CompanyScreenHooks::showWindow) return CompanyScreenHooks::showWindow(w);
    w->show();
    w->raise();
}

} // namespace vantrel
