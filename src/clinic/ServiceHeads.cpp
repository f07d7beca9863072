/*
 * Keeps the ServiceHead table: a head's name, its price and the income account it is credited to.
 * Saving and deleting hand serviceHeadShape() to the shared master routines, so the table's names,
 * messages, rename statements and in-use queries are stated once. Reading goes the other way: a
 * pick or typed name is resolved to a key, and the full row is then loaded by that key.
 * storedIncomeAccount stands apart, as it reads the account back from a document's own stored rows
 * and not from the head.
 */
#include "clinic/ServiceHeads.h"

#include "accounts/AccountMaster.h"
#include "books/BookRules.h"
#include "books/CopiedNames.h"
#include "books/RowLinks.h"
#include "common/VoucherColumns.h"
#include "platform/SearchPatterns.h"

namespace vantrel {

namespace {

// Columns are read by name, so the SELECT * statements below do not depend on column order. A
// column renamed in the table must be renamed here too.
ServiceHeadRow readHead(Recordset& rs) {
    return {rs.integer(QStringLiteral("ServiceHeadID")), rs.text(QStringLiteral("ServiceHeadName")), rs.number(QStringLiteral("Price")),
            rs.integer(QStringLiteral("ON1")), rs.text(QStringLiteral("OT1"))};
}

} // namespace

// Built on the first call and shared afterwards by reference; callers must treat it as fixed.
const MasterShape& serviceHeadShape() {
    static const MasterShape s = [] {
        MasterShape m;
        m.table = QStringLiteral("ServiceHead");
        m.key = QStringLiteral("ServiceHeadID");
        m.name = QStringLiteral("ServiceHeadName");
        m.nameBox = QStringLiteral("txtServiceName");
        m.field = QStringLiteral("Service Name");
        m.required = QStringLiteral("Enter Service Name");
        m.requiredTitled = true;
        m.duplicate = QStringLiteral("Series already Exits");
        // In each statement the new name is the first parameter and the head's key the second, so
        // a statement added here must keep that order. Transaction is quoted because it is an SQL
        // keyword.
        m.cascades = {QStringLiteral("UPDATE Account SET ServiceName = ? WHERE ServiceID = ?"),
                      QStringLiteral("UPDATE \"Transaction\" SET ItemName = ? WHERE ItemId = ?"),
                      QStringLiteral("UPDATE Inventory SET MasterPlanName = ? WHERE MasterPlanID = ?")};
        m.keepCopies = keepServiceOnAdmissions;
        const QString used = QStringLiteral("This Series has been use in Transaction Can't be Deleted");
        // OPD bill and treatment lines hold a head, and so does a patient in bed; discharged
        // admissions and consultations keep its name.
        m.inUse = {{QStringLiteral("SELECT 1 FROM Inventory WHERE MasterPlanID = ? LIMIT 1"), used},
                   {usedByAdmittedSql(QStringLiteral("ServiceID")), usedByAdmittedMessage(QStringLiteral("This package"))}};
        return m;
    }();
    return s;
}

// The amount and the account are both settled before saveMasterRow is reached, so a refused
// account leaves the head as it was.
qint64 saveServiceHead(Database& db, const HeldRow& row, const QString& name, const RowPick& accountPick, const QString& charges) {
    const qint64 id = row.id;
    const double price = typedAmount(charges, QStringLiteral("Charges"), QStringLiteral("txtCharges"));
    qint64 accountId = 0;
    QString account;
    // Only the name decides: a pick with a blank name stores 0 and empty text, even over an
    // account the head had before.
    if (!accountPick.name.isEmpty()) {
        const std::optional<NamedRow> a = pickedRow(db, accountNames(), accountPick, accountRows(), QStringLiteral("cboAccountName"));
        if (!a) throw MasterRefused(QStringLiteral("Select Account Name"), {}, Refused::Information, QStringLiteral("cboAccountName"));
        // Key and name are taken from the same found row, so ON1 and OT1 describe one account.
        accountId = a->key;
        account = a->name;
    }
    return saveMasterRow(db, serviceHeadShape(), row, name,
                         {{QStringLiteral("Price"), price}, {QStringLiteral("ON1"), accountId}, {QStringLiteral("OT1"), account}});
}

void checkServiceHeadDeletable(Database& db, qint64 id) { checkMasterDeletable(db, serviceHeadShape(), id); }
// Admissions and consultations keep the head's name as they show it, but not its key (released by
// the delete): a head added later takes the key again, and its renames must not reach them.
void deleteServiceHead(Database& db, const HeldRow& row) { deleteMasterRow(db, serviceHeadShape(), row); }

std::optional<ServiceHeadRow> loadServiceHead(Database& db, qint64 id) {
    Recordset rs = db.query(QStringLiteral("SELECT * FROM ServiceHead WHERE ServiceHeadID = ?"), {id});
    if (!rs.next()) return std::nullopt;
    return readHead(rs);
}

std::vector<ServiceHeadRow> serviceHeadList(Database& db) {
    // The key breaks ties, so heads whose names differ only in letter case keep a fixed order.
    Recordset rs = db.query(QStringLiteral("SELECT * FROM ServiceHead ORDER BY ServiceHeadName COLLATE NOCASE, ServiceHeadID"));
    std::vector<ServiceHeadRow> out;
    while (rs.next()) out.push_back(readHead(rs));
    return out;
}

NameLookup serviceHeadNames() { return {QStringLiteral("ServiceHead"), QStringLiteral("ServiceHeadID"), QStringLiteral("ServiceHeadName")}; }

std::optional<ServiceHeadRow> findServiceHead(Database& db, const QString& name, const QString& focus) {
    return pickedServiceHead(db, {0, name}, focus);
}

// The lookup yields only key and name, so the row is read again by key to get the price and the
// income account.
std::optional<ServiceHeadRow> pickedServiceHead(Database& db, const RowPick& pick, const QString& focus) {
    const std::optional<NamedRow> found =
        pickedRow(db, serviceHeadNames(), pick,
                  {QStringLiteral("service head"), QStringLiteral("service heads")}, focus);
    return found ? loadServiceHead(db, found->key) : std::nullopt;
}

// Unlike pickedServiceHead, a picked row is loaded by key with no check of its name, so a renamed
// head still shows its rate and a deleted one gives nullopt.
std::optional<ServiceHeadRow> shownServiceHead(Database& db, const RowPick& pick, const QString& focus) {
    if (pick.picked()) return loadServiceHead(db, pick.id);
    return findServiceHead(db, pick.name, focus);
}

// Callers must keep the two empty results apart: nullopt means no matching line or voucher was
// found, while 0 means it was found but has no account.
std::optional<qint64> storedIncomeAccount(Database& db, HeadLineOf of, qint64 documentId, const QString& name, int nth) {
    if (of == HeadLineOf::ConsultationService) {
        // The stored name letter for letter, as the line kept it.
        Recordset rs = db.query(QStringLiteral("SELECT ItemName, IFNULL(TransactionAccountID, 0) FROM \"Transaction\" WHERE VoucherID = ?"
                                               " AND IFNULL(ItemId, 0) = 0 ORDER BY rowid"),
                                {documentId});
        // The countdown runs only on lines whose name matches, because && stops early. With stored
        // lines A, B, A and nth 1, the first A lowers nth to 0, B leaves it alone, and the second
        // A is returned.
        while (rs.next())
            if (rs.text(0) == name && nth-- == 0) return rs.integer(1);
        return std::nullopt;
    }
    // The outer query finds the patient's admission voucher, and the inner one takes its first
    // ledger row that is neither a debit nor the patient's own. The outer row comes back even when
    // the inner query finds nothing, which is what separates 0 from nullopt.
    Recordset rs = db.query(QStringLiteral("SELECT (SELECT l.AccountID FROM Ledger l WHERE l.VoucherID = v.VoucherID AND NOT %2"
                                           " AND l.AccountID <> v.PartyID ORDER BY l.rowid LIMIT 1)"
                                           " FROM Account a JOIN Voucher v ON v.VoucherID = a.%1 AND v.TransactionType = 'Admission'"
                                           " AND v.PartyID = a.AccountID WHERE a.AccountID = ?")
                                .arg(voucherColumns::admittedPatient::Admission, debitSideSql(QStringLiteral("l.DC"))),
                            {documentId});
    if (!rs.next()) return std::nullopt;
    // A null here means the voucher exists but has no such ledger row.
    return rs.isNull(0) ? 0 : rs.integer(0);
}

} // namespace vantrel
