/*
 * Saves, reopens, deletes, lists and imports payments and receipts between one party and one cash
 * or bank account. A save resolves the typed text to accounts and checked amounts, builds a
 * voucher document from them and hands it to the posting service, with a callback that writes the
 * bill adjustments, attachments and activity line in the same transaction. Reopening and deleting
 * both start from the stored voucher through one loader. The other routines propose numbers, work
 * out pending bills, step between days and fill SMS texts. The import feeds sheet rows one at a
 * time through the ordinary save.
 */
#include "accounts/QuickEntry.h"

#include "accounts/AccountMaster.h"
#include "books/CellFigures.h"
#include "books/BalanceService.h"
#include "books/MasterChecks.h"
#include "accounts/ChequeDates.h"
#include "accounts/VoucherEntry.h"
#include "accounts/VoucherNumbering.h"
#include "common/SharedRoutines.h"
#include "common/VoucherColumns.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "platform/Settings.h"
#include "platform/SharedFiles.h"
#include "platform/SheetReader.h"
#include "printing/AmountInWords.h"
#include "printing/Staging.h"
#include "users/Rights.h"
#include "users/TimeLine.h"

#include <QHash>
#include <QSet>

namespace vantrel {

namespace quickCol = voucherColumns::quickEntry;
namespace quickLedgerCol = voucherColumns::quickEntryLedger;

namespace {

QString plain(double v) { return numberText(v); }

// Refuses by exception, so a caller need only call it ahead of its work. `what` is the verb put
// into the message.
void requireEntryRight(Database& db, const LoginUser& user, RightAction action, const char* what) {
    if (!mayDo(db, RightArea::AccountVouchers, user.position, action))
        throw PostingRefused(QStringLiteral("You have no right to %1 vouchers").arg(QLatin1String(what)));
}

// Reads a yes/no column that may hold a number, a boolean or a word: 1, -1, true, y and yes count
// as yes in upper or lower case, and anything else, null and empty included, as no.
bool truthy(const QVariant& v) {
    const QString t = v.toString().trimmed().toLower();
    return t == QLatin1String("1") || t == QLatin1String("-1") || t == QLatin1String("true") || t == QLatin1String("y")
           || t == QLatin1String("yes");
}

// Quoted for direct use inside an SQL IN list. It has to name the same kinds as quickEntryKinds():
// a kind that can be saved but is absent here could not be reopened or deleted.
QString kindsList() { return QStringLiteral("'Quick Payment','Quick Receipt','Simple Payment','Simple Receipt'"); }

struct Amounts {
    double total = 0, discount = 0, cash = 0;
};

// A blank cash box is worked out as total less discount, so 1000 with a discount of 50 gives 950.
// A typed cash amount has to agree with the other two: 1000, 50 and 900 is refused.
Amounts amountsOf(const QuickEntryInput& in) {
    Amounts a;
    a.total = typedAmount(in.amount, QStringLiteral("Amount"), QStringLiteral("txtAmount"));
    a.discount = typedAmount(in.discount, QStringLiteral("Discount Amount"), QStringLiteral("txtDiscountAmount"));
    a.cash = in.cashAmount.trimmed().isEmpty()
                 ? money::round(a.total - a.discount)
                 : typedAmount(in.cashAmount, QStringLiteral("Amount"), QStringLiteral("txtPaymentAmount"));
    // Rounded first, so an amount that merely rounds to zero is refused as well. So is a discount
    // equal to the total, 100 off 100, because it leaves no cash to post.
    if (money::round(a.cash) == 0) throw PostingRefused(QStringLiteral("Amount can not be zero"), QStringLiteral("txtAmount"));
    // A discount below 0 gets no row of its own, and a cash amount typed apart from total less
    // discount would leave the party's row unmatched: either would unbalance the entry.
    if (a.discount < 0)
        throw PostingRefused(QStringLiteral("Enter Valid Discount Amount"), QStringLiteral("txtDiscountAmount"));
    if (!money::same(a.total, a.cash + a.discount))
        throw PostingRefused(QStringLiteral("Total %1 is not cash %2 + discount %3").arg(plain(a.total), plain(a.cash), plain(a.discount)),
                             QStringLiteral("txtAmount"));
    return a;
}

// The typed input once names have become accounts and texts have become figures. resolve() fills
// it, and the bill check, the document and the voucher's own rows all read from it, so they work
// with the same accounts and amounts.
struct Resolved {
    QuickParty party;
    AccountRef cash;
    qint64 cashGroup = 0;
    std::optional<AccountRef> agent;
    Amounts amounts;
    // The cheque details, kept only for a bank account (the mode that shows them).
    QString chequeNo, bankName;
    QDate chequeDate;
    QString chequeDateShown;
    // The bills are set against only in the kinds that offer them (the Simple kinds do not).
    bool billWise = false;
};

// Inside the save's transaction, against what is pending now: refuses an adjustment of a bill the
// party does not have (a list left from another party), which would write the other party's bill
// under this one, and one beyond what the bill still has pending (another desk may have settled part
// of it since the list was read), which would settle it twice.
void checkAdjustments(Database& db, const QuickEntryInput& in, const Resolved& r, std::optional<qint64> updateId) {
    if (!r.billWise) return;
    // The voucher being changed is left out of the sums, so its own earlier adjustments count as
    // still pending. If it had set 200 against a bill of 500 that no other voucher touched, the
    // change may use up to 500.
    QHash<qint64, money::Amount> pending;
    for (const QuickBill& b : pendingBills(db, r.party.id, updateId.value_or(0))) pending.insert(b.refId, money::Amount::rounded(b.pending));
    QHash<qint64, money::Amount> adjusted;
    for (const QuickBill& b : in.bills) {
        if (money::round(b.adjusted) <= 0) continue;
        if (!pending.contains(b.refId))
            throw PostingRefused(QStringLiteral("Bill %1 is not pending for %2").arg(b.billNo, r.party.name), QStringLiteral("LvRef"));
        // Summed per bill before the comparison, since one bill may stand on several rows: two
        // rows of 300 against 500 pending pass at the first and are refused at the second, when
        // the sum reaches 600.
        adjusted[b.refId] += money::Amount::rounded(b.adjusted);
        if (adjusted[b.refId] > pending[b.refId])
            throw PostingRefused(QStringLiteral("Bill %1 of %2 has only %3 pending now, less than the %4 set against it here")
                                     .arg(b.billNo, r.party.name, money::text(pending[b.refId]), money::text(adjusted[b.refId])),
                                 QStringLiteral("LvRef"));
    }
}

// The names of a reopened entry (`voucherId`) mean the accounts it posts to.
Resolved resolve(Database& db, const QuickEntryInput& in, qint64 voucherId = 0) {
    // Works in a fixed order, amounts, payment account, party, cheque date, agent, and the first
    // one that fails ends it. The object names passed along go with the refusals and tell which
    // box is concerned.
    Resolved r;
    r.amounts = amountsOf(in);
    if (in.cashName.trimmed().isEmpty())
        throw PostingRefused(QStringLiteral("Select Payment Mode"), QStringLiteral("cboAccountName1"));
    r.cash = resolveAccountOf(db, in.cashName, in.cash, voucherId, QStringLiteral("cboAccountName1"));
    r.cashGroup = db.scalar(QStringLiteral("SELECT COALESCE(AccountsGroupID, 0) FROM Account WHERE AccountID = ?"), {r.cash.id}).toLongLong();
    if (in.partyName.trimmed().isEmpty())
        throw PostingRefused(QStringLiteral("Select Account Name"), QStringLiteral("txtAccountName"));
    r.party = quickParty(db, in.partyName, in.party, QStringLiteral("txtAccountName"), voucherId);
    // When this is false, bills in the input are ignored throughout: they are not checked, not
    // named in the ledger and not written as Ref rows.
    r.billWise = r.party.billByBill && (in.kind == QuickPaymentKind || in.kind == QuickReceiptKind);
    // A cash entry keeps no cheque details, whatever its hidden cheque boxes still hold.
    if (isQuickBankGroup(r.cashGroup)) {
        r.chequeNo = in.chequeNo;
        r.chequeDate = typedChequeDate(in.chequeDate, in.date.year(), QStringLiteral("txtChequeDt"));
        // The date is kept in two forms, a QDate for the voucher's ISO column and a display text
        // for the ledger rows and the narration. Without a valid date the first is stored as null
        // and the second is empty.
        r.chequeDateShown = r.chequeDate.isValid() ? typedDate(r.chequeDate) : QString();
        r.bankName = in.bankName;
    }
    // The agent is optional: with recording off, a blank name or the NoAgent choice, r.agent stays
    // empty and the document gets no broker columns.
    if (in.recordAgent && !in.agentName.trimmed().isEmpty() && in.agentName != NoAgent)
        r.agent = resolveAccount(db, in.agentName, QStringLiteral("cboBrokerName"));
    return r;
}

// The voucher number the typed receipt number begins with; the text itself is kept as typed.
qint64 receiptNumber(const QuickEntryInput& in) { return leadingWhole(in.vchNo, QStringLiteral("Receipt No."), QStringLiteral("txtVchNo")); }

// Builds the document from resolved values without reading the database. A payment debits the
// party and credits the cash account, and a receipt does the reverse. A payment of 1000 with a
// discount of 50 debits the party 1000 and credits cash 950 and the discount account 50; the sides
// agree because amountsOf() has already required total = cash + discount.
VoucherDocument documentOf(const QuickEntryInput& in, const Resolved& r, const LoginUser& user) {
    const bool pay = isQuickPaymentSide(in.kind);
    const int book = quickBookFlag(in.kind);
    const Amounts& a = r.amounts;
    VoucherDocument d;
    d.header = {in.kind, receiptNumber(in), in.date, in.remarks, user, {}};
    // AccountID and AccountName hold the cash or bank account, PartyID and PartyName the other
    // side. loadQuickEntry() reads these columns back by name, so a change here needs the same
    // change there.
    d.header.extra = {{quickCol::ReceiptNo, in.vchNo},
                      {QStringLiteral("BillSundryAmount"), a.discount},
                      {QStringLiteral("TotalAmount"), a.total},
                      {QStringLiteral("AccountID"), r.cash.id},
                      {QStringLiteral("AccountName"), r.cash.name},
                      {QStringLiteral("PartyID"), r.party.id},
                      {QStringLiteral("PartyName"), r.party.name},
                      {QStringLiteral("BasicAmount"), a.cash},
                      {QStringLiteral("ChequeNo"), r.chequeNo},
                      {QStringLiteral("ChequeDate"), r.chequeDate.isValid() ? QVariant(isoDate(r.chequeDate)) : QVariant()},
                      {QStringLiteral("BankName"), r.bankName},
                      {QStringLiteral("TagID"), 0},
                      {quickCol::Book, book}};
    if (r.agent) {
        d.header.extra.emplace_back(QStringLiteral("BrokerID"), r.agent->id);
        d.header.extra.emplace_back(QStringLiteral("BrokerName"), r.agent->name);
    }

    // Shared by all the ledger lines of the entry. The remarks column is added only when there are
    // remarks, so otherwise it is not set at all.
    ColumnValues common{{quickLedgerCol::ChequeNo, r.chequeNo},
                        {quickLedgerCol::ChequeDate, r.chequeDateShown},
                        {quickLedgerCol::BankName, r.bankName},
                        {quickLedgerCol::ReceiptNo, in.vchNo},
                        {quickLedgerCol::Book, book}};
    if (!in.remarks.isEmpty()) common.emplace_back(quickLedgerCol::Remarks, in.remarks);
    const QString om6 = quickLedgerNarration(isQuickBankGroup(r.cashGroup), in.vchNo, in.remarks, r.chequeNo, r.chequeDateShown);

    // A copy, so that the bills text lands on the party's line alone and not on the cash and
    // discount lines, which use `common`.
    ColumnValues partyColumns = common;
    const QString bills = r.billWise ? quickBillsText(in.bills, in.date) : QString();
    if (!bills.isEmpty()) partyColumns.emplace_back(quickLedgerCol::Bills, bills);
    PostingLine party = pay ? PostingLine::debit(r.party.id, a.total) : PostingLine::credit(r.party.id, a.total);
    d.lines.push_back(party.withNarration(in.remarks).withOm6(om6).withOtherSide(r.cash.name).withColumns(partyColumns));
    PostingLine cash = pay ? PostingLine::credit(r.cash.id, a.cash) : PostingLine::debit(r.cash.id, a.cash);
    d.lines.push_back(cash.withNarration(in.remarks).withOm6(om6).withOtherSide(r.party.name).withColumns(common));
    // Without a discount the entry has just two lines. The discount goes on the same side as the
    // cash, since together they make up the party's total.
    if (a.discount > 0) {
        PostingLine disc = pay ? PostingLine::credit(kDiscountAccount, a.discount)
                               : PostingLine::debit(kDiscountAccount, a.discount);
        d.lines.push_back(disc.withNarration(in.remarks)
                              .withOm6(quickDiscountNarration(pay, in.vchNo, in.remarks))
                              .withOtherSide(r.party.name)
                              .withColumns(common));
    }
    return d;
}

// Clears a voucher's bill adjustments and attachments. The filter covers all four kinds rather
// than the current one, so attachments stored under an earlier kind go too when a change alters
// the kind, while Barcode rows with the same ItemID but another OT2 are kept.
void deleteOwnRows(Database& db, qint64 id) {
    db.exec(QStringLiteral("DELETE FROM Ref WHERE VoucherID = ?"), {id});
    db.exec(QStringLiteral("DELETE FROM Barcode WHERE ItemID = ? AND OT2 IN (%1)").arg(kindsList()), {id});
}

// Writes what hangs on the voucher id: a Ref row for each adjusted bill and a Barcode row for each
// titled attachment. The old rows must have gone through deleteOwnRows() first, or a rewritten
// entry would count its adjustments twice in pendingBills().
void writeOwnRows(Database& db, qint64 id, const QuickEntryInput& in, const Resolved& r) {
    const bool pay = isQuickPaymentSide(in.kind);
    if (r.billWise) {
        // Read once before the loop, since the bills all belong to the one party and its group
        // columns are copied into every Ref row.
        Recordset g = db.query(QStringLiteral("SELECT AccountsGroupID, AccountsGroupName, UnderGroupID, UnderGroupName FROM Account"
                                              " WHERE AccountID = ?"),
                               {r.party.id});
        g.next();
        for (const QuickBill& b : in.bills) {
            // The same test as in checkAdjustments() and quickBillsText(), so the rows written are
            // those that were checked and named in the ledger.
            if (money::round(b.adjusted) <= 0) continue;
            // The adjustment carries the RefID of the bill it settles, which is how pendingBills()
            // finds it again. ON2 keeps the pending amount as the input gave it and ON4 what
            // remains: 500 pending with 200 adjusted stores 300.
            db.insert(QStringLiteral("Ref"), {{QStringLiteral("RefID"), b.refId},
                                               {QStringLiteral("RefNo"), b.refNo},
                                               {QStringLiteral("VoucherID"), id},
                                               {QStringLiteral("VchNo"), receiptNumber(in)},
                                               {QStringLiteral("TransactionType"), in.kind},
                                               {QStringLiteral("AccountID"), r.party.id},
                                               {QStringLiteral("AccountName"), r.party.name},
                                               {QStringLiteral("Method"), QStringLiteral("Adjustment")},
                                               {QStringLiteral("RefAmount"), b.adjusted},
                                               {QStringLiteral("DC"), pay ? QStringLiteral("D") : QStringLiteral("C")},
                                               {QStringLiteral("DueDate"), b.billDate.isValid() ? QVariant(isoDate(b.billDate)) : QVariant()},
                                               {QStringLiteral("ON1"), b.adjusted},
                                               {QStringLiteral("ON2"), b.pending},
                                               {QStringLiteral("ON4"), (money::Amount::rounded(b.pending) - money::Amount::rounded(b.adjusted)).value()},
                                               {QStringLiteral("EntryDate"), isoDate(in.date)},
                                               {QStringLiteral("AccountsGroupID"), g.value(QStringLiteral("AccountsGroupID"))},
                                               {QStringLiteral("AccountsGroupName"), g.value(QStringLiteral("AccountsGroupName"))},
                                               {QStringLiteral("UnderGroupID"), g.value(QStringLiteral("UnderGroupID"))},
                                               {QStringLiteral("UnderGroupName"), g.value(QStringLiteral("UnderGroupName"))}});
        }
    }
    for (const QuickAttachment& att : in.attachments) {
        // The title decides whether there is an attachment: a path without one is not stored.
        if (att.title.isEmpty()) continue;
        db.insert(QStringLiteral("Barcode"), {{QStringLiteral("ItemID"), id},
                                               {QStringLiteral("OT1"), att.title},
                                               {QStringLiteral("OT2"), in.kind},
                                               {QStringLiteral("ON1"), att.position},
                                               {QStringLiteral("OM1"), att.path}});
    }
}

// Builds the activity line for a save and a delete alike. The description shows the total and the
// discount, as in "Name (1000+50)", while the amount is the cash part, here 950.
TimeLineEntry activityOf(qint64 id, const QuickEntryInput& in, const QString& partyName, const Amounts& a, const QString& action) {
    TimeLineEntry t;
    t.voucherId = id;
    t.entryDate = in.date;
    t.kind = in.kind;
    t.action = action;
    t.number = in.vchNo;
    t.description = partyName + QStringLiteral(" (") + plain(a.total) + QLatin1Char('+') + plain(a.discount) + QLatin1Char(')');
    t.amount = a.cash;
    t.quickEntry = true;
    return t;
}


} // namespace

// Built once, on first use. saveQuickEntry() refuses a kind that is not in this list.
const QStringList& quickEntryKinds() {
    static const QStringList k{QuickPaymentKind, QuickReceiptKind, SimplePaymentKind, SimpleReceiptKind};
    return k;
}

bool isQuickPaymentSide(const QString& kind) { return kind == QuickPaymentKind || kind == SimplePaymentKind; }
// Decides both whether an entry keeps cheque details and which narration its ledger lines get.
bool isQuickBankGroup(qint64 groupId) { return groupId == 12 || groupId == 28; }
// 0 for the two Quick kinds and 1 for any other text, not just for the Simple kinds. The mode text
// and the Book value below are derived from this flag, so the three cannot disagree.
int quickBookFlag(const QString& kind) { return kind == QuickPaymentKind || kind == QuickReceiptKind ? 0 : 1; }
QString quickBookMode(const QString& kind) { return quickBookFlag(kind) ? QStringLiteral("2") : QStringLiteral("1"); }
Book quickBook(const QString& kind) { return quickBookFlag(kind) ? Book::Second : Book::Main; }

// The name is resolved to an id first and the details are read by that id, so they belong to the
// account that was chosen. If the second query finds no row, the mobile stays empty, bill by bill
// off and the group 0.
QuickParty quickParty(Database& db, const QString& typedName, const AccountPick& box, const QString& focus, qint64 voucherId) {
    const AccountRef a = resolveAccountOf(db, typedName, box, voucherId, focus);
    Recordset rs = db.query(QStringLiteral("SELECT mobile, BillByBill, COALESCE(AccountsGroupID, 0) AS G FROM Account WHERE AccountID = ?"),
                            {a.id});
    QuickParty p{a.id, a.name, {}, false, 0};
    if (rs.next()) {
        p.mobile = rs.text(QStringLiteral("mobile"));
        p.billByBill = truthy(rs.value(QStringLiteral("BillByBill")));
        p.groupId = rs.integer(QStringLiteral("G"));
    }
    return p;
}

// A bank entry is described by its cheque: number 123 dated 05-04-2024 with the remarks "Advance"
// gives "Chq No. 123,Chq Dt. 05-04-2024,Advance", and without a cheque number the remarks stand
// alone. Other entries go by the receipt number, so 45 gives "To Rect No. 45;Advance". The
// semicolon stays when the remarks are empty.
QString quickLedgerNarration(bool bankAccount, const QString& vchNo, const QString& remarks, const QString& chequeNo,
                             const QString& chequeDate) {
    if (bankAccount) {
        if (chequeNo.isEmpty()) return remarks;
        QString t = QStringLiteral("Chq No. ") + chequeNo + QLatin1Char(',') + QStringLiteral("Chq Dt. ") + chequeDate;
        if (!remarks.isEmpty()) t += QLatin1Char(',') + remarks;
        return t;
    }
    return vchNo.isEmpty() ? remarks : QStringLiteral("To Rect No. ") + vchNo + QLatin1Char(';') + remarks;
}

// Here the prefix follows the side, "By" for a payment and "To" for a receipt, whatever the
// account's group. Without a receipt number the remarks stand alone.
QString quickDiscountNarration(bool paymentSide, const QString& vchNo, const QString& remarks) {
    if (vchNo.isEmpty()) return remarks;
    return (paymentSide ? QStringLiteral("By Rect No. ") : QStringLiteral("To Rect No. ")) + vchNo + QLatin1Char(';') + remarks;
}

// One bracket for each adjusted bill, dated with the entry and not with the bill: 200 against bill
// B7 adds "(Amt = 200 #B7 Dt. ...)". With nothing adjusted the result is empty, prefix included,
// and documentOf() then leaves the bills column out.
QString quickBillsText(const std::vector<QuickBill>& bills, const QDate& entryDate) {
    QString t;
    for (const QuickBill& b : bills) {
        if (money::round(b.adjusted) <= 0) continue;
        t += QStringLiteral(" (Amt = ") + plain(b.adjusted) + QStringLiteral(" #") + b.refNo + QStringLiteral(" Dt. ")
             + typedDate(entryDate) + QLatin1Char(')');
    }
    return t.isEmpty() ? t : QStringLiteral("Against Bills : ") + t;
}

// Gives the document for the input without posting it. No number is taken and the bills are not
// compared with what is pending, and names are resolved as for a new entry because no voucher id
// is passed.
VoucherDocument quickEntryDocument(Database& db, const QuickEntryInput& in, const LoginUser& user) {
    return documentOf(in, resolve(db, in), user);
}

qint64 saveQuickEntry(Database& db, const QuickEntryInput& typed, const LoginUser& user, std::optional<HeldRow> update,
                      bool activity, QuickSaved* saved) {
    const std::optional<qint64> updateId = update ? std::optional<qint64>(update->id) : std::nullopt;
    // The screen's one right: the add right shows its save button, for a new entry and a change alike.
    requireEntryRight(db, user, RightAction::Add, "save");
    if (!quickEntryKinds().contains(typed.kind)) throw PostingRefused(QStringLiteral("Select Entry Type"));
    // Opened before the held-row check, the numbering and the bill check, so that what they read
    // and what is posted belong to one unit of work. A refusal from here on leaves by exception,
    // before the commit.
    Transaction t(db);
    if (update) requireHeldVoucher(db, *update, RowUse::Save);
    // Copied because a number taken below replaces the typed one, and the document, the Ref rows,
    // the activity line and the result must all show the number finally used.
    QuickEntryInput in = typed;
    // A new entry that asks for a number gets the next one under the rule; where the mode has no
    // rule the typed text stands. A change never takes a new number, even with takeNumber set, and
    // goes to the check in the other branch if numberOnce asks for it.
    if (!updateId && in.takeNumber) {
        if (const auto rule = quickNumbering(db, in.kind, in.date)) in.vchNo = QString::number(takeNumber(db, *rule));
    } else if (in.numberOnce) {
        // A number typed over the proposal is checked here too, whatever key left its box; a
        // reopened entry may keep its own.
        const bool kept = updateId && db.scalar(QStringLiteral("SELECT CAST(VchNo AS TEXT) FROM Voucher WHERE VoucherID = ?"), {*updateId})
                                              .toString() == in.vchNo.trimmed();
        if (!kept && !quickNumberFree(db, in.kind, in.vchNo, updateId.value_or(0)))
            throw PostingRefused(QStringLiteral("Reciept No. Already Exits"), QStringLiteral("txtVchNo"));
    }
    // Must come before the bill check, which compares the bills with what is pending for the party
    // found here.
    const Resolved r = resolve(db, in, updateId.value_or(0));
    checkAdjustments(db, in, r, updateId);
    const VoucherDocument d = documentOf(in, r, user);
    // Passed to the posting service, which supplies the voucher id. Old rows are deleted before
    // the new ones are written, so the same callback serves a new entry and a change.
    auto own = [&](Database& db, qint64 id) {
        deleteOwnRows(db, id);
        writeOwnRows(db, id, in, r);
        if (activity)
            GetAddTimeLine(db, activityOf(id, in, r.party.name, r.amounts, updateId ? TimeLineAction::Modify : TimeLineAction::New));
    };
    HeldRow held;
    // Either way `held` ends up describing the voucher as now stored. Its id is the return value,
    // and the caller gets the whole of it through `saved`.
    if (update) held = rewriteVoucher(db, *update, d, own);
    else postVoucher(db, d, own, &held);
    t.commit();
    // Filled after the commit, so a failed save leaves the caller's copy as it was.
    if (saved) *saved = {r.party, in.vchNo, r.cash.id, r.cashGroup, held};
    return held.id;
}

void deleteQuickEntry(Database& db, const HeldRow& voucher, bool activity) {
    Transaction t(db);
    // Compared with the stored row only when the caller holds the voucher as loaded; with a bare
    // id this check is skipped.
    if (voucher.loaded) requireHeldVoucher(db, voucher, RowUse::Delete);
    const qint64 voucherId = voucher.id;
    // Loaded before the delete because the activity line needs the party and the amounts. It also
    // keeps other vouchers out: the loader finds only the four kinds, so the id of any other
    // voucher is refused as not found.
    const auto saved = loadQuickEntry(db, voucherId);
    if (!saved) throw PostingRefused(QStringLiteral("Voucher not found (ID %1)").arg(voucherId));
    deleteVoucher(db, voucher, [&](Database& db, qint64 id) {
        deleteOwnRows(db, id);
        if (activity) {
            // Read straight from the stored figures and not through amountsOf(), whose refusals
            // would otherwise stop the deletion of an entry with amounts that a save no longer
            // accepts.
            Amounts a;
            a.total = Val(saved->amount);
            a.discount = Val(saved->discount);
            a.cash = Val(saved->cashAmount);
            GetAddTimeLine(db, activityOf(id, *saved, saved->partyName, a, TimeLineAction::Delete));
        }
    });
    t.commit();
}

// Rebuilds the input a save takes from the stored voucher, so a reopened entry can go back through
// saveQuickEntry(). An id that does not exist or belongs to a voucher of another kind gives
// nullopt.
std::optional<QuickEntryInput> loadQuickEntry(Database& db, qint64 voucherId) {
    Recordset v = db.query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ? AND TransactionType IN (%1)").arg(kindsList()),
                           {voucherId});
    if (!v.next()) return std::nullopt;
    QuickEntryInput in;
    in.held = heldFrom(v, kVoucherRows);
    in.kind = v.text(QStringLiteral("TransactionType"));
    in.date = v.date(QStringLiteral("EntryDate"));
    in.vchNo = v.text(quickCol::ReceiptNo);
    in.cashName = v.text(QStringLiteral("AccountName"));
    in.partyName = v.text(QStringLiteral("PartyName"));
    in.amount = plain(v.number(QStringLiteral("TotalAmount")));
    const double discount = v.amount(QStringLiteral("BillSundryAmount")).value();
    in.discount = plain(discount);
    in.cashAmount = plain(v.number(QStringLiteral("BasicAmount")));
    in.remarks = v.text(QStringLiteral("LongNarration"));
    in.chequeNo = v.text(QStringLiteral("ChequeNo"));
    in.chequeDate = shownChequeDate(v.text(QStringLiteral("ChequeDate")));
    in.bankName = v.text(QStringLiteral("BankName"));
    in.agentName = v.text(QStringLiteral("BrokerName"));
    in.recordAgent = !in.agentName.isEmpty();
    const qint64 partyId = v.integer(QStringLiteral("PartyID"));
    // The ids travel with the names, since a name alone may fit more than one account.
    in.party.id = partyId;
    in.cash.id = v.integer(QStringLiteral("AccountID"));

