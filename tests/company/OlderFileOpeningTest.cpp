// A busy clinic's older file opened for the first time: the book index it lacks is sorted over years
// of lines in one step the engine does not break into, yet the window keeps painting all along: the
// work runs on a worker while the window's thread paints from its own timer.
#include "CompanyFixture.h"

#include "books/MonthTotals.h"
#include "common/Hooks.h"
#include "company/CompanyRegister.h"
#include "platform/Database.h"
#include "ui/InputHold.h"

#include <QCoreApplication>
#include <sqlcipher/sqlite3.h>
#include <QPainter>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

using namespace vantrel;

namespace {

const QString kBookIndex =
    QStringLiteral("ix_Ledger_AccountID_EntryDate_VoucherID_ON5_DC_Amount1_TranType_OT5_OM6_ShortNarration_AccountName_Amount");

// A window that asks to be painted every 10 ms and counts its paints; another thread may wait until
// it has painted a few more times.
class PaintCounter : public QWidget {
public:
    PaintCounter() {
        resize(120, 40);
        connect(&ticks_, &QTimer::timeout, this, [this] { update(); });
        ticks_.start(10);
    }
    int paints() {
        const std::lock_guard lock(m_);
        return paints_;
    }
    // False when `more` paints did not come before the deadline (the window's thread never got to them).
    bool waitForPaints(int more, std::chrono::seconds guard) {
        std::unique_lock lock(m_);
        const int until = paints_ + more;
        return painted_.wait_for(lock, guard, [&] { return paints_ >= until; });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::white);
        {
            const std::lock_guard lock(m_);
            ++paints_;
        }
        painted_.notify_all();
    }

private:
    QTimer ticks_;
    std::mutex m_;
    std::condition_variable painted_;
    int paints_ = 0;
};

// `lines` ledger lines over four years of a few accounts, as an earlier build kept them: without the
// book index and without month totals.
void makeOlderBusyFile(const QString& file, int lines) {
    Database db = Database::open(file, commonDbPassword());
    Transaction tx(db);
    dropMonthTotals(db);
    db.exec(QStringLiteral("DROP INDEX %1").arg(Database::quoteIdentifier(kBookIndex)));
    db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "INSERT INTO Ledger (VoucherID, EntryDate, AccountID, Amount, DC, Amount1, ON5, TranType, OT5, OM6, "
                           "ShortNarration, AccountName) "
                           "SELECT i / 2 + 1, date('2021-04-01', '+' || (i * 1461 / ?) || ' days'), 1 + i % 7, 100 + i % 900, "
                           "CASE i % 2 WHEN 0 THEN 'D' ELSE 'C' END, CASE i % 2 WHEN 0 THEN 1 ELSE -1 END * (100 + i % 900), 0, "
                           "'OPD Entry', printf('Patient %06d', i / 2), 'Cash', printf('Visit %07d', i / 2), 'Cash' FROM n"),
            {lines, lines});
    tx.commit();
}

} // namespace

