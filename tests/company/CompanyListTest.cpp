/*
 * Checks how companies are found, listed, given a status, carried into a new year and opened,
 * using real database files in a temporary home. Tests lay out folders with placeCompany, call the
 * function on the data root or on one folder, and compare the rows or text that come back.
 * Failures arrive in two ways: listing passes them to callbacks and carries on, while setting a
 * status or opening a company throws DbError. The opening test also watches the globals CompanyDb
 * and CompanyFolder, which must change only when opening succeeds.
 */
#include "CompanyFixture.h"

#include "company/CompanyRegister.h"

#include <QDir>

using namespace vantrel;

namespace {
// Keeps the order of the rows, so comparing the result checks the sorting as well as the content.
QStringList names(const std::vector<ListedCompany>& rows) {
    QStringList n;
    for (const auto& r : rows) n << r.name;
    return n;
}
} // namespace

TEST_F(CompanyHomeTest, ListFollowsFolderPathOrderAndExactFileName) {
    placeCompany(dataRoot() + "/Data 2", "Two");
    placeCompany(dataRoot() + "/Data 10", "Ten");
    placeCompany(dataRoot() + "/Data 1", "One");
    placeCompany(dataRoot() + "/a/b/c", "Deep");
    placeCompany(dataRoot(), "Root");
    // Near misses of the file name are not companies.
    QDir().mkpath(dataRoot() + "/Lower");
    // Both near misses are copies of a good database, so nothing but the file name can keep them
    // off the list: here the case of the first letter differs, below there is an extra suffix.
    QFile::copy(companyDatabaseFile(dataRoot() + "/Data 1"), dataRoot() + "/Lower/ravodurevu12.mdb");
    QDir().mkpath(dataRoot() + "/Longer");
    QFile::copy(companyDatabaseFile(dataRoot() + "/Data 1"), dataRoot() + "/Longer/Ravodurevu12.mdb.bak");

    int problems = 0;
    // The first callback hears of folders that cannot be scanned, the second of databases that
    // cannot be read. Neither may be called here, so misnamed files are passed over in silence.
    const auto rows = listCompanies(resolveDataRoot("Data"), [&](const DbError&) { ++problems; },
                                    [&](const DbError&) { ++problems; });
    EXPECT_EQ(problems, 0);
    // Paths sort as text without regard to case: the root comes before what lies beneath it, a/b/c
    // before Data 1, and Data 10 before Data 2 because the character 1 sorts before 2.
    EXPECT_EQ(names(rows), (QStringList{"Root", "Deep", "One", "Ten", "Two"}));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[2].folder, dataRoot() + "/Data 1");
    EXPECT_EQ(rows[2].databaseFile, dataRoot() + "/Data 1/Ravodurevu12.mdb");
    EXPECT_EQ(rows[2].city, "One City");
    EXPECT_EQ(rows[2].financialYear, "01-04-2024 To 31-03-2025");
}

TEST_F(CompanyHomeTest, DataRootWordIsExactAndStoredPathsFollowTheRoot) {
    EXPECT_EQ(resolveDataRoot("Data"), home.file("Data"));
    // A relative name goes under the home with its case kept, so this is a different folder from
    // Data; an absolute path comes back unchanged.
    EXPECT_EQ(resolveDataRoot("data"), home.file("data"));
    EXPECT_EQ(resolveDataRoot("/srv/books"), "/srv/books");
    EXPECT_EQ(storedCompanyPath("Data", "Data 7"), "Data/Data 7");
    // The slash at the end of the root is not doubled when the folder name is joined on.
    EXPECT_EQ(storedCompanyPath("/srv/books/", "Data 7"), "/srv/books/Data 7");
    EXPECT_EQ(resolveStoredPath("Data/Data 7"), home.file("Data/Data 7"));
}

