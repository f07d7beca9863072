#pragma once
// Texts of a long list kept end to end in a few large blocks. A year's register holds hundreds of
// thousands of short texts: one allocation each (and one free each when the list goes) costs more
// than reading them. A text never moves once added, so its view stays good while the pool lives.
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <compare>
#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace vantrel {

namespace pool_blocks {
// Lists take their memory in blocks of this size. Freed blocks are kept for the next list (up to a
// limit): memory handed back to the system costs a page fault per page when the next list takes it.
constexpr std::size_t kBytes = 64 * 1024;
void* take();
void give(void* block) noexcept;
struct Give {
    void operator()(void* block) const noexcept { give(block); }
};
using Block = std::unique_ptr<void, Give>;
} // namespace pool_blocks

class TextPool {
public:
    TextPool() = default;
    // A pool moved from is empty: it never adds into the block it gave away.
    TextPool(TextPool&& other) noexcept { *this = std::move(other); }
    TextPool& operator=(TextPool&& other) noexcept {
        if (this != &other) {
            blocks_ = std::exchange(other.blocks_, {});
            large_ = std::exchange(other.large_, {});
            next_ = std::exchange(other.next_, nullptr);
            left_ = std::exchange(other.left_, 0);
        }
        return *this;
    }
    TextPool(const TextPool&) = delete;
    TextPool& operator=(const TextPool&) = delete;

    // A null text stays null (a view of nothing); an empty one stays empty but not null.
    QStringView add(QStringView text);
    QStringView addUtf8(QByteArrayView utf8);

private:
    char16_t* room(qsizetype size);
    std::vector<pool_blocks::Block> blocks_;
    std::vector<std::unique_ptr<char16_t[]>> large_;  // texts longer than a block
    char16_t* next_ = nullptr;
    qsizetype left_ = 0;
};

// The rows of a long list with the pool that holds their texts: rows carry QStringView members into
// the pool, so the list moves whole; a copy takes its texts anew. Rows sit in blocks that never move
// either: a year's rows regrown into ever larger fresh memory cost more than reading them.
template <class Row>
class PooledRows {
    static_assert(std::is_trivially_destructible_v<Row>, "a pooled row holds views and plain values only");
    static constexpr std::size_t kPerBlock = pool_blocks::kBytes / sizeof(Row);

public:
    using value_type = Row;

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Row;
        using difference_type = std::ptrdiff_t;
        using pointer = const Row*;
        using reference = const Row&;
        const_iterator() = default;
        const_iterator(const PooledRows* list, std::size_t at) : list_(list), at_(at) {}
        const Row& operator*() const { return (*list_)[at_]; }
        const Row* operator->() const { return &(*list_)[at_]; }
        const Row& operator[](difference_type n) const { return (*list_)[at_ + n]; }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++at_;
            return before;
        }
        const_iterator& operator--() {
            --at_;
            return *this;
        }
        const_iterator operator--(int) {
            const_iterator before = *this;
            --at_;
            return before;
        }
        const_iterator& operator+=(difference_type n) {
            at_ += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n) {
            at_ -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.at_) - static_cast<difference_type>(b.at_);
        }
        bool operator==(const const_iterator& other) const { return at_ == other.at_; }
        auto operator<=>(const const_iterator& other) const { return at_ <=> other.at_; }
        std::size_t index() const { return at_; }

    private:
        const PooledRows* list_ = nullptr;
        std::size_t at_ = 0;
    };

    PooledRows() = default;
    // A list moved from is empty.
    PooledRows(PooledRows&& other) noexcept { *this = std::move(other); }
    PooledRows& operator=(PooledRows&& other) noexcept {
        if (this != &other) {
            blocks_ = std::exchange(other.blocks_, {});
            size_ = std::exchange(other.size_, 0);
            texts_ = std::move(other.texts_);
        }
        return *this;
    }
    // A copy holds its texts in a pool of its own (Row::keepTextsIn), so it outlives the list it was
    // made from. Only rows that can keep their texts elsewhere are copied.
    PooledRows(const PooledRows& other) {
        for (const Row& row : other) push_back(row);
    }
    PooledRows& operator=(const PooledRows& other) {
        if (this != &other) *this = PooledRows(other);
        return *this;
    }

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const Row& operator[](std::size_t i) const { return static_cast<const Row*>(blocks_[i / kPerBlock].get())[i % kPerBlock]; }
    Row& operator[](std::size_t i) { return static_cast<Row*>(blocks_[i / kPerBlock].get())[i % kPerBlock]; }
    const Row& front() const { return (*this)[0]; }
    const Row& back() const { return (*this)[size_ - 1]; }

    // A fresh row at the end, every member at its default.
    Row& add() {
        if (size_ % kPerBlock == 0) blocks_.emplace_back(pool_blocks::take());
        Row* row = new (static_cast<Row*>(blocks_.back().get()) + size_ % kPerBlock) Row();
        ++size_;
        return *row;
    }
    // A copy of `row` at the end, or before `at`: its texts are copied into the pool (Row::keepTextsIn),
    // so the list holds no view of the caller's texts.
    void push_back(const Row& row) {
        Row& added = add();
        added = row;
        added.keepTextsIn(texts_);
    }
    const_iterator insert(const_iterator at, const Row& row) {
        push_back(row);
        const Row kept = back();
        for (std::size_t i = size_ - 1; i > at.index(); --i) (*this)[i] = (*this)[i - 1];
        (*this)[at.index()] = kept;
        return at;
    }
    TextPool& texts() { return texts_; }

private:
    std::vector<pool_blocks::Block> blocks_;
    std::size_t size_ = 0;
    TextPool texts_;
};

} // namespace vantrel
