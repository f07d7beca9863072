/*
 * Turns what the bank entry screen holds into a voucher with its ledger lines, and reads such
 * vouchers back for editing and for the day's list. The table of entry kinds steers the work: a
 * kind says which boxes count and whether the party is a cash account, and its code picks the
 * ledger lines. bankEntryDocument checks the input and builds the document without posting it;
 * saveBankEntry calls it inside a transaction, adds the cheque checks and then posts or rewrites.
 * A cheque leaf carries no mark of its own here: it is taken for as long as a Voucher row names
 * it.
 */
#include "accounts/BankEntry.h"

#include "accounts/ChequeDates.h"
#include "accounts/VoucherEntry.h"
#include "common/SharedRoutines.h"
#include "common/VoucherColumns.h"
#include "platform/Dates.h"
#include "platform/SharedFiles.h"
#include "platform/Money.h"
#include "platform/Names.h"
#include "platform/Numbers.h"
#include "printing/AmountInWords.h"
#include "printing/Staging.h"

namespace vantrel {

namespace {

// Stands for "no cheque book", both as the first choice in the list and as the name stored on the
// voucher, so the two must stay the same text.
const QString kNA = QStringLiteral("N.A.");

QStringList column(Database& db, const QString& sql, const Params& p = {}) {
    QStringList out;
    Recordset rs = db.query(sql, p);
    while (rs.next()) out << rs.value(0).toString();
    return out;
}

// The text depends on the kind: number 1205 with narration "Rent" gives "Chq No. 1205,Rent" for an
// issued cheque and "1205 Rent" for a withdrawal. A deposit has no cheque, so its narration stands
// alone.
QString om6For(const QString& code, const QString& chequeNo, const QString& narration) {
    if (code == QLatin1String("Chq Issd")) {
        if (chequeNo.isEmpty()) return narration;
        if (narration.isEmpty()) return QStringLiteral("Chq No. ") + chequeNo;
        return QStringLiteral("Chq No. ") + chequeNo + QLatin1Char(',') + narration;
    }
    if (code == QLatin1String("Deposit")) return narration;
    if (code == QLatin1String("Withdrawl")) return chequeNo + QLatin1Char(' ') + narration;
    return chequeNo + narration;
}

// The leaf a cheque issued from a book takes: its book and leaf of the bank (by the bank's id), 0
// when the book or the number is none of the bank's.
struct ChequeLeaf {
    // statusId has three states: null when no book matched or no number was given, 0 when the book
    // has no such leaf, else the leaf's id. requireFreeLeaf passes over the first two.
    QVariant bookId, statusId;
};
ChequeLeaf chequeLeaf(Database& db, qint64 bankId, const QString& bookName, const QString& chequeNo) {
    ChequeLeaf leaf{0, QVariant()};
    // The search is limited to this bank's books, so a book of the same name at another bank is
    // not found.
    const NameMatch book =
        oneNamed(db, {QStringLiteral("ChequeBook"), QStringLiteral("ChequeBookID"), QStringLiteral("BookName"), QStringLiteral("AccountID = ?"), {bankId}},
                 bookName);
    if (!book.row) return leaf;
    leaf.bookId = book.row->key;
    if (!chequeNo.isEmpty()) {
        // A leaf stored twice under one number is read as the one stored first. A missing leaf
        // gives an invalid value here, which the next step turns into 0.
        leaf.statusId = db.scalar(QStringLiteral("SELECT COALESCE(ChequeStatusID, 0) FROM ChequeStatus WHERE ChequeBookID = ?"
                                                 " AND ChequeNumber = ? ORDER BY rowid LIMIT 1"),
                                  {book.row->key, chequeNo});
        if (!leaf.statusId.isValid()) leaf.statusId = 0;
    }
    return leaf;
}

// Refuses a leaf another entry holds (taken at another desk since the free leaves were listed).
void requireFreeLeaf(Database& db, const QVariant& statusId, const QString& chequeNo, std::optional<qint64> updateId) {
    // With no leaf behind the entry, there is nothing another voucher could be holding.
    if (statusId.isNull() || statusId.toLongLong() == 0) return;
    // IS NOT is needed because a new entry passes null: `VoucherID <> NULL` is never true and
    // would let a taken leaf through, while `VoucherID IS NOT NULL` looks at every voucher. For an
    // update, the entry's own row is left out.
    Recordset rs = db.query(QStringLiteral("SELECT PartyName, EntryDate FROM Voucher WHERE ChequeStatusID = ? AND VoucherID IS NOT ?"
                                           " ORDER BY VoucherID LIMIT 1"),
                            {statusId, updateId ? QVariant(*updateId) : QVariant()});
    if (!rs.next()) return;
    throw PostingRefused(QStringLiteral("Cheque No. %1 has been already punched\rParty : %2\rDate : %3")
                             .arg(chequeNo, rs.text(QStringLiteral("PartyName")), typedDate(rs.date(QStringLiteral("EntryDate")))),
                         QStringLiteral("txtChequeNo"));
}

// bankEntryDocument writes the leaf under this name and saveBankEntry searches the header for it,
// so both must use the one constant.
const QString kStatusColumn = QStringLiteral("ChequeStatusID");

} // namespace

// The caption is what the screen shows and the code is what the voucher stores as TransactionType.
// Changing a code cuts off the entries already saved under it, and the code is also compared as
// literal text when the ledger lines are chosen and in the SQL that looks for duplicate cheques,
// so its spelling must stay as it is.
const std::vector<BankEntryKind>& bankEntryKinds() {
    // Built once and never changed, so the pointers that the two lookups below hand out stay valid
    // while the program runs.
    static const std::vector<BankEntryKind> kinds{
        {QStringLiteral("Cheque Issued"), QStringLiteral("Chq Issd"), false, false, true, true, {280, 4950, 2500, 2000, 2000, 0, 0, 2800}},
        {QStringLiteral("Draft Issued"), QStringLiteral("DD Issd"), false, true, true, true, {280, 4950, 2500, 2000, 2000, 0, 0, 2800}},
        {QStringLiteral("Cheque / Draft / RTGS Received"), QStringLiteral("Chq Recd"), false, false, true, false,
         {280, 4950, 2500, 2000, 2000, 0, 0, 2800}},
        {QStringLiteral("Deposit Cash Into Bank"), QStringLiteral("Deposit"), true, false, false, false, {280, 8000, 0, 0, 2000, 0, 0, 4150}},
        {QStringLiteral("Withdraw Cash From Bank"), QStringLiteral("Withdrawl"), true, false, true, true,
         {280, 4950, 2500, 2000, 2000, 0, 0, 2800}},
        {QStringLiteral("Bank Expenses"), QStringLiteral("Bank Exp."), false, false, false, false, {280, 8000, 0, 0, 2000, 0, 0, 4150}},
        {QStringLiteral("Online Transfer"), QStringLiteral("Online Trf"), false, true, false, false, {280, 5000, 0, 0, 2000, 2000, 2000, 3200}},
    };
    return kinds;
}

// Matches the whole caption in its exact case. Null means the text names no kind, which callers
// must test for.
const BankEntryKind* bankKindByCaption(const QString& caption) {
    for (const BankEntryKind& k : bankEntryKinds())
        if (k.caption == caption) return &k;
    return nullptr;
}

// Null for a stored type that is not in the table, such as that of a voucher made by another
// screen.
const BankEntryKind* bankKindByCode(const QString& code) {
    for (const BankEntryKind& k : bankEntryKinds())
        if (k.code == code) return &k;
    return nullptr;
}

QStringList bankEntryCodes() {
    QStringList out;
    for (const BankEntryKind& k : bankEntryKinds()) out << k.code;
    return out;
}

// The id is the second sort key, so accounts with the same name keep a fixed order in the list.
std::vector<AccountRef> bankAccounts(Database& db) {
    return accountRows(db, QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID IN (12,28,20) ORDER BY AccountName, AccountID"));
}

// A kind that moves cash offers group 11 alone and the others offer everything outside it. IS NOT
// keeps accounts whose group is null, which `<>` would drop. An unknown caption gets the second
// list.
std::vector<AccountRef> bankParties(Database& db, const QString& caption) {
    const BankEntryKind* k = bankKindByCaption(caption);
    return accountRows(db, k && k->cashParty ? QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID = 11"
                                                              " ORDER BY AccountName, AccountID")
                                             : QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID IS NOT 11"
                                                              " ORDER BY AccountName, AccountID"));
}

