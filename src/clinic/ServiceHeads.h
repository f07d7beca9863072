#pragma once
// Service heads: priced charges (consultation services, treatment charges, admission packages) with
// the income account a document credits for them.

#include "clinic/ClinicMaster.h"

#include <optional>

namespace vantrel {

struct ServiceHeadRow {
    qint64 id = 0;
    QString name;
    double price = 0;
    qint64 accountId = 0;  // ON1: the income account
    QString accountName;   // OT1
};

const MasterShape& serviceHeadShape();

// id 0 adds a head; otherwise changes it in place and renames it in admitted patients' packages, bill
// lines, admission vouchers and consultation service lines (all by key). `account` blank stores no
// account; a name that no account has is refused, and so is a pick renamed or deleted since (pickedRow).
qint64 saveServiceHead(Database& db, const HeldRow& row, const QString& name, const RowPick& account, const QString& charges);
// Refused while an OPD or treatment bill line, an admission or a consultation names the head.
void checkServiceHeadDeletable(Database& db, qint64 id);
void deleteServiceHead(Database& db, const HeldRow& row);
std::optional<ServiceHeadRow> loadServiceHead(Database& db, qint64 id);

// Every head by name, with price and income account: the consultation, bill and admission screens'
// service lists; a chosen line's rate is `price`, its income account `accountId`/`accountName`.
//   for (const ServiceHeadRow& s : serviceHeadList(CompanyDb)) cboServiceName->addItem(s.name, s.id);
std::vector<ServiceHeadRow> serviceHeadList(Database& db);
// Where a head's name is looked up (books/MasterChecks.h pickedRow, keptPick).
NameLookup serviceHeadNames();
// The one head the name names (namedRow); several are refused in words, naming `focus`.
std::optional<ServiceHeadRow> findServiceHead(Database& db, const QString& name, const QString& focus = {});
// The head a line's pick means (books/MasterChecks.h pickedRow): the one picked while it bears the
// name picked under, refused in words once renamed or deleted; typed text as findServiceHead.
std::optional<ServiceHeadRow> pickedServiceHead(Database& db, const RowPick& pick, const QString& focus = {});
// The head a list shows, for what the screen fills beside it (its rate): the row picked as it is now,
// typed text the one of that name.
std::optional<ServiceHeadRow> shownServiceHead(Database& db, const RowPick& pick, const QString& focus = {});

// A document's line of a head deleted since, kept as stored (books/MasterChecks.h keptReleased), posts
// where the stored document posted it, read from its own rows: the head's account is gone with it.
// An admission's package (`documentId` the patient's account): the account the admission voucher
// credits besides the patient, 0 for none; nullopt when that voucher is in another year's books. A
// consultation's service line (`documentId` its voucher): the account its `nth` stored line (0: the
// first, in the order stored) of `name` with no head posted to, each line its own; nullopt when there
// is none.
enum class HeadLineOf { AdmissionPackage, ConsultationService };
std::optional<qint64> storedIncomeAccount(Database& db, HeadLineOf of, qint64 documentId, const QString& name = {}, int nth = 0);

} // namespace vantrel
