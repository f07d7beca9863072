// The day and cash books around a build: when each date box takes its picker's date, the progress
// bar and the box a failed build leaves, and the cash columns of a voucher whose lines name one
// account only.
#include "DayBookFixture.h"
#include "DialogScript.h"
#include "ListCells.h"
#include "ScreenDriver.h"

#include "common/Documents.h"
#include "reports/DayBook.h"
#include "reports/DayBookScreens.h"
#include "reports/frmCashBankBook.h"
#include "reports/frmCashBookSummary.h"
#include "reports/frmDayBook.h"
#include "reports/frmDayBookDetailed.h"
#include "ui/FaceButton.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using namespace vantrel;

namespace book_builds {

class BookBuildsTest : public DayBookFixture {
protected:
    void SetUp() override {
        DayBookFixture::SetUp();
        registerDayBookScreens();
    }
    template <class W = QWidget>
    static W* part(QWidget* screen, const char* name) {
        W* w = screen->findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QString boxText(QWidget* screen, const char* name) { return part<QLineEdit>(screen, name)->text(); }
};

struct Window {
    const char* label;
    std::function<BookScreen*()> open;
};

const Window kWindows[] = {
    {"day book", [] { return Screens::get<frmDayBook>(false); }},
    {"cum cash book", [] { return Screens::get<frmDayBookDetailed>(false); }},
    {"cash and bank book", [] { return Screens::get<frmCashBankBook>(false); }},
    {"cash book summary", [] { return Screens::get<frmCashBookSummary>(false); }},
};

// A date set in a picker reaches its box only by the picker's own event: the closing of its calendar
// (CloseUp) or the focus leaving it (LostFocus), as each window has it; Enter walks the pickers where
// the window says so.
TEST_F(BookBuildsTest, EachPickerWritesItsBoxOnItsOwnEvent) {
    week();
    enum Event { CloseUp, LostFocus };
    struct Case {
        const char* window;
        Event from, to;
        bool enterWalks;
    };
    const Case cases[] = {{"day book", CloseUp, LostFocus, true},
                          {"cum cash book", CloseUp, CloseUp, false},
                          {"cash and bank book", LostFocus, LostFocus, false},
                          {"cash book summary", CloseUp, CloseUp, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        const Window* w = nullptr;
        for (const Window& each : kWindows)
            if (QLatin1String(each.label) == QLatin1String(c.window)) w = &each;
        BookScreen* screen = w->open();
        ScreenDriver s(screen);
        ASSERT_TRUE(s.active());
        const std::tuple<const char*, const char*, Event, QDate> pickers[] = {{"dtpFromDate", "txtFromDate", c.from, day(20, 5)},
                                                                               {"dtpToDate", "txtToDate", c.to, day(21, 5)}};
        for (const auto& [pickerName, boxName, event, date] : pickers) {
            SCOPED_TRACE(pickerName);
            auto* picker = part<QDateEdit>(screen, pickerName);
            const QString before = boxText(screen, boxName);
            ASSERT_NE(before, typedDate(date));
            ASSERT_TRUE(s.focus(QLatin1String(pickerName)));
            picker->setDate(date);
            EXPECT_EQ(boxText(screen, boxName), before) << "a change alone";
            // The other event first: it leaves the box as it was.
            QWidget* calendar = picker->calendarWidget()->window();
            auto closeUp = [&] {
                calendar->show();
                calendar->hide();
            };
            if (event == CloseUp) {
                ASSERT_TRUE(s.focus(QStringLiteral("cmdOK")));
                EXPECT_EQ(boxText(screen, boxName), before) << "leaving the picker";
                closeUp();
            } else {
                closeUp();
                EXPECT_EQ(boxText(screen, boxName), before) << "closing the calendar";
                ASSERT_TRUE(s.focus(QStringLiteral("cmdOK")));
            }
            EXPECT_EQ(boxText(screen, boxName), typedDate(date));
        }
        ASSERT_TRUE(s.focus(QStringLiteral("dtpFromDate")));
        s.press(Qt::Key_Return);
        if (c.enterWalks) {
            EXPECT_TRUE(s.waitForFocus(QStringLiteral("dtpToDate")));
            s.press(Qt::Key_Return);
            EXPECT_TRUE(s.waitForFocus(QStringLiteral("cmdOK")));
        } else {
            EXPECT_EQ(s.focused(), QStringLiteral("dtpFromDate"));
        }
        Screens::close(screen);
    }
}

// A build that fails shows the window's error box and leaves the progress bar shown; the next good
// build hides it. The cash summary's opening box reads "0" after a failed load.
TEST_F(BookBuildsTest, AFailedBuildLeavesTheBarShownUnderItsErrorBox) {
    week();
    struct Case {
        const char* window;
        QMessageBox::Icon icon;
        bool programTitle;
    };
    const Case cases[] = {{"cum cash book", QMessageBox::Information, false},
                          {"cash and bank book", QMessageBox::NoIcon, true},
                          {"cash book summary", QMessageBox::NoIcon, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        BookScreen* w = nullptr;
        for (const Window& each : kWindows)
            if (QLatin1String(each.label) == QLatin1String(c.window)) w = each.open();
        w->setPeriod(day(2), day(8));
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        auto* bar = part(w, "ProgressBar1");
        DialogScript boxes;
        const QString opening = QLatin1String(c.window) == QLatin1String("cash book summary") ? boxText(w, "t1") : QString();
        db().exec(QStringLiteral("ALTER TABLE Ledger RENAME TO LedgerAside"));
        part<FaceButton>(w, "cmdOK")->click();
        db().exec(QStringLiteral("ALTER TABLE LedgerAside RENAME TO Ledger"));
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Error "))) << boxes.lastText().toStdString();
        EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("\r "))) << boxes.lastText().toStdString();
        EXPECT_EQ(boxes.shown.last().icon, c.icon);
        EXPECT_EQ(boxes.shown.last().title.isEmpty(), !c.programTitle);
        EXPECT_TRUE(bar->isVisible());
        if (QLatin1String(c.window) == QLatin1String("cash book summary")) EXPECT_EQ(boxText(w, "t1"), opening);
        part<FaceButton>(w, "cmdOK")->click();
        EXPECT_EQ(boxes.shown.size(), 1);
        EXPECT_FALSE(bar->isVisible());
        Screens::close(w);
    }
}

// With no cash or bank account to choose, OK reads a row that is not there: the error box without
// an icon, and the book's list and boxes as they were.
TEST_F(BookBuildsTest, CashBankBookWithoutAnAccountSaysNoCurrentRecord) {
    db().exec(QStringLiteral("DELETE FROM Account WHERE AccountsGroupID IN (11, 12) OR AccountsGroupID IN"
                             " (SELECT AccountsGroupID FROM AccountsGroup WHERE UnderGroupID IN (11, 12))"));
    auto* w = Screens::get<frmCashBankBook>(false);
    EXPECT_EQ(part<QComboBox>(w, "cboAccountName")->count(), 0);
    DialogScript boxes;
    part<FaceButton>(w, "cmdOK")->click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Error 3021\r No current record."));
    EXPECT_EQ(boxes.shown.last().icon, QMessageBox::NoIcon);
    EXPECT_EQ(boxText(w, "txtOpBal"), QString());
    EXPECT_EQ(listRows(part<QTreeView>(w, "lv1")), 0);
}

// A double-click on the cash book's list opens the row's voucher; on an empty list it says so with
// the description alone, under no title.
TEST_F(BookBuildsTest, CashBankBookDoubleClickOpensTheRowsVoucherOrSaysThereIsNone) {
    week();
    std::vector<qint64> opened;
    for (const char* kind : {"Receipt", "Payment", "OPD Entry", "Contra"})
        Documents::registerOpener(QLatin1String(kind), [&](qint64 id) { opened.push_back(id); });
    auto* w = Screens::get<frmCashBankBook>(false);
    w->setPeriod(day(2), day(8));
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* list = part<QTreeView>(w, "lv1");
    DialogScript boxes;
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("There is no row to open"));
    EXPECT_EQ(boxes.shown.last().title, QString());
    EXPECT_EQ(boxes.shown.last().icon, QMessageBox::Information);
    auto* account = part<QComboBox>(w, "cboAccountName");
    account->setCurrentIndex(account->findText(QStringLiteral("Cash")));
    part<FaceButton>(w, "cmdOK")->click();
    ASSERT_EQ(listRows(list), 4);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, listRowRect(list, 2).center());
    EXPECT_EQ(opened, (std::vector<qint64>{payment}));
    EXPECT_EQ(boxes.shown.size(), 1);
}

// A voucher whose lines all name one account has no other account to place its lines by: they
// show no amount and add to no total, as a voucher of one line.
TEST_F(BookBuildsTest, CumCashBookLeavesTheAmountOfAVoucherOfOneAccountOut) {
    week();
    db().exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, TranType, AccountID, AccountName, Amount, DC, Amount1) VALUES"
                             " (900, '2025-06-03', 'Journal', 101, 'Rent', 70, 'C', -70),"
                             " (900, '2025-06-03', 'Journal', 101, 'Rent', 70, 'D', 70)"));
    const DayBookDetailedResult book = loadDayBookDetailed(db(), day(3), day(3));
    ASSERT_EQ(book.days.size(), 1u);
    EXPECT_DOUBLE_EQ(book.days[0].otherReceipts, 50);
    EXPECT_DOUBLE_EQ(book.days[0].otherPayments, 50);
    int rentWithoutAmount = 0;
    for (const DetailedRow& row : book.rows)
        for (const int side : {1, 6})
            if (row[side] == QLatin1String("Rent") && row[side + 2].isEmpty() && row[side + 3].isEmpty()) ++rentWithoutAmount;
    EXPECT_EQ(rentWithoutAmount, 2);
}

} // namespace book_builds