// Starts with the "N.A." entry under id 0, so a bank without books still has something to choose.
std::vector<ChequeBookChoice> chequeBooks(Database& db, qint64 bankId) {
    std::vector<ChequeBookChoice> out{{0, kNA}};
    Recordset rs = db.query(QStringLiteral("SELECT ChequeBookID, BookName FROM ChequeBook WHERE AccountID = ? ORDER BY BookName, ChequeBookID"),
                            {bankId});
    while (rs.next()) out.push_back({rs.integer(0), rs.text(1)});
    return out;
}

// A leaf is free when no voucher names it. Leaves of deleted entries therefore come back by
// themselves, and an entry opened for editing does not find its own leaf in this list.
QStringList freeChequeLeaves(Database& db, qint64 bookId) {
    return column(db, QStringLiteral("SELECT s.ChequeNumber FROM ChequeStatus s WHERE s.ChequeBookID = ?"
                                     " AND NOT EXISTS (SELECT 1 FROM Voucher v WHERE v.ChequeStatusID = s.ChequeStatusID)"
                                     " ORDER BY s.ChequeNumber"),
                  {bookId});
}

// Returns the words and leaves it to the caller what to do with them; saveBankEntry makes a
// refusal of them. It compares bank and cheque number, not the leaf, so it also catches cheques
// entered without a book. `except` is the entry being edited, 0 for a new one.
QString duplicateChequeWarning(Database& db, qint64 bankId, const QString& chequeNo, qint64 except) {
    if (chequeNo.isEmpty()) return {};
    Recordset rs = db.query(QStringLiteral("SELECT PartyName, EntryDate FROM Voucher WHERE TransactionType = 'Chq Issd'"
                                           " AND AccountID = ? AND ChequeNo = ? AND VoucherID <> ? ORDER BY VoucherID LIMIT 1"),
                            {bankId, chequeNo, except});
    if (!rs.next()) return {};
    return QStringLiteral("Cheque No. %1 has been already punched\rParty : %2\rDate : %3")
        .arg(chequeNo, rs.text(QStringLiteral("PartyName")), typedDate(rs.date(QStringLiteral("EntryDate"))));
}

