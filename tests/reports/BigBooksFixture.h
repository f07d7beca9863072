/*
 * Seeds a company whose amounts and texts are near the widest a report must hold, so tests derived
 * from the fixture can check layouts and totals. SetUp adds rows in dependency order: accounts,
 * then vouchers between them, then updates that copy names and narration onto the ledger lines,
 * then register and stock rows written straight by SQL. The company header is read last and kept
 * for the tests. The register database sits in a global handle, so TearDown has to give it up
 * again.
 */
#pragma once
// A company of the largest figures a clinic has: twelve-digit amounts with paise on every kind of
// head, fifty-character names, a 200-character narration on every line, a quick receipt, a bank
// entry and a sale line; the register with its staging table; the year 1 April 2025 to 31 March 2026.
#include "FinalFixture.h"

#include "common/Globals.h"
#include "company/SchemaCatalogue.h"
#include "printing/Staging.h"

#include <QDate>
#include <QVariantMap>

class BigBooksFixture : public FinalFixture {
protected:
    static inline const QDate kFrom{2025, 4, 1};
    static inline const QDate kTo{2026, 3, 31};
    // Vouchers are dated from this day to three days after it, 15 to 18 June 2025, so all fall
    // between kFrom and kTo.
    static inline const QDate kDay{2025, 6, 15};
    // Two hundred characters of narration in words of every length.
    static inline const QString kNarration = QStringLiteral(
        "Being the amount received towards consultation, dressing, physiotherapy and laboratory charges of the patient admitted"
        " in ward B for eleven days including medicines supplied from the pharmacy counter");

    // Fixed AccountIDs, so that voucher lines and raw SQL can name an account without looking it
    // up.
    static constexpr qint64 kPatient = 700, kSupplier = 701, kCapital = 702, kBank = 703, kIncome = 704, kExpense = 705,
                            kInterest = 706, kAsset = 707;