TEST_F(CompanyHomeTest, EachBadDatabaseIsReportedOnceAndSkipped) {
    placeCompany(dataRoot() + "/Data 1", "Good One");
    placeCompany(dataRoot() + "/Data 3", "Good Three");
    QDir().mkpath(dataRoot() + "/Data 2");
    QFile junk(companyDatabaseFile(dataRoot() + "/Data 2"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The name is right but the content is no database, so the file is found by the scan and fails
    // only when it is read.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    // This one opens and holds a company, yet without a FinancialYear row it counts as bad too.
    // With Data 2 it makes the two reports expected below.
    placeCompany(dataRoot() + "/Data 4", "No Year").exec("DELETE FROM FinancialYear");

    QStringList reported;
    const auto rows = listCompanies(dataRoot(), {}, [&](const DbError& e) { reported << e.message(); });
    EXPECT_EQ(names(rows), (QStringList{"Good One", "Good Three"}));
    EXPECT_EQ(reported.size(), 2);

    int scanProblems = 0;
    // A root that does not exist gives an empty list and one call of the scan callback, not an
    // exception.
    EXPECT_TRUE(listCompanies(home.file("missing"), [&](const DbError&) { ++scanProblems; }, {}).empty());
    EXPECT_EQ(scanProblems, 1);
}

TEST_F(CompanyHomeTest, StatusPanelWritesEveryCompanyRowAndTheListShowsIt) {
    Database db = placeCompany(dataRoot() + "/Data 1", "Status Co");
    // With a second row in the table, an update that reached only one of them would give a count
    // of 1 below.
    db.exec("INSERT INTO Company (CompanyName) VALUES ('Second Row')");
    applyCompanyStatus(dataRoot() + "/Data 1", "Quaterly", "Audit Complete");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Company WHERE OM4 = 'Quaterly' AND OM5 = 'Audit Complete'").toInt(), 2);
    const auto rows = readListedCompanies(dataRoot() + "/Data 1");
    // The listing returns one entry for each Company row, not one for each folder, so this single
    // database yields two.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].status, "GST Return :  Quaterly       ,          AUDIT :  Audit Complete");
    // A database that cannot be written is a failure, never passed over as done.
    EXPECT_THROW(applyCompanyStatus(home.file("nowhere"), "Monthly", "Non Audit"), DbError);
}

TEST_F(CompanyHomeTest, LastEntryIsTheHighestVoucherNumber) {
    Database db = placeCompany(dataRoot() + "/Data 1", "Busy");
    // Without vouchers the label comes back alone, trailing spaces included.
    EXPECT_EQ(lastEntryText(dataRoot() + "/Data 1"), "Last Entry Date :   ");
    db.exec("INSERT INTO Voucher (VoucherID, EntryDate, TotalAmount) VALUES (5, '2024-05-01', 120.5)");
    // Voucher 3 has the later date and is inserted last, yet voucher 5 must be shown: neither the
    // date nor the order of entry decides.
    db.exec("INSERT INTO Voucher (VoucherID, EntryDate, TotalAmount) VALUES (3, '2024-06-01', 99)");
    EXPECT_EQ(lastEntryText(dataRoot() + "/Data 1"), "Last Entry Date :   01-05-2024 , Amt :  120.50");
}

TEST_F(CompanyHomeTest, NewYearProposalIsOneYearOn) {
    placeCompany(dataRoot() + "/Data 1", "Year", QDate(2024, 4, 1), QDate(2025, 3, 31));
    const NewYearProposal p = proposeNewYear(dataRoot() + "/Data 1");
    EXPECT_EQ(p.financialYear, "From : 01-04-2024 To 31-03-2025");
    EXPECT_EQ(p.start, QDate(2025, 4, 1));
    EXPECT_EQ(p.end, QDate(2026, 3, 31));
    EXPECT_EQ(p.lastDate, QDate(2025, 3, 31));

    // 29 February one year on: a year ends on the 28th and starts on 1 March, the day after.
    const struct {
        // In the second case 29 February 2024 has no match in 2025, and falling back to the 28th
        // would overlap the old year's last day, so the new year starts on 1 March 2025.
        QDate start, end, newStart, newEnd;
    } leap[] = {
        {QDate(2023, 3, 1), QDate(2024, 2, 29), QDate(2024, 3, 1), QDate(2025, 2, 28)},
        {QDate(2024, 2, 29), QDate(2025, 2, 28), QDate(2025, 3, 1), QDate(2026, 2, 28)},
        {QDate(2027, 3, 1), QDate(2028, 2, 29), QDate(2028, 3, 1), QDate(2029, 2, 28)},
        {QDate(2022, 3, 1), QDate(2023, 2, 28), QDate(2023, 3, 1), QDate(2024, 2, 28)},  // day and month kept
        {QDate(2023, 1, 1), QDate(2023, 12, 31), QDate(2024, 1, 1), QDate(2024, 12, 31)},
    };
    for (const auto& c : leap) {
        SCOPED_TRACE(c.end.toString(Qt::ISODate).toStdString());
        placeCompany(dataRoot() + "/Leap", "Leap", c.start, c.end).close();
        const NewYearProposal q = proposeNewYear(dataRoot() + "/Leap");
        EXPECT_EQ(q.start, c.newStart);
        EXPECT_EQ(q.end, c.newEnd);
        EXPECT_EQ(q.lastDate, c.end);
        // The cases share one folder, and placeCompany would keep a database already there, so it
        // is removed to give the next case a fresh copy of the template.
        removeFolder(dataRoot() + "/Leap");
    }
}

TEST_F(CompanyHomeTest, OpeningSetsTheCompanyOnlyAfterSuccessThenShowsLogin) {
    {
        // An older layout: the login time column under its old name.
        Database old = placeCompany(dataRoot() + "/Data 1", "Open Me");
        // LoginDateTime is renamed to LoginTime, so the check in the login hook passes only if
        // openCompany upgrades the layout before it shows the login.
        old.rebuildTable("Login", {}, {{"LoginDateTime", "LoginTime"}});
    }
    // The hooks all append to this one list, so a single comparison checks both which of them ran
    // and in what order.
    QStringList calls;
    Hooks::set(hook::EndSession, [&] { calls << "end"; });
    Hooks::set(hook::RegisterDataSource, [&](const QVariant& f) { calls << "dsn " + f.toString(); });
    Hooks::set(hook::ShowLogin, [&] {
        calls << "login";
        // The login reads the upgraded database.
        EXPECT_TRUE(CompanyDb.columns("Login").contains("LoginDateTime"));
    });
    openCompany(dataRoot() + "/Data 1", RegisterDb, PackageDb);
    EXPECT_EQ(calls, (QStringList{"end", "dsn " + dataRoot() + "/Data 1", "login"}));
    EXPECT_EQ(CompanyFolder, dataRoot() + "/Data 1");
    EXPECT_EQ(CompanyDb.scalar("SELECT CompanyName FROM Company").toString(), "Open Me");

    // A folder gone since the list was filled: the open company stays as it was, its session goes
    // on and no data source is written.
    calls.clear();
    // The folder exists but holds no database, so opening fails on the missing file.
    QDir(dataRoot() + "/Data 2").mkpath(".");
    EXPECT_THROW(openCompany(dataRoot() + "/Data 2", RegisterDb, PackageDb), DbError);
    EXPECT_EQ(calls, QStringList{});
    EXPECT_EQ(CompanyFolder, dataRoot() + "/Data 1");
    EXPECT_EQ(CompanyDb.scalar("SELECT CompanyName FROM Company").toString(), "Open Me");
    // The failed opening must not leave a new file behind either, since the list would then find
    // it by its name.
    EXPECT_FALSE(QFile::exists(companyDatabaseFile(dataRoot() + "/Data 2")));
}
