/*
 * Settles an admitted patient's account: the debt comes from Ledger and the opening, the desk's
 * discount and payments become one voucher, and the account is closed. Saving and rewriting share
 * a path: resolveDischarge checks the entry and turns names into ids, document() builds header and
 * posting lines, and writeOwnRows stores the bill's lines and the status. Deleting removes those
 * lines and makes the account Active again. Each of the three commits last, so that voucher,
 * ledger, bill and status change together. The bill, balance, load and book functions only read.
 */
#include "ipd/Discharge.h"

#include "accounts/AccountMaster.h"
#include "books/BookRules.h"
#include "books/FinancialYear.h"
#include "books/Posting.h"
#include "accounts/VoucherLoaders.h"
#include "common/SharedRoutines.h"
#include "common/VoucherColumns.h"
#include "ipd/Admission.h"
#include "ipd/Treatment.h"
#include "platform/Dates.h"
#include "platform/SearchPatterns.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "users/Rights.h"

namespace vantrel {

namespace dischargeCol = voucherColumns::discharge;
namespace admissionCol = voucherColumns::admission;

namespace {

// Called before the Transaction is opened, so a user without the right is turned away before
// anything is read for the discharge. `what` is the verb put into the message.
void requireRight(Database& db, const LoginUser& user, RightAction action, const char* what) {
    if (!mayDo(db, RightArea::Discharge, user.position, action))
        throw PostingRefused(QStringLiteral("You have no right to %1 discharges").arg(QLatin1String(what)));
}

// The running bill's line of a balance carried over from last year.
const QString kOpeningLine = QStringLiteral("Opening Balance");

const QString kNoAccount = QStringLiteral("No Account has been Selected against Card Payment\r\n"
                                          "Select Your Bank Account in which card Payment will be deposited");

// One way of paying that needs an account picked by the desk. Cash is not among them, because it
// is posted to kCashAccount without a pick.
struct Payment {
    double amount;
    RowPick account;
    const char* accountBox;
    QString column;            // the Voucher column of the account's id
    const char* missingFocus;  // where the focus goes when the account is missing
};

// The order card 1, card 2, e-wallet, bank is a contract: resolveDischarge stores each id at the
// payment's position in accountIds and document() reads it back from there, so the cheque's bank
// is index 3. A further payment needs accountIds to grow with it.
std::vector<Payment> accountPayments(const DischargePayments& p) {
    return {{p.card1, p.card1Account, "cboCardAccountName1", dischargeCol::Card1Account, "txtCardAmt"},
            {p.card2, p.card2Account, "cboCardAccountName2", dischargeCol::Card2Account, "txtCardAmt2"},
            {p.eWallet, p.eWalletAccount, "cboeWalletAccountName", dischargeCol::EWalletAccount, "cboeWalletAccountName"},
            {p.cheque, p.bankAccount, "cboBankAccountName", dischargeCol::BankAccount, "cboBankAccountName"}};
}

// The entry with its names turned into rows, as the posting needs it. An id of 0 means that no
// account was picked for that payment.
struct ResolvedDischarge {
    DischargeInput in;
    AdmittedPatient patient;
    qint64 accountIds[4] = {0, 0, 0, 0};  // card 1, card 2, e-wallet, bank
};

// Checks in the order the desk should hear of them: the entry itself, the patient, the voucher's
// ownership, the amounts, the accounts. It writes nothing and throws at the first failure. A
// voucherId of 0 stands for a new discharge and skips the ownership test.
ResolvedDischarge resolveDischarge(Database& db, const DischargeInput& in, qint64 voucherId) {
    ResolvedDischarge r;
    r.in = in;
    checkDischargeEntry(in);
    const DischargePayments& p = in.pay;

    // A name that finds no patient must not settle the one shown before it.
    const auto patient = pickedAdmittedPatient(db, {in.patientId, in.patientName}, QStringLiteral("cboAccountName"));
    if (!patient) throw PostingRefused(QStringLiteral("Party Name is not Valid"), QStringLiteral("cboAccountName"));
    r.patient = *patient;
    // Only this patient's discharge is rewritten: another document's rows, or another patient's
    // closed account, would be left wrong.
    if (voucherId != 0 &&
        !db.scalar(QStringLiteral("SELECT 1 FROM Voucher WHERE VoucherID = ? AND TransactionType = ? AND PartyID = ?"),
                   {voucherId, kDischargeKind, patient->accountId})
             .isValid())
        throw PostingRefused(QStringLiteral("Voucher not found (ID %1)").arg(voucherId));

    // Amounts are rounded before the test, so a negative remainder too small to survive rounding
    // counts as zero.
    const std::pair<double, const char*> amounts[] = {{in.discount, "txtDiscount"}, {p.cash, "txtCashAmt"},   {p.card1, "txtCardAmt"},
                                                      {p.card2, "txtCardAmt2"},     {p.eWallet, "txteWalletAmt"}, {p.cheque, "txtChequeAmt"}};
    // A negative amount would post no debit against its share of the patient's credit.
    for (const auto& [amount, box] : amounts)
        if (money::round(amount) < 0) throw PostingRefused(QStringLiteral("Amount can't be Negative"), QLatin1String(box));
    int i = 0;
    for (const Payment& pay : accountPayments(p)) {
        // A picked account is looked up even when its amount is zero, since its id is stored in
        // the voucher's header too; one that cannot be found refuses the discharge.
        if (!pay.account.name.isEmpty()) {
            const std::optional<NamedRow> a = pickedRow(db, accountNames(), pay.account, accountRows(), QLatin1String(pay.accountBox));
            if (!a) throw PostingRefused(QStringLiteral("Account not found : %1").arg(pay.account.name), QLatin1String(pay.accountBox));
            r.accountIds[i] = a->key;
        }
        // Advances for payments without an account as well, which keeps each id at its payment's
        // position.
        ++i;
    }
    return r;
}

// Builds the voucher so that its debits equal the one credit to the patient. With a discount of
// 100, cash 500 and card 300, the patient is credited 900 against debits of 100, 500 and 300. The
// voucher number must be settled before the call, because it goes into the header and into each
// line's narration.
VoucherDocument document(const ResolvedDischarge& r, const LoginUser& user) {
    const DischargeInput& in = r.in;
    const DischargePayments& p = in.pay;
    // Net and receipt are worked out afresh from balance, discount and payments; the `net` and
    // `receipt` fields of the entry are not used.
    const DischargeAmounts a = dischargeAmounts(in.balance, in.discount, p);
    VoucherDocument doc;
    doc.header.kind = kDischargeKind;
    doc.header.vchNo = in.vchNo;
    doc.header.entryDate = in.date;
    doc.header.longNarration = in.narration;
    doc.header.user = user;
    ColumnValues& x = doc.header.extra;
    // The patient stands in both AccountID and PartyID; loadDischarge, deleteDischarge and the
    // discharge book find him by PartyID. Debit, credit and balance are stored as the entry gives
    // them.
    x = {{dischargeCol::SlipNo, in.slipNo},
         {dischargeCol::Debit, in.debit},
         {dischargeCol::Credit, in.credit},
         {dischargeCol::Balance, in.balance},
         {QStringLiteral("MarginDiscount"), in.discount},
         {dischargeCol::Net, a.net},
         {dischargeCol::Receipt, a.receipt},
         {QStringLiteral("AccountID"), r.patient.accountId},
         {QStringLiteral("AccountName"), in.patientName},
         {QStringLiteral("PartyID"), r.patient.accountId},
         {QStringLiteral("PartyName"), in.patientName},
         {dischargeCol::AdmissionDate, isoDate(r.patient.admitted)},
         {dischargeCol::Time, in.time},
         {dischargeCol::Cash, p.cash},
         {dischargeCol::Card1, p.card1},
         {dischargeCol::Cheque, p.cheque},
         {dischargeCol::Card2, p.card2},
         {dischargeCol::EWallet, p.eWallet},
         {dischargeCol::ReceiptTotal, a.receipt},
         {dischargeCol::FinalBalance, money::round(in.finalBalance)},  // the remainder as the screen shows it, typed or not
         {QStringLiteral("ChequeNo"), p.chequeNo},
         {QStringLiteral("ChequeDate"), p.chequeDate.isValid() ? QVariant(isoDate(p.chequeDate)) : QVariant()},
         {QStringLiteral("BankName"), p.bankName}};
    int i = 0;
    for (const Payment& pay : accountPayments(p)) {
        // Without a picked account the column is left out of the header values instead of being
        // given as 0.
        if (!pay.account.name.trimmed().isEmpty()) x.emplace_back(pay.column, r.accountIds[i]);
        ++i;
    }

    const QString narration = QStringLiteral("Vch No. = ") + QString::number(in.vchNo);
    // Gives each posting line the same narration, other side and SubType, so lines should be added
    // through it and not pushed directly.
    auto line = [&](PostingLine l) {
        doc.lines.push_back(l.withNarration(narration).withOtherSide(in.patientName).withColumns({{QStringLiteral("SubType"), QStringLiteral("Quick")}}));
    };
    if (money::round(in.discount) > 0) line(PostingLine::debit(kDiscountAccount, in.discount));
    // Not guarded by an amount test like the others: with nothing paid and no discount this line
    // of 0 is the voucher's only one, which postingOf() allows for.
    line(PostingLine::credit(r.patient.accountId, money::round(a.receipt + in.discount)));
    if (money::round(p.cash) > 0) line(PostingLine::debit(kCashAccount, p.cash));
    i = 0;
    for (const Payment& pay : accountPayments(p)) {
        // The id is taken by position; checkDischargeEntry has already refused an amount above
        // zero whose account name is empty.
        if (money::round(pay.amount) > 0) line(PostingLine::debit(r.accountIds[i], pay.amount));
        ++i;
    }
    return doc;
}

// Keeps the bill as it stood when the discharge was saved. VoucherID is the discharge's own, while
// ON1 and ON2 hold the id and number of the voucher each line came from. loadDischarge reads these
// copies, so a later change in Inventory does not alter a saved discharge.
void writeTransactions(Database& db, qint64 voucherId, const DischargeInput& in) {
    for (const RunningBillLine& l : in.lines)
        db.insert(QStringLiteral("Transaction"), {{QStringLiteral("VoucherID"), voucherId},
                                                  {QStringLiteral("TransactionType"), kDischargeKind},
                                                  {QStringLiteral("VchNo"), in.vchNo},
                                                  {QStringLiteral("ON1"), l.sourceVoucherId},
                                                  {QStringLiteral("ON2"), l.vchNo},
                                                  {QStringLiteral("Date"), isoDate(l.date)},
                                                  {QStringLiteral("ItemName"), l.item},
                                                  {QStringLiteral("OM1"), l.description},
                                                  {QStringLiteral("Qty"), l.qty},
                                                  {QStringLiteral("Price"), l.price},
                                                  {QStringLiteral("Subtotal"), l.amount}});
}

// The status decides whether the patient is offered again: activeAdmittedPatients() lists 'Active'
// accounts only, so 'Close' takes him out of that search.
void setStatus(Database& db, qint64 accountId, const QString& status) {
    db.exec(QStringLiteral("UPDATE Account SET Status = ? WHERE AccountID = ?"), {status, accountId});
}

// The patient's opening in the books (carried over by the roll-over, or typed in his account).
money::Amount patientOpening(Database& db, qint64 accountId) {
    // The amount is signed: above zero the patient owes it, below zero it is in his favour. An
    // account that is not found gives zero.
    Recordset rs = db.query(QStringLiteral("SELECT %1 FROM Account a WHERE a.AccountID = ?")
                                .arg(openingPaiseSql(kBookOpening, Book::Main, QStringLiteral("a"))),
                            {accountId});
    return rs.next() ? paiseAt(rs, 0) : money::Amount{};
}

// Removes the copied bill lines only; voucher and ledger rows are left to the posting routines.
// The table name is quoted because TRANSACTION is an SQL keyword.
void removeRows(Database& db, qint64 voucherId) {
    db.exec(QStringLiteral("DELETE FROM \"Transaction\" WHERE VoucherID = ?"), {voucherId});
}

// The own rows of a discharge, written after its Voucher and Ledger rows; the account is closed last.
void writeOwnRows(Database& db, qint64 voucherId, const ResolvedDischarge& r) {
    writeTransactions(db, voucherId, r.in);
    setStatus(db, r.patient.accountId, QStringLiteral("Close"));
}

// Neither discount nor receipt still credits the patient, with a line of 0 and no other.
VoucherDocument postingOf(const ResolvedDischarge& r, const LoginUser& user) {
    VoucherDocument doc = document(r, user);
    doc.mayCarryOneNilLine = true;
    return doc;
}

} // namespace

// Needs no database, so it can run before anything is looked up. The slip number must be filled in
// even where saveDischarge then replaces it with the voucher number. For a payment without an
// account the focus goes to missingFocus, which for the cards is the amount box and not the
// account box.
void checkDischargeEntry(const DischargeInput& in) {
    if (in.patientName.isEmpty()) throw PostingRefused(QStringLiteral("Party Name is not Valid"), QStringLiteral("cboAccountName"));
    if (in.slipNo.isEmpty()) throw PostingRefused(QStringLiteral("Enter Slip No."), QStringLiteral("txtPurchaseBillNo"));
    for (const Payment& pay : accountPayments(in.pay))
        if (money::round(pay.amount) > 0 && pay.account.name.isEmpty())
            throw Refused(kNoAccount, applicationTitle(), Refused::Information, QLatin1String(pay.missingFocus));
}

// What the patient pays by the five ways together; the discount is not part of it. money::Total
// does the adding in place of a plain sum of doubles.
double DischargePayments::total() const {
    money::Total t;
    for (const double box : {cash, card1, card2, eWallet, cheque}) t += box;
    return t.value();
}

// Balance and discount are rounded before they are subtracted. A balance of 1000 with a discount
// of 100 gives a net of 900; payments of 800 leave a final balance of 100, and payments of 950
// leave -50.
DischargeAmounts dischargeAmounts(double balance, double discount, const DischargePayments& pay) {
    DischargeAmounts a;
    const money::Amount net = money::Amount::rounded(balance) - money::Amount::rounded(discount);
    a.net = net.value();
    a.receipt = pay.total();
    a.finalBalance = (net - money::Amount::rounded(a.receipt)).value();
    return a;
}


// Three blocks follow one another: the opening, the admission vouchers, then the Inventory rows.
// Each query sorts by date within its block, but the whole list is not sorted, so an admission can
// stand before an earlier treatment.
std::vector<RunningBillLine> runningBill(Database& db, qint64 accountId) {
    std::vector<RunningBillLine> out;
    // A patient carried over from last year: what he owed then stands first, so that the bill's total
    // comes to the balance the discharge settles.
    if (const money::Amount opening = patientOpening(db, accountId); opening != money::Amount{}) {
        // Without a financial year the opening line gets an invalid date but is still listed.
        const auto year = financialYearBounds(db);
        // Source id and number are 0, since no voucher stands behind this line. An opening in the
        // patient's favour, say -200, appears as a line of -200 and lowers the total.
        out.push_back({0, year ? year->start : QDate(), 0, kOpeningLine, QString(), 1, opening.value(), opening.value()});
    }
    // The column name is put in by arg(), the values are bound. The voucher's net serves as both
    // price and amount of the line.
    Recordset a = db.query(QStringLiteral("SELECT VoucherID, EntryDate, VchNo, ItemName, Qty, %1 FROM Voucher"
                                          " WHERE TransactionType = ? AND PartyID = ? ORDER BY EntryDate, VoucherID")
                               .arg(admissionCol::Net),
                           {AdmissionKind, accountId});
    while (a.next())
        out.push_back({a.integer(QStringLiteral("VoucherID")), a.date(QStringLiteral("EntryDate")), a.integer(QStringLiteral("VchNo")),
                       a.text(QStringLiteral("ItemName")), QString(), a.number(QStringLiteral("Qty")), a.amount(admissionCol::Net).value(),
                       a.amount(admissionCol::Net).value()});
    namespace stayLineCol = voucherColumns::billLine;
    // Selected by account alone, whatever the kind of the row. The line number comes last in the
    // order, so the lines of one voucher keep their sequence.
    Recordset t = db.query(QStringLiteral("SELECT VoucherID, EntryDate, VchNo, MasterPlanName, %1 AS Remarks, Qty, Price, Subtotal"
                                          " FROM Inventory WHERE AccountID = ? ORDER BY EntryDate, VoucherID, %2")
                               .arg(stayLineCol::TreatmentDescription, stayLineCol::LineNo),
                           {accountId});
    while (t.next())
        out.push_back({t.integer(QStringLiteral("VoucherID")), t.date(QStringLiteral("EntryDate")), t.integer(QStringLiteral("VchNo")),
                       t.text(QStringLiteral("MasterPlanName")), t.text(QStringLiteral("Remarks")), t.number(QStringLiteral("Qty")),
                       t.number(QStringLiteral("Price")), t.amount(QStringLiteral("Subtotal")).value()});
    return out;
}

QString admissionPhoto(Database& db, qint64 accountId) {
    // Takes the newest admission that has a photo, passing over later ones without; if none has
    // one the result is an empty string.
    return db.scalar(QStringLiteral("SELECT %1 FROM Voucher WHERE TransactionType = ? AND PartyID = ? AND IFNULL(%1, '') <> ''"
                                    " ORDER BY EntryDate DESC, VoucherID DESC LIMIT 1")
                         .arg(admissionCol::Photo),
                     {AdmissionKind, accountId})
        .toString();
}

// Sums the ledger in whole paise, leaving out exceptVoucherId, so that a saved discharge can be
// shown the balance it was made against. With ledger debits of 1500, credits of 400 and an opening
// of 200, the debit is 1700, the credit 400 and the balance 1300.
PatientBalance patientBalance(Database& db, qint64 accountId, qint64 exceptVoucherId) {
    Recordset rs = db.query(QStringLiteral("SELECT %1 AS d, %2 AS c FROM Ledger WHERE AccountID = ? AND VoucherID <> ?")
                                .arg(paiseSumSql(sideAmountSql(true, QStringLiteral("DC"), QStringLiteral("Amount"))),
                                     paiseSumSql(sideAmountSql(false, QStringLiteral("DC"), QStringLiteral("Amount")))),
                            {accountId, exceptVoucherId});
    money::Amount debit, credit;
    if (rs.next()) {
        debit = paiseAt(rs, 0);
        credit = paiseAt(rs, 1);
    }
    // A balance carried into the year is owed as much as this year's lines.
    const money::Amount opening = patientOpening(db, accountId);
    // The opening goes to one side only. A negative one is subtracted from the credit, so -200
    // raises the credit by 200; zero changes neither side.
    if (opening > money::Amount{}) debit = debit + opening;
    else credit = credit - opening;
    PatientBalance b;
    b.debit = debit.value();
    b.credit = credit.value();
    b.balance = (debit - credit).value();
    return b;
}

// A proposal for the screen; the number that counts is settled in saveDischarge, which may take
// another one.
qint64 nextDischargeVchNo(Database& db) { return proposedNumber(db, {kDischargeKind}); }

// Accounts of groups 12 and 28 and of the groups directly under them; a group nested one level
// deeper is not reached.
std::vector<IdName> dischargeBankAccounts(Database& db) {
    std::vector<IdName> out;
    Recordset rs = db.query(QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID IN (12, 28) OR AccountsGroupID IN"
                                           " (SELECT AccountsGroupID FROM AccountsGroup WHERE UnderGroupID IN (12, 28)) ORDER BY AccountName"));
    while (rs.next()) out.push_back({rs.integer(QStringLiteral("AccountID")), rs.text(QStringLiteral("AccountName"))});
    return out;
}

