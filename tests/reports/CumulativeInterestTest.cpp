/*
 * Tests compound interest at three levels: the bare calculation on a table of cases, the window
 * that lists, prints and posts the result, and the posting function called directly. Interest is
 * simple within a period, balance × rate × days / 365 for each stretch of unchanged balance, and
 * is added to the balance when the next period starts. Debit balances use the first rate and give
 * receivable interest, credit balances use the second and give payable. The database tests share
 * one account whose postings fall inside the tested range, so their figures can be worked out by
 * hand from the set-up.
 */
#include "../accounts/AccountsFixture.h"
#include "Books.h"
#include "DialogScript.h"
#include "EnterWalk.h"
#include "ListReads.h"
#include "ScreenDriver.h"

#include "common/Globals.h"
#include "common/Session.h"
#include "company/SchemaCatalogue.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "reports/CumulativeInterest.h"
#include "reports/frmSimpleInterest.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

using namespace vantrel;

namespace {

// Flattens a row into one string, so that a failed comparison shows the whole row and amounts are
// compared as printed, to two decimals, not as raw doubles.
QString rowText(const CumulativeRow& r) {
    return QStringList{typedDate(r.from), typedDate(r.to), QString::number(r.days), money::text(r.balance), money::text(r.receivable),
                       money::text(r.payable), money::text(r.net)}
        .join('|');
}

TEST(CumulativeInterest, PeriodsCompoundTheirInterestOnDailyBalances) {
    const QDate apr1(2025, 4, 1);
    // One run of the calculation and the rows it must give. In those rows the balance is the one
    // at the period's end before its interest, and net is that balance plus receivable less
    // payable.
    struct Case {
        const char* what;
        double opening;
        // Signed amounts by date: a debit is positive, a credit negative.
        std::vector<InterestMovement> moves;
        QDate from, to;
        // Length of a compounding period; the last period may be cut short by the end date.
        int months;
        QStringList rows;  // from|to|days|balance|receivable|payable|net
    };
    // First case traced: 10000 × 12% × 30 / 365 = 98.63, so May starts from 10098.63 and bears
    // 102.92 over 31 days. In the case that changes side, 1000 stands for 10 days at 12% (3.29)
    // and -2000 for 20 days at 6% (6.58), giving -2003.29. From 31 January the periods start on 28
    // February, 31 March and 30 April: each start is counted from the first date, not from the
    // shortened one before it.
    const Case cases[] = {
        {"monthly: each month starts from the last one's balance with its interest", 10000, {}, apr1, {2025, 6, 30}, 1,
         {"01-04-2025|30-04-2025|30|10000.00|98.63|0.00|10098.63", "01-05-2025|31-05-2025|31|10098.63|102.92|0.00|10201.55",
          "01-06-2025|30-06-2025|30|10201.55|100.62|0.00|10302.17"}},
        {"quarterly: one period, no compounding inside it", 10000, {}, apr1, {2025, 6, 30}, 3,
         {"01-04-2025|30-06-2025|91|10000.00|299.18|0.00|10299.18"}},
        {"a credit balance bears the credit rate, payable", -5000, {}, apr1, {2025, 4, 30}, 1,
         {"01-04-2025|30-04-2025|30|-5000.00|0.00|24.66|-5024.66"}},
        {"a debit counts from its own day on", 0, {{{2025, 4, 16}, 3000}}, apr1, {2025, 4, 30}, 1,
         {"01-04-2025|30-04-2025|30|3000.00|14.79|0.00|3014.79"}},
        {"a balance that changes side bears each rate on its own days", 1000, {{{2025, 4, 11}, -3000}}, apr1, {2025, 4, 30}, 1,
         {"01-04-2025|30-04-2025|30|-2000.00|3.29|6.58|-2003.29"}},
        {"movements outside the range are left out", 1000, {{{2025, 3, 31}, 500}, {{2025, 5, 1}, 500}}, apr1, {2025, 4, 30}, 1,
         {"01-04-2025|30-04-2025|30|1000.00|9.86|0.00|1009.86"}},
        {"periods counted from a 31st keep to month ends, the last cut at To", 1000, {}, {2025, 1, 31}, {2025, 4, 30}, 1,
         {"31-01-2025|27-02-2025|28|1000.00|9.21|0.00|1009.21", "28-02-2025|30-03-2025|31|1009.21|10.29|0.00|1019.50",
          "31-03-2025|29-04-2025|30|1019.50|10.06|0.00|1029.56", "30-04-2025|30-04-2025|1|1029.56|0.34|0.00|1029.90"}},
        {"half yearly cut at To", 1000, {}, apr1, {2025, 5, 15}, 6, {"01-04-2025|15-05-2025|45|1000.00|14.79|0.00|1014.79"}},
        {"one day", 36500, {}, apr1, apr1, 12, {"01-04-2025|01-04-2025|1|36500.00|12.00|0.00|36512.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList got;
        // The last argument holds the debit rate, the credit rate and the months in a period.
        for (const CumulativeRow& r : cumulativeRows(c.opening, c.moves, c.from, c.to, {12, 6, c.months})) got << rowText(r);
        EXPECT_EQ(got, c.rows);
    }
    // Nil rates bear nothing; a range that ends before it starts, a rate below 0 or no period are refused.
    for (const CumulativeRow& r : cumulativeRows(5000, {}, apr1, {2025, 6, 30}, {0, 0, 1})) EXPECT_EQ(r.net, 5000);
    // Here the range runs backwards, from 1 May to 1 April; the next two calls have a good range
    // and fail on the rate and on the period instead.
    EXPECT_THROW(cumulativeRows(0, {}, {2025, 5, 1}, apr1, {12, 6, 1}), InterestRefused);
    EXPECT_THROW(cumulativeRows(0, {}, apr1, {2025, 5, 1}, {-1, 6, 1}), InterestRefused);
    EXPECT_THROW(cumulativeRows(0, {}, apr1, {2025, 5, 1}, {12, 6, 0}), InterestRefused);
    // A name that is not a known period gives 0, the same month count that the calculation has
    // just refused.
    EXPECT_EQ((QList<int>{interestPeriodMonths("Monthly"), interestPeriodMonths("Quarterly"), interestPeriodMonths("Half Yearly"),
                          interestPeriodMonths("Yearly"), interestPeriodMonths("Weekly")}),
              (QList<int>{1, 3, 6, 12, 0}));
}

// Kiran Traders opens 5000 Dr and takes a debit of 1000.00 on 20-04-2025; a receipt of 300.00 of the
// second book on 10-05-2025.
class CumulativeInterestTest : public AccountsFixture {
protected:
    static constexpr qint64 Kiran = 800;
    void SetUp() override {
        AccountsFixture::SetUp();
        Session.LoginUserName = QStringLiteral("admin");
        Session.LoginUserID = QStringLiteral("1");
        Session.LoginUserPosition = QStringLiteral("SUPER USER");
        Session.FYStartYear = QStringLiteral("2025");
        Session.FYEndYear = QStringLiteral("2026");
        // Opens on the debit side, so the first days of April bear the 12% rate used in the tests.
        account(Kiran, QStringLiteral("Kiran Traders"), 16, 5000, QStringLiteral("D"), 5000, 0);
        line(1, Kiran, QStringLiteral("2025-04-20"), 1000);
        // Cash, account 1, takes the other side of each posting so that the books balance, which
        // the tests check after posting interest.
        line(1, 1, QStringLiteral("2025-04-20"), -1000);
        // The last argument puts this receipt in the second book. The interest must still count
        // it, or May would not fall to 5752.93.
        line(2, Kiran, QStringLiteral("2025-05-10"), -300, 1);
        line(2, 1, QStringLiteral("2025-05-10"), 300, 1);
        // Voucher headers for the ledger lines above. The date of the later one, 10-05-2025, is
        // what the window offers in both date boxes when it opens.
        db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, EntryDate, TransactionType) VALUES (1, '2025-04-20', 'Journal'),"
                                 " (2, '2025-05-10', 'Receipt')"));
        // The company name is expected on the printed rows.
        db().exec(QStringLiteral("INSERT INTO Company (CompanyName, TINNo) VALUES ('Sunrise Clinic', 'TIN-42')"));
        RegisterDb = Database();
        createDatabase(home.file(QStringLiteral("Rirurizur12.mdb")), QStringLiteral("k"), DbKind::Register);
        // Printing stages its rows in the register, so the window test needs a real one with the
        // Printing table.
        RegisterDb = Database::open(home.file(QStringLiteral("Rirurizur12.mdb")), QStringLiteral("k"));
    }
    void TearDown() override {
        // The register was opened by this class, so it is closed and its handle emptied here,
        // before the base class takes down the rest.
        RegisterDb.close();
        RegisterDb = Database();
        AccountsFixture::TearDown();
    }
};

