/*
 * Checks the depreciation of assets at two levels: as rows computed straight from the database,
 * and through the window that lists, totals, prints and posts them. The tests lay down accounts
 * and balanced vouchers, read the chart up to a date and compare the figures. Additions split at a
 * check date, those from that day on bearing half the rate, while sales lower the balance but not
 * the depreciation. Posting feeds back into the chart, because the credit it books returns as a
 * sale in the next read. The window's list and totals follow its OK button, so books changed after
 * a click need another click to show.
 */
#include "Books.h"
#include "DialogScript.h"
#include "FinalFixture.h"
#include "ListReads.h"
#include "ScreenDriver.h"

#include "accounts/DepreciationPosting.h"
#include "reports/Depreciation.h"
#include "reports/frmDepriciation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

using namespace vantrel;

namespace {

const LoginUser kUser{QStringLiteral("admin"), QStringLiteral("1"), {}};
// Both the end of the chart and the date of the direct posting, so that a second chart to the same
// day already takes in what was posted.
const QDate kAsOn(2026, 3, 31);

class DepreciationTest : public FinalFixture {
protected:
    // Puts the asset in group 4, the group the chart lists, and then writes its yearly rate with a
    // second statement. A null QVariant is bound as SQL NULL, which is how the table below gets an
    // asset without a rate.
    void asset(qint64 id, const QString& name, double opBal, const QString& dc, const QVariant& rate) {
        account(id, name, 4, opBal, dc);
        db().exec(QStringLiteral("UPDATE Account SET AnnualDR = ? WHERE AccountID = ?"), {rate, id});
    }
    // Reads the check date from the books at each call, so the split between early and late
    // additions follows the database and not a constant of the test.
    std::vector<DepreciationRow> chart() { return depreciationChart(db(), kAsOn, depreciationCheckDate(db())); }
};

TEST_F(DepreciationTest, WorkedExample) {
    asset(200, QStringLiteral("Building"), 100000, QStringLiteral("D"), 10);
    // A positive amount debits the account and a negative one credits it, so each voucher has to
    // add up to zero. The two purchases fall on either side of the check date: 30 September counts
    // as before, while 1 October, the check date itself, already counts as after.
    voucher(QDate(2025, 9, 30), {{200, 20000}, {1, -20000}});
    voucher(QDate(2025, 10, 1), {{200, 10000}, {1, -10000}});
    voucher(QDate(2025, 12, 1), {{1, 5000}, {200, -5000}});
    EXPECT_EQ(depreciationCheckDate(db()), QDate(2025, 10, 1));
    const auto rows = chart();
    ASSERT_EQ(rows.size(), 1u);
    const DepreciationRow& r = rows.front();
    EXPECT_EQ(r.opText(), QStringLiteral("100000 Dr."));
    EXPECT_EQ(r.before, 20000);
    EXPECT_EQ(r.after, 10000);
    EXPECT_EQ(r.total, 130000);
    EXPECT_EQ(r.sold, 5000);
    EXPECT_EQ(r.net, 125000);
    // The sale is not taken off the base: (100000 + 20000) x 10% = 12000, and half the rate on the
    // later 10000 adds 500, making 12500. Ten percent of the net 125000 happens to give the same
    // number, so this row alone cannot tell the two rules apart; the 333.33 case and the posting
    // test do.
    EXPECT_EQ(r.depreciation, 12500);
    EXPECT_EQ(r.balance, 112500);
}

// One asset and its expected depreciation. The after amount is a purchase made past the check
// date, and zero means that no voucher is entered.
struct RateCase {
    QVariant rate;
    double opening;
    const char* dc;
    double after;
    double depreciation;
};

TEST_F(DepreciationTest, RatesAndRoundingTable) {
    const RateCase cases[] = {
        {15, 0, "D", 333.33, 25.00},       // 7.5 x 333.33 / 100 = 24.99975
        {QVariant(), 1000, "D", 0, 0},     // no rate
        {7.5, 1000, "D", 0, 75},
        {10, 5000, "C", 0, -500},          // a credit opening gives a negative part
    };
    qint64 id = 300;
    for (const RateCase& c : cases) {
        // Clears the asset of the case before, so that the chart holds one row. Only the account
        // goes and its ledger lines are not deleted here, which is why each case takes a fresh id:
        // a reused one could pick up the old 333.33.
        db().exec(QStringLiteral("DELETE FROM Account WHERE AccountsGroupID = 4"));
        asset(++id, QStringLiteral("Asset"), c.opening, QString::fromLatin1(c.dc), c.rate);
        if (c.after) voucher(QDate(2025, 11, 1), {{id, c.after}, {1, -c.after}});
        const auto rows = chart();
        ASSERT_EQ(rows.size(), 1u);
        // The doubles are compared exactly, so 25.00 for a raw 24.99975 holds only if the chart
        // itself rounds to two places.
        EXPECT_EQ(rows.front().depreciation, c.depreciation) << rows.front().rate;
    }
}

// Posted depreciation credits count as sold in the next chart; the depreciation itself stays.
TEST_F(DepreciationTest, PostedDepreciationCountsAsSold) {
    asset(200, QStringLiteral("Building"), 100000, QStringLiteral("D"), 10);
    // The return value is the number of assets posted. The entry credits the building with 10% of
    // 100000, that is 10000.
    EXPECT_EQ(postDepreciation(db(), depreciationEntries(chart()), kAsOn, kUser), 1);
    const auto again = chart();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again.front().sold, 10000);
    // If sales reduced the base, this would be 10% of 90000, or 9000.
    EXPECT_EQ(again.front().depreciation, 10000);
    expectBooksBalanced(db());
}

