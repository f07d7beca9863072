/*
 * Supplies the blocks behind pooled lists and copies texts into them as UTF-16. Non-empty texts
 * get their space from room, which cuts consecutive pieces off the current block and takes another
 * from a process-wide free list when the rest is too short. That list has a lock; a pool has none,
 * so two threads must not add to one pool at once.
 */
#include "platform/TextPool.h"

#include <cstring>
#include <mutex>

namespace vantrel {

namespace pool_blocks {

namespace {

constexpr std::size_t kKept = 512;  // 32 MB: a few year-long lists

struct Cache {
    std::mutex lock;
    std::vector<void*> free;
};

// Never destroyed: a list living in a static may give its blocks back during exit.
Cache& cache() {
    static Cache* c = new Cache;
    return *c;
}

} // namespace

void* take() {
    Cache& c = cache();
    {
        const std::lock_guard<std::mutex> hold(c.lock);
        if (!c.free.empty()) {
            void* block = c.free.back();
            c.free.pop_back();
            return block;
        }
    }
    // Allocated after the lock is released, so other threads need not wait for it.
    return ::operator new(kBytes);
}

void give(void* block) noexcept {
    if (!block) return;
    Cache& c = cache();
    {
        const std::lock_guard<std::mutex> hold(c.lock);
        if (c.free.size() < kKept) {
            c.free.push_back(block);
            return;
        }
    }
    ::operator delete(block);
}

} // namespace pool_blocks

char16_t* TextPool::room(qsizetype size) {
    constexpr qsizetype kChars = qsizetype(pool_blocks::kBytes / sizeof(char16_t));
    // A text over 32768 units (65536 bytes / 2) gets its own array; the current block stays open.
    if (size > kChars) return large_.emplace_back(std::make_unique_for_overwrite<char16_t[]>(std::size_t(size))).get();
    // The old block's tail stays unused: with 10 units left, a text of 12 opens a new block,
    // leaving 32756.
    if (size > left_) {
        blocks_.emplace_back(pool_blocks::take());
        next_ = static_cast<char16_t*>(blocks_.back().get());
        left_ = kChars;
    }
    char16_t* at = next_;
    next_ += size;
    left_ -= size;
    return at;
}

QStringView TextPool::add(QStringView text) {
    if (text.isNull()) return {};
    // The literal gives a non-null view of length zero without touching the pool.
    if (text.isEmpty()) return QStringView(u"");
    char16_t* at = room(text.size());
    std::memcpy(at, text.utf16(), std::size_t(text.size()) * sizeof(char16_t));
    return QStringView(at, text.size());
}

QStringView TextPool::addUtf8(QByteArrayView utf8) {
    if (utf8.isNull()) return {};
    if (utf8.isEmpty()) return QStringView(u"");
    const qsizetype n = utf8.size();
    const char* p = utf8.data();
    bool ascii = true;
    for (qsizetype i = 0; i < n; ++i) ascii &= static_cast<unsigned char>(p[i]) < 0x80;
    // Beyond ASCII, bytes and UTF-16 units differ in number ("é" is two bytes, one unit), so
    // decoding comes first.
    if (!ascii) return add(QString::fromUtf8(utf8));
    // Plain ASCII widens unit for unit, straight into the pool.
    char16_t* at = room(n);
    for (qsizetype i = 0; i < n; ++i) at[i] = static_cast<unsigned char>(p[i]);
    return QStringView(at, n);
}

} // namespace vantrel
