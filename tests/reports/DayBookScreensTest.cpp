/*
 * Drives the day book, cash and register screens through their widgets and checks the lists,
 * totals, focus and message boxes the user would see. SetUp posts the fixture week, registers the
 * screens and installs voucher openers that only record ids in opened. A test then fetches a
 * screen, sets its period, types or clicks, and reads the result back by object name. Searches
 * started by typing finish later and have to be waited for, while the lists are read straight
 * after a click on OK.
 */
#include "DayBookFixture.h"
#include "DialogScript.h"
#include "ScreenDriver.h"

#include "common/Documents.h"
#include "common/RowsList.h"
#include "platform/Dates.h"
#include "reports/DayBookScreens.h"
#include "reports/frmCashBankBook.h"
#include "reports/frmCashBookSummary.h"
#include "reports/frmDayBook.h"
#include "reports/frmDayBookDetailed.h"
#include "reports/frmMonthlySummary.h"
#include "reports/frmPaymentRegister.h"
#include "reports/frmQuickPaymentRegister.h"
#include "ui/FaceButton.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace vantrel;

namespace {

class DayBookScreensTest : public DayBookFixture {
protected:
    void SetUp() override {
        DayBookFixture::SetUp();
        week();
        registerDayBookScreens();
        // The openers capture this fixture, which lives for one test only, so they are registered
        // again in each SetUp. They note the id instead of opening a voucher screen.
        for (const char* kind : {"Receipt", "Payment", "Journal", "OPD Entry", "Contra"})
            Documents::registerOpener(QLatin1String(kind), [this](qint64 id) { opened.push_back(id); });
    }
    // Finds a control by object name and type. A miss is reported with the name and comes back as
    // null; the default type serves tests that need no more than visibility.
    template <class W = QWidget>
    W* child(QWidget* screen, const char* name) {
        W* w = screen->findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The vouchers on the first lines of a list, column 0.
    static std::vector<qint64> firstColumn(RowsList* list) {
        std::vector<qint64> ids;
        for (int i = 0; i < list->count(); ++i) {
            const qint64 id = list->text(i, 0).toLongLong();
            // Lines of one voucher stand together and each carries its id, so dropping repeats of
            // the last id gives one entry per voucher: four lines of two vouchers become two ids.
            if (ids.empty() || ids.back() != id) ids.push_back(id);
        }
        return ids;
    }
    void shoot(QWidget* w) {
        // Static, so the pictures of a whole run land in one folder; with auto-remove off they are
        // still there to look at afterwards.
        static QTemporaryDir dir(QStringLiteral("/tmp/daybook-shots-XXXXXX"));
        dir.setAutoRemove(false);
        EXPECT_TRUE(w->grab().save(dir.path() + QLatin1Char('/') + w->objectName() + QStringLiteral(".png")));
    }
    // Voucher ids in the order the screens asked to open them.
    std::vector<qint64> opened;
};

TEST_F(DayBookScreensTest, DayBookSearchesAsTheUserTypesAndEnterOpensTheVoucher) {
    DialogScript boxes;
    auto* w = Screens::get<frmDayBook>(false);
    w->setPeriod(day(2), day(8));
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* list = child<RowsList>(w, "Lv1");
    EXPECT_EQ(list->count(), 0);  // empty until the first search
    // A typed key's search ends a moment later, its bar hidden then.
    const auto searched = [&] { return QTest::qWaitFor([&] { return !child(w, "ProgressBar1")->isVisible(); }); };

    ASSERT_TRUE(s.type(QStringLiteral("txtSearch"), QStringLiteral("ra")));
    ASSERT_TRUE(searched());
    // Only the Ram Kumar lines match "ra", yet both lines of each matching voucher are listed: two
    // for the receipt and two for the journal. The totals are 2,000 + 50 on either side.
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(firstColumn(list), (std::vector<qint64>{receipt, journal}));
    EXPECT_EQ(child<QLineEdit>(w, "txtV1")->text(), QStringLiteral("2,050.00"));
    EXPECT_EQ(child<QLineEdit>(w, "txtV2")->text(), QStringLiteral("2,050.00"));
    EXPECT_EQ(list->text(0, 2), QStringLiteral("Rect"));
    // The date stands on a voucher's first line only, so the second line's cell is empty.
    EXPECT_EQ(list->text(1, 1), QString());

    // The amount box alone runs nothing; the next keystroke elsewhere applies it at once, and reading
    // ">1000" leaves "1000" in the box, which the search after reads as the start of the amount.
    ASSERT_TRUE(s.type(QStringLiteral("txtSearch3"), QStringLiteral(">1000")));
    EXPECT_EQ(list->count(), 4);
    // The key is added to "ra", giving "ram", and this search also applies the waiting ">1000". Of
    // Ram Kumar's two vouchers only the receipt of 2,000 passes; the journal is 50.
    ASSERT_TRUE(s.type(QStringLiteral("txtSearch"), QStringLiteral("m")));
    ASSERT_TRUE(searched());
    EXPECT_EQ(firstColumn(list), (std::vector<qint64>{receipt}));
    EXPECT_EQ(child<QLineEdit>(w, "txtSearch3")->text(), QStringLiteral("1000"));
    ASSERT_TRUE(s.focus(QStringLiteral("txtSearch")));
    child<QLineEdit>(w, "txtSearch")->selectAll();
    // Emptying the account box searches again, now with the "1000" left in the amount box read as
    // leading digits. That finds the visit of 1,000 but neither the receipt of 2,000 nor the
    // contra of 1,500.50.
    s.press(Qt::Key_Delete);
    ASSERT_TRUE(searched());
    EXPECT_EQ(firstColumn(list), (std::vector<qint64>{visit}));
    EXPECT_EQ(child<QLineEdit>(w, "txtV1")->text(), QStringLiteral("1,000.00"));
    EXPECT_TRUE(boxes.shown.isEmpty());
    // The amount has to go first, or the next search would still be limited to figures starting
    // with 1000 and miss both vouchers.
    child<QLineEdit>(w, "txtSearch3")->clear();
    ASSERT_TRUE(s.type(QStringLiteral("txtSearch"), QStringLiteral("ram")));
    ASSERT_TRUE(searched());
    EXPECT_EQ(firstColumn(list), (std::vector<qint64>{receipt, journal}));
    EXPECT_FALSE(child(w, "ProgressBar1")->isVisible());

    list->setFocus();
    // Row 1 is the receipt's second line, where date and kind are blank; Enter must still open the
    // right voucher from it.
    list->setCurrentRow(1);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("Lv1")));
    s.press(Qt::Key_Return);
    EXPECT_EQ(opened, (std::vector<qint64>{receipt}));
    shoot(w);
}