// Checks run from the cheapest to those that read accounts: amount, empty names, kind, cheque
// date, then the bank and the party. The first that fails throws, so a document is returned only
// when all have passed. `voucherId` is 0 for a new entry and is used in resolving the two
// accounts.
VoucherDocument bankEntryDocument(Database& db, const BankEntryInput& in, const LoginUser& user, qint64 voucherId) {
    // Amounts by their leading number ("150abc" is 150); text whose leading number leaves digits
    // out ("1,500") is refused, as it would post another amount than the one typed.
    const double amount = typedAmount(in.amount, QStringLiteral("Amount"), QStringLiteral("txtAmount"));
    if (amount == 0)
        throw MasterRefused(QStringLiteral("Enter Amount First"), applicationTitle(), Refused::Information, QStringLiteral("txtAmount"));
    // An empty party or bank leaves the focus where it was.
    if (in.partyName.trimmed().isEmpty()) throw PostingRefused(QStringLiteral("Fill Up Party Name"));
    if (in.bankName.trimmed().isEmpty()) throw PostingRefused(QStringLiteral("Select Bank Name"));
    const BankEntryKind* kind = bankKindByCaption(in.caption);
    if (!kind) throw PostingRefused(QStringLiteral("Select Entry Type"), QStringLiteral("cboEntryType"));
    // What a frame the kind hides holds is neither counted nor stored: expenses only where the kind
    // posts them, cheque details and the cheque book only where the kind shows them.
    const double expenses =
        kind->expensesFrame ? typedAmount(in.expenses, QStringLiteral("Expenses"), QStringLiteral("txtDiscountAmount")) : 0.0;
    const QString chequeNo = kind->chequeFrame ? in.chequeNo : QString();
    const QDate chequeDate = kind->chequeFrame ? typedChequeDate(in.chequeDate, in.date.year(), QStringLiteral("txtChequeDt")) : QDate();
    const QString chequeDateShown = chequeDate.isValid() ? typedDate(chequeDate) : QString();
    // A kind without a cheque book is stored with "N.A." even if the hidden box still holds a
    // name.
    const QString bookName = kind->chequeBookFrame && !in.bookName.isEmpty() ? in.bookName : kNA;
    const AccountRef bank = resolveAccountOf(db, in.bankName, in.bank, voucherId, QStringLiteral("cboAccountName1"));
    const AccountRef party = resolveAccountOf(db, in.partyName, in.party, voucherId, QStringLiteral("cboAccountName"));
    // What leaves the bank when the kind has expenses: 1000 with 15 of expenses is 1015. For the
    // other kinds expenses are 0 and this equals the amount.
    const double totalPaid = amount + expenses;

    VoucherDocument d;
    d.header = {kind->code, 0, in.date, in.narration, user, {}};
    d.header.userOnLines = false;  // the user is kept on the Voucher row only
    ChequeLeaf leaf;
    // Only a cheque issued from a named book looks for a leaf. In the other cases both ids stay
    // null, and the leaf check at saving has nothing to test.
    if (kind->code == QLatin1String("Chq Issd") && bookName != kNA) leaf = chequeLeaf(db, bank.id, bookName, chequeNo);
    // loadBankEntry reads most of these columns back by name, so a column renamed or given another
    // meaning here must be changed there too. The cheque date is stored as ISO text, or null when
    // there is none.
    d.header.extra = {{QStringLiteral("TotalAmount"), totalPaid},
                      {QStringLiteral("ChequeNo"), chequeNo},
                      {QStringLiteral("ChequeDate"), chequeDate.isValid() ? QVariant(isoDate(chequeDate)) : QVariant()},
                      {QStringLiteral("ChequeBookID"), leaf.bookId},
                      {kStatusColumn, leaf.statusId},
                      {QStringLiteral("ChequeBookName"), bookName},
                      {QStringLiteral("AccountID"), bank.id},
                      {QStringLiteral("AccountName"), bank.name},
                      {QStringLiteral("PartyID"), party.id},
                      {QStringLiteral("PartyName"), party.name},
                      {QStringLiteral("BasicAmount"), amount},
                      {QStringLiteral("BillSundryAmount"), expenses},
                      {QStringLiteral("PostType"), QStringLiteral("Post")}};

    const QString om6 = om6For(kind->code, chequeNo, in.narration);
    // The ledger lines carry the cheque date in the form shown to the user, unlike the ISO text on
    // the voucher row.
    const ColumnValues extra{{voucherColumns::bankEntryLedger::ChequeNo, chequeNo},
                             {voucherColumns::bankEntryLedger::ChequeDate, chequeDateShown},
                             {QStringLiteral("PostType"), QStringLiteral("Post")}};
    // Gives each line the same narration, cheque columns and OM6 text, so the branches below
    // differ only in account, side, amount and the name shown for the other side.
    auto row = [&](PostingLine l, const QString& other) {
        d.lines.push_back(l.withNarration(in.narration).withOm6(om6).withOtherSide(other).withColumns(extra));
    };
    const QString& c = kind->code;
    // Money leaves the bank: a cheque of 1000 credits the bank with 1000 and debits the party with
    // 1000.
    if (c == QLatin1String("Chq Issd") || c == QLatin1String("Withdrawl")) {
        row(PostingLine::credit(bank.id, amount), party.name);
        row(PostingLine::debit(party.id, amount), bank.name);
    } else if (c == QLatin1String("Chq Recd") || c == QLatin1String("Deposit")) {
        // Money comes in, so the sides are turned round: the bank is debited and the party
        // credited.
        row(PostingLine::debit(bank.id, amount), party.name);
        row(PostingLine::credit(party.id, amount), bank.name);
    } else if (c == QLatin1String("Bank Exp.")) {
        row(PostingLine::credit(bank.id, amount), party.name);
        row(PostingLine::debit(party.id, amount), party.name);
    } else {  // "Online Trf", "DD Issd"
        // The party is charged the amount alone and the bank gives the total. With 1000 and
        // expenses of 15, the debits of 1000 to the party and 15 to bank charges meet one credit
        // of 1015.
        row(PostingLine::debit(party.id, amount), party.name);
        row(PostingLine::credit(bank.id, totalPaid), party.name);
        // Without expenses the total equals the amount, so two lines already balance and no line
        // of zero is written.
        if (expenses > 0) row(PostingLine::debit(BankChargesAccount, expenses), party.name);
    }
    return d;
}

