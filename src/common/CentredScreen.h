#pragma once
// Small windows that open in the middle (or at a third) of the main window's client area, not at its
// top-left corner.

class QWidget;

namespace vantrel {

// Each time `screen` is shown anew, its frame (the child window around it) moves to the middle of the
// client area: left = (client width - frame width) / 2, and the same for the top, never above or left
// of the area. It is placed once the opener's turn is over, so a window that widens for its lists as
// it opens is placed at its final width; a frame that widens later stays inside the area.
void centreOnShow(QWidget* screen);
// The same at a third: left = (client width - frame width) / 3, and the same for the top.
void thirdOnShow(QWidget* screen);

} // namespace vantrel
