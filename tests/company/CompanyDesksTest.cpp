// Two desks on one company, each a process of its own: one works in the company while the other
// deletes it, or saves its details in the company window.
#include "CompanyWindowFixture.h"

#include "common/Session.h"
#include "company/CompanyDeletion.h"
#include "company/CompanyInformation.h"
#include "company/frmCompany.h"
#include "company/frmDeleteCompany.h"
#include "platform/SharedFiles.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <cstdio>

using namespace vantrel;

namespace {

const char* const kOtherDeskFileEnv = "VANTREL_OTHER_DESK_COMPANY";
const char* const kOtherDeskWorkEnv = "VANTREL_OTHER_DESK_WORK";

QByteArray nextLine() {
    char line[32] = {};
    return std::fgets(line, sizeof line, stdin) ? QByteArray(line).trimmed() : QByteArray();
}

void say(const char* what) {
    std::fputs(what, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The other desk, started by the tests below. "work": opens the company as a desk opening it does,
// says so, then saves an account at every line it is sent until "end". "rename": loads the company's
// details, and at "go" saves a new name and GST number.
TEST(OtherCompanyDesk, Works) {
    const QString file = qEnvironmentVariable(kOtherDeskFileEnv);
    if (file.isEmpty()) GTEST_SKIP() << "started by the company desks tests only";
    const QString work = qEnvironmentVariable(kOtherDeskWorkEnv);
    Database db = openChecked(file, commonDbPassword());
    if (work == QLatin1String("work")) {
        say("open");
        for (int i = 0; nextLine() == "save"; ++i) {
            db.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (?, ?, 25)"),
                    {9100 + i, QStringLiteral("Saved by the other desk %1").arg(i)});
            say("saved");
        }
    } else {
        CompanyInfo info = loadCompanyInfo(db);
        say("loaded");
        ASSERT_EQ(nextLine(), "go");
        info.name = QStringLiteral("Shanti Clinic & Nursing Home");
        info.gstNo = QStringLiteral("03ABCDE1234F1Z5");
        saveCompanyInfo(db, InfoDb, Session, info, QStringLiteral("India   {91}"));
        say("saved");
    }
}

class CompanyDesksTest : public CompanyWindowFixture {
protected:
    // Starts the other desk on `folder`'s company to do `work`.
    void startOtherDesk(const QString& folder, const char* work) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kOtherDeskFileEnv), companyDatabaseFile(folder));
        env.insert(QLatin1String(kOtherDeskWorkEnv), QLatin1String(work));
        desk.setProcessEnvironment(env);
        desk.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=OtherCompanyDesk.Works")});
    }
    // Waits until the other desk says `what`.
    bool said(const char* what) {
        const bool heard = QTest::qWaitFor([&] {
            out += desk.readAllStandardOutput();
            return out.contains(what) || desk.state() == QProcess::NotRunning;
        }, 60000);
        out += desk.readAllStandardOutput();
        const bool yes = heard && out.contains(what);
        out.replace(QByteArray(what) + '\n', "");
        return yes;
    }
    bool ended() {
        desk.closeWriteChannel();
        return desk.waitForFinished(60000) && desk.exitStatus() == QProcess::NormalExit && desk.exitCode() == 0;
    }
    void TearDown() override {
        if (desk.state() != QProcess::NotRunning) {
            desk.kill();
            desk.waitForFinished(10000);
        }
        CompanyWindowFixture::TearDown();
    }
    QProcess desk;
    QByteArray out;
};

} // namespace

