#include "OpdYear.h"

#include "clinic/Doctors.h"
#include "clinic/Series.h"
#include "company/SchemaCatalogue.h"
#include "opd/OpdVisit.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>

namespace vantrel::bench {

namespace {

// Raise whenever the rows written here change, so a stale file is not reused.
constexpr int FixtureVersion = 1;

void writeYear(Database& db) {
    db.exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES (?, ?)"),
            {OpdYearStart, OpdYearStart.addYears(1).addDays(-1)});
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
        saveSeries(db, 0, SeriesEntry{series[i], QStringLiteral("OPD Income"), charges[i], true, false});
    QStringList doctors;
    for (int i = 1; i <= 10; ++i) {
        doctors << QStringLiteral("Dr. Doctor %1").arg(i);
        saveDoctor(db, 0, DoctorEntry{doctors.last(), QStringLiteral("MBBS"), {}, {}, {}, {}, {}, {}});
    }
    const LoginUser user{QStringLiteral("admin"), QStringLiteral("1"), {}};
    Transaction t(db);
    for (int day = 0; day < OpdYearDays; ++day) {
        for (int n = 0; n < OpdVisitsPerDay; ++n) {
            const int k = day * OpdVisitsPerDay + n;
            OpdVisit v;
            v.date = OpdYearStart.addDays(day);
            v.seriesName = series[k % 3];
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
            saveOpdVisit(db, v, user);
        }
    }
    t.commit();
    db.execScript(QStringLiteral("ANALYZE"));
}

} // namespace

QString opdYearKey() { return QStringLiteral("bench-opd"); }

QString opdYearFile() {
    const QString dir = QDir::temp().filePath(QStringLiteral("vantrel-bench"));
    QDir().mkpath(dir);
    const QString file = QDir(dir).filePath(QStringLiteral("opd-year-v%1.mdb").arg(FixtureVersion));
    if (QFile::exists(file)) return file;
    const QString building = file + QStringLiteral(".part");
    QFile::remove(building);
    createDatabase(building, opdYearKey(), DbKind::Company);
    {
        Database db = Database::open(building, opdYearKey());
        writeYear(db);
        db.close();
    }
    QFile::rename(building, file);
    return file;
}

} // namespace vantrel::bench
