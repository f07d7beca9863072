/*
 * Checks simple interest on a party's account, from the calculation up to the journal posted for
 * it. SetUp gives Kiran Traders a debit opening and one debit line, and calc() runs the
 * calculation on them with the settings under test. The result is a sheet of lines, which
 * interestTotals() sums by tick and interestJournalLines() turns into a party line and an interest
 * line. The screen tests follow the same path: OK calculates, a tick changes the totals, the post
 * link fills the frmPayment window, and saving there writes the ledger.
 */
#include "../accounts/AccountsFixture.h"
#include "Books.h"
#include "DialogScript.h"
#include "EnterWalk.h"
#include "ListReads.h"
#include "Refusal.h"
#include "ScreenDriver.h"

#include "accounts/frmPayment.h"
#include "common/Globals.h"
#include "common/Session.h"
#include "company/SchemaCatalogue.h"
#include "reports/SimpleInterest.h"
#include "reports/Outstanding.h"
#include "reports/frmSimpleInterest.h"
#include "ui/EditGrid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include <map>

using namespace vantrel;

namespace {

// Kiran Traders opens 5000 Dr; one debit of 1000.00 on 20-04-2025; the period is April 2025.
class SimpleInterestTest : public AccountsFixture {
protected:
    // The IDs lie apart from the accounts the tests rely on elsewhere: 1, 990 and 991.
    static constexpr qint64 Kiran = 800, Other = 801;
    const QDate from{2025, 4, 1}, to{2025, 4, 30};
    void SetUp() override {
        AccountsFixture::SetUp();
        Session.LoginUserName = QStringLiteral("admin");
        Session.LoginUserID = QStringLiteral("1");
        Session.LoginUserPosition = QStringLiteral("SUPER USER");
        // The opening is given twice, as an amount with its side and as a signed figure in which
        // credit is negative: 5000 D with 5000 here, 2000 C with -2000 below.
        account(Kiran, QStringLiteral("Kiran Traders"), 16, 5000, QStringLiteral("D"), 5000, 0);
        account(Other, QStringLiteral("Other Party"), 16, 2000, QStringLiteral("C"), -2000, 0);
        // A positive ledger amount is a debit and a negative one a credit. The second row takes
        // the same 1000 off account 1, so voucher 1 sums to zero, as the balance check after the
        // posting needs.
        line(1, Kiran, QStringLiteral("2025-04-20"), 1000);
        line(1, 1, QStringLiteral("2025-04-20"), -1000);
        // The ledger rows alone do not make a voucher that can be opened. The posting test loads
        // voucher 1 for change and needs this row for it.
        db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, EntryDate, TransactionType) VALUES (1, '2025-04-20', 'Journal')"));
    }
    // Fixes the rates at 12 on debits and 6 on credits and leaves the credit grace days empty, so
    // that a test varies only the settings it is about. The period is the fixture's April 2025 for
    // whichever account is given.
    SimpleInterestCalc calc(const char* yearDays, const char* drGrace, bool option, bool lastDate, qint64 id = Kiran) {
        return simpleInterestCalc(db(), id, from, to, interestTermsFromText("12", "6", yearDays, drGrace, "", false), option, lastDate);
    }
};

