// The day book and the cash books keyed on the real platform: the day book lists again at each key
// typed in its account box, with no pause; a date picked in a picker's own calendar reaches its box
// when the calendar closes or when the picker is left, as each window has it; Enter walks the cash
// summary's pickers to OK, which builds the rows.
#include "OnScreenFixture.h"

#include "books/Posting.h"
#include "common/Documents.h"
#include "common/RowsList.h"
#include "platform/Dates.h"
#include "reports/DayBookScreens.h"
#include "reports/frmCashBankBook.h"
#include "reports/frmCashBookSummary.h"
#include "reports/frmDayBook.h"
#include "reports/frmLogBook.h"
#include "ui/EditGrid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

using namespace vantrel;

namespace keyed_day_books {

class KeyedDayBooksTest : public OnScreenFixture {
protected:
    void SetUp() override {
        OnScreenFixture::SetUp();
        registerDayBookScreens();
    }
    void postTwo(qint64 other) {
        const std::pair<QString, std::vector<PostingLine>> vouchers[] = {
            {QStringLiteral("Receipt"), {PostingLine::debit(1, 2000), PostingLine::credit(42, 2000)}},
            {QStringLiteral("Payment"), {PostingLine::debit(other, 300), PostingLine::credit(1, 300)}}};
        int day = 2;
        for (const auto& [kind, lines] : vouchers) {
            VoucherDocument doc;
            doc.header.kind = kind;
            doc.header.vchNoAtPosting = true;
            doc.header.entryDate = QDate(2025, 6, day++);
            doc.lines = lines;
            postVoucher(db(), doc);
        }
    }
    static QString boxOf(QWidget* screen, const char* name) { return child<QLineEdit>(screen, name)->text(); }
    // The focus put into the named control, as a click would; false when it does not arrive.
    static bool focusOn(QWidget* screen, const char* name) {
        child(screen, name)->setFocus(Qt::MouseFocusReason);
        return waitForFocusIn(screen, QLatin1String(name));
    }
    // Opens the picker's calendar by its drop-down arrow and takes the day `days` after (before, when
    // negative) its date by the arrow keys and Enter; false when the calendar did not drop or stay.
    static bool pickInCalendar(RealWindow& win, QDateEdit* picker, int days) {
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 6, picker->height() / 2));
        if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; })) return false;
        for (int i = 0; i < std::abs(days); ++i) win.key(days > 0 ? Qt::Key_Right : Qt::Key_Left);
        win.key(Qt::Key_Return);
        return QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; });
    }
};

TEST_F(KeyedDayBooksTest, BooksTakeTheirKeysAsTyped) {
    ASSERT_REAL_PLATFORM();
    const QString charges = text(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = 7"));
    ASSERT_FALSE(charges.isEmpty());
    postTwo(7);

    {
        SCOPED_TRACE("day book");
        auto* w = Screens::get<frmDayBook>(false);
        RealWindow win(w);
        ASSERT_TRUE(win.active());
        ASSERT_TRUE(focusOn(w, "txtFromDate"));
        EXPECT_EQ(walkKeys(win, w, {{"2/6", Qt::Key_Return, {}, "txtToDate"}, {"8/6", Qt::Key_Return, {}, "cmdOK"}}), QStringList());
        auto* list = child<RowsList>(w, "Lv1");
        EXPECT_EQ(list->count(), 0);
        ASSERT_TRUE(focusOn(w, "txtSearch"));
        // Each key lists at once: the payment alone after the account's first letters.
        win.type(charges.left(3).toLower());
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->count() == 2; })) << list->count();
        win.key(Qt::Key_Backspace);
        win.key(Qt::Key_Backspace);
        win.key(Qt::Key_Backspace);
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->count() == 4; })) << list->count();

        // The From picker's calendar writes its box as it closes; the To picker writes its box when left.
        ASSERT_TRUE(focusOn(w, "dtpFromDate"));
        ASSERT_TRUE(pickInCalendar(win, child<QDateEdit>(w, "dtpFromDate"), 1));
        EXPECT_TRUE(QTest::qWaitFor([&] { return boxOf(w, "txtFromDate") == QStringLiteral("03-06-2025"); }))
            << boxOf(w, "txtFromDate").toStdString();
        win.key(Qt::Key_Return);
        ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("dtpToDate")));
        ASSERT_TRUE(pickInCalendar(win, child<QDateEdit>(w, "dtpToDate"), 1));
        EXPECT_EQ(boxOf(w, "txtToDate"), QStringLiteral("08-06-2025"));
        win.key(Qt::Key_Return);
        EXPECT_TRUE(waitForFocusIn(w, QStringLiteral("cmdOK")));
        EXPECT_EQ(boxOf(w, "txtToDate"), QStringLiteral("09-06-2025"));
        Screens::close(w);
    }
    {
        SCOPED_TRACE("cash and bank book");
        auto* w = Screens::get<frmCashBankBook>(false);
        RealWindow win(w);
        ASSERT_TRUE(win.active());
        auto* to = child<QDateEdit>(w, "dtpToDate");
        const QString before = boxOf(w, "txtToDate");
        ASSERT_TRUE(focusOn(w, "dtpToDate"));
        const QDate picked = to->date().addDays(-1);
        ASSERT_TRUE(pickInCalendar(win, to, -1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return to->date() == picked; }));
        EXPECT_EQ(boxOf(w, "txtToDate"), before) << "the calendar closed, the picker still has the focus";
        // Tab moves between the picker's own day, month and year; a click elsewhere leaves it.
        QTest::mouseClick(child(w, "txtFromDate"), Qt::LeftButton);
        EXPECT_TRUE(waitForFocusIn(w, QStringLiteral("txtFromDate")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return boxOf(w, "txtToDate") == typedDate(picked); })) << boxOf(w, "txtToDate").toStdString();
        Screens::close(w);
    }
    {
        SCOPED_TRACE("cash book summary");
        auto* w = Screens::get<frmCashBookSummary>(false);
        RealWindow win(w);
        ASSERT_TRUE(win.active());
        ASSERT_TRUE(focusOn(w, "dtpFromDate"));
        EXPECT_EQ(walkKeys(win, w, {{nullptr, Qt::Key_Return, {}, "dtpToDate"}, {nullptr, Qt::Key_Return, {}, "cmdOK"}}), QStringList());
        win.key(Qt::Key_Return);
        EXPECT_EQ(child<EditGrid>(w, "Grid")->Rows(),
                  count(QStringLiteral("SELECT COUNT(DISTINCT substr(EntryDate, 1, 10)) FROM Ledger WHERE AccountID = 1")));
        EXPECT_FALSE(child(w, "ProgressBar1")->isVisible());
        Screens::close(w);
    }
    expectBooksBalanced(db());
}

