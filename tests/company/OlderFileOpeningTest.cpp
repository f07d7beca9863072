// A busy clinic's older file opened for the first time: the book index it lacks is sorted over years
// of lines and written in one step the engine does not break into, yet the window keeps painting all
// along: the work runs on a worker while the window's thread paints from its own timer.
#include "CompanyFixture.h"

#include "books/MonthTotals.h"
#include "company/CompanyRegister.h"
#include "platform/Database.h"
#include "ui/InputHold.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>

using namespace vantrel;

namespace {

const QString kBookIndex =
    QStringLiteral("ix_Ledger_AccountID_EntryDate_VoucherID_ON5_DC_Amount1_TranType_OT5_OM6_ShortNarration_AccountName_Amount");

// A window that asks to be painted every 10 ms and notes the longest stretch between two paints.
class PaintClock : public QWidget {
public:
    PaintClock() {
        resize(120, 40);
        connect(&ticks_, &QTimer::timeout, this, [this] { update(); });
    }
    void startTiming() {
        longest_ = 0;
        since_.start();
        ticks_.start(10);
    }
    qint64 stopTiming() {
        ticks_.stop();
        longest_ = std::max(longest_, since_.elapsed());
        return longest_;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::white);
        if (!since_.isValid()) return;
        longest_ = std::max(longest_, since_.restart());
    }

private:
    QTimer ticks_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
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
    // Large enough that the engine's longest single steps (the index's sort, the month totals'
    // grouping, the commit) take well over a tenth of a second.
    makeOlderBusyFile(companyDatabaseFile(folder), 100000);

    PaintClock window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.startTiming();
    {
        // As the company list opens it: the windows held, painting between the steps of the work.
        const InputHold hold;
        openCompany(folder, RegisterDb, PackageDb, [] { InputHold::pulse(); });
    }
    const qint64 longest = window.stopTiming();

    EXPECT_LT(longest, 100) << "the window stood unpainted for " << longest << " ms";
    ASSERT_TRUE(CompanyDb.isOpen());
    EXPECT_TRUE(CompanyDb.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ?"), {kBookIndex}).isValid());
    EXPECT_EQ(CompanyDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Ledger")).toInt(), 100000);
    EXPECT_TRUE(keepsMonthTotals(CompanyDb));
}
