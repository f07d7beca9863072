// The grid with a year's worth of rows: filling it with painting held, repainting the visible
// page, and sorting it.
#include <benchmark/benchmark.h>

#include "ui/EditGrid.h"

#include <QApplication>

#include <memory>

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

} // namespace

static void BM_AddItem100k(benchmark::State& state) {
    rowTexts();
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

static void BM_FullRepaint100k(benchmark::State& state) {
    auto g = columns();
    fill(*g);
    g->setRedraw(true);
    g->ColForceFit();
    for (auto _ : state) g->Refresh();
}
BENCHMARK(BM_FullRepaint100k)->Unit(benchmark::kMillisecond);

static void BM_ScrollPage100k(benchmark::State& state) {
    auto g = columns();
    fill(*g);
    g->setRedraw(true);
    int top = 0;
    for (auto _ : state) {
        top = (top + 25) % (g->SBMax(1) + 1);
        g->setSBValue(1, top);
        g->PaintGrid(true, false);
    }
}
BENCHMARK(BM_ScrollPage100k)->Unit(benchmark::kMillisecond);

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

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
