/*
 * Checks that company settings survive the trip between the databases and the structures the
 * program works with. The tests put raw values in with SQL or call the store routines, then read
 * back by the other route, so reader and writer are both pinned to the same columns. Saving
 * company information spans three places, the Company row, the info database and the session, and
 * the last two tests cover its success and a failure midway. RegisterDb, InfoDb and Session are
 * shared objects that the tests change directly.
 */
#include "CompanyFixture.h"

#include "common/Session.h"
#include "company/CompanyInformation.h"
#include "company/DataFolder.h"
#include "company/FinancialYearReset.h"
#include "platform/Numbers.h"

using namespace vantrel;

TEST_F(CompanyHomeTest, DataFolderSwitchReadsAndStores) {
    struct Case {
        QVariant stored;
        bool ticked;
    };
    // "N" and the empty text untick the switch, while NULL and the unknown "x" count as ticked. A
    // reader that looked for "Y" would fail the last two cases.
    const Case cases[] = {{"N", false}, {"", false}, {"Y", true}, {"x", true}, {QVariant(), true}};
    for (const Case& k : cases) {
        RegisterDb.exec("UPDATE Path SET OT1 = ?", {k.stored});
        EXPECT_EQ(readDataFolderSettings(RegisterDb).automaticBackup, k.ticked) << k.stored.toString().toStdString();
    }
    // The apostrophe in the path would end a quoted SQL literal early if the value were pasted
    // into the statement.
    storeDataFolderSettings(RegisterDb, {"/srv/it's data", "/srv/backup", false});
    const DataFolderSettings s = readDataFolderSettings(RegisterDb);
    EXPECT_EQ(s.dataRoot, "/srv/it's data");
    EXPECT_EQ(s.backupFolder, "/srv/backup");
    EXPECT_EQ(RegisterDb.scalar("SELECT OT1 FROM Path").toString(), "N");
    // Storing must change the existing row, not add a second one.
    EXPECT_EQ(RegisterDb.scalar("SELECT COUNT(*) FROM Path").toInt(), 1);
}

TEST_F(CompanyHomeTest, ResetRewritesTheYearAsChosen) {
    Database db = placeCompany(dataRoot() + "/Data 1", "Reset");
    resetFinancialYear(db, QDate(2025, 12, 31), QDate(2025, 1, 1));  // end before start is stored too
    QDate s, e;
    ASSERT_TRUE(readFinancialYear(db, s, e));
    EXPECT_EQ(s, QDate(2025, 12, 31));
    EXPECT_EQ(e, QDate(2025, 1, 1));
    db.exec("DELETE FROM FinancialYear");
    EXPECT_FALSE(readFinancialYear(db, s, e));
    // With no row to read, the caller's dates stay as they were, so the return value is the only
    // sign of failure.
    EXPECT_EQ(s, QDate(2025, 12, 31));
}

TEST_F(CompanyHomeTest, CountryEntriesSplitIntoNameAndCode) {
    struct Case {
        const char* entry;
        const char* name;
        int code;
    };
    const Case cases[] = {{"India   {91}", "India", 91}, {"New Zealand  {64}", "NewZealand", 64}, {"", "", 0}};
    for (const Case& k : cases) {
        EXPECT_EQ(countryNamePart(k.entry), k.name);
        EXPECT_EQ(countryCodePart(k.entry), k.code);
    }
}

