#include "printing/ScreenHost.h"

#include "app/MDIForm1.h"
#include "app/Screens.h"

#include <QMdiArea>

namespace vantrel {

PrintingHost& printingHost() {
    static PrintingHost host{
        [](QWidget* w) { Screens::showChild(w); },
        [] {
            if (MDIForm1* main = MDIForm1::existing()) return main->mdiArea()->viewport()->size();
            return QSize(1000, 700);
        }};
    return host;
}

} // namespace vantrel