qint64 saveBankEntry(Database& db, const BankEntryInput& in, const LoginUser& user, std::optional<HeldRow> update,
                     HeldRow* saved) {
    // The names are resolved and the leaf is checked free under the save's write lock, against the
    // entry held: two desks that listed the same free leaf cannot both issue it.
    Transaction t(db);
    // Comes before the document is built, so an entry changed or deleted at another desk is
    // refused before any of its input is judged.
    if (update) requireHeldVoucher(db, *update, RowUse::Save);
    const VoucherDocument d = bankEntryDocument(db, in, user, update ? update->id : 0);
    // However the desk reached the save, a cheque number this bank issued already is refused.
    if (d.header.kind == QLatin1String("Chq Issd")) {
        // The bank is taken from the finished document because only there is it the resolved
        // account id; the input holds a name and a pick. The cheque number there is likewise the
        // one that will be stored.
        QVariant bank, chequeNo;
        for (const auto& [column, value] : d.header.extra) {
            if (column == QLatin1String("AccountID")) bank = value;
            else if (column == QLatin1String("ChequeNo")) chequeNo = value;
        }
        const QString punched = duplicateChequeWarning(db, bank.toLongLong(), chequeNo.toString(), update ? update->id : 0);
        if (!punched.isEmpty()) throw PostingRefused(punched, QStringLiteral("txtChequeNo"));
    }
    // Complements the number check above: that one compares bank and cheque number, this one the
    // leaf itself. It passes at once when the entry has no leaf.
    for (const auto& [column, value] : d.header.extra)
        if (column == kStatusColumn) requireFreeLeaf(db, value, in.chequeNo, update ? std::optional<qint64>(update->id) : std::nullopt);
    HeldRow held;
    // Both ways fill `held` with the voucher as it now stands, which also supplies the id returned
    // for a new entry.
    if (update) held = rewriteVoucher(db, *update, d);
    else postVoucher(db, d, {}, &held);
    t.commit();
    // Set only after the commit, so a save that fails leaves the caller's held row as it was.
    if (saved) *saved = held;
    return held.id;
}

