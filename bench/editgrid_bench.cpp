// The grid with a year's worth of rows: filling it with painting held, repainting the visible
// page, sorting it, editing a cell and deleting rows; beside each, the same work on QTableView
// with a minimal model of its own, and the ratios of the two printed at the end.
#include <benchmark/benchmark.h>

#include "platform/PointNotation.h"
#include "ui/EditGrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace vantrel;

namespace {

constexpr int kRows = 100000;

std::unique_ptr<EditGrid> columns() {
    auto g = std::make_unique<EditGrid>();
    g->resize(900, 600);
    g->show();
    g->Clear();
    g->AddColumn(QStringLiteral("No."), 700, 6, GridType::Number);
    g->AddColumn(QStringLiteral("Patient"), 2500);
    g->AddColumn(QStringLiteral("Date"), 1300, 5, GridType::Date);
    g->AddColumn(QStringLiteral("Amount"), 1300, 6, GridType::Number, QStringLiteral("0.00"));
    g->AddColumn(QStringLiteral("Remarks"), 2500);
    g->setShowRowNumbers(true);
    g->setTotalsLineShow(true);
    // A screen that shows the amount's total reads it: from then on that column's total runs
    // with every row added, changed or taken out (the reference keeps none).
    benchmark::DoNotOptimize(g->TotalsCol(3));
    return g;
}

QString rowText(int i) {
    return QString::number(i + 1) + QLatin1Char('\t') + QStringLiteral("Patient %1").arg(i % 977) + QLatin1Char('\t')
        + QStringLiteral("%1-04-2026").arg(1 + i % 28, 2, 10, QLatin1Char('0')) + QLatin1Char('\t')
        + QString::number(100 + (i * 37) % 5000) + QStringLiteral(".50\tOPD visit");
}

const QStringList& rowTexts() {
    static const QStringList texts = [] {
        QStringList t;
        t.reserve(kRows);
        for (int i = 0; i < kRows; ++i) t << rowText(i);
        return t;
    }();
    return texts;
}

void fill(EditGrid& g) {
    for (const QString& row : rowTexts()) g.AddItem(row);
}

// The reference: the fewest lines a table model holding the same texts needs.
template <size_t N>
class RowsOf : public QAbstractTableModel {
public:
    std::vector<std::array<QString, N>> rows;
    int rowCount(const QModelIndex& = {}) const override { return int(rows.size()); }
    int columnCount(const QModelIndex& = {}) const override { return int(N); }
    QVariant data(const QModelIndex& i, int role) const override {
        if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
        return rows[size_t(i.row())][size_t(i.column())];
    }
    bool setData(const QModelIndex& i, const QVariant& v, int role) override {
        if (role != Qt::EditRole) return false;
        rows[size_t(i.row())][size_t(i.column())] = v.toString();
        emit dataChanged(i, i);
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override {
        return QAbstractTableModel::flags(i) | Qt::ItemIsEditable;
    }
    void sort(int column, Qt::SortOrder order) override {
        emit layoutAboutToBeChanged();
        std::vector<double> keys(rows.size());
        std::vector<int> idx(rows.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            keys[r] = rows[r][size_t(column)].toDouble();
            idx[r] = int(r);
        }
        std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) {
            return order == Qt::AscendingOrder ? keys[size_t(a)] < keys[size_t(b)] : keys[size_t(a)] > keys[size_t(b)];
        });
        std::vector<std::array<QString, N>> sorted;
        sorted.reserve(rows.size());
        for (int i : idx) sorted.push_back(std::move(rows[size_t(i)]));
        rows.swap(sorted);
        emit layoutChanged();
    }
    void removeMarked(const std::vector<char>& marked) {
        this->beginResetModel();
        size_t kept = 0;
        for (size_t r = 0; r < rows.size(); ++r)
            if (!marked[r]) rows[kept++] = std::move(rows[r]);
        rows.resize(kept);
        this->endResetModel();
    }
    void append(const QString& line) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        std::array<QString, N> r;
        for (size_t c = 0; c < N && c < size_t(parts.size()); ++c) r[c] = parts[qsizetype(c)];
        this->beginInsertRows({}, int(rows.size()), int(rows.size()));
        rows.push_back(std::move(r));
        this->endInsertRows();
    }
};
using Rows = RowsOf<5>;

// The view lays itself out on the next turn of the event loop; the grid lays out at once. The
// reference runs that deferred layout where it is timed, so that both sides do the same work.
class View : public QTableView {
public:
    using QTableView::executeDelayedItemsLayout;
};

