// Restores and roll-overs killed at any moment: the next start leaves no copy and no half-made year
// behind, and the company is always the one before or the one after. VANTREL_KILLS sets how many
// kills each loop makes, as for the other kill loops (a few by default).
#include "CompanyFixture.h"
#include "KillLoop.h"

#include "admin/Snapshot.h"
#include "company/CompanyRestore.h"
#include "company/FinancialYearRollover.h"
#include "platform/ProgramHome.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QThread>

#include <csignal>
#include <cstdio>

using namespace vantrel;

namespace {

const char* const kHome = "VANTREL_KILLED_HOME";
const char* const kJob = "VANTREL_KILLED_JOB";

QString companyFolderIn(const QString& home) { return home + QStringLiteral("/Data/Data 1"); }
QString backupIn(const QString& home, int which) { return home + QStringLiteral("/backup-%1.zip").arg(which); }

// The vouchers of a company file, as "first-last:count".
QString voucherSpan(Database& db) {
    Recordset rs = db.query(QStringLiteral("SELECT MIN(VoucherID) AS a, MAX(VoucherID) AS b, COUNT(*) AS n FROM Voucher"));
    rs.next();
    return QStringLiteral("%1-%2:%3").arg(rs.text(QStringLiteral("a")), rs.text(QStringLiteral("b")), rs.text(QStringLiteral("n")));
}

} // namespace

// The other process: restores the two backups in turn, or rolls the company over again and again,
// until it is killed. Skipped unless a kill loop starts it.
TEST(KilledWork, RunsUntilKilled) {
    const QString home = qEnvironmentVariable(kHome);
    if (home.isEmpty()) GTEST_SKIP() << "started only by the kill loops";
    ProgramHome::set(home);
    RegisterDb = Database::open(home + QStringLiteral("/Rirurizur12.mdb"), commonDbPassword());
    RegisterDb.setBusyTimeout(30000);
    const bool restore = qEnvironmentVariable(kJob) == QLatin1String("restore");
    std::printf("ready\n");
    std::fflush(stdout);
    for (int i = 0;; ++i) {
        if (restore) {
            restoreCompany(companyFolderIn(home), readBackup(backupIn(home, i % 2), companyFolderIn(home)));
        } else {
            rollOverFinancialYear(RegisterDb, PackageDb, companyFolderIn(home), QDate(2025, 4, 1), QDate(2026, 3, 31));
        }
    }
}

class KilledWorkTest : public CompanyHomeTest {
protected:
    void SetUp() override {
        CompanyHomeTest::SetUp();
        Database db = placeCompany(companyFolderIn(home.path()), QStringLiteral("Kill Co"));
        RegisterDb.exec(QStringLiteral("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (1, 'Kill Co', 'Data/Data 1')"));
        db.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, OpBal, DC) VALUES (900, 'Cash', 11, 500, 'D')"));
        // Two backups of different contents, large enough that a restore takes a while.
        for (int which = 0; which < 2; ++which) {
            db.exec(QStringLiteral("DELETE FROM Voucher"));
            Transaction t(db);
            const int first = which == 0 ? 1 : 10001;
            const int n = which == 0 ? 3000 : 2000;
            for (int id = first; id < first + n; ++id)
                db.exec(QStringLiteral("INSERT INTO Voucher (VoucherID, EntryDate, TotalAmount, LongNarration) VALUES (?, '2024-05-01', ?, ?)"),
                        {id, id, QString(200, QLatin1Char('a' + id % 26))});
            t.commit();
            spans << voucherSpan(db);
            db.close();
            takeSnapshot({companyDatabaseFile(companyFolderIn(home.path())), commonDbPassword(), backupIn(home.path(), which),
                          CompanyDatabaseName, {}});
            db = openCompanyFolder(companyFolderIn(home.path()));
        }
    }

    // Starts the other process on `job`, kills it after `delayMs` of work, and waits for its end.
    void killAfter(const char* job, int delayMs) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kHome), home.path());
        env.insert(QString::fromLatin1(kJob), QString::fromLatin1(job));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=KilledWork.RunsUntilKilled")});
        bool ready = false;
        while (!ready && (child.canReadLine() || child.waitForReadyRead(30000))) ready = child.readLine().startsWith("ready");
        ASSERT_TRUE(ready) << child.readAllStandardError().toStdString();
        QThread::msleep(static_cast<unsigned long>(delayMs));
        ASSERT_EQ(child.state(), QProcess::Running) << child.readAllStandardError().toStdString();
        ::kill(pid_t(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(30000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
    }
    // Spread over the length of a few runs of the work, never the same twice in a row.
    static int delayFor(int kill, int spanMs) { return (kill * 7919 + 13) % spanMs; }

    QStringList spans;
};

TEST_F(KilledWorkTest, AKilledRestoreLeavesTheCompanyWholeAndItsCopyGoesAtTheNextStart) {
    const QString folder = companyFolderIn(home.path());
    const QStringList whole = spans;
    const int kills = killloop::rounds();
    int leftByKills = 0, leftAfterStart = 0, losses = 0;
    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE(k);
        killAfter("restore", delayFor(k, 600));
        if (HasFatalFailure()) return;
        if (!QDir(folder).entryList({QStringLiteral("restore-*")}, QDir::Files | QDir::Hidden).isEmpty()) ++leftByKills;
        removeAbandonedRestores(RegisterDb);  // what the next start does
        const QStringList left = QDir(folder).entryList({QStringLiteral("restore-*")}, QDir::Files | QDir::Hidden);
        EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
        leftAfterStart += left.isEmpty() ? 0 : 1;
        try {
            Database db = openCompanyFolder(folder);
            const QString span = voucherSpan(db);
            EXPECT_TRUE(whole.contains(span)) << span.toStdString();
            if (!whole.contains(span)) ++losses;
        } catch (const DbError& e) {
            ADD_FAILURE() << e.message().toStdString();
            ++losses;
        }
    }
    std::printf("restore: %d kills, %d left a copy, %d copies after the next start, %d losses\n", kills, leftByKills, leftAfterStart,
                losses);
}

