// The day book of a month and of the year put on the screen's list, at the three sizes of the same
// clinic: the read, the fill of the list and the first paint of its view, against the least raw
// work that gives the same lines, in the same run (ratio = ours / raw). Counters beside it: the fill
// and paint alone, the same lines made into tree items as the list was once filled (items_ms), and
// the memory each way keeps once filled (rows_kb, items_kb). Arg 0 is the number of visits in the file.
#include <benchmark/benchmark.h>

#include "ClinicYear.h"

#include "common/RowsList.h"
#include "platform/Database.h"
#include "platform/Dates.h"
#include "reports/DayBook.h"
#include "reports/DayBookScreens.h"
#include "reports/frmDayBook.h"

#include <QApplication>
#include <QTreeWidget>
#include <sqlcipher/sqlite3.h>

#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>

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

// The least raw work behind the day book's lines: the period's lines in book order, every column read.
void rawDayBook(sqlite3* raw, const QDate& from, const QDate& to) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw,
                       "SELECT VoucherID, EntryDate, TranType, AccountName, Amount, DC FROM Ledger WHERE EntryDate >= ?1"
                       " AND EntryDate < ?2 ORDER BY EntryDate, VoucherID, DC, rowid",
                       -1, &st, nullptr);
    const QByteArray a = isoDate(from).toUtf8(), b = isoDate(to.addDays(1)).toUtf8();
    sqlite3_bind_text(st, 1, a.constData(), static_cast<int>(a.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < 6; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
    sqlite3_finalize(st);
}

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
    const auto reference = [&] { rawDayBook(c.raw, f.from, f.to); };
    ours();
    reference();
    std::vector<double> o, r, onlyFill;
    for (auto _ : state) {
        r.push_back(secondsOf(reference, 1));
        o.push_back(secondsOf(ours, 1));
        DayBookResult book = loadDayBook(c.db, f);
        onlyFill.push_back(secondsOf([&] { fill(std::move(book)); }, 1));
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
    QApplication app(argc, argv);
    return runYearBenchmarks(argc, argv);
}
