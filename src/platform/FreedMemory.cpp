#include "platform/FreedMemory.h"

#include <QFile>

#include <malloc.h>
#include <unistd.h>

namespace vantrel {

void keepFreedMemory() {
    // Up to 128 MiB freed at the top of the heap stays there, so a window that reads its book again
    // takes the same pages back instead of a page fault a page: a four-year cash book holds its lines
    // twice while it lays them into their list (tens of MiB), and with 64 MiB kept each of its reads
    // gave the memory back and faulted it in anew, slowest when other programs were at work. A
    // window's close gives it back (giveBackFreedMemory). Each growth asks for 16 MiB more, which
    // costs only address space until used. Peak memory is unchanged: it counts pages in use.
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
    // Fixing the trim threshold stops glibc raising its mmap threshold as it learns, so every block
    // over 128 KiB (a long book's list) would be mapped afresh and faulted in page by page on each
    // read. Blocks up to 32 MiB come from the heap instead; larger ones are still given back.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    // Each arena keeps its own freed top: one per thread that ever allocated (up to eight a core)
    // kept hundreds of MiB resident for tens in use. Threads share a few.
    mallopt(M_ARENA_MAX, 4);
}

namespace {

// Bytes of the process in memory that are its own (not shared file pages).
long long ownResident() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> pages = statm.readLine().split(' ');
    return pages.size() > 2 ? (pages[1].toLongLong() - pages[2].toLongLong()) * sysconf(_SC_PAGESIZE) : 0;
}

long long held() {
    const struct mallinfo2 m = mallinfo2();
    return (long long)(m.uordblks + m.hblkhd);
}

} // namespace

void giveBackFreedMemory() {
    // A pass walks every arena and stops the window's thread 5-10 ms even when little was freed (over
    // 100 ms after a day's windows), and the next window faults the pages back in. It is made only once
    // the process has grown or freed more than a window's working pages since the last pass: what is
    // kept stays within that of what is in use.
    constexpr long long Slack = 8 << 20;
    static long long residentThen = 0, heldThen = 0;
    const long long residentNow = ownResident(), heldNow = held();
    if (residentThen && residentNow - residentThen < Slack && heldThen - heldNow < Slack) return;
    malloc_trim(0);
    residentThen = ownResident();
    heldThen = heldNow;
}

} // namespace vantrel