TEST_F(KilledWorkTest, AKilledRollOverLeavesNoUnregisteredYearAfterTheNextStartAndNothingElseGoes) {
    const QString root = dataRoot();
    // A folder of the user's own that no roll-over made.
    QDir().mkpath(root + QStringLiteral("/Data 50"));
    QFile note(root + QStringLiteral("/Data 50/notes.txt"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.close();
    auto registeredFolders = [&] {
        QSet<QString> out;
        Recordset rs = RegisterDb.query(QStringLiteral("SELECT path FROM Company"));
        while (rs.next()) out.insert(resolveStoredPath(rs.text(QStringLiteral("path"))));
        return out;
    };
    auto strays = [&] {
        QStringList out;
        const QSet<QString> known = registeredFolders();
        for (const QString& name : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
            if (name != QLatin1String("Data 50") && !known.contains(root + QLatin1Char('/') + name)) out << name;
        for (const QString& name : QDir(root).entryList(QDir::Files | QDir::Hidden)) out << name;
        return out;
    };
    const int kills = killloop::rounds();
    int leftByKills = 0, leftAfterStart = 0, losses = 0;
    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE(k);
        killAfter("rollover", delayFor(k, 900));
        if (HasFatalFailure()) return;
        if (!strays().isEmpty()) ++leftByKills;
        removeAbandonedYears(RegisterDb);  // what the next start does
        const QStringList left = strays();
        EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('|')).toStdString();
        leftAfterStart += left.isEmpty() ? 0 : 1;
        // Every registered year is whole: its file opens, checked, with the new year and the masters.
        for (const QString& folder : registeredFolders()) {
            try {
                Database db = openCompanyFolder(folder);
                const bool newYear = folder != companyFolderIn(home.path());
                const QString year = db.scalar(QStringLiteral("SELECT StartDate || ' ' || EndDate FROM FinancialYear")).toString();
                const bool whole = db.scalar(QStringLiteral("SELECT OpBal FROM Account WHERE AccountID = 900")).toDouble() == 500 &&
                                   (!newYear || year == QLatin1String("2025-04-01 2026-03-31")) &&
                                   QDir(folder).entryList({QStringLiteral(".new-year-*")}, QDir::Files | QDir::Hidden).isEmpty();
                EXPECT_TRUE(whole) << folder.toStdString() << " " << year.toStdString();
                if (!whole) ++losses;
            } catch (const DbError& e) {
                ADD_FAILURE() << folder.toStdString() << ": " << e.message().toStdString();
                ++losses;
            }
        }
    }
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/Data 50/notes.txt")));
    std::printf("roll-over: %d kills, %d left a year unregistered, %d after the next start, %d losses, %lld years registered\n", kills,
                leftByKills, leftAfterStart, losses, RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Company")).toLongLong());
}
