// Keys of the account book's interest view and of the outstanding screen's as-on date on the real
// platform: Enter walks the rate and grace boxes to OK, where Enter builds the interest rows; the
// as-on box swallows letters, completes a typed day and month into the financial year and moves on.
#include "OnScreenFixture.h"

#include "books/Posting.h"
#include "reports/OutstandingScreens.h"
#include "reports/frmLogBook.h"
#include "reports/frmOutstanding.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTreeWidget>

using namespace vantrel;


namespace keyed_interest_as_on {

// Checks two report screens against one small set of books: an opening debit of 3000 and a receipt
// of 1500 on 11 April 2025. The first block builds interest rows from both amounts; the second
// starts from the receipt's date and then retypes the as-on box. Both blocks read what the test
// posts before them, so a change to that voucher moves the expected figures of both.
class KeyedInterestAndAsOnDateTest : public OnScreenFixture {
protected:
    void SetUp() override {
        OnScreenFixture::SetUp();
        registerBookScreens();
        registerOutstandingScreens();
    }
    static QString box(QWidget* screen, const char* name) { return child<QLineEdit>(screen, name)->text(); }
};

TEST_F(KeyedInterestAndAsOnDateTest, InterestTermsAndAsOnDateGoByEnter) {
    ASSERT_REAL_PLATFORM();
    // Opening 3,000.00 Dr.; 1,500.00 received on the 11th.
    const qint64 party = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
    account(party, QStringLiteral("Kapoor Stores"), 16, 3000, QStringLiteral("D"), 3000);
    VoucherDocument doc;
    doc.header.kind = QStringLiteral("Receipt");
    doc.header.vchNoAtPosting = true;
    doc.header.entryDate = QDate(2025, 4, 11);
    doc.lines = {PostingLine::debit(1, 1500), PostingLine::credit(party, 1500)};
    postVoucher(db(), doc);

    {
        SCOPED_TRACE("interest view");
        auto* w = Screens::get<frmLogBook>(false);
        RealWindow win(w);
        ASSERT_TRUE(win.active());
        child<QComboBox>(w, "cboAccountName")->setEditText(QStringLiteral("Kapoor Stores"));
        // setText does not set off what finishing an edit by hand does, so the text box and the
        // date picker beside it are both given the same day. The period must be in place before
        // cmdInterest is clicked.
        child<QLineEdit>(w, "txtFromDate")->setText(QStringLiteral("01-04-2025"));
        child<QDateEdit>(w, "dtpFromDate")->setDate(QDate(2025, 4, 1));
        child<QLineEdit>(w, "txtToDate")->setText(QStringLiteral("30-04-2025"));
        child<QDateEdit>(w, "dtpToDate")->setDate(QDate(2025, 4, 30));
        child<QAbstractButton>(w, "cmdInterest")->click();
        child(w, "txtInterestRate")->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtInterestRate")));
        // A row holds the text typed, the key, its modifiers and the box that must have the
        // keyboard next. Year days and the second grace box are passed untouched.
        EXPECT_EQ(walkKeys(win, w,
                           {{"18", Qt::Key_Return, {}, "txtInterestRate1"},
                            {"12", Qt::Key_Return, {}, "cboYearDays"},
                            {nullptr, Qt::Key_Return, {}, "txtGraceDays"},
                            {"0", Qt::Key_Return, {}, "txtGraceDays1"},
                            {nullptr, Qt::Key_Return, {}, "cmdOK"}}),
                  QStringList());
        EXPECT_EQ(child<QComboBox>(w, "cboYearDays")->currentText(), QStringLiteral("365"));
        win.key(Qt::Key_Return);
        auto* rows = child<QTreeWidget>(w, "lvInterest");
        // The row count is asserted because topLevelItem returns null for a missing row, and the
        // reads below would crash on it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return rows->topLevelItemCount() == 2; })) << rows->topLevelItemCount();
        // From 1 to 30 April is 29 days, with no grace taken off. The expected debit interest
        // works out as 3000 x 18% x 29 / 30 = 522.
        EXPECT_EQ(rows->topLevelItem(0)->text(6), QStringLiteral("29"));
        EXPECT_EQ(rows->topLevelItem(0)->text(7), QStringLiteral("522.00"));
        // From 11 to 30 April is 19 days: 1500 x 12% x 19 / 30 = 114, in the credit column at the
        // second rate. The net is 522 - 114 = 408 Dr.
        EXPECT_EQ(rows->topLevelItem(1)->text(6), QStringLiteral("19"));
        EXPECT_EQ(rows->topLevelItem(1)->text(8), QStringLiteral("114.00"));
        EXPECT_EQ(box(w, "txtNetInterest"), QStringLiteral("408.00 Dr."));
        Screens::close(w);
    }
    {
        SCOPED_TRACE("as-on date");
        auto* w = Screens::get<frmOutstanding>(false);
        RealWindow win(w);
        ASSERT_TRUE(win.active());
        // The latest voucher's day, not today.
        EXPECT_EQ(box(w, "txtDate"), QStringLiteral("11-04-2025"));
        struct Typed {
            const char* keys;
            const char* completed;
        };
        // The year comes from the financial year, not from the typing: June falls in 2025 and
        // February in 2026, even when 1999 is typed. In the second case the letters drop out and
        // leave 15-02.
        const Typed cases[] = {{"15.06", "15-06-2025"}, {"1x5-0a2", "15-02-2026"}, {"15/02/1999", "15-02-2026"}};
        for (const Typed& c : cases) {
            SCOPED_TRACE(c.keys);
            child(w, "txtDate")->setFocus(Qt::MouseFocusReason);
            ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtDate")));
            EXPECT_EQ(walkKeys(win, w, {{c.keys, Qt::Key_Return, {}, "cmdOK"}}), QStringList());
            EXPECT_EQ(box(w, "txtDate"), QLatin1String(c.completed));
            // The picker is checked as well, since the text could look right while the picker
            // still held the previous date.
            EXPECT_EQ(typedDate(child<QDateEdit>(w, "dtpDate")->date()), QLatin1String(c.completed));
        }
        Screens::close(w);
    }
    expectBooksBalanced(db());
}

} // namespace keyed_interest_as_on
