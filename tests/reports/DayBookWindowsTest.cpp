// The day book, cash book and register windows as a user meets them: the captions, labels, lists and
// columns they open with, their Enter orders, and what each print stages for its report.
#include "Books.h"
#include "DayBookFixture.h"
#include "DialogScript.h"
#include "EnterWalk.h"
#include "ListCells.h"
#include "ListReads.h"
#include "ScreenDriver.h"
#include "StagedRows.h"

#include "common/Documents.h"
#include "common/Screens.h"
#include "platform/Dates.h"
#include "reports/DayBookRegisters.h"
#include "reports/DayBookScreens.h"
#include "reports/frmBankEntryRegister.h"
#include "reports/frmCashBankBook.h"
#include "reports/frmCashBookSummary.h"
#include "reports/frmDayBook.h"
#include "reports/frmDayBookDetailed.h"
#include "reports/frmMonthlySummary.h"
#include "reports/frmPaymentRegister.h"
#include "reports/frmQuickPaymentRegister.h"
#include "ui/FaceButton.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <functional>

using namespace vantrel;

namespace {

// Shared base of the window tests below. The windows come from Screens, and most tests type and
// click in them through ScreenDriver. The helpers turn what a window shows into plain string
// lists, so a failed comparison prints the whole list rather than one cell, and they read the
// print rows back from RegisterDb.
class DayBookWindowsTest : public DayBookFixture {
protected:
    // The base fixture is set up first, then the day book screens are registered, so that this is
    // done before a test body asks Screens::get for one.
    void SetUp() override {
        DayBookFixture::SetUp();
        registerDayBookScreens();
    }
    // Texts of the labels on view. isVisible() is true only when the parents are shown too, so
    // this must be called once the window is up; labels on a hidden panel are left out.
    static QStringList labels(QWidget* w) {
        QStringList out;
        for (const QLabel* l : w->findChildren<QLabel*>())
            if (l->isVisible()) out << l->text();
        return out;
    }
    // The entries keep their order, so comparing the result checks the order of a drop-down as
    // well as its contents.
    static QStringList items(QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
    // The list's headings; a hidden column's heading in brackets.
    static QStringList headings(QTreeView* list) {
        QStringList out;
        for (int i = 0; i < list->model()->columnCount(); ++i) {
            const QString h = list->model()->headerData(i, Qt::Horizontal).toString();
            // A column counts as hidden either by the hidden flag or by a width of zero. A hidden
            // ID column gives "[ID]", while a visible column without a heading gives an empty
            // string, like the sixth one of the cum cash book.
            out << (list->isColumnHidden(i) || list->columnWidth(i) == 0 ? QLatin1Char('[') + h + QLatin1Char(']') : h);
        }
        return out;
    }
    // A picture of the window for looking at by eye; VANTREL_SHOTS keeps it after the test.
    void shoot(QWidget* w, const QString& name) {
        // The test's own home directory is used when the variable is not set. The file format
        // follows from the .png ending. A picture that can't be saved fails the test but lets it
        // run on.
        EXPECT_TRUE(w->grab().save(qEnvironmentVariable("VANTREL_SHOTS", home.path()) + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
    // Reads the staged print row at zero-based position n, in the order the rows were written, as
    // a map from upper-case column name to value. Null and empty columns are dropped, so comparing
    // with an expected map also catches a column that was filled unexpectedly. The map is empty
    // when there is no such row.
    QVariantMap stagedRow(int n) {
        // Staged is queried only after this call, here and in the print test further down; keep
        // the two together.
        viewStagedRows(RegisterDb);
        Recordset rs = RegisterDb.query(QStringLiteral("SELECT * FROM Staged ORDER BY rowid LIMIT 1 OFFSET ?"), {n});
        QVariantMap m;
        if (!rs.next()) return m;
        for (int i = 0; i < rs.columnCount(); ++i) {
            const QVariant v = rs.value(i);
            if (!v.isNull() && !v.toString().isEmpty()) m.insert(rs.columnName(i).toUpper(), v);
        }
        // Row numbers are not part of what a report prints. The names were put in upper case
        // above, so these two removals work whatever case the database reports them in.
        m.remove(QStringLiteral("ID"));
        m.remove(QStringLiteral("ROWID"));
        return m;
    }
    // Leaves exactly one company row, whatever was there before. Name, two address lines, city,
    // phone, mobile and TIN must come back as C1 to C7 of a staged row; the email and duty type
    // are expected nowhere in it.
    void company() {
        db().exec(QStringLiteral("DELETE FROM Company"));
        db().exec(QStringLiteral("INSERT INTO Company (CompanyName, address, Address2, city, phone, mobile, TINNo, email, DutyType)"
                                 " VALUES ('Sunrise Clinic', 'Main Road', 'Ward 4', 'Nagpur', '0712', '98220', 'TIN9', 'a@b.in', 'GST27')"));
    }
};

// One window with what it must show on opening. The list is found by its object name, which is
// matched with case: the windows use Lv1, LV1 and Lvw1.
struct Opening {
    const char* label;
    std::function<BookScreen*()> open;
    const char* title;
    const char* header;
    QStringList labels;  // each stands on the window
    const char* list;
    QStringList columns;
};

// Opens the windows one after another from one table. The ASSERT checks end the whole test, so a
// window that doesn't become active also stops the ones after it from being checked.
TEST_F(DayBookWindowsTest, EachWindowOpensWithItsCaptionsLabelsAndColumns) {
    week();
    // The window title and the header label are checked apart because they differ: the quick
    // register opens with an empty title but a filled header. Texts must match exactly, down to
    // the trailing space in "Account Name " of the monthly summary.
    const std::vector<Opening> windows = {
        {"day book", [] { return Screens::get<frmDayBook>(false); }, "DAY BOOK", "DAY BOOK",
         {"From Date", "To Date", "Account Name", "TransactionType", "Narration", "Amount", "Total Dr.", "Total Cr."}, "Lv1",
         {"[ID]", "Date", "Type", "[VoucherID]", "Account", "Remarks", "Debit", "Credit"}},
        {"cum cash book", [] { return Screens::get<frmDayBookDetailed>(false); }, "DAY BOOK DETAILED", "DAY BOOK CUM CASH BOOK",
         {"DAY BOOK CUM CASH BOOK", "Select Date Range", "From Date", "To Date"}, "Lv1",
         {"[VoucherID]", "Particulars", "Type", "Cash", "Amount", "", "Particulars", "Type", "Cash", "Amount", "[LeftItemName]",
          "[LeftQty]", "[RightItemName]", "[RightQty]"}},
        {"monthly summary", [] { return Screens::get<frmMonthlySummary>(false); }, "MONTHLY SUMMARY", "MONTHLY SUMMARY",
         {"Account Name ", "Opening Balance", "Total Dr.", "Total Cr.", "Balance"}, "Lv1", {"Month", "Debit", "Credit", "Balance"}},
        {"voucher register", [] { return Screens::get<frmPaymentRegister>(false); }, "PAYMENT REGISTER", "PAYMENT REGISTER",
         {"From Date", "To Date", "Search On", "Where Amount is", "Total Dr.", "Total Cr."}, "Lvw1",
         {"[VoucherID]", "Date", "Type", "[Voucher ID]", "Account", "Debit", "Credit", "Long Narration"}},
        {"quick register", [] { return Screens::get<frmQuickPaymentRegister>(false); }, "", "QUICK PAYMENT REGISTER",
         {"From Date", "To Date", "Payment Mode", "Party Name", "A/c Group", "Cheque No.", "Bank", "Slip No.", "Remarks",
          "Agent Name", "Total Amount", "Total Discount Amt", "Total Cash Amt."},
         "LV1",
         {"[ID]", "Date", "Mode", "#", "Party", "Chq No.", "Chq Dt.", "Bank", "Total Amt.", "Disc Amt.", "Cash Amt.", "[Remarks]",
          "[Bills Adj.]", "[Against Details]", "Agent"}},
        {"bank register", [] { return Screens::get<frmBankEntryRegister>(false); }, "BANK ENTRY REGISTER", "BANK ENTRY REGISTER",
         {"Select Bank", "Entry", "From Date", "To Date", "Amount", "Exp.", "Net Amt."}, "LV1",
         {"[ID]", "Date", "Bank", "Entry", "Account Name", "Chq No", "Chq Dt.", "Remarks", "Amount", "Exp.", "Net Amt."}},
    };
    for (const Opening& o : windows) {
        SCOPED_TRACE(o.label);
        BookScreen* w = o.open();
        ScreenDriver s(w);
        // The window has to be up and active before its labels are gathered, since labels() skips
        // what is not visible.
        ASSERT_TRUE(s.active());
        EXPECT_EQ(w->windowTitle(), QLatin1String(o.title));
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblHeader"))->text(), QLatin1String(o.header));
        const QStringList shown = labels(w);
        // This asks only that each expected label is present, so a window may carry further
        // labels. The headings below are compared as a whole list, where an extra or moved column
        // fails.
        for (const QString& l : o.labels) EXPECT_TRUE(shown.contains(l)) << l.toStdString() << " among " << shown.join(u'|').toStdString();
        auto* list = w->findChild<QTreeView*>(QLatin1String(o.list));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(headings(list), o.columns);
        EXPECT_EQ(list->model()->rowCount(), 0);  // empty until OK
        shoot(w, QLatin1String(o.label));
        // Closed before the next one opens, so that one window at a time competes for the focus.
        Screens::close(w);
    }
}

// The options panel stands alone with its own title; the result view shows the book's title, the
// period and Print, and goes back to the panel by Escape or Close.
TEST_F(DayBookWindowsTest, CumCashBookPanelWalksItsChoicesToOkAndTheResultViewGoesBack) {
    week();
    auto* w = Screens::get<frmDayBookDetailed>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    // The header label exists from the start but stays hidden while the options panel is up. Its
    // visibility and that of fraDetails are how this test tells the two views apart.
    auto* header = w->findChild<QLabel*>(QStringLiteral("lblHeader"));
    EXPECT_FALSE(header->isVisible());
    QStringList boxes;
    // Besides being unticked, the boxes must come in the order given below, since the collected
    // texts are compared as a list.
    for (const QCheckBox* c : w->findChildren<QCheckBox*>()) {
        boxes << c->text();
        EXPECT_FALSE(c->isChecked()) << c->text().toStdString();
    }
    EXPECT_EQ(boxes, (QStringList{QStringLiteral("Print Item Details"), QStringLiteral("Print Bill No."),
                                  QStringLiteral("Print Company Name on every Page"),
                                  QStringLiteral("Print Daily Sale and Purchase Summary"), QStringLiteral("Show Cash Entries"),
                                  QStringLiteral("Show Credit Entries")}));
    EXPECT_EQ(w->fromDate(), QDate(2025, 4, 1));  // the year's first day
    // In these tests day(n) is the nth of June 2025, so day(5) is the same date as the text
    // 05-06-2025 checked in the To box.
    EXPECT_EQ(w->toDate(), day(5));               // the latest voucher
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtToDate"))->text(), QStringLiteral("05-06-2025"));

    // Collects the message boxes from here on. It has to exist before the walk starts, so that a
    // complaint about a typed date is caught and fails the check after OK.
    DialogScript none;
    // The boxes start empty: the walk types at once, before the select-all on arrival has run.
    for (const char* box : {"txtFromDate", "txtToDate"}) w->findChild<QLineEdit*>(QLatin1String(box))->clear();
    // Each pair is a control and the text typed into it before Enter; the check boxes get none and
    // are just passed through. The walk must end on cmdOK, and an empty list back means there was
    // no deviation. The year is left out on purpose: 2/6 must turn into 02-06-2025, as the period
    // label shows later.
    EXPECT_EQ(walkEnterOrder(s, w,
                             {{"txtFromDate", "2/6"}, {"txtToDate", "3/6"}, {"chkPrintItemDetails", ""}, {"chkPrintBillNo", ""},
                              {"chkCompanyName", ""}, {"chkPrintDailySalePurchase", ""}, {"chkShowCashEntries", ""},
                              {"chkShowCreditEntries", ""}},
                             "cmdOK"),
              QStringList());
    s.press(Qt::Key_Return);  // OK builds the book of the typed period
    // The result view need not be there when the key press returns, so the test waits for the
    // header to appear instead of checking it at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return header->isVisible(); }));
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("fraDetails"))->isVisible());
    EXPECT_EQ(header->text(), QStringLiteral("DAY BOOK CUM CASH BOOK"));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblDate"))->text(), QStringLiteral("From 02-06-2025 To 03-06-2025"));
    // Both ends of the period count: from the 2nd to the 3rd of June makes two days.
    EXPECT_EQ(w->lastLoad().days.size(), 2u);
    EXPECT_TRUE(none.shown.isEmpty()) << none.texts().join(u'|').toStdString();
    shoot(w, QStringLiteral("cum cash book result"));

    // This button leaves the result view but not the window, so w stays in use below and the panel
    // must be back in place of the header.
    w->findChild<QAbstractButton*>(QStringLiteral("cmdClose1"))->click();
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("fraDetails"))->isVisible());
    EXPECT_FALSE(header->isVisible());
    // Wait for the focus before pressing Escape, so that the key reaches the panel and not a view
    // that is still changing.
    EXPECT_TRUE(s.waitForFocus(QStringLiteral("txtFromDate")));
    s.press(Qt::Key_Escape);  // from the panel Escape closes the window
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }));
}

