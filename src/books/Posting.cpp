/*
 * Saves, rewrites and deletes vouchers, each a Voucher row with its Ledger lines. A document first
 * passes the checks that need no account row, which also yield each line's signed paise. Inside a
 * transaction its accounts are then read and the names chosen on screen are compared with them,
 * and after that the rows are written under a new stamp. A rewrite removes the old rows and writes
 * the new ones under the same id. The caller's own step runs before the commit, so its writes
 * stand or fall with the voucher. A refusal is thrown as an exception, which leaves before the
 * commit.
 */
#include "books/Posting.h"

#include "books/FinancialYear.h"
#include "books/RowLinks.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "platform/Names.h"
#include "platform/Numbers.h"

#include <QHash>
#include <QSet>

#include <cmath>
#include <numeric>

namespace vantrel {

namespace {

// Held in capitals because refuseCore compares names in capitals, as SQLite ignores case in column
// names. A column that writeRows starts to fill on Voucher belongs here too, or a caller's extra
// could name it twice in one insert.
const QSet<QString>& coreVoucherColumns() {
    static const QSet<QString> s{QStringLiteral("VOUCHERID"), QStringLiteral("TRANSACTIONTYPE"), QStringLiteral("VCHNO"),
                                 QStringLiteral("ENTRYDATE"), QStringLiteral("LONGNARRATION"), QStringLiteral("USERID"),
                                 QStringLiteral("USERNAME"), kRowStamp.toUpper()};
    return s;
}

// The same guard for the columns writeRows fills on each Ledger line.
const QSet<QString>& coreLedgerColumns() {
    static const QSet<QString> s{
        QStringLiteral("VOUCHERID"), QStringLiteral("TRANTYPE"), QStringLiteral("ENTRYDATE"),
        QStringLiteral("ACCOUNTID"), QStringLiteral("ACCOUNTNAME"), QStringLiteral("USERID"),
        QStringLiteral("USERNAME"), QStringLiteral("AMOUNT"), QStringLiteral("DC"),
        QStringLiteral("AMOUNT1"), QStringLiteral("SHORTNARRATION"), QStringLiteral("OM6"),
        QStringLiteral("OT5"), QStringLiteral("ACCOUNTSGROUPID"), QStringLiteral("ACCOUNTSGROUPNAME"),
        QStringLiteral("UNDERGROUPID"), QStringLiteral("UNDERGROUPNAME")};
    return s;
}

// Each name must pass as an identifier before it is compared, so "VchNo" and "vchno" are both
// refused on Voucher. A hit is a ProgramError, a mistake in the calling code, not a PostingRefused
// meant for the user.
void refuseCore(const ColumnValues& columns, const QSet<QString>& core, const char* table) {
    for (const auto& [name, value] : columns) {
        Database::requireIdentifier(name);
        if (core.contains(name.toUpper()))
            throw ProgramError(QStringLiteral("%1 column %2 is written by the posting service").arg(QLatin1String(table), name));
    }
}

// The account columns a line copies at save time.
struct AccountRow {
    QString name;
    // Kept as QVariant so that the cells go onto the line as they were read, with no conversion to
    // a number or text on the way.
    QVariant groupId, groupName, underId, underName;
};

// Reads each distinct account once: ten lines over three accounts make three queries. Every line's
// account is in the result, so later lookups by a line's id find a row.
QHash<qint64, AccountRow> accountsOf(Database& db, const VoucherDocument& doc) {
    QHash<qint64, AccountRow> out;
    for (const PostingLine& l : doc.lines) {
        if (out.contains(l.accountId())) continue;
        Recordset rs = db.query(QStringLiteral("SELECT AccountName, AccountsGroupID, AccountsGroupName, UnderGroupID,"
                                               " UnderGroupName FROM Account WHERE AccountID = ? LIMIT 1"),
                                {l.accountId()});
        if (!rs.next()) throw PostingRefused(QStringLiteral("Account not found (ID %1)").arg(l.accountId()));
        out.insert(l.accountId(), {rs.text(QStringLiteral("AccountName")), rs.value(QStringLiteral("AccountsGroupID")),
                                   rs.value(QStringLiteral("AccountsGroupName")), rs.value(QStringLiteral("UnderGroupID")),
                                   rs.value(QStringLiteral("UnderGroupName"))});
    }
    return out;
}

// Both end dates count as inside the year. An end that is not a valid date leaves that side open,
// and a file without year bounds accepts any date.
void checkInYear(Database& db, const QDate& date) {
    if (const auto year = financialYearBounds(db)) {
        if ((year->start.isValid() && date < year->start) || (year->end.isValid() && date > year->end))
            throw PostingRefused(QStringLiteral("Date %1 is outside the financial year").arg(typedDate(date)),
                                 QStringLiteral("txtDate"));
    }
}

// Each line's amount in whole paise, signed by its side; refuses one that the books cannot hold.
std::vector<qint64> signedPaise(const VoucherDocument& doc) {
    std::vector<qint64> out;
    out.reserve(doc.lines.size());
    for (const PostingLine& l : doc.lines) {
        // Asked before amount() is turned into paise, so an amount the books cannot hold never
        // reaches the conversion. One that is not finite gets its own message, as it has no figure
        // worth showing.
        if (const std::optional<double> unheld = l.unheld()) {
            if (!std::isfinite(*unheld)) throw PostingRefused(QStringLiteral("Amount not valid!!!"));
            throw PostingRefused(QStringLiteral("Amount %1 is too large (%2 at most)")
                                     .arg(numberText(*unheld), money::text(money::kMaxAmount)));
        }
        const qint64 paise = l.amount().paise();
        // A debit of 250.00 gives 25000 and a credit of 250.00 gives -25000. The order follows
        // doc.lines, and writeRows relies on that when it pairs the two by index.
        out.push_back(l.side() == Side::Debit ? paise : -paise);
    }
    return out;
}

// Every check that needs no account row; refuses before anything is read or written. Returns the
// lines' signed paise.
std::vector<qint64> checkShape(Database& db, const VoucherDocument& doc) {
    refuseCore(doc.header.extra, coreVoucherColumns(), "Voucher");
    if (doc.lines.empty() && !doc.mayCarryNoLines) throw PostingRefused(QStringLiteral("No Entry To Save"));
    // A single line passes only when the document allows it and the amount is zero; a single line
    // with an amount is refused here, before the totals are compared.
    if (doc.lines.size() == 1 && !(doc.mayCarryOneNilLine && doc.lines.front().amount().isZero()))
        throw PostingRefused(QStringLiteral("A voucher needs at least two lines"));
    std::vector<qint64> paise = signedPaise(doc);
    // Comes after signedPaise, so the totals are added up from amounts already known to be held.
    if (!voucherBalances(doc.lines).balanced()) throw PostingRefused(QStringLiteral("Debit & Credit Total Should be Equal"));
    const QDate date = doc.header.entryDate;
    if (!date.isValid()) throw PostingRefused(QStringLiteral("Date not valid!!!"), QStringLiteral("txtDate"));
    checkInYear(db, date);
    return paise;
}

// Writes the rows under a new stamp; returns the voucher as its saver holds it.
HeldRow writeRows(Database& db, qint64 id, const VoucherDocument& doc, const std::vector<qint64>& paise,
                  const QHash<qint64, AccountRow>& accounts, qint64 vchNo) {
    const VoucherHeader& h = doc.header;
    const QString date = isoDate(h.entryDate);
    // Either an id or a name is enough to write both user columns; with neither, both are left out
    // of the insert.
    const bool withUser = !h.user.id.isEmpty() || !h.user.name.isEmpty();
    ColumnValues v{{QStringLiteral("VoucherID"), id},
                   {QStringLiteral("TransactionType"), h.kind},
                   {QStringLiteral("VchNo"), vchNo},
                   {QStringLiteral("EntryDate"), date},
                   {QStringLiteral("LongNarration"), h.longNarration}};
    if (withUser) {
        v.emplace_back(QStringLiteral("UserID"), wholeValue(h.user.id));
        v.emplace_back(QStringLiteral("UserName"), h.user.name);
    }
    // The document's own columns cannot repeat one written above: checkShape has passed them
    // through refuseCore.
    v.insert(v.end(), h.extra.begin(), h.extra.end());
    const qint64 stamp = newRowStamp();
    v.emplace_back(kRowStamp, stamp);
    db.insert(QStringLiteral("Voucher"), v);

    // Leaves before doc.lines[0] is read below, which a voucher without lines does not have.
    if (doc.lines.empty()) return {id, stamp};
    auto nameOf = [&](const PostingLine& l) {
        return l.accountName().isEmpty() ? accounts.value(l.accountId()).name : l.accountName();
    };
    const QString firstName = nameOf(doc.lines[0]);
    const QString secondName = doc.lines.size() > 1 ? nameOf(doc.lines[1]) : QString();
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        const PostingLine& l = doc.lines[i];
        const AccountRow& a = accounts[l.accountId()];
        // A line's own other side wins, even an empty one. Otherwise the first line names the
        // second account and the rest name the first: Cash, Sales, Tax get Sales, Cash, Cash. A
        // lone line gets an empty text.
        const QString other = l.otherSide().value_or(i == 0 ? secondName : firstName);
        const qint64 linePaise = paise[i];
        ColumnValues r{{QStringLiteral("VoucherID"), id},
                       {QStringLiteral("TranType"), h.kind},
                       {QStringLiteral("EntryDate"), date},
                       {QStringLiteral("AccountID"), l.accountId()},
                       {QStringLiteral("AccountName"), nameOf(l)}};
        if (withUser && h.userOnLines) {
            r.emplace_back(QStringLiteral("UserID"), wholeValue(h.user.id));
            r.emplace_back(QStringLiteral("UserName"), h.user.name);
        }
        // Turning the sign back gives the amount as entered. A credit of 250.00 arrives as -25000
        // and is stored as Amount 250.00, DC "C" and Amount1 -250.00.
        r.emplace_back(QStringLiteral("Amount"), money::fromPaise(l.side() == Side::Debit ? linePaise : -linePaise));
        r.emplace_back(QStringLiteral("DC"), l.side() == Side::Debit ? QStringLiteral("D") : QStringLiteral("C"));
        r.emplace_back(QStringLiteral("Amount1"), money::fromPaise(linePaise));
        r.emplace_back(QStringLiteral("ShortNarration"), l.narration());
        r.emplace_back(QStringLiteral("OM6"), l.om6().value_or(l.narration()));
        r.emplace_back(QStringLiteral("OT5"), other);
        r.emplace_back(QStringLiteral("AccountsGroupID"), a.groupId);
        r.emplace_back(QStringLiteral("AccountsGroupName"), a.groupName);
        r.emplace_back(QStringLiteral("UnderGroupID"), a.underId);
        r.emplace_back(QStringLiteral("UnderGroupName"), a.underName);
        r.insert(r.end(), l.columns().begin(), l.columns().end());
        // Where the file keeps month totals, this insert fires their trigger, so the month's sums
        // change in the same transaction as the line.
        db.insert(QStringLiteral("Ledger"), r);
    }
    return {id, stamp};
}

// A new voucher's id: above every voucher's, and above every id the rows a voucher owns still hold
// (its lines, bill lines, references), each read from its index. Rows whose voucher is gone (an
// earlier build, a hand repair) would otherwise pass for the new voucher's own, and its rewrite or
// delete would take them with it.
qint64 newVoucherId(Database& db) {
    // Numbers only (every number sorts below every text): a blank a hand repair left in an id cell
    // is no id, and taken for the highest it would number the voucher from 1 again.
    QStringList highest{QStringLiteral("SELECT MAX(VoucherID) AS id FROM Voucher WHERE VoucherID < ''")};
    // Each table that owns rows by voucher id adds one SELECT to the union. If Voucher ends at 40
    // but a leftover Ledger line holds 57, the new id is counted from 57. An empty table gives
    // NULL, which the outer MAX passes over.
    for (const RowLink& l : rowLinks())
        if (l.rule == LinkRule::OwnRows && !l.holders && QLatin1String(l.target) == QLatin1String("Voucher")) {
            const QString column = Database::quoteIdentifier(QString::fromLatin1(l.column));
            highest << QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %1 < ''").arg(column, Database::quoteIdentifier(QString::fromLatin1(l.table)));
        }
    return numberAfter(db.scalar(QStringLiteral("SELECT MAX(id) FROM (%1)").arg(highest.join(QStringLiteral(" UNION ALL ")))),
                       QStringLiteral("Voucher"), QStringLiteral("VoucherID"));
}

// Removes the lines and the voucher itself; rows of other tables that hold the id are not touched
// by these statements. Both callers have a transaction open, so the two deletes take effect
// together.
void removeRows(Database& db, qint64 id) {
    db.exec(QStringLiteral("DELETE FROM Ledger WHERE VoucherID = ?"), {id});
    db.exec(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {id});
}

// The voucher must be the one held (there at all, when no stamp was read with it), and its stored
// date inside the financial year: a voucher of a closed year is neither rewritten nor deleted.
void requireOpen(Database& db, const HeldRow& held, RowUse use) {
    if (held.loaded) requireHeld(db, kVoucherRows, held, use);
    Recordset rs = db.query(QStringLiteral("SELECT EntryDate FROM Voucher WHERE VoucherID = ?"), {held.id});
    if (!rs.next()) throw PostingRefused(QStringLiteral("Voucher not found (ID %1)").arg(held.id));
    const QDate stored = rs.date(0);
    // This tests the date in the file, while checkShape tests the new one; without it, a voucher
    // of a closed year could be moved out by giving it a date in the open year. A stored date that
    // cannot be read does not block the change.
    if (stored.isValid()) checkInYear(db, stored);
}

// A line whose account the screen chose by name must still be that account: the name it was chosen
// by is the account's, or the voucher being rewritten (`rewritten`, 0 for a new one) names it so.
void checkChosenNames(Database& db, const VoucherDocument& doc, const QHash<qint64, AccountRow>& accounts, qint64 rewritten) {
    for (const PostingLine& l : doc.lines) {
        const QString chosen = l.accountName();
        // A line that carries no name was not chosen by name, so there is nothing to compare.
        if (chosen.isEmpty() || sameName(chosen, accounts.value(l.accountId()).name)) continue;
        const NameCondition named = sameNameCondition(QStringLiteral("AccountName"), chosen);
        // The order follows the placeholders: voucher, account, then whatever the name condition
        // binds.
        Params p{rewritten, l.accountId()};
        p.insert(p.end(), named.params.begin(), named.params.end());
        // Lets an old voucher be saved again after its account was renamed, as long as its stored
        // line has the same account under the name shown. A new voucher passes 0 and skips the
        // query.
        const bool stored =
            rewritten != 0 && db.scalar(QStringLiteral("SELECT 1 FROM Ledger WHERE VoucherID = ? AND AccountID = ? AND ") + named.sql, p).isValid();
        if (!stored)
            throw AccountChangedElsewhere(chosen);
    }
}

} // namespace

