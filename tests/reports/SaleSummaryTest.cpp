/*
 * Checks the summary of sold, issued and purchased items, first through its query functions and
 * then through the screen that lists, exports and prints them. SetUp writes six stock rows, and
 * the expected item figures below are sums over them. load() runs a query for May 2025 and
 * flattens each result row to one string, so a test can compare names, order and amounts at once.
 * The screen tests set the date pickers, click OK and read the list back; export and print then
 * work on what that click loaded.
 */
#include "../accounts/AccountsFixture.h"
#include "DialogScript.h"
#include "EnterWalk.h"
#include "ListCells.h"
#include "ListReads.h"
#include "ScreenDriver.h"
#include "UrlCatcher.h"

#include "common/SharedRoutines.h"
#include "common/Session.h"
#include "platform/SheetReader.h"

#include "reports/SaleSummary.h"
#include "reports/frmSaleSummary.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

using namespace vantrel;

namespace {

// Paracetamol sold twice (Qty 5 + 3, Free 1), Bandage once (Qty 8.5, no group), Cotton issued from
// stock without an Items row, a purchase and a sale after the period that never count.
class SaleSummaryTest : public AccountsFixture {
protected:
    void SetUp() override {
        AccountsFixture::SetUp();
        // Cotton gets no row here, so its company and group come out empty in the results.
        // Bandage's NULL group reads as empty text too, which is why its expected rows end in a
        // bare slash.
        db().exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemCompanyName, ItemGroupName) VALUES"
                                 " (1, 'Paracetamol', 'Cipla', 'Tablets'), (2, 'Bandage', 'J&J', NULL)"));
        // Both Paracetamol sales merge into one result row: quantity 5 + 1 free + 3 = 9,
        // BasicAmount 50 + 30 = 80 and Subtotal 55 + 33 = 88.
        item(1, "Paracetamol", "Cipla", "Sale", "2025-05-01", 5, 1, 50, 55);
        // The time of day must neither push the sale out of the period nor split the item into a
        // second row.
        item(1, "Paracetamol", "Cipla", "Sale", "2025-05-02 10:00:00", 3, 0, 30, 33);
        // Dated on the last day of the period, so it counts only while the To date is inclusive.
        // Gauze, one day later, holds the other side of that limit.
        item(2, "Bandage", "J&J", "Sale", "2025-05-31", 8.5, 0, 20, 100);
        item(3, "Cotton", nullptr, "Stock Issue", "2025-05-03", 1, 0, 7, 7);
        item(2, "Bandage", "J&J", "Purchase", "2025-05-03", 100, 0, 150, 150);
        item(4, "Gauze", "J&J", "Sale", "2025-06-01", 1, 0, 9, 9);
    }
    // Inserts one Inventory row with bound values. A null company pointer is bound as SQL NULL
    // rather than as empty text, a difference the company filter depends on. BasicAmount and
    // Subtotal differ for Bandage (20 and 100) and Paracetamol, so a wrong valuation shows up in
    // the result.
    void item(qint64 id, const char* name, const char* company, const char* kind, const char* date, double qty, double free, double basic,
              double subtotal) {
        db().exec(QStringLiteral("INSERT INTO Inventory (ItemID, ItemName, ItemCompanyName, TransactionType, EntryDate, Qty, Free,"
                                 " BasicAmount, Subtotal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {id, QString::fromUtf8(name), company ? QVariant(QString::fromUtf8(company)) : QVariant(), QString::fromUtf8(kind),
                   QString::fromUtf8(date), qty, free, basic, subtotal});
    }
    // Returns the rows as "name qty value company/group" in the order the query gave them. Both
    // default filters put an empty text on ItemName, which lets each stock row through because
    // each has a name.
    QStringList load(const char* view, const char* sort, const char* valuation, SaleSummaryFilter first = {"ItemName", ""},
                     SaleSummaryFilter second = {"ItemName", ""}) {
        SaleSummaryQuery q{QString::fromLatin1(view), QDate(2025, 5, 1), QDate(2025, 5, 31), first, second,
                           QString::fromLatin1(sort), QString::fromLatin1(valuation)};
        QStringList out;
        // The value is fixed to two decimals while the quantity keeps its short form, so Bandage
        // reads "Bandage 8.5 20.00 J&J/".
        for (const SaleSummaryRow& r : saleSummary(db(), q))
            out << QStringLiteral("%1 %2 %3 %4/%5").arg(r.itemName).arg(r.qty).arg(r.value, 0, 'f', 2).arg(r.companyName, r.groupName);
        return out;
    }
};