// Checks the account list, then the two-step Enter: the first one on the account moves to OK and
// builds nothing, the second one on OK fills the twelve months. The figures are checked for an
// account with an opening balance and for one without.
TEST_F(DayBookWindowsTest, MonthlySummaryDropsItsAccountsOpenAndEnterGoesToOkWithoutBuilding) {
    week();
    auto* w = Screens::get<frmMonthlySummary>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* accounts = w->findChild<QComboBox*>(QStringLiteral("cboSearch"));
    const QStringList names = items(accounts);
    QStringList sorted = names;
    // A copy is sorted without regard to case and must equal the original, which shows that the
    // window already lists its accounts in name order. Two names that differ only in case would
    // have no fixed order here.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(accounts->currentIndex(), 0);
    EXPECT_EQ(w->findChild<QGroupBox*>()->title(), QStringLiteral("Search"));
    // Before the first build the boxes are blank, which is different from the "0.00" they can show
    // after one.
    for (const char* box : {"txtOpBal", "txtTotalDr", "txtTotalCr", "txtBalance"})
        EXPECT_TRUE(w->findChild<QLineEdit*>(QLatin1String(box))->text().isEmpty()) << box;

    ASSERT_TRUE(s.focus(QStringLiteral("cboSearch")));
    // Arriving at the account box drops its list open by itself. The list has to be closed again,
    // because an open popup would take the Enter meant for the box.
    ASSERT_TRUE(QTest::qWaitFor([&] { return accounts->view()->isVisible(); }));
    accounts->hidePopup();
    ASSERT_TRUE(s.focus(QStringLiteral("cboSearch")));
    // The second arrival may open the list again a little later. The short wait gives it time to
    // appear, so that hiding it works and the Enter below goes to the box itself.
    QTest::qWait(50);
    accounts->hidePopup();
    accounts->setCurrentIndex(accounts->findText(QStringLiteral("Cash")));
    s.press(Qt::Key_Return);
    EXPECT_TRUE(s.waitForFocus(QStringLiteral("cmdOK")));
    auto* list = w->findChild<QTreeView*>(QStringLiteral("Lv1"));
    // Still no rows after the first Enter, which proves that it moved the focus without pressing
    // OK.
    EXPECT_EQ(listRows(list), 0);
    s.press(Qt::Key_Return);
    ASSERT_EQ(listRows(list), 12);
    // A month's expected cells, picked by row position: row 0 is April and row 11 the March that
    // ends the year.
    struct Row {
        int at;
        const char *month, *debit, *credit, *balance;
    };
    // Cash opens with 500.00 Cr. The 400.00 debit of May leaves 100.00 Cr. June adds 2900.00 debit
    // and 1800.50 credit: 2900.00 - 1800.50 - 100.00 = 999.50 Dr. Months without entries carry
    // that balance on to March.
    const Row rows[] = {{0, "April - 2025", "0.00", "0.00", "500.00 Cr."},
                        {1, "May - 2025", "400.00", "0.00", "100.00 Cr."},
                        {2, "June - 2025", "2900.00", "1800.50", "999.50 Dr."},
                        {9, "January - 2026", "0.00", "0.00", "999.50 Dr."},
                        {11, "March - 2026", "0.00", "0.00", "999.50 Dr."}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.month);
        EXPECT_EQ(listCell(list, r.at, 0), QLatin1String(r.month));
        EXPECT_EQ(listCell(list, r.at, 1), QLatin1String(r.debit));
        EXPECT_EQ(listCell(list, r.at, 2), QLatin1String(r.credit));
        EXPECT_EQ(listCell(list, r.at, 3), QLatin1String(r.balance));
    }
    // The totals leave the opening balance out: 400.00 + 2900.00 = 3300.00 debit. The closing
    // balance takes it in: 3300.00 - 1800.50 - 500.00 = 999.50 Dr.
    const std::pair<const char*, const char*> boxes[] = {
        {"txtOpBal", "500.00 Cr."}, {"txtTotalDr", "3300.00"}, {"txtTotalCr", "1800.50"}, {"txtBalance", "999.50 Dr."}};
    for (const auto& [box, text] : boxes) EXPECT_EQ(w->findChild<QLineEdit*>(QLatin1String(box))->text(), QLatin1String(text)) << box;
    shoot(w, QStringLiteral("monthly summary loaded"));
    // An empty debit opening shows on its own side.
    accounts->setCurrentIndex(accounts->findText(QStringLiteral("Ram Kumar")));
    // The same window is built a second time, so the 500.00 Cr. left over from Cash has to be
    // replaced.
    w->findChild<FaceButton*>(QStringLiteral("cmdOK"))->click();
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtOpBal"))->text(), QStringLiteral("0.00 Dr."));
}