// A day and month take the year of the financial year that holds them, in either box; a full date
// the pickers cannot hold keeps its day and month in the picker's year. Enter in a picker moves on.
TEST_F(DayBookScreensTest, DayBookDatesCompleteFromTheYearAndEnterWalksToOK) {
    DialogScript boxes;
    auto* w = Screens::get<frmDayBook>(false);
    w->setPeriod(day(2), day(8));
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* to = child<QLineEdit>(w, "txtToDate");
    struct Typed {
        const char* box;
        const char* keys;
        QDate date;
        // The control that should hold the focus after Enter.
        const char* next;
    };
    // The financial year runs from April 2025 to March 2026, so 15-05 falls in 2025 and 15.02 in
    // 2026. Dash, dot and slash all separate the parts, and the day comes first: 3/6 is 3 June.
    const Typed cases[] = {{"txtToDate", "15-05", QDate(2025, 5, 15), "cmdOK"},
                           {"txtToDate", "15.02", QDate(2026, 2, 15), "cmdOK"},
                           {"txtToDate", "15-05-2015", QDate(2025, 5, 15), "cmdOK"},
                           {"txtFromDate", "3/6", QDate(2025, 6, 3), "txtToDate"}};
    for (const Typed& t : cases) {
        SCOPED_TRACE(t.keys);
        ASSERT_TRUE(s.focus(QLatin1String(t.box)));
        // Selecting the old text makes the typed keys replace it instead of adding to it.
        static_cast<QLineEdit*>(s.control(QLatin1String(t.box)))->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QLatin1String(t.keys));
        s.press(Qt::Key_Return);
        const QDate shown = QLatin1String(t.box) == QLatin1String("txtToDate") ? w->toDate() : w->fromDate();
        EXPECT_EQ(shown, t.date);
        // Once accepted, the box shows the full date in the standard typed form, whatever
        // separator was used.
        EXPECT_EQ(static_cast<QLineEdit*>(s.control(QLatin1String(t.box)))->text(), typedDate(t.date));
        EXPECT_TRUE(s.waitForFocus(QLatin1String(t.next)));
    }
    // A text that is no date keeps the picker's date and the focus.
    ASSERT_TRUE(s.focus(QStringLiteral("txtToDate")));
    to->selectAll();
    QTest::keyClicks(to, QStringLiteral("31-02"));
    s.press(Qt::Key_Return);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Date not valid!!!"));
    // Still the date set by the last accepted entry in this box, 15-05-2015 read as 15 May 2025.
    EXPECT_EQ(w->toDate(), QDate(2025, 5, 15));
    EXPECT_EQ(s.focused(), QStringLiteral("txtToDate"));

    // A date picker may hand the focus to a widget inside it, so the focus counts as reached when
    // it is on the named control or on one of its descendants.
    auto within = [&](const char* name) {
        QWidget* c = s.control(QLatin1String(name));
        return QTest::qWaitFor([c] {
            QWidget* f = QApplication::focusWidget();
            return f && (f == c || c->isAncestorOf(f));
        });
    };
    ASSERT_TRUE(s.focus(QStringLiteral("dtpFromDate")));
    s.press(Qt::Key_Return);
    ASSERT_TRUE(within("dtpToDate"));
    s.press(Qt::Key_Return);
    EXPECT_TRUE(s.waitForFocus(QStringLiteral("cmdOK")));

    // The short type stands centred in its column.
    auto* list = child<RowsList>(w, "Lv1");
    // The typed cases left the period running from 3 June back to 15 May, which would list
    // nothing, so the week is set again before OK.
    w->setPeriod(day(2), day(8));
    child<FaceButton>(w, "cmdOK")->click();
    ASSERT_GT(list->count(), 0);
    // The mask drops the vertical bits, so only the horizontal alignment is compared.
    EXPECT_EQ(list->model()->index(0, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

// A refused range or a condition the search cannot read leaves the list as it was with its own
// totals, and the progress bar shown; reading a ">" takes it out of the box.
TEST_F(DayBookScreensTest, AmountBoxLosesItsGreaterThanSignsAndBadRangesAreRefused) {
    DialogScript boxes;
    auto* w = Screens::get<frmDayBook>(false);
    w->setPeriod(day(2), day(8));
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* amount = child<QLineEdit>(w, "txtSearch3");
    auto* list = child<RowsList>(w, "Lv1");
    auto* bar = child(w, "ProgressBar1");
    // Listed means the search ran, even when it found nothing. EmptyRangeEnd is refused with a
    // message that names the range rule, and NoCondition ends in the general error box.
    enum Verdict { Listed, EmptyRangeEnd, NoCondition };
    struct Case {
        const char* box;
        Verdict verdict;
        int vouchers;        // in the list after OK: a refused or failed search leaves the earlier list
        const char* after;   // the box after OK
    };
    // The order matters. The empty box comes first and lists all five vouchers, and the failing
    // cases after it must leave those five standing; a zero afterwards shows that a search really
    // ran and replaced them.
    const Case cases[] = {{"", Listed, 5, ""},
                          {">=500", NoCondition, 5, "=500"},
                          {"<>", NoCondition, 5, "<>"},
                          {"1000-", EmptyRangeEnd, 5, "1000-"},
                          {"-500", EmptyRangeEnd, 5, "-500"},
                          {"1,a", NoCondition, 5, "1,a"},
                          {"1,00,000", Listed, 0, "1,00,000"},
                          {"1e3", Listed, 0, "1e3"},
                          {"abc", Listed, 0, "abc"},
                          {"'; x", Listed, 0, "'; x"},
                          {">1000", Listed, 2, "1000"},
                          {"1000-2000-1", Listed, 3, "1000-2000-1"}};
    std::pair<QString, QString> listedTotals;  // the totals of the list shown
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // Emptied for each case, so that the size checks below count only the boxes this OK
        // raised.
        boxes.shown.clear();
        ASSERT_TRUE(s.focus(QStringLiteral("txtSearch3")));
        amount->selectAll();
        // Typing an empty string sends no key and would leave the selected text in place, so the
        // empty case presses Delete instead.
        if (*c.box) QTest::keyClicks(amount, QString::fromUtf8(c.box));
        else QTest::keyClick(amount, Qt::Key_Delete);
        child<FaceButton>(w, "cmdOK")->click();
        EXPECT_EQ(amount->text(), QString::fromUtf8(c.after));
        if (c.verdict == EmptyRangeEnd) {
            ASSERT_EQ(boxes.shown.size(), 1);
            EXPECT_EQ(boxes.lastText(), kAmountRangeMessage);
            EXPECT_EQ(boxes.shown.last().title, kAmountRangeTitle);
            // The refusal puts the cursor back in the box that has to be corrected.
            EXPECT_EQ(s.focused(), QStringLiteral("txtSearch3"));
        } else if (c.verdict == NoCondition) {
            // The program's error box with a blank after the description, under no title.
            ASSERT_EQ(boxes.shown.size(), 1);
            EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Error %1\r ").arg(kAmountNoConditionError))) << boxes.lastText().toStdString();
            // The description closes with the unread condition in quotes and a full stop; the
            // blank after it belongs to the box's format.
            EXPECT_TRUE(boxes.lastText().endsWith(QStringLiteral("'. "))) << boxes.lastText().toStdString();
            EXPECT_EQ(boxes.shown.last().icon, QMessageBox::Information);
            EXPECT_EQ(boxes.shown.last().title, QString());
        } else {
            EXPECT_TRUE(boxes.shown.isEmpty());
        }
        EXPECT_EQ(bar->isVisible(), c.verdict != Listed);
        // After a failed search the totals must match the list still on screen, so they are
        // compared with those noted at the last search that ran.
        if (c.verdict != Listed) {
            EXPECT_EQ(child<QLineEdit>(w, "txtV1")->text(), listedTotals.first);
            EXPECT_EQ(child<QLineEdit>(w, "txtV2")->text(), listedTotals.second);
        } else {
            listedTotals = {child<QLineEdit>(w, "txtV1")->text(), child<QLineEdit>(w, "txtV2")->text()};
        }
        EXPECT_EQ(static_cast<int>(firstColumn(list).size()), c.vouchers);
    }
    // The last case, 1000-2000-1, is read as 1000 to 2000 and leaves the visit, the receipt and
    // the contra: 1,000 + 2,000 + 1,500.50.
    EXPECT_EQ(child<QLineEdit>(w, "txtV1")->text(), QStringLiteral("4,500.50"));
}

TEST_F(DayBookScreensTest, CumCashBookShowsTheWeekAndGoesBackToItsOptions) {
    auto* w = Screens::get<frmDayBookDetailed>(false);
    w->setPeriod(day(2), day(8));
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    // The options frame covers the start of the screen's cycle: it is shown first, hidden by OK
    // and brought back by Escape.
    EXPECT_TRUE(child(w, "fraDetails")->isVisible());
    child<FaceButton>(w, "cmdOK")->click();
    EXPECT_FALSE(child(w, "fraDetails")->isVisible());
    EXPECT_EQ(child<QLabel>(w, "lblDate")->text(), QStringLiteral("From 02-06-2025 To 08-06-2025"));
    auto* list = child<RowsList>(w, "Lv1");
    EXPECT_EQ(list->count(), static_cast<int>(w->lastLoad().rows.size()));
    // Row 3 follows the date header, a blank row and the opening balance; 900.00 is the cash part
    // of the visit.
    EXPECT_EQ(list->text(3, 3), QStringLiteral("900.00"));
    shoot(w);
    s.press(Qt::Key_Escape);
    EXPECT_TRUE(child(w, "fraDetails")->isVisible());
    // Escape only brings the options back; the rows of the last load stay in the list.
    EXPECT_EQ(list->count(), static_cast<int>(w->lastLoad().rows.size()));
}

TEST_F(DayBookScreensTest, CashScreensAgreeOnTheClosing) {
    auto* book = Screens::get<frmCashBankBook>(false);
    book->setPeriod(day(2), day(8));
    auto* account = child<QComboBox>(book, "cboAccountName");
    account->setCurrentIndex(account->findText(QStringLiteral("Cash")));
    child<FaceButton>(book, "cmdOK")->click();
    // The cash book writes the side as a suffix, Cr. or Dr., while the summary below shows the
    // same opening as a signed number.
    EXPECT_EQ(child<QLineEdit>(book, "txtOpBal")->text(), QStringLiteral("100.00 Cr."));
    EXPECT_EQ(child<QLineEdit>(book, "txtBalance")->text(), QStringLiteral("999.50 Dr."));
    // Four vouchers touch Cash in the week: receipt, visit, payment and contra. The journal runs
    // between two other accounts and stays out.
    EXPECT_EQ(child<RowsList>(book, "lv1")->count(), 4);
    auto* summary = Screens::get<frmCashBookSummary>(false);
    summary->setPeriod(day(2), day(8));
    child<FaceButton>(summary, "cmdOK")->click();
    EXPECT_EQ(child<QLineEdit>(summary, "t1")->text(), QStringLiteral("-100.00"));
    EXPECT_EQ(child<QLineEdit>(summary, "t4")->text(), QStringLiteral("999.50"));
    auto* months = Screens::get<frmMonthlySummary>(false);
    child<FaceButton>(months, "cmdOK")->click();
    // One row for each month of the year, including months without entries.
    EXPECT_EQ(child<RowsList>(months, "Lv1")->count(), 12);
}

TEST_F(DayBookScreensTest, RegistersTakeTheirKindFromTheOpenerAndKeepTheEarlierRowsUntilOK) {
    auto* w = Screens::get<frmPaymentRegister>(false);
    w->setPeriod(day(1), day(30));
    auto* header = child<QLabel>(w, "lblHeader");
    // The title is the only thing that tells the screen which register it is: kind() follows the
    // label's text, so setting the text switches the kind at once.
    header->setProperty("text", QStringLiteral("JOURNAL REGISTER"));  // as the menu writes it
    child<FaceButton>(w, "cmdOK")->click();
    auto* list = child<RowsList>(w, "Lvw1");
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(child<QLineEdit>(w, "txtTotalDr")->text(), QStringLiteral("50.00"));
    header->setProperty("text", QStringLiteral("CONTRA REGISTER"));
    // The journal rows and their totals stay under the contra title until OK.
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(child<QLineEdit>(w, "txtTotalDr")->text(), QStringLiteral("50.00"));
    // The kind has already changed while the journal rows are still listed; only OK brings rows
    // and title together again.
    EXPECT_EQ(w->kind(), QStringLiteral("Contra"));
    child<FaceButton>(w, "cmdOK")->click();
    ASSERT_EQ(list->count(), 2);
    list->setCurrentRow(1);
    // The signal is sent directly, so no mouse position is needed. Row 1 is the second line of the
    // contra, and the single id in opened also shows that no journal was opened along the way.
    emit list->doubleClicked(list->rows()->index(1, 0));
    EXPECT_EQ(opened, (std::vector<qint64>{contra}));

    auto* q = Screens::get<frmQuickPaymentRegister>(false);
    ScreenDriver s(q);
    ASSERT_TRUE(s.active());
    auto* rows = child<RowsList>(q, "LV1");
    // The planted row is a marker: any reload caused by the title or by F9 would replace it and
    // change the count.
    rows->setTexts({QStringList{QStringLiteral("1")}});  // a row listed before
    child<QLabel>(q, "lblHeader")->setProperty("text", QStringLiteral("QUICK RECEIPT REGISTER"));  // the other menu item
    EXPECT_EQ(q->kind(), QStringLiteral("Quick Receipt"));
    EXPECT_EQ(rows->count(), 1) << "the menu changes only the title";
    ASSERT_TRUE(s.focus(QStringLiteral("txtSearch1")));
    // F9 switches between the quick and the simple register, and a second press goes back.
    s.press(Qt::Key_F9);
    EXPECT_EQ(child<QLabel>(q, "lblHeader")->text(), QStringLiteral("SIMPLE RECEIPT REGISTER"));
    EXPECT_EQ(q->kind(), QStringLiteral("Simple Receipt"));
    EXPECT_EQ(rows->count(), 1) << "F9 changes only the title";
    s.press(Qt::Key_F9);
    EXPECT_EQ(q->kind(), QStringLiteral("Quick Receipt"));
}

} // namespace