// Resolves the entry first, then opens the transaction and tests what another desk may have
// changed meanwhile. The result carries the number and slip as saved, which can differ from those
// entered.
SavedDischarge saveDischarge(Database& db, const DischargeInput& in, const LoginUser& user) {
    requireRight(db, user, RightAction::Add, "add");
    ResolvedDischarge r = resolveDischarge(db, in, 0);
    Transaction t(db);
    // Under the write lock: an admission is settled once, and with the balance the desk was shown.
    requireAdmissionOpen(db, r.patient.accountId, QStringLiteral("cboAccountName"));
    // Both sides are compared as rounded amounts, so noise in a double does not refuse a
    // discharge. If the desk was shown 1000 and a treatment of 200 was posted since, 1200 is owed
    // now and the save is refused.
    const money::Amount owed = money::Amount::rounded(patientBalance(db, r.patient.accountId).balance);
    if (owed != money::Amount::rounded(r.in.balance))
        throw PostingRefused(QStringLiteral("Balance of %1 is now %2\r\nSelect the patient again to settle it")
                                 .arg(r.in.patientName, money::text(owed)),
                             QStringLiteral("cboAccountName"));
    // Three cases: with takeNumber set, number and slip are both replaced; a number of 0 or below
    // is replaced but the entered slip stays; a positive number is kept as entered.
    if (r.in.takeNumber) {
        r.in.vchNo = takeNumber(db, {kDischargeKind});
        r.in.slipNo = QString::number(r.in.vchNo);
    } else if (r.in.vchNo <= 0) {
        r.in.vchNo = takeNumber(db, {kDischargeKind});
    }
    HeldRow held;
    // Must follow the numbering above, because postingOf() copies the number into header and
    // narrations, and the callback writes it into the bill lines.
    const qint64 id = postVoucher(db, postingOf(r, user), [&](Database& d, qint64 voucherId) { writeOwnRows(d, voucherId, r); }, &held);
    t.commit();
    return {id, r.in.vchNo, r.in.slipNo, held};
}