// From the From box to OK, typing a day and month as a user does; each register's To box by its own name.
TEST_F(DayBookWindowsTest, RegistersWalkFromTheFromDateToOk) {
    week();
    // The name of the To box is kept per window because the quick register calls it txtToDate and
    // the other two txtDate.
    struct Walk {
        const char* label;
        std::function<BookScreen*()> open;
        const char* toBox;
    };
    const Walk walks[] = {{"voucher register", [] { return Screens::get<frmPaymentRegister>(false); }, "txtDate"},
                          {"quick register", [] { return Screens::get<frmQuickPaymentRegister>(false); }, "txtToDate"},
                          {"bank register", [] { return Screens::get<frmBankEntryRegister>(false); }, "txtDate"}};
    for (const Walk& k : walks) {
        SCOPED_TRACE(k.label);
        DialogScript none;
        BookScreen* w = k.open();
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        // Both dates open on the latest voucher's.
        EXPECT_EQ(w->fromDate(), day(5));
        EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtFromDate"))->text(), QStringLiteral("05-06-2025"));
        for (const char* box : {"txtFromDate", k.toBox}) w->findChild<QLineEdit*>(QLatin1String(box))->clear();
        // The walk stops with the focus on OK and does not press it. The two checks below
        // therefore read the typed dates straight from the window, with 1/6 and 30/6 completed to
        // the year 2025.
        EXPECT_EQ(walkEnterOrder(s, w, {{"txtFromDate", "1/6"}, {k.toBox, "30/6"}}, "cmdOK"), QStringList());
        EXPECT_EQ(w->fromDate(), day(1));
        EXPECT_EQ(w->toDate(), day(30));
        EXPECT_TRUE(none.shown.isEmpty());
        Screens::close(w);
    }
}