    // Added up per bill, as an entry may hold several adjustment rows for the same one.
    QHash<qint64, double> adjusted;
    Recordset refs = db.query(QStringLiteral("SELECT RefID, RefAmount FROM Ref WHERE VoucherID = ? AND Method = 'Adjustment'"), {voucherId});
    while (refs.next()) adjusted[refs.integer(QStringLiteral("RefID"))] += refs.amount(QStringLiteral("RefAmount")).value();
    // The list is fetched only if the entry adjusted something. This voucher is left out of the
    // sums, so a bill of 500 on which it alone set 200 comes back with 500 pending and 200
    // adjusted. Bills it did not touch get 0.
    if (!adjusted.isEmpty()) {
        in.bills = pendingBills(db, partyId, voucherId);
        for (QuickBill& b : in.bills) b.adjusted = adjusted.value(b.refId);
    }
    Recordset att = db.query(QStringLiteral("SELECT OT1, ON1, OM1 FROM Barcode WHERE ItemID = ? AND OT2 IN (%1) ORDER BY ON1").arg(kindsList()),
                             {voucherId});
    while (att.next())
        in.attachments.push_back({static_cast<int>(att.integer(QStringLiteral("ON1"))), att.text(QStringLiteral("OT1")),
                                  att.text(QStringLiteral("OM1"))});
    return in;
}