TEST_F(CumulativeInterestTest, WindowCalculatesPrintsAndPostsTheInterestOnce) {
    DialogScript boxes;
    auto* w = Screens::get<frmIntrestCalculation>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto box = [&](const char* n) { return w->findChild<QLineEdit*>(QLatin1String(n)); };
    // The posting label acts through its link, the buttons by a click.
    auto click = [&](const char* n) {
        if (auto* label = w->findChild<QLabel*>(QLatin1String(n))) emit label->linkActivated(QStringLiteral("#"));
        else w->findChild<QAbstractButton*>(QLatin1String(n))->click();
    };
    auto* lv = w->findChild<QTreeWidget*>(QStringLiteral("lv1"));
    // Opening state: Monthly, both dates on the latest voucher, nothing listed; print and post wait for OK.
    EXPECT_EQ(w->findChild<QComboBox*>(QStringLiteral("cboPeriod"))->currentText(), QStringLiteral("Monthly"));
    EXPECT_EQ(box("txtFromDate")->text() + ' ' + box("txtToDate")->text(), QStringLiteral("10-05-2025 10-05-2025"));
    // With nothing calculated yet, posting must do nothing at all, not even show a message.
    click("lblPost");
    EXPECT_EQ(boxes.texts(), QStringList());

    // A user's walk: the account by its first letters, the rates, the period, a day and month typed into each date.
    auto arrive = [&](const char* b) {
        // A failed assertion leaves just this lambda; the test itself goes on with the next step.
        ASSERT_TRUE(s.focus(QLatin1String(b)));
        QTest::qWait(20);  // the text is selected on arrival
    };
    // The walk gives back an empty list when Enter moved through the fields as expected and ended
    // on the named one.
    EXPECT_EQ(walkEnterOrder(s, w, {{"cboAccountName", "Kiran"}}, "txtInterestRate"), QStringList());
    box("txtInterestRate")->setText(QStringLiteral("12"));
    box("txtInterestRate1")->setText(QStringLiteral("6"));
    arrive("txtFromDate");
    // Day and month are enough: 1.4 becomes 01-04-2025, as the listed rows show further down.
    EXPECT_EQ(walkEnterOrder(s, w, {{"txtFromDate", "1.4"}}, "txtToDate"), QStringList());
    arrive("txtToDate");
    EXPECT_EQ(walkEnterOrder(s, w, {{"txtToDate", "31.5"}}, "cmdOK"), QStringList());
    s.press(Qt::Key_Return);
    // The rows arrive after the key press has returned, so the test waits up to two seconds for
    // both months before reading the list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lv->topLevelItemCount() == 2; }, 2000));
    // April: 5000 for 19 days and 6000 for 11; May: 6052.93 for 9 days and 5752.93 for 22 (the second book counts).
    QStringList shown;
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < 6; ++c) cells << lv->topLevelItem(i)->text(c);
        shown << cells.join('|');
    }
    // April bears 31.23 on 5000 and 21.70 on 6000, together 52.93. May starts from 6052.93, loses
    // the 300 on the 10th and bears 59.52. The first column shows the balance before interest, the
    // last one after it.
    EXPECT_EQ(shown, (QStringList{"6000.00 Dr.|01-04-2025|30-04-2025|30|52.93 Dr.|6052.93 Dr.",
                                  "5752.93 Dr.|01-05-2025|31-05-2025|31|59.52 Dr.|5812.45 Dr."}));
    // The receivable total is 52.93 + 59.52; no day had a credit balance, so nothing is payable.
    EXPECT_EQ(box("txtIntrestReceivable")->text() + ' ' + box("txtIntrestPayble")->text(), QStringLiteral("112.45 0.00"));

    click("cmdPrint");
    Recordset rs = RegisterDb.query(QStringLiteral("SELECT N1, T1, T2, T3, T4, T5, T6, T11, T12, T16, T17, T18, T20, C1 FROM Printing ORDER BY N1"));
    QStringList staged;
    while (rs.next()) {
        QStringList cells;
        // The 14 here must match the number of columns in the query above.
        for (int c = 0; c < 14; ++c) cells << rs.text(c);
        staged << cells.join('|');
    }
    // The totals, account, range, rate, period and company repeat on both rows; the first seven
    // columns are the row's own.
    EXPECT_EQ(staged, (QStringList{
                          "1|6000.00 Dr.|01-04-2025|30-04-2025|30|52.93 Dr.|6052.93 Dr.|112.45|0.00|Kiran Traders|From : 01-04-2025 To 31-05-2025|12|Monthly|Sunrise Clinic",
                          "2|5752.93 Dr.|01-05-2025|31-05-2025|31|59.52 Dr.|5812.45 Dr.|112.45|0.00|Kiran Traders|From : 01-04-2025 To 31-05-2025|12|Monthly|Sunrise Clinic"}));

    // Posting asks first; No writes nothing, Yes posts one journal dated To, and a second post is refused.
    const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM Voucher"));
    // The answer serves one question. The next click has none prepared, and its question is taken
    // as Yes.
    boxes.answer(QMessageBox::No);
    click("lblPost");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), before);
    click("lblPost");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Journal Entry Saved"));
    // The set-up's own journal is dated 20-04-2025, so the date filter leaves it out; an identity
    // above 2 shows that the voucher is new.
    const qint64 v = count(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher WHERE TransactionType = 'Journal' AND EntryDate = '2025-05-31'"));
    ASSERT_GT(v, 2);
    Recordset posted = db().query(QStringLiteral("SELECT AccountID, Amount1 FROM Ledger WHERE VoucherID = ? ORDER BY Amount1 DESC"), {v});
    QStringList lines;
    while (posted.next()) lines << posted.text(0) + ' ' + money::text(posted.number(1));
    // One journal carries the total of both months: the customer is debited with 112.45 and
    // account 990 credited.
    EXPECT_EQ(lines, (QStringList{"800 112.45", "990 -112.45"}));
    click("lblPost");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("The interest of Kiran Traders from 01-04-2025 To 31-05-2025 is already posted."));
    // Exactly one voucher more than before, after one No, one Yes and one refused repeat.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), before + 1);
    expectBooksBalanced(db());
}