struct Table {
    Rows model;
    View view;
    Table() {
        view.resize(900, 600);
        view.setModel(&model);
        view.show();
        QApplication::processEvents();
    }
    // Rows as tall and columns as wide as the grid's: both paint the same cells.
    void matchCells(const EditGrid& g) {
        QHeaderView* rows = view.verticalHeader();
        rows->setMinimumSectionSize(g.DefaultRowHeight());
        rows->setDefaultSectionSize(g.DefaultRowHeight());
        for (int c = 0; c < g.Cols(); ++c) view.horizontalHeader()->resizeSection(c, g.model().ColumnTable[size_t(c)].WidthPx);
    }
};

std::unique_ptr<Table> filledTable(const EditGrid* like = nullptr) {
    auto t = std::make_unique<Table>();
    if (like) t->matchCells(*like);
    for (const QString& row : rowTexts()) t->model.append(row);
    t->view.executeDelayedItemsLayout();
    return t;
}

// A grid filled as the repaint benchmarks fill theirs, for the reference to take its measures from.
std::unique_ptr<EditGrid> filledGrid(bool fitted) {
    auto g = columns();
    fill(*g);
    g->setRedraw(true);
    if (fitted) g->ColForceFit();
    return g;
}

} // namespace

// The first fill of a process pays the system for fresh pages (dear on this virtual machine);
// each side fills once untimed first, so that neither is charged for the heap the other grew.
static void BM_AddItem100k(benchmark::State& state) {
    rowTexts();
    {
        auto g = columns();
        fill(*g);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto g = columns();
        state.ResumeTiming();
        fill(*g);
        g->setRedraw(true);
        g->ColForceFit();
        benchmark::DoNotOptimize(g->Rows());
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_AddItem100k)->Unit(benchmark::kMillisecond);

// Each side lays the page out again and paints the whole widget (headers, row numbers, cells,
// bars) into a picture of the same size.
static void BM_FullRepaint100k(benchmark::State& state) {
    auto g = filledGrid(true);
    for (auto _ : state) {
        g->Refresh();
        benchmark::DoNotOptimize(g->grab());
    }
}
BENCHMARK(BM_FullRepaint100k)->Unit(benchmark::kMillisecond);

// The bar is moved as the user moves it; then the widget is painted into a picture.
static void BM_ScrollPage100k(benchmark::State& state) {
    auto g = filledGrid(false);
    QScrollBar* bar = g->verticalScrollBar();
    int top = 0;
    for (auto _ : state) {
        top = (top + 25) % (bar->maximum() + 1);
        bar->setValue(top);
        benchmark::DoNotOptimize(g->grab());
    }
}
BENCHMARK(BM_ScrollPage100k)->Unit(benchmark::kMillisecond);

static void BM_AddRowPaintingOn100k(benchmark::State& state) {
    // Painting on: every row added lays the page out and sizes the bars.
    auto g = columns();
    fill(*g);
    g->setRedraw(true);
    int i = 0;
    for (auto _ : state) g->AddItem(rowTexts()[(i++) % kRows]);
}
BENCHMARK(BM_AddRowPaintingOn100k)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// Rows added between two turns of the event loop: the grid lays out after each, the reference
// once at the end, when its deferred layout runs.
constexpr int kBatch = 100;

static void BM_AddRowBatchPaintingOn100k(benchmark::State& state) {
    auto g = columns();
    fill(*g);
    g->setRedraw(true);
    int i = 0;
    for (auto _ : state)
        for (int n = 0; n < kBatch; ++n) g->AddItem(rowTexts()[(i++) % kRows]);
}
BENCHMARK(BM_AddRowBatchPaintingOn100k)->Unit(benchmark::kMicrosecond)->Iterations(20);

static void BM_SortNumbers100k(benchmark::State& state) {
    auto g = columns();
    fill(*g);
    g->setRedraw(true);
    int type = 2;
    for (auto _ : state) {
        g->Sort(3, type);
        type = type == 2 ? 1 : 2;
    }
}
BENCHMARK(BM_SortNumbers100k)->Unit(benchmark::kMillisecond);

static void BM_SortEqualKeys100k(benchmark::State& state) {
    // Every key the same, or only two values: no worse than random keys.
    auto g = columns();
    for (int i = 0; i < kRows; ++i)
        g->AddItem(QStringLiteral("%1\tP\t01-04-2026\t%2\tx").arg(state.range(0) == 1 ? 7 : i % 2).arg(i));
    g->setRedraw(true);
    int type = 2;
    for (auto _ : state) {
        g->Sort(0, type);
        type = type == 2 ? 1 : 2;
    }
}
BENCHMARK(BM_SortEqualKeys100k)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

static void BM_TypeAndCommit100k(benchmark::State& state) {
    auto g = columns();
    fill(*g);
    g->setRedraw(true);
    g->setAllowEdit(true);
    int row = 0;
    for (auto _ : state) {
        row = (row + 7919) % kRows;
        g->ForceCellEdit(row, 3);
        g->EditBox()->setText(QString::number(row));
        g->UpdateCell(false);
    }
}
BENCHMARK(BM_TypeAndCommit100k)->Unit(benchmark::kMicrosecond);

static void BM_DeleteEveryOtherRow100k(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto g = columns();
        fill(*g);
        g->setRedraw(true);
        g->setMultiSelect(1);
        for (int r = 0; r < kRows; r += 2) g->setRowSelected(r, true);
        state.ResumeTiming();
        g->DeleteSelected();
        benchmark::DoNotOptimize(g->Rows());
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteEveryOtherRow100k)->Unit(benchmark::kMillisecond)->Iterations(2);

// ---- the reference -----------------------------------------------------------------------------

static void BM_QTableView_Fill100k(benchmark::State& state) {
    rowTexts();
    filledTable();
    for (auto _ : state) {
        auto t = filledTable();
        t->view.resizeColumnsToContents();
        t->view.executeDelayedItemsLayout();
        benchmark::DoNotOptimize(t->model.rowCount());
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_QTableView_Fill100k)->Unit(benchmark::kMillisecond);

static void BM_QTableView_FullRepaint100k(benchmark::State& state) {
    auto t = filledTable(filledGrid(true).get());
    for (auto _ : state) {
        t->view.doItemsLayout();
        benchmark::DoNotOptimize(t->view.grab());
    }
}
BENCHMARK(BM_QTableView_FullRepaint100k)->Unit(benchmark::kMillisecond);

static void BM_QTableView_ScrollPage100k(benchmark::State& state) {
    auto t = filledTable(filledGrid(false).get());
    QScrollBar* bar = t->view.verticalScrollBar();
    int top = 0;
    for (auto _ : state) {
        top = (top + 25) % (bar->maximum() + 1);
        bar->setValue(top);
        benchmark::DoNotOptimize(t->view.grab());
    }
}
BENCHMARK(BM_QTableView_ScrollPage100k)->Unit(benchmark::kMillisecond);

static void BM_QTableView_AddRow100k(benchmark::State& state) {
    auto t = filledTable();
    int i = 0;
    // The layout it defers is left pending, as the grid leaves its drawing.
    for (auto _ : state) t->model.append(rowTexts()[(i++) % kRows]);
}
BENCHMARK(BM_QTableView_AddRow100k)->Unit(benchmark::kMicrosecond)->Iterations(2000);

static void BM_QTableView_AddRowBatch100k(benchmark::State& state) {
    auto t = filledTable();
    int i = 0;
    for (auto _ : state) {
        for (int n = 0; n < kBatch; ++n) t->model.append(rowTexts()[(i++) % kRows]);
        t->view.executeDelayedItemsLayout();
    }
}
BENCHMARK(BM_QTableView_AddRowBatch100k)->Unit(benchmark::kMicrosecond)->Iterations(20);

static void BM_QTableView_DeleteEveryOtherRow100k(benchmark::State& state) {
    // The fewest lines that take out many rows at once: one compaction inside a model reset.
    for (auto _ : state) {
        state.PauseTiming();
        auto t = filledTable();
        std::vector<char> selected(t->model.rows.size(), 0);
        for (size_t r = 0; r < selected.size(); r += 2) selected[r] = 1;
        state.ResumeTiming();
        t->model.removeMarked(selected);
        t->view.executeDelayedItemsLayout();
        benchmark::DoNotOptimize(t->model.rowCount());
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_QTableView_DeleteEveryOtherRow100k)->Unit(benchmark::kMillisecond)->Iterations(2);

static void BM_QTableView_Sort100k(benchmark::State& state) {
    auto t = filledTable();
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        t->model.sort(3, order);
        t->view.executeDelayedItemsLayout();
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
}
BENCHMARK(BM_QTableView_Sort100k)->Unit(benchmark::kMillisecond);

static void BM_QTableView_TypeAndCommit100k(benchmark::State& state) {
    auto t = filledTable();
    int row = 0;
    for (auto _ : state) {
        row = (row + 7919) % kRows;
        const QModelIndex idx = t->model.index(row, 3);
        t->view.openPersistentEditor(idx);
        auto* editor = qobject_cast<QLineEdit*>(t->view.indexWidget(idx));
        if (editor) {
            editor->setText(QString::number(row));
            t->view.itemDelegate()->setModelData(editor, &t->model, idx);
        }
        t->view.closePersistentEditor(idx);
    }
}
BENCHMARK(BM_QTableView_TypeAndCommit100k)->Unit(benchmark::kMicrosecond);

namespace {

size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// 100,000 rows of eight cells: heap taken by the filled grid and by the filled reference model.
void printMemory() {
    QStringList texts;
    texts.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        texts << rowText(i) + QStringLiteral("\tDr. %1\tWard %2\tB%3").arg(i % 31).arg(i % 12).arg(i);
    size_t grid = 0, table = 0;
    {
        auto g = columns();
        for (const char* caption : {"Doctor", "Ward", "Bill"}) g->AddColumn(QString::fromLatin1(caption), 1200);
        const size_t before = heapInUse();
        // Each row's text is made afresh, as a screen builds it: nothing is shared with the list.
        for (const QString& row : texts) g->AddItem(QString(row.constData(), row.size()));
        g->setRedraw(true);
        g->FlushPaint();
        grid = heapInUse() - before;
    }
    {
        RowsOf<8> model;
        QTableView view;
        view.resize(900, 600);
        view.setModel(&model);
        view.show();
        QApplication::processEvents();
        const size_t before = heapInUse();
        for (const QString& row : texts) model.append(QString(row.constData(), row.size()));
        QApplication::processEvents();
        table = heapInUse() - before;
    }
    std::printf("memory 100k x 8: EditGrid %.1f MB, reference %.1f MB\n", double(grid) / 1048576.0, double(table) / 1048576.0);
    std::printf("ratio %-28s EditGrid / reference = %.2f\n", "memory", double(grid) / double(std::max<size_t>(table, 1)));
}

// Keeps each benchmark's times so that the grid's can be set against the reference's; with
// repetitions the median of them is used.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<double>> times;
    std::map<std::string, std::vector<double>> cpuTimes;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            times[r.benchmark_name()].push_back(r.GetAdjustedRealTime() * timeUnit(r.time_unit));
            cpuTimes[r.benchmark_name()].push_back(r.GetAdjustedCPUTime() * timeUnit(r.time_unit));
        }
        ConsoleReporter::ReportRuns(runs);
    }
    static double median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    static double timeUnit(benchmark::TimeUnit u) {
        switch (u) {
        case benchmark::kNanosecond: return 1e-9;
        case benchmark::kMicrosecond: return 1e-6;
        case benchmark::kMillisecond: return 1e-3;
        default: return 1;
        }
    }
    void printRatio(const char* what, const std::string& ours, const std::string& theirs) const {
        const auto a = times.find(ours), b = times.find(theirs);
        if (a == times.end() || b == times.end() || median(b->second) <= 0) return;
        // CPU time beside wall time: on a busy machine the wall clock also counts waiting.
        const double theirCpu = median(cpuTimes.at(theirs));
        const double cpu = theirCpu > 0 ? median(cpuTimes.at(ours)) / theirCpu : 0;
        std::printf("ratio %-28s EditGrid / reference = %.2f (cpu %.2f)\n", what, median(a->second) / median(b->second), cpu);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    vantrel::PointNotationApp<QApplication> app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("fill", "BM_AddItem100k", "BM_QTableView_Fill100k");
    reporter.printRatio("full repaint", "BM_FullRepaint100k", "BM_QTableView_FullRepaint100k");
    reporter.printRatio("scroll and paint", "BM_ScrollPage100k", "BM_QTableView_ScrollPage100k");
    reporter.printRatio("add a row, painting on", "BM_AddRowPaintingOn100k/iterations:2000",
                        "BM_QTableView_AddRow100k/iterations:2000");
    reporter.printRatio("add 100 rows, then layout", "BM_AddRowBatchPaintingOn100k/iterations:20",
                        "BM_QTableView_AddRowBatch100k/iterations:20");
    reporter.printRatio("sort", "BM_SortNumbers100k", "BM_QTableView_Sort100k");
    reporter.printRatio("type and commit", "BM_TypeAndCommit100k", "BM_QTableView_TypeAndCommit100k");
    reporter.printRatio("delete every other row", "BM_DeleteEveryOtherRow100k/iterations:2",
                        "BM_QTableView_DeleteEveryOtherRow100k/iterations:2");
    reporter.printRatio("sort all equal / random", "BM_SortEqualKeys100k/1", "BM_SortNumbers100k");
    reporter.printRatio("sort two values / random", "BM_SortEqualKeys100k/2", "BM_SortNumbers100k");
    if (qEnvironmentVariableIsEmpty("EDITGRID_BENCH_NO_MEMORY")) printMemory();
    benchmark::Shutdown();
    return 0;
}
