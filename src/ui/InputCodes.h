#pragma once
// The numbers that key and mouse events carry to the screens: the classic virtual-key codes, the
// button bits (1 left, 2 right, 4 middle) and the shift bits (1 Shift, 2 Ctrl, 4 Alt).

#include <Qt>

namespace vantrel {

// 0 for a key that has no code of its own (punctuation types a character instead).
int virtualKey(int qtKey);
int mouseButtonCode(Qt::MouseButton button);
int mouseButtonsCode(Qt::MouseButtons buttons);
int shiftMask(Qt::KeyboardModifiers modifiers);

} // namespace vantrel