// The current line of each book opens its voucher as the desk asks for it: Enter on the day book
// and the ledger (the cash book leaves Enter alone), a double-click on every one of them.
TEST_F(KeyedDayBooksTest, ALinesVoucherOpensOnEnterAndDoubleClick) {
    ASSERT_REAL_PLATFORM();
    postTwo(7);
    registerBookScreens();
    std::vector<qint64> opened;
    for (const char* kind : {"Receipt", "Payment"})
        Documents::registerOpener(QLatin1String(kind), [&opened](qint64 id) { opened.push_back(id); });
    const auto voucherOf = [this](const char* kind) {
        return db().scalar(QStringLiteral("SELECT VoucherID FROM Ledger WHERE TranType = ? LIMIT 1"), {QLatin1String(kind)}).toLongLong();
    };
    const qint64 receipt = voucherOf("Receipt"), payment = voucherOf("Payment");
    const QString cash = text(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = 1"));
    struct Case {
        const char* screen;
        std::function<QWidget*()> load;  // the screen with the week listed
        const char* list;
        bool enterOpens;
        int rows;
    };
    const Case cases[] = {
        {"day book", [] {
             auto* w = Screens::get<frmDayBook>(false);
             w->setPeriod(QDate(2025, 6, 2), QDate(2025, 6, 8));
             return static_cast<QWidget*>(w);
         }, "Lv1", true, 4},
        {"cash book", [] {
             auto* w = Screens::get<frmCashBankBook>(false);
             w->setPeriod(QDate(2025, 6, 2), QDate(2025, 6, 8));
             auto* account = child<QComboBox>(w, "cboAccountName");
             account->setCurrentIndex(account->findData(1));
             return static_cast<QWidget*>(w);
         }, "lv1", false, 2},
        {"ledger", [&cash] {
             auto* w = Screens::get<frmLogBook>(false);
             child<QComboBox>(w, "cboAccountName")->setCurrentText(cash);
             child<QDateEdit>(w, "dtpFromDate")->setDate(QDate(2025, 6, 2));
             child<QDateEdit>(w, "dtpToDate")->setDate(QDate(2025, 6, 8));
             return static_cast<QWidget*>(w);
         }, "lv1", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        opened.clear();
        QWidget* w = c.load();
        RealWindow win(w);
        ASSERT_TRUE(win.active());
        child<QAbstractButton>(w, "cmdOK")->click();
        // The account box's completion list, dropped by the name put in, is closed as a desk would.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        auto* list = child<RowsList>(w, c.list);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->count() == c.rows; })) << list->count();
        // A click on the first line makes it current; Enter asks for its voucher, the receipt.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 1)).center());
        ASSERT_TRUE(waitForFocusIn(w, QLatin1String(c.list)));
        ASSERT_EQ(list->currentRow(), 0);
        win.key(Qt::Key_Return);
        QTest::qWait(50);
        EXPECT_EQ(opened, c.enterOpens ? std::vector<qint64>{receipt} : std::vector<qint64>{});
        opened.clear();
        // A double-click on the last line (the payment's) opens the payment.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(c.rows - 1, 1)).center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.empty(); }));
        EXPECT_EQ(opened, std::vector<qint64>{payment});
        EXPECT_EQ(list->currentRow(), c.rows - 1);
        Screens::close(w);
    }
}

TEST_F(KeyedDayBooksTest, DayBookTakesEveryKeyTypedWhileItSearches) {
    ASSERT_REAL_PLATFORM();
    const QString charges = text(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = 7"));
    ASSERT_GE(charges.size(), 3);
    postTwo(7);
    auto* w = Screens::get<frmDayBook>(false);
    w->setPeriod(QDate(2025, 6, 2), QDate(2025, 6, 8));
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    ASSERT_TRUE(focusOn(w, "txtSearch"));
    auto* list = child<RowsList>(w, "Lv1");
    // The keys come faster than each search: the later ones are in the queue while the first one's
    // search runs, and every one of them reaches the box.
    const QString typed = charges.left(3).toLower();
    for (QChar c : typed)
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(w->windowHandle(), new QKeyEvent(type, Qt::Key(QKeySequence(QString(c).toUpper())[0].key()),
                                                                         Qt::NoModifier, QString(c)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxOf(w, "txtSearch") == typed && list->count() == 2; }))
        << boxOf(w, "txtSearch").toStdString() << " " << list->count();
    // A later search's rows stay: an earlier one ending after it changes nothing.
    QTest::qWait(100);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(child<QLineEdit>(w, "txtV1")->text(), QStringLiteral("300.00"));
    Screens::close(w);
}

} // namespace keyed_day_books
