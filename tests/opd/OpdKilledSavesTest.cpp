// A desk killed while it saves visits one after another (new ones, and now and then a modification):
// at the next start every visit it reported saved is there as it was saved, the books hold, no
// number is taken twice, nothing is left beside the file, and the next start ends cleanly.
#include "Books.h"
#include "KillLoop.h"
#include "OpdFixture.h"

#include "common/Globals.h"
#include "opd/OpdVisit.h"
#include "platform/SharedFiles.h"

#include <QDir>

#include <cstdio>
#include <map>

using namespace vantrel;

namespace {

const char* const kKilledDeskDb = "VANTREL_KILLED_OPD_DB";
const char* const kStartDb = "VANTREL_START_OPD_DB";
const QString kKey = QStringLiteral("k");

OpdVisit deskVisit(int n) {
    OpdVisit v;
    v.date = QDate(2025, 6, 1 + n % 3);
    v.series = RowPick{0, n % 2 ? QStringLiteral("General") : QStringLiteral("Special")};
    v.doctorName = QStringLiteral("Dr. Rao");
    v.paymentMode = n % 5 ? QStringLiteral("Cash") : QStringLiteral("HDFC Bank");
    v.patientName = QStringLiteral("Killed desk patient %1").arg(n);
    v.fee = QString::number(100 + n % 400);
    v.takeNumbers = true;
    v.takePatientId = true;
    return v;
}

// The killed desk: saves until it is killed, saying after each commit what it saved ("new <id>
// <total>" or "mod <id> <total>"). Every tenth save raises the fee of an earlier visit by one.
TEST(OpdKilledDesk, SavesUntilKilled) {
    const QString path = qEnvironmentVariable(kKilledDeskDb);
    if (path.isEmpty()) GTEST_SKIP() << "started only by the kill loop";
    CompanyDb = openChecked(path, kKey);
    CompanyDb.setBusyTimeout(30000);
    const LoginUser user{QStringLiteral("desk"), QStringLiteral("1"), {}};
    std::vector<qint64> saved;
    for (int n = static_cast<int>(QDateTime::currentMSecsSinceEpoch() % 1000);; ++n) {
        if (n % 10 == 9 && !saved.empty()) {
            std::optional<OpdVisit> v = loadOpdVisit(CompanyDb, saved[static_cast<size_t>(n) % saved.size()]);
            ASSERT_TRUE(v);
            v->fee = QString::number(v->fee.toDouble() + 1);
            saveOpdVisit(CompanyDb, *v, user);
            std::printf("mod %lld %s\n", static_cast<long long>(v->voucherId), qPrintable(v->fee));
        } else {
            const OpdVisit v = deskVisit(n);
            const SavedVisit s = saveOpdVisit(CompanyDb, v, user);
            saved.push_back(s.voucherId);
            std::printf("new %lld %s\n", static_cast<long long>(s.voucherId), qPrintable(v.fee));
        }
        std::fflush(stdout);
    }
}

// The next start: the company opened as the program opens it, then the program's end.
TEST(OpdKilledDesk, StartsAgain) {
    const QString path = qEnvironmentVariable(kStartDb);
    if (path.isEmpty()) GTEST_SKIP() << "started only by the kill loop";
    CompanyDb = openChecked(path, kKey);
    EXPECT_EQ(CompanyDb.scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
}

class OpdKilledSavesTest : public OpdFixture {};

TEST_F(OpdKilledSavesTest, EveryVisitReportedSavedSurvivesAKill) {
    const QString path = db().path();
    const QDir folder = QFileInfo(path).dir();
    CompanyDb.close();
    std::map<qint64, double> reported;  // voucher -> the total last reported saved
    int kills = 0, news = 0, modifications = 0, losses = 0, leftovers = 0, crashes = 0;
    const int rounds = killloop::rounds();
    for (int round = 0; round < rounds; ++round) {
        auto desk = killloop::startChild(QStringLiteral("OpdKilledDesk.SavesUntilKilled"), {{QLatin1String(kKilledDeskDb), path}});
        // Killed after a few saves, at a random moment of the next one.
        const int after = 1 + killloop::someMs(15);
        int seen = 0;
        QByteArray pending;
        const auto take = [&] {
            pending += desk->readAllStandardOutput();
            qsizetype end;
            while ((end = pending.indexOf('\n')) >= 0) {
                const QList<QByteArray> f = pending.left(end).split(' ');
                pending.remove(0, end + 1);
                if (f.size() != 3 || (f[0] != "new" && f[0] != "mod")) continue;
                reported[f[1].toLongLong()] = f[2].toDouble();
                ++(f[0] == "new" ? news : modifications);
                ++seen;
            }
        };
        ASSERT_TRUE(QTest::qWaitFor([&] { take(); return seen >= after || desk->state() == QProcess::NotRunning; }, 60000));
        ASSERT_EQ(desk->state(), QProcess::Running) << "the desk ended by itself";
        QTest::qWait(killloop::someMs(8));
        killloop::kill(*desk);
        take();
        ++kills;

        if (!killloop::runToTheEnd(QStringLiteral("OpdKilledDesk.StartsAgain"), {{QLatin1String(kStartDb), path}})) ++crashes;
        {
            Database checked = openChecked(path, kKey);
            for (const auto& [voucher, total] : reported) {
                const QVariant kept = checked.scalar(QStringLiteral("SELECT TotalAmount FROM Voucher WHERE VoucherID = ?"), {voucher});
                // A modification under way at the kill may have gone in too: one more, never less.
                if (!kept.isValid() || kept.toDouble() < total || kept.toDouble() > total + 1) {
                    ++losses;
                    ADD_FAILURE() << "round " << round << ": voucher " << voucher << " reported at " << total << ", found "
                                  << (kept.isValid() ? kept.toString().toStdString() : std::string("nothing"));
                }
            }
            const auto count = [&](const char* sql) { return checked.scalar(QString::fromLatin1(sql)).toLongLong(); };
            const qint64 visits = count("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'OPD Entry'");
            EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT DISTINCT SaleTypeName, VchNo FROM Voucher)"), visits) << "round " << round;
            EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT DISTINCT SaleTypeName, EntryDate, ON1 FROM Voucher)"), visits) << "round " << round;
            EXPECT_EQ(count("SELECT COUNT(*) FROM Voucher v WHERE (SELECT COUNT(*) FROM Ledger l WHERE l.VoucherID = v.VoucherID) < 2"), 0)
                << "round " << round;
            EXPECT_EQ(count("SELECT COUNT(*) FROM Patient") - count("SELECT COUNT(DISTINCT PatientID) FROM Patient"), 0) << "round " << round;
            expectBooksBalanced(checked);
        }
        const QStringList beside = folder.entryList({QFileInfo(path).fileName() + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
        if (beside != QStringList{QFileInfo(path).fileName()}) {
            ++leftovers;
            ADD_FAILURE() << "round " << round << " left " << beside.join(QLatin1Char(' ')).toStdString();
        }
        if (HasFatalFailure()) break;
    }
    std::printf("OPD saves: %d kills, %d visits and %d modifications reported saved, %d lost, %d rounds with leftovers, "
                "%d unclean next starts\n",
                kills, news, modifications, losses, leftovers, crashes);
    EXPECT_EQ(kills, rounds);
    EXPECT_GT(news, 0);
    CompanyDb = openChecked(path, kKey);  // as the fixture left it
}

} // namespace
