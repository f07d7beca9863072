#include "platform/FreedMemory.h"

#include <QCoreApplication>
#include <QTimer>

#include <malloc.h>

namespace vantrel {

void keepFreedMemory() {
    // Up to 64 MiB freed at the top of the heap stays there; each growth asks for 16 MiB more, which
    // costs only address space until used. Peak memory is unchanged: it counts pages in use.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
    // Fixing the trim threshold stops glibc raising its mmap threshold as it learns, so every block
    // over 128 KiB (a long book's list) would be mapped afresh and faulted in page by page on each
    // read. Blocks up to 32 MiB come from the heap instead; larger ones are still given back.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    // Each arena keeps its own freed top: one per thread that ever allocated (up to eight a core)
    // kept hundreds of MiB resident for tens in use. Threads share a few.
    mallopt(M_ARENA_MAX, 4);
}

void giveBackFreedMemorySoon() {
    static bool pending = false;
    if (pending || !QCoreApplication::instance()) return;
    pending = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        pending = false;
        malloc_trim(0);
    });
}

} // namespace vantrel