    void SetUp() override {
        using namespace vantrel;
        // The base goes first, because the steps below already use db() and home.
        FinalFixture::SetUp();
        const QString reg = home.file(QStringLiteral("Rirurizur12.mdb"));
        createDatabase(reg, QStringLiteral("r"), DbKind::Register);
        RegisterDb = Database::open(reg, QStringLiteral("r"));
        // Clears any company row already there, so the one inserted next is the only one the
        // header can come from.
        db().exec(QStringLiteral("DELETE FROM Company"));
        db().exec(QStringLiteral("INSERT INTO Company (CompanyName, address, city, phone, mobile, TINNo, email, DutyType)"
                                 " VALUES ('Sunrise Multispeciality Hospital', '12 Park Road', 'Nashik', '0253-2345678',"
                                 " '9876543210', 'TIN-7788', 'desk@sunrise.example', '27ABCDE1234F1Z5')"));
        // Twelve-digit amounts with paise on every kind of head.
        account(kPatient, QStringLiteral("Shri Guru Nanak Dev Charitable Trust Hospital Account"), 16, 123456789012.34, QStringLiteral("D"));
        account(kSupplier, QStringLiteral("Mahalaxmi Surgical and Pharmaceutical Distributors"), 17, 98765432109.87, QStringLiteral("C"));
        account(kCapital, QStringLiteral("Proprietor's Capital Account"), 1, 456789012345.67, QStringLiteral("C"));
        account(kBank, QStringLiteral("State Bank of India Current Account"), 12, 345678901234.56, QStringLiteral("D"));
        // The income, expense and interest heads are given no opening figure; the first two get
        // their amounts from the vouchers below.
        account(kIncome, QStringLiteral("Consultation and Treatment Charges"), 23);
        account(kExpense, QStringLiteral("Medicines and Consumables Purchased"), 22);
        account(kInterest, QStringLiteral("Interest Received"), 25);
        account(kAsset, QStringLiteral("X-Ray and Ultrasound Machines"), 4, 234567890123.45, QStringLiteral("D"));
        db().exec(QStringLiteral("UPDATE Account SET AnnualDR = 15, city = 'Nashik', mobile = '9000000001'"));
        // OpBal1 is the signed opening: the patient's debit stays 123456789012.34, while the
        // supplier's credit becomes -98765432109.87.
        db().exec(QStringLiteral("UPDATE Account SET OpBal1 = CASE WHEN DC = 'D' THEN OpBal ELSE -OpBal END"));
        // Lines are signed, debit above zero and credit below, and each voucher's pair sums to
        // zero.
        voucher(kDay, {{kPatient, 111111111111.11}, {kIncome, -111111111111.11}});
        voucher(kDay.addDays(1), {{kExpense, 222222222222.22}, {kBank, -222222222222.22}});
        // This turns the patient's balance to credit: 123456789012.34 + 111111111111.11 -
        // 333333333333.33 = -98765433209.88.
        voucher(kDay.addDays(2), {{1, 333333333333.33}, {kPatient, -333333333333.33}});
        voucher(kDay.addDays(3), {{kAsset, 100000000000.01}, {kSupplier, -100000000000.01}});
        // With no WHERE, this reaches every ledger line present, so it must follow the voucher
        // calls.
        db().exec(QStringLiteral("UPDATE Ledger SET OM6 = ?, ShortNarration = ?"), {kNarration, kNarration});
        // One day-book voucher whose kind stands right before a long account name.
        db().exec(QStringLiteral("UPDATE Ledger SET TranType = 'OPD Entry' WHERE VoucherID = 1"));
        // The kind is held in both tables, so it is changed here as well to keep voucher 1 and its
        // ledger lines in agreement.
        db().exec(QStringLiteral("UPDATE Voucher SET TransactionType = 'OPD Entry' WHERE VoucherID = 1"));
        // Copies each line's name from its account, which gives the ledger the full long names.
        db().exec(QStringLiteral("UPDATE Ledger SET AccountName = (SELECT AccountName FROM Account a WHERE a.AccountID = Ledger.AccountID),"
                                 " OT5 = 'Interest Received'"));
        // Quick and bank registers, and a sale line for the item-wise summary.
        db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, VchNo, TransactionType, EntryDate, AccountName, PartyID, PartyName,"
                                 " TotalAmount, BillSundryAmount, BasicAmount, ChequeNo, ChequeDate, BankName, LongNarration)"
                                 " VALUES (50, 1, 'Quick Receipt', ?, 'Cash', ?, ?, 123456789012.34, 12345678901.23, 111111110111.11,"
                                 " '000123', '15-06-2025', 'State Bank of India', ?)"),
                  {kDay.toString(Qt::ISODate), kPatient, QStringLiteral("Shri Guru Nanak Dev Charitable Trust Hospital Account"), kNarration});
        // Basic and sundry amounts add up to the total, here 123444443333.43 + 12345678.91 =
        // 123456789012.34, as they do for voucher 50.
        db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, VchNo, TransactionType, EntryDate, AccountName, AccountID, PartyName,"
                                 " TotalAmount, BillSundryAmount, BasicAmount, ChequeNo, ChequeDate, LongNarration)"
                                 " VALUES (51, 1, 'Chq Issd', ?, 'State Bank of India Current Account', ?,"
                                 " 'Mahalaxmi Surgical and Pharmaceutical Distributors', 123456789012.34, 12345678.91, 123444443333.43,"
                                 " '000124', '16-06-2025', ?)"),
                  {kDay.toString(Qt::ISODate), kBank, kNarration});
        db().exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemCompanyName, ItemGroupName) VALUES"
                                 " (1, 'Amoxicillin and Potassium Clavulanate Tablets 625 mg', 'Sunrise Pharmaceuticals Limited', 'Tablets')"));
        // ItemID and name match the Items row above, so the sale can be tied to its company and
        // group.
        db().exec(QStringLiteral("INSERT INTO Inventory (VoucherID, ItemID, ItemName, Qty, Free, BasicAmount, Subtotal, EntryDate,"
                                 " TransactionType) VALUES (52, 1, 'Amoxicillin and Potassium Clavulanate Tablets 625 mg', 1234567, 0,"
                                 " 123456789012.34, 123456789012.34, ?, 'Sale')"),
                  {kDay.toString(Qt::ISODate)});
        // Taken after the Company insert; a test that changes that row later must read the header
        // again.
        header = companyHeader(readCompanyRow(db()));
    }
    void TearDown() override {
        vantrel::RegisterDb.close();
        // An empty handle replaces the closed one, so the next test does not start with this
        // register.
        vantrel::RegisterDb = vantrel::Database();
        FinalFixture::TearDown();
    }

    QVariantMap header;
};
