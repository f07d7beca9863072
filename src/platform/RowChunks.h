#pragma once
// Rows read one at a time whose number is known only once the read ends: gathered in chunks that
// never move, then laid once into a list of exactly their number. A long book's list grown a row at a
// time moves every row at each growth into fresh memory (a page fault a page); counting the rows
// first reads them twice.
//
//   RowChunks<LedgerLine> read;
//   while (rs.next()) read.add() = ...;
//   read.moveInto(ledger.lines);
//
// WrittenOrder keeps the rows of one key in the order they were written while they come in another.
#include <cstddef>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace vantrel {

template <class Row>
class RowChunks {
public:
    // A fresh row at the end.
    Row& add() {
        if (chunks_.empty() || chunks_.back().size() == kPerChunk) {
            chunks_.emplace_back();
            chunks_.back().reserve(kPerChunk);
        }
        ++size_;
        return chunks_.back().emplace_back();
    }
    Row& operator[](std::size_t i) { return chunks_[i / kPerChunk][i % kPerChunk]; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // Moves every row, in order, to the end of `out`, which grows once; this is left empty.
    void moveInto(std::vector<Row>& out) {
        out.reserve(out.size() + size_);
        for (std::vector<Row>& chunk : chunks_) std::move(chunk.begin(), chunk.end(), std::back_inserter(out));
        chunks_.clear();
        size_ = 0;
    }

private:
    static constexpr std::size_t kPerChunk = 4096;
    std::vector<std::vector<Row>> chunks_;
    std::size_t size_ = 0;
};

// Rows read in the order of an index that sorts the rows of one key (a voucher on a day) by other
// columns than the order they were written in (their rowid): each row read is put behind the rows of
// its key written before it, so no sort by the engine is needed.
//
//   if (order.startsRun(key)) before = balance;        // the figures the run starts from
//   Row& r = rows.add(); ...
//   if (const auto first = order.place(rows, key, rowid)) ...take the figures again from *first...
template <class Key>
class WrittenOrder {
public:
    bool startsRun(const Key& key) const { return written_.empty() || !(key == key_); }
    // The row just added under `key`, written as `rowid`, goes in front of the rows of its run written
    // after it. When it moved, the place of the run's first row: the rows from there on stand in
    // another order than they were read.
    template <class Row>
    std::optional<std::size_t> place(RowChunks<Row>& rows, const Key& key, long long rowid) {
        if (startsRun(key)) {
            key_ = key;
            first_ = rows.size() - 1;
            written_.clear();
        }
        std::size_t k = written_.size();
        written_.push_back(rowid);
        if (k == 0 || written_[k - 1] < rowid) return std::nullopt;
        for (; k > 0 && written_[k - 1] > rowid; --k) {
            std::swap(written_[k - 1], written_[k]);
            std::swap(rows[first_ + k - 1], rows[first_ + k]);
        }
        return first_;
    }
    // The next row read starts a run of its own (another account's rows follow).
    void restart() { written_.clear(); }

private:
    Key key_{};
    std::size_t first_ = 0;
    std::vector<long long> written_;
};

} // namespace vantrel
