/*
 * Works out the amounts of a bill's lines and charges, ties them to their master rows and
 * accounts, and stores and reads them by voucher. The amount functions take a copy of a line and
 * return the changed one, while the resolve, look-up and complete functions change the caller's
 * vector in place. The ids and accounts they fill in are what chargePostings and writeBillRows
 * later use. For a bill being edited, savedBillPicks supplies the ids and names it was stored
 * with, which help to match its lines and charges again.
 */
#include "opd/BillLines.h"

#include "accounts/BillSundries.h"
#include "clinic/ServiceHeads.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "platform/Numbers.h"

namespace vantrel {

namespace {

QString row(const QString& text, int n) { return text.arg(n); }

namespace billLineCol = voucherColumns::billLine;

// Only the two known columns can be named, never a text from elsewhere.
const QString& descriptionColumnOf(const QString& asked) {
    return asked == billLineCol::TreatmentDescription ? billLineCol::TreatmentDescription : billLineCol::Description;
}

} // namespace

// Recomputes basic and net from quantity, price and discount amount, rounding at each step so that
// the net is the difference of the rounded figures. Quantity 3 at 100 with a discount of 45 gives
// basic 300 and net 255. The discount rate is left as it is, even if it no longer fits the amount.
BillLine deriveLine(BillLine line) {
    line.basic = money::round(line.qty * line.price);
    line.discountAmt = money::round(line.discountAmt);
    line.net = money::round(line.basic - line.discountAmt);
    return line;
}

BillLine withDiscountRate(BillLine line, double rate) {
    line.discountRate = rate;
    // Basic is computed here as well as in deriveLine, because the discount is a share of it and
    // the line may still hold the basic of an older quantity or price. At 10 percent, 3 times 100
    // gives a discount of 30 and a net of 270.
    line.basic = money::round(line.qty * line.price);
    line.discountAmt = money::round(rate * line.basic / 100.0);
    return deriveLine(line);
}

// Works backwards from the net: with basic 300, a typed 200 becomes a discount of 100. A net above
// basic gives a negative discount: 330 becomes -30, at a rate of -10. The last deriveLine then
// computes the net again from that discount.
BillLine withTypedNet(BillLine line, double net) {
    line = deriveLine(line);
    line.discountAmt = money::round(line.basic - net);
    // A basic of 0 gets rate 0 to avoid dividing by it. The rate is rounded and the amount remains
    // the exact figure: a discount of 100 on 300 shows 33.33, which worked back would give 99.99.
    line.discountRate = line.basic != 0 ? roundHalfAway(line.discountAmt * 100.0 / line.basic, 2) : 0;
    return deriveLine(line);
}

// The comparison goes through money::same because the difference of two doubles need not equal the
// typed net bit for bit. n is the line's number counted from 1 and serves only the message.
void checkLine(const BillLine& line, int n) {
    // Quantities, rates, basic amounts and discounts go as typed; only a net other than basic less
    // discount would post that net to the income account and basic less discount to the patient, an
    // unbalanced voucher.
    if (!money::same(line.net, line.basic - line.discountAmt))
        throw PostingRefused(row(QStringLiteral("Net Amt of line %1 is not Basic Amt less Dis. Amt."), n),
                             QStringLiteral("txtSubTotal"));
}

// Stops at the first line that fails, so later ones are not reported in the same attempt. Charges
// are not looked at, and a bill with charges but no lines is refused as empty.
void checkBill(const std::vector<BillLine>& lines) {
    if (lines.empty()) throw PostingRefused(QStringLiteral("No Item to Save"));
    int n = 0;
    for (const BillLine& l : lines) checkLine(l, ++n);
}

// Net is total basic less total discount, not a sum of the lines' own nets; the two agree for
// lines that pass checkLine. With basic 300, discount 100, an adding charge of 50 and a deducting
// one of 20, charges come to 30 and the bill to 230.
BillTotals billTotals(const std::vector<BillLine>& lines, const std::vector<BillCharge>& charges) {
    QuantityTotal qty;
    money::Total basic, discount, signedCharges;
    for (const BillLine& l : lines) {
        qty += l.qty;
        basic += l.basic;
        discount += l.discountAmt;
    }
    for (const BillCharge& c : charges) signedCharges += c.adds() ? c.amount : -c.amount;
    BillTotals t;
    t.qty = qty.value();
    t.basic = basic.value();
    t.discount = discount.value();
    // Calculated on the totals' own amounts and turned into a double only at the end, so the bill
    // does not build on converted figures.
    const money::Amount net = basic.amount() - discount.amount();
    t.net = net.value();
    t.charges = signedCharges.value();
    t.bill = (net + signedCharges.amount()).value();
    return t;
}

namespace {

// True when the line is a service head: the one picked (its id) while it bears the name picked under,
// else the one its typed name names. The line then carries its id and account, and keeps its name as
// it was typed.
bool takeServiceHead(Database& db, BillLine& l, const std::vector<RowPick>& saved) {
    const RowPick pick = keptPick(db, serviceHeadNames(), {l.itemId, l.itemName}, saved);
    const auto head = pickedServiceHead(db, pick, QStringLiteral("cboItemName"));
    // Nothing in the line has been changed yet, so a caller that gets false still has it as passed
    // in.
    if (!head) return false;
    l.itemId = head->id;
    l.accountId = head->accountId;
    l.accountName = head->accountName;
    return true;
}

} // namespace

// Voucher id 0 stands for a bill not yet stored: both lists come back empty without a query. On an
// edit this has to run before deleteBillRows, which removes the rows read here.
SavedBillPicks savedBillPicks(Database& db, qint64 voucherId) {
    SavedBillPicks out;
    if (voucherId == 0) return out;
    // Reads by position, so both queries must select the id first and the name second.
    const auto read = [&](const QString& sql, std::vector<RowPick>& into) {
        Recordset rs = db.query(sql, {voucherId});
        while (rs.next()) into.push_back({rs.integer(0), rs.text(1)});
    };
    read(QStringLiteral("SELECT MasterPlanID, MasterPlanName FROM Inventory WHERE VoucherID = ?"), out.lines);
    read(QStringLiteral("SELECT BillSundryID, BillSundryName FROM BillSundryTransaction WHERE VoucherID = ?"), out.charges);
    return out;
}

// Every line must name a service head. The first that does not ends the loop with an exception,
// and the lines before it are by then already resolved in the caller's vector.
void resolveLines(Database& db, std::vector<BillLine>& lines, const std::vector<RowPick>& saved) {
    int n = 0;
    for (BillLine& l : lines) {
        ++n;
        if (!takeServiceHead(db, l, saved))
            throw PostingRefused(QStringLiteral("Treatment Name not found : %1 (line %2)").arg(l.itemName).arg(n),
                                 QStringLiteral("cboItemName"));
    }
}

// The lenient counterpart of resolveLines: a line whose name matches no service head keeps its
// typed name but loses its id and account, and the loop goes on.
void lookUpLines(Database& db, std::vector<BillLine>& lines, const std::vector<RowPick>& saved) {
    for (BillLine& l : lines) {
        if (takeServiceHead(db, l, saved)) continue;
        // Never the id of an earlier line's service.
        l.itemId = 0;
        l.accountId = 0;
        l.accountName.clear();
    }
}

namespace {

const QString kSundryColumns = QStringLiteral("SELECT BillSundryID, BillSundryName, BillSundryType, AccountID, AccountName FROM BillSundry");

// The amount is not set, as the master row has none; a caller that needs one must fill it in.
std::optional<BillCharge> firstSundry(Recordset rs) {
    if (!rs.next()) return std::nullopt;
    BillCharge c;
    c.sundryId = rs.integer(QStringLiteral("BillSundryID"));
    c.name = rs.text(QStringLiteral("BillSundryName"));
    c.type = rs.text(QStringLiteral("BillSundryType"));
    c.accountId = rs.integer(QStringLiteral("AccountID"));
    c.accountName = rs.text(QStringLiteral("AccountName"));
    return c;
}

} // namespace

// Finds the key by name first and then reads the row by that key, so name matching stays in
// namedBillSundry.
std::optional<BillCharge> findBillSundry(Database& db, const QString& name) {
    const std::optional<NamedRow> named = namedBillSundry(db, name);
    if (!named) return std::nullopt;
    return firstSundry(db.query(kSundryColumns + QStringLiteral(" WHERE BillSundryID = ?"), {named->key}));
}

std::optional<BillCharge> pickedBillSundry(Database& db, const RowPick& pick) {
    const std::optional<NamedRow> named = pickedRow(db, billSundryNames(), pick, {QStringLiteral("other charge"), QStringLiteral("other charges")},
                                                    QStringLiteral("cboBillSundryName"));
    if (!named) return std::nullopt;
    return firstSundry(db.query(kSundryColumns + QStringLiteral(" WHERE BillSundryID = ?"), {named->key}));
}

// With an id in the pick, the row is read by it directly and the name is ignored; the name counts
// only when nothing was picked.
std::optional<BillCharge> shownBillSundry(Database& db, const RowPick& pick) {
    if (pick.picked()) return firstSundry(db.query(kSundryColumns + QStringLiteral(" WHERE BillSundryID = ?"), {pick.id}));
    return findBillSundry(db, pick.name);
}

void resolveCharges(Database& db, std::vector<BillCharge>& charges, ChargeSign sign, const std::vector<RowPick>& saved) {
    for (BillCharge& c : charges) {
        const auto found = pickedBillSundry(db, keptPick(db, billSundryNames(), {c.sundryId, c.name}, saved));
        if (!found)
            throw PostingRefused(QStringLiteral("Select BillSundry : %1").arg(c.name), QStringLiteral("cboBillSundryName"));
        // The assignment below replaces the whole charge with the master row, including its name,
        // so the typed amount and the shown type are set aside first. The amount is put back in
        // either case, the type only for ChargeSign::AsShown; otherwise the master's type stands.
        const double amount = c.amount;
        const QString shown = c.type;
        c = *found;
        c.amount = amount;
        if (sign == ChargeSign::AsShown) c.type = shown;
    }
}

// Fills gaps and overwrites nothing, so a charge with id, type and account needs no look-up. One
// that has id and type but account 0 gets just the account.
void completeCharges(Database& db, std::vector<BillCharge>& charges, const std::vector<RowPick>& saved) {
    for (BillCharge& c : charges) {
        if (c.sundryId != 0 && !c.type.isEmpty() && c.accountId != 0) continue;
        const std::optional<BillCharge> found = pickedBillSundry(db, keptPick(db, billSundryNames(), {c.sundryId, c.name}, saved));
        if (!found)
            throw PostingRefused(QStringLiteral("Select BillSundry : %1").arg(c.name), QStringLiteral("cboBillSundryName"));
        if (c.sundryId == 0) c.sundryId = found->sundryId;
        if (c.name.isEmpty()) c.name = found->name;
        if (c.type.isEmpty()) c.type = found->type;
        // Account id and name are taken together, so the pair cannot mix two accounts.
        if (c.accountId == 0) {
            c.accountId = found->accountId;
            c.accountName = found->accountName;
        }
    }
}

// The side carries the sign, so amounts are passed on unchanged: an adding charge of 50 is
// credited and a deducting one of 20 debited. Together that is a credit of 30, the same figure
// billTotals gives as charges.
std::vector<PostingLine> chargePostings(const std::vector<BillCharge>& charges, const QString& narration,
                                        const QString& otherSide) {
    std::vector<PostingLine> out;
    for (const BillCharge& c : charges) {
        PostingLine l = c.adds() ? PostingLine::credit(c.accountId, c.amount) : PostingLine::debit(c.accountId, c.amount);
        out.push_back(l.withNarration(narration).withOtherSide(otherSide));
    }
    return out;
}

// Only inserts: when a stored bill is replaced, deleteBillRows must run first or its lines and
// charges stand twice. It opens no transaction, so a caller that wants all rows or none has to
// hold one.
void writeBillRows(Database& db, qint64 voucherId, const BillRowsContext& ctx, const std::vector<BillLine>& lines,
                   const std::vector<BillCharge>& charges) {
    int n = 0;
    // An id or a name alone is enough to write both user columns; with neither they are left out
    // of the insert and take the table's defaults.
    const bool withUser = !ctx.user.id.isEmpty() || !ctx.user.name.isEmpty();
    for (const BillLine& l : lines) {
        // Line numbers start at 1 and follow the order of the vector, which is how readBillLines
        // can restore it. The local row hides the helper function of the same name.
        ColumnValues row{{QStringLiteral("VoucherID"), voucherId},
                   {QStringLiteral("TransactionType"), ctx.kind},
                   {QStringLiteral("VchNo"), ctx.vchNo},
                   {QStringLiteral("AccountID"), ctx.accountId},
                   {QStringLiteral("AccountName"), ctx.accountName},
                   {QStringLiteral("MasterPlanID"), l.itemId},
                   {QStringLiteral("MasterPlanName"), l.itemName},
                   {descriptionColumnOf(ctx.descriptionColumn), l.description},
                   {QStringLiteral("Qty"), l.qty},
                   {QStringLiteral("Price"), l.price},
                   {QStringLiteral("BasicAmount"), l.basic},
                   {QStringLiteral("DiscountRate"), l.discountRate},
                   {QStringLiteral("DiscountAmt"), l.discountAmt},
                   {QStringLiteral("Subtotal"), l.net},
                   {QStringLiteral("TransactionAccountID"), l.accountId},
                   {QStringLiteral("TransactionAccountName"), l.accountName},
                   {billLineCol::LineNo, ++n},
                   {billLineCol::BillNo, ctx.billNo},
                   {QStringLiteral("EntryDate"), isoDate(ctx.date)}};
        if (withUser) {
            row.emplace_back(QStringLiteral("UserID"), wholeValue(ctx.user.id));
            row.emplace_back(QStringLiteral("UserName"), ctx.user.name);
        }
        db.insert(QStringLiteral("Inventory"), row);
    }
    // The charge's account is not stored with it; readBillCharges looks it up again in BillSundry.
    for (const BillCharge& c : charges)
        db.insert(QStringLiteral("BillSundryTransaction"),
                  {{QStringLiteral("VoucherID"), voucherId},
                   {QStringLiteral("BillSundryID"), c.sundryId},
                   {QStringLiteral("BillSundryName"), c.name},
                   {QStringLiteral("BillSundryType"), c.type},
                   {QStringLiteral("Amount"), c.amount}});
}

void deleteBillRows(Database& db, qint64 voucherId) {
    db.exec(QStringLiteral("DELETE FROM Inventory WHERE VoucherID = ?"), {voucherId});
    db.exec(QStringLiteral("DELETE FROM BillSundryTransaction WHERE VoucherID = ?"), {voucherId});
}

std::vector<BillLine> readBillLines(Database& db, qint64 voucherId, const QString& descriptionColumn) {
    std::vector<BillLine> out;
    // Column names cannot be bound as parameters, so they are put into the text, limited to known
    // names by descriptionColumnOf. The alias lets the loop read either column as Description.
    // Lines with the same number, or none, fall back to rowid order.
    Recordset rs = db.query(QStringLiteral("SELECT MasterPlanID, MasterPlanName, %1 AS Description, Qty, Price, BasicAmount,"
                                           " DiscountRate, DiscountAmt, Subtotal, TransactionAccountID, TransactionAccountName"
                                           " FROM Inventory WHERE VoucherID = ? ORDER BY %2, rowid")
                                .arg(descriptionColumnOf(descriptionColumn), billLineCol::LineNo),
                            {voucherId});
    while (rs.next()) {
        BillLine l;
        l.itemId = rs.integer(QStringLiteral("MasterPlanID"));
        l.itemName = rs.text(QStringLiteral("MasterPlanName"));
        l.description = rs.text(QStringLiteral("Description"));
        l.qty = rs.number(QStringLiteral("Qty"));
        l.price = rs.number(QStringLiteral("Price"));
        // Amounts are taken as stored and not derived again, so an old bill opens with the figures
        // it was saved with.
        l.basic = rs.amount(QStringLiteral("BasicAmount")).value();
        l.discountRate = rs.number(QStringLiteral("DiscountRate"));
        l.discountAmt = rs.amount(QStringLiteral("DiscountAmt")).value();
        l.net = rs.amount(QStringLiteral("Subtotal")).value();
        l.accountId = rs.integer(QStringLiteral("TransactionAccountID"));
        l.accountName = rs.text(QStringLiteral("TransactionAccountName"));
        out.push_back(l);
    }
    return out;
}

// Name, type and amount come from the bill's own row, the account from the master as it is now.
// The left join keeps a charge whose master row is gone; it then comes back without an account, a
// gap that completeCharges looks for.
std::vector<BillCharge> readBillCharges(Database& db, qint64 voucherId) {
    std::vector<BillCharge> out;
    Recordset rs = db.query(QStringLiteral("SELECT t.BillSundryID, t.BillSundryName, t.BillSundryType, t.Amount,"
                                           " s.AccountID, s.AccountName FROM BillSundryTransaction t"
                                           " LEFT JOIN BillSundry s ON s.BillSundryID = t.BillSundryID"
                                           " WHERE t.VoucherID = ? ORDER BY t.rowid"),
                            {voucherId});
    while (rs.next()) {
        BillCharge c;
        c.sundryId = rs.integer(QStringLiteral("BillSundryID"));
        c.name = rs.text(QStringLiteral("BillSundryName"));
        c.type = rs.text(QStringLiteral("BillSundryType"));
        c.amount = rs.amount(QStringLiteral("Amount")).value();
        c.accountId = rs.integer(QStringLiteral("AccountID"));
        c.accountName = rs.text(QStringLiteral("AccountName"));
        out.push_back(c);
    }
    return out;
}

QString amountText(double value) { return money::text(value); }

} // namespace vantrel