// Runs without week(), so no vouchers are posted and the totals at the end are those of an empty
// period. The three windows stay open side by side and are used again for that part.
TEST_F(DayBookWindowsTest, RegistersFixedListsAndTotalsOfAnEmptyRange) {
    auto* v = Screens::get<frmPaymentRegister>(false);
    EXPECT_EQ(items(v->findChild<QComboBox*>(QStringLiteral("cboSearch"))),
              (QStringList{QStringLiteral("AccountName"), QStringLiteral("LongNarration"), QStringLiteral("No.")}));
    EXPECT_EQ(items(v->findChild<QComboBox*>(QStringLiteral("cboSearch2"))),
              (QStringList{QStringLiteral("Equal To [=]"), QStringLiteral("Greater Than [>]"), QStringLiteral("Less Than [<]"),
                           QStringLiteral("Greater Than / Equal To [>=]"), QStringLiteral("Less Than / Equal To [<=]"),
                           QStringLiteral("Not Equal To [<>]")}));
    auto* b = Screens::get<frmBankEntryRegister>(false);
    auto* entries = b->findChild<QComboBox*>(QStringLiteral("cboEntryType"));
    EXPECT_EQ(items(entries), (QStringList{QStringLiteral("---All Entries---"), QStringLiteral("Cheque Issued"),
                                           QStringLiteral("Cheque / Draft / RTGS Received"),
                                           QStringLiteral("Deposit Cash Into Bank"), QStringLiteral("Withdraw Cash From Bank"),
                                           QStringLiteral("Bank Expenses"), QStringLiteral("Online Transfer")}));
    EXPECT_EQ(entries->currentIndex(), 0);
    auto* banks = b->findChild<QComboBox*>(QStringLiteral("cboAccountName1"));
    EXPECT_EQ(banks->currentText(), QStringLiteral("---All Bank---"));
    // The entry for all banks comes first and is chosen on opening; the banks follow by name. The
    // apostrophe in O'Hara has to arrive in the list unchanged.
    EXPECT_EQ(items(banks), (QStringList{QStringLiteral("---All Bank---"), QStringLiteral("Bank O'Hara"), QStringLiteral("State Bank")}));

    // A range without entries: empty lists, every total "0".
    struct Totals {
        BookScreen* w;
        QStringList boxes;
    };
    auto* q = Screens::get<frmQuickPaymentRegister>(false);
    const Totals all[] = {{v, {QStringLiteral("txtTotalDr"), QStringLiteral("txtTotalCr")}},
                          {q, {QStringLiteral("txtTotalAmount"), QStringLiteral("txtTotalDiscountAmt"), QStringLiteral("txtTotalPaymentAmt")}},
                          {b, {QStringLiteral("txtV1"), QStringLiteral("txtV2"), QStringLiteral("txtV3")}}};
    for (const Totals& t : all) {
        SCOPED_TRACE(t.w->objectName().toStdString());
        t.w->setPeriod(day(1), day(30));
        t.w->findChild<FaceButton*>(QStringLiteral("cmdOK"))->click();
        // An empty period gives a bare "0", not the two-decimal form that a loaded register shows,
        // such as 1012.75.
        for (const QString& box : t.boxes) EXPECT_EQ(t.w->findChild<QLineEdit*>(box)->text(), QStringLiteral("0")) << box.toStdString();
    }
}

