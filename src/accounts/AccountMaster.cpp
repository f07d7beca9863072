/*
 * Keeps the Account table: saves, rewrites and deletes its rows and finds them by id, by name or
 * by the start of a name. A save turns the boxes' text into checked values in resolve() and hands
 * both to one SQL statement, and its refusals are thrown before that statement runs. An account
 * already on file is changed or deleted through the HeldRow that readRow() took with it, so a
 * screen must pass back the row it loaded or the one its last save returned. The delete checks can
 * run alone before the user is asked, and run again inside the delete.
 */
#include "accounts/AccountMaster.h"

#include "books/BookRules.h"
#include "books/CarriedAccounts.h"
#include "books/CopiedNames.h"
#include "books/MasterChecks.h"
#include "books/RowLinks.h"
#include "common/SharedRoutines.h"
#include "company/CompanyFiles.h"
#include "platform/Names.h"
#include "platform/SearchPatterns.h"

namespace vantrel {

namespace {

// The box that refusals about the name send the focus to.
const QString kName = QStringLiteral("txtAccountName");

// Serves loadAccount and addressBookRows. Both select every column, which this needs for the held
// row as well as for the fields, and both have already stepped onto a row with next().
AccountRow readRow(Recordset& rs) {
    AccountRow r;
    r.accountId = rs.integer(QStringLiteral("AccountID"));
    r.name = rs.text(QStringLiteral("AccountName"));
    r.address = rs.text(QStringLiteral("address"));
    r.city = rs.text(QStringLiteral("city"));
    r.phone = rs.text(QStringLiteral("phone"));
    r.groupId = rs.integer(QStringLiteral("AccountsGroupID"));
    r.groupName = rs.text(QStringLiteral("AccountsGroupName"));
    // The side as the one rule reads it ("D" exactly a debit, anything else a credit): the box offers
    // "D" and "C" only, and shows what an Update stores.
    r.dc = isDebitSide(rs.text(QStringLiteral("DC"))) ? QStringLiteral("D") : QStringLiteral("C");
    // The opening without its side. It means nothing unless read together with dc: the balance SQL
    // adds OpBal when DC is 'D' and subtracts it otherwise.
    r.opBal = rs.amount(QStringLiteral("OpBal")).value();
    r.held = heldFrom(rs, kAccountRows);
    return r;
}

// What a save writes beyond the entry's own text. The opening is kept in two forms: opBal needs dc
// beside it to be read, while opBal1 goes to the column that balances add to the ledger sum as it
// stands, so the side must already be in it.
struct Resolved {
    qint64 groupId = 0;
    QString groupName;
    GroupHead head;
    double opBal = 0;
    double opBal1 = 0;
    QString dc;
};

// Every check that needs no key: lengths, the amount, the group.
Resolved resolve(Database& db, const AccountEntry& e) {
    // With several boxes at fault, the user hears of the first one in the order of these checks:
    // lengths, then the amount, then the group.
    checkLength(e.name, QStringLiteral("Account Name"), kName);
    checkLength(e.address, QStringLiteral("Address"), QStringLiteral("txtAddress"));
    checkLength(e.city, QStringLiteral("City"), QStringLiteral("txtCity"));
    checkLength(e.phone, QStringLiteral("Mobile"), QStringLiteral("txtPhone"));
    Resolved r;
    r.opBal = typedAmount(e.opBal, QStringLiteral("Opening Balance"), QStringLiteral("txtOPBal"));
    // Just two values reach the DC column from here, so SQL that tests DC = 'D' and treats the
    // rest as credit agrees with this rule.
    r.dc = isDebitSide(e.dc) ? QStringLiteral("D") : QStringLiteral("C");
    r.opBal1 = typedOpening(r.opBal, r.dc).value();  // the main book's opening in step with the typed one
    const QString groupBox = QStringLiteral("cboAccountsGroupName");
    // The id and name stored are those of the row found, not the text in the box, so the copy of
    // the group's name in Account starts out equal to the group's own.
    const std::optional<NamedRow> g = pickedRow(db, groupNames(), e.group, groupRows(), groupBox);
    if (!g) throw MasterRefused(QStringLiteral("Select Valid Group"), {}, Refused::Information, groupBox);
    r.groupId = g->key;
    r.groupName = g->name;
    r.head = groupHead(db, r.groupId);
    return r;
}

// The names of the group and its head are stored beside their ids, which lets addressBookRows
// filter on the group name without a join. Tag is a literal in the SQL, so thirteen columns take
// twelve parameters, and a new column has to be added at the same place in both lists.
void insertAccount(Database& db, qint64 id, const AccountEntry& e, const Resolved& r) {
    db.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, address, city, phone, AccountsGroupID, AccountsGroupName,"
                           " UnderGroupID, UnderGroupName, DC, Tag, OpBal, OpBal1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Y', ?, ?)"),
            {id, e.name, e.address, e.city, e.phone, r.groupId, r.groupName, r.head.id, r.head.name, r.dc, r.opBal, r.opBal1});
}

} // namespace