TEST_F(CompanyHomeTest, ABusyOlderFilesFirstOpeningKeepsTheWindowPainting) {
    Hooks::set(hook::RegisterDataSource, [](const QVariant&) {});
    const QString folder = dataRoot() + QStringLiteral("/Data 1");
    placeCompany(folder, QStringLiteral("Busy Clinic")).close();
    openCompany(folder, RegisterDb, PackageDb);
    CompanyDb = Database();
    makeOlderBusyFile(companyDatabaseFile(folder), 2000);

    PaintCounter window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The first change of the upgrade stands for an engine step of any length: it is held until the
    // window has painted three times more, which only a window whose thread is free meanwhile does.
    // Work done on the window's own thread is not held (it would wait on itself) and counts nothing.
    std::atomic<bool> held{false}, onWindowThread{false};
    std::atomic<int> paintsWhileHeld{-1};
    Hooks::set(hook::UpgradeStep, [&] {
        if (held.exchange(true)) return;
        if (QThread::currentThread() == window.thread()) {
            onWindowThread = true;
            return;
        }
        const int before = window.paints();
        window.waitForPaints(3, std::chrono::seconds(30));
        paintsWhileHeld = window.paints() - before;
    });
    {
        // As the company list opens it: the windows held, painting between the steps of the work.
        const InputHold hold;
        openCompany(folder, RegisterDb, PackageDb, [] { InputHold::pulse(); });
    }
    Hooks::clear(hook::UpgradeStep);

    EXPECT_TRUE(held);
    EXPECT_FALSE(onWindowThread) << "the upgrade ran on the window's thread";
    EXPECT_GE(paintsWhileHeld.load(), 3) << "the window did not paint while the upgrade's step ran";
    ASSERT_TRUE(CompanyDb.isOpen());
    EXPECT_TRUE(CompanyDb.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ?"), {kBookIndex}).isValid());
    EXPECT_EQ(CompanyDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Ledger")).toInt(), 2000);
    EXPECT_TRUE(keepsMonthTotals(CompanyDb));
}

// An older file with a line no integer of paise holds cannot keep month totals: the opening tries
// them on the worker and goes on without them. The window's thread never tries them again, nor any
// other step: a try reads every line of the years.
TEST_F(CompanyHomeTest, AnOlderFileThatCannotKeepMonthTotalsIsNeverBroughtUpToDateOnTheWindowsThread) {
    Hooks::set(hook::RegisterDataSource, [](const QVariant&) {});
    const QString folder = dataRoot() + QStringLiteral("/Data 1");
    placeCompany(folder, QStringLiteral("Busy Clinic")).close();
    openCompany(folder, RegisterDb, PackageDb);
    CompanyDb = Database();
    makeOlderBusyFile(companyDatabaseFile(folder), 200);
    {
        Database db = Database::open(companyDatabaseFile(folder), commonDbPassword());
        db.exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, AccountID, Amount, DC, Amount1, TranType)"
                               " VALUES (9999, '2024-06-01', 1, 1e17, 'D', 1e17, 'Journal')"));
    }
    std::atomic<int> onWorker{0}, onWindowThread{0};
    Hooks::set(hook::UpgradeStep, [&] { ++(QThread::currentThread() == qApp->thread() ? onWindowThread : onWorker); });
    openCompany(folder, RegisterDb, PackageDb);
    Hooks::clear(hook::UpgradeStep);

    EXPECT_GT(onWorker.load(), 0);
    EXPECT_EQ(onWindowThread.load(), 0) << "a step of the bringing up to date ran on the window's thread";
    ASSERT_TRUE(CompanyDb.isOpen());
    EXPECT_FALSE(keepsMonthTotals(CompanyDb));
    EXPECT_TRUE(CompanyDb.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ?"), {kBookIndex}).isValid());
}

// Another desk has the company open (its log beside the file keeps any open from leaving the file
// stamped clean): the opening reads the file through for its check once, on the worker, and the
// window's thread's own open does not read it through a second time.
TEST_F(CompanyHomeTest, AnOpeningWhileAnotherDeskHasTheCompanyOpenReadsItThroughOnce) {
    Hooks::set(hook::RegisterDataSource, [](const QVariant&) {});
    const QString folder = dataRoot() + QStringLiteral("/Data 1");
    placeCompany(folder, QStringLiteral("Busy Clinic")).close();
    openCompany(folder, RegisterDb, PackageDb);
    CompanyDb = Database();
    makeOlderBusyFile(companyDatabaseFile(folder), 3000);
    Database otherDesk = Database::open(companyDatabaseFile(folder), commonDbPassword());
    otherDesk.exec(QStringLiteral("UPDATE Company SET OM4 = 'saved at the other desk'"));

    openCompany(folder, RegisterDb, PackageDb, [] {});
    ASSERT_TRUE(CompanyDb.isOpen());
    // The pages this connection read from the file since its open.
    int read = 0, highest = 0;
    ASSERT_EQ(sqlite3_db_status(CompanyDb.handle(), SQLITE_DBSTATUS_CACHE_MISS, &read, &highest, 0), SQLITE_OK);
    const int pages = CompanyDb.scalar(QStringLiteral("PRAGMA page_count")).toInt();
    EXPECT_GT(pages, 200);
    EXPECT_LT(read, pages / 4) << "the window's thread read the file through again";
    EXPECT_EQ(CompanyDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Ledger")).toInt(), 3000);
}