AccountChangedElsewhere::AccountChangedElsewhere(const QString& chosenName, const QString& focus)
    : PostingRefused(QStringLiteral("The account \"%1\" was deleted or renamed at another desk. Nothing was saved: choose the account again.")
                         .arg(chosenName.trimmed()),
                     focus) {}

// Adds the amounts as entered, unsigned by side, into two separate totals; no lines give two
// untouched starting totals.
VoucherBalances voucherBalances(const std::vector<PostingLine>& lines) {
    VoucherBalances b;
    for (const PostingLine& l : lines) (l.side() == Side::Debit ? b.debit : b.credit) += l.amount();
    return b;
}

// Only reads, and reserves nothing: two desks that ask before either saves can be shown the same
// number. The column name cannot be bound as a parameter, so it is checked as an identifier before
// it goes into the SQL.
qint64 proposedNumber(Database& db, const NumberRule& rule) {
    Database::requireIdentifier(rule.column);
    QString sql = QStringLiteral("SELECT MAX(%1) FROM Voucher WHERE TransactionType = ?").arg(rule.column);
    Params p{rule.kind};
    if (rule.day) {
        sql += QStringLiteral(" AND EntryDate = ?");
        p.push_back(isoDate(*rule.day));
    }
    if (rule.seriesId) {
        sql += QStringLiteral(" AND SaleTypeID = ?");
        p.push_back(*rule.seriesId);
    }
    const QVariant highest = db.scalar(sql, p);
    return numberAfter(highest, rule.kind, rule.column);
}