TEST_F(CompanyHomeTest, CompanyInformationSavesRowSessionAndSendingAddress) {
    Database db = placeCompany(dataRoot() + "/Data 1", "Info Co");
    // NULL and empty values check the defaults: the load gives "GST", and the save writes back
    // "GST" and a rate of 0.
    db.exec("UPDATE Company SET OM1 = '/old/year', BEDRate = NULL, Add10 = ''");
    createDatabase(home.file("DBInfo.mdb"), infoDbPassword(), DbKind::Info);
    InfoDb = Database::open(home.file("DBInfo.mdb"), infoDbPassword());
    // When the update touches no row, one is inserted, so that the save has a Path row to fill.
    if (InfoDb.exec("UPDATE Path SET OT2 = NULL") == 0) InfoDb.exec("INSERT INTO Path (OT2) VALUES (NULL)");

    CompanyInfo info = loadCompanyInfo(db);
    EXPECT_EQ(info.name, "Info Co");
    EXPECT_EQ(info.taxSystem, "GST");
    EXPECT_EQ(info.countryPosition, 0);
    info.email = "o'brien@example.org";
    info.mailPassword = "app pass";
    info.countryPosition = 95;
    info.held = saveCompanyInfo(db, InfoDb, Session, info, "India   {91}");

    Recordset co = db.query("SELECT * FROM Company");
    ASSERT_TRUE(co.next());
    EXPECT_EQ(co.text("OM3"), "India   {91}");
    EXPECT_EQ(co.text("Country"), "India");
    EXPECT_EQ(co.text("ADD1"), "India");
    EXPECT_EQ(Val(co.text("OT8")), 91);
    EXPECT_EQ(Val(co.text("ADD2")), 91);
    // Add3 holds the position in the country list, 95, and not the dialling code 91, which goes to
    // OT8 and ADD2.
    EXPECT_EQ(co.number("Add3"), 95);
    EXPECT_EQ(co.text("Add10"), "GST");
    EXPECT_EQ(co.number("BEDRate"), 0);
    EXPECT_EQ(co.text("OM1"), "/old/year");
    EXPECT_EQ(co.text("OT3"), "app pass");
    EXPECT_EQ(Session.MailSender, "o'brien@example.org");
    EXPECT_EQ(Session.MailPassword, "app pass");
    EXPECT_EQ(Session.CurrentCompanyCountry, "India");
    EXPECT_EQ(Session.PreviousYearFolder, "/old/year");
    EXPECT_EQ(InfoDb.scalar("SELECT OT2 FROM Path").toString(), "o'brien@example.org");
    EXPECT_NE(InfoDb.scalar("SELECT OT3 FROM Path").toString(), "app pass");

    // An empty password box keeps the stored password.
    info.mailPassword.clear();
    // A changed city proves that the second save did write the row while leaving the password
    // alone.
    info.city = "Amritsar";
    saveCompanyInfo(db, InfoDb, Session, info, "India   {91}");
    EXPECT_EQ(db.scalar("SELECT OT3 FROM Company").toString(), "app pass");
    EXPECT_EQ(db.scalar("SELECT city FROM Company").toString(), "Amritsar");
    EXPECT_EQ(Session.MailPassword, "app pass");
}

// The info database is written after the row: when it fails, the row and the company's values in the
// session stand, the session keeps its old mail account and the failure is reported.
TEST_F(CompanyHomeTest, CompanyInformationKeepsTheOldMailAccountWhenTheInfoFileFails) {
    Database db = placeCompany(dataRoot() + "/Data 1", "Info Co");
    InfoDb = Database::open(home.file("DBInfo.mdb"), infoDbPassword(), true);  // no Path table
    Session.MailSender = "old@example.org";
    // Cleared first, so that the folder found after the failed save can only have come from that
    // save.
    Session.PreviousYearFolder.clear();
    CompanyInfo info = loadCompanyInfo(db);
    info.email = "new@example.org";
    info.stateCode = "03";
    info.previousYearFolder = "/old/year";
    EXPECT_THROW(saveCompanyInfo(db, InfoDb, Session, info, "India   {91}"), DbError);
    EXPECT_EQ(db.scalar("SELECT email FROM Company").toString(), "new@example.org");
    EXPECT_EQ(Session.PreviousYearFolder, "/old/year");
    EXPECT_EQ(Session.CurrentCompanySubName, "03");
    EXPECT_EQ(Session.CurrentCompanyCountry, "India");
    EXPECT_EQ(Session.MailSender, "old@example.org");
    resetSession();
}
