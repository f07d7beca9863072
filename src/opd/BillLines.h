#pragma once
// The service lines, other charges and totals of an itemised bill (the OPD bill, the treatment bill):
// one place that derives a line's amounts, checks lines and charges, totals them, resolves the names
// they carry, writes and reads their rows, and turns the charges into posting lines. A line's net is
// always basic less discount, so the stored line, the print, the registers and the posting agree.
//
//   BillLine l = deriveLine(db-free input);                 // basic = qty x rate, net = basic - discount
//   l = withTypedNet(l, 250);                                // a typed-over net re-derives the discount
//   const BillTotals t = billTotals(lines, charges);         // what the totals strip and the save read

#include "books/Posting.h"
#include "common/VoucherColumns.h"
#include "platform/Database.h"
#include "platform/RowPick.h"

#include <QDate>
#include <QString>

#include <vector>

namespace vantrel {

struct BillLine {
    qint64 itemId = 0;       // ServiceHeadID
    QString itemName;
    QString description;
    double qty = 0;
    double price = 0;
    double basic = 0;        // qty x price, to paise
    double discountRate = 0;
    double discountAmt = 0;
    double net = 0;          // basic - discountAmt, to paise
    qint64 accountId = 0;    // the service's income account (stored, not posted)
    QString accountName;
};

struct BillCharge {
    qint64 sundryId = 0;     // BillSundryID
    QString name;
    QString type;            // "+" adds to the bill, anything else subtracts
    double amount = 0;       // as entered, unsigned
    qint64 accountId = 0;    // the sundry's posting account
    QString accountName;
    bool adds() const { return type == QLatin1String("+"); }
};

struct BillTotals {
    double qty = 0;      // summed at six decimals
    double basic = 0;
    double discount = 0;
    double net = 0;      // basic - discount
    double charges = 0;  // "+" charges less the others
    double bill = 0;     // net + charges
};

// Basic = qty x price and net = basic - discount amount, both to paise. The rate is kept as given.
BillLine deriveLine(BillLine line);
// The discount amount from a percentage (percentage x basic / 100, to paise), then net.
BillLine withDiscountRate(BillLine line, double rate);
// A net typed over: the discount becomes basic - net and the percentage follows it, so the line
// still reads basic - discount = net.
BillLine withTypedNet(BillLine line, double net);

// Refusal (PostingRefused): a line whose net is not its basic less its discount. Any quantity, rate,
// basic or discount is taken. `row` (1-based) goes into the message.
void checkLine(const BillLine& line, int row);
// No line: "No Item to Save"; then every line.
void checkBill(const std::vector<BillLine>& lines);

BillTotals billTotals(const std::vector<BillLine>& lines, const std::vector<BillCharge>& charges);

// The lines and charges a saved bill holds (its id and name each), as it was saved; none for a new
// bill (0). A reopened line or charge the desk left as it was keeps its row though renamed since
// (books/MasterChecks.h keptPick).
struct SavedBillPicks {
    std::vector<RowPick> lines;
    std::vector<RowPick> charges;
};
SavedBillPicks savedBillPicks(Database& db, qint64 voucherId);

// Picks to keys: the service head of every line (its id and income account) and the bill sundry of
// every charge (its id, type and account): the row picked while it bears the name picked under (or a
// saved line kept as it was, `saved`), typed text by the names rule. A line that names nothing is
// refused.
void resolveLines(Database& db, std::vector<BillLine>& lines, const std::vector<RowPick>& saved = {});
// The same for lines taken as typed: a name that matches nothing (an empty one too) keeps its line,
// with no service head and no income account.
void lookUpLines(Database& db, std::vector<BillLine>& lines, const std::vector<RowPick>& saved = {});
// Where a charge's sign comes from at the save: its sundry's own, or the one the bill shows (typed
// on the treatment bill, as stored on one reopened).
enum class ChargeSign { OfSundry, AsShown };
void resolveCharges(Database& db, std::vector<BillCharge>& charges, ChargeSign sign = ChargeSign::OfSundry,
                    const std::vector<RowPick>& saved = {});
// Charges taken as the bill lists them (name, sign, account and amount as shown); only what a charge
// lacks (its sundry, its sign or its account) is filled from its bill sundry (pickedBillSundry). A
// charge lacking something whose sundry is gone or renamed since is refused, unless saved so (`saved`).
void completeCharges(Database& db, std::vector<BillCharge>& charges, const std::vector<RowPick>& saved = {});
// The bill sundry a name names: spelt as given, else the one by the rule (accounts/BillSundries.h
// namedBillSundry); nullopt when none; refused in words when the name names several.
std::optional<BillCharge> findBillSundry(Database& db, const QString& name);
// The bill sundry a charge's pick means (books/MasterChecks.h pickedRow): the one picked while it
// bears the name picked under, refused in words once renamed or deleted; typed text findBillSundry's.
std::optional<BillCharge> pickedBillSundry(Database& db, const RowPick& pick);
// The bill sundry a list shows, for what the screen fills beside it (its sign): the row picked as it is
// now, typed text findBillSundry's.
std::optional<BillCharge> shownBillSundry(Database& db, const RowPick& pick);

// Posting lines of the charges: a "-" charge debits its account, any other credits it.
std::vector<PostingLine> chargePostings(const std::vector<BillCharge>& charges, const QString& narration,
                                        const QString& otherSide);

// Where the line rows of a bill belong.
struct BillRowsContext {
    QString kind;           // TransactionType
    qint64 vchNo = 0;
    QString billNo;         // PurchaseBillNo
    QDate date;
    qint64 accountId = 0;   // the bill's payment account, on every line
    QString accountName;
    // The Inventory column of a line's description: the treatment bill keeps it in a memo.
    QString descriptionColumn = voucherColumns::billLine::Description;
    LoginUser user;         // UserID/UserName on every line, when given
};

// Inventory rows (one per line, numbered in billLine::LineNo) and BillSundryTransaction rows of a bill.
void writeBillRows(Database& db, qint64 voucherId, const BillRowsContext& ctx, const std::vector<BillLine>& lines,
                   const std::vector<BillCharge>& charges);
void deleteBillRows(Database& db, qint64 voucherId);
// `descriptionColumn` as the bill was written with (billLine::Description or TreatmentDescription).
std::vector<BillLine> readBillLines(Database& db, qint64 voucherId,
                                    const QString& descriptionColumn = voucherColumns::billLine::Description);
// The charges with their account taken afresh from the sundry master (empty when it is gone).
std::vector<BillCharge> readBillCharges(Database& db, qint64 voucherId);

// Amounts as the labels show them: "0.00" (plain numbers: platform/Numbers.h numberText).
QString amountText(double value);

} // namespace vantrel