// Without a bank of group 12 the bank list holds the whole-list entry alone, unchosen: OK lists
// nothing until it is chosen.
TEST_F(DayBookWindowsTest, BankRegisterWithoutBanksListsOnlyOnceTheWholeListIsChosen) {
    // The cheque is posted while State Bank is still in group 12. The update after it moves every
    // account of that group to 28, and this must happen before the window opens, so that its bank
    // list finds none.
    post(QStringLiteral("Chq Issd"), day(4), {PostingLine::debit(Rent, 100), PostingLine::credit(Bank, 100)},
         {{QStringLiteral("AccountID"), Bank}, {QStringLiteral("AccountName"), QStringLiteral("State Bank")},
          {QStringLiteral("TotalAmount"), 100}, {QStringLiteral("BasicAmount"), 100}});
    db().exec(QStringLiteral("UPDATE Account SET AccountsGroupID = 28 WHERE AccountsGroupID = 12"));
    auto* b = Screens::get<frmBankEntryRegister>(false);
    b->setPeriod(day(1), day(30));
    auto* banks = b->findChild<QComboBox*>(QStringLiteral("cboAccountName1"));
    EXPECT_EQ(items(banks), QStringList{QStringLiteral("---All Bank---")});
    // Index -1 means that nothing is chosen, although the list has an entry. OK then leaves the
    // list empty with a total of "0"; choosing entry 0 makes the same period list the cheque.
    EXPECT_EQ(banks->currentIndex(), -1);
    auto* list = b->findChild<QTreeView*>(QStringLiteral("LV1"));
    b->findChild<FaceButton*>(QStringLiteral("cmdOK"))->click();
    EXPECT_EQ(listRows(list), 0);
    EXPECT_EQ(b->findChild<QLineEdit*>(QStringLiteral("txtV1"))->text(), QStringLiteral("0"));
    banks->setCurrentIndex(0);
    b->findChild<FaceButton*>(QStringLiteral("cmdOK"))->click();
    EXPECT_EQ(listRows(list), 1);  // a bank of group 28 is still listed under the whole list
    expectBooksBalanced(db());
}

// A double-click on an empty bank register says so; the other registers stay silent.
TEST_F(DayBookWindowsTest, DoubleClickOnAnEmptyRegister) {
    // One register with the number of message boxes that a double-click on its empty list must
    // raise.
    struct Case {
        const char* label;
        std::function<BookScreen*()> open;
        const char* list;
        int boxes;
    };
    const Case cases[] = {
        {"voucher register", [] { return Screens::get<frmPaymentRegister>(false); }, "Lvw1", 0},
        {"quick register", [] { return Screens::get<frmQuickPaymentRegister>(false); }, "LV1", 0},
        {"bank register", [] { return Screens::get<frmBankEntryRegister>(false); }, "LV1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Created anew for each window, so that the count starts at zero and a box from one
        // register is not charged to the next.
        DialogScript boxes;
        BookScreen* w = c.open();
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        auto* list = w->findChild<QTreeView*>(QLatin1String(c.list));
        ASSERT_EQ(listRows(list), 0);
        // Item views take mouse events on their viewport, so the click goes there. With no rows
        // listed, its centre is blank space.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->viewport()->rect().center());
        ASSERT_EQ(boxes.shown.size(), c.boxes);
        // Guards the checks on the last box: for the silent registers the list of boxes is empty
        // and has no last entry.
        if (c.boxes) {
            EXPECT_EQ(boxes.shown.last().icon, QMessageBox::Information);
            EXPECT_EQ(boxes.shown.last().title, QString());
        }
        Screens::close(w);
    }
}

TEST_F(DayBookWindowsTest, BankRegisterLoadFailureShowsTheDescriptionAloneWithoutAnIcon) {
    DialogScript boxes;
    auto* b = Screens::get<frmBankEntryRegister>(false);
    b->setPeriod(day(1), day(30));
    // A first load with the table still in place must raise nothing. This ties the single box
    // counted below to the dropped table and not to the window or its period.
    b->findChild<FaceButton*>(QStringLiteral("cmdOK"))->click();
    ASSERT_TRUE(boxes.shown.isEmpty());
    db().exec(QStringLiteral("DROP TABLE Voucher"));
    b->findChild<FaceButton*>(QStringLiteral("cmdOK"))->click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown.last().icon, QMessageBox::NoIcon);
    // The text must start without an "Error " prefix and must name the missing table, so the user
    // sees what the database reported.
    EXPECT_FALSE(boxes.lastText().startsWith(QStringLiteral("Error "))) << boxes.lastText().toStdString();
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("Voucher"))) << boxes.lastText().toStdString();
}