// The chart is read off the window's thread, then listed to the paisa.
TEST_F(DepreciationTest, WindowReadsTheChartOffTheWindowsThread) {
    asset(200, QStringLiteral("Building"), 100000, QStringLiteral("D"), 10);
    voucher(QDate(2025, 9, 30), {{200, 20000}, {1, -20000}});
    voucher(QDate(2025, 10, 1), {{200, 10000}, {1, -10000}});
    voucher(QDate(2025, 12, 1), {{1, 5000}, {200, -5000}});
    DialogScript boxes;
    auto* w = new frmDepriciation;
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    // The expected row holds its columns joined by bars. The amounts carry two decimals, but the
    // opening with its side and the rate are shown without them.
    checkListRead(w, "cmdOK", [&] { return listedRows(w, "Lvw1"); },
                  {QStringLiteral("200|Building|100000 Dr.|20000.00|10000.00|130000.00|5000.00|125000.00|10|12500.00|112500.00")});
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.lastText().toStdString();
    delete w;
}

// The window: the totals read the columns (an opening without its side), the rate chart comes and
// goes with F2, Escape hides it before it closes the window, and the print leaves out assets without
// depreciation and carries the GST number.
TEST_F(DepreciationTest, WindowTotalsTheColumnsAndTogglesTheRateChart) {
    db().exec(QStringLiteral("DELETE FROM Company"));
    db().exec(QStringLiteral("INSERT INTO Company (CompanyName, DutyType) VALUES ('Sunrise Clinic', '27AAACS1234F1Z5')"));
    DialogScript boxes;
    // The second Escape may close and destroy the window, and QPointer then turns null, which
    // keeps both the visibility check and the final delete valid.
    QPointer<frmDepriciation> w = new frmDepriciation;
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto box = [&](const char* name) { return w->findChild<QLineEdit*>(QLatin1String(name))->text(); };
    auto* ok = w->findChild<QAbstractButton*>(QStringLiteral("cmdOK"));
    ok->click();
    // With no asset listed the boxes read a bare 0; once there are rows, even an empty column
    // reads 0.00.
    for (const char* name : {"txtopvalue", "txtaddition", "txtAdd1", "txttotal", "txtsold", "txtdepriciation", "txtbalance"})
        EXPECT_EQ(box(name), QStringLiteral("0")) << name;

    asset(200, QStringLiteral("Building"), 100000, QStringLiteral("D"), 10);
    asset(201, QStringLiteral("Van"), 5000, QStringLiteral("C"), 10);
    voucher(QDate(2025, 11, 1), {{200, 333.33}, {1, -333.33}});
    ASSERT_TRUE(s.focus(QStringLiteral("txtDate")));
    w->findChild<QLineEdit*>(QStringLiteral("txtDate"))->selectAll();
    // Day and month are enough: the year is filled in as 2025, and the purchase of 1 November
    // still falls inside the period.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("31.12"));
    s.press(Qt::Key_Return);
    EXPECT_EQ(box("txtDate"), QStringLiteral("31-12-2025"));
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("cmdOK")));
    ok->click();
    // The van's credit opening counts as plain 5000 in the opening box but as -5000 in the total:
    // 100333.33 - 5000 = 95333.33. Depreciation is 10000 + 16.67 for the building and -500 for the
    // van, 9516.67 in all, which leaves 85816.66.
    const std::pair<const char*, const char*> totals[] = {{"txtopvalue", "105000.00"}, {"txtaddition", "0.00"},
                                                          {"txtAdd1", "333.33"},       {"txttotal", "95333.33"},
                                                          {"txtsold", "0.00"},         {"txtdepriciation", "9516.67"},
                                                          {"txtbalance", "85816.66"}};
    for (const auto& [name, text] : totals) EXPECT_EQ(box(name), QLatin1String(text)) << name;

    const auto rows = w->printRows();
    // The van is left out although its depreciation is -500 and not zero.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value(QStringLiteral("T1")).toString(), QStringLiteral("Building"));
    EXPECT_EQ(rows[0].value(QStringLiteral("T17")).toString(), QStringLiteral("31-12-2025"));
    EXPECT_EQ(rows[0].value(QStringLiteral("C7")).toString(), QStringLiteral("27AAACS1234F1Z5"));

    auto* chartFrame = w->findChild<QWidget*>(QStringLiteral("fraInfo"));
    EXPECT_FALSE(chartFrame->isVisible());
    s.press(Qt::Key_F2);
    EXPECT_TRUE(chartFrame->isVisible());
    s.press(Qt::Key_Escape);
    EXPECT_FALSE(chartFrame->isVisible());
    EXPECT_TRUE(w->isVisible());
    s.press(Qt::Key_Escape);
    EXPECT_TRUE(!w || !w->isVisible());
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.lastText().toStdString();
    delete w.data();
}

