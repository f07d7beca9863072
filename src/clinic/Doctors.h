#pragma once
// Doctors (accounts of the doctors' group 55) and their doctor-wise fees and shares (PartyRates):
// the fee an OPD visit proposes and the share billing credits come from here.

#include "accounts/GroupAccounts.h"
#include "accounts/VoucherEntry.h"
#include "clinic/ClinicMaster.h"
#include "platform/RowPick.h"

#include <optional>

namespace vantrel {

struct DoctorEntry {
    QString name;
    QString degree;
    QString address;
    QString address2;
    QString city;
    QString email;
    QString contactNo;
    QString commission;  // "Comm. %" as typed; blank is 0
};

struct DoctorRow {
    qint64 id = 0;
    QString name;
    QString degree;
    QString address;
    QString address2;
    QString city;
    QString email;
    QString contactNo;
    double commission = 0;
};

const MasterShape& doctorShape();

// What a new doctor's row gets besides the shown columns: the master makes a debit account with the
// tag set; the doctor list's import leaves both to the table.
enum class NewDoctorColumns { Master, TableDefaults };

// id 0 adds a doctor under the next account key; otherwise changes the shown columns in place (the
// opening balance and whatever else the account master keeps survive) and renames the doctor in the
// documents and appointments that copy the name. A name any account has is refused in new mode.
qint64 saveDoctor(Database& db, const HeldRow& row, const DoctorEntry& entry, NewDoctorColumns extra = NewDoctorColumns::Master);
// Refused while the doctor has ledger rows, documents (visits and others) or a doctor-wise rate.
void checkDoctorDeletable(Database& db, qint64 id);
void deleteDoctor(Database& db, const HeldRow& row);
std::optional<DoctorRow> loadDoctor(Database& db, qint64 id);

// The doctors' pick-list, by name, with their account keys.
//   for (const IdName& d : doctorList(CompanyDb)) cboDoctorName->addItem(d.name, d.id);
std::vector<IdName> doctorList(Database& db);
// The one doctor the name names (namedRow: spelt as given, else the one by the rule); several are
// refused in words, naming `focus`.
std::optional<IdName> findDoctor(Database& db, const QString& name, const QString& focus = {});
// The doctor a document's pick means (books/MasterChecks.h pickedRow): the one picked while he bears
// the name picked under, refused in words once renamed or deleted; typed text (no pick) findDoctor's.
std::optional<IdName> pickedDoctor(Database& db, const RowPick& pick, const QString& focus = {});
// The doctor a document's box means (`voucherId` 0 for a new document). `box` is the doctor the box
// holds (picked from the list, or as the document saved him): a pick the box still shows is the doctor
// picked while he bears the name he was picked under, refused in words (AccountChangedElsewhere) once
// another desk renamed or deleted him; a doctor the box holds is his while the box shows his name.
// Else, while the box shows the name the document saved, the doctor it saved, however renamed since (a
// namesake made later takes nothing of his); else findDoctor.
std::optional<IdName> documentDoctor(Database& db, qint64 voucherId, const QString& name, const AccountPick& box,
                                     const QString& focus = {});
// The doctor list screen: doctors whose name, city and phone begin with what the three texts match as
// search patterns (patternStartCondition; letter case ignored), by name. An empty city or phone hides
// nobody: a doctor saved without them stays on the one screen that opens him.
std::vector<DoctorRow> doctorRows(Database& db, const QString& name = {}, const QString& city = {}, const QString& phone = {});

// ---- doctor-wise fees and shares -------------------------------------------------------------
struct DoctorRateRow {
    qint64 id = 0;  // ON1
    qint64 doctorId = 0;
    QString doctorName;
    qint64 seriesId = 0;
    QString seriesName;
    double fee = 0;    // SpecialRate; 0 = the series' own charges apply
    double share = 0;  // ON2: the doctor's fixed share per document
    HeldRow held;      // the row as it was read
};

// id 0 adds a rate row (next ON1); otherwise rewrites that row as it was loaded (books/HeldRows.h):
// one deleted or saved again meanwhile is refused, never written again. The doctor and the series
// are the rows picked (pickedDoctor, pickedSeries: refused in words once changed at another desk),
// typed text the one row of its name; the fee and share must be plain numbers, not negative.
qint64 saveDoctorRate(Database& db, const HeldRow& row, const RowPick& doctorPick, const RowPick& seriesPick, const QString& fee,
                      const QString& share);
// One gone deletes nothing; one whose key holds another row since it was read is refused.
void deleteDoctorRate(Database& db, const HeldRow& row);
std::vector<DoctorRateRow> doctorRates(Database& db);  // by doctor name
std::optional<DoctorRateRow> loadDoctorRate(Database& db, qint64 id);

// The fee a new OPD visit proposes for a doctor under a series: the doctor's own fee for that series
// when one is set and not 0 (the earliest such row), else the series' charges (0 for no series).
//   txtAmount->setText(QString::number(proposedVisitFee(CompanyDb, doctorId, seriesId)));
double proposedVisitFee(Database& db, qint64 doctorId, qint64 seriesId);
// The doctor's fixed share per document, matched by the doctor's key (a renamed doctor keeps it):
// the rate row for the series when there is one, else the doctor's first rate row; nullopt for none.
std::optional<double> doctorShare(Database& db, qint64 doctorId, qint64 seriesId = 0);

} // namespace vantrel