// Each register's print row, column by column as its report receives it.
TEST_F(DayBookWindowsTest, RegisterPrintsStageTheirColumns) {
    company();
    post(QStringLiteral("Quick Receipt"), day(4), {PostingLine::debit(Cash, 12.5), PostingLine::credit(Party, 12.5)},
         {{QStringLiteral("AccountID"), Cash}, {QStringLiteral("AccountName"), QStringLiteral("Cash")},
          {QStringLiteral("PartyID"), Party}, {QStringLiteral("PartyName"), QStringLiteral("Ram Kumar")},
          {QStringLiteral("TotalAmount"), 12.5}, {QStringLiteral("BasicAmount"), 12.5}, {QStringLiteral("BrokerName"), QStringLiteral("Mohan")}});
    // The total holds the bank's charge as well: 1250.5 basic plus 10 expenses make 1260.5. The
    // posting lines carry the 1250.5 alone, on both sides. The voucher's number is kept for the
    // narration update below and for nothing else.
    const qint64 cheque = post(QStringLiteral("Chq Issd"), day(4), {PostingLine::debit(Rent, 1250.5), PostingLine::credit(Bank, 1250.5)},
         {{QStringLiteral("AccountID"), Bank}, {QStringLiteral("AccountName"), QStringLiteral("State Bank")},
          {QStringLiteral("PartyID"), Rent}, {QStringLiteral("PartyName"), QStringLiteral("Rent")},
          {QStringLiteral("TotalAmount"), 1260.5}, {QStringLiteral("BillSundryAmount"), 10}, {QStringLiteral("BasicAmount"), 1250.5},
          {QStringLiteral("ChequeNo"), QStringLiteral("4711")}, {QStringLiteral("ChequeDate"), QStringLiteral("04-06-2025")}});
    db().exec(QStringLiteral("UPDATE Voucher SET LongNarration = 'June rent' WHERE VoucherID = ?"), {cheque});
    const QVariantMap header{{QStringLiteral("C1"), QStringLiteral("Sunrise Clinic")}, {QStringLiteral("C2"), QStringLiteral("Main Road")},
                             {QStringLiteral("C3"), QStringLiteral("Ward 4")},         {QStringLiteral("C4"), QStringLiteral("Nagpur")},
                             {QStringLiteral("C5"), QStringLiteral("0712")},           {QStringLiteral("C6"), QStringLiteral("98220")},
                             {QStringLiteral("C7"), QStringLiteral("TIN9")}};
    // A print with the columns it adds to the company header. The stage function runs inside the
    // loop, just before its row is read.
    struct Print {
        const char* label;
        std::function<void()> stage;
        QVariantMap row;
    };
    const Print prints[] = {
        {"quick register",
         [&] {
             // No caption is passed in here, yet T16 must read QUICK RECEIPT REGISTER. The zero in
             // N3 has to be expected too, since stagedRow() drops null and empty values but not a
             // 0.
             stageQuickRegister(db(), RegisterDb,
                                loadQuickRegister(db(), {QStringLiteral("Quick Receipt"), day(1), day(30), {}, {}, {}, {}, {}}));
         },
         {{QStringLiteral("T1"), QStringLiteral("04-06-2025")}, {QStringLiteral("T2"), QStringLiteral("Cash")},
          {QStringLiteral("T4"), QStringLiteral("Ram Kumar")}, {QStringLiteral("N2"), 12.5}, {QStringLiteral("N3"), 0.0},
          {QStringLiteral("N4"), 12.5}, {QStringLiteral("T16"), QStringLiteral("QUICK RECEIPT REGISTER")}}},
        {"bank register",
         [&] {
             // No single bank and all entry types are asked for, yet the quick receipt into cash
             // must stay out, as just one row may be staged. The caption passed in comes back in
             // T16 and the period as text in T17.
             stageBankRegister(db(), RegisterDb, loadBankRegister(db(), std::nullopt, kAllEntries, day(1), day(30)),
                               QStringLiteral("BANK ENTRY REGISTER"));
         },
         {{QStringLiteral("T1"), QStringLiteral("04-06-2025")}, {QStringLiteral("T2"), QStringLiteral("State Bank")},
          {QStringLiteral("T3"), QStringLiteral("Chq Issd")}, {QStringLiteral("T4"), QStringLiteral("Rent")},
          {QStringLiteral("T5"), QStringLiteral("4711")}, {QStringLiteral("T6"), QStringLiteral("04-06-2025")},
          {QStringLiteral("T7"), QStringLiteral("June rent")}, {QStringLiteral("N2"), 1260.5}, {QStringLiteral("N3"), 10.0},
          {QStringLiteral("N4"), 1250.5}, {QStringLiteral("T16"), QStringLiteral("BANK ENTRY REGISTER")},
          {QStringLiteral("T17"), QStringLiteral(" FROM DATE : 01-06-2025 TO : 30-06-2025")}}},
    };
    for (const Print& p : prints) {
        SCOPED_TRACE(p.label);
        p.stage();
        // In the second round this also shows that staging replaces the earlier print's row
        // instead of adding to it.
        EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toInt(), 1);
        QVariantMap want = header;
        want.insert(p.row);
        QVariantMap got = stagedRow(0);
        // The N columns are turned into doubles on both sides, so that the amounts are compared
        // and not the type in which the database returns them: a stored 10 equals the expected
        // 10.0.
        for (auto it = got.begin(); it != got.end(); ++it)
            if (it.key().startsWith(QLatin1Char('N'))) it.value() = it.value().toDouble();
        for (auto it = want.begin(); it != want.end(); ++it)
            if (it.key().startsWith(QLatin1Char('N'))) it.value() = it.value().toDouble();
        EXPECT_EQ(got, want);
    }
    expectBooksBalanced(db());
}