// The journal is dated as the picker stands when the link is clicked, with the amounts the chart
// shows; an opening never stored shows its side alone; with nothing ticked nothing is posted, even
// without the depreciation account.
TEST_F(DepreciationTest, PostingTakesThePickersDateAndTheChartsAmounts) {
    asset(200, QStringLiteral("Building"), 100000, QStringLiteral("D"), 10);
    asset(201, QStringLiteral("Shed"), 0, QStringLiteral("C"), 10);
    db().exec(QStringLiteral("UPDATE Account SET OpBal = NULL WHERE AccountID = 201"));
    DialogScript boxes;
    QPointer<frmDepriciation> w = new frmDepriciation;
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* list = w->findChild<QTreeWidget*>(QStringLiteral("Lvw1"));
    auto* post = w->findChild<QLabel*>(QStringLiteral("lblPost"));
    w->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("Building"));
    EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral(" Cr."));

    // Moves the depreciation account out of the way for the posting with no ticks; it has to be
    // back under its id before the ticked posting.
    db().exec(QStringLiteral("UPDATE Account SET AccountID = 918 WHERE AccountID = 18"));
    emit post->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("0") + kDepreciationPosted);
    db().exec(QStringLiteral("UPDATE Account SET AccountID = 18 WHERE AccountID = 918"));

    ASSERT_TRUE(s.focus(QStringLiteral("txtDate")));
    w->findChild<QLineEdit*>(QStringLiteral("txtDate"))->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("30.09"));
    s.press(Qt::Key_Return);
    // OK is not clicked again after the date changes, so the posting pairs the new date with the
    // 10000 of the chart already listed.
    list->topLevelItem(0)->setCheckState(0, Qt::Checked);
    emit post->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("1") + kDepreciationPosted);
    // No voucher was entered for the building in this test, so a ledger line on account 200 can
    // only come from the posting.
    Recordset rs = db().query(QStringLiteral("SELECT v.VoucherID, v.VchNo, v.EntryDate, l.Amount FROM Voucher v"
                                             " JOIN Ledger l ON l.VoucherID = v.VoucherID WHERE l.AccountID = 200"));
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.text(QStringLiteral("EntryDate")).left(10), QStringLiteral("2025-09-30"));
    EXPECT_EQ(rs.number(QStringLiteral("Amount")), 10000);
    // The hidden holders keep the kind and the last voucher's id and number.
    auto holder = [&](const char* name) { return w->findChild<QLineEdit*>(QLatin1String(name)); };
    EXPECT_FALSE(holder("txtVoucherID")->isVisible());
    EXPECT_EQ(holder("txtTranType")->text(), QStringLiteral("Journal"));
    EXPECT_EQ(holder("txtVoucherID")->text(), rs.text(QStringLiteral("VoucherID")));
    EXPECT_EQ(holder("txtVchNo")->text(), rs.text(QStringLiteral("VchNo")));
    expectBooksBalanced(db());
    delete w.data();
}

} // namespace