// Reads the group and its parent in one self-join and goes up one level only. A non-primary group
// 30 under group 4 gives 4, even if 4 has a parent itself; group 16 gives 16 whatever it is under.
GroupHead groupHead(Database& db, qint64 groupId) {
    Recordset g = db.query(QStringLiteral("SELECT g.AccountsGroupName AS name, g.PrimaryGroup AS pri, p.AccountsGroupID AS pid,"
                                          " p.AccountsGroupName AS pname FROM AccountsGroup g LEFT JOIN AccountsGroup p"
                                          " ON p.AccountsGroupID = g.UnderGroupID WHERE g.AccountsGroupID = ?"),
                           {groupId});
    // An unknown group gives id 0 and an empty name, not a refusal.
    if (!g.next()) return {};
    // The left join leaves pid null both when the group names no parent and when the parent it
    // names has no row. In either case the group is its own head.
    const bool own = g.text(QStringLiteral("pri")) == QLatin1String("Y") || groupId == 16 || groupId == 17 ||
                     g.isNull(QStringLiteral("pid")) || g.integer(QStringLiteral("pid")) == 0;
    if (own) return {groupId, g.text(QStringLiteral("name"))};
    return {g.integer(QStringLiteral("pid")), g.text(QStringLiteral("pname"))};
}

qint64 addAccount(Database& db, const AccountEntry& e) {
    // The name is kept as typed; the emptiness and duplicate checks look at it by the name rule.
    if (nameKey(e.name).isEmpty()) throw MasterRefused(QStringLiteral("Fill Up Account Name"), {}, Refused::Information, kName);
    // The group is read under the save's hold: one deleted at another desk a moment before is not written.
    Transaction tx(db);
    const Resolved r = resolve(db, e);
    // A new account has no row of its own yet, so 0 is passed where updateAccount passes the id of
    // the account being renamed.
    refuseTwin(db, accountNames(), e.name, 0, QStringLiteral("Master Already Exits"), kName, Refused::Critical);
    // Taken after the checks and in the same transaction as the insert that uses it, so a refused
    // entry never asks for a number.
    const qint64 id = db.nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
    insertAccount(db, id, e, r);
    tx.commit();
    return id;
}

HeldRow updateAccount(Database& db, const HeldRow& account, const AccountEntry& e) {
    const qint64 accountId = account.id;
    // Unlike a new account's empty name, a changed one leaves the focus where it was.
    if (e.name.isEmpty()) throw MasterRefused(QStringLiteral("Fill Up AccountName"), {}, Refused::Information);
    // An id of 0 or less means the screen has no account loaded. It is refused before a
    // transaction is opened.
    if (accountId <= 0) throw MasterRefused(QStringLiteral("Select Account First"), {}, Refused::Information, kName);
    Transaction tx(db);
    const Resolved r = resolve(db, e);
    // Only the account the screen loaded: one gone meanwhile is not written again under its id.
    requireHeld(db, kAccountRows, account, RowUse::Save);
    // A rename is checked as a new name is: another account of the name by the rule makes a twin.
    refuseTwin(db, accountNames(), e.name, accountId, QStringLiteral("Master Already Exits"), kName, Refused::Critical);
    // DC, OpBal and OpBal1 must change together: some balances start from OpBal with its side and
    // others from OpBal1, and they would disagree if one were written alone.
    db.exec(QStringLiteral("UPDATE Account SET AccountName = ?, address = ?, city = ?, phone = ?, AccountsGroupID = ?,"
                                         " AccountsGroupName = ?, UnderGroupID = ?, UnderGroupName = ?, DC = ?, OpBal = ?, OpBal1 = ?"
                                         " WHERE AccountID = ?"),
                          {e.name, e.address, e.city, e.phone, r.groupId, r.groupName, r.head.id, r.head.name, r.dc, r.opBal, r.opBal1,
                           accountId});
    keepAccountOnPatients(db, accountId, e.name);
    // The update has just changed the row the caller was holding, so a fresh hold is taken before
    // the commit. The caller needs this one for its next save or delete.
    const HeldRow held = restampHeld(db, kAccountRows, account);
    tx.commit();
    return held;
}