// The open-admission and balance checks of saveDischarge are not repeated here, as the account was
// closed by this same discharge. The number and slip are used as entered; takeNumber has no
// effect.
HeldRow rewriteDischarge(Database& db, const HeldRow& voucher, const DischargeInput& in, const LoginUser& user) {
    requireRight(db, user, RightAction::Modify, "change");
    const qint64 voucherId = voucher.id;
    Transaction t(db);
    // Comes before the entry is resolved, so that a voucher changed by someone else is reported
    // ahead of faults in the entry. A HeldRow that was not loaded skips this check.
    if (voucher.loaded) requireHeldVoucher(db, voucher, RowUse::Save);
    const ResolvedDischarge r = resolveDischarge(db, in, voucherId);
    const HeldRow held = rewriteVoucher(db, voucher, postingOf(r, user), [&](Database& d, qint64 id) {
        // The old lines must go before the new ones are written, or the bill would hold both sets.
        removeRows(d, id);
        writeOwnRows(d, id, r);
    });
    t.commit();
    return held;
}

// Reverses a discharge: the voucher and its bill lines are removed and the patient can be picked,
// treated and discharged again.
void deleteDischarge(Database& db, const HeldRow& voucher, const LoginUser& user) {
    requireRight(db, user, RightAction::Delete, "delete");
    const qint64 voucherId = voucher.id;
    Transaction t(db);
    if (voucher.loaded) requireHeldVoucher(db, voucher, RowUse::Delete);
    // Read before the deletion, since the callback needs the patient's id and the voucher row is
    // what names him. A missing voucher, one of another kind and one without a party all give 0
    // and are refused below.
    const qint64 accountId =
        db.scalar(QStringLiteral("SELECT PartyID FROM Voucher WHERE VoucherID = ? AND TransactionType = ?"), {voucherId, kDischargeKind})
            .toLongLong();
    if (accountId == 0) throw PostingRefused(QStringLiteral("Voucher not found (ID %1)").arg(voucherId));
    deleteVoucher(db, voucher, [&](Database& d, qint64 id) {
        removeRows(d, id);
        setStatus(d, accountId, QStringLiteral("Active"));
    });
    t.commit();
}