QString quickEntryDeletePassword() {
    return Settings::get(QStringLiteral("Accounts/QuickEntryDeletePassword"), QStringLiteral("1")).toString();
}

// A bill is a "New Ref" row of the party, and its pending amount is RefAmount less the
// "Adjustment" rows with the same RefID: 500 with adjustments of 200 and 100 leaves 200. The
// oldest bills come first, which is the order spreadOverBills() settles them in when given this
// list.
std::vector<QuickBill> pendingBills(Database& db, qint64 partyId, qint64 exceptVoucher) {
    std::vector<QuickBill> out;
    // IS NOT also holds for an adjustment whose VoucherID is null, so that row is still counted;
    // with <> the comparison would be null and the row would drop out.
    Recordset rs = db.query(
        QStringLiteral("SELECT r.RefID, r.RefNo, r.OT1, r.EntryDate, r.TransactionType, r.RefAmount,"
                       " (SELECT %1 FROM Ref a WHERE a.Method = 'Adjustment' AND a.RefID = r.RefID AND a.VoucherID IS NOT ?) AS Adjusted"
                       " FROM Ref r WHERE r.AccountID = ? AND r.Method = 'New Ref' ORDER BY r.EntryDate, r.RefNo")
            .arg(paiseSumSql(QStringLiteral("a.RefAmount"))),
        {exceptVoucher, partyId});
    while (rs.next()) {
        // The sum arrives in whole paise and is subtracted as an Amount, so rounding in doubles
        // cannot leave a settled bill open by a tiny fraction. The zero test that follows depends
        // on this.
        const money::Amount pending = money::Amount::rounded(rs.number(QStringLiteral("RefAmount")))
                                      - money::Amount::fromPaise(rs.integer(QStringLiteral("Adjusted")));
        if (pending.isZero()) continue;
        out.push_back({rs.integer(QStringLiteral("RefID")), rs.text(QStringLiteral("RefNo")), rs.text(QStringLiteral("OT1")),
                       rs.date(QStringLiteral("EntryDate")), rs.text(QStringLiteral("TransactionType")), pending.value(), 0});
    }
    return out;
}