// The same reading as proposedNumber, but refused outside a transaction, so that the number and
// the row that uses it belong to one save.
qint64 takeNumber(Database& db, const NumberRule& rule) {
    if (!db.inTransaction())
        throw ProgramError(QStringLiteral("the next %1 of '%2' is taken only inside the save's transaction").arg(rule.column, rule.kind));
    return proposedNumber(db, rule);
}

// The whole set is checked before any of it is added, so a refused call leaves the line as it was.
// Repeated calls add to the earlier columns.
PostingLine& PostingLine::withColumns(const ColumnValues& columns) {
    refuseCore(columns, coreLedgerColumns(), "Ledger");
    columns_.insert(columns_.end(), columns.begin(), columns.end());
    return *this;
}

// Runs the shape and account checks without writing. Chosen names, and the held stamp of a voucher
// being rewritten, are tested only by the save itself.
void checkVoucher(Database& db, const VoucherDocument& doc) {
    checkShape(db, doc);
    accountsOf(db, doc);
}

qint64 postVoucher(Database& db, const VoucherDocument& doc, const WithinPosting& also, HeldRow* posted) {
    const std::vector<qint64> paise = checkShape(db, doc);
    Transaction t(db);
    const auto accounts = accountsOf(db, doc);
    checkChosenNames(db, doc, accounts, 0);
    const qint64 id = newVoucherId(db);
    // With vchNoAtPosting the number is read inside this transaction and the header's own vchNo is
    // ignored.
    const qint64 vchNo = doc.header.vchNoAtPosting ? takeNumber(db, {doc.header.kind}) : doc.header.vchNo;
    const HeldRow held = writeRows(db, id, doc, paise, accounts, vchNo);
    if (also) also(db, id);
    t.commit();
    // Set only after the commit, so a failed save leaves the caller's held row unchanged.
    if (posted) *posted = held;
    return id;
}

