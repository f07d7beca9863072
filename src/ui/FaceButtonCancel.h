#pragma once
// A window's cancel button: Esc in the window, when nothing there took the key first (the screen's
// own Escape, an open edit, a dropped list), reaches the button as its access key press and clicks
// a command button; a check or option button does nothing. A disabled or hidden cancel button lets
// the key go on. One per window: setting it clears it on the window's other buttons.

namespace vantrel {

class FaceButton;

void setCancelButton(FaceButton* button, bool cancel = true);
bool isCancelButton(const FaceButton* button);

} // namespace vantrel