// Nothing has to be done for the cheque leaf, because freeChequeLeaves offers it again once no
// voucher names it.
void deleteBankEntry(Database& db, const HeldRow& voucher) { deleteVoucher(db, voucher); }

// The way back from bankEntryDocument: everything is read from the Voucher row and none of it from
// the ledger lines. None is returned when the id has no row.
std::optional<BankEntryInput> loadBankEntry(Database& db, qint64 voucherId) {
    Recordset v = db.query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {voucherId});
    if (!v.next()) return std::nullopt;
    BankEntryInput in;
    in.held = heldFrom(v, kVoucherRows);
    const BankEntryKind* kind = bankKindByCode(v.text(QStringLiteral("TransactionType")));
    // A stored type outside the table leaves the caption empty, and saving the entry again is then
    // refused until a type is chosen.
    in.caption = kind ? kind->caption : QString();
    in.date = v.date(QStringLiteral("EntryDate"));
    in.bankName = v.text(QStringLiteral("AccountName"));
    in.partyName = v.text(QStringLiteral("PartyName"));
    // The amount box gets the figure before expenses. Loading TotalAmount here would add the
    // expenses a second time at the next save.
    in.amount = money::plain(v.amount(QStringLiteral("BasicAmount")));
    const double expenses = v.amount(QStringLiteral("BillSundryAmount")).value();
    in.expenses = numberText(expenses);
    in.total = money::plain(v.amount(QStringLiteral("TotalAmount")));
    in.chequeNo = v.text(QStringLiteral("ChequeNo"));
    in.chequeDate = shownChequeDate(v.text(QStringLiteral("ChequeDate")));
    const QString book = v.text(QStringLiteral("ChequeBookName"));
    in.bookName = book.isEmpty() ? kNA : book;
    in.narration = v.text(QStringLiteral("LongNarration"));
    // Only the ids are set, with no name they were picked under, since a loaded account was not
    // picked from the list.
    in.bank.id = v.integer(QStringLiteral("AccountID"));
    in.party.id = v.integer(QStringLiteral("PartyID"));
    return in;
}

