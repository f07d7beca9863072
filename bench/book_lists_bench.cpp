// The day book of a month and of the year put on the screen's list, at the three sizes of the same
// clinic: the read, the fill of the list and the first paint of its view, against the least raw
// work from the same read to the same lines painted (the engine's texts kept end to end, a plain view
// over them), in the same run (ratio = ours / raw, in processor time; wall_ratio by the clock).
// Counters beside it: the fill and paint alone, the same lines made into tree items as the list was
// once filled (items_ms), and the memory each way keeps once filled (rows_kb, items_kb). Arg 0 is the
// number of visits in the file.
#include <benchmark/benchmark.h>

#include "platform/PointNotation.h"
#include "ClinicYear.h"

#include "common/RowsList.h"
#include "platform/Database.h"
#include "platform/Dates.h"
#include "reports/DayBook.h"
#include "reports/DayBookScreens.h"
#include "reports/frmDayBook.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QTreeView>
#include <QTreeWidget>
#include <sqlcipher/sqlite3.h>

#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

using namespace vantrel;
using namespace vantrel::bench;

namespace {

struct Clinic {
    Database db;
    sqlite3* raw = nullptr;
    QDate monthStart, monthEnd, yearStart;
    explicit Clinic(const QString& file) {
        db = Database::open(file, clinicYearKey());
        raw = openRawYear(file);
        const QDate first = fromIsoDate(db.scalar(QStringLiteral("SELECT MIN(EntryDate) FROM Ledger")).toString());
        const QDate last = fromIsoDate(db.scalar(QStringLiteral("SELECT MAX(EntryDate) FROM Ledger")).toString());
        monthStart = QDate(last.year(), last.month(), 1);
        monthEnd = monthStart.addMonths(1).addDays(-1);
        yearStart = std::max(first, monthStart.addMonths(-11));
    }
};

// The lines as tree items, the way the book's list was once filled: all items made, then added at once.
void fillList(QTreeWidget* list, std::size_t count, const std::function<QStringList(std::size_t row)>& cells) {
    list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(count));
    for (std::size_t row = 0; row < count; ++row) items << new QTreeWidgetItem(cells(row));
    list->addTopLevelItems(items);
    if (!items.isEmpty()) list->setCurrentItem(items.first());
}

Clinic& clinic(const benchmark::State& state) {
    static std::map<int, std::unique_ptr<Clinic>> files;
    auto& c = files[static_cast<int>(state.range(0))];
    if (!c) c = std::make_unique<Clinic>(clinicYearFile(static_cast<int>(state.range(0))));
    return *c;
}

// The least raw work behind the day book's list: the period's lines in book order, every column read
// as the engine gives its text and kept end to end, and a plain view that makes text only of the
// cells it paints.
class RawDayBook : public QAbstractTableModel {
public:
    static constexpr int kColumns = 6;
    void read(sqlite3* raw, const QDate& from, const QDate& to) {
        beginResetModel();
        bytes_.clear();
        cells_.clear();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw,
                           "SELECT VoucherID, EntryDate, TranType, AccountName, Amount, DC FROM Ledger WHERE EntryDate >= ?1"
                           " AND EntryDate < ?2 ORDER BY EntryDate, VoucherID, DC, rowid",
                           -1, &st, nullptr);
        const QByteArray a = isoDate(from).toUtf8(), b = isoDate(to.addDays(1)).toUtf8();
        sqlite3_bind_text(st, 1, a.constData(), static_cast<int>(a.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < kColumns; ++c) {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                const int n = sqlite3_column_bytes(st, c);
                cells_.push_back({bytes_.size(), n});
                bytes_.append(text, n);
            }
        sqlite3_finalize(st);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(cells_.size() / kColumns); }
    int columnCount(const QModelIndex& = {}) const override { return kColumns; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        const auto& [at, n] = cells_[size_t(index.row()) * kColumns + size_t(index.column())];
        return QString::fromUtf8(bytes_.constData() + at, n);
    }

private:
    QByteArray bytes_;
    std::vector<std::pair<qsizetype, int>> cells_;
};

QString cellOf(const DayBookLine& l, int column) { return frmDayBook::cellText(l, column); }

