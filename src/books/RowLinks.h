#pragma once
// Where one row keeps another row's id, and what the other row's delete does about it. Keys are the
// highest plus one, so the key of a deleted top row is given again to the next row made: a link
// left behind would pass for a link to that newcomer (its doctor, its visit, its account). Every id
// a table of the company file keeps is listed here once with its rule, and each delete asks the list:
//
//   Transaction tx(db);
//   checkMyOwnRules(db, id);                                   // the master's own words first
//   refuseWhileLinked(db, QStringLiteral("Account"), id, QStringLiteral("This Test has been use ..."));
//   releaseLinks(db, QStringLiteral("Account"), id);
//   db.exec(QStringLiteral("DELETE FROM Account WHERE AccountID = ?"), {id});
//   tx.commit();

#include "books/CarriedAccounts.h"
#include "books/MasterChecks.h"
#include "platform/Database.h"

#include <QString>

#include <vector>

namespace vantrel {

enum class LinkRule {
    Holds,         // the row is in use while the link stands: its delete is refused
    Released,      // the delete empties the link; the name copied beside it stays as it was
    OwnRows,       // rows that belong to the row (a document's lines): its delete takes them away
    History,       // a log row keeps the id of what it records, as the log keeps a deleted document's rows
    NeverDeleted,  // no path of the program deletes a row of the target (patients, log-ins, template data)
    OtherYear,     // an id of last year's file, whose own deletes and restores give it again: paired with its stamp (books/CarriedAccounts.h)
    NotAnId,       // a number named like an id that points at no row (a kind, a title's number, always 0)
    Unwritten,     // a column of the layout that no path of the program writes
};

struct RowLink {
    const char* table;
    const char* column;
    const char* target;           // the table whose key the column holds
    LinkRule rule;
    const char* holders = nullptr;  // which rows of `table` keep such a link (SQL over `table`); null: all
    const char* empty = nullptr;    // what a released link becomes; null: no value
};

// Every link of the company file, in the list's order.
const std::vector<RowLink>& rowLinks();

struct TableKey {
    const char* table;
    const char* key;
};
// The keys rows are known by: a column named like an id that is a row's own and no link.
const std::vector<TableKey>& ownKeys();

// Refuses the delete of `id` of `target` (MasterRefused with `message`, title "Can't be Delete",
// critical icon, focus on `focus`) while a row keeps it by a link that holds it. The rows of
// `exceptVoucher` (a document deleted with the row) and the voucher itself hold nothing.
void refuseWhileLinked(Database& db, const QString& target, qint64 id, const QString& message, const QString& focus = {},
                       qint64 exceptVoucher = 0);

// The one delete rule of a row that is an account, whichever master deletes it (the account master,
// the doctors, a patient's admission): a fixed account never goes; then the master's own checks in
// its own words (`ownChecks`); then every row that holds it (refuseWhileLinked, in `linkedMessage`),
// the document it is deleted with (`ownVoucher`) aside; then last year's balance carried as its
// opening (carriesLastYearsBalance, `lastYear` opened only where the file keeps no record), which no
// voucher of the year holds, in `carriedMessage`.
struct AccountDelete {
    std::vector<InUseCheck> ownChecks;
    QString linkedMessage;
    QString carriedMessage = QStringLiteral("This account carries its balance from the previous financial year and can't be deleted");
    QString focus;
    qint64 ownVoucher = 0;
};
void refuseAccountDelete(Database& db, qint64 accountId, const AccountDelete& rule, const LastYearFile& lastYear);

// A master an admitted patient (not yet discharged) names by `column` of his account (DoctorID,
// PayeeID, ServiceID) is held: the query that finds such a patient for the master's id, and the words
// of the refusal ("<what> is used by an admitted patient and can't be deleted").
QString usedByAdmittedSql(const QString& column);
QString usedByAdmittedMessage(const QString& what);

// Empties every released link to `id` of `target`. Run inside the delete's transaction; outside one
// it is a ProgramError.
void releaseLinks(Database& db, const QString& target, qint64 id);

// Empties every released link whose row is gone: ids a file written before the deletes released
// them still keeps, which the next row given that id would take over. Returns the links emptied.
int releaseDanglingLinks(Database& db);

} // namespace vantrel
