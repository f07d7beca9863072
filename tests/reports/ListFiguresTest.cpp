// Amounts an older file or an import left with a third decimal (33.335, three rows of it): every list
// with a money column shows each at its paisa, totals those figures, puts them into its sheet's cells
// and its print, so the row, the total, the sheet and the paper all say 33.34 and 100.02.
#include "../accounts/AccountsFixture.h"
#include "../ipd/IpdScreenFixture.h"
#include "ListCells.h"
#include "ScreenDriver.h"
#include "UrlCatcher.h"

#include "common/RowsList.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "ipd/Admission.h"
#include "ipd/Discharge.h"
#include "ipd/Treatment.h"
#include "ipd/frmAdmissionList.h"
#include "ipd/frmDischargeList.h"
#include "ipd/frmTreatmentRegister.h"
#include "opd/OpdBill.h"
#include "opd/OpdVisit.h"
#include "opd/OpdVisitExcel.h"
#include "opd/frmDoctorCommissionSummary.h"
#include "opd/frmOPDBillRegister.h"
#include "opd/frmTransactionRegister.h"
#include "platform/Numbers.h"
#include "platform/SheetReader.h"
#include "ui/EditGrid.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTemporaryDir>

#include <functional>
#include <vector>

using namespace vantrel;

namespace list_figures {

// The stored rows carry this date. The first test's pickers run from nine days before it to
// twenty-one days after, 1 to 31 July 2025, so moving the day moves the period with it.
const QDate kDay(2025, 7, 10);
// The half paisa is what tells the two ways of totalling apart. Rounding each row first gives 3 x
// 33.34 = 100.02, while adding the stored figures gives 100.005, which is 100.00 or 100.01 at two
// decimals. A total taken from the stored figures therefore cannot pass for the right one.
constexpr double kStored = 33.335;  // shown 33.34; three of them 100.02 (the stored ones add to 100.005)
const QString kShown = QStringLiteral("33.34");

// Puts three documents of each kind into the database, all their money at kStored, so that one set
// of rows feeds the six lists and the day's sheet. Since three is the row count everywhere, the
// tests expect three figures for each money column.
class ListFiguresTest : public IpdScreenFixture<AccountsFixture> {
protected:
    // The base fixture runs first because the statements after it write through db(). The account
    // numbered 50 is the DoctorID the visits carry, and its name is the DoctorName written on
    // them.
    void SetUp() override {
        IpdScreenFixture<AccountsFixture>::SetUp();
        Session.CurrentCompanyName = QStringLiteral("Sunrise Clinic");
        account(50, QStringLiteral("Dr. Rao"), 24, 0, QStringLiteral("D"), 0);
        db().exec(QStringLiteral("UPDATE Account SET InterestRate = 10 WHERE AccountID = 50"));
        for (qint64 id = 1; id <= 3; ++id) {
            // An OPD visit, an OPD bill of one line, a treatment line, an admission and its discharge.
            db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, VchNo, EntryDate, TransactionType, PatientName, address, city, Age,"
                                     " DoctorName, DoctorID, SaleTypeName, AccountName, BasicAmount, MarginDiscount, TotalAmount)"
                                     " VALUES (?, ?, ?, ?, 'Asha Devi', 'Mall Road', 'Pune', '34', 'Dr. Rao', 50, 'General', 'Cash', ?, ?, ?)"),
                      {id, id, kDay, kOpdKind, kStored, kStored, kStored});
            const qint64 bill = 100 + id;
            // The charges column is named through its constant and put in with arg(), as a column
            // name cannot be bound as a value. Charges, Subtotal and TotalAmount each hold the
            // third decimal, so the register meets it in the voucher's own columns as well as in
            // those of its line.
            db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, VchNo, EntryDate, TransactionType, PatientName, Age, Subtotal, %1,"
                                     " TotalAmount) VALUES (?, ?, ?, ?, 'Asha Devi', '34', ?, ?, ?)")
                          .arg(voucherColumns::opdBill::Charges),
                      {bill, id, kDay, kOpdBillKind, kStored, kStored, kStored});
            // The bill's line carries the bill's own voucher id, which joins the two. The
            // treatment line's id, 201 to 203, has no Voucher row here: the treatment register is
            // fed from Inventory alone.
            inventory(kOpdBillKind, bill, id);
            inventory(kTreatmentKind, 200 + id, id);
            const qint64 patient = 300 + id;
            namespace patientCol = voucherColumns::admittedPatient;
            // An admission is an Account row in the patient group, not a voucher. Its five money
            // columns come after the admission date in the order of the arg() list, so a column
            // added there needs its placeholder and its bound value at the same position.
            db().exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, PrintName, AccountsGroupID, city, DoctorName, RegdNo, %1,"
                                     " %2, %3, %4, %5, %6) VALUES (?, ?, 'Asha Devi', ?, 'Pune', 'Dr. Rao', ?, ?, ?, ?, ?, ?, ?)")
                          .arg(patientCol::AdmitDate, patientCol::Amount, patientCol::DiscountAmount, patientCol::Net, patientCol::Advance,
                               patientCol::Balance),
                      {patient, QStringLiteral("%1 - Asha Devi").arg(id), kPatientGroup, id, kDay, kStored, kStored, kStored, kStored,
                       kStored});
            namespace dischargeCol = voucherColumns::discharge;
            // PartyID and AccountID both point at the patient's account stored just above, which
            // ties the discharge to its admission. The six bound figures fill MarginDiscount and
            // then the five named columns.
            db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, VchNo, EntryDate, TransactionType, PartyID, AccountID, MarginDiscount,"
                                     " %1, %2, %3, %4, %5) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                          .arg(dischargeCol::Debit, dischargeCol::Credit, dischargeCol::Balance, dischargeCol::Net, dischargeCol::Receipt),
                      {400 + id, id, kDay, kDischargeKind, patient, patient, kStored, kStored, kStored, kStored, kStored, kStored});
        }
    }
    // Writes one line of quantity 1 with the same figure as price, basic amount, discount and
    // subtotal. The columns are not meant to add up as a real bill would: each is there to be
    // shown at its paisa.
    void inventory(const QString& kind, qint64 voucher, qint64 vchNo) {
        db().exec(QStringLiteral("INSERT INTO Inventory (VoucherID, VchNo, EntryDate, TransactionType, ItemID, ItemName, AccountName,"
                                 " MasterPlanName, Qty, Price, BasicAmount, DiscountAmt, Subtotal)"
                                 " VALUES (?, ?, ?, ?, 1, 'Dressing', 'Asha Devi', 'Dressing', 1, ?, ?, ?, ?)"),
                  {voucher, vchNo, kDay, kind, kStored, kStored, kStored, kStored});
    }
};

