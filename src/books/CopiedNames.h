#pragma once
// Names the documents copy onto their Voucher and Ledger rows at the save (a line's group and the
// head above it, a visit's doctor, a bill's series, an admission's service and patient), kept in step
// when the master is renamed or moved. Each routine rewrites only the copies, and only inside the
// transaction that changes the master: called outside one it refuses (CopiedNamesOutsideSave) and
// writes nothing, so a copy never changes without its master.

#include "platform/Database.h"
#include "platform/Errors.h"

#include <QString>

namespace vantrel {

// A rewrite of copies asked for outside the master's transaction: a fault of the program.
class CopiedNamesOutsideSave : public Error {
public:
    explicit CopiedNamesOutsideSave(const QString& routine)
        : Error(0, QStringLiteral("%1 rewrites copied names only inside the master's save").arg(routine)) {}
};

// Ledger lines: AccountsGroupName of the group's own lines, UnderGroupName of the lines under it.
void keepGroupOnLines(Database& db, qint64 groupId, const QString& name);
// Ledger lines of the group's accounts roll up under `headId`/`headName` (the group moved).
void keepHeadOnLines(Database& db, qint64 groupId, qint64 headId, const QString& headName);
// Voucher rows: DoctorName of the doctor's documents; and the patients' rows as keepAccountOnPatients.
void keepDoctorOnVouchers(Database& db, qint64 doctorId, const QString& name);
// Patients' accounts (admissions): DoctorName and PayeeName of the doctor and treating staff they name.
void keepAccountOnPatients(Database& db, qint64 accountId, const QString& name);
// Documents of older files that name their doctor (DoctorName) with no DoctorID: each is given the id
// of the one doctor (accounts of group `doctorsGroup`) of that name by the name rule, the one spelt
// as given first; a name of no doctor, or of several, is left as it is. Whether any such row is
// waiting, and the fill (the rows given an id). Once given, the id holds through renames.
bool doctorIdsWaiting(Database& db, qint64 doctorsGroup);
int fillDoctorIds(Database& db, qint64 doctorsGroup);
// Voucher rows: SaleTypeName of the series' documents.
void keepSeriesOnVouchers(Database& db, qint64 seriesId, const QString& name);
// Voucher rows: ItemName of the admissions of the service head.
void keepServiceOnAdmissions(Database& db, qint64 serviceId, const QString& name);
// Voucher rows: AccountName of the account's documents, but `exceptVoucherId` (the one being saved,
// which writes its own).
void keepNameOnVouchers(Database& db, qint64 accountId, const QString& name, qint64 exceptVoucherId = 0);

} // namespace vantrel
