/*
 * Checks how a new company is made: the number it gets, the checks on its input, the year proposed
 * for it, and what createCompany leaves in the register, on the disk and in the company's own
 * database. The tests share the fixture's RegisterDb and data root, and start from sampleCompany,
 * changing only the fields they are about. The failure tests spoil the template that new companies
 * are copied from and expect a DbError.
 */
#include "CompanyFixture.h"

#include "platform/PasswordHash.h"

#include <QDir>

using namespace vantrel;

TEST_F(CompanyHomeTest, NumberSkipsFoldersAlreadyInTheRoot) {
    EXPECT_EQ(nextCompanyNumber(RegisterDb, dataRoot()), 1);
    // Number 6 is taken by this row, 7 and 8 by folders alone, so 9 is next. Numbers 1 to 5 are
    // free but not filled in, and the folder Data 10 beyond the gap does not push the answer to
    // 11.
    RegisterDb.exec("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (6, 'Six', 'Data/Data 6')");
    QDir().mkpath(dataRoot() + "/Data 7");
    QDir().mkpath(dataRoot() + "/Data 8");
    QDir().mkpath(dataRoot() + "/Data 10");
    EXPECT_EQ(nextCompanyNumber(RegisterDb, dataRoot()), 9);
}

TEST_F(CompanyHomeTest, ChecksStopAtTheFirstMissingValue) {
    // An empty message with an empty focus means the company passes; otherwise focus names the
    // field to return to.
    struct Case {
        void (*change)(NewCompany&);
        const char* message;
        const char* focus;
    };
    // The first case lacks both name and state but expects only the name's message, which fixes
    // the order of the checks. The last two pass: an empty mobile at country position 12, and a
    // name of three spaces, which counts as entered.
    const Case cases[] = {
        {[](NewCompany& c) { c.companyName.clear(); c.state.clear(); }, "Pls Enter CompanyName First", "txtCompanyName"},
        {[](NewCompany& c) { c.state.clear(); }, "Pls Enter State Name", "cboState"},
        {[](NewCompany& c) { c.stateCode.clear(); }, "Pls Enter Proper State Name", "txtStateCode"},
        {[](NewCompany& c) { c.mobile = "98765"; }, "Enter 10 Digit Mobile No.", "txtMobile"},
        {[](NewCompany& c) { c.mobile.clear(); c.countryPosition = 12; }, "", ""},
        {[](NewCompany& c) { c.companyName = "   "; }, "", ""},
    };
    for (const Case& k : cases) {
        NewCompany c = sampleCompany();
        k.change(c);
        const CreationCheck r = checkNewCompany(c);
        EXPECT_EQ(r.message, k.message);
        EXPECT_EQ(r.focus, k.focus);
    }
}

TEST_F(CompanyHomeTest, ProposedYearTurnsOnFirstApril) {
    QDate s, e;
    // The two sides of the turn: 31 March 2026 is still the last day of the year begun in 2025,
    // and one day later the next year is proposed.
    proposedFinancialYear(QDate(2026, 3, 31), s, e);
    EXPECT_EQ(s, QDate(2025, 4, 1));
    EXPECT_EQ(e, QDate(2026, 3, 31));
    proposedFinancialYear(QDate(2026, 4, 1), s, e);
    EXPECT_EQ(s, QDate(2026, 4, 1));
    EXPECT_EQ(e, QDate(2027, 3, 31));
}

