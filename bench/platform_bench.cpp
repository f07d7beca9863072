#include <benchmark/benchmark.h>

#include "platform/Database.h"
#include "platform/Numbers.h"

#include <QTemporaryDir>

using namespace vantrel;

// Bound inserts inside one transaction: the cost every document save pays per ledger line.
static void BM_InsertLedgerRows(benchmark::State& state) {
    QTemporaryDir dir;
    Database db = Database::open(dir.filePath(QStringLiteral("b.mdb")), QStringLiteral("k"), true);
    db.execScript(QStringLiteral("CREATE TABLE Ledger (ID INTEGER PRIMARY KEY, AccountID INTEGER, Amount REAL, EntryDate TEXT)"));
    qint64 id = 0;
    for (auto _ : state) {
        Transaction t(db);
        for (int i = 0; i < state.range(0); ++i)
            db.exec(QStringLiteral("INSERT INTO Ledger VALUES (?, ?, ?, ?)"), {++id, i % 50, 100.25, QStringLiteral("2026-04-01")});
        t.commit();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InsertLedgerRows)->Arg(1000);

static void BM_Val(benchmark::State& state) {
    const QString s = QStringLiteral(" 12,345.50 ");
    for (auto _ : state) benchmark::DoNotOptimize(Val(s));
}
BENCHMARK(BM_Val);

BENCHMARK_MAIN();
