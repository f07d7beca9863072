#pragma once
// The logic of the bank entry screen: the seven kinds and what each posts, cheque books and free
// leaves, the duplicate-cheque warning, the day list, save, reopen and delete through the posting
// service. Refusals are PostingRefused with the screen's texts.

#include "accounts/VoucherEntry.h"
#include "books/Posting.h"
#include "common/LoginUser.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vantrel {

struct BankEntryKind {
    QString caption;            // "Cheque Issued", ...
    QString code;               // TransactionType / TranType: "Chq Issd", ...
    bool cashParty;             // the party box offers the cash-in-hand accounts (group 11) only
    bool expensesFrame, chequeFrame, chequeBookFrame;
    std::vector<int> columnTwips; // the day list's widths, 0 hides a column
};

// The seven kinds in the kind box's order.
const std::vector<BankEntryKind>& bankEntryKinds();
const BankEntryKind* bankKindByCaption(const QString& caption);
const BankEntryKind* bankKindByCode(const QString& code);
QStringList bankEntryCodes();

// Account 7, where a transfer's or a draft's expenses go.
inline constexpr qint64 BankChargesAccount = 7;

std::vector<AccountRef> bankAccounts(Database& db);                        // groups 12, 28, 20
std::vector<AccountRef> bankParties(Database& db, const QString& caption);  // by the kind's party rule
// A bank's cheque books and their leaves are found by the bank's id and the book's, never by a name
// an older file's twin bank or book may share.
struct ChequeBookChoice {
    qint64 id = 0;  // 0 for "N.A."
    QString name;
};
std::vector<ChequeBookChoice> chequeBooks(Database& db, qint64 bankId);  // "N.A." first
QStringList freeChequeLeaves(Database& db, qint64 bookId);
// The message when this bank already issued a cheque of that number (by an entry other than
// `except`); empty otherwise.
QString duplicateChequeWarning(Database& db, qint64 bankId, const QString& chequeNo, qint64 except = 0);

// What the screen's boxes hold at the save; amounts as typed.
struct BankEntryInput {
    QString caption;
    QDate date;
    QString bankName;
    QString partyName;
    QString amount;
    QString expenses;
    QString total;              // the stored total, as loaded (the save works its own out)
    QString chequeNo;
    QString chequeDate;         // "dd-MM-yyyy" as typed, may be empty; refused when it is no date
    QString bookName = QStringLiteral("N.A.");
    QString narration;
    AccountPick bank, party;         // the accounts the boxes hold: as saved, or as picked since (resolveAccountOf)
    HeldRow held;                    // the saved entry as the loader read it
};

// The document a bank entry posts (Voucher columns and Ledger rows of its kind); refuses as the
// save does, and a bank or party name that is no account. Expenses count only for the kinds that
// post them, cheque details and the book only for the kinds that show them. The names of a reopened
// entry (`voucherId`) mean the accounts it posts to (resolveAccountOf).
VoucherDocument bankEntryDocument(Database& db, const BankEntryInput& in, const LoginUser& user, qint64 voucherId = 0);
// Saves a new entry or rewrites the held `update` in one transaction; a cheque leaf another entry
// holds by then is refused. `saved` receives the entry as the screen now holds it.
qint64 saveBankEntry(Database& db, const BankEntryInput& in, const LoginUser& user, std::optional<HeldRow> update = {},
                     HeldRow* saved = nullptr);
void deleteBankEntry(Database& db, const HeldRow& voucher);
// A saved entry as the screen shows it again (cheque date and book included); nullopt when absent.
std::optional<BankEntryInput> loadBankEntry(Database& db, qint64 voucherId);

struct BankDayRow {
    qint64 voucherId = 0;
    HeldRow held;  // the entry as the list read it
    QDate date;
    QString partyName, chequeNo, chequeDate;  // the cheque date as the screen shows it
    double amount = 0, expenses = 0, total = 0;  // expenses only where the kind posts them
    QString remarks;
};
// The saved entries of the bank (by its id), kind and date, in the order written.
std::vector<BankDayRow> bankDayList(Database& db, qint64 bankId, const QString& code, const QDate& date);

// Stages the ticked rows for Cheque.rpt / Tran.rpt as they were saved: one Printing row each, N1
// its place in the list.
void stageBankPrint(Database& company, Database& reg, const std::vector<BankDayRow>& rows, const std::vector<bool>& ticked);

} // namespace vantrel
