/*
 * Builds an in-patient fixture by playing out stays one after another through the program's own
 * save functions. Each stay runs admission, treatment bills, balance, discharge, and is finished
 * before the next begins; the account name made from the admission ties these steps together.
 * Accounts and masters come first because the stays name them. The file is written under a
 * building name and takes its final name only once it is filled and closed.
 */
#include "IpdYear.h"

#include "accounts/BillSundries.h"
#include "clinic/Doctors.h"
#include "clinic/ServiceHeads.h"
#include "clinic/Wards.h"
#include "company/SchemaCatalogue.h"
#include "ipd/Admission.h"
#include "ipd/Discharge.h"
#include "ipd/Treatment.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>

namespace vantrel::bench {

namespace {

// Raise whenever the rows written here change, so a stale file is not reused.
constexpr int FixtureVersion = 1;

} // namespace

// The financial year is fixed at 1 April 2025 to 31 March 2026, so days must not exceed 365: a
// stay admitted later would get a discharge date before its admission.
void writeIpdYear(Database& db, int days) {
    const QDate end = IpdYearStart.addYears(1).addDays(-1);
    db.exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES (?, ?)"), {IpdYearStart, end});
    const qint64 income = db.nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
    // Name and group id as text; the id is converted for both the column and the lookup of the
    // group's name.
    const char* accounts[][2] = {{"IPD Income", "25"}, {"Lab Income", "25"}, {"Card Bank", "28"}, {"Nurse Mary", "99"}};
    for (int i = 0; i < 4; ++i)
        db.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName) VALUES (?, ?, ?,"
                               " (SELECT AccountsGroupName FROM AccountsGroup WHERE AccountsGroupID = ?))"),
                {income + i, QLatin1String(accounts[i][0]), QLatin1String(accounts[i][1]).toInt(), QLatin1String(accounts[i][1]).toInt()});
    saveWard(db, HeldRow(), QStringLiteral("General"));
    for (int b = 1; b <= 20; ++b) saveBed(db, HeldRow(), QStringLiteral("B-%1").arg(b));
    saveDoctor(db, HeldRow(), DoctorEntry{QStringLiteral("Dr. Rao"), QStringLiteral("MD"), {}, {}, {}, {}, {}, {}});
    // The accounts must already be there: the service heads refer to them by name, with 0 as the
    // id.
    saveServiceHead(db, HeldRow(), QStringLiteral("Delivery"), RowPick{0, QStringLiteral("IPD Income")}, QStringLiteral("15000"));
    saveServiceHead(db, HeldRow(), QStringLiteral("Dressing"), RowPick{0, QStringLiteral("IPD Income")}, QStringLiteral("200"));
    saveServiceHead(db, HeldRow(), QStringLiteral("Lab Test"), RowPick{0, QStringLiteral("Lab Income")}, QStringLiteral("350"));
    BillSundryEntry rent;
    rent.name = QStringLiteral("Room Rent");
    rent.account.name = QStringLiteral("Party Interest Received");
    saveBillSundry(db, HeldRow(), rent);

    const LoginUser user{QStringLiteral("admin"), QStringLiteral("1"), {}};
    // One transaction holds all the stays, so a failure part way leaves none of them, though the
    // masters above stay.
    Transaction t(db);
    int regd = 0;
    for (int day = 0; day < days; ++day) {
        for (int n = 0; n < IpdAdmissionsPerDay; ++n) {
            const QDate admitted = IpdYearStart.addDays(day);
            AdmissionEntry e;
            e.date = admitted;
            e.time = QStringLiteral("10:00:00");
            e.regdNoText = QString::number(++regd);
            e.name = QStringLiteral("Patient %1").arg(regd);
            e.city = QStringLiteral("Pune");
            e.mobile = QStringLiteral("97%1").arg(regd, 8, 10, QLatin1Char('0'));
            e.doctor.name = QStringLiteral("Dr. Rao");
            e.ward = RowPick{0, QStringLiteral("General")};
            // Number 19 gets B-20 and number 20 gets B-1. At five admissions a day a bed comes
            // round again after 4 days, past the 3 days of a stay.
            e.bed = RowPick{0, QStringLiteral("B-%1").arg(1 + regd % 20)};
            e.treatmentBy.name = QStringLiteral("Nurse Mary");
            e.package.name = QStringLiteral("Delivery");
            // The package's 15,000 less the advance of 5,000 leaves the balance of 10,000 set
            // below.
            e.amount = e.net = 15000;
            e.advance = 5000;
            e.balance = 10000;
            saveAdmission(db, e, user);
            // The bills, the account lookup and the discharge all find the patient by this text,
            // so it has to come from the same number and name as the admission.
            const QString patient = admissionAccountName(e.regdNoText, e.name);
            // Bills on the stay's days; a stay that would run past the year ends on its last day.
            const QDate out = std::min(admitted.addDays(IpdBillsPerStay), end);
            for (int b = 0; b < IpdBillsPerStay; ++b) {
                TreatmentBillInput bill;
                // Held to the discharge day: a patient admitted on 30 March is billed on the 30th,
                // the 31st and the 31st again.
                bill.date = std::min(admitted.addDays(b), out);
                bill.patientName = patient;
                BillLine dressing, lab;
                dressing.itemName = QStringLiteral("Dressing");
                // The dressings grow with each bill, 200, 400 and 600 before discount, and only
                // the third bill's dressing line carries a discount rate.
                dressing.qty = 1 + b;
                dressing.price = 200;
                lab.itemName = QStringLiteral("Lab Test");
                lab.qty = 1;
                lab.price = 350;
                bill.lines = {withDiscountRate(dressing, b == 2 ? 10 : 0), withDiscountRate(lab, 0)};
                if (b == 0) {
                    BillCharge c;
                    c.name = QStringLiteral("Room Rent");
                    c.type = QStringLiteral("+");
                    c.amount = 500;
                    bill.charges = {c};
                }
                saveTreatmentBill(db, bill, user);
            }
            // Dereferenced without a test, so the admission above must have been saved under
            // exactly this name.
            const auto accountId = findAdmittedPatient(db, patient)->accountId;
            DischargeInput d;
            d.date = out;
            d.time = QStringLiteral("12:00:00");
            d.slipNo = QString::number(regd);
            d.patientName = patient;
            // Read after the bills are saved and before the discharge, since the settlement below
            // is worked out from it.
            const PatientBalance bal = patientBalance(db, accountId);
            d.debit = bal.debit;
            d.credit = bal.credit;
            d.balance = bal.balance;
            d.discount = regd % 5 == 0 ? 100 : 0;
            d.pay.card1 = 1000;
            d.pay.card1Account = RowPick{0, QStringLiteral("Card Bank")};
            // Cash takes what the discount and the card leave, so the three add up to the balance:
            // 12,000 with a discount of 100 gives 10,900. A balance below the discount plus 1,000
            // would make it negative.
            d.pay.cash = bal.balance - d.discount - d.pay.card1;
            d.receipt = d.pay.total();
            // Gathered before the discharge is saved, which takes these lines as part of its
            // input.
            d.lines = runningBill(db, accountId);
            saveDischarge(db, d, user);
        }
    }
    t.commit();
    // Run after the commit, so the planner's statistics describe the full tables.
    db.execScript(QStringLiteral("ANALYZE"));
}

// Used both to create the file and to open it. A kept file is found by name alone, so a new key
// also needs a new FixtureVersion.
QString ipdYearKey() { return QStringLiteral("bench-ipd"); }

QString ipdYearFile() {
    const QString dir = QDir::temp().filePath(QStringLiteral("vantrel-bench"));
    QDir().mkpath(dir);
    const QString file = QDir(dir).filePath(QStringLiteral("ipd-year-v%1.mdb").arg(FixtureVersion));
    if (QFile::exists(file)) return file;
    const QString building = file + QStringLiteral(".part");
    // Clears what a stopped run left, so creation starts from no file.
    QFile::remove(building);
    createDatabase(building, ipdYearKey(), DbKind::Company);
    {
        Database db = Database::open(building, ipdYearKey());
        writeIpdYear(db);
        db.close();
    }
    // Comes last, after the database is closed, so the name tested above never stands for a
    // half-written year.
    QFile::rename(building, file);
    return file;
}

} // namespace vantrel::bench