// Settles in list order, each bill taking what is left up to its pending amount: 700 over bills of
// 500 and 300 gives 500 and 200. Bills after that get 0, earlier adjustments are overwritten, and
// anything beyond the sum of the bills stays unassigned.
void spreadOverBills(std::vector<QuickBill>& bills, double total) {
    money::Amount rest = money::Amount::rounded(total);
    for (QuickBill& b : bills) {
        const money::Amount adjusted = std::min(rest, money::Amount::rounded(b.pending));
        b.adjusted = adjusted.value();
        rest -= adjusted;
    }
}

std::vector<QuickDayRow> quickDayList(Database& db, const QString& kind, const QDate& date, const QString& cashName) {
    // The entries of the one account the name names, by the id they keep: never a twin's.
    const std::optional<NamedRow> cash = namedAccount(db, cashName, {}, {}, QStringLiteral("cboAccountName1"));
    // No account of that name means an empty list, not a refusal.
    if (!cash) return {};
    return quickDayList(db, kind, date, cash->key);
}

std::vector<QuickDayRow> quickDayList(Database& db, const QString& kind, const QDate& date, qint64 cashId) {
    std::vector<QuickDayRow> out;
    // Highest voucher number first, with VoucherID deciding between equal numbers. RowStamp is
    // selected so that each row carries its held state.
    Recordset rs = db.query(QStringLiteral("SELECT VoucherID, RowStamp, TransactionType, EntryDate, AccountName, %1, PartyName, ChequeNo, ChequeDate,"
                                           " BankName, TotalAmount, BillSundryAmount, BasicAmount, LongNarration FROM Voucher WHERE EntryDate = ?"
                                           " AND TransactionType = ? AND AccountID = ? ORDER BY VchNo DESC, VoucherID DESC")
                                .arg(quickCol::ReceiptNo),
                            {isoDate(date), kind, cashId});
    while (rs.next())
        out.push_back({rs.integer(QStringLiteral("VoucherID")), heldFrom(rs, kVoucherRows), rs.text(QStringLiteral("TransactionType")), rs.date(QStringLiteral("EntryDate")),
                       rs.text(QStringLiteral("AccountName")), rs.text(quickCol::ReceiptNo), rs.text(QStringLiteral("PartyName")),
                       rs.text(QStringLiteral("ChequeNo")), shownChequeDate(rs.text(QStringLiteral("ChequeDate"))),
                       rs.text(QStringLiteral("BankName")), rs.amount(QStringLiteral("TotalAmount")).value(),
                       rs.amount(QStringLiteral("BillSundryAmount")).value(), rs.amount(QStringLiteral("BasicAmount")).value(),
                       rs.text(QStringLiteral("LongNarration"))});
    return out;
}