// Interest is amount x rate / 100 x days / 30. The opening of 5000 at 12 makes 600 per 30 days, so
// its 29 days from 1 to 30 April give 580. The debit of 1000 makes 120 per 30 days, so its 10 days
// give 40.
TEST_F(SimpleInterestTest, EachLineBearsInterestPerThirtyDaysToTheToDate) {
    struct Case {
        const char* what;
        const char* yearDays;
        const char* drGrace;
        bool option;
        bool lastDate;
        std::vector<double> days;
        std::vector<double> interest;
        double debitInterest;
    };
    // Grace days come off the days of each line, even below zero: 15 leaves 29 - 15 = 14 days and
    // 280 on the opening, but 10 - 15 = -5 days and -20 on the line, together 260. Counting the
    // end day adds one day, either to the opening alone (600 + 40) or to both lines (600 + 44).
    const Case cases[] = {
        {"365 days", "365", "", false, true, {29, 10}, {580, 40}, 620},
        {"360 days: the same figures", "360", "", false, true, {29, 10}, {580, 40}, 620},
        {"end day on, on the opening only", "365", "", true, true, {30, 10}, {600, 40}, 640},
        {"end day on, every line", "365", "", true, false, {30, 11}, {600, 44}, 644},
        {"grace days", "365", "15", false, true, {14, -5}, {280, -20}, 260},
        {"a negative grace adds days", "365", "-3", false, true, {32, 13}, {640, 52}, 692},
        {"a fractional grace stays as typed", "365", "2.5", false, true, {26.5, 7.5}, {530, 30}, 560},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SimpleInterestCalc s = calc(c.yearDays, c.drGrace, c.option, c.lastDate);
        // Stops the case here when the count is wrong, since the loop below indexes two lines.
        ASSERT_EQ(s.sheet.lines.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(s.sheet.lines[i].days, c.days[i]);
            EXPECT_DOUBLE_EQ(s.sheet.lines[i].interest, c.interest[i]);
        }
        // With both lines ticked, the sum made from the ticks must agree with the total that the
        // calculation stored in the sheet itself.
        EXPECT_DOUBLE_EQ(interestTotals(s.sheet, {true, true}).debitInterest, c.debitInterest);
        EXPECT_DOUBLE_EQ(s.sheet.debitInterest, c.debitInterest);
    }
    // The running balance ignores ticks; a credit opening takes the credit rate.
    const SimpleInterestCalc base = calc("365", "", false, true);
    // One balance per line, taken after it: the opening of 5000, then 5000 + 1000.
    EXPECT_EQ(base.running, (std::vector<double>{5000, 6000}));
    const SimpleInterestCalc credit = calc("365", "", false, true, Other);
    ASSERT_EQ(credit.sheet.lines.size(), 1u);
    EXPECT_FALSE(credit.sheet.lines[0].isDebit);
    EXPECT_DOUBLE_EQ(credit.sheet.lines[0].interest, 116);  // 2000 at 6 per 30 days for 29 days
    // A From date later than the To date is used as it stands: the opening at From bears interest
    // over the negative days back to To.
    const SimpleInterestCalc reversed =
        simpleInterestCalc(db(), Kiran, to, from, interestTermsFromText("12", "6", "365", "", "", false), false, true);
    // The opening at 30 April already contains the debit of the 20th, so it is 6000, and no line
    // falls inside the reversed period. Interest is 6000 x 12 / 100 x -29 / 30 = -696.
    ASSERT_EQ(reversed.sheet.lines.size(), 1u);
    EXPECT_EQ(reversed.sheet.lines[0].days, -29);
    EXPECT_DOUBLE_EQ(reversed.sheet.lines[0].interest, -696);
}

// Grace days are read as the rates are: digits of any script are digits, and days that would be
// read as another figure ("1,5" as 1, "1 5" as 15) are refused naming their box.
TEST(InterestTerms, GraceDaysAreReadExactlyOrRefused) {
    // The rows pair a debit and a credit text with either the days read or the refusal expected.
    // An empty text counts as 0 days, a minus sign and a fraction are kept, and "1e9" is cut down
    // to 100000.
    const struct {
        const char* dr;
        const char* cr;
        QString refusal;
        double drDays, crDays;
    } cases[] = {
        {"15", "", {}, 15, 0},
        {"१५", "٥", {}, 15, 5},
        {"-2.5", "1e9", {}, -2.5, 100000},
        {"1,5", "", QStringLiteral("Enter Valid Grace Days (Dr.)"), 0, 0},
        {"", "1 5", QStringLiteral("Enter Valid Grace Days(Cr.)"), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dr) + "|" + c.cr);
        InterestTerms t;
        // refusal() hands back the message of a refused text and an empty string when nothing was
        // refused, so one comparison serves both kinds of case.
        EXPECT_EQ(refusal([&] { t = interestTermsFromText("12", "6", "365", QString::fromUtf8(c.dr), QString::fromUtf8(c.cr), false); }),
                  c.refusal);
        // A refused text leaves t without values that were read, so there are no days to compare.
        if (!c.refusal.isEmpty()) continue;
        EXPECT_EQ(t.debitGraceDays, c.drDays);
        EXPECT_EQ(t.creditGraceDays, c.crDays);
    }
}