// Desks A and B have the company window open; B renames the company and types its GST number and
// saves; A then changes the phone and saves: A is refused in words and B's name and number stay.
// A's window, loaded again, saves.
TEST_F(CompanyDesksTest, ACompanySavedAtAnotherDeskIsNotWrittenOverByThisDesksWindow) {
    const QString folder = dataRoot() + QStringLiteral("/Data 1");
    CompanyDb = placeCompany(folder, QStringLiteral("Shanti Clinic"));
    auto* w = new frmCompany;
    startOtherDesk(folder, "rename");
    ASSERT_TRUE(said("loaded")) << out.toStdString();
    desk.write("go\n");
    ASSERT_TRUE(said("saved")) << out.toStdString();
    ASSERT_TRUE(ended()) << out.toStdString();

    w->findChild<QLineEdit*>(QStringLiteral("txtPhone"))->setText(QStringLiteral("0161-555"));
    w->findChild<QComboBox*>(QStringLiteral("cboCountry"))->setCurrentIndex(IndiaCountryPosition);
    EXPECT_FALSE(w->apply());
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("This company was deleted or changed at another desk after it was opened here. "
                                                 "Nothing was saved: open it again."));
    const auto stored = [] {
        return CompanyDb.scalar(QStringLiteral("SELECT CompanyName || '|' || IFNULL(DutyType, '') || '|' || IFNULL(phone, '') FROM Company"))
            .toString();
    };
    EXPECT_EQ(stored(), QStringLiteral("Shanti Clinic & Nursing Home|03ABCDE1234F1Z5|"));

    w->GetCompanyInfo();
    w->findChild<QLineEdit*>(QStringLiteral("txtPhone"))->setText(QStringLiteral("0161-555"));
    EXPECT_TRUE(w->apply());
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Company Update"));
    EXPECT_EQ(stored(), QStringLiteral("Shanti Clinic & Nursing Home|03ABCDE1234F1Z5|0161-555"));
    // Saved again from the same window, it holds the row its own save left.
    w->findChild<QLineEdit*>(QStringLiteral("txtCity"))->setText(QStringLiteral("Amritsar"));
    EXPECT_TRUE(w->apply());
    EXPECT_EQ(CompanyDb.scalar(QStringLiteral("SELECT city FROM Company")).toString(), QStringLiteral("Amritsar"));
    delete w;
}

// A company open at another desk is not deleted: the delete window says so and the other desk's saves
// go on into the company as listed. Once that desk has closed it, it is deleted, and its number is not
// given to the next company made.
TEST_F(CompanyDesksTest, ACompanyOpenAtAnotherDeskIsNotDeletedAndItsNumberIsNeverGivenAgain) {
    const QString folder = dataRoot() + QStringLiteral("/Data 1");
    placeCompany(folder, QStringLiteral("Shanti Clinic")).close();
    RegisterDb.exec(QStringLiteral("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (1, 'Shanti Clinic', 'Data/Data 1')"));
    startOtherDesk(folder, "work");
    ASSERT_TRUE(said("open")) << out.toStdString();

    auto* w = Screens::get<frmDeleteCompany>();
    const auto deleteIt = [&] {
        w->pick(QStringLiteral("Shanti Clinic"), QStringLiteral("01-04-2024"), folder);
        w->findChild<QLineEdit*>(QStringLiteral("txtcheck"))->setText(deleteConfirmationWord());
        dialogs.answer(QMessageBox::Yes);
        return w->deleteCompany();
    };
    EXPECT_FALSE(deleteIt());
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Error 70\r The company is open at another desk and cannot be deleted. Close it there first. "));
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Company")).toInt(), 1);
    ASSERT_EQ(pickerCompanies(dataRoot()).size(), 1u);
    desk.write("save\n");
    ASSERT_TRUE(said("saved")) << out.toStdString();
    EXPECT_EQ(readCompanyFolder(folder).scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = 9100")).toString(),
              QStringLiteral("Saved by the other desk 0"));

    desk.write("end\n");
    ASSERT_TRUE(ended()) << out.toStdString();
    EXPECT_TRUE(deleteIt());
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Company has been deleted sucessfully"));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Company")).toInt(), 0);
    EXPECT_TRUE(pickerCompanies(dataRoot()).empty());
    const CreatedCompany made = createCompany(RegisterDb, sampleCompany(QStringLiteral("Another Clinic")));
    EXPECT_EQ(made.companyId, 2);
    EXPECT_EQ(made.folder, dataRoot() + QStringLiteral("/Data 2"));
}
