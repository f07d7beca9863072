// The patient search of the bill and admission screens, one keystroke at a time over the busy OPD
// year (36,500 visits): the panel's list after a box changes, against the engine reading the same
// first rows on the same connection (ratio) and against the whole list the panel used to fill on
// every keystroke (share_of_whole). First arg 0: every box empty; 1: a name prefix most visits share;
// 2: a name prefix one visit has. Second arg 1: the file as the program makes it; 0: a copy without
// the indexes over the searched columns' folded text (as files were before them).
#include <benchmark/benchmark.h>

#include "platform/PointNotation.h"
#include "ClinicYear.h"
#include "OpdYear.h"

#include "clinic/PatientSearch.h"
#include "opd/OpdVisitSearch.h"
#include "platform/Database.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QLineEdit>
#include <QFile>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace vantrel;
using namespace vantrel::bench;

namespace {

Database& year() {
    static Database db = Database::open(opdYearFile(), opdYearKey());
    return db;
}

Database& yearWithoutFoldedIndexes() {
    static QTemporaryDir dir;
    static Database db = [] {
        const QString file = dir.filePath(QStringLiteral("year.mdb"));
        QFile::copy(opdYearFile(), file);
        Database d = Database::open(file, opdYearKey());
        Recordset rs = d.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE '%\\_namefold' ESCAPE '\\'"));
        QStringList names;
        while (rs.next()) names << rs.text(QStringLiteral("name"));
        for (const QString& n : names) d.exec(QStringLiteral("DROP INDEX %1").arg(Database::quoteIdentifier(n)));
        return d;
    }();
    return db;
}

QString typedName(int arg) {
    switch (arg) {
    case 1: return QStringLiteral("Patient 1");
    case 2: return QStringLiteral("Patient 19999");
    default: return {};
    }
}

// The engine alone: the first page of the same search, every cell read as text.
double rawFirstPage(sqlite3* db, const QString& name) {
    const QByteArray sql = QByteArrayLiteral(
        "SELECT VoucherID, EntryDate, SupplierName, PatientName, city, Age, ContactNo1, DoctorName FROM Voucher"
        " WHERE TransactionType = 'OPD Entry'") +
                           (name.isEmpty() ? QByteArray() : QByteArrayLiteral(" AND PatientName LIKE ?1 ESCAPE '\\'")) +
                           " ORDER BY EntryDate, VchNo, VoucherID LIMIT " + QByteArray::number(PatientSearchPanel::kPageRows + 1);
    const QByteArray pattern = (name + QLatin1Char('%')).toUtf8();
    return secondsOf([&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        if (!name.isEmpty()) sqlite3_bind_text(st, 1, pattern.constData(), int(pattern.size()), SQLITE_STATIC);
        std::size_t bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < 8; ++c) bytes += std::size_t(sqlite3_column_bytes(st, c)) + (sqlite3_column_text(st, c) ? 1 : 0);
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(bytes);
    }, 5);
}

// What a keystroke cost before: every hit of the search read and put in the list.
double wholeList(Database& db, const QString& name) {
    QTreeWidget list;
    list.setColumnCount(8);
    return secondsOf([&] {
        const auto hits = findPatients(db, opdVisitsForBill(), {QString(), name});
        list.clear();
        QList<QTreeWidgetItem*> items;
        items.reserve(int(hits.size()));
        for (const PatientHit& h : hits) items.append(new QTreeWidgetItem(QStringList{QString::number(h.key)} + h.cells));
        list.addTopLevelItems(items);
    });
}

// The OPD bill's panel: its four boxes and seven columns.
PatientSearchPanel* billPanel(Database& db, QWidget* host) {
    auto* panel = new PatientSearchPanel(db, QStringLiteral("fraSearch"), QStringLiteral("PATIENT RECORD"),
                                         {{QStringLiteral("txtSearch(0)"), QStringLiteral("Patient ID")},
                                          {QStringLiteral("txtSearch(1)"), QStringLiteral("Patient Name")},
                                          {QStringLiteral("txtSearch(2)"), QStringLiteral("Gurdian Name")},
                                          {QStringLiteral("txtSearch(3)"), QStringLiteral("Mobile No.")}},
                                         {{QStringLiteral("Date"), 1200},
                                          {QStringLiteral("Patient ID"), 1000},
                                          {QStringLiteral("Patient Name"), 3000},
                                          {QStringLiteral("City"), 1500},
                                          {QStringLiteral("Age"), 600},
                                          {QStringLiteral("Mobile"), 1500},
                                          {QStringLiteral("Doctor Name"), 2500}},
                                         host);
    panel->addMode({{}, {}, opdVisitsForBill(), {}});
    return panel;
}

void BM_PatientSearchKeystroke(benchmark::State& state) {
    Database& db = state.range(1) ? year() : yearWithoutFoldedIndexes();
    const QString name = typedName(int(state.range(0)));
    QWidget host;
    PatientSearchPanel* panel = billPanel(db, &host);
    host.resize(1000, 600);
    panel->open();
    QLineEdit* box = panel->box(1);
    // The keystroke that is timed changes the box to `name` (an empty box is reached with Backspace).
    const QString before = name.isEmpty() ? QStringLiteral("P") : name.chopped(1);
    panel->LvLoadSearch();  // the year's pages read once, as at any desk past its first search
    double seconds = 0;
    for (auto _ : state) {
        {
            const QSignalBlocker quiet(box);
            box->setText(before);
        }
        const Stopwatch w;
        box->setText(name);
        seconds += w.seconds();
    }
    state.counters["rows"] = double(panel->list()->topLevelItemCount());
    reportRatio(state, seconds, rawFirstPage(db.handle(), name));
    const double whole = wholeList(db, name);
    state.counters["whole_ms"] = whole * 1e3;
    state.counters["share_of_whole"] = whole > 0 ? seconds / double(state.iterations()) / whole : 0;
}
BENCHMARK(BM_PatientSearchKeystroke)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

// Scrolling to the end of the year's list a page at a time, against the whole list at once.
void BM_PatientSearchScrollToEnd(benchmark::State& state) {
    Database& db = year();
    QWidget host;
    PatientSearchPanel* panel = billPanel(db, &host);
    panel->LvLoadSearch();
    double seconds = 0;
    for (auto _ : state) {
        const Stopwatch w;
        panel->LvLoadSearch();
        while (!panel->allListed()) panel->fetchMore();
        seconds += w.seconds();
    }
    state.counters["rows"] = double(panel->list()->topLevelItemCount());
    reportRatio(state, seconds, wholeList(db, QString()));
}
BENCHMARK(BM_PatientSearchScrollToEnd)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    vantrel::PointNotationApp<QApplication> app(argc, argv);
    year();  // built before any timing
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
