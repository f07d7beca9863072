// The benchmarks' year builders write through the program's own saves; the books they leave must
// hold to the paisa: every voucher and the whole Ledger sum to exactly 0.00, and the trial balance's
// debit and credit totals agree. A few days of each year here; the full years on demand.
#include "Books.h"
#include "TempHome.h"

#include "ClinicYear.h"
#include "ConsultationYear.h"
#include "IpdYear.h"
#include "OpdYear.h"
#include "QuickEntryYear.h"

#include "company/SchemaCatalogue.h"
#include "platform/Database.h"
#include "reports/FinalAccounts.h"

#include <functional>

using namespace vantrel;

namespace {

void expectYearHolds(Database& db) {
    expectBooksBalanced(db);
    EXPECT_GT(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Ledger")).toLongLong(), 0);
    const QDate end = db.scalar(QStringLiteral("SELECT MAX(EndDate) FROM FinancialYear")).toDate();
    ASSERT_TRUE(end.isValid());
    const finals::TrialBalance trial = finals::closingTrial(db, end);
    EXPECT_EQ(trial.difference, 0.0);
    EXPECT_EQ(trial.totalDr, trial.totalCr);
    EXPECT_GT(trial.totalDr, 0.0);
}

class YearBooksTest : public TempHomeTest {};

} // namespace

TEST_F(YearBooksTest, EveryBuildersBooksHoldToThePaisa) {
    struct Case {
        const char* year;
        std::function<void(Database&)> write;
    };
    const Case cases[] = {
        {"clinic year", [](Database& db) { bench::writeClinicYear(db, 300); }},
        {"clinic year with quick entries",
         [](Database& db) {
             bench::writeClinicYear(db, 300);
             EXPECT_GT(bench::addQuickEntryYear(db, 1), 0);
         }},
        {"OPD year", [](Database& db) { bench::writeOpdYear(db, 2); }},
        {"OPD year with consultations",
         [](Database& db) {
             bench::writeOpdYear(db, 2);
             bench::writeConsultations(db);
         }},
        {"IPD year", [](Database& db) { bench::writeIpdYear(db, 2); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        const QString path = home.file(QStringLiteral("year-%1.mdb").arg(++n));
        createDatabase(path, QStringLiteral("k"), DbKind::Company);
        Database db = Database::open(path, QStringLiteral("k"));
        c.write(db);
        expectYearHolds(db);
    }
}

// The benchmarks' own years, built (or reused) in the temp folder: minutes, so only on demand.
TEST_F(YearBooksTest, BenchmarkYearsHoldToThePaisa) {
    if (qEnvironmentVariableIsEmpty("VANTREL_CHECK_BENCH_YEARS")) GTEST_SKIP() << "set VANTREL_CHECK_BENCH_YEARS=1 to check them";
    const std::pair<QString, QString> years[] = {
        {bench::clinicYearFile(), bench::clinicYearKey()},
        {bench::quickEntryYearFile(), bench::clinicYearKey()},
        {bench::opdYearFile(), bench::opdYearKey()},
        {bench::consultationYearFile(), bench::opdYearKey()},
        {bench::ipdYearFile(), bench::ipdYearKey()},
    };
    for (const auto& [file, key] : years) {
        SCOPED_TRACE(file.toStdString());
        Database db = Database::open(file, key);
        expectYearHolds(db);
    }
}
