// The years an older build left: accounts made before the stamps, and a year rolled over before the
// roll-over kept its record. The first roll-over by this build stamps last year's accounts, so a
// rename in either year keeps the pairing; and one rule says which accounts carry last year's
// balance, which no master deletes (the account master, for any account; the doctors; a patient's
// admission), in a year of either build.
#include "TwoYearsFixture.h"

#include "Refusal.h"
#include "accounts/AccountMaster.h"
#include "accounts/OpeningBalances.h"
#include "books/CarriedAccounts.h"
#include "clinic/Doctors.h"
#include "clinic/ServiceHeads.h"
#include "clinic/Wards.h"
#include "company/FinancialYearRollover.h"
#include "company/SchemaUpgrade.h"
#include "ipd/Admission.h"
#include "opd/DoctorSharing.h"
#include "reports/LedgerQuery.h"

#include <algorithm>
#include <functional>

using namespace vantrel;

namespace {

// How last year's file came from the older build: its accounts' stamps empty, or the column itself
// not yet there.
enum class OlderStamps { Empty, NoColumn };
// Who rolled the year over: this build, or an earlier one that kept no record.
enum class RolledBy { ThisBuild, EarlierBuild };

class UpgradedYearsTest : public TwoYearsTest {
protected:
    QString oldFolder;
    qint64 asha = 0, cashBox = 0, supplier = 0, bank = 0, doctor = 0, patient = 0;

    static AccountEntry entry(const QString& name, const QString& group, const QString& opening, const QString& dc) {
        return AccountEntry{name, {0, group}, opening, dc, {}, {}, {}};
    }
    static LoginUser desk() { return {QStringLiteral("admin"), QStringLiteral("1"), QStringLiteral("SUPER USER")}; }

    // Last year (2024-25), as the older build's file stands: "Asha Verma" (1,500.00 Dr.), a cash box
    // (1,244.50 Dr.), a supplier, a bank, a doctor with an opening, and a patient in bed who owes
    // 10,000.00; `more` adds to it. Then the roll-over into 2025-26, with a backup of last year taken
    // just before it where `backup` names one.
    void rollOver(OlderStamps stamps, RolledBy by, const QString& backup = {}, const std::function<void(Database&)>& more = {}) {
        oldFolder = dataRoot() + QStringLiteral("/Data 1");
        {
            Database old = placeCompany(oldFolder, QStringLiteral("Shanti Clinic"));
            RegisterDb.exec(QStringLiteral("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (1, 'Shanti Clinic', 'Data/Data 1')"));
            asha = addAccount(old, entry(QStringLiteral("Asha Verma"), QStringLiteral("CUSTOMERS"), QStringLiteral("1500"), QStringLiteral("D")));
            cashBox = addAccount(old, entry(QStringLiteral("Cash box"), QStringLiteral("Cash-in-hand"), QStringLiteral("1244.50"), QStringLiteral("D")));
            supplier = addAccount(old, entry(QStringLiteral("Medi Supplies"), QStringLiteral("SUPPLIERS"), QStringLiteral("800"), QStringLiteral("C")));
            bank = addAccount(old, entry(QStringLiteral("City Bank"), QStringLiteral("Bank Accounts"), QStringLiteral("5000"), QStringLiteral("D")));
            doctor = saveDoctor(old, HeldRow(), DoctorEntry{QStringLiteral("Dr. Rao"), {}, {}, {}, {}, {}, {}, {}});
            old.exec(QStringLiteral("UPDATE Account SET OpBal = 300, DC = 'C', OpBal1 = -300 WHERE AccountID = ?"), {doctor});
            saveDoctor(old, HeldRow(), DoctorEntry{QStringLiteral("Dr. Gupta"), {}, {}, {}, {}, {}, {}, {}});
            old.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (900, 'IPD Income', 25)"));
            saveWard(old, HeldRow(), QStringLiteral("General"));
            saveBed(old, HeldRow(), QStringLiteral("B-1"));
            saveServiceHead(old, HeldRow(), QStringLiteral("Delivery"), RowPick{0, QStringLiteral("IPD Income")}, QStringLiteral("15000"));
            AdmissionEntry e;
            e.date = QDate(2025, 3, 20);
            e.time = QStringLiteral("09:00:00");
            e.regdNoText = QStringLiteral("41");
            e.name = QStringLiteral("Mohan Lal");
            e.doctor.name = QStringLiteral("Dr. Gupta");
            e.ward = RowPick{0, QStringLiteral("General")};
            e.bed = RowPick{0, QStringLiteral("B-1")};
            e.package.name = QStringLiteral("Delivery");
            e.amount = e.net = 15000;
            e.advance = 5000;
            e.balance = 10000;
            patient = saveAdmission(old, e, desk()).accountId;
            if (more) more(old);
            // What the older build left: no record of an opening here, no stamp on any account, or
            // no column for one.
            old.exec(QStringLiteral("DROP TABLE %1").arg(kFirstOpeningTable));
            old.exec(QStringLiteral("UPDATE Account SET MadeStamp = NULL"));
            if (stamps == OlderStamps::NoColumn) {
                old.exec(QStringLiteral("DROP TRIGGER made_Account"));
                old.rebuildTable(QStringLiteral("Account"), {kMadeStampColumn, kLastYearStampColumn});
            }
        }
        if (!backup.isEmpty()) ASSERT_TRUE(QFile::copy(companyDatabaseFile(oldFolder), backup));
        const RolledYear made = rollOverFinancialYear(RegisterDb, PackageDb, oldFolder, QDate(2025, 4, 1), QDate(2026, 3, 31));
        lastYear = Database::open(companyDatabaseFile(oldFolder), commonDbPassword());
        thisYear = Database::open(companyDatabaseFile(made.folder), commonDbPassword());
        if (by == RolledBy::EarlierBuild) {
            // The earlier build copied the accounts and carried the balances, and recorded nothing.
            thisYear.exec(QStringLiteral("UPDATE Account SET LastYearID = NULL, LastYearStamp = NULL, MadeStamp = NULL"));
            if (stamps == OlderStamps::Empty) lastYear.exec(QStringLiteral("UPDATE Account SET MadeStamp = NULL"));
        }
    }