TEST_F(CompanyHomeTest, CreationWritesRegisterFolderCompanyRowsAndFirstUser) {
    bool ended = false;
    Hooks::set(hook::EndSession, [&] { ended = true; });
    const CreatedCompany made = createCompany(RegisterDb, sampleCompany());
    EXPECT_TRUE(ended);
    EXPECT_EQ(made.companyId, 1);
    // The register keeps a path relative to the data root's parent, while folder is the full place
    // on the disk.
    EXPECT_EQ(made.registeredPath, "Data/Data 1");
    EXPECT_EQ(made.folder, dataRoot() + "/Data 1");

    Recordset reg = RegisterDb.query("SELECT CompanyID, CompanyName, path FROM Company");
    ASSERT_TRUE(reg.next());
    EXPECT_EQ(reg.integer("CompanyID"), 1);
    EXPECT_EQ(reg.text("CompanyName"), "Shanti Clinic");
    EXPECT_EQ(reg.text("path"), "Data/Data 1");
    EXPECT_FALSE(reg.next());

    ASSERT_TRUE(made.db.isOpen());
    EXPECT_EQ(made.db.path(), QFileInfo(companyDatabaseFile(made.folder)).absoluteFilePath());

    // A second connection reads the file, so the values below must have been saved, not merely be
    // visible to made.db.
    Database db = Database::open(companyDatabaseFile(made.folder), commonDbPassword());
    Recordset co = db.query("SELECT * FROM Company");
    ASSERT_TRUE(co.next());
    EXPECT_EQ(co.text("CompanyName"), "Shanti Clinic");
    // Some column names do not tell their content: EnableSED holds the state and SubName its code,
    // the same pair that Account 1 gets in State and OT23.
    EXPECT_EQ(co.text("EnableSED"), "Punjab");
    EXPECT_EQ(co.text("SubName"), "03");
    EXPECT_EQ(co.text("DutyType"), "03ABCDE1234F1Z5");
    EXPECT_EQ(co.text("ExciseType"), "141001");
    EXPECT_EQ(co.text("Stockist"), "Bank line 1\nBank line 2");
    EXPECT_EQ(co.text("Country"), "India");
    // The country is kept in three forms: the plain name, the name padded and followed by {91},
    // and the number 95.
    EXPECT_EQ(co.text("OM3"), "India   {91}");
    EXPECT_EQ(co.text("ADD1"), "India   {91}");
    EXPECT_EQ(co.number("Add3"), 95);
    EXPECT_EQ(co.number("CountryIndex"), 95);
    EXPECT_FALSE(co.next());

    Recordset fy = db.query("SELECT StartDate, EndDate FROM FinancialYear");
    ASSERT_TRUE(fy.next());
    EXPECT_EQ(fy.date("StartDate"), QDate(2024, 4, 1));
    EXPECT_EQ(fy.date("EndDate"), QDate(2025, 3, 31));
    EXPECT_FALSE(fy.next());

    Recordset user = db.query("SELECT * FROM Users WHERE UserID = 2");
    ASSERT_TRUE(user.next());
    EXPECT_EQ(user.text("UserName"), "DESK");
    EXPECT_EQ(user.text("UserFullName"), "DESK");
    EXPECT_EQ(user.text("UserPosition"), "SUPER USER");
    // The password is not stored as text, and what is stored verifies against its upper-case form.
    EXPECT_NE(user.text("Password"), "abc");
    EXPECT_TRUE(verifyPassword(user.text("Password"), "ABC"));

    Recordset cash = db.query("SELECT State, OT23 FROM Account WHERE AccountID = 1");
    ASSERT_TRUE(cash.next());
    EXPECT_EQ(cash.text("State"), "Punjab");
    EXPECT_EQ(cash.text("OT23"), "03");

    // The next company takes the following number.
    const CreatedCompany second = createCompany(RegisterDb, sampleCompany("Second"));
    EXPECT_EQ(second.companyId, 2);
    EXPECT_EQ(second.folder, dataRoot() + "/Data 2");
}

// An apostrophe pasted into SQL text would end the literal early; the name covers the Company row
// and the state the Account row.
TEST_F(CompanyHomeTest, ApostrophesAreStoredAsTyped) {
    NewCompany c = sampleCompany("D'Souza's Clinic");
    c.state = "Other'State";
    const CreatedCompany made = createCompany(RegisterDb, c);
    Database db = Database::open(companyDatabaseFile(made.folder), commonDbPassword());
    EXPECT_EQ(db.scalar("SELECT CompanyName FROM Company").toString(), "D'Souza's Clinic");
    EXPECT_EQ(db.scalar("SELECT State FROM Account WHERE AccountID = 1").toString(), "Other'State");
}

TEST_F(CompanyHomeTest, FailedCreationLeavesNothingBehind) {
    struct Case {
        const char* what;
        void (*breakIt)(CompanyHomeTest&);
    };
    const Case cases[] = {
        {"no template to copy", [](CompanyHomeTest&) { QFile::remove(companyTemplatePath()); }},
        {"template without a user table",
         [](CompanyHomeTest&) {
             // Completed first, so that the missing Users table is all that is wrong with the
             // template.
             prepareTemplate();
             Database::open(companyTemplatePath(), commonDbPassword()).exec("DROP TABLE Users");
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.breakIt(*this);
        EXPECT_THROW(createCompany(RegisterDb, sampleCompany()), DbError);
        // Both traces matter: a row or a folder left behind would also use up the number for the
        // next company.
        EXPECT_EQ(RegisterDb.scalar("SELECT COUNT(*) FROM Company").toInt(), 0);
        EXPECT_FALSE(QFileInfo::exists(dataRoot() + "/Data 1"));
        // Each case leaves the template spoiled, so a sound one is built beside it and moved in.
        // The old file goes first because QFile::rename does not overwrite; if it is already gone,
        // remove just returns false.
        createDatabase(companyTemplatePath() + ".new", commonDbPassword(), DbKind::Company);
        QFile::remove(companyTemplatePath());
        QFile::rename(companyTemplatePath() + ".new", companyTemplatePath());
    }
}

// Preparing the template adds only what it lacks, so it runs twice without a failure, and a failure
// it meets is reported, never passed over.
TEST_F(CompanyHomeTest, PreparingTheTemplateReportsWhatFails) {
    EXPECT_NO_THROW(prepareTemplate());
    EXPECT_NO_THROW(prepareTemplate());
    // The two runs above left the template complete, so the failure comes from this table alone.
    Database::open(companyTemplatePath(), commonDbPassword()).exec("DROP TABLE Company");
    EXPECT_THROW(prepareTemplate(), DbError);
}

TEST_F(CompanyHomeTest, ClosingMessageNamesTheFirstUserButNotThePassword) {
    // The whole text is compared, so a password added anywhere in it would fail here.
    EXPECT_EQ(creationMessage(sampleCompany()),
              "New Company has been sucessfully created\r\rIn the next screen you will be prompted to login to the "
              "company\r\rBy Default Username = DESK is given");
}
