#pragma once
// The logic of the general voucher screen (payment, receipt, journal, contra): account lists by kind
// and side, account lookup and party balance, the following number, and save, rewrite, load and
// delete through the posting service. Refusals are PostingRefused with the screen's texts.

#include "books/Posting.h"
#include "common/LoginUser.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vantrel {

// One line as the screen's list holds it.
struct VoucherEntryLine {
    qint64 accountId = 0;
    QString dc;                 // "D" or "C"
    QString accountName;
    double amount = 0;
    QString shortNarration;
};

struct VoucherEntry {
    QString kind;               // "Payment", "Receipt", "Journal", "Contra"
    qint64 vchNo = 0;
    QDate date;
    QString longNarration;
    std::vector<VoucherEntryLine> lines;
    // The number box still holds the screen's proposal: a new voucher takes its kind's next number
    // at the save, inside its write lock.
    bool takeNumber = false;
    HeldRow held;               // the saved voucher as the loader read it
};

// An account: its id and its name.
struct AccountRef {
    qint64 id = 0;
    QString name;
};
// The accounts a list offers, read by a fixed query of AccountID and AccountName, in its order.
std::vector<AccountRef> accountRows(Database& db, const QString& sql);
// The accounts for `header` ("PAYMENT", ...) and side ("D"/"C"), in name order, each with its id.
std::vector<AccountRef> voucherAccounts(Database& db, const QString& header, const QString& side);
// Standard narrations of the kind word ("Payment", ...).
QStringList voucherNarrations(Database& db, const QString& kind);

// The account a typed name means: the one stored with exactly that name, else the only one that
// matches it without regard to case. Refuses a name that matches none, or several by case.
AccountRef resolveAccount(Database& db, const QString& typed, const QString& focus = QStringLiteral("cboAccountName"));
// What an account box holds: the id, and the name the desk picked it under from the box's list. An
// id the box was loaded with (a reopened document's own account) or kept from a typed name carries no
// name: `pickedAs` empty.
struct AccountPick {
    qint64 id = 0;
    QString pickedAs;
};
// The account a box of a document means. A pick the box still shows (`typed` is the name it was
// picked under) is that account while it bears that name; renamed or deleted since (another desk), the
// save is refused in words (AccountChangedElsewhere), never moved to another account. Otherwise `box.id`
// is the id the box holds: the one picked, or the one the reopened document (`voucherId`, 0 for a new
// one) saved. While the box shows that account's name (spelt so, letter case included), or the name the
// document's own line shows it under however renamed since, it is that account, and no copied name
// outranks it. Otherwise the name decides: the account the saved document posts to under the name
// spelt as typed (a new account given the old name does not take the document's lines); else the
// account spelt as typed, else the one of the name by the rule (resolveAccount: a list pick of an
// older file's twin posts to that twin, whichever twin the document held); a name no account has
// any more, typed in other letters, is the document's line of that name; else refused.
AccountRef resolveAccountOf(Database& db, const QString& typed, const AccountPick& box, qint64 voucherId,
                            const QString& focus = QStringLiteral("cboAccountName"));
// The first steps of that: the account picked while it agrees with the box, else the account the
// saved document posts to under the name spelt as typed; none where the name must decide.
std::optional<AccountRef> heldAccount(Database& db, const QString& typed, const AccountPick& box, qint64 voucherId,
                                      const QString& focus = QStringLiteral("cboAccountName"));
// The account a document's payment box means: heldAccount's; a pick with an id that it does not take
// (changed at another desk) refused in words (AccountChangedElsewhere), never another account of the
// name; only text with no pick the one account of that name by the names rule; none for a name no
// account bears.
std::optional<AccountRef> pickedOrTypedAccount(Database& db, const QString& shown, const AccountPick& box, qint64 voucherId,
                                               const QString& focus);
// The account the saved document posts to under the name spelt as typed.
std::optional<AccountRef> documentAccount(Database& db, qint64 voucherId, const QString& typed);
// The pick a box holds once the desk leaves it: `kept` while it still means the name shown
// (resolveAccountOf), else the account the name gives, unpicked; `kept` too where the name gives none
// or the account picked was changed at another desk (the save refuses that).
AccountPick heldAccountPick(Database& db, const QString& shown, const AccountPick& kept, qint64 voucherId);

// A typed line amount, read as typedAmount reads it ("150abc" is 150, "abc" 0; "1,000" is refused);
// blank is refused too.
double lineAmount(const QString& typed);

// Whether the program numbers a new voucher of the kind: not a journal under "Manual" numbering,
// whose number is the one the desk types.
bool numberedByTheProgram(const QString& kind, const QString& journalMethod);

// The number a new voucher of the kind is shown; nullopt for a journal under "Manual" numbering.
// `journalMethod` is the journals' method as the screen read it when it opened (read now when not given).
std::optional<qint64> nextVoucherNumber(Database& db, const QString& kind, const std::optional<QString>& journalMethod = std::nullopt);

// The lines' debit and credit totals as the posting takes them (each line to the paisa): the screen
// saves only when they are balanced().
VoucherBalances voucherBalances(const std::vector<VoucherEntryLine>& lines);
// The same as two figures, for the totals boxes.
std::pair<double, double> voucherTotals(const std::vector<VoucherEntryLine>& lines);
// "##.00": no grouping, no digit before the point below 1.
QString totalText(double amount);

// The rule the line entry applies before adding: refuses an account already on the other side.
void checkOtherSide(const std::vector<VoucherEntryLine>& lines, const QString& accountName, const QString& dc);

// Saves a new voucher (returns its VoucherID) or rewrites the held `update`. Each line's account is
// taken by its ID, refused when it no longer bears the line's name (posting service);
// ShortNarration is the line's narration followed by the long narration. No right is asked: the menus
// decide who reaches the voucher window. `savedVchNo` receives the number the voucher was saved under,
// `saved` the voucher as the screen now holds it.
qint64 saveVoucherEntry(Database& db, const VoucherEntry& entry, const LoginUser& user, std::optional<HeldRow> update = {},
                        qint64* savedVchNo = nullptr, HeldRow* saved = nullptr);
// Deletes the held voucher.
void deleteVoucherEntry(Database& db, const HeldRow& voucher);
// Ledger lines whose Voucher row is gone: loadVoucherEntry read them (in the order written, with the
// date they carry, narrations as stored) before the row it could not find.
class VoucherRowMissing : public DbError {
public:
    VoucherRowMissing(const QDate& linesDate, std::vector<VoucherEntryLine> linesRead)
        : DbError(3021, QStringLiteral("No current record.")), date(linesDate), lines(std::move(linesRead)) {}
    QDate date;
    std::vector<VoucherEntryLine> lines;
};

// The saved voucher, lines in the order written, the long narration taken off each short narration
// so that a resave does not append it again. nullopt when there is neither the voucher nor a line of
// it; lines without their Voucher row throw VoucherRowMissing.
std::optional<VoucherEntry> loadVoucherEntry(Database& db, qint64 voucherId);

// The kinds the general voucher screen saves.
const QStringList& generalVoucherKinds();

} // namespace vantrel