// The registers list a small period to the paisa off the window's thread, and Print stages the rows
// the window shows: a period chosen after OK is not read again.
TEST_F(DayBookWindowsTest, RegistersListThePeriodAndPrintTheRowsTheyShow) {
    company();
    const qint64 quick = post(QStringLiteral("Quick Receipt"), day(4), {PostingLine::debit(Cash, 12.5), PostingLine::credit(Party, 12.5)},
                              {{QStringLiteral("AccountID"), Cash}, {QStringLiteral("AccountName"), QStringLiteral("Cash")},
                               {QStringLiteral("PartyID"), Party}, {QStringLiteral("PartyName"), QStringLiteral("Ram Kumar")},
                               {QStringLiteral("TotalAmount"), 12.5}, {QStringLiteral("BasicAmount"), 12.5},
                               {QStringLiteral("BrokerName"), QStringLiteral("Mohan")}});
    // The second receipt makes the quick register's total a real sum with paise: 12.50 + 1000.25 =
    // 1012.75. It also fixes the order of two rows, the 4th before the 6th.
    const qint64 larger = post(QStringLiteral("Quick Receipt"), day(6), {PostingLine::debit(Cash, 1000.25), PostingLine::credit(Party, 1000.25)},
                               {{QStringLiteral("AccountID"), Cash}, {QStringLiteral("AccountName"), QStringLiteral("Cash")},
                                {QStringLiteral("PartyID"), Party}, {QStringLiteral("PartyName"), QStringLiteral("Ram Kumar")},
                                {QStringLiteral("TotalAmount"), 1000.25}, {QStringLiteral("BasicAmount"), 1000.25},
                                {QStringLiteral("BrokerName"), QStringLiteral("Mohan")}});
    const qint64 cheque = post(QStringLiteral("Chq Issd"), day(4), {PostingLine::debit(Rent, 1250.5), PostingLine::credit(Bank, 1250.5)},
                               {{QStringLiteral("AccountID"), Bank}, {QStringLiteral("AccountName"), QStringLiteral("State Bank")},
                                {QStringLiteral("PartyID"), Rent}, {QStringLiteral("PartyName"), QStringLiteral("Rent")},
                                {QStringLiteral("TotalAmount"), 1260.5}, {QStringLiteral("BillSundryAmount"), 10},
                                {QStringLiteral("BasicAmount"), 1250.5}, {QStringLiteral("ChequeNo"), QStringLiteral("4711")},
                                {QStringLiteral("ChequeDate"), QStringLiteral("04-06-2025")}});
    db().exec(QStringLiteral("UPDATE Voucher SET LongNarration = 'June rent' WHERE VoucherID = ?"), {cheque});
    // The printed column numbers and the staged expression must run in step, since both are joined
    // with bars and compared as text. For the quick register, columns 1, 2, 4, 8, 9 and 10 pair
    // with T1, T2, T4, N2, N3 and N4; the number in column 3 is not printed.
    struct Case {
        const char* label;
        std::function<BookScreen*()> open;
        const char* list;
        QStringList rows;                // every column, the hidden ones too
        std::vector<int> printed;        // the list's columns the print carries
        const char* staged;              // the same from the staged rows
        std::pair<const char*, const char*> total;
    };
    const Case cases[] = {
        {"quick register",
         [] {
             auto* w = Screens::get<frmQuickPaymentRegister>(false);
             // The header is set before the period is loaded, the way an opener sets it, and the
             // rows expected below are all quick receipts.
             w->findChild<QLabel*>(QStringLiteral("lblHeader"))->setProperty("text", QStringLiteral("QUICK RECEIPT REGISTER"));
             return static_cast<BookScreen*>(w);
         },
         "LV1",
         {QStringLiteral("%1|04-06-2025|Cash|1|Ram Kumar||||12.50|0.00|12.50||||Mohan").arg(quick),
          QStringLiteral("%1|06-06-2025|Cash|2|Ram Kumar||||1000.25|0.00|1000.25||||Mohan").arg(larger)},
         {1, 2, 4, 8, 9, 10},
         "T1 || '|' || T2 || '|' || T4 || '|' || printf('%.2f', N2) || '|' || printf('%.2f', N3) || '|' || printf('%.2f', N4)",
         {"txtTotalAmount", "1012.75"}},
        {"bank register", [] { return static_cast<BookScreen*>(Screens::get<frmBankEntryRegister>(false)); }, "LV1",
         {QStringLiteral("%1|04-06-2025|State Bank|Chq Issd|Rent|4711|04-06-2025|June rent|1260.50|10.00|1250.50").arg(cheque)},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         "T1 || '|' || T2 || '|' || T3 || '|' || T4 || '|' || T5 || '|' || T6 || '|' || T7 || '|' || printf('%.2f', N2) || '|' ||"
         " printf('%.2f', N3) || '|' || printf('%.2f', N4)",
         {"txtV3", "1250.50"}},
        {"monthly summary",
         [] {
             auto* w = Screens::get<frmMonthlySummary>(false);
             auto* accounts = w->findChild<QComboBox*>(QStringLiteral("cboSearch"));
             // The account is chosen by its id. Its rows cover the whole year even though the loop
             // sets a June period. The two receipts turn the opening 500.00 Cr. into 1012.75 -
             // 500.00 = 512.75 Dr.; the cheque touches Rent and Bank and does not count.
             accounts->setCurrentIndex(accounts->findData(Cash));
             return static_cast<BookScreen*>(w);
         },
         "Lv1",
         {QStringLiteral("April - 2025|0.00|0.00|500.00 Cr."), QStringLiteral("May - 2025|0.00|0.00|500.00 Cr."),
          QStringLiteral("June - 2025|1012.75|0.00|512.75 Dr."), QStringLiteral("July - 2025|0.00|0.00|512.75 Dr."),
          QStringLiteral("August - 2025|0.00|0.00|512.75 Dr."), QStringLiteral("September - 2025|0.00|0.00|512.75 Dr."),
          QStringLiteral("October - 2025|0.00|0.00|512.75 Dr."), QStringLiteral("November - 2025|0.00|0.00|512.75 Dr."),
          QStringLiteral("December - 2025|0.00|0.00|512.75 Dr."), QStringLiteral("January - 2026|0.00|0.00|512.75 Dr."),
          QStringLiteral("February - 2026|0.00|0.00|512.75 Dr."), QStringLiteral("March - 2026|0.00|0.00|512.75 Dr.")},
         {0, 1, 2, 3},
         "T1 || '|' || T2 || '|' || T3 || '|' || T4",
         {"txtBalance", "512.75 Dr."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BookScreen* w = c.open();
        w->setPeriod(day(1), day(30));
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        // The rows are handed over as a function and not as a ready list, because the list fills
        // after the click and has to be read again at that point.
        checkListRead(w, "cmdOK", [&] { return listedRows(w, c.list); }, c.rows);
        EXPECT_EQ(w->findChild<QLineEdit*>(QLatin1String(c.total.first))->text(), QLatin1String(c.total.second));
        // What the print carries of each listed row.
        QStringList shown;
        // The cells are copied before the period changes and Print is pressed, so they record what
        // the user saw at the time of the load.
        auto* list = w->findChild<QTreeView*>(QLatin1String(c.list));
        for (int r = 0; r < listRows(list); ++r) {
            QStringList cells;
            for (int col : c.printed) cells << listCell(list, r, col);
            shown << cells.join(QLatin1Char('|'));
        }
        w->setPeriod(day(20), day(30));  // not loaded: not the print's
        w->findChild<FaceButton*>(QStringLiteral("cmdPrint"))->click();
        QStringList staged;
        viewStagedRows(RegisterDb);
        // The staged rows are read in the order they were written, which must be the order of the
        // list. The amounts are formatted to two decimals so that 12.5 matches the cell 12.50.
        Recordset rs = RegisterDb.query(QStringLiteral("SELECT %1 FROM Staged ORDER BY rowid").arg(QLatin1String(c.staged)));
        while (rs.next()) staged << rs.text(0);
        EXPECT_EQ(staged, shown);
        // Two empty lists would also be equal, so the number of rows is checked as well. The
        // vouchers lie on the 4th and 6th: a register that read the new period from the 20th would
        // stage none of them.
        EXPECT_EQ(staged.size(), c.rows.size());
        Screens::close(w);
    }
    expectBooksBalanced(db());
}

// A double-click on a row opens its entry; Enter on a row opens nothing in a register. A double-click
// below the rows opens the current row's entry in the bank register alone.
TEST_F(DayBookWindowsTest, RegistersOpenTheDoubleClickedRowsEntry) {
    week();
    std::vector<qint64> opened;
    // The openers just note the voucher's number, so the test can see which entry a click asked
    // for without a voucher window coming up.
    for (const char* kind : {"Journal", "Quick Receipt", "Chq Issd"})
        Documents::registerOpener(QLatin1String(kind), [&opened](qint64 id) { opened.push_back(id); });
    const qint64 quick = post(QStringLiteral("Quick Receipt"), day(4), {PostingLine::debit(Cash, 450), PostingLine::credit(Party, 450)},
                              {{QStringLiteral("AccountID"), Cash}, {QStringLiteral("AccountName"), QStringLiteral("Cash")},
                               {QStringLiteral("PartyID"), Party}, {QStringLiteral("PartyName"), QStringLiteral("Ram Kumar")},
                               {QStringLiteral("TotalAmount"), 450}, {QStringLiteral("BasicAmount"), 450}});
    const qint64 cheque = post(QStringLiteral("Chq Issd"), day(4), {PostingLine::debit(Rent, 80), PostingLine::credit(Bank, 80)},
                               {{QStringLiteral("AccountID"), Bank}, {QStringLiteral("AccountName"), QStringLiteral("State Bank")},
                                {QStringLiteral("PartyID"), Rent}, {QStringLiteral("PartyName"), QStringLiteral("Rent")},
                                {QStringLiteral("TotalAmount"), 80}, {QStringLiteral("BasicAmount"), 80}});
    // One register with the row to click and the voucher it must open. belowOpens tells whether a
    // double-click under the last row still counts for the current row.
    struct Open {
        const char* label;
        std::function<BookScreen*()> open;
        const char* header;  // as the opener writes it; empty to keep the window's own
        const char* list;
        int row;
        qint64 voucher;
        bool belowOpens;
    };
    const Open cases[] = {
        {"voucher register", [] { return Screens::get<frmPaymentRegister>(false); }, "JOURNAL REGISTER", "Lvw1", 1, journal, false},
        {"quick register", [] { return Screens::get<frmQuickPaymentRegister>(false); }, "QUICK RECEIPT REGISTER", "LV1", 0, quick, false},
        {"bank register", [] { return Screens::get<frmBankEntryRegister>(false); }, "", "LV1", 0, cheque, true},
    };
    for (const Open& c : cases) {
        SCOPED_TRACE(c.label);
        opened.clear();
        BookScreen* w = c.open();
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        // An empty header text leaves the bank register's own caption alone. For the others it is
        // written before OK, so it is in place when the rows are loaded.
        if (*c.header) w->findChild<QLabel*>(QStringLiteral("lblHeader"))->setProperty("text", QLatin1String(c.header));
        w->setPeriod(day(1), day(30));
        w->findChild<FaceButton*>(QStringLiteral("cmdOK"))->click();
        auto* list = w->findChild<QTreeView*>(QLatin1String(c.list));
        // The row must exist before it is selected and measured; otherwise the clicks below would
        // land on nothing.
        ASSERT_GT(listRows(list), c.row);
        list->setFocus();
        setListRow(list, c.row);
        ASSERT_TRUE(s.waitForFocus(QLatin1String(c.list)));
        // The list has the focus and a current row at this point, so it is Enter itself that opens
        // nothing, not a missing selection.
        s.press(Qt::Key_Return);
        EXPECT_TRUE(opened.empty());
        const QPoint at = listRowRect(list, c.row).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);  // a double-click's first press
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        // The whole vector is compared, so opening the right entry twice fails too.
        EXPECT_EQ(opened, std::vector<qint64>{c.voucher});
        opened.clear();
        // A point 20 pixels under the last row, in the same column. The check after it makes sure
        // that the point is still inside the list, as a click outside would prove nothing.
        const QPoint below(at.x(), listRowRect(list, listRows(list) - 1).bottom() + 20);
        ASSERT_LT(below.y(), list->viewport()->height());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, below);
        // The clicked row is still the current one, which is why the bank register opens the same
        // voucher again, while the other two must leave the list of opened entries empty.
        EXPECT_EQ(opened, c.belowOpens ? std::vector<qint64>{c.voucher} : std::vector<qint64>{});
        Screens::close(w);
    }
}

} // namespace