std::optional<QuickStepTarget> quickStepDate(Database& db, const QString& kind, QuickStep step, const QDate& from) {
    // One query serves every step. Next and Prev add a strict date bound, so they leave the
    // current day: with entries on the 1st, 3rd and 8th, going from the 3rd leads to the 8th or
    // the 1st. Prev and Last sort dates downwards to bring the nearest earlier or the latest day
    // to the top. Within that day the lowest VoucherID decides which account is returned.
    QString where = QStringLiteral("TransactionType = ?");
    Params p{kind};
    QString order = QStringLiteral("EntryDate, VoucherID");
    if (step == QuickStep::Next) {
        where += QStringLiteral(" AND EntryDate > ?");
        p.push_back(isoDate(from));
    } else if (step == QuickStep::Prev) {
        where += QStringLiteral(" AND EntryDate < ?");
        p.push_back(isoDate(from));
    }
    if (step == QuickStep::Prev || step == QuickStep::Last) order = QStringLiteral("EntryDate DESC, VoucherID");
    Recordset rs = db.query(QStringLiteral("SELECT EntryDate, AccountID, AccountName FROM Voucher WHERE %1 ORDER BY %2 LIMIT 1").arg(where, order), p);
    if (!rs.next()) return std::nullopt;
    return QuickStepTarget{rs.date(QStringLiteral("EntryDate")), rs.integer(QStringLiteral("AccountID")), rs.text(QStringLiteral("AccountName"))};
}

