// The final accounts read the whole file off the window's thread: while OK's read waits for a
// worker the window takes no input, stands through Escape and the window system's close and shows
// what it had; then its grids or lists show the June figures to the paisa, a July voucher left out.
#include "DialogScript.h"
#include "FinalFixture.h"
#include "ListReads.h"
#include "ScreenDriver.h"

#include "common/Screens.h"
#include "platform/Dates.h"
#include "reports/frmAccountsGroupDetails.h"
#include "reports/frmBalanceSheet.h"
#include "reports/frmDepriciation.h"
#include "reports/frmLogBook.h"
#include "reports/frmProfitLoss.h"
#include "reports/frmTradingAccount.h"
#include "reports/frmTrial.h"
#include "ui/FaceButton.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <functional>
#include <utility>

using namespace vantrel;

namespace final_list_reads {

// Posts a small set of books and checks what the final-accounts windows make of them once OK is
// pressed. SetUp writes three accounts and three vouchers through the base fixture, and each test
// opens a window on June 2025, presses OK and compares its rows, joined to text, with figures
// worked out from those postings. The tests then go past the plain read: a refused write, a line
// opened after the pickers moved, and a read that fails. All of them share the one CompanyDb,
// which the base fixture makes anew for each test, so a changed posting here shifts the expected
// rows further down.
class FinalListReadsTest : public FinalFixture {
protected:
    // The base SetUp must run first, since account() and voucher() write through the CompanyDb it
    // opens. The openings are unequal on purpose: 60150 debit against 60000 credit leaves 150,
    // which the trials and the balance sheet must show as a credit line to balance.
    void SetUp() override {
        FinalFixture::SetUp();
        account(500, QStringLiteral("Owner Capital"), 1, 60000, QStringLiteral("C"));
        account(501, QStringLiteral("Bank of Pune"), 12, 60150, QStringLiteral("D"));  // openings differ by 150
        account(502, QStringLiteral("Ravi Patel"), 16);
        // Accounts 3 and 5 come with the catalogue and appear in the expected rows as OPD Fees and
        // Salary. This voucher makes the whole gross profit of 2500.00.
        voucher(d(2025, 6, 2), {{502, 2500}, {3, -2500}});
        // Takes the bank from 60150 to 58949.50 and the net profit from 2500.00 to 1299.50. The
        // half rupee shows up any rounding to whole amounts.
        voucher(d(2025, 6, 10), {{5, 1200.50}, {501, -1200.50}});
        // Were it counted, Ravi Patel would read 3200.00 instead of 2500.00 and OPD Fees the same,
        // so a read that ignores the To date fails on several rows.
        voucher(d(2025, 7, 1), {{502, 700}, {3, -700}});  // after the To date
    }
    // The rows of `lists`, then a line of the boxes and labels `totals`.
    static QStringList shown(QWidget* w, std::initializer_list<const char*> lists, std::initializer_list<const char*> totals) {
        QStringList rows;
        for (const char* list : lists) rows += listedRows(w, list);
        QStringList line;
        for (const char* name : totals) {
            // A missing control gives null, which both casts pass on as null, so a wrong name ends
            // up as "no box" and the name in the compared text instead of crashing the test.
            QWidget* c = w->findChild<QWidget*>(QLatin1String(name));
            if (auto* box = qobject_cast<QLineEdit*>(c)) line << box->text();
            else if (auto* label = qobject_cast<QLabel*>(c)) line << label->text();
            else line << QStringLiteral("no box ") + QLatin1String(name);
        }
        // The totals are joined into one last row, so a single list comparison covers both the
        // lines and the boxes under them.
        rows << line.join(QLatin1Char('|'));
        return rows;
    }
    // Leaves the window ready but unread, so that the caller's OK is the first read. The tick in
    // chkGroups and the pressed view together decide which grid OK fills; the caller must name
    // that same grid.
    static QWidget* trialView(bool grouped, const char* view) {
        QWidget* w = openForJune2025<frmTrial>();
        w->findChild<QCheckBox*>(QStringLiteral("chkGroups"))->setChecked(grouped);
        w->findChild<FaceButton*>(QLatin1String(view))->setValue(true);  // the view pressed, nothing read yet
        return w;
    }
};

TEST_F(FinalListReadsTest, EachStatementReadsOffTheWindowsThreadAndShowsTheFiguresOfItsPeriod) {
    // The total rows carry their indent as part of the caption: 39 spaces, then the words. The
    // rows are compared as exact text, so a change of that padding breaks each grouped total.
    const QString total = QString(39, QLatin1Char(' ')) + QStringLiteral("Group Total : ");
    // The window is made by a function so that it is opened only on its own turn of the loop,
    // after the one before it has been closed.
    struct Case {
        const char* label;
        std::function<QWidget*()> open;
        std::function<QStringList(QWidget*)> shown;
        QStringList rows;
    };
    // The closing trial's debits are 58949.50 + 2500.00 + 1200.50 = 62650.00, its credits 60000.00
    // + 2500.00 and the 150.00 difference, the same sum. The balance sheet meets at 61449.50:
    // 60000.00 + 1299.50 + 150.00 against 58949.50 + 2500.00. The balance sheet has to stay the
    // last case, because the stored balances are checked after the loop.
    const Case cases[] = {
        {"closing trial, grouped", [] { return trialView(true, "cmdClosingTrial"); },
         [](QWidget* w) { return shown(w, {"GridClosingGrouped"}, {"txtTotalDr", "txtTotalCr", "lblDiffrence2"}); },
         {QStringLiteral("Bank Accounts|12|||Group|Bank Accounts"), QStringLiteral("Bank of Pune|501|58949.50||Account|Bank Accounts"),
          total + QStringLiteral("|12|58949.50|0.00|Total|Bank Accounts"),
          QStringLiteral("Capital Account|1|||Group|Capital Account"), QStringLiteral("Owner Capital|500||60000.00|Account|Capital Account"),
          total + QStringLiteral("|1|0.00|60000.00|Total|Capital Account"),
          QStringLiteral("CUSTOMERS|16|||Group|CUSTOMERS"), QStringLiteral("Ravi Patel|502|2500.00||Account|CUSTOMERS"),
          total + QStringLiteral("|16|2500.00|0.00|Total|CUSTOMERS"),
          QStringLiteral("Indirect Expenses|27|||Group|Indirect Expenses"), QStringLiteral("Salary|5|1200.50||Account|Indirect Expenses"),
          total + QStringLiteral("|27|1200.50|0.00|Total|Indirect Expenses"),
          QStringLiteral("Sales Accounts|23|||Group|Sales Accounts"), QStringLiteral("OPD Fees|3||2500.00|Account|Sales Accounts"),
          total + QStringLiteral("|23|0.00|2500.00|Total|Sales Accounts"),
          QStringLiteral("Difference in Op. Balances|||150.00|Account|"), QStringLiteral("|||||"),
          QStringLiteral("62650.00|62650.00|Difference in Op. Balances = 150.00 Cr.")}},
        {"closing trial, alphabetical", [] { return trialView(false, "cmdClosingTrial"); },
         [](QWidget* w) { return shown(w, {"GridClosingAlphabetical"}, {"txtTotalDr1", "txtTotalCr1", "lblDiffrence"}); },
         {QStringLiteral("Bank of Pune|501|58949.50|"), QStringLiteral("OPD Fees|3||2500.00"), QStringLiteral("Owner Capital|500||60000.00"),
          QStringLiteral("Ravi Patel|502|2500.00|"), QStringLiteral("Salary|5|1200.50|"), QStringLiteral("Difference in Op. Balances|||150.00"),
          QStringLiteral("|||"), QStringLiteral("62650.00|62650.00|Difference in Op. Balances = 150.00 Cr.")}},
        {"opening trial", [] { return trialView(false, "cmdOpeningTrial"); },
         [](QWidget* w) { return shown(w, {"GridOpeningAlphabetical"}, {"txtTotalDrOpenAlpha", "txtTotalCrOpenAlpha", "lblDiffrence1"}); },
         {QStringLiteral("Bank of Pune|501|60150.00|"), QStringLiteral("Owner Capital|500||60000.00"),
          QStringLiteral("Difference in Op. Balances|||150.00"), QStringLiteral("|||"),
          QStringLiteral("60150.00|60150.00|Difference in Op. Balances = 150.00 Cr.")}},
        {"trading account", [] { return openForJune2025<frmTradingAccount>(); },
         [](QWidget* w) { return shown(w, {"lv1", "LV2"}, {"txtTotalDr", "txtTotalCr"}); },
         {QStringLiteral("0|Opening Stock|0.00"), QStringLiteral("0|Gross Profit for the Period|2,500.00"), QStringLiteral("3|OPD Fees|2,500.00"),
          QStringLiteral("0|Closing Stock|0.00"), QStringLiteral("2,500.00|2,500.00")}},
        {"profit and loss", [] { return openForJune2025<frmProfitLoss>(); },
         [](QWidget* w) { return shown(w, {"lv1", "LV2"}, {"txtTotalDr", "txtTotalCr"}); },
         {QStringLiteral("5|Salary|1,200.50"), QStringLiteral("0|Net Profit for the Period|1,299.50"),
          QStringLiteral("0|Gross Profit for the Period|2,500.00"), QStringLiteral("2,500.00|2,500.00")}},
        // The year's result from 1 April; the liabilities, then the assets.
        {"balance sheet", [] { return openForJune2025<frmBalanceSheet>(); },
         [](QWidget* w) { return shown(w, {"LV1", "lv2"}, {"txtLiabilitiesTotal", "txtAssetsTotal", "txtNetProfit", "lblDifference"}); },
         {QStringLiteral("1|Capital Account||60000.00|Group"), QStringLiteral("2|     Capital Account|0.00||Account"),
          QStringLiteral("500|     Owner Capital|60000.00||Account"), QStringLiteral("16|Advance From Customers||0.00|Group"),
          QStringLiteral("0|Net Profit for the Period||1299.50|"), QStringLiteral("0|Differcence In Op. Bal||150.00|"),
          QStringLiteral("4|Fixed Assets||0.00|Group"), QStringLiteral("12|Bank Accounts||58949.50|Group"),
          QStringLiteral("501|     Bank of Pune|58949.50||Account"), QStringLiteral("11|Cash-in-hand||0.00|Group"),
          QStringLiteral("16|CUSTOMERS||2500.00|Group"), QStringLiteral("502|     Ravi Patel|2500.00||Account"),
          QStringLiteral("61449.50|61449.50|-1299.5|Diff. In Op. Bal : 150.00")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QWidget* w = c.open();
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        // The rows are handed over as a function, not a value, so that they are taken from the
        // window at the time of the check and not before OK.
        checkListRead(w, "cmdOK", [&] { return c.shown(w); }, c.rows);
        Screens::close(w);
    }
    // The balance sheet's read stored every account's balance as at its To date, where the other
    // screens read it on the window's own connection.
    const std::pair<qint64, double> stored[] = {{500, -60000}, {501, 58949.50}, {502, 2500}, {3, -2500}};
    // Credits are stored as negatives. The amounts 2500 and -2500 also prove that the July voucher
    // was left out of the stored balances, which would otherwise be 3200 and -3200.
    for (const auto& [id, amount] : stored)
        EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT Amount1 FROM Account WHERE AccountID = ?"), {id}).toDouble(), amount) << id;
}

// Another desk holding the file's write lock while the balance sheet stores the balances: the window
// says so, its lists and every stored balance stay as they were; once the lock is gone OK stores them.
TEST_F(FinalListReadsTest, TheBalanceSheetSaysWhenItCannotStoreTheBalances) {
    // account() writes no Amount1, so a balance not yet stored may be NULL; IFNULL gives it a
    // definite text to compare before and after.
    const auto stored = [&] {
        QStringList amounts;
        for (qint64 id : {500, 501, 502})
            amounts << db().scalar(QStringLiteral("SELECT IFNULL(Amount1, 0) FROM Account WHERE AccountID = ?"), {id}).toString();
        return amounts;
    };
    const QStringList before = stored();
    db().setBusyTimeout(50);  // the worker's connection, opened alike, gives up as soon
    DialogScript boxes;
    QWidget* w = openForJune2025<frmBalanceSheet>();
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    // A second connection is needed, as a lock taken on db() itself would not stand for another
    // desk. BEGIN IMMEDIATE takes SQLite's write lock at once, where a plain BEGIN would wait for
    // the first write.
    Database other = Database::open(db().path(), QStringLiteral("k"));
    other.exec(QStringLiteral("BEGIN IMMEDIATE"));
    // The lock is released straight after this call, so the test counts on click() returning only
    // when the whole attempt, with its refused write, is over.
    click(w, "cmdOK");
    other.exec(QStringLiteral("ROLLBACK"));
    ASSERT_EQ(boxes.shown.size(), 1) << "the refused write is said";
    EXPECT_TRUE(listedRows(w, "LV1").isEmpty());
    EXPECT_EQ(stored(), before);

    click(w, "cmdOK");
    // The script keeps the earlier message, so a count still at 1 means that the second OK said
    // nothing.
    EXPECT_EQ(boxes.shown.size(), 1) << boxes.lastText().toStdString();
    EXPECT_FALSE(listedRows(w, "LV1").isEmpty());
    // These are the stored numbers as text, without the two decimals of the lists: 58949.5 here,
    // 58949.50 there.
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("-60000"), QStringLiteral("58949.5"), QStringLiteral("2500")}));
    Screens::close(w);
}

