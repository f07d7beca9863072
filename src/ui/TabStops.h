#pragma once
// Where Tab stops in a window, as on the desk's platform: in a group of options only at its chosen
// option (the arrow keys move within the group and choose), and a box of several lines hands Tab on
// to the next control rather than typing it.
//
// The program does this for every window as it is shown (common/Application.cpp).

class QWidget;

namespace vantrel {

void setTabStops(QWidget* window);

} // namespace vantrel