TEST_F(SimpleInterestTest, InterestScreensAndTheOutstandingListOpenAnAccountAlike) {
    // The signed opening where it was written, else the opening as entered with its side.
    struct Case {
        qint64 id;
        const char* name;
        QVariant opBal, dc, opBal1;
        double opening;
    };
    // A signed opening of 0 counts as not written, so 300 D gives 300. A signed -200 wins over the
    // entered 999 D, and an amount without a side is taken as a credit, so 50 gives -50.
    const Case cases[] = {
        {810, "Entered Credit", 500, "C", QVariant(), -500},
        {811, "Entered Debit", 300, "D", 0, 300},
        {812, "Signed Opening", 999, "D", -200, -200},
        {813, "No Side", 50, QVariant(), QVariant(), -50},
    };
    for (const Case& c : cases) account(c.id, QString::fromLatin1(c.name), 16, c.opBal, c.dc, c.opBal1);
    // Receivables and payables come from two separate calls and are gathered in one map, because
    // the accounts under test lie on both sides.
    std::map<qint64, double> listed;
    for (OutstandingSide side : {OutstandingSide::Receivable, OutstandingSide::Payable})
        for (const OutstandingParty& p : outstandingList(db(), side, Book::Main, from, {})) listed[p.accountId] = p.balance;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(accountLedger(db(), c.id, LedgerPeriod(from, to, Book::Both)).opening, c.opening);
        // An interest line holds a positive amount and a side flag, so the sign is put back before
        // it is compared with the signed opening.
        const InterestLine open = calc("365", "", false, true, c.id).sheet.lines.front();
        EXPECT_DOUBLE_EQ(open.isDebit ? open.amount : -open.amount, c.opening);
        // A party missing from both lists would read as 0 here and fail, since none of the
        // expected openings is 0.
        EXPECT_DOUBLE_EQ(listed[c.id], c.opening);
    }
}

// The extra last argument of line() marks the row as one of the second book. The receipt of 20
// March lowers the opening to 5000 - 500 = 4500, and the one of 25 April becomes a credit line of
// 300. The balance then runs 4500, 5500, 5200.
TEST_F(SimpleInterestTest, SecondBookRowsCountLikeAnyOther) {
    // A second-book receipt before the period moves the opening; one inside it is a line of its own.
    line(2, Kiran, QStringLiteral("2025-03-20"), -500, 1);
    line(3, Kiran, QStringLiteral("2025-04-25"), -300, 1);
    const SimpleInterestCalc s = calc("365", "", false, true);
    ASSERT_EQ(s.sheet.lines.size(), 3u);
    EXPECT_DOUBLE_EQ(s.sheet.lines[0].amount, 4500);
    EXPECT_FALSE(s.sheet.lines[2].isDebit);
    EXPECT_DOUBLE_EQ(s.sheet.lines[2].amount, 300);
    EXPECT_EQ(s.running, (std::vector<double>{4500, 5500, 5200}));
}

// The ticks are matched to the sheet's lines by position, first the opening and then the debit.
// With only the second ticked, the ledger is 1000, the interest 40 and the sum 1040.
TEST_F(SimpleInterestTest, TotalsCoverTheTickedLinesOnly) {
    const SimpleInterestCalc s = calc("365", "", false, true);
    struct Case {
        std::vector<bool> ticked;
        const char* ledger;
        const char* net;
        const char* withInterest;
        bool any;
    };
    // A zero total is written with "Cr.", as only a sum above zero reads "Dr.". The flag any tells
    // nothing ticked apart from ticks that add up to nothing.
    const Case cases[] = {
        {{true, true}, "6000.00 Dr.", "620.00 Dr.", "6620.00 Dr.", true},
        {{true, false}, "5000.00 Dr.", "580.00 Dr.", "5580.00 Dr.", true},
        {{false, true}, "1000.00 Dr.", "40.00 Dr.", "1040.00 Dr.", true},
        {{false, false}, "0.00 Cr.", "0.00 Cr.", "0.00 Cr.", false},
    };
    for (const Case& c : cases) {
        const InterestTotals t = interestTotals(s.sheet, c.ticked);
        EXPECT_EQ(sideText(t.ledger()), QLatin1String(c.ledger));
        EXPECT_EQ(sideText(t.net()), QLatin1String(c.net));
        EXPECT_EQ(sideText(t.withInterest()), QLatin1String(c.withInterest));
        EXPECT_EQ(t.any, c.any);
    }
}