    LedgerPeriod reachingBack() { return {QDate(2025, 3, 1), QDate(2025, 4, 30), Book::Main, &lastYear, QDate(2025, 4, 1)}; }

    void restoreLastYear(const QString& backup) {
        lastYear.close();
        const QString file = companyDatabaseFile(oldFolder);
        ASSERT_TRUE(QFile::remove(file));
        ASSERT_TRUE(QFile::copy(backup, file));
        lastYear = Database::open(file, commonDbPassword());
    }

    // Every account of `year` carried from last year is paired with it, and Asha's closing there,
    // with the late bill, is 1,750.00.
    void expectEveryAccountPaired(Database& year) {
        const CarriedClosing picked = carriedClosing(year, lastYear);
        EXPECT_TRUE(picked.unpaired.isEmpty()) << (picked.unpaired.isEmpty() ? std::string() : picked.unpaired.begin().value().toStdString());
        EXPECT_DOUBLE_EQ(picked.closing.value(asha), 1750);
        EXPECT_DOUBLE_EQ(picked.closing.value(cashBox), 1244.50);
        EXPECT_DOUBLE_EQ(picked.closing.value(patient), 10000);
    }

    // Last year restored from the backup taken before the roll-over (its accounts bear no stamp
    // again), nothing renamed, a late bill of 250.00 Dr. to Asha there: this year pairs every account
    // by its id and name, picks the closing and shows the bill reaching back. Rolled over a second
    // time (the wrong row picked in the company list), last year's accounts take again the stamps the
    // first roll-over gave them: this year stays paired, and the second new year carries the closing.
    void expectRestoredYearStaysPaired(OlderStamps stamps) {
        const QString backup = home.file(QStringLiteral("before-roll-over.mdb"));
        rollOver(stamps, RolledBy::ThisBuild, backup);
        restoreLastYear(backup);
        line(lastYear, 8, asha, QStringLiteral("2025-03-25"), 250);
        expectEveryAccountPaired(thisYear);
        const AccountLedger l = accountLedger(thisYear, asha, reachingBack());
        EXPECT_TRUE(std::any_of(l.lines.begin(), l.lines.end(), [](const LedgerLine& x) { return x.lastYear && x.amount == 250; }));

        const RolledYear again = rollOverFinancialYear(RegisterDb, PackageDb, oldFolder, QDate(2025, 4, 1), QDate(2026, 3, 31));
        Database second = Database::open(companyDatabaseFile(again.folder), commonDbPassword());
        expectEveryAccountPaired(thisYear);
        expectEveryAccountPaired(second);
        EXPECT_DOUBLE_EQ(second.scalar(QStringLiteral("SELECT OpBal1 FROM Account WHERE AccountID = ?"), {asha}).toDouble(), 1750);
    }

