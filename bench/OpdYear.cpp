#include "OpdYear.h"
#include "ClinicYear.h"

#include "accounts/BillSundries.h"
#include "clinic/Doctors.h"
#include "clinic/Series.h"
#include "clinic/ServiceHeads.h"
#include "company/SchemaCatalogue.h"
#include "opd/OpdBill.h"
#include "opd/OpdVisit.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <algorithm>

namespace vantrel::bench {

namespace {

// Raise whenever the rows written here change, so a stale file is not reused.
constexpr int FixtureVersion = 8;  // 2: every fourth visit goes on to an OPD bill; 3: bill lines indexed by kind and date; 4: in the register's order;
                                   // 5: searched columns indexed by their folded text; 6: today's page size; 7: the OPD number's index; 8: the folded text by the names rule

// The services and other charges of the OPD bills; named apart from the heads later documents add.
struct BillMasters {
    QStringList services{QStringLiteral("ECG"), QStringLiteral("Injection"), QStringLiteral("X-Ray"), QStringLiteral("Nebulization")};
    QStringList rates{QStringLiteral("300"), QStringLiteral("50"), QStringLiteral("450"), QStringLiteral("150")};
    QString addCharge = QStringLiteral("Service Charge");
    QString lessCharge = QStringLiteral("Concession");
};

void writeBillMasters(Database& db, const BillMasters& m) {
    for (int i = 0; i < m.services.size(); ++i) saveServiceHead(db, HeldRow(), m.services[i], RowPick{0, QStringLiteral("OPD Income")}, m.rates[i]);
    BillSundryEntry plus;
    plus.name = m.addCharge;
    plus.account.name = QStringLiteral("Party Interest Received");
    saveBillSundry(db, HeldRow(), plus);
    BillSundryEntry less;
    less.name = m.lessCharge;
    less.account.name = QStringLiteral("Discount");
    less.additive = false;
    saveBillSundry(db, HeldRow(), less);
}

// The bill of the visit just saved: same day, series, doctor and patient; 1 to 4 service lines,
// cash or bank, some lines discounted, some bills with an added or a deducted charge.
OpdBillInput billOf(const OpdVisit& v, const SavedVisit& saved, int bill, const BillMasters& m) {
    OpdBillInput in;
    in.date = v.date;
    in.vchNo = bill + 1;  // numbered here: the year is written in order, one desk
    in.series = v.series;
    in.doctorName = v.doctorName;
    in.patientId = saved.patientId1;
    in.patientName = v.patientName;
    in.age = v.age;
    in.paymentMode = bill % 3 == 0 ? QStringLiteral("City Bank") : QStringLiteral("Cash");
    for (int l = 0; l <= bill % 4; ++l) {
        const int s = (bill + l) % m.services.size();
        BillLine line;
        line.itemName = m.services[s];
        line.qty = 1 + (bill + l) % 2;
        line.price = m.rates[s].toDouble();
        in.lines.push_back(withDiscountRate(line, l == 0 && bill % 5 == 0 ? 10 : 0));
    }
    if (bill % 6 == 0) in.charges.push_back(BillCharge{0, m.addCharge, {}, 20, 0, {}});
    if (bill % 10 == 0) in.charges.push_back(BillCharge{0, m.lessCharge, {}, 30, 0, {}});
    return in;
}

} // namespace

void writeOpdYear(Database& db, int days) {
    // More than a year's days go into one longer financial year, so the writing is measured at any size.
    db.exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES (?, ?)"),
            {OpdYearStart, std::max(OpdYearStart.addYears(1), OpdYearStart.addDays(days)).addDays(-1)});
    const qint64 income = db.nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
    db.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName)"
                           " VALUES (?, 'OPD Income', 25, (SELECT AccountsGroupName FROM AccountsGroup WHERE AccountsGroupID = 25))"),
            {income});
    const qint64 bank = income + 1;
    db.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName)"
                           " VALUES (?, 'City Bank', 12, (SELECT AccountsGroupName FROM AccountsGroup WHERE AccountsGroupID = 12))"),
            {bank});
    const QStringList series = {QStringLiteral("General"), QStringLiteral("Special"), QStringLiteral("Emergency")};
    const QStringList charges = {QStringLiteral("200"), QStringLiteral("500"), QStringLiteral("800")};
    for (int i = 0; i < series.size(); ++i)
        saveSeries(db, HeldRow(), SeriesEntry{series[i], RowPick{0, QStringLiteral("OPD Income")}, charges[i], true, false});
    QStringList doctors;
    for (int i = 1; i <= 10; ++i) {
        doctors << QStringLiteral("Dr. Doctor %1").arg(i);
        saveDoctor(db, HeldRow(), DoctorEntry{doctors.last(), QStringLiteral("MBBS"), {}, {}, {}, {}, {}, {}});
    }
    const BillMasters masters;
    writeBillMasters(db, masters);
    int bills = 0;
    const LoginUser user{QStringLiteral("admin"), QStringLiteral("1"), {}};
    Transaction t(db);
    for (int day = 0; day < days; ++day) {
        for (int n = 0; n < OpdVisitsPerDay; ++n) {
            const int k = day * OpdVisitsPerDay + n;
            OpdVisit v;
            v.date = OpdYearStart.addDays(day);
            v.series = RowPick{0, series[k % 3]};
            v.doctorName = doctors[k % 10];
            v.paymentMode = k % 4 == 0 ? QStringLiteral("City Bank") : QStringLiteral("Cash");
            v.patientName = QStringLiteral("Patient %1").arg(k % 20000);
            v.mobile = QStringLiteral("98%1").arg(k % 20000, 8, 10, QLatin1Char('0'));
            v.city = QStringLiteral("Pune");
            v.age = QString::number(1 + k % 90);
            v.fee = charges[k % 3];
            v.discount = k % 7 == 0 ? QStringLiteral("50") : QString();
            v.takeNumbers = true;
            // Returning patients from the second lap of names on.
            v.takePatientId = k < 20000;
            if (!v.takePatientId) {
                v.patientId = k % 20000 + 1;
                v.patientId1 = QString::number(v.patientId);
            }
            const SavedVisit saved = saveOpdVisit(db, v, user);
            if (k % OpdBilledEvery == OpdBilledEvery - 1) saveOpdBill(db, billOf(v, saved, bills++, masters), user);
        }
    }
    t.commit();
    db.execScript(QStringLiteral("ANALYZE"));
}

QString opdYearKey() { return QStringLiteral("bench-opd"); }

QString opdYearFile() {
    const QString dir = QDir::temp().filePath(QStringLiteral("vantrel-bench"));
    QDir().mkpath(dir);
    const QString file = QDir(dir).filePath(QStringLiteral("opd-year-v%1.mdb").arg(FixtureVersion));
    if (QFile::exists(file)) return file;
    // A name of its own: the temp folder is shared, and two runs may build the year at once.
    const QString building = QDir(dir).filePath(QStringLiteral("building-%1.mdb").arg(QUuid::createUuid().toString(QUuid::Id128)));
    createDatabase(building, opdYearKey(), DbKind::Company);
    {
        Database db = Database::open(building, opdYearKey());
        writeOpdYear(db);
        db.close();
    }
    if (!QFile::rename(building, file)) QFile::remove(building);
    return file;
}

} // namespace vantrel::bench
