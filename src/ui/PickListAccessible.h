#pragma once
// A drop-down list as a reader hears it: by its caption (its accessible name, else the label tied to
// it), its shown entry as its value and its text. The toolkit's own list speaks its shown entry as
// its name on this desktop, so a list whose caption is not beside it would speak no caption at all.

namespace vantrel {

// Makes the lists' accessible interface known to Qt (once).
void installPickListAccessibility();

} // namespace vantrel