// Runs one table of view, sort and valuation against the same six rows. The view picks the
// transaction kinds: SALE SUMMARY takes sales, MY SALE SUMMARY the stock issue, FULL SALE SUMMARY
// both, and PURCHASE SUMMARY the purchase.
TEST_F(SaleSummaryTest, OneRowPerItemInTheOrderAndValuationChosen) {
    struct Case {
        const char* view;
        const char* sort;
        const char* valuation;
        QStringList rows;
    };
    // The value sorts show that the rank and the figure shown are separate. Bandage leads with
    // 20.00 because its Subtotal of 100 beats Paracetamol's 88, and Minimum Value turns the two
    // round.
    const Case cases[] = {
        {"SALE SUMMARY", "Itemname Wise (A-Z)", "Actual Amount (Basic)", {"Bandage 8.5 20.00 J&J/", "Paracetamol 9 80.00 Cipla/Tablets"}},
        {"SALE SUMMARY", "Itemname Wise (Z-A)", "Net Amount", {"Paracetamol 9 88.00 Cipla/Tablets", "Bandage 8.5 100.00 J&J/"}},
        // Quantity ranks by Qty alone (8.5 before 8, although 9 is shown); value ranks by Subtotal whatever the valuation.
        {"SALE SUMMARY", "Max Sold Items First", "Actual Amount (Basic)", {"Bandage 8.5 20.00 J&J/", "Paracetamol 9 80.00 Cipla/Tablets"}},
        {"SALE SUMMARY", "Max Value Items First", "As Per M.R.P.", {"Bandage 8.5 20.00 J&J/", "Paracetamol 9 80.00 Cipla/Tablets"}},
        {"SALE SUMMARY", "Minimum Value Items First", "As Per M.R.P.", {"Paracetamol 9 80.00 Cipla/Tablets", "Bandage 8.5 20.00 J&J/"}},
        {"MY SALE SUMMARY", "Itemname Wise (A-Z)", "Actual Amount (Basic)", {"Cotton 1 7.00 /"}},  // no Items row: empty names
        {"FULL SALE SUMMARY", "Itemname Wise (A-Z)", "Actual Amount (Basic)",
         {"Bandage 8.5 20.00 J&J/", "Cotton 1 7.00 /", "Paracetamol 9 80.00 Cipla/Tablets"}},
        {"PURCHASE SUMMARY", "Itemname Wise (A-Z)", "Actual Amount (Basic)", {"Bandage 100 150.00 J&J/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.view) + " / " + c.sort);
        // A mismatch is recorded and the loop goes on, so one run reports every wrong combination
        // under its trace.
        EXPECT_EQ(load(c.view, c.sort, c.valuation), c.rows);
    }
}

TEST_F(SaleSummaryTest, FiltersAreBoundPrefixesOnAFixedColumn) {
    // The lower case "cip" finds Cipla, so the prefix match ignores case. Net Amount sums
    // Subtotal, hence 88.00 where the basic valuation gives 80.00.
    EXPECT_EQ(load("FULL SALE SUMMARY", "Itemname Wise (A-Z)", "Net Amount", {"ItemCompanyName", "cip"}),
              QStringList{"Paracetamol 9 88.00 Cipla/Tablets"});
    // Both filters must hold for a row. The quote in "J'" has to reach the database as data: the
    // query then simply matches nothing, where a quote in the SQL text would break the statement.
    EXPECT_EQ(load("SALE SUMMARY", "Itemname Wise (A-Z)", "Net Amount", {"ItemName", "P"}, {"ItemCompanyName", "J'"}), QStringList{});
    // An empty text still asks the column for a value: the line without a company is left out.
    EXPECT_EQ(load("FULL SALE SUMMARY", "Itemname Wise (A-Z)", "Net Amount", {"ItemCompanyName", ""}),
              (QStringList{"Bandage 8.5 100.00 J&J/", "Paracetamol 9 88.00 Cipla/Tablets"}));
    // A filter field that is not one of the known columns ends in SaleSummaryRefused, not in a
    // database error or an empty list. The next check expects the same of an unknown view.
    EXPECT_THROW(load("SALE SUMMARY", "", "", {"Qty) OR (1", "x"}), SaleSummaryRefused);
    EXPECT_THROW(load("NO SUMMARY", "", ""), SaleSummaryRefused);
}

TEST_F(SaleSummaryTest, ViewsCycleWithinTheirFamilyAndPrintRowsCarryTheLoadsTitleAndTotals) {
    QString v = QStringLiteral("FULL SALE SUMMARY");
    // The full view is the last of its family, so the next step wraps round to the plain one and
    // never crosses from sales to purchases.
    EXPECT_EQ(nextSaleSummaryView(v), QStringLiteral("SALE SUMMARY"));
    EXPECT_EQ(nextSaleSummaryView(QStringLiteral("FULL PURCHASE SUMMARY")), QStringLiteral("PURCHASE SUMMARY"));
    EXPECT_EQ(saleSummaryTitle(QStringLiteral("SALE SUMMARY"), QDate(2024, 4, 1), QDate(2025, 3, 31)),
              QStringLiteral("SALE SUMMARY From Date : 01-04-2024 To : 31-03-2025"));
    SaleSummaryQuery q{QStringLiteral("FULL SALE SUMMARY"), QDate(2025, 5, 1), QDate(2025, 5, 31), {"ItemName", ""}, {"ItemName", ""},
                       QStringLiteral("Itemname Wise (A-Z)"), QStringLiteral("Actual Amount (Basic)")};
    const auto rows = saleSummary(db(), q);
    const SaleSummaryTotals t = saleSummaryTotals(rows);
    // The quantity total is 8.5 + 1 + 9 = 18.5, free units included. The value total is 20 + 7 +
    // 80 = 107.00, held as 10700 paise so that it can be compared exactly.
    EXPECT_EQ(t.qty.text(), QStringLiteral("18.5"));
    EXPECT_EQ(t.value, money::Amount::fromPaise(10700));
    // Header fields such as C1 are passed in by the caller and merged into the staged rows. The
    // rows keep the order of the load, so the third one is Paracetamol.
    const auto staged = saleSummaryPrintRows({{"C1", "Sunrise"}}, QStringLiteral("T"), rows);
    ASSERT_EQ(staged.size(), 3u);
    // N1 numbers the rows from 1 in print order; it is not the ItemID, which is 1 for Paracetamol.
    EXPECT_EQ(staged[2].value("N1").toLongLong(), 3);
    EXPECT_EQ(staged[2].value("T1").toString(), QStringLiteral("Paracetamol"));
    // T26 on an item's row holds the total of the whole load, 107, and not the item's own 80.
    EXPECT_DOUBLE_EQ(staged[2].value("T26").toDouble(), 107);
    EXPECT_DOUBLE_EQ(staged[2].value("T4").toDouble(), 0);
    EXPECT_EQ(staged[2].value("C1").toString(), QStringLiteral("Sunrise"));
}

TEST_F(SaleSummaryTest, ScreenListsOnOkAndF9StaysInItsFamily) {
    auto* w = Screens::get<frmSaleSummary>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* header = w->findChild<QLabel*>(QStringLiteral("lblHeader"));
    auto* lv = w->findChild<QTreeView*>(QStringLiteral("lv1"));
    // Reads txtV1 to txtV6 in order: quantity and value sold, then returned, then net.
    auto totals = [&] {
        QStringList t;
        for (int i = 1; i <= 6; ++i) t << w->findChild<QLineEdit*>(QStringLiteral("txtV%1").arg(i))->text();
        return t;
    };
    // The fixed lists, each opening on its first entry.
    const std::pair<const char*, QStringList> lists[] = {
        {"cboSort", {"Itemname Wise (A-Z)", "Itemname Wise (Z-A)", "Max Sold Items First", "Minimum Sold Items First", "Max Value Items First",
                     "Minimum Value Items First"}},
        {"cboValuation", {"Actual Amount (Basic)", "Actual Amount (After Discount)", "Net Amount", "As Per Sale Price", "As Per Basic Price",
                          "As Per M.R.P.", "As Per Purchase Price"}},
        {"cboSearch", {"ItemName", "ItemCompanyName", "VatSlabName", "VatPercentage", "SaltName"}},
        {"cboSearch1", {"ItemName", "ItemCompanyName", "VatSlabName", "VatPercentage", "SaltName"}},
    };
    // Order counts here as well as content, since the comparison takes the entries from the top of
    // each box.
    for (const auto& [name, items] : lists) {
        auto* box = w->findChild<QComboBox*>(QLatin1String(name));
        ASSERT_NE(box, nullptr) << name;
        QStringList shown;
        for (int i = 0; i < box->count(); ++i) shown << box->itemText(i);
        EXPECT_EQ(shown, items) << name;
        EXPECT_EQ(box->currentIndex(), 0) << name;
    }
    EXPECT_EQ(header->text(), QStringLiteral("SALE SUMMARY"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("SALE SUMMARY"));
    w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(QDate(2025, 4, 1));
    w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(QDate(2025, 4, 30));
    // April 2025 comes before every stock row, so this load is empty. The list must then have no
    // rows and the totals must read zero instead of staying blank.
    w->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
    EXPECT_EQ(listRows(lv), 0);
    EXPECT_EQ(totals(), (QStringList{"0", "0.00", "0", "0.00", "0", "0.00"}));

    ASSERT_TRUE(s.focus(QStringLiteral("txtSearch")));
    // Two presses lead from SALE SUMMARY to FULL SALE SUMMARY, and the third one below returns to
    // the start, so the sale family is a cycle of three.
    for (int i = 0; i < 2; ++i) s.press(Qt::Key_F9);
    EXPECT_EQ(header->text(), QStringLiteral("FULL SALE SUMMARY"));
    w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(QDate(2025, 5, 31));
    w->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
    ASSERT_EQ(listRows(lv), 3);
    // Rows and columns count from 0, and column 0 is the hidden ItemID, so the name is in column 1
    // and the returned quantity in column 4.
    EXPECT_EQ(listCell(lv, 1, 1), QStringLiteral("Cotton"));
    EXPECT_EQ(listCell(lv, 1, 4), QString());  // returns are not computed
    // With returns at zero the net pair repeats the sold pair.
    EXPECT_EQ(totals(), (QStringList{"18.5", "107.00", "0", "0.00", "18.5", "107.00"}));
    s.press(Qt::Key_F9);
    EXPECT_EQ(header->text(), QStringLiteral("SALE SUMMARY"));

    // Typed dates: From, To, then OK; a text that is no date is refused under the program's title.
    Session.FYStartYear = QStringLiteral("2025");
    Session.FYEndYear = QStringLiteral("2026");
    DialogScript boxes;
    // Each date box is walked once its text is selected on arrival, as the event loop does before a user's next key.
    auto arrive = [&](const char* box) {
        ASSERT_TRUE(s.focus(QLatin1String(box)));
        QTest::qWait(20);
    };
    arrive("txtFromDate");
    // An empty list from walkEnterOrder means that Enter led to the expected box.
    EXPECT_EQ(walkEnterOrder(s, w, {{"txtFromDate", "2.5"}}, "txtToDate"), QStringList());
    arrive("txtToDate");
    EXPECT_EQ(walkEnterOrder(s, w, {{"txtToDate", "31-05"}}, "cmdOK"), QStringList());
    // The text is read as day then month, so "2.5" is 2 May, and the missing year comes from the
    // financial year set in Session.
    EXPECT_EQ(w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->date(), QDate(2025, 5, 2));
    EXPECT_EQ(w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->date(), QDate(2025, 5, 31));
    arrive("txtToDate");
    // The walk is expected to end in the box it began in: a refused text keeps the focus there.
    EXPECT_EQ(walkEnterOrder(s, w, {{"txtToDate", "-."}}, "txtToDate"), QStringList());
    // A count of one also shows that the two valid dates before it raised no message.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Date not valid!!!"));
    EXPECT_EQ(boxes.shown.last().title, applicationTitle());

    // A date chosen in a picker shows in its box once the picker is left, not before.
    auto* from = w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"));
    auto* fromBox = w->findChild<QLineEdit*>(QStringLiteral("txtFromDate"));
    const QString shown = fromBox->text();
    from->setFocus();
    // The picker must really hold the focus first, otherwise there is no leaving of it to bring
    // the box up to date.
    ASSERT_TRUE(QTest::qWaitFor([&] { return from->hasFocus(); }));
    from->setDate(QDate(2025, 5, 9));
    EXPECT_EQ(fromBox->text(), shown);
    ASSERT_TRUE(s.focus(QStringLiteral("txtSearch")));
    EXPECT_EQ(fromBox->text(), QStringLiteral("09-05-2025"));
}

TEST_F(SaleSummaryTest, ExportWritesTheListAsShownWithNumbersForFigures) {
    Session.CurrentCompanyName = QStringLiteral("Sunrise Clinic");
    // Has to exist before the export is clicked, because it records the URL that the export opens;
    // that URL is how the test finds the written file.
    UrlCatcher opened;
    auto* w = Screens::get<frmSaleSummary>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(QDate(2025, 5, 1));
    w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(QDate(2025, 5, 31));
    w->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
    auto* exportButton = w->findChild<QAbstractButton*>(QStringLiteral("cmdExport"));
    ASSERT_NE(exportButton, nullptr);
    EXPECT_EQ(exportButton->text(), QStringLiteral("E&xport"));
    exportButton->click();
    ASSERT_EQ(opened.opened.size(), 1);
    const Sheet sheet = readFirstSheet(opened.opened.first().toLocalFile());
    EXPECT_EQ(sheet.text(0, 0), QStringLiteral("Sunrise Clinic"));
    EXPECT_EQ(sheet.text(1, 0), QStringLiteral("SALE SUMMARY From Date : 01-05-2025 To : 31-05-2025"));
    // The hidden ItemID, CompanyName and GroupName stay out; the seven shown columns go in as shown.
    QStringList headings;
    // Eight cells are read for seven columns. The empty eighth shows that no hidden column follows
    // the shown ones.
    for (int c = 0; c < 8; ++c) headings << sheet.text(2, c);
    EXPECT_EQ(headings, (QStringList{"Item Name", "Sale Qty", "Value", "Ret. Qty", "Ret. Value", "Net Qty", "Net Value", ""}));
    // Rows count from 0: company, title, headings, Bandage, Paracetamol. A last row of 4 therefore
    // also means that nothing is written below the items.
    ASSERT_EQ(sheet.lastRow(), 4);
    EXPECT_EQ(sheet.text(3, 0), QStringLiteral("Bandage"));
    // The cell is checked for null before its number flag is read. Columns 3 and 4 are left out
    // because the returns are empty.
    for (int c : {1, 2, 5, 6}) EXPECT_TRUE(sheet.cell(3, c) && sheet.cell(3, c)->number) << c;
    EXPECT_DOUBLE_EQ(sheet.text(3, 1).toDouble(), 8.5);
    EXPECT_DOUBLE_EQ(sheet.text(4, 6).toDouble(), 80);
    EXPECT_EQ(sheet.text(3, 3), QString());  // returns are not computed: empty cells
}

// The list shows every item of the load to the paisa, the hidden ID, company and group too; Print
// stages the items the list shows under the load's title, whatever the pickers say since.
TEST_F(SaleSummaryTest, TheListShowsTheLoadAndPrintStagesTheRowsShown) {
    // Print stages its rows in the Printing table of the register database, so a register must be
    // open before the button is clicked.
    const QString path = home.file(QStringLiteral("Rirurizur12.mdb"));
    createDatabase(path, QStringLiteral("r"), DbKind::Register);
    RegisterDb = Database::open(path, QStringLiteral("r"));
    DialogScript boxes;
    auto* w = Screens::get<frmSaleSummary>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    w->setView(QStringLiteral("FULL SALE SUMMARY"));
    w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(QDate(2025, 5, 1));
    w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(QDate(2025, 5, 31));
    w->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
    const QStringList rows{QStringLiteral("2|Bandage|8.5|20.00|||8.5|20.00|J&J|"), QStringLiteral("3|Cotton|1|7.00|||1|7.00||"),
                           QStringLiteral("1|Paracetamol|9|80.00|||9|80.00|Cipla|Tablets")};
    // An ASSERT, because the staged rows below are only worth comparing once the list itself is
    // right.
    ASSERT_EQ(listedRows(w, "lv1"), rows);
    w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(QDate(2025, 5, 1));  // not loaded: not the print's
    w->findChild<QAbstractButton*>(QStringLiteral("cmdPrint"))->click();
    QStringList staged;
    // Sorted by N1, the print number, so the staged rows can be compared with the list from top to
    // bottom.
    Recordset rs = RegisterDb.query(QStringLiteral("SELECT N1, T1, T2, T3, T8, T9, T16 FROM Printing ORDER BY N1"));
    while (rs.next())
        staged << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                      .arg(rs.text(0), rs.text(1), numberText(rs.value(2).toDouble()), QString::number(rs.value(3).toDouble(), 'f', 2),
                           rs.text(4), rs.text(5), rs.text(6));
    // The title still ends on 31-05-2025 although the picker now says 1 May, so it was taken from
    // the load.
    const QString title = QStringLiteral("FULL SALE SUMMARY From Date : 01-05-2025 To : 31-05-2025");
    EXPECT_EQ(staged, (QStringList{QStringLiteral("1|Bandage|8.5|20.00|J&J||") + title, QStringLiteral("2|Cotton|1|7.00|||") + title,
                                   QStringLiteral("3|Paracetamol|9|80.00|Cipla|Tablets|") + title}));
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QStringLiteral("; ")).toStdString();
    Screens::close(w);
    // RegisterDb outlives this test. It is closed and replaced by an empty Database so that no
    // later test works on this register.
    RegisterDb.close();
    RegisterDb = Database();
}

} // namespace