// A list's cells under its money columns, row by row.
using Cells = std::function<QStringList(QWidget*)>;
// Returns a reader that finds the list anew in whichever window it is given. It keeps the name as
// a bare pointer, so callers must pass a literal or something that outlives the reader. A list
// that is not found gives no cells, which the caller's count of figures then reports.
Cells listColumns(const char* list, std::vector<int> columns) {
    return [list, columns](QWidget* w) {
        QStringList out;
        auto* view = w->findChild<QTreeView*>(QLatin1String(list));
        for (int r = 0; view && r < listRows(view); ++r)
            for (int c : columns) out << listCell(view, r, c);
        return out;
    };
}

// The numbers under `captions` in the sheet's rows below the row that heads them.
QStringList sheetFigures(const QString& path, const QStringList& captions) {
    // Looks for the captions in the first four rows and first sixty columns, matching the whole
    // text, and collects what stands below. Figures come in the order of the sheet's columns, not
    // of `captions`. A cell that holds its figure as text is left out, so money exported as text
    // shows up as a count that is too small.
    const Sheet sheet = readFirstSheet(path);
    QStringList out;
    for (int heading = 0; heading <= 3; ++heading)
        for (int c = 0; c < 60; ++c) {
            if (!captions.contains(sheet.text(heading, c))) continue;
            for (int r = heading + 1; r <= sheet.lastRow(); ++r)
                if (const SheetCell* cell = sheet.cell(r, c); cell && cell->number) out << numberText(cell->text.toDouble());
        }
    return out;
}

// Reads the Printing table a screen fills for its print, one column after another in row order. It
// takes the table as a whole, so rows left there from an earlier print would be counted too. A
// text cell is returned as it was staged and a number goes through numberText; the caller puts
// both through Val before it compares.
QStringList stagedFigures(const QStringList& columns) {
    QStringList out;
    for (const QString& column : columns) {
        Recordset rs = RegisterDb.query(QStringLiteral("SELECT %1 FROM Printing ORDER BY rowid").arg(column));
        while (rs.next()) out << (rs.value(0).typeId() == QMetaType::QString ? rs.text(0) : numberText(rs.number(0)));
    }
    return out;
}