std::optional<NumberRule> quickNumbering(Database& db, const QString& kind, const QDate& date) {
    // The mode is set per side and not per kind, so a Simple payment follows the same setting as a
    // Quick one, while the rule itself carries the kind. The two daily modes tie the rule to the
    // entry's date; other modes that number leave the day unset.
    const QString mode = GetVchNumber(db, isQuickPaymentSide(kind) ? QStringLiteral("Payment") : QStringLiteral("Receipt"));
    if (mode == QLatin1String("Manual") || mode == QLatin1String("Not Required")) return std::nullopt;
    NumberRule rule{kind};
    if (mode == QLatin1String("Daily") || mode == QLatin1String("Daily Continuous")) rule.day = date;
    return rule;
}

// Empty when the mode has no rule. A save gets its number from takeNumber(), so the one finally
// used may differ from the one shown.
QString proposedQuickNumber(Database& db, const QString& kind, const QDate& date) {
    const auto rule = quickNumbering(db, kind, date);
    return rule ? QString::number(proposedNumber(db, *rule)) : QString();
}

bool quickNumberFree(Database& db, const QString& kind, const QString& typed, qint64 except) {
    const QString mode = GetVchNumber(db, isQuickPaymentSide(kind) ? QStringLiteral("Payment") : QStringLiteral("Receipt"));
    // Uniqueness matters only in the Automatic mode; in any other, or with a blank text, the
    // answer is yes without a query.
    if (mode != QLatin1String("Automatic") || typed.trimmed().isEmpty()) return true;
    // VchNo is cast to text because the typed receipt number need not be a plain number. `except`
    // leaves out the entry being changed, which would otherwise collide with itself.
    return !db.scalar(QStringLiteral("SELECT 1 FROM Voucher WHERE TransactionType = ? AND CAST(VchNo AS TEXT) = ? AND VoucherID <> ? LIMIT 1"),
                      {kind, typed.trimmed(), except})
                .isValid();
}