// Gives back the entry as it was saved, or nullopt when the id is not that of a discharge. `held`
// records the row as read, for the check made when it is rewritten or deleted.
std::optional<DischargeInput> loadDischarge(Database& db, qint64 voucherId) {
    Recordset rs = documentVoucher(db, voucherId, kDischargeKind);
    if (!rs.next()) return std::nullopt;
    DischargeInput in;
    in.held = heldFrom(rs, kVoucherRows);
    in.date = rs.date(QStringLiteral("EntryDate"));
    in.time = rs.text(dischargeCol::Time);
    in.admitted = rs.date(dischargeCol::AdmissionDate);
    in.vchNo = rs.integer(QStringLiteral("VchNo"));
    in.slipNo = rs.text(dischargeCol::SlipNo);
    in.narration = rs.text(QStringLiteral("LongNarration"));
    in.debit = rs.amount(dischargeCol::Debit).value();
    in.credit = rs.amount(dischargeCol::Credit).value();
    in.balance = rs.amount(dischargeCol::Balance).value();
    in.discount = rs.amount(QStringLiteral("MarginDiscount")).value();
    // The stored figures are read, not calculated again: the final balance may have been typed and
    // need not equal net less receipt.
    in.receipt = rs.amount(dischargeCol::Receipt).value();
    in.net = rs.amount(dischargeCol::Net).value();
    in.finalBalance = rs.amount(dischargeCol::FinalBalance).value();
    DischargePayments& p = in.pay;
    p.cash = rs.amount(dischargeCol::Cash).value();
    p.card1 = rs.amount(dischargeCol::Card1).value();
    p.cheque = rs.amount(dischargeCol::Cheque).value();
    p.card2 = rs.amount(dischargeCol::Card2).value();
    p.eWallet = rs.amount(dischargeCol::EWallet).value();
    p.chequeNo = rs.text(QStringLiteral("ChequeNo"));
    p.bankName = rs.text(QStringLiteral("BankName"));
    p.chequeDate = rs.date(QStringLiteral("ChequeDate"));
    const qint64 partyId = rs.integer(QStringLiteral("PartyID"));
    // The ids and the picks below pair up by position, so both arrays must keep the same order.
    const qint64 ids[4] = {rs.integer(dischargeCol::Card1Account), rs.integer(dischargeCol::Card2Account), rs.integer(dischargeCol::EWalletAccount),
                           rs.integer(dischargeCol::BankAccount)};
    RowPick* picks[4] = {&p.card1Account, &p.card2Account, &p.eWalletAccount, &p.bankAccount};
    // Names are read from Account now, so a renamed account shows its present name. An account
    // that is gone leaves its id with an empty name.
    for (int i = 0; i < 4; ++i)
        if (ids[i] != 0)
            *picks[i] = {ids[i], db.scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {ids[i]}).toString()};
    // The present account name is preferred; the one stored in the voucher serves when the patient
    // can no longer be read.
    const auto patient = admittedPatient(db, partyId);
    in.patientId = partyId;
    in.patientName = patient ? patient->accountName : rs.text(QStringLiteral("AccountName"));
    // ISO dates sort correctly as text. On equal dates the opening line comes first, its ON1 being
    // 0, and rowid keeps lines of one source voucher in the order they were written.
    Recordset t = db.query(QStringLiteral("SELECT ON1, Date, ON2, ItemName, OM1, Qty, Price, Subtotal FROM \"Transaction\""
                                          " WHERE VoucherID = ? ORDER BY Date, ON1, rowid"),
                           {voucherId});
    while (t.next())
        in.lines.push_back({t.integer(QStringLiteral("ON1")), t.date(QStringLiteral("Date")), t.integer(QStringLiteral("ON2")),
                            t.text(QStringLiteral("ItemName")), t.text(QStringLiteral("OM1")), t.number(QStringLiteral("Qty")),
                            t.number(QStringLiteral("Price")), t.amount(QStringLiteral("Subtotal")).value()});
    return in;
}

