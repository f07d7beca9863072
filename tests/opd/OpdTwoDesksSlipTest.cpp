// Two desks on one program home: each saves a visit and stages its slip; each slip holds its own
// patient, whatever the other desk staged meanwhile.
#include "OpdFixture.h"

#include "opd/OpdVisitSlip.h"
#include "platform/SharedFiles.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <cstdio>

using namespace vantrel;

namespace {

const char* const kHomeEnv = "VANTREL_SLIP_DESK_HOME";
const char* const kPatientEnv = "VANTREL_SLIP_DESK_PATIENT";

// One desk: saves a visit, stages its slip, waits until the other desk has staged too, then reads
// its slip as the print does. Runs only when the test below starts it.
TEST(SlipDesk, SavesAndPrintsItsSlip) {
    const QString home = qEnvironmentVariable(kHomeEnv);
    if (home.isEmpty()) GTEST_SKIP() << "started by OpdTwoDesksSlipTest only";
    const QString patient = qEnvironmentVariable(kPatientEnv);
    Database company = openChecked(home + QStringLiteral("/Ravodurevu12.mdb"), QStringLiteral("k"));
    Database registerDb = openChecked(home + QStringLiteral("/Rirurizur12.mdb"), QStringLiteral("k"));
    OpdVisit v;
    v.date = QDate(2025, 6, 1);
    v.seriesName = QStringLiteral("General");
    v.doctorName = QStringLiteral("Dr. Rao");
    v.paymentMode = QStringLiteral("Cash");
    v.patientName = patient;
    v.fee = QStringLiteral("200");
    v.takeNumbers = true;
    v.takePatientId = true;
    saveOpdVisit(company, v, {QStringLiteral("desk"), QStringLiteral("1"), {}});
    stageOpdSlip(registerDb, opdSlipRow(company, v, QStringLiteral("desk")));
    std::fputs("staged\n", stdout);
    std::fflush(stdout);
    char go[8] = {};
    ASSERT_NE(std::fgets(go, sizeof go, stdin), nullptr);
    EXPECT_EQ(registerDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toInt(), 1);
    EXPECT_EQ(registerDb.scalar(QStringLiteral("SELECT T1 FROM Printing")).toString(), patient);
}

class OpdTwoDesksSlipTest : public OpdFixture {};

TEST_F(OpdTwoDesksSlipTest, EachDesksSlipHoldsItsOwnPatient) {
    createDatabase(home.file(QStringLiteral("Rirurizur12.mdb")), QStringLiteral("k"), DbKind::Register);
    const QStringList patients{QStringLiteral("Desk A Patient"), QStringLiteral("Desk B Patient")};
    std::vector<std::unique_ptr<QProcess>> desks;
    std::vector<QByteArray> out(2);
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kHomeEnv), home.path());
        env.insert(QLatin1String(kPatientEnv), patients[i]);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SlipDesk.SavesAndPrintsItsSlip")});
        // One after the other: B stages after A, and A prints after B staged.
        ASSERT_TRUE(QTest::qWaitFor([&] { out[size_t(i)] += p->readAll(); return out[size_t(i)].contains("staged") || p->state() == QProcess::NotRunning; }, 60000));
        ASSERT_TRUE(out[size_t(i)].contains("staged")) << out[size_t(i)].toStdString();
        desks.push_back(std::move(p));
    }
    for (auto& p : desks) p->write("go\n");
    for (size_t i = 0; i < desks.size(); ++i) {
        ASSERT_TRUE(desks[i]->waitForFinished(60000));
        out[i] += desks[i]->readAll();
        EXPECT_EQ(desks[i]->exitCode(), 0) << patients[int(i)].toStdString() << ":\n" << out[i].toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'OPD Entry'")), 2);
}

} // namespace