// Takes each list through the same steps: read the period, check the cells and total boxes, export
// where there is a button for it, then print. The counts are checked beside the values because a
// loop over an empty list would pass without comparing anything.
TEST_F(ListFiguresTest, EveryMoneyColumnShowsTotalsExportsAndPrintsOneFigure) {
    struct Case {
        const char* label;
        std::function<QWidget*()> open;
        Cells cells;                                   // the money cells of the rows shown
        std::vector<const char*> totals;               // boxes that sum a money column
        const char* exportButton;                      // none: the list has no sheet of its own
        QStringList sheetCaptions;
        QStringList staged;                            // the print's money columns
        int figures;                                   // money cells a column of three rows gives
    };
    // `figures` is the number of money columns times the three rows: six columns of the bill
    // register give 18, two of the discharge book 6. A sheet may hold more money columns than its
    // list, as the discharge book's seven captions, or 21 cells, show. An empty `totals` or a null
    // button leaves that step out.
    const Case cases[] = {
        {"OPD register", [] { return Screens::get<frmTransactionRegister>(false); }, listColumns("LV1", {10}), {"txtTotal"}, "cmdExport", {"Amount"}, {"N2"}, 3},
        {"OPD bill register", [] { return Screens::get<frmOPDBillRegister>(false); }, listColumns("lv1", {10, 11, 12, 13, 14, 15}),
         {"txtV1", "txtV2", "txtV3", "txtV4", "txtV5", "txtV6"}, "cmdExcel",
         {"Basic", "Discount", "SubTotal", "Total Amount", "Charges", "Net Amt"}, {"N10", "N11", "N12", "N13", "N14", "N15"}, 18},
        {"treatment register", [] { return Screens::get<frmTreatmentRegister>(false); }, listColumns("lv1", {6}), {"txtTotalAmt"}, nullptr, {}, {"N6"}, 3},
        {"admission register", [] { return Screens::get<frmAdmissionList>(false); }, listColumns("Lv1", {9, 10, 11}), {"txtV8", "txtV9", "txtV10"}, "cmdSendtoExcel",
         {"Package Amount", "Discount Amt", "Net Bill Amt.", "Advance", "Balance Amt"}, {"T9", "T10", "T11"}, 9},
        {"discharge book", [] { return Screens::get<frmDischargeList>(false); }, listColumns("Lv1", {9, 10}), {"txtV2", "txtV3"}, "cmdSendtoExcel",
         {"Package Amount", "Total Dr. Amt", "Total Cr. Amt", "Balance", "Discount", "Net Balance", "Rect Amt"}, {"N9", "N10"}, 6},
        {"doctor profit summary", [] { return Screens::get<frmDoctorCommissionSummary>(false); },
         [](QWidget* w) {
             // This window shows an EditGrid in place of a tree, and heads its groups with rows of
             // their own. Those are passed over, as they would otherwise add cells that are no
             // doctor's figure.
             QStringList out;
             auto* grid = w->findChild<EditGrid*>(QStringLiteral("Grid"));
             for (int r = 0; r < grid->ItemCount(); ++r)
                 if (!grid->RowGroupHeader(r)) out << grid->CellText(r, 5);
             return out;
         },
         {}, nullptr, {}, {"T5"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A catcher for each case, so that the count of one opened file below speaks of this
        // case's export alone.
        UrlCatcher opened;
        QWidget* w = c.open();
        ASSERT_NE(w, nullptr);
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(kDay.addDays(-9));
        w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(kDay.addDays(21));
        // The cells are read straight after this click, so the list must be filled by the time it
        // returns.
        w->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();

        const QStringList shown = c.cells(w);
        EXPECT_EQ(shown.size(), c.figures);
        // The cell's text is turned into a number and back, so a different way of writing the same
        // amount does not matter but a third decimal does.
        for (const QString& cell : shown) EXPECT_EQ(numberText(Val(cell)), kShown) << "a row shows " << cell.toStdString();
        // Three rows of 33.34 each: 100.02, however the stored figures add.
        for (const char* box : c.totals) EXPECT_EQ(Val(shownText(w, box)), 100.02) << box << " " << shownText(w, box).toStdString();

        if (c.exportButton) {
            // The export hands its finished file to the desktop to open. The catcher holds that
            // address instead, and it is the way the test learns where the sheet was written.
            w->findChild<QAbstractButton*>(QLatin1String(c.exportButton))->click();
            ASSERT_EQ(opened.opened.size(), 1);
            const QStringList sheet = sheetFigures(opened.opened.first().toLocalFile(), c.sheetCaptions);
            EXPECT_EQ(sheet.size(), 3 * c.sheetCaptions.size());
            for (const QString& f : sheet) EXPECT_EQ(f, kShown) << "a sheet's cell holds " << f.toStdString();
        }

        w->findChild<QAbstractButton*>(QStringLiteral("cmdPrint"))->click();
        const QStringList staged = stagedFigures(c.staged);
        // Three rows for each staged column also means the print replaced what the case before it
        // had put into Printing.
        EXPECT_EQ(staged.size(), 3 * c.staged.size());
        for (const QString& f : staged) EXPECT_EQ(numberText(Val(f)), kShown) << "the print holds " << f.toStdString();
        // The preview is closed before the list that opened it, and may not be there at all, hence
        // the test for null.
        if (QWidget* preview = Screens::find(QStringLiteral("frmPrint1"))) Screens::close(preview);
        Screens::close(w);
    }
}

// The OPD day's sheet, written without a window: its Amount and Discount cells hold the figures at
// their paisa.
TEST_F(ListFiguresTest, TheOpdDaySheetHoldsEachAmountAtItsPaisa) {
    // The directory and the sheet in it are removed when the test ends, so the file has to be read
    // before then.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("day.xlsx"));
    exportOpdDay(db(), kDay, QStringLiteral("Sunrise Clinic"), path);
    const QStringList figures = sheetFigures(path, {QStringLiteral("Amount"), QStringLiteral("Discount")});
    // Three visits under two captions make six figures. The bills stored for the same day must not
    // add to them.
    EXPECT_EQ(figures, QStringList(6, kShown));
}

} // namespace list_figures