// A positive net means that the party owes interest, so the party is debited and the interest
// income account credited. A negative net swaps the sides and uses the interest expense account.
// Both lines carry the same positive amount, which keeps the voucher balanced.
TEST_F(SimpleInterestTest, JournalLinesTakeTheSideOfTheNetAndAMissingAccountIsNoCurrentRecord) {
    struct Case {
        double net;
        const char* partySide;
        qint64 interestAccount;
        const char* interestSide;
        const char* amount;  // as the voucher screen shows it
    };
    // 0.001 is above zero yet lands on the credit sides. The side therefore has to follow the
    // amount after rounding to the paisa, not the raw figure.
    const Case cases[] = {
        {120, "D", kInterestIncomeAccount, "C", "120"},      // Int. Dr. 150.00 less Int. Cr. 30.00
        {-45.5, "C", kInterestExpenseAccount, "D", "45.5"},  // Int. Cr. 45.50 alone
        {0.001, "C", kInterestExpenseAccount, "D", "0"},     // a nil journal on the credit interest's sides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.net);
        const auto lines = interestJournalLines(db(), Kiran, c.net);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].accountId, Kiran);
        EXPECT_EQ(lines[0].accountName, QStringLiteral("Kiran Traders"));
        EXPECT_EQ(lines[0].dc, QLatin1String(c.partySide));
        EXPECT_EQ(lines[1].accountId, c.interestAccount);
        EXPECT_EQ(lines[1].dc, QLatin1String(c.interestSide));
        EXPECT_DOUBLE_EQ(lines[1].amount, lines[0].amount);
        EXPECT_EQ(interestJournalAmountText(c.net), QLatin1String(c.amount));
    }
    db().exec(QStringLiteral("DELETE FROM Account WHERE AccountID = 991"));
    // The party line does not need the interest account, so it can still be made after 991 is
    // gone. The posting can thus get as far as the party line before it fails.
    EXPECT_EQ(interestPartyLine(db(), Kiran, -10).dc, QStringLiteral("C"));
    try {
        interestAccountLine(db(), -10);
        // Without this the test would pass silently if no error were thrown.
        ADD_FAILURE() << "a missing 991 made a line";
    } catch (const Error& e) {
        // Callers see the error number, and the account's ID in the text tells which account is
        // absent.
        EXPECT_EQ(e.number(), 3021);
        EXPECT_TRUE(e.description().contains(QStringLiteral("991"))) << e.description().toStdString();
    }
}

