#pragma once
// Rows read one at a time whose number is known only once the read ends: gathered in chunks that
// never move, then laid once into a list of exactly their number. A long book's list grown a row at a
// time moves every row at each growth into fresh memory (a page fault a page); counting the rows
// first reads them twice.
//
//   RowChunks<CashBookLine> read;
//   while (rs.next()) read.add() = ...;
//   read.moveInto(book.lines);
//
// WrittenOrder keeps the rows of one key in the order they were written while they come in another.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

namespace vantrel {

template <class Row>
class RowChunks {
public:
    using value_type = Row;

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
// columns than the order they were written in (their rowid): each run of one key is put in the order
// its rows were written once it has them all, so no sort by the engine is needed. A run is sorted
// once, however long it is and in whatever order it came.
//
//   if (order.startsRun(key)) { settle(); before = balance; }   // settle: the run before ends
//   Row& r = rows.add(); ...
//   order.place(rows, key, rowid);
//   ...
//   settle();                                                    // and the last run at the end
//   // settle: if (const auto first = order.settle(rows)) ...take the figures again from *first...
template <class Key>
class WrittenOrder {
public:
    bool startsRun(const Key& key) const { return written_.empty() || !(key == key_); }
    // Notes the row just added under `key`, written as `rowid`. Rows: RowChunks, or any list of rows
    // that never move with size() and operator[].
    template <class Rows>
    void place(Rows& rows, const Key& key, long long rowid) {
        if (startsRun(key)) {
            key_ = key;
            first_ = rows.size() - 1;
            written_.clear();
            moved_ = false;
        }
        if (!written_.empty() && rowid < written_.back()) moved_ = true;
        written_.push_back(rowid);
    }
    // Ends the run read last (another key's row follows, another account's, or the read is over):
    // its rows, the last ones of `rows`, go in the order they were written. When they came in
    // another, the place of the run's first row: the rows from there on stand in another order than
    // they were read.
    template <class Rows>
    std::optional<std::size_t> settle(Rows& rows) {
        const bool moved = moved_;
        moved_ = false;
        if (!moved) {
            written_.clear();
            return std::nullopt;
        }
        byWriting_.resize(written_.size());
        std::iota(byWriting_.begin(), byWriting_.end(), std::size_t{0});
        std::sort(byWriting_.begin(), byWriting_.end(), [this](std::size_t a, std::size_t b) { return written_[a] < written_[b]; });
        std::vector<typename Rows::value_type> run;
        run.reserve(byWriting_.size());
        for (const std::size_t k : byWriting_) run.push_back(std::move(rows[first_ + k]));
        for (std::size_t k = 0; k < run.size(); ++k) rows[first_ + k] = std::move(run[k]);
        written_.clear();
        return first_;
    }

private:
    Key key_{};
    std::size_t first_ = 0;
    std::vector<long long> written_;
    std::vector<std::size_t> byWriting_;
    bool moved_ = false;
};

} // namespace vantrel