// The periods are read off the window's thread, then listed with their interest to the paisa.
TEST_F(CumulativeInterestTest, WindowReadsThePeriodsOffTheWindowsThread) {
    DialogScript boxes;
    auto* w = Screens::get<frmIntrestCalculation>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    // The fields are set directly here; the test above already covers typing and the Enter order.
    w->findChild<QComboBox*>(QStringLiteral("cboAccountName"))->setCurrentText(QStringLiteral("Kiran Traders"));
    w->findChild<QLineEdit*>(QStringLiteral("txtInterestRate"))->setText(QStringLiteral("12"));
    w->findChild<QLineEdit*>(QStringLiteral("txtInterestRate1"))->setText(QStringLiteral("6"));
    w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(QDate(2025, 4, 1));
    w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(QDate(2025, 5, 31));
    checkListRead(w, "cmdOK", [&] { return listedRows(w, "lv1"); },
                  {QStringLiteral("6000.00 Dr.|01-04-2025|30-04-2025|30|52.93 Dr.|6052.93 Dr."),
                   QStringLiteral("5752.93 Dr.|01-05-2025|31-05-2025|31|59.52 Dr.|5812.45 Dr.")});
    // No message may appear during the read; if one does, its text is printed with the failure.
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.lastText().toStdString();
}