TEST_F(SimpleInterestTest, ScreenFillsTheVoucherScreenOnceAndItsSavePostsTheJournal) {
    DialogScript boxes;
    auto* w = Screens::get<frmSimpleInterest>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto box = [&](const char* n) { return w->findChild<QLineEdit*>(QLatin1String(n)); };
    // Nothing calculated yet: the posting does nothing.
    emit w->findChild<QLabel*>(QStringLiteral("lblPost"))->linkActivated(QStringLiteral("#"));
    // Not even the voucher window may be created by a post without a calculation.
    EXPECT_EQ(Screens::find(QStringLiteral("frmPayment")), nullptr);

    w->findChild<QComboBox*>(QStringLiteral("cboAccountName"))->setCurrentText(QStringLiteral("Kiran Traders"));
    box("txtInterestRate")->setText(QStringLiteral("12"));
    // A credit rate that is no number does not stop OK. Kiran's lines are both debits, so the
    // figures below do not depend on it.
    box("txtInterestRate1")->setText(QStringLiteral("abc"));
    w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(from);
    w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(to);
    w->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
    auto* lv = w->findChild<QTreeWidget*>(QStringLiteral("lv1"));
    ASSERT_EQ(lv->topLevelItemCount(), 2);
    // Column 9 is the running balance and column 10 the same balance with this line's own
    // interest: 6000 + 40 = 6040, not the 620 of both lines.
    EXPECT_EQ(lv->topLevelItem(1)->text(9), QStringLiteral("6000.00 Dr."));
    EXPECT_EQ(lv->topLevelItem(1)->text(10), QStringLiteral("6040.00 Dr."));
    EXPECT_EQ(box("txtNetInterest")->text(), QStringLiteral("620.00 Dr."));
    // Amounts stand right, the days centred, the balance with interest left.
    for (const auto& [column, side] : {std::pair{4, Qt::AlignRight}, {6, Qt::AlignHCenter}, {7, Qt::AlignRight}, {9, Qt::AlignRight},
                                       {10, Qt::AlignLeft}})
        EXPECT_EQ(Qt::Alignment(lv->topLevelItem(1)->textAlignment(column)) & (Qt::AlignRight | Qt::AlignHCenter),
                  Qt::Alignment(side) & (Qt::AlignRight | Qt::AlignHCenter))
            << column;
    // From here on only the opening is ticked, so the journal posted below is for 580 and not for
    // 620.
    lv->topLevelItem(1)->setCheckState(0, Qt::Unchecked);  // the totals follow the tick
    EXPECT_EQ(box("txtIntDr")->text(), QStringLiteral("580.00"));
    EXPECT_EQ(box("txtTotalDr")->text(), QStringLiteral("5000.00"));

    // What the boxes show after OK does not change the journal: the calculation's account and To date.
    w->findChild<QComboBox*>(QStringLiteral("cboAccountName"))->setCurrentText(QStringLiteral("Other Party"));
    w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(QDate(2025, 5, 31));
    // A voucher open for change on the voucher screen stays as saved: the journal is a new voucher.
    Screens::get<frmPayment>()->LoadJournalVoucherForEdit(1);
    auto* pay = Screens::find<frmPayment>();
    ASSERT_NE(pay, nullptr);
    auto* grid = pay->findChild<EditGrid*>(QStringLiteral("Lvw1"));
    const int loaded = grid->Rows();
    // The window must really hold voucher 1 at this point, otherwise the post would not be tested
    // against a voucher that is open for change.
    ASSERT_GT(loaded, 0);
    // Remembers how many messages were shown so far, so that the check after the second post sees
    // only what the posts themselves add.
    const auto asked = boxes.shown.size();
    emit w->findChild<QLabel*>(QStringLiteral("lblPost"))->linkActivated(QStringLiteral("#"));
    ASSERT_EQ(grid->Rows(), 2);  // a new voucher, not the one opened for change
    // Posted again with nothing typed since: the window starts the journal afresh, without a question.
    emit w->findChild<QLabel*>(QStringLiteral("lblPost"))->linkActivated(QStringLiteral("#"));
    ASSERT_EQ(grid->Rows(), 2);
    EXPECT_EQ(boxes.shown.size(), asked) << "nothing is asked";
    // A narration typed on it is typing: the post asks first, and No keeps the window as it stands.
    auto* narration = pay->findChild<QLineEdit*>(QStringLiteral("txtLongNarration"));
    // Sent as key events, so the window sees typing as it would from a user. That is what makes
    // the next post ask its question.
    QTest::keyClicks(narration, QStringLiteral("Interest to April"));
    QTest::keyClick(narration, Qt::Key_Return);
    // The answer is set before the post because the question is raised while the link is being
    // handled.
    boxes.answer(QMessageBox::No);
    emit w->findChild<QLabel*>(QStringLiteral("lblPost"))->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Do You Want to Cancel Entry?"));
    EXPECT_EQ(narration->text(), QStringLiteral("Interest to April"));
    boxes.answer(QMessageBox::Yes);
    emit w->findChild<QLabel*>(QStringLiteral("lblPost"))->linkActivated(QStringLiteral("#"));
    // Yes throws the typed narration away, and the journal is filled in again from the same
    // calculation.
    EXPECT_TRUE(narration->text().isEmpty());
    ASSERT_EQ(grid->Rows(), 2);
    // Column 0 of the grid is the account ID, 1 the side, 2 the name, 3 the debit amount and 4 the
    // credit amount. The cells are joined so that one comparison covers a whole line.
    EXPECT_EQ(grid->CellText(0, 2) + grid->CellText(0, 1) + grid->CellText(0, 3), QStringLiteral("Kiran TradersD580"));
    EXPECT_EQ(grid->CellText(1, 0) + grid->CellText(1, 1) + grid->CellText(1, 4), QStringLiteral("990C580"));
    // The calculation's To date of 30 April, although the picker has said 31 May since then.
    EXPECT_EQ(pay->findChild<QDateEdit*>(QStringLiteral("dtpDate"))->date(), to);
    EXPECT_EQ(pay->windowTitle(), QStringLiteral("JOURNAL"));

    pay->findChild<QAbstractButton*>(QStringLiteral("cmdSave"))->click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Journal Entry Saved"));
    const qint64 v = count(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher WHERE TransactionType = 'Journal' AND EntryDate = '2025-04-30'"));
    // Voucher 1 is the one that was open for change. A higher number shows that the save made a
    // new voucher instead of writing over it.
    ASSERT_GT(v, 1);
    // The ledger keeps the side in the sign: 580 for the party's debit and -580 for the credit to
    // 990.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Amount1 FROM Ledger WHERE VoucherID = ? AND AccountID = ?"), {v, Kiran}), 580);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Amount1 FROM Ledger WHERE VoucherID = ? AND AccountID = 990"), {v}), -580);
    // The journal opened for change before the post still has its first amount.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Amount1 FROM Ledger WHERE VoucherID = 1 AND AccountID = ?"), {Kiran}), 1000);
    expectBooksBalanced(db());

    // No interest at all: a nil journal, party credit and interest paid debit.
    box("txtInterestRate")->clear();
    // The account box has shown Other Party since the first calculation, so this OK works on that
    // account and no longer on Kiran Traders.
    w->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
    emit w->findChild<QLabel*>(QStringLiteral("lblPost"))->linkActivated(QStringLiteral("#"));
    // A nil journal still fills both lines, so the window never holds half a voucher here.
    ASSERT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->CellText(0, 1) + grid->CellText(1, 0) + grid->CellText(1, 1), QStringLiteral("C991D"));
}

