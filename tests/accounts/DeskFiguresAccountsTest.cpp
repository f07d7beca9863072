// A quick receipt typed and a sheet of receipts imported on every desk's locale keep their paise.
#include "AccountsFixture.h"
#include "Books.h"
#include "DeskLocale.h"

#include "accounts/QuickEntry.h"
#include "accounts/VoucherEntry.h"

#include <QTemporaryDir>

#include <xlsxwriter.h>

using namespace vantrel;
using namespace vantrel::test;

namespace {

// Saves receipts from typed text and from an xlsx sheet, and reads amounts directly, each time
// with a DeskNumbers object alive, then compares the stored or shown figures as exact text or
// numbers. The fixture adds the party Ramesh to the books for the receipts. The last test hands
// the fixture's tests to runUnderDeskLocales, so each of them must also pass when run by itself.
const LoginUser kDeskAdmin{QStringLiteral("admin"), QStringLiteral("1"), QStringLiteral("SUPER USER")};

class DeskFiguresAccounts : public AccountsFixture {
protected:
    void SetUp() override {
        AccountsFixture::SetUp();
        account(200, QStringLiteral("Ramesh"), 26, 0, QStringLiteral("D"), 0);
    }
    // Gives one line per voucher in the order of VoucherID, as total|discount|basic. Comparing the
    // whole text with a single line also proves that exactly one voucher was saved.
    QString voucherFigures() {
        QStringList out;
        Recordset rs = db().query(QStringLiteral("SELECT TotalAmount, BillSundryAmount, BasicAmount FROM Voucher ORDER BY VoucherID"));
        while (rs.next()) out << rs.text(QStringLiteral("TotalAmount")) + QLatin1Char('|') + rs.text(QStringLiteral("BillSundryAmount")) +
                                     QLatin1Char('|') + rs.text(QStringLiteral("BasicAmount"));
        return out.join(QLatin1Char('\n'));
    }
};

TEST_F(DeskFiguresAccounts, ATypedQuickReceiptKeepsItsPaise) {
    QuickEntryInput in;
    in.kind = QuickReceiptKind;
    in.date = QDate(2025, 6, 5);
    in.vchNo = QStringLiteral("15");
    in.cashName = QStringLiteral("Cash");
    in.partyName = QStringLiteral("Ramesh");
    in.amount = QStringLiteral("1000.50");
    in.discount = QStringLiteral("50.25");
    // Stays alive until the test returns, so the save and the reading back both happen under it.
    const DeskNumbers desk;
    const qint64 id = saveQuickEntry(db(), in, kDeskAdmin);
    // 1000.50 less the discount of 50.25 leaves 950.25; the stored number drops the typed trailing
    // zero.
    EXPECT_EQ(voucherFigures(), QStringLiteral("1000.5|50.25|950.25"));
    // The rows are sorted in the inner SELECT so that group_concat joins them in the order they
    // were written. They sum to zero: -1000.5 + 950.25 + 50.25.
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(Amount1, ' ') FROM (SELECT Amount1 FROM Ledger WHERE VoucherID = ? ORDER BY rowid)"),
                   {id}),
              QStringLiteral("-1000.5 950.25 50.25"));
    expectBooksBalanced(db());
}

// A sheet holds its figures with a point, whatever the desk that reads it.
TEST_F(DeskFiguresAccounts, ASheetOfReceiptsIsImportedWithItsPaise) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("receipts.xlsx"));
    lxw_workbook* wb = workbook_new(path.toLocal8Bit().constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* dateFormat = workbook_add_format(wb);
    // A sheet stores a date as a plain number; the cell's format is what marks it as a date.
    format_set_num_format(dateFormat, "dd-mmm-yy");
    const char* heads[] = {"Date", "Account", "Rec No", "Party", "Total", "Discount", "Cash", "Remarks"};
    for (lxw_col_t c = 0; c < 8; ++c) worksheet_write_string(ws, 0, c, heads[c], nullptr);
    lxw_datetime when{2025, 6, 5, 0, 0, 0};
    worksheet_write_datetime(ws, 1, 0, &when, dateFormat);
    worksheet_write_string(ws, 1, 1, "Cash", nullptr);
    worksheet_write_string(ws, 1, 2, "1", nullptr);
    worksheet_write_string(ws, 1, 3, "Ramesh", nullptr);
    worksheet_write_number(ws, 1, 4, 1000.5, nullptr);
    worksheet_write_number(ws, 1, 5, 50.25, nullptr);
    worksheet_write_string(ws, 1, 6, "950.25", nullptr);  // a figure kept as text in the sheet
    // The library writes the file when the workbook is closed, so this has to succeed before the
    // import can open the path.
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    // Made only after the sheet is written, so it is in force for the import and not for the
    // making of the file.
    const DeskNumbers desk;
    const QuickImportResult r = importQuickEntries(db(), path, QuickReceiptKind, 2, kDeskAdmin);
    EXPECT_EQ(r.saved, 1);
    EXPECT_FALSE(r.failure);
    // The same figures as the typed receipt, here from two number cells and one text cell.
    EXPECT_EQ(voucherFigures(), QStringLiteral("1000.5|50.25|950.25"));
    expectBooksBalanced(db());
}

// A voucher's typed line amounts and their totals as the window shows them.
TEST_F(DeskFiguresAccounts, AVouchersTypedAmountsAndTotalsKeepThePaise) {
    const DeskNumbers desk;
    EXPECT_DOUBLE_EQ(lineAmount(QStringLiteral("250.75")), 250.75);
    EXPECT_DOUBLE_EQ(typedAmount(QStringLiteral("1000.50"), QStringLiteral("Amount"), {}), 1000.5);
    // A comma is no point on any desk, the desk's own included: the amount is refused in words.
    for (const char* typed : {"1,500", "950,25", "1 500"}) {
        try {
            typedAmount(QString::fromLatin1(typed), QStringLiteral("Amount"), QStringLiteral("txtAmount"));
            // Reached only when typedAmount did not throw. It records a failure without ending the
            // test, so the remaining texts are still tried.
            ADD_FAILURE() << typed << " taken";
        } catch (const Refused& r) {
            EXPECT_EQ(r.text(), QStringLiteral("Enter Valid Amount")) << typed;
        }
    }
    VoucherEntryLine debit, credit;
    debit.dc = QStringLiteral("D");
    debit.amount = lineAmount(QStringLiteral("250.75"));
    credit.dc = QStringLiteral("C");
    credit.amount = lineAmount(QStringLiteral("250.75"));
    // One line on each side, so each total is that line's own amount; adding both to one side
    // would give 501.5.
    const auto [dr, cr] = voucherTotals({debit, credit});
    EXPECT_EQ(totalText(dr), QStringLiteral("250.75"));
    EXPECT_EQ(totalText(cr), QStringLiteral("250.75"));
}

// The pattern wants a dot straight after DeskFiguresAccounts, so it matches the fixture's tests
// but not this one, whose suite name goes on with Table; otherwise the run would call itself.
TEST(DeskFiguresAccountsTable, EveryDesk) { runUnderDeskLocales(QStringLiteral("DeskFiguresAccounts.*")); }

} // namespace