// A liabilities line opens its ledger or its group for the period of the lists shown, as the print
// says it, not for pickers moved since.
TEST_F(FinalListReadsTest, TheBalanceSheetOpensALineForThePeriodItShows) {
    // Without registered screens a line would only bring up a message that its screen is not
    // available, and there would be no window whose dates could be read.
    registerBookScreens();
    DialogScript boxes;
    QWidget* w = openForJune2025<frmBalanceSheet>();
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    click(w, "cmdOK");
    // OK is not pressed after these two changes, so the lists still hold June while the pickers
    // say July. An opened window dated in July would have taken its period from the pickers.
    child<QDateEdit>(w, "dtpFromDate")->setDate(d(2025, 7, 1));
    child<QDateEdit>(w, "dtpToDate")->setDate(d(2025, 7, 31));
    struct Line {
        const char* label;
        const char* key;
        std::function<QWidget*()> opened;
        std::vector<std::pair<const char*, QDate>> pickers;
    };
    // Key 16 is a group and key 500 an account, both held in column 0. Group 16 stands among the
    // liabilities as Advance From Customers, even at 0.00; its CUSTOMERS line is in the other
    // list, so the search in LV1 finds one item.
    const Line lines[] = {
        {"an account", "500", [] { return static_cast<QWidget*>(Screens::find<frmLogBook>()); },
         {{"dtpFromDate", d(2025, 6, 1)}, {"dtpToDate", d(2025, 6, 30)}}},
        {"a group", "16", [] { return static_cast<QWidget*>(Screens::find<frmAccountsGroupDetails>()); }, {{"dtpToDate", d(2025, 6, 30)}}},
    };
    auto* liabilities = child<QTreeWidget>(w, "LV1");
    for (const Line& l : lines) {
        SCOPED_TRACE(l.label);
        const QList<QTreeWidgetItem*> found = liabilities->findItems(QLatin1String(l.key), Qt::MatchExactly, 0);
        ASSERT_EQ(found.size(), 1);
        emit liabilities->itemActivated(found.front(), 1);
        QWidget* opened = l.opened();
        ASSERT_NE(opened, nullptr) << boxes.lastText().toStdString();
        for (const auto& [picker, date] : l.pickers) EXPECT_EQ(child<QDateEdit>(opened, picker)->date(), date) << picker;
    }
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    Screens::close(w);
}

