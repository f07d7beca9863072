/*
 * Rewrites the names that Voucher, Ledger and patients' Account rows copy from their masters. The
 * keep routines check through requireSave that a transaction is open, then update by the id stored
 * beside the copy, so a row holding a name without an id is not reached. For doctors,
 * doctorIdsWaiting and fillDoctorIds supply the missing ids: they share one name match and one row
 * filter, so the rows the first reports are the rows the second fills.
 */
#include "books/CopiedNames.h"

#include "platform/Names.h"

namespace vantrel {

namespace {

void requireSave(Database& db, const char* routine) {
    // Only an open transaction is checked, not what it changes: the caller must write the master
    // in that same transaction.
    if (!db.inTransaction()) throw CopiedNamesOutsideSave(QString::fromLatin1(routine));
}

} // namespace

void keepGroupOnLines(Database& db, qint64 groupId, const QString& name) {
    requireSave(db, "keepGroupOnLines");
    db.exec(QStringLiteral("UPDATE Ledger SET AccountsGroupName = ? WHERE AccountsGroupID = ?"), {name, groupId});
    // A group can be the direct group of some lines and the head of others, so both id columns are
    // searched.
    db.exec(QStringLiteral("UPDATE Ledger SET UnderGroupName = ? WHERE UnderGroupID = ?"), {name, groupId});
}

void keepHeadOnLines(Database& db, qint64 groupId, qint64 headId, const QString& headName) {
    requireSave(db, "keepHeadOnLines");
    db.exec(QStringLiteral("UPDATE Ledger SET UnderGroupID = ?, UnderGroupName = ? WHERE AccountsGroupID = ?"), {headId, headName, groupId});
}

void keepDoctorOnVouchers(Database& db, qint64 doctorId, const QString& name) {
    requireSave(db, "keepDoctorOnVouchers");
    db.exec(QStringLiteral("UPDATE Voucher SET DoctorName = ? WHERE DoctorID = ?"), {name, doctorId});
    keepAccountOnPatients(db, doctorId, name);
}

void keepAccountOnPatients(Database& db, qint64 accountId, const QString& name) {
    requireSave(db, "keepAccountOnPatients");
    // One account may be the doctor of some patients and the payee of others, so each name goes by
    // its own id.
    db.exec(QStringLiteral("UPDATE Account SET DoctorName = ? WHERE DoctorID = ? AND AccountsGroupID = 56"), {name, accountId});
    db.exec(QStringLiteral("UPDATE Account SET PayeeName = ? WHERE PayeeID = ? AND AccountsGroupID = 56"), {name, accountId});
}

namespace {

// The one doctor a row's DoctorName names: spelt as given, else the only one by the rule.
NameCondition doctorOfRow(qint64 doctorsGroup) {
    return keyNamedBy({QStringLiteral("Account"), QStringLiteral("AccountID"), QStringLiteral("AccountName"), QStringLiteral("AccountsGroupID = ?"),
                       {doctorsGroup}},
                      QStringLiteral("Voucher.DoctorName"));
}

const QString kWithoutDoctorId = QStringLiteral("IFNULL(DoctorID, 0) = 0 AND IFNULL(DoctorName, '') <> ''");

} // namespace

bool doctorIdsWaiting(Database& db, qint64 doctorsGroup) {
    const NameCondition doctor = doctorOfRow(doctorsGroup);
    return db.scalar(QStringLiteral("SELECT 1 FROM Voucher WHERE %1 AND %2 IS NOT NULL LIMIT 1").arg(kWithoutDoctorId, doctor.sql), doctor.params)
        .isValid();
}

int fillDoctorIds(Database& db, qint64 doctorsGroup) {
    const NameCondition doctor = doctorOfRow(doctorsGroup);
    // The match appears twice in the statement below, as the value and as the test, so its
    // parameters are bound twice.
    Params p = doctor.params;
    p.insert(p.end(), doctor.params.begin(), doctor.params.end());
    // The IS NOT NULL test keeps rows without a single matching doctor out of the update and out
    // of the count.
    return db.exec(QStringLiteral("UPDATE Voucher SET DoctorID = %1 WHERE %2 AND %1 IS NOT NULL").arg(doctor.sql, kWithoutDoctorId), p);
}

void keepSeriesOnVouchers(Database& db, qint64 seriesId, const QString& name) {
    requireSave(db, "keepSeriesOnVouchers");
    db.exec(QStringLiteral("UPDATE Voucher SET SaleTypeName = ? WHERE SaleTypeID = ?"), {name, seriesId});
}

void keepServiceOnAdmissions(Database& db, qint64 serviceId, const QString& name) {
    requireSave(db, "keepServiceOnAdmissions");
    db.exec(QStringLiteral("UPDATE Voucher SET ItemName = ? WHERE ItemId = ? AND TransactionType = 'Admission'"), {name, serviceId});
}

void keepNameOnVouchers(Database& db, qint64 accountId, const QString& name, qint64 exceptVoucherId) {
    requireSave(db, "keepNameOnVouchers");
    // The default 0 leaves out no document, as saved ids are above 0.
    db.exec(QStringLiteral("UPDATE Voucher SET AccountName = ? WHERE AccountID = ? AND VoucherID <> ?"), {name, accountId, exceptVoucherId});
}

} // namespace vantrel
