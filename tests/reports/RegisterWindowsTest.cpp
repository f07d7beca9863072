// The three voucher registers' date boxes and the voucher register's progress bar, as a user meets
// them: which box shows a date chosen in a picker, and which date the load takes.
#include "Books.h"
#include "DayBookFixture.h"
#include "DialogScript.h"
#include "ListCells.h"
#include "ScreenDriver.h"

#include "common/Screens.h"
#include "reports/DayBookScreens.h"
#include "reports/frmBankEntryRegister.h"
#include "reports/frmContinueLedger.h"
#include "reports/frmDepriciation.h"
#include "reports/frmPaymentRegister.h"
#include "reports/frmQuickPaymentRegister.h"
#include "ui/FaceButton.h"

#include <QAbstractButton>
#include <QHeaderView>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using namespace vantrel;

namespace registerwindows_test {

class RegisterWindowsTest : public DayBookFixture {
protected:
    void SetUp() override {
        DayBookFixture::SetUp();
        registerDayBookScreens();
    }
    template <class W = QWidget>
    static W* child(QWidget* w, const char* name) {
        W* c = w->findChild<W*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
};

// A date chosen in a picker: the voucher register's box keeps its text, the quick and bank
// registers' box shows the date once the picker is left; every load reads the picker.
TEST_F(RegisterWindowsTest, APickedDateReachesTheBoxOnlyWhereTheRegisterWritesItBack) {
    week();
    struct Case {
        const char* label;
        std::function<BookScreen*()> open;
        const char* toBox;
        const char* list;
        bool boxFollowsWhenLeft;
    };
    const Case cases[] = {
        {"voucher register", [] { return Screens::get<frmPaymentRegister>(false); }, "txtDate", "Lvw1", false},
        {"quick register", [] { return Screens::get<frmQuickPaymentRegister>(false); }, "txtToDate", "LV1", true},
        {"bank register", [] { return Screens::get<frmBankEntryRegister>(false); }, "txtDate", "LV1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BookScreen* w = c.open();
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        auto* picker = child<QDateEdit>(w, "dtpFromDate");
        auto* box = child<QLineEdit>(w, "txtFromDate");
        ASSERT_EQ(box->text(), QStringLiteral("05-06-2025"));  // the latest voucher's day
        ASSERT_TRUE(s.focus(QStringLiteral("dtpFromDate")));
        picker->setDate(day(1));
        EXPECT_EQ(box->text(), QStringLiteral("05-06-2025")) << "nothing is written while the picker has the focus";
        ASSERT_TRUE(s.focus(QLatin1String(c.toBox)));
        EXPECT_EQ(box->text(), c.boxFollowsWhenLeft ? QStringLiteral("01-06-2025") : QStringLiteral("05-06-2025"));
        EXPECT_EQ(w->fromDate(), day(1));
        Screens::close(w);
    }
    // The voucher register lists from the picker's date although its box still shows the earlier one.
    auto* v = Screens::get<frmPaymentRegister>(false);
    child<QLabel>(v, "lblHeader")->setProperty("text", QStringLiteral("RECEIPT REGISTER"));
    child<QDateEdit>(v, "dtpFromDate")->setDate(day(1));
    child<FaceButton>(v, "cmdOK")->click();
    EXPECT_EQ(child<QLineEdit>(v, "txtFromDate")->text(), QStringLiteral("05-06-2025"));
    EXPECT_EQ(listRows(child<QTreeView>(v, "Lvw1")), 2);  // the receipt of 2 June
    expectBooksBalanced(db());
}

// The voucher register's progress bar stands hidden, runs over the lines while they load and is
// hidden again; with no line of the kind both totals read "0".
TEST_F(RegisterWindowsTest, VoucherRegisterShowsItsProgressOnlyWhileLoading) {
    week();
    auto* v = Screens::get<frmPaymentRegister>(false);
    ScreenDriver s(v);
    ASSERT_TRUE(s.active());
    auto* bar = child<QProgressBar>(v, "ProgressBar1");
    EXPECT_FALSE(bar->isVisible());
    v->setPeriod(day(1), day(30));
    child<QLabel>(v, "lblHeader")->setProperty("text", QStringLiteral("PAYMENT REGISTER"));
    child<FaceButton>(v, "cmdOK")->click();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 2);
    EXPECT_EQ(bar->value(), 2);  // one step a line
    EXPECT_EQ(child<QLineEdit>(v, "txtTotalDr")->text(), QStringLiteral("300.00"));
    v->setPeriod(day(20), day(30));
    child<FaceButton>(v, "cmdOK")->click();
    EXPECT_EQ(listRows(child<QTreeView>(v, "Lvw1")), 0);
    EXPECT_EQ(child<QLineEdit>(v, "txtTotalDr")->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QLineEdit>(v, "txtTotalCr")->text(), QStringLiteral("0"));
}

// The bank register window lists an entry under the bank chosen only when the entry stored that
// bank's name, and never a draft.
// The bank chosen is matched by the id its entries keep: an entry saved under the bank's former name
// is its own too.
TEST_F(RegisterWindowsTest, BankRegisterWindowMatchesTheChosenBanksId) {
    const auto cheque = [&](const QString& kind, const QString& bankName, double amount) {
        return post(kind, day(4), {PostingLine::debit(Rent, amount), PostingLine::credit(Bank, amount)},
                    {{QStringLiteral("AccountID"), Bank}, {QStringLiteral("AccountName"), bankName},
                     {QStringLiteral("TotalAmount"), amount}, {QStringLiteral("BasicAmount"), amount}});
    };
    const qint64 now = cheque(QStringLiteral("Chq Issd"), QStringLiteral("State Bank"), 100);
    const qint64 former = cheque(QStringLiteral("Chq Issd"), QStringLiteral("Old State Bank"), 200);
    cheque(QStringLiteral("DD Issd"), QStringLiteral("State Bank"), 300);
    auto* b = Screens::get<frmBankEntryRegister>(false);
    b->setPeriod(day(1), day(30));
    auto* banks = child<QComboBox>(b, "cboAccountName1");
    auto* list = child<QTreeView>(b, "LV1");
    child<FaceButton>(b, "cmdOK")->click();
    EXPECT_EQ(listRows(list), 2);
    EXPECT_EQ(child<QLineEdit>(b, "txtV1")->text(), QStringLiteral("300.00"));
    banks->setCurrentText(QStringLiteral("State Bank"));
    child<FaceButton>(b, "cmdOK")->click();
    ASSERT_EQ(listRows(list), 2);
    EXPECT_EQ(listCell(list, 0, 0), QString::number(now));
    EXPECT_EQ(listCell(list, 1, 0), QString::number(former));
    expectBooksBalanced(db());
}

// A list takes its columns' widths as designed, 15 twips a pixel, whatever its rows hold and however
// wide its window is: a long name or a large amount does not widen its column, and a list wider than
// its window scrolls sideways.
TEST_F(RegisterWindowsTest, ListsTakeTheirColumnsDesignedWidths) {
    const QString longName = QStringLiteral("Shri Guru Nanak Dev Charitable Multispeciality Hospital Trust");
    account(700, longName, 16);
    post(QStringLiteral("Chq Recd"), day(4), {PostingLine::debit(Bank, 123456789012.5), PostingLine::credit(700, 123456789012.5)},
         {{QStringLiteral("AccountID"), Bank}, {QStringLiteral("AccountName"), QStringLiteral("State Bank")},
          {QStringLiteral("PartyName"), longName}, {QStringLiteral("TotalAmount"), 123456789012.5},
          {QStringLiteral("BasicAmount"), 123456789012.5}});
    struct Case {
        const char* label;
        std::function<QWidget*()> open;
        const char* list;
        const char* load;
        std::vector<int> twips;
    };
    const Case cases[] = {
        {"bank register", [] { return Screens::get<frmBankEntryRegister>(false); }, "LV1", "cmdOK",
         {0, 1349, 1300, 1300, 2000, 1400, 1400, 1500, 1500, 1500, 1500}},
        {"continuous ledger", [] { return Screens::get<frmContinueLedger>(false); }, "Lv1", "cmdgo", {6000, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QWidget* w = c.open();
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        if (auto* b = dynamic_cast<BookScreen*>(w)) b->setPeriod(day(1), day(30));
        child<QAbstractButton>(w, c.load)->click();
        auto* list = child<QTreeView>(w, c.list);
        ASSERT_GT(listRows(list), 0);
        for (const int width : {w->width(), 300}) {
            w->resize(width, w->height());
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            for (int i = 0; i < static_cast<int>(c.twips.size()); ++i) {
                const int designed = c.twips[static_cast<size_t>(i)];
                EXPECT_EQ(list->isColumnHidden(i), designed == 0) << i;
                if (designed > 0) EXPECT_EQ(list->columnWidth(i), designed / 15) << "column " << i << " at " << width;
            }
        }
        EXPECT_FALSE(list->header()->stretchLastSection());
        Screens::close(w);
    }
    expectBooksBalanced(db());
}

// A designed column narrower than the header's usual least width (the depreciation chart's tick
// column, 280 twips) is as narrow as given.
TEST_F(RegisterWindowsTest, ANarrowDesignedColumnIsNoWiderThanGiven) {
    QWidget* w = Screens::get<frmDepriciation>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    const auto* list = child<QTreeWidget>(w, "Lvw1");
    EXPECT_EQ(list->columnWidth(0), 280 / 15);
    EXPECT_EQ(list->columnWidth(1), 3400 / 15);
    Screens::close(w);
}

} // namespace registerwindows_test
