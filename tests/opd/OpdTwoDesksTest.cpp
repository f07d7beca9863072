// Two desks on one company file: two processes (this test program run again as a desk) save
// visits at the same time; every visit must get its own numbers and its ledger rows.
#include "Books.h"
#include "OpdFixture.h"

#include "opd/OpdVisit.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <cstdio>

using namespace vantrel;

namespace {

constexpr int kVisitsPerDesk = 200;
const char* const kDeskEnv = "VANTREL_OPD_DESK_DB";

// Runs only when started as a desk by the test below.
TEST(OpdDesk, SavesVisits) {
    const QString path = qEnvironmentVariable(kDeskEnv);
    if (path.isEmpty()) GTEST_SKIP() << "started by OpdTwoDesksTest only";
    Database db = Database::open(path, QStringLiteral("k"));
    db.setBusyTimeout(30000);
    // Both desks open first, then save together: opening a file while another process writes to it
    // is refused at once (the engine's wait is set only after the key check).
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    char go[8] = {};
    ASSERT_NE(std::fgets(go, sizeof go, stdin), nullptr);
    for (int i = 0; i < kVisitsPerDesk; ++i) {
        OpdVisit v;
        v.date = QDate(2025, 6, 1 + i % 3);
        v.seriesName = i % 2 ? QStringLiteral("General") : QStringLiteral("Special");
        v.doctorName = QStringLiteral("Dr. Rao");
        v.paymentMode = i % 5 ? QStringLiteral("Cash") : QStringLiteral("HDFC Bank");
        v.patientName = QStringLiteral("Desk patient %1").arg(i);
        v.fee = QStringLiteral("150");
        v.takeNumbers = true;
        v.takePatientId = true;
        ASSERT_NO_THROW(saveOpdVisit(db, v, {QStringLiteral("desk"), QStringLiteral("1"), {}})) << "visit " << i;
    }
}

class OpdTwoDesksTest : public OpdFixture {};

TEST_F(OpdTwoDesksTest, TwoProcessesSavingAtOnceNeverShareANumber) {
    const QString path = db().path();
    std::vector<std::unique_ptr<QProcess>> desks;
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kDeskEnv), path);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=OpdDesk.SavesVisits")});
        desks.push_back(std::move(p));
    }
    for (auto& p : desks)
        ASSERT_TRUE(QTest::qWaitFor([&] { return p->readAll().contains("ready") || p->state() == QProcess::NotRunning; }, 60000));
    for (auto& p : desks) p->write("go\n");
    for (auto& p : desks) {
        ASSERT_TRUE(p->waitForFinished(300000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'OPD Entry'")), 2 * kVisitsPerDesk);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT VoucherID) FROM Voucher")), 2 * kVisitsPerDesk);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT SaleTypeName, VchNo FROM Voucher)")), 2 * kVisitsPerDesk);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT SaleTypeName, EntryDate, ON1 FROM Voucher)")), 2 * kVisitsPerDesk);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT PatientID) FROM Patient")), 2 * kVisitsPerDesk);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TimeLine")), 2 * kVisitsPerDesk);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher v WHERE (SELECT COUNT(*) FROM Ledger l WHERE l.VoucherID = v.VoucherID) < 2")), 0);
    expectBooksBalanced(db());
}

} // namespace
