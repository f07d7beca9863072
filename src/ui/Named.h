#pragma once
// A control made with the object name screens and tests find it by.
#include <QLatin1String>

namespace vantrel {

template <class W>
W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace vantrel