    // Asha's spelling corrected in one year, a late bill of 250.00 Dr. in last year: her account is
    // paired with last year's, its closing (1,750.00) is what the opening balances pick, and the
    // ledger reaching back shows the bill.
    void expectRenameKeepsLastYear(Database& renamedIn) {
        const std::optional<AccountRow> a = loadAccount(renamedIn, asha);
        ASSERT_TRUE(a);
        updateAccount(renamedIn, a->held, entry(QStringLiteral("Asha Varma"), QStringLiteral("CUSTOMERS"), QStringLiteral("1500"), QStringLiteral("D")));
        line(lastYear, 8, asha, QStringLiteral("2025-03-25"), 250);

        const LastYearPairs pairs = lastYearPairs(thisYear, lastYear);
        EXPECT_TRUE(pairs.paired.count(asha));
        EXPECT_FALSE(pairs.lost.count(asha)) << pairs.lost.at(asha).toStdString();
        const CarriedClosing picked = carriedClosing(thisYear, lastYear);
        EXPECT_FALSE(picked.unpaired.contains(asha));
        EXPECT_DOUBLE_EQ(picked.closing.value(asha), 1750);
        // This year's opening stays as typed, the step to it said in words.
        const AccountLedger l = accountLedger(thisYear, asha, reachingBack());
        EXPECT_TRUE(std::any_of(l.lines.begin(), l.lines.end(), [](const LedgerLine& x) { return x.lastYear && x.amount == 250; }));
        EXPECT_TRUE(std::any_of(l.lines.begin(), l.lines.end(), [](const LedgerLine& x) {
            return x.step && x.remarks == QLatin1String("Openings out of date: last year closed at 1750.00 Dr.");
        }));
        EXPECT_DOUBLE_EQ(l.closing, 1500);
    }

    // Every master whose rows are accounts refuses to delete one that carries last year's balance,
    // and deletes an account made this year with an opening of its own.
    void expectCarriedKept() {
        const QString carried = QStringLiteral("This account carries its balance from the previous financial year and can't be deleted");
        for (const qint64 id : {cashBox, supplier, bank, asha, doctor, patient}) {
            SCOPED_TRACE(id);
            EXPECT_EQ(refusal([&] { checkAccountDeletable(thisYear, id); }), carried);
            EXPECT_EQ(refusal([&] { deleteAccount(thisYear, HeldRow::asItStands(id)); }), carried);
        }
        EXPECT_EQ(refusal([&] { deleteDoctor(thisYear, HeldRow::asItStands(doctor)); }), carried);
        const QString patientName = thisYear.scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {patient}).toString();
        EXPECT_TRUE(patientName.endsWith(QLatin1String("Mohan Lal")));
        EXPECT_EQ(refusal([&] { checkAdmissionDeletable(thisYear, patient, 0); }),
                  QStringLiteral("Patient admitted in the previous financial year : %1\r\nThe balance carried from the previous year can't be deleted")
                      .arg(patientName));
        EXPECT_EQ(thisYear.scalar(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountID IN (?, ?, ?, ?, ?, ?)"),
                                  {cashBox, supplier, bank, asha, doctor, patient}).toInt(),
                  6);
        // One rule: the accounts that carry a balance are those paired with last year, with an opening.
        const LastYearPairs pairs = lastYearPairs(thisYear, lastYear);
        Recordset rs = thisYear.query(QStringLiteral("SELECT AccountID, OpBal1 FROM Account"));
        while (rs.next()) {
            const qint64 id = rs.integer(0);
            SCOPED_TRACE(id);
            EXPECT_EQ(carriesLastYearsBalance(thisYear, id, lastYearOf(thisYear)), rs.number(1) != 0 && pairs.paired.count(id) > 0);
        }

        const qint64 fresh = addAccount(thisYear, entry(QStringLiteral("New Party"), QStringLiteral("CUSTOMERS"), QStringLiteral("100"), QStringLiteral("D")));
        const qint64 freshDoctor = saveDoctor(thisYear, HeldRow(), DoctorEntry{QStringLiteral("Dr. Sen"), {}, {}, {}, {}, {}, {}, {}});
        thisYear.exec(QStringLiteral("UPDATE Account SET OpBal = 50, DC = 'D', OpBal1 = 50 WHERE AccountID = ?"), {freshDoctor});
        EXPECT_TRUE(deleteAccount(thisYear, HeldRow::asItStands(fresh)));
        EXPECT_EQ(refusal([&] { deleteDoctor(thisYear, HeldRow::asItStands(freshDoctor)); }), QString());
        EXPECT_FALSE(loadAccount(thisYear, freshDoctor));
    }

    // A year an earlier build rolled over keeps no record and its accounts no stamps: Asha's and the
    // doctor's spelling corrected in one year parts their names from last year's, and still neither
    // is deleted with the balance it carries.
    void expectSpellingFixKeepsCarried(Database& renamedIn) {
        const std::optional<AccountRow> a = loadAccount(renamedIn, asha);
        ASSERT_TRUE(a);
        updateAccount(renamedIn, a->held, entry(QStringLiteral("Asha Varma"), QStringLiteral("CUSTOMERS"), QStringLiteral("1500"), QStringLiteral("D")));
        saveDoctor(renamedIn, heldRow(renamedIn, kAccountRows, doctor), DoctorEntry{QStringLiteral("Dr. Rao K"), {}, {}, {}, {}, {}, {}, {}});
        ASSERT_FALSE(carriedAccountsRecorded(thisYear));
        ASSERT_FALSE(lastYearPairs(thisYear, lastYear, {asha, doctor}).paired.count(asha));
        const QString carried = QStringLiteral("This account carries its balance from the previous financial year and can't be deleted");
        EXPECT_EQ(refusal([&] { deleteAccount(thisYear, HeldRow::asItStands(asha)); }), carried);
        EXPECT_EQ(refusal([&] { deleteDoctor(thisYear, HeldRow::asItStands(doctor)); }), carried);
        EXPECT_TRUE(loadAccount(thisYear, asha));
        EXPECT_TRUE(loadAccount(thisYear, doctor));
    }
};

