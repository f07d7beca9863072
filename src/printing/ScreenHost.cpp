/*
 * Supplies the one shared set of callbacks that link printing windows to the main window, made on
 * first use and returned by reference, so replacing a callback affects later callers too.
 */
#include "printing/ScreenHost.h"

#include "common/Screens.h"

#include <QMdiArea>

namespace vantrel {

PrintingHost& printingHost() {
    static PrintingHost host{
        [](QWidget* w) { Screens::showChild(w); },
        [] {
            if (QMdiArea* area = Screens::mainArea()) return area->viewport()->size();
            return QSize(1000, 700);
        },
        [] {
            QMdiArea* area = Screens::mainArea();
            return area ? area->window()->frameGeometry().height() : 0;
        }};
    return host;
}

} // namespace vantrel