TEST_F(CumulativeInterestTest, JournalCarriesEachSideAgainstItsOwnAccountAndRefusesNil) {
    // April at 12% on debit days and 6% on credit days: the balance turns credit on 21-04.
    line(3, Kiran, QStringLiteral("2025-04-21"), -9000);
    // The matching cash debit of the receipt keeps voucher 3 balanced.
    line(3, 1, QStringLiteral("2025-04-21"), 9000);
    db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, EntryDate, TransactionType) VALUES (3, '2025-04-21', 'Receipt')"));
    const CumulativeInterest c = cumulativeInterest(db(), Kiran, {2025, 4, 1}, {2025, 4, 30}, QStringLiteral("Monthly"), 12, 6);
    ASSERT_EQ(c.rows.size(), 1u);
    // The balance is 5000 for 19 days, 6000 for one day and -3000 for 10. The debit days give
    // 101000 × 12% / 365 = 33.21 and the credit days 30000 × 6% / 365 = 4.93, so the net is -3000
    // + 33.21 - 4.93 = -2971.72.
    EXPECT_EQ(rowText(c.rows[0]), QStringLiteral("01-04-2025|30-04-2025|30|-3000.00|33.21|4.93|-2971.72"));
    postCumulativeInterest(db(), c, loggedInUser());
    Recordset rs = db().query(QStringLiteral("SELECT AccountID, Amount1, ShortNarration FROM Ledger WHERE VoucherID > 3 ORDER BY AccountID, Amount1"));
    QStringList lines;
    while (rs.next()) lines << rs.text(0) + ' ' + money::text(rs.number(1)) + ' ' + rs.text(2);
    // The two sides are posted in full, not netted to 28.28: receivable 33.21 goes against account
    // 990 and payable 4.93 against 991.
    EXPECT_EQ(lines, (QStringList{"800 -4.93 Cumulative Interest 01-04-2025 To 30-04-2025", "800 33.21 Cumulative Interest 01-04-2025 To 30-04-2025",
                                  "990 -33.21 Cumulative Interest 01-04-2025 To 30-04-2025", "991 4.93 Cumulative Interest 01-04-2025 To 30-04-2025"}));
    expectBooksBalanced(db());

    // The balance is not zero in May, but nil rates leave no interest to post.
    const CumulativeInterest nil = cumulativeInterest(db(), Kiran, {2025, 5, 1}, {2025, 5, 31}, QStringLiteral("Monthly"), 0, 0);
    EXPECT_THROW(postCumulativeInterest(db(), nil, loggedInUser()), InterestRefused);
    db().exec(QStringLiteral("DELETE FROM Account WHERE AccountID = 991"));
    // The balance stays in credit through May, so the interest is all payable and its journal
    // needs the deleted account 991. The calculation itself still works; the posting is what
    // refuses.
    const CumulativeInterest payable = cumulativeInterest(db(), Kiran, {2025, 5, 1}, {2025, 5, 31}, QStringLiteral("Monthly"), 12, 6);
    const qint64 vouchers = count(QStringLiteral("SELECT COUNT(*) FROM Voucher"));
    EXPECT_THROW(postCumulativeInterest(db(), payable, loggedInUser()), InterestRefused);
    // The refusal must come without leaving a voucher behind.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), vouchers);
}

} // namespace