TEST_F(UpgradedYearsTest, ASpellingFixedThisYearKeepsABalanceAnEarlierBuildCarried) {
    rollOver(OlderStamps::Empty, RolledBy::EarlierBuild);
    expectSpellingFixKeepsCarried(thisYear);
}

TEST_F(UpgradedYearsTest, ASpellingFixedLastYearKeepsABalanceAnEarlierBuildCarried) {
    rollOver(OlderStamps::Empty, RolledBy::EarlierBuild);
    expectSpellingFixKeepsCarried(lastYear);
}

TEST_F(UpgradedYearsTest, TheFirstRollOverStampsLastYearsAccountsSoARenameThisYearKeepsThePair) {
    rollOver(OlderStamps::Empty, RolledBy::ThisBuild);
    EXPECT_EQ(lastYear.scalar(QStringLiteral("SELECT COUNT(*) FROM Account WHERE MadeStamp IS NULL")).toInt(), 0);
    expectRenameKeepsLastYear(thisYear);
}

TEST_F(UpgradedYearsTest, TheFirstRollOverStampsLastYearsAccountsSoARenameLastYearKeepsThePair) {
    rollOver(OlderStamps::Empty, RolledBy::ThisBuild);
    expectRenameKeepsLastYear(lastYear);
}

TEST_F(UpgradedYearsTest, ALastYearWithoutTheStampColumnIsStampedToo) {
    rollOver(OlderStamps::NoColumn, RolledBy::ThisBuild);
    expectRenameKeepsLastYear(thisYear);
}

TEST_F(UpgradedYearsTest, NoMasterDeletesABalanceCarriedByThisBuildsRollOver) {
    rollOver(OlderStamps::Empty, RolledBy::ThisBuild);
    expectCarriedKept();
}

TEST_F(UpgradedYearsTest, NoMasterDeletesABalanceCarriedByAnEarlierBuildsRollOver) {
    rollOver(OlderStamps::Empty, RolledBy::EarlierBuild);
    ASSERT_FALSE(carriedAccountsRecorded(thisYear));
    expectCarriedKept();
}

TEST_F(UpgradedYearsTest, ALastYearRestoredFromBeforeTheRollOverStaysPairedThroughASecondRollOver) {
    expectRestoredYearStaysPaired(OlderStamps::Empty);
}

TEST_F(UpgradedYearsTest, ALastYearWithoutTheStampColumnRestoredFromBeforeTheRollOverStaysPaired) {
    expectRestoredYearStaysPaired(OlderStamps::NoColumn);
}

// An older year rolled over from the company list before this build ever opened it: the roll-over
// brings it up to date first, with its first opening's mends, so its visit that names "Dr. Rao" only
// by name takes his id. Opened afterwards, last year lists the visit in his sharing report and keeps
// him from a delete.
TEST_F(UpgradedYearsTest, AYearRolledOverBeforeItsFirstOpeningGivesItsVisitsTheirDoctor) {
    rollOver(OlderStamps::NoColumn, RolledBy::ThisBuild, {}, [](Database& old) {
        old.exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, EntryDate, DoctorName, PatientName, TotalAmount)"
                                " VALUES (500, 'OPD Entry', 1, '2025-03-10', 'Dr. Rao', 'Ravi', 300)"));
    });
    lastYear.close();
    Database opened = openCompanyFolder(oldFolder);
    upgradeCompany(opened, RegisterDb, PackageDb);
    EXPECT_EQ(opened.scalar(QStringLiteral("SELECT DoctorID FROM Voucher WHERE VoucherID = 500")).toLongLong(), doctor);
    const ShareReport shares = doctorSharingReport(opened, doctor, QDate(2024, 4, 1), QDate(2025, 3, 31));
    ASSERT_EQ(shares.rows.size(), 1u);
    EXPECT_EQ(shares.rows.front().voucherId, 500);
    EXPECT_NE(refusal([&] { deleteDoctor(opened, HeldRow::asItStands(doctor)); }), QString());
    EXPECT_TRUE(loadAccount(opened, doctor));
}

} // namespace