// Both dates are included. The LEFT JOIN keeps a discharge whose account is missing, with its
// patient fields blank. Conditions that apply are joined by AND, and their values are appended in
// the order of their placeholders, after the three fixed ones.
std::vector<DischargeBookRow> dischargeBook(Database& db, const QDate& from, const QDate& to, const DischargeBookCondition& first,
                                            const DischargeBookCondition& second) {
    QString sql = QStringLiteral("SELECT v.VoucherID, v.EntryDate, v.VchNo, v.%1, v.%2, a.AccountID, a.RegdNo, a.PrintName, a.city,"
                                 " a.mobile, a.DoctorName FROM Voucher v LEFT JOIN Account a ON a.AccountID = v.PartyID"
                                 " WHERE v.TransactionType = ? AND v.EntryDate >= ? AND v.EntryDate <= ?")
                      .arg(dischargeCol::Net, dischargeCol::Receipt);
    Params p{kDischargeKind, isoDate(from), isoDate(to)};
    for (const DischargeBookCondition& c : {first, second}) {
        // The field comes from a fixed list; anything else narrows nothing.
        QString column;
        // Field names are mapped to fixed column texts, so c.field itself is not put into the SQL.
        // The number is cast to text to allow a prefix search: 12 finds 12, 120 and 1203.
        if (c.field == QLatin1String("PatientName")) column = QStringLiteral("a.PrintName");
        else if (c.field == QLatin1String("DoctorName")) column = QStringLiteral("a.DoctorName");
        else if (c.field == QLatin1String("VchNo")) column = QStringLiteral("CAST(v.VchNo AS TEXT)");
        if (column.isEmpty()) continue;
        const LikeCondition l = prefixCondition(column, c.text);
        sql += QStringLiteral(" AND ") + l.sql;
        p.push_back(l.param);
    }
    std::vector<DischargeBookRow> out;
    Recordset rs = db.query(sql + QStringLiteral(" ORDER BY v.EntryDate, v.VchNo"), p);
    while (rs.next()) {
        DischargeBookRow r;
        r.voucherId = rs.integer(QStringLiteral("VoucherID"));
        r.date = rs.date(QStringLiteral("EntryDate"));
        r.vchNo = rs.integer(QStringLiteral("VchNo"));
        r.accountId = rs.integer(QStringLiteral("AccountID"));
        // A missing registration number shows as blank and not as 0.
        r.regdNo = rs.isNull(QStringLiteral("RegdNo")) ? QString() : QString::number(rs.number(QStringLiteral("RegdNo")));
        r.name = rs.text(QStringLiteral("PrintName"));
        r.city = rs.text(QStringLiteral("city"));
        r.mobile = rs.text(QStringLiteral("mobile"));
        r.doctor = rs.text(QStringLiteral("DoctorName"));
        // Filled from the net, that is the balance less the discount, not from the stored balance
        // column.
        r.balance = rs.amount(dischargeCol::Net);
        r.receipt = rs.amount(dischargeCol::Receipt);
        out.push_back(r);
    }
    return out;
}

} // namespace vantrel