// Takes the kind's code, not its caption, and lists one bank's entries of that kind for one day.
// Each row carries its own hold, so it can be deleted from the list and still be checked against
// changes made at another desk.
std::vector<BankDayRow> bankDayList(Database& db, qint64 bankId, const QString& code, const QDate& date) {
    std::vector<BankDayRow> out;
    Recordset rs = db.query(QStringLiteral("SELECT VoucherID, RowStamp, EntryDate, TransactionType, PartyName, ChequeNo, ChequeDate, BasicAmount,"
                                           " BillSundryAmount, TotalAmount, LongNarration FROM Voucher WHERE AccountID = ?"
                                           " AND TransactionType = ? AND EntryDate = ? ORDER BY EntryDate, VchNo, VoucherID"),
                            {bankId, code, isoDate(date)});
    while (rs.next()) {
        // The fields are filled by position, so this order has to follow the order in which
        // BankDayRow declares them.
        BankDayRow r{rs.integer(QStringLiteral("VoucherID")), heldFrom(rs, kVoucherRows), rs.date(QStringLiteral("EntryDate")), rs.text(QStringLiteral("PartyName")),
                     rs.text(QStringLiteral("ChequeNo")), shownChequeDate(rs.text(QStringLiteral("ChequeDate"))),
                     rs.amount(QStringLiteral("BasicAmount")).value(), rs.amount(QStringLiteral("BillSundryAmount")).value(),
                     rs.amount(QStringLiteral("TotalAmount")).value(), rs.text(QStringLiteral("LongNarration"))};
        // Expenses of a kind that posts none (kept by an earlier build) are no part of what it paid.
        const BankEntryKind* kind = bankKindByCode(rs.text(QStringLiteral("TransactionType")));
        // A deposit of 1000 stored with expenses of 15 is listed with expenses 0 and total 1000.
        // The stored row is not touched; saving the entry again through bankEntryDocument is what
        // sets its expenses to 0. A type outside the table keeps its stored figures.
        if (kind && !kind->expensesFrame) {
            r.expenses = 0;
            r.total = r.amount;
        }
        out.push_back(r);
    }
    return out;
}

} // namespace vantrel
