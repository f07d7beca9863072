// Every book list shows the lines it read cell for cell, hidden columns included, for one small
// week of vouchers: what the desk sees and what a row opens by.
#include "DayBookFixture.h"
#include "DialogScript.h"
#include "ListCells.h"

#include "reports/DayBookScreens.h"
#include "reports/frmCashBankBook.h"
#include "reports/frmDayBook.h"
#include "reports/frmDayBookDetailed.h"
#include "reports/frmGroupLedger.h"
#include "reports/frmLogBook.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>

using namespace vantrel;

namespace {

// Each test starts from a freshly posted week. A case loads one screen, and shownLines flattens
// its list to strings, so a whole book is compared at once as a QStringList.
class BookLinesShownTest : public DayBookFixture {
protected:
    // The base SetUp runs before week(), which relies on the fixture that SetUp prepares.
    void SetUp() override {
        DayBookFixture::SetUp();
        week();
    }
    // Each row's cells joined by "|", every column the list has.
    static QStringList shownLines(QWidget* screen, const char* list) {
        // Object names match case for case, so "Lv1" and "lv1" are different lists. Each case has
        // to spell the name as its screen does.
        auto* lv = screen->findChild<QTreeView*>(QLatin1String(list));
        // A wrong name comes back as a one-line result instead of a null pointer being used, so
        // the comparison fails and prints the missing name.
        if (!lv) return {QStringLiteral("no list ") + QLatin1String(list)};
        QStringList lines;
        for (int r = 0; r < listRows(lv); ++r) {
            QStringList cells;
            // The count comes from the model, not the view. Hiding a column leaves it in the
            // model, so its cells are read here too.
            for (int c = 0; c < lv->model()->columnCount(); ++c) cells << listCell(lv, r, c);
            // Empty cells keep their place between the bars: eight columns give seven bars, as in
            // "2||||Cash|advance|2000.00|". A cell that moves to another column therefore changes
            // the line.
            lines << cells.join(QLatin1Char('|'));
        }
        return lines;
    }
    // The screen must hold a button of this name, as the result is used unchecked. click() runs
    // the directly connected handlers before it returns, so a list they fill can be read at once.
    static void click(QWidget* w, const char* name) { w->findChild<QAbstractButton*>(QLatin1String(name))->click(); }
    // The account book on Cash over the week, in `view`, loaded.
    static QWidget* cashBook(const char* view) {
        // The screen has no parent, so it belongs to the caller. The account, dates and view are
        // set before cmdOK, which loads with what is chosen at that moment. The ledger, statement
        // and T-ledger cases differ just in the view button and the list they read.
        auto* w = new frmLogBook;
        w->findChild<QComboBox*>(QStringLiteral("cboAccountName"))->setCurrentText(QStringLiteral("Cash"));
        w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(day(2));
        w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(day(8));
        click(w, view);
        click(w, "cmdOK");
        return w;
    }
};

TEST_F(BookLinesShownTest, EachBookShowsItsLinesCellForCell) {
    // This stands before the first screen is made, so that boxes raised while loading are recorded
    // for the check at the end.
    DialogScript boxes;
    struct Case {
        const char* screen;
        // Returns a loaded screen that the loop takes over and deletes.
        std::function<QWidget*()> load;
        const char* list;
        QStringList lines;
    };
    const Case cases[] = {
        {"day book", [] {
             // A voucher opens with the row that carries its date, kind and credited account; its
             // other rows repeat just the number in the first column. Voucher 3 credits OPD Fees
             // 1000.00 against 900.00 Cash and 100.00 Discount, so its two sides agree.
             auto* w = new frmDayBook;
             w->setPeriod(day(2), day(8));
             click(w, "cmdOK");
             return static_cast<QWidget*>(w);
         }, "Lv1",
         {QStringLiteral("2|02-06-2025|Rect|2|Ram Kumar|advance||2000.00"),
          QStringLiteral("2||||Cash|advance|2000.00|"),
          QStringLiteral("3|02-06-2025|OPD Entry|3|OPD Fees|visit fee||1000.00"),
          QStringLiteral("3||||Cash||900.00|"),
          QStringLiteral("3||||Discount||100.00|"),
          QStringLiteral("4|03-06-2025|Pmnt|4|Cash|||300.00"),
          QStringLiteral("4||||Rent|June rent|300.00|"),
          QStringLiteral("5|03-06-2025|Jrnl|5|Rent|||50.00"),
          QStringLiteral("5||||Ram Kumar||50.00|"),
          QStringLiteral("6|05-06-2025|Contra|6|Cash|||1500.50"),
          QStringLiteral("6||||State Bank||1500.50|")}},
        {"cash book", [] {
             auto* w = new frmCashBankBook;
             w->setPeriod(day(2), day(8));
             // The account is picked by its id, held as the item's data, and not by its name. The
             // balance starts at 100.00 Cr.: 2000.00 in gives 1900.00 Dr., 900.00 in gives
             // 2800.00, 300.00 out gives 2500.00 and 1500.50 out gives 999.50. Voucher 5 does not
             // touch Cash, so it has no row.
             auto* account = w->findChild<QComboBox*>(QStringLiteral("cboAccountName"));
             account->setCurrentIndex(account->findData(Cash));
             click(w, "cmdOK");
             return static_cast<QWidget*>(w);
         }, "lv1",
         {QStringLiteral("2|02-06-2025|Receipt|Ram Kumar|2000.00||1900.00 Dr.|advance||100.00|100.00 Cr.|1900.00|"),
          QStringLiteral("3|02-06-2025|OPD Entry|Discount|900.00||2800.00 Dr.||1900.00||1900.00 Dr.|2800.00|"),
          QStringLiteral("4|03-06-2025|Payment|Rent||300.00|2500.00 Dr.||2800.00||2800.00 Dr.|2500.00|"),
          QStringLiteral("6|05-06-2025|Contra|State Bank||1500.50|999.50 Dr.||2500.00||2500.00 Dr.|999.50|")}},
        {"day book cum cash book", [] {
             auto* w = new frmDayBookDetailed;
             // One day is enough to show both halves side by side. The day opens at 2,800.00 and
             // pays 300.00, which leaves 2,500.00 to close. The journal's 50.00 stands in a column
             // of its own on both halves and does not move the cash.
             w->setPeriod(day(3), day(3));
             click(w, "cmdOK");
             return static_cast<QWidget*>(w);
         }, "Lv1",
         {QStringLiteral("|Date : 03-06-2025||||  | |Date : 03-06-2025|||||||"),
          QStringLiteral("|||||  | ||||||||"),
          QStringLiteral("|Opening Balance||2,800.00||  | ||||||||"),
          QStringLiteral("|Rent|Jrnl||50.00|  | |Ram Kumar|Jrnl||50.00||||"),
          QStringLiteral("|||||  | |Rent|Pmnt|300.00|||||"),
          QStringLiteral("|||||  | ||||||||"),
          QStringLiteral("|||-----------------|----------------|  | |||-----------------|----------------||||"),
          QStringLiteral("||Total :|2,800.00|50.00|  | ||Total :|300.00|50.00||||"),
          QStringLiteral("|||||  | |Closing Balance||2,500.00|||||"),
          QStringLiteral("|||-----------------|----------------|  | |||-----------------|----------------||||"),
          QStringLiteral("|==================|===========|===========|=========|  | |==================|===========|===========|=========||||")}},
        {"ledger", [] { return cashBook("cmdLedger"); },
         "lv1",
         {QStringLiteral("02-06-2025|Rect|2|Ram Kumar|advance|2000.00||1900.00 Dr."),
          QStringLiteral("02-06-2025|OPD Entry|3|Discount||900.00||2800.00 Dr."),
          QStringLiteral("03-06-2025|Pmnt|4|Rent|||300.00|2500.00 Dr."),
          QStringLiteral("05-06-2025|Contra|6|State Bank|||1500.50|999.50 Dr.")}},
        {"statement", [] { return cashBook("cmdStatement"); },
         "lv2",
         {QStringLiteral("|02-06-2025||Opening Balance|||||100.00|100.00 Cr.||"),
          QStringLiteral("2|02-06-2025|Receipt|Ram Kumar [advance]||||2000.00||1900.00 Dr.|(+) Tax = 0|"),
          QStringLiteral("3|02-06-2025|OPD Entry|Discount []||||900.00||2800.00 Dr.|(+) Tax = 0|"),
          QStringLiteral("4|03-06-2025|Payment|Rent []|||||300.00|2500.00 Dr.|(+) Tax = 0|"),
          QStringLiteral("6|05-06-2025|Contra|State Bank []|||||1500.50|999.50 Dr.|(+) Tax = 0|")}},
        {"T-ledger", [] { return cashBook("cmdTLedger"); },
         "lvTLedger",
         {QStringLiteral("02-06-2025|Rect|||2000.00|||03-06-2025|Pmnt|||300.00"),
          QStringLiteral("02-06-2025|OPD Entry|||900.00|||05-06-2025|Contra|||1500.50")}},
        {"group ledger", [] {
             // The total row adds the period's postings without the opening: 2000.00 + 900.00 =
             // 2900.000 and 300.00 + 1500.50 = 1800.500. Its balance does take in the opening
             // 100.00 Cr., which gives 999.50 Dr.
             auto* w = new frmGroupLedger;
             w->findChild<QComboBox*>(QStringLiteral("cboAccountName"))->setCurrentText(QStringLiteral("CASH-IN-HAND"));
             w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(day(2));
             w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(day(8));
             click(w, "cmdOK");
             return static_cast<QWidget*>(w);
         }, "lv1",
         {QStringLiteral("|----------||-----------------------------------|-----------------------------------|----------|----------|----------|||"),
          QStringLiteral("|||Cash|From 02-06-2025 To 08-06-2025||||||"),
          QStringLiteral("|----------||-----------------------------------|-----------------------------------|----------|----------|----------|||"),
          QStringLiteral("02-06-2025|||Opening Balance|||100.00|100.00 Cr.|1|Cash : |Y"),
          QStringLiteral("02-06-2025|Receipt||Ram Kumar|advance|2000.00||1900.00 Dr.|1|Cash : |Y"),
          QStringLiteral("02-06-2025|OPD Entry||Discount||900.00||2800.00 Dr.|1|Cash : |Y"),
          QStringLiteral("03-06-2025|Payment||Rent|||300.00|2500.00 Dr.|1|Cash : |Y"),
          QStringLiteral("05-06-2025|Contra||State Bank|||1500.50|999.50 Dr.|1|Cash : |Y"),
          QStringLiteral("----------|----------||-----------------------------------|-----------------------------------|----------|----------|----------|||"),
          QStringLiteral("||||Total :|2900.000|1800.500|999.50 Dr.|||"),
          QStringLiteral("----------|----------||-----------------------------------|-----------------------------------|----------|----------|----------|||")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // The screen is destroyed at the end of each turn, before the next one is made.
        std::unique_ptr<QWidget> w(c.load());
        const QStringList lines = shownLines(w.get(), c.list);
        // EXPECT lets the remaining books run after a mismatch, and the joined lines show what the
        // screen really listed.
        EXPECT_EQ(lines, c.lines) << lines.join(QStringLiteral("\n")).toStdString();
    }
    // A load that raises a message box fails here, even when its list came out right.
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
}

} // namespace