const std::vector<RowsColumn> kColumns = {{QStringLiteral("ID"), 0},
                                          {QStringLiteral("Date"), 1500},
                                          {QStringLiteral("Type"), 1200, Qt::AlignHCenter},
                                          {QStringLiteral("VoucherID"), 0},
                                          {QStringLiteral("Account"), 4000},
                                          {QStringLiteral("Remarks"), 3500},
                                          {QStringLiteral("Debit"), 2000, Qt::AlignRight},
                                          {QStringLiteral("Credit"), 2000, Qt::AlignRight}};

long residentKb() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// What filling a list keeps, in kB: resident memory after the fill less before it.
long keptKb(const std::function<void()>& fill) {
    malloc_trim(0);
    const long before = residentKb();
    fill();
    return residentKb() - before;
}

void dayBookList(benchmark::State& state, const QDate Clinic::*from) {
    Clinic& c = clinic(state);
    DayBookFilter f;
    f.from = c.*from;
    f.to = c.monthEnd;
    RowsList list(QStringLiteral("Lv1"), kColumns, nullptr);
    list.resize(1000, 600);
    list.setFirstRowCurrent(true);
    DayBookResult shown;
    const auto fill = [&](DayBookResult book) {
        list.clear();
        shown = std::move(book);
        list.setRows(shown.lines.size(), [&shown](std::size_t r, int col) { return cellOf(shown.lines[r], col); });
        benchmark::DoNotOptimize(list.viewport()->grab());  // the first screen of lines painted
    };
    const auto ours = [&] { fill(loadDayBook(c.db, f)); };
    RawDayBook rawLines;
    QTreeView rawList;
    rawList.setRootIsDecorated(false);
    rawList.setUniformRowHeights(true);
    rawList.setModel(&rawLines);
    rawList.resize(1000, 600);
    const auto reference = [&] {
        rawLines.read(c.raw, f.from, f.to);
        benchmark::DoNotOptimize(rawList.viewport()->grab());
    };
    ours();
    reference();
    std::vector<double> o, r, onlyFill, wallO, wallR;
    for (auto _ : state) {
        r.push_back(cpuSecondsOf(reference, 1));
        o.push_back(cpuSecondsOf(ours, 1));
        wallR.push_back(secondsOf(reference, 1));
        wallO.push_back(secondsOf(ours, 1));
        DayBookResult book = loadDayBook(c.db, f);
        onlyFill.push_back(cpuSecondsOf([&] { fill(std::move(book)); }, 1));
    }
    // The same lines as tree items, as the window held them before: texts made per line, then items.
    const DayBookResult book = loadDayBook(c.db, f);
    QTreeWidget items;
    items.setColumnCount(8);
    const double itemsSeconds = secondsOf([&] {
        fillList(&items, book.lines.size(), [&book](std::size_t r) {
            QStringList cells;
            for (int col = 0; col < 8; ++col) cells << cellOf(book.lines[r], col);
            return cells;
        });
    }, 1);
    items.clear();
    list.clear();
    shown = {};
    const long itemsKb = keptKb([&] {
        fillList(&items, book.lines.size(), [&book](std::size_t r) {
            QStringList cells;
            for (int col = 0; col < 8; ++col) cells << cellOf(book.lines[r], col);
            return cells;
        });
    });
    items.clear();
    DayBookResult copy = book;
    const long rowsKb = keptKb([&] { fill(std::move(copy)); });
    state.counters["ms"] = median(o) * 1e3;
    state.counters["ref_ms"] = median(r) * 1e3;
    state.counters["ratio"] = median(o) / median(r);
    state.counters["wall_ratio"] = median(wallO) / median(wallR);
    state.counters["fill_ms"] = median(onlyFill) * 1e3;
    state.counters["items_ms"] = itemsSeconds * 1e3;
    state.counters["lines"] = static_cast<double>(book.lines.size());
    state.counters["rows_kb"] = static_cast<double>(rowsKb);
    state.counters["items_kb"] = static_cast<double>(itemsKb);
}

void BM_DayBookListOfAMonth(benchmark::State& state) { dayBookList(state, &Clinic::monthStart); }
void BM_DayBookListOfAYear(benchmark::State& state) { dayBookList(state, &Clinic::yearStart); }

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(YearVouchers / 4)->Arg(YearVouchers)->Arg(4 * YearVouchers)->Unit(benchmark::kMillisecond)->Iterations(5);
}
BENCHMARK(BM_DayBookListOfAMonth)->Apply(sizes);
BENCHMARK(BM_DayBookListOfAYear)->Apply(sizes);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    vantrel::PointNotationApp<QApplication> app(argc, argv);
    return runYearBenchmarks(argc, argv);
}