// A read that fails (the file's lines out of reach) after the pickers moved leaves the earlier rows
// shown, and what prints of them still carries the date they were read for; the next good read
// prints its own.
TEST_F(FinalListReadsTest, AReadThatFailsLeavesThePrintOnTheDateOfTheRowsShown) {
    // The chart needs a fixed asset to have any row at all, and SetUp posts none. account() takes
    // no depreciation rate, so it is set by the update that follows.
    account(200, QStringLiteral("Building"), 4, 100000, QStringLiteral("D"));
    db().exec(QStringLiteral("UPDATE Account SET AnnualDR = 10 WHERE AccountID = 200"));
    struct Case {
        const char* label;
        std::function<QWidget*()> open;
        const char* picker;  // the date the rows are read for
        const char* list;
        std::function<QString(QWidget*)> printedDate;  // the date the print's first row says
        QString prefix;
    };
    const Case cases[] = {
        {"closing trial, grouped", [] { return trialView(true, "cmdClosingTrial"); }, "dtpToDate", "GridClosingGrouped",
         [](QWidget* w) {
             // The cast holds because this case's open function makes a frmTrial. The rows are
             // looked at before the header, so a right date over an empty print cannot pass.
             const auto* trial = static_cast<frmTrial*>(w);
             return trial->groupedPrintRows().empty() ? QStringLiteral("no rows") : trial->groupedPrintHeader().value(QStringLiteral("T17")).toString();
         },
         QStringLiteral("CLOSING TRAIL BALANCE AS ON : ")},
        {"depreciation chart", [] { return Screens::get<frmDepriciation>(false); }, "dtpDate", "Lvw1",
         [](QWidget* w) {
             // Here the date is read from the first row itself, and T17 holds the date alone,
             // which is why this case has an empty prefix.
             const auto rows = static_cast<frmDepriciation*>(w)->printRows();
             return rows.empty() ? QStringLiteral("no rows") : rows.front().value(QStringLiteral("T17")).toString();
         },
         QString()},
    };
    // Three different dates tell the outcomes apart: after the failed read 30 June is right and 31
    // July would mean the title follows the picker, while 31 August can only come from the last
    // read.
    const QDate read(2025, 6, 30), moved(2025, 7, 31), later(2025, 8, 31);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DialogScript boxes;
        QWidget* w = c.open();
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        auto* picker = w->findChild<QDateEdit*>(QLatin1String(c.picker));
        ASSERT_NE(picker, nullptr);
        picker->setDate(read);
        click(w, "cmdOK");
        ASSERT_TRUE(boxes.shown.isEmpty()) << boxes.lastText().toStdString();
        const QStringList shown = listedRows(w, c.list);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(c.printedDate(w), c.prefix + typedDate(read));

        picker->setDate(moved);
        // Renaming makes the read fail but keeps the lines for the good read later. The name is
        // put back before any check runs, so a failed check cannot leave the table away.
        db().exec(QStringLiteral("ALTER TABLE Ledger RENAME TO LedgerAway"));
        click(w, "cmdOK");
        db().exec(QStringLiteral("ALTER TABLE LedgerAway RENAME TO Ledger"));
        EXPECT_EQ(boxes.shown.size(), 1) << "the failed read says so";
        // Rows and date are checked together, since keeping the old rows under a new date, or the
        // reverse, would print figures for the wrong day.
        EXPECT_EQ(listedRows(w, c.list), shown);
        EXPECT_EQ(c.printedDate(w), c.prefix + typedDate(read));

        picker->setDate(later);
        click(w, "cmdOK");
        // Still the one message from the failed read, so this read succeeded without a word and
        // its date may replace the old one.
        EXPECT_EQ(boxes.shown.size(), 1) << boxes.lastText().toStdString();
        EXPECT_EQ(c.printedDate(w), c.prefix + typedDate(later));
        Screens::close(w);
    }
}

} // namespace final_list_reads
