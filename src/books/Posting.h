#pragma once
// The one posting service: every document writes its Voucher row and its Ledger rows here, each
// save, rewrite and delete in one transaction, with the document's own rows written by a callback
// inside that same transaction.
//
//   VoucherDocument doc;
//   doc.header = {QStringLiteral("OPD Entry"), vchNo, date, narration, user};
//   doc.header.extra = {{"PatientName", name}, {"TotalAmount", fee}};
//   doc.lines.push_back(PostingLine::debit(patientAccountId, fee).withOtherSide(QStringLiteral("OPD Fees")));
//   doc.lines.push_back(PostingLine::credit(3, fee).withColumns({{"ON5", 0}}));
//   const qint64 id = postVoucher(db, doc, [&](Database& db, qint64 voucherId) {
//       db.insert(QStringLiteral("TimeLine"), {{"VoucherID", voucherId}, ...});
//   });
//   held = rewriteVoucher(db, held, doc, [&](Database& db, qint64 voucherId) { /* delete + write own rows */ });
//   deleteVoucher(db, held, [&](Database& db, qint64 voucherId) { /* delete own rows */ });
//
// A line is a debit or a credit by the factory that made it; Amount1 is +amount on a debit and
// -amount on a credit, so a caller never picks a sign. Each amount is a money::Amount, whole paise:
// a figure given as a double is taken to the paisa by the factory, once, half away from zero, and
// stored as that two-decimal amount: a fee of 99.995 posts 100.00 on every line that carries it. A document is refused with PostingRefused (its message as the box
// text) and nothing written when it has fewer than two lines (none at all only where the document
// says it may carry none), an amount is not finite or beyond money::kMaxAmount, its lines' paise do
// not sum to exactly 0, a line names an account that does not exist, or its date lies outside the
// financial year; a rewrite or a delete also when the voucher's stored date lies outside it, or when
// the voucher is not the one its screen loaded (books/HeldRows.h: deleted, saved again at another
// desk, or its id now another document's). A line that names its account as the screen chose it
// (withAccountName) is refused when that account now bears another name, unless the voucher being
// rewritten already names it so: an account deleted meanwhile and its id given to a new one is never
// posted to under the old name. A throw from the callback rolls the whole document back.

#include "books/HeldRows.h"
#include "books/MasterChecks.h"
#include "common/LoginUser.h"
#include "platform/Database.h"
#include "platform/Money.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vantrel {

// Accounts every installation has, which documents post to by number.
inline constexpr qint64 kCashAccount = 1;
inline constexpr qint64 kDiscountAccount = 42;

// A refused posting: the message, and the box of the screen to put the focus back on (may be empty).
class PostingRefused : public Refused {
public:
    explicit PostingRefused(const QString& text, const QString& focus = {})
        : Refused(text, {}, Refused::Information, focus) {}
};

// An account the desk chose by its name (a box's pick, a voucher line) that another desk renamed or
// deleted since: refused in words that name it, as a held row changed elsewhere is, nothing written.
class AccountChangedElsewhere : public PostingRefused {
public:
    explicit AccountChangedElsewhere(const QString& chosenName, const QString& focus = QStringLiteral("cboAccountName"));
};

enum class Side { Debit, Credit };

// One Ledger row. Make it with debit() or credit(); the amount, in whole paise, is stored in Amount
// and signed by its side in Amount1.
class PostingLine {
public:
    static PostingLine debit(qint64 accountId, money::Amount amount) { return {accountId, Side::Debit, amount, {}}; }
    static PostingLine credit(qint64 accountId, money::Amount amount) { return {accountId, Side::Credit, amount, {}}; }
    // A figure not yet in paise (typed or worked out), taken to the nearest paisa here. One that is
    // no number or beyond money::kMaxAmount makes a line the posting refuses.
    static PostingLine debit(qint64 accountId, double amount) { return made(accountId, Side::Debit, amount); }
    static PostingLine credit(qint64 accountId, double amount) { return made(accountId, Side::Credit, amount); }

    // ShortNarration (and OM6 unless set apart with withOm6).
    PostingLine& withNarration(const QString& text) { narration_ = text; return *this; }
    PostingLine& withOm6(const QString& text) { om6_ = text; return *this; }
    // AccountName as the document shows it (typed in another letter case, say); without it, or
    // when empty, the account's own name. The other lines' OT5 take it too. The account must bear
    // that name (letter case aside) when the line is posted, or the voucher being rewritten name it so.
    PostingLine& withAccountName(const QString& name) { accountName_ = name; return *this; }
    // OT5; without it line 1 gets line 2's account name and every other line line 1's.
    PostingLine& withOtherSide(const QString& name) { otherSide_ = name; return *this; }
    // Further Ledger columns (OT1, OT2, PostType, ON5, ...). Core columns are refused.
    PostingLine& withColumns(const ColumnValues& columns);