// The id stays the same and the stamp is new, so the caller must go on with the returned HeldRow.
// The number comes straight from the header; vchNoAtPosting is not consulted.
HeldRow rewriteVoucher(Database& db, const HeldRow& voucher, const VoucherDocument& doc, const WithinPosting& also) {
    const std::vector<qint64> paise = checkShape(db, doc);
    Transaction t(db);
    requireOpen(db, voucher, RowUse::Save);
    const auto accounts = accountsOf(db, doc);
    checkChosenNames(db, doc, accounts, voucher.id);
    // Must follow checkChosenNames, which looks for the old name in the very Ledger lines deleted
    // here.
    removeRows(db, voucher.id);
    const HeldRow held = writeRows(db, voucher.id, doc, paise, accounts, doc.header.vchNo);
    if (also) also(db, voucher.id);
    t.commit();
    return held;
}

// The caller's step runs when the voucher's rows are already gone but links to its id have not yet
// been released, so it can still find what pointed at the voucher.
void deleteVoucher(Database& db, const HeldRow& voucher, const WithinPosting& also) {
    Transaction t(db);
    requireOpen(db, voucher, RowUse::Delete);
    removeRows(db, voucher.id);
    if (also) also(db, voucher.id);
    // What kept the voucher's id (a consultation's visit, a discharge's bill) lets go of it: the
    // next document given the id is no one's.
    releaseLinks(db, QStringLiteral("Voucher"), voucher.id);
    t.commit();
}

// Gives callers the same test that rewriting and deleting make. It opens no transaction, so
// outside one the answer holds only for the moment it is read.
void requireHeldVoucher(Database& db, const HeldRow& voucher, RowUse use) { requireOpen(db, voucher, use); }

} // namespace vantrel
