// Two desks on one company: a desk opens the company while another one is in the middle of a save.
#include "CompanyFixture.h"

#include "company/CompanyRegister.h"
#include "platform/SharedFiles.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QThread>

#include <cstdio>

using namespace vantrel;

namespace {

const char* const kDeskEnv = "VANTREL_WRITING_DESK_DB";

// The other desk: holds a write transaction on the company for three seconds. Runs only when the
// test below starts it.
TEST(WritingDesk, HoldsAWriteTransaction) {
    const QString path = qEnvironmentVariable(kDeskEnv);
    if (path.isEmpty()) GTEST_SKIP() << "started by CompanyOpenTwoDesksTest only";
    Database db = openChecked(path, commonDbPassword());
    Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (9001, 'Saved by the other desk', 25)"));
    std::fputs("holding\n", stdout);
    std::fflush(stdout);
    QThread::msleep(3000);
    tx.commit();
}

} // namespace

TEST_F(CompanyHomeTest, ADeskOpensTheCompanyWhileAnotherHoldsAWriteTransaction) {
    Hooks::set(hook::RegisterDataSource, [](const QVariant&) {});
    const QString folder = dataRoot() + QStringLiteral("/Data 1");
    placeCompany(folder, QStringLiteral("Two Desks")).close();
    // The first open brings the files up to date, as the desks' first start after an update does.
    openCompany(folder, RegisterDb, PackageDb);
    CompanyDb = Database();

    QProcess desk;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kDeskEnv), companyDatabaseFile(folder));
    desk.setProcessEnvironment(env);
    desk.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=WritingDesk.HoldsAWriteTransaction")});
    QByteArray out;
    ASSERT_TRUE(QTest::qWaitFor([&] { out += desk.readAllStandardOutput(); return out.contains("holding") || desk.state() == QProcess::NotRunning; }, 60000));
    ASSERT_TRUE(out.contains("holding")) << out.toStdString();

    EXPECT_NO_THROW(openCompany(folder, RegisterDb, PackageDb));
    // It did not wait for the other desk's save to end.
    EXPECT_EQ(desk.state(), QProcess::Running);
    EXPECT_EQ(CompanyDb.scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(), QStringLiteral("Two Desks"));
    ASSERT_TRUE(desk.waitForFinished(60000));
    EXPECT_EQ(desk.exitCode(), 0) << desk.readAll().toStdString();
    EXPECT_EQ(CompanyDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountID = 9001")).toInt(), 1);
}

// An older company whose file another desk holds: the opening waits for it, the window kept going
// meanwhile, and brings the company up to date once the other desk is done.
TEST_F(CompanyHomeTest, AnOlderCompanyOpensOnceAnotherDeskLetsGoOfIt) {
    Hooks::set(hook::RegisterDataSource, [](const QVariant&) {});
    const QString folder = dataRoot() + QStringLiteral("/Data 1");
    placeCompany(folder, QStringLiteral("Held Clinic")).rebuildTable(QStringLiteral("Login"), {}, {{QStringLiteral("LoginDateTime"), QStringLiteral("LoginTime")}});
    Database desk = openChecked(companyDatabaseFile(folder), commonDbPassword());
    desk.exec(QStringLiteral("BEGIN IMMEDIATE"));
    int pulses = 0;
    openCompany(folder, RegisterDb, PackageDb, [&] {
        // The other desk ends its save while this one waits.
        if (++pulses == 3) desk.exec(QStringLiteral("ROLLBACK"));
    });
    EXPECT_GE(pulses, 3);
    EXPECT_FALSE(desk.inTransaction());
    EXPECT_EQ(CompanyFolder, folder);
    EXPECT_TRUE(CompanyDb.columns(QStringLiteral("Login")).contains(QStringLiteral("LoginDateTime")));
}
