#include "platform/FreedMemory.h"

#include <malloc.h>

namespace vantrel {

void keepFreedMemory() {
    // Up to 64 MiB freed at the top of the heap stays there; each growth asks for 16 MiB more, which
    // costs only address space until used. Peak memory is unchanged: it counts pages in use.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
}

} // namespace vantrel