bool quickSmsSwitch(Database& db) {
    Recordset rs = db.query(QStringLiteral("SELECT ON2 FROM Material WHERE MaterialName IN ('Bank Receipt','Cash Receipt','Cash Payment',"
                                           "'Bank Payment') ORDER BY rowid"));
    // Each row read overwrites the one before, so the last of them in rowid order decides. With no
    // row the switch is off.
    double on = 0;
    while (rs.next()) on = rs.number(QStringLiteral("ON2"));
    return on == 1;
}

QString quickSmsTemplate(Database& db, const QString& kind, bool cashAccount) {
    // Put together from the account type and the side, as in "Bank Receipt". Of several rows with
    // that name the last one with ON2 = 1 supplies the text; if there is none the template is
    // empty.
    const QString name = (cashAccount ? QStringLiteral("Cash ") : QStringLiteral("Bank "))
                         + (isQuickPaymentSide(kind) ? QStringLiteral("Payment") : QStringLiteral("Receipt"));
    Recordset rs = db.query(QStringLiteral("SELECT ON2, OM1 FROM Material WHERE MaterialName = ? ORDER BY rowid"), {name});
    QString t;
    while (rs.next())
        if (rs.number(QStringLiteral("ON2")) == 1) t = rs.text(QStringLiteral("OM1"));
    return t;
}

