#include "accounts/VoucherEntry.h"

#include "accounts/AccountMaster.h"
#include "accounts/VoucherNumbering.h"
#include "common/SharedRoutines.h"
#include "platform/Money.h"

#include <algorithm>

namespace vantrel {

std::vector<AccountRef> accountRows(Database& db, const QString& sql) {
    std::vector<AccountRef> out;
    Recordset rs = db.query(sql);
    while (rs.next()) out.push_back({rs.integer(QStringLiteral("AccountID")), rs.text(QStringLiteral("AccountName"))});
    return out;
}

const QStringList& generalVoucherKinds() {
    static const QStringList k{QStringLiteral("Payment"), QStringLiteral("Receipt"), QStringLiteral("Journal"),
                               QStringLiteral("Contra")};
    return k;
}

std::vector<AccountRef> voucherAccounts(Database& db, const QString& header, const QString& side) {
    // Cash and bank (groups 11, 12 and their sub-groups), and everything else.
    const QString cashBank = QStringLiteral(
        "SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID IN (11,12) OR AccountsGroupID IN"
        " (SELECT AccountsGroupID FROM AccountsGroup WHERE UnderGroupID IN (11,12)) ORDER BY AccountName, AccountID");
    const QString others = QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID NOT IN (11,12) ORDER BY AccountName, AccountID");
    const QString h = header.toUpper();
    if (h == QLatin1String("PAYMENT")) return accountRows(db, side == QLatin1String("D") ? others : cashBank);
    if (h == QLatin1String("RECEIPT")) return accountRows(db, side == QLatin1String("D") ? cashBank : others);
    if (h == QLatin1String("CONTRA"))
        return accountRows(db, QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID IN (11,12,28,20) ORDER BY AccountName, AccountID"));
    return accountRows(db, QStringLiteral("SELECT AccountID, AccountName FROM Account ORDER BY AccountName, AccountID"));
}

QStringList voucherNarrations(Database& db, const QString& kind) {
    QStringList out;
    Recordset rs = db.query(QStringLiteral("SELECT StdNarrationName FROM StdNarration WHERE Entry = ? ORDER BY rowid"),
                            {kind});
    while (rs.next()) out << rs.text(QStringLiteral("StdNarrationName"));
    return out;
}

AccountRef resolveAccount(Database& db, const QString& typed, const QString& focus) {
    const NameMatch found = oneNamed(db, accountNames(), typed);
    if (found.row) return {found.row->key, found.row->name};
    if (found.several > 0) throw PostingRefused(severalNamedText(typed, found.several, QStringLiteral("accounts")), focus);
    throw PostingRefused(QStringLiteral("Account \"%1\" not found").arg(nameKey(typed)), focus);
}

namespace {

// The accounts of the document's own lines whose saved name is `typed`: spelt so (letter for
// letter, blanks too: "Ravi Kumar" is not an older file's twin "Ravi Kumar "), or by the rule.
std::optional<AccountRef> documentLineAccount(Database& db, qint64 voucherId, const QString& typed, bool spelt) {
    if (voucherId <= 0) return std::nullopt;
    Recordset rs = db.query(QStringLiteral("SELECT DISTINCT l.AccountID, a.AccountName, l.AccountName FROM Ledger l"
                                           " JOIN Account a ON a.AccountID = l.AccountID WHERE l.VoucherID = ?"),
                            {voucherId});
    std::vector<AccountRef> found;
    while (rs.next()) {
        const QString copied = rs.text(2);
        if (spelt ? copied != typed : !sameName(copied, typed)) continue;
        const AccountRef a{rs.integer(0), rs.text(1)};
        if (std::none_of(found.begin(), found.end(), [&](const AccountRef& b) { return b.id == a.id; })) found.push_back(a);
    }
    if (found.size() == 1) return found.front();
    return std::nullopt;
}

} // namespace

std::optional<AccountRef> documentAccount(Database& db, qint64 voucherId, const QString& typed) {
    return documentLineAccount(db, voucherId, typed, true);
}

std::optional<AccountRef> heldAccount(Database& db, const QString& typed, const AccountPick& box, qint64 voucherId, const QString& focus) {
    const qint64 picked = box.id;
    if (picked > 0) {
        // A pick the box still shows: the account picked, while it bears the name it was picked
        // under; another desk's rename or delete since is refused, never taken to another account.
        if (!box.pickedAs.isEmpty() && typed == box.pickedAs) {
            // Renamed in letter case only, it still bears that name by the rule.
            const std::optional<QString> name = storedName(db, accountNames(), picked);
            if (!name || !sameName(*name, box.pickedAs)) throw AccountChangedElsewhere(box.pickedAs, focus);
            return AccountRef{picked, *name};
        }
        // The id the box holds, while the box shows its name or the name the document saved it under.
        if (const std::optional<QString> name = storedName(db, accountNames(), picked); name && *name == typed) return AccountRef{picked, *name};
        if (const std::optional<AccountRef> own = documentAccount(db, voucherId, typed); own && own->id == picked) return own;
    }
    // The name the document's own line shows means its account, however renamed since.
    return documentAccount(db, voucherId, typed);
}

AccountRef resolveAccountOf(Database& db, const QString& typed, const AccountPick& box, qint64 voucherId, const QString& focus) {
    if (const std::optional<AccountRef> held = heldAccount(db, typed, box, voucherId, focus)) return *held;
    // Any other name is the account spelt so, else the one of the name by the rule: a list pick of
    // an older file's twin posts to that twin, not to the one the document held.
    const NameMatch found = oneNamed(db, accountNames(), typed);
    if (found.row) return {found.row->key, found.row->name};
    // A name no account bears any more, typed in other letters: the document's line of that name.
    if (found.several == 0)
        if (const std::optional<AccountRef> own = documentLineAccount(db, voucherId, typed, false)) return *own;
    return resolveAccount(db, typed, focus);
}

std::optional<AccountRef> pickedOrTypedAccount(Database& db, const QString& shown, const AccountPick& box, qint64 voucherId,
                                               const QString& focus) {
    if (std::optional<AccountRef> own = heldAccount(db, shown, box, voucherId, focus)) return own;
    if (box.id > 0) throw AccountChangedElsewhere(shown, focus);
    const std::optional<NamedRow> typed = namedAccount(db, shown, {}, {}, focus);
    if (!typed) return std::nullopt;
    return AccountRef{typed->key, typed->name};
}

AccountPick heldAccountPick(Database& db, const QString& shown, const AccountPick& kept, qint64 voucherId) {
    try {
        const qint64 id = resolveAccountOf(db, shown, kept, voucherId).id;
        return id == kept.id ? kept : AccountPick{id, {}};
    } catch (const PostingRefused&) {
        return kept;  // a name that is no account (or several), or a pick changed elsewhere: the box keeps what it held
    }
}

double lineAmount(const QString& typed) {
    if (typed.trimmed().isEmpty()) throw PostingRefused(QStringLiteral("Enter Valid Amount"), QStringLiteral("txtAmount"));
    return typedAmount(typed, QStringLiteral("Amount"), QStringLiteral("txtAmount"));
}

bool numberedByTheProgram(const QString& kind, const QString& journalMethod) {
    return kind.compare(QLatin1String("Journal"), Qt::CaseInsensitive) != 0 || journalMethod != QLatin1String("Manual");
}

std::optional<qint64> nextVoucherNumber(Database& db, const QString& kind, const std::optional<QString>& journalMethod) {
    const bool journal = kind.compare(QLatin1String("Journal"), Qt::CaseInsensitive) == 0;
    if (journal && !numberedByTheProgram(kind, journalMethod.value_or(GetVchNumber(db, QStringLiteral("Journal")))))
        return std::nullopt;
    return proposedNumber(db, {kind});
}

VoucherBalances voucherBalances(const std::vector<VoucherEntryLine>& lines) {
    std::vector<PostingLine> posted;
    posted.reserve(lines.size());
    for (const VoucherEntryLine& l : lines)
        posted.push_back(l.dc == QLatin1String("D") ? PostingLine::debit(l.accountId, l.amount) : PostingLine::credit(l.accountId, l.amount));
    return voucherBalances(posted);
}

std::pair<double, double> voucherTotals(const std::vector<VoucherEntryLine>& lines) {
    const VoucherBalances b = voucherBalances(lines);
    return {b.debit.value(), b.credit.value()};
}

QString totalText(double amount) {
    QString t = money::text(amount);
    if (t.startsWith(QLatin1String("0."))) t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0."))) t.remove(1, 1);
    return t;
}

void checkOtherSide(const std::vector<VoucherEntryLine>& lines, const QString& accountName, const QString& dc) {
    for (const VoucherEntryLine& l : lines)
        if (l.accountName == accountName && l.dc != dc)
            throw Refused(QStringLiteral("Same account cannot be debited and credited in a single voucher"), applicationTitle(),
                          Refused::Information, QStringLiteral("cboAccountName"));
}

qint64 saveVoucherEntry(Database& db, const VoucherEntry& entry, const LoginUser& user, std::optional<HeldRow> update,
                        qint64* savedVchNo, HeldRow* saved) {
    VoucherDocument doc;
    doc.header = {entry.kind, entry.vchNo, entry.date, entry.longNarration, user, {}};
    for (const VoucherEntryLine& l : entry.lines) {
        PostingLine p = l.dc == QLatin1String("D") ? PostingLine::debit(l.accountId, l.amount)
                                                   : PostingLine::credit(l.accountId, l.amount);
        doc.lines.push_back(p.withNarration(l.shortNarration + entry.longNarration).withAccountName(l.accountName));
    }
    Transaction t(db);
    if (!update && entry.takeNumber) doc.header.vchNo = takeNumber(db, {entry.kind});
    HeldRow held;
    if (update) held = rewriteVoucher(db, *update, doc);
    else postVoucher(db, doc, {}, &held);
    t.commit();
    if (savedVchNo) *savedVchNo = doc.header.vchNo;
    if (saved) *saved = held;
    return held.id;
}

void deleteVoucherEntry(Database& db, const HeldRow& voucher) {
    deleteVoucher(db, voucher);
}

std::optional<VoucherEntry> loadVoucherEntry(Database& db, qint64 voucherId) {
    // The stamp before anything it vouches for: a save meanwhile makes this screen's save refused
    // rather than let it write back what it did not show. The lines next, then the Voucher row over them.
    const HeldRow held = heldRow(db, kVoucherRows, voucherId);
    VoucherEntry e;
    Recordset l = db.query(QStringLiteral("SELECT AccountID, DC, AccountName, Amount, ShortNarration, EntryDate FROM Ledger"
                                          " WHERE VoucherID = ? ORDER BY rowid"),
                           {voucherId});
    while (l.next()) {
        e.date = l.date(QStringLiteral("EntryDate"));
        e.lines.push_back({l.integer(QStringLiteral("AccountID")), l.text(QStringLiteral("DC")), l.text(QStringLiteral("AccountName")),
                           l.amount(QStringLiteral("Amount")).value(), l.text(QStringLiteral("ShortNarration"))});
    }
    Recordset v = db.query(QStringLiteral("SELECT TransactionType, VchNo, EntryDate, LongNarration FROM Voucher WHERE VoucherID = ?"),
                           {voucherId});
    if (!v.next()) {
        if (e.lines.empty()) return std::nullopt;
        throw VoucherRowMissing(e.date, e.lines);
    }
    e.held = held;
    e.kind = v.text(QStringLiteral("TransactionType"));
    e.vchNo = v.integer(QStringLiteral("VchNo"));
    e.date = v.date(QStringLiteral("EntryDate"));
    e.longNarration = v.text(QStringLiteral("LongNarration"));
    for (VoucherEntryLine& line : e.lines)
        if (!e.longNarration.isEmpty() && line.shortNarration.endsWith(e.longNarration)) line.shortNarration.chop(e.longNarration.size());
    return e;
}

} // namespace vantrel