void checkAccountDeletable(Database& db, qint64 accountId) {
    const QString used = QStringLiteral("This Test has been use in Transaction Can't be Deleted");
    AccountDelete rule;
    // Each of these queries takes the account id as its one parameter, and a single row found is
    // enough to refuse with the message beside it.
    rule.ownChecks = {{QStringLiteral("SELECT 1 FROM Ledger WHERE AccountID = ? LIMIT 1"), used},
                      {QStringLiteral("SELECT 1 FROM SaleType WHERE AccountID = ? LIMIT 1"), used},
                      {QStringLiteral("SELECT 1 FROM ServiceHead WHERE ON1 = ? LIMIT 1"), used},
                      {QStringLiteral("SELECT 1 FROM PartyRates WHERE PartyID = ? LIMIT 1"),
                       QStringLiteral("This Test has been use in Party Rates Can't be Deleted")}};
    for (const QString column : {QStringLiteral("DoctorID"), QStringLiteral("PayeeID")})
        rule.ownChecks.push_back({usedByAdmittedSql(column), usedByAdmittedMessage(QStringLiteral("This account"))});
    rule.linkedMessage = used;
    // Last year's file is passed as a function, so it is opened only if the rule calls for it.
    refuseAccountDelete(db, accountId, rule, lastYearOf(db));
}

// The function returned keeps a reference to `db` and reads the company row when it is called, so
// it must not outlive that database.
LastYearFile lastYearOf(Database& db) {
    return [&db]() -> std::optional<Database> {
        // The roll-over names last year's folder in the new year's company row.
        const QString folder = db.scalar(QStringLiteral("SELECT OM1 FROM Company LIMIT 1")).toString();
        if (folder.trimmed().isEmpty()) return std::nullopt;
        return openCompanyFolder(folder);
    };
}

// An account already gone returns false with nothing written, while one that is still in use is
// refused by exception.
bool deleteAccount(Database& db, const HeldRow& account) {
    const qint64 accountId = account.id;
    Transaction tx(db);
    if (!requireHeldUnlessGone(db, kAccountRows, account)) return false;
    // The same checks may have passed before the user was asked, but a posting can have been made
    // since, so they are repeated inside the transaction that deletes.
    checkAccountDeletable(db, accountId);
    releaseLinks(db, QStringLiteral("Account"), accountId);
    db.exec(QStringLiteral("DELETE FROM Account WHERE AccountID = ?"), {accountId});
    tx.commit();
    return true;
}

std::optional<AccountRow> loadAccount(Database& db, qint64 accountId) {
    Recordset rs = db.query(QStringLiteral("SELECT * FROM Account WHERE AccountID = ?"), {accountId});
    if (!rs.next()) return std::nullopt;
    return readRow(rs);
}

NameLookup groupNames() { return {QStringLiteral("AccountsGroup"), QStringLiteral("AccountsGroupID"), QStringLiteral("AccountsGroupName")}; }

NameLookup accountNames(const QString& condition, const Params& params) {
    return {QStringLiteral("Account"), QStringLiteral("AccountID"), QStringLiteral("AccountName"), condition, params};
}

std::optional<NamedRow> namedAccount(Database& db, const QString& name, const QString& condition, const Params& params, const QString& focus) {
    return namedRow(db, accountNames(condition, params), name, QStringLiteral("accounts"), focus);
}

// Takes two reads, the name to a key and then the key to the whole row. None is returned if either
// finds nothing.
std::optional<AccountRow> findAccountByName(Database& db, const QString& name, const QString& focus) {
    const std::optional<NamedRow> a = namedAccount(db, name, {}, {}, focus);
    return a ? loadAccount(db, a->key) : std::nullopt;
}

// Each filter becomes a pattern by adding a star: "Ra" is searched as "Ra*", and an empty filter
// as "*", which leaves the names unrestricted.
std::vector<AccountRow> addressBookRows(Database& db, const QString& nameStart, const QString& groupStart) {
    const LikeCondition n = likeCondition(QStringLiteral("AccountName"), nameStart + QLatin1Char('*'));
    const LikeCondition g = likeCondition(QStringLiteral("AccountsGroupName"), groupStart + QLatin1Char('*'));
    // Both conditions are put in by one arg() call, so a percent mark inside the first is not
    // taken for a place to fill. NOT IN also drops rows whose group id is null, since the
    // comparison is then null and not true.
    Recordset rs = db.query(QStringLiteral("SELECT * FROM Account WHERE %1 AND %2 AND AccountsGroupID NOT IN (55)"
                                           " ORDER BY AccountName COLLATE NOCASE")
                                .arg(n.sql, g.sql),
                            {n.param, g.param});
    std::vector<AccountRow> out;
    while (rs.next()) out.push_back(readRow(rs));
    return out;
}

} // namespace vantrel