QString fillQuickSms(QString text, const QuickSmsValues& v) {
    const std::pair<const char*, QString> fills[] = {
        {"{Date}", typedDate(v.date)},
        {"{Party Name}", v.partyName},
        {"{Payment Mode}", v.cashName},
        {"{Receipt No.}", v.vchNo},
        {"{Total Amount}", money::text(v.total)},
        {"{Discount Amount}", money::text(v.discount)},
        {"{Receipt Amount}", money::text(v.cash)},
        {"{Remarks}", v.remarks},
        {"{Cheque No.}", v.chequeNo},
        {"{Cheque Date}", v.chequeDate},
        {"{Bank Name}", v.bankName},
        {"{Current Ledger Balance}", balanceText(v.partyBalance, {}, {})},
        {"{Name of Company}", v.companyName},
        {"{Current Date}", typedDate(v.today)},
    };
    // Each placeholder is replaced wherever it occurs, and only where case and spelling match
    // exactly. Anything else in braces stays in the text.
    for (const auto& [key, value] : fills) text.replace(QLatin1String(key), value, Qt::CaseSensitive);
    return text;
}

QString quickVoucherReport(const QString& kind) {
    return kind == QuickPaymentKind ? QStringLiteral("Payment.rpt") : QStringLiteral("Receipt.rpt");
}

QuickImportResult importQuickEntries(Database& db, const QString& xlsxPath, const QString& kind, int rows, const LoginUser& user,
                                     const WorkProgress& progress) {
    // Checked once here so that a user without the right is refused before the sheet is opened,
    // and not with a failure reported against its first row.
    requireEntryRight(db, user, RightAction::Add, "save");
    QuickImportResult result;
    if (rows <= 0) return result;
    const Sheet sheet = readFirstSheet(xlsxPath);
    // Rows 2 to rows + 1, those that hold a cell: a count far beyond the sheet, or a lone far-away
    // cell, costs nothing for the empty rows between.
    const qint64 lastIndex = qint64(rows);  // the 0-based index of sheet row rows + 1
    qint64 entries = 0, done = 0;
    // Counted in a pass of its own so that progress can be given as a share: four used rows report
    // 0, 25, 50 and 75, and 100 follows after the loop if nothing failed. When no row is used the
    // main loop does not run, so there is no division by zero.
    for (int index = sheet.nextUsedRow(1); index >= 0 && index <= lastIndex; index = sheet.nextUsedRow(index + 1)) ++entries;
    for (int index = sheet.nextUsedRow(1); index >= 0 && index <= lastIndex; index = sheet.nextUsedRow(index + 1)) {
        // The 1-based row number as a spreadsheet shows it, used in messages; the cell reads go
        // back to the 0-based index with row - 1.
        const int row = index + 1;
        if (progress) progress(int(done++ * 100 / entries));
        try {
            QuickEntryInput in;
            in.kind = kind;
            in.date = sheet.date(row - 1, 0);
            if (!in.date.isValid()) throw AppError(kTypeMismatch, QStringLiteral("Type mismatch"));
            in.cashName = sheet.text(row - 1, 1).trimmed();
            in.vchNo = sheet.text(row - 1, 2).trimmed();
            in.partyName = sheet.text(row - 1, 3).trimmed();
            // Each amount cell is one number or empty (0): "1,500" or "abc" is refused, not read as 1 or 0.
            in.amount = plain(cellFigure(sheet.text(row - 1, 4), QStringLiteral("Amount"), QStringLiteral("txtAmount")));
            in.discount = plain(cellFigure(sheet.text(row - 1, 5), QStringLiteral("Discount Amount"), QStringLiteral("txtDiscountAmount")));
            // An empty cell becomes the text of 0 and not a blank, so amountsOf() takes it as
            // typed and does not work it out from total and discount. The sheet has to give the
            // cash amount itself.
            in.cashAmount = plain(cellFigure(sheet.text(row - 1, 6), QStringLiteral("Amount"), QStringLiteral("txtPaymentAmount")));
            in.remarks = sheet.text(row - 1, 7);
            // Each row is saved on its own: those before a failure stay saved.
            saveQuickEntry(db, in, user, {}, false);
            // Reached only when the save has committed, so the count and `last` describe rows that
            // are really stored.
            ++result.saved;
            result.last = in;
        } catch (const Refused& r) {
            // A refused row (no such account, amounts that do not balance) names its row.
            result.failedRow = row;
            // The failure is kept in the result and not thrown, so the caller still learns how
            // many rows were saved before it. A refusal is rebuilt with the row number in front
            // and keeps its title and icon; other errors are kept unchanged, with the row in
            // failedRow.
            result.failure = std::make_exception_ptr(Refused(QStringLiteral("Row %1 : %2").arg(row).arg(r.text()), r.title(), r.icon()));
            break;
        } catch (const Error&) {
            result.failedRow = row;
            result.failure = std::current_exception();
            break;
        }
    }
    if (progress && !result.failure) progress(100);
    return result;
}

} // namespace vantrel