// The account's lines are read off the window's thread, then listed with their interest to the paisa.
TEST_F(SimpleInterestTest, ScreenReadsTheLinesOffTheWindowsThreadAndListsThemToThePaisa) {
    DialogScript boxes;
    auto* w = Screens::get<frmSimpleInterest>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    w->findChild<QComboBox*>(QStringLiteral("cboAccountName"))->setCurrentText(QStringLiteral("Kiran Traders"));
    w->findChild<QLineEdit*>(QStringLiteral("txtInterestRate"))->setText(QStringLiteral("12"));
    w->findChild<QLineEdit*>(QStringLiteral("txtInterestRate1"))->setText(QStringLiteral("6"));
    w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(from);
    w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(to);
    // The expected rows are the list's columns joined by bars: date first, voucher number third,
    // days seventh and the debit interest after them. The opening row leaves the two balance
    // columns empty, while the debit line shows 6000.00 and, with its own 40.00, 6040.00.
    checkListRead(w, "cmdOK", [&] { return listedRows(w, "lv1"); },
                  {QStringLiteral("01-04-2025|||Opening Balance|5000.00||29|580.00|||"),
                   QStringLiteral("20-04-2025||1||1000.00||10|40.00||6000.00 Dr.|6040.00 Dr.")});
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtNetInterest"))->text(), QStringLiteral("620.00 Dr."));
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.lastText().toStdString();
}