    qint64 accountId() const { return accountId_; }
    Side side() const { return side_; }
    money::Amount amount() const { return amount_; }
    // The figure given when the books cannot hold it (no amount was made of it).
    std::optional<double> unheld() const { return unheld_; }
    QString narration() const { return narration_; }
    std::optional<QString> om6() const { return om6_; }
    QString accountName() const { return accountName_; }
    std::optional<QString> otherSide() const { return otherSide_; }
    const ColumnValues& columns() const { return columns_; }

private:
    PostingLine(qint64 accountId, Side side, money::Amount amount, std::optional<double> unheld)
        : accountId_(accountId), side_(side), amount_(amount), unheld_(unheld) {}
    static PostingLine made(qint64 accountId, Side side, double amount) {
        const std::optional<money::Amount> a = money::Amount::of(amount);
        return a ? PostingLine(accountId, side, *a, {}) : PostingLine(accountId, side, {}, amount);
    }
    qint64 accountId_;
    Side side_;
    money::Amount amount_;
    std::optional<double> unheld_;
    QString narration_;
    QString accountName_;
    std::optional<QString> om6_;
    std::optional<QString> otherSide_;
    ColumnValues columns_;
};

// The Voucher row: the core columns, and any further Voucher columns the document writes.
struct VoucherHeader {
    QString kind;               // TransactionType, and TranType of every line
    qint64 vchNo = 0;           // VchNo
    QDate entryDate;            // EntryDate of the voucher and its lines
    QString longNarration;      // LongNarration (lines carry their own narration)
    LoginUser user;             // UserID/UserName on the voucher and its lines, when given
    ColumnValues extra;         // further Voucher columns; core columns are refused
    bool vchNoAtPosting = false;  // a new voucher takes its kind's next number (takeNumber) inside the posting
    bool userOnLines = true;      // the user columns on every line too, not only on the Voucher row
};

struct VoucherDocument {
    VoucherHeader header;
    std::vector<PostingLine> lines;
    // A document whose money may all be nil (a consultation with nothing charged): then it stands
    // as its Voucher row alone. One line is still refused.
    bool mayCarryNoLines = false;
    // A document that keeps its one line when it moves nothing (a discharge settling nothing still
    // credits its patient, with 0): a lone line of 0 is written.
    bool mayCarryOneNilLine = false;
};

// A voucher's debit and credit totals in whole paise: the posting refuses a voucher that is not
// balanced, and the voucher screen asks the same before it saves.
struct VoucherBalances {
    money::Amount debit;
    money::Amount credit;
    bool balanced() const { return debit == credit; }
};
VoucherBalances voucherBalances(const std::vector<PostingLine>& lines);

// Runs inside the posting's transaction, after the Voucher and Ledger rows, with the voucher's id.
using WithinPosting = std::function<void(Database& db, qint64 voucherId)>;

// Writes a new voucher under the highest VoucherID + 1, taken inside the transaction; returns it, and
// into `posted` the voucher as its screen now holds it.
qint64 postVoucher(Database& db, const VoucherDocument& doc, const WithinPosting& also = {}, HeldRow* posted = nullptr);
// Replaces the Voucher and Ledger rows of the held voucher with `doc` under the same id, with a new
// stamp; the callback replaces the document's own rows. Returns the voucher as its screen now holds
// it. A refusal leaves the old voucher as it was.
HeldRow rewriteVoucher(Database& db, const HeldRow& voucher, const VoucherDocument& doc, const WithinPosting& also = {});
// Deletes the Voucher and Ledger rows of the held voucher; the callback deletes the document's own rows.
// The links other rows keep to the voucher are released (books/RowLinks.h).
void deleteVoucher(Database& db, const HeldRow& voucher, const WithinPosting& also = {});
// The document's checks of its held voucher, for a save to make first thing inside its transaction
// (before it reads the stored document); the rewrite and the delete make them again.
void requireHeldVoucher(Database& db, const HeldRow& voucher, RowUse use);

// The checks alone, without writing (screens may call them early to show the message).
void checkVoucher(Database& db, const VoucherDocument& doc);

// How a document kind numbers its vouchers: one sequence per kind (TransactionType), and within it
// per series (by its id, SaleTypeID: an older file's twin series number apart) and/or per day
// (EntryDate) where the document numbers so. The number is the column VchNo unless the rule names
// another (the OPD number is ON1).
//
//   proposedNumber(db, {kOpdKind, seriesId})                          // a slip number, per series
//   takeNumber(db, {kOpdKind, seriesId, day, QStringLiteral("ON1")})  // the OPD number, per series and day
struct NumberRule {
    NumberRule(QString kind, std::optional<qint64> seriesId = {}, std::optional<QDate> day = {},
               QString column = QStringLiteral("VchNo"))
        : kind(std::move(kind)), seriesId(seriesId), day(day), column(std::move(column)) {}
    QString kind;
    std::optional<qint64> seriesId;
    std::optional<QDate> day;
    QString column;
};

// What a screen shows as the next number: the highest number under the rule + 1 (1 for none).
// Another desk may save under it first; the save takes its own number with takeNumber.
qint64 proposedNumber(Database& db, const NumberRule& rule);
// The number a save writes: read inside the save's write transaction, so that the write lock keeps
// every other desk off it until the save has committed. Outside a transaction it is a ProgramError.
qint64 takeNumber(Database& db, const NumberRule& rule);

} // namespace vantrel