// An older file's twins "Kiran Traders": the interest windows read either one picked from the list by
// its own id, where the name names both.
TEST_F(SimpleInterestTest, EitherTwinPickedFromTheListIsReadByItsOwnId) {
    // Same name as Kiran but an opening of 3000 instead of 5000, so the amount listed tells which
    // of the two was read.
    account(802, QStringLiteral("Kiran Traders"), 16, 3000, QStringLiteral("D"), 3000, 0);
    DialogScript boxes;
    auto* w = Screens::get<frmSimpleInterest>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* account = w->findChild<QComboBox*>(QStringLiteral("cboAccountName"));
    w->findChild<QLineEdit*>(QStringLiteral("txtInterestRate"))->setText(QStringLiteral("12"));
    w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(from);
    w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(to);
    // Both twins are picked in turn, so a lookup by name that always landed on the same account
    // would fail one of the passes. The bars around the amount keep it from matching inside a
    // longer figure.
    for (const auto& [twin, opening] : {std::pair{qint64(802), "|3000.00|"}, std::pair{qint64(Kiran), "|5000.00|"}}) {
        SCOPED_TRACE(twin);
        // The entry is found by the ID stored with it, since its text fits both accounts.
        account->setCurrentIndex(account->findData(QVariant::fromValue(twin)));
        ASSERT_EQ(account->currentText(), QStringLiteral("Kiran Traders"));
        w->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
        // The lines arrive some time after the click, and in the second pass the first twin's rows
        // may still be listed. The wait is therefore for the right opening and not just for a list
        // with rows.
        ASSERT_TRUE(QTest::qWaitFor([&] { const QStringList rows = listedRows(w, "lv1"); return !rows.isEmpty() && rows.front().contains(QLatin1String(opening)); }))
            << listedRows(w, "lv1").join(QLatin1Char('/')).toStdString() << boxes.texts().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.lastText().toStdString();
}

// A missing interest account ends the posting in the error box after the party line: that line
// stays in the voucher screen, whose kind, date and totals are left as they were.
TEST_F(SimpleInterestTest, AMissingInterestAccountLeavesThePartyLineAndTheErrorBox) {
    DialogScript boxes;
    auto* w = Screens::get<frmSimpleInterest>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    w->findChild<QComboBox*>(QStringLiteral("cboAccountName"))->setCurrentText(QStringLiteral("Kiran Traders"));
    w->findChild<QLineEdit*>(QStringLiteral("txtInterestRate"))->setText(QStringLiteral("12"));
    w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(from);
    w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(to);
    w->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
    ASSERT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtNetInterest"))->text(), QStringLiteral("620.00 Dr."));
    // Deleted after OK, so the calculation stands and only the posting meets the missing account.
    db().exec(QStringLiteral("DELETE FROM Account WHERE AccountID = 990"));
    // Counted just before the post, so that exactly one new message can be laid to it.
    const auto before = boxes.shown.size();
    emit w->findChild<QLabel*>(QStringLiteral("lblPost"))->linkActivated(QStringLiteral("#"));
    ASSERT_EQ(boxes.shown.size(), before + 1);
    EXPECT_EQ(boxes.shown.last().icon, QMessageBox::Information);
    EXPECT_EQ(boxes.shown.last().title, QString());
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Error 3021\r "))) << boxes.lastText().toStdString();
    auto* pay = Screens::find<frmPayment>();
    ASSERT_NE(pay, nullptr);
    auto* grid = pay->findChild<EditGrid*>(QStringLiteral("Lvw1"));
    // The party line is added before the interest account is looked up, so one row is left behind
    // when that lookup fails.
    ASSERT_EQ(grid->Rows(), 1);
    EXPECT_EQ(grid->CellText(0, 0) + grid->CellText(0, 1) + grid->CellText(0, 3), QStringLiteral("800D620"));
    // The title and date are set after both lines, a point this posting never reaches.
    EXPECT_NE(pay->windowTitle(), QStringLiteral("JOURNAL"));
    EXPECT_NE(pay->findChild<QDateEdit*>(QStringLiteral("dtpDate"))->date(), to);
}

TEST_F(SimpleInterestTest, EnterWalksTheSettingsToOkAndTheDaysCellsPrintAsShown) {
    Session.FYStartYear = QStringLiteral("2025");
    Session.FYEndYear = QStringLiteral("2026");
    // The print takes its heading from this row: the company name comes back as C1 and the TIN as
    // C7.
    db().exec(QStringLiteral("INSERT INTO Company (CompanyName, TINNo) VALUES ('Sunrise Clinic', 'TIN-42')"));
    // Drops whatever register the global still held before a new file is created and opened.
    RegisterDb = Database();
    createDatabase(home.file(QStringLiteral("Rirurizur12.mdb")), QStringLiteral("k"), DbKind::Register);
    RegisterDb = Database::open(home.file(QStringLiteral("Rirurizur12.mdb")), QStringLiteral("k"));
    DialogScript boxes;
    auto* w = Screens::get<frmSimpleInterest>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    // Kiran Traders, 12 % on debits, 15 grace days on debits, April 2025 typed as day and month.
    // A date box is typed into once its text is selected on arrival, as the event loop does before a user's next key.
    auto arrive = [&](const char* box) {
        ASSERT_TRUE(s.focus(QLatin1String(box)));
        QTest::qWait(20);
    };
    // Enter must visit the boxes in just this order, and an empty text passes a box without typing
    // into it. "Kiran" is enough for the account, as the box completes it to the full name, which
    // is checked below.
    EXPECT_EQ(walkEnterOrder(s, w,
                             {{"cboAccountName", "Kiran"}, {"txtInterestRate", "12"}, {"txtInterestRate1", "6"}, {"cboYearDays", ""},
                              {"txtGraceDays", "15"}, {"txtGraceDays1", ""}},
                             "txtFromDate"),
              QStringList());
    arrive("txtFromDate");
    // "1.4" is read as day and month, and the year 2025 comes from the financial year in Session.
    EXPECT_EQ(walkEnterOrder(s, w, {{"txtFromDate", "1.4"}}, "txtToDate"), QStringList());
    arrive("txtToDate");
    EXPECT_EQ(walkEnterOrder(s, w, {{"txtToDate", "30.4"}}, "cmdOK"), QStringList());
    EXPECT_EQ(w->findChild<QComboBox*>(QStringLiteral("cboAccountName"))->currentText(), QStringLiteral("Kiran Traders"));
    EXPECT_EQ(w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->date(), from);
    EXPECT_EQ(w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->date(), to);
    // The walk ended on cmdOK, so this Return presses the button and starts the calculation.
    s.press(Qt::Key_Return);
    auto* lv = w->findChild<QTreeWidget*>(QStringLiteral("lv1"));
    // Waits up to two seconds, because the list is filled only after the lines have been read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lv->topLevelItemCount() == 2; }, 2000));
    // The opening's Days cell keeps its grace days (they enter its interest only); the line's does not.
    const QStringList shownDays{lv->topLevelItem(0)->text(6), lv->topLevelItem(1)->text(6)};
    EXPECT_EQ(shownDays, (QStringList{"29", "-5"}));
    // Worked from 29 - 15 = 14 days, although the cell beside it shows 29: 5000 x 12 / 100 x 14 /
    // 30 = 280.
    EXPECT_EQ(lv->topLevelItem(0)->text(7), QStringLiteral("280.00"));
    // The line's 10 - 15 = -5 days bring -20, so the total is 280 - 20 = 260.
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtIntDr"))->text(), QStringLiteral("260.00"));

    w->findChild<QAbstractButton*>(QStringLiteral("cmdPrint"))->click();
    Recordset rs = RegisterDb.query(QStringLiteral("SELECT T3, T6, T7, T13, T16, C1, C7 FROM Printing ORDER BY N1"));
    QStringList staged;
    while (rs.next()) staged << QStringList{rs.text("T3"), rs.text("T6"), rs.text("T7"), rs.text("T13"), rs.text("T16"), rs.text("C1"), rs.text("C7")}.join('|');
    // The days are staged as the list shows them, 29 and -5. The total of 260, the account and the
    // company's details are repeated on both rows, so each row is complete by itself.
    EXPECT_EQ(staged, (QStringList{"Opening Balance|29|280.00|260|Kiran Traders|Sunrise Clinic|TIN-42",
                                   "|-5|-20.00|260|Kiran Traders|Sunrise Clinic|TIN-42"}));
    // Closed and emptied at the end because RegisterDb is global and would otherwise carry this
    // register into the next test.
    RegisterDb.close();
    RegisterDb = Database();
}

} // namespace
