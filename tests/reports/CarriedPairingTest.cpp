// A real roll-over of two files, after which last year's file gives a carried account's id again (its
// account deleted there, or the file restored from a backup taken before the account was made): the
// new year's books pair the account with last year's row only while that row is the one carried,
// say so in words where the pair is lost, and never show or pick the newcomer's figures.
#include "TwoYearsFixture.h"

#include "accounts/AccountMaster.h"
#include "accounts/OpeningBalances.h"
#include "books/CarriedAccounts.h"
#include "common/Session.h"
#include "company/FinancialYearRollover.h"
#include "reports/AccountStatement.h"
#include "reports/LedgerQuery.h"
#include "reports/OpeningWords.h"

#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <functional>

using namespace vantrel;

namespace {

// How last year's file came to give the carried account's id to another account.
enum class GivenAgain { DeletedThere, RestoredFromBefore };

class CarriedPairingTest : public TwoYearsTest {
protected:
    qint64 kumar = 0, cashParty = 0;
    QString oldFolder, backup;

    // Last year (2024-25): "Cash Party" (100 Dr., a journal of 200 Dr.) and then, last made, "Kumar
    // Agencies" with an opening of 500 Dr. alone; a backup of the file is taken before Kumar is made.
    // The roll-over carries both.
    void SetUp() override {
        TwoYearsTest::SetUp();
        oldFolder = dataRoot() + QStringLiteral("/Data 1");
        backup = home.file(QStringLiteral("before-kumar.mdb"));
        {
            Database old = placeCompany(oldFolder, QStringLiteral("Edge Co"));
            RegisterDb.exec(QStringLiteral("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (1, 'Edge Co', 'Data/Data 1')"));
            cashParty = addAccount(old, {QStringLiteral("Cash Party"), {0, QStringLiteral("CUSTOMERS")}, QStringLiteral("100"), QStringLiteral("D"), {}, {}, {}});
            line(old, 1, cashParty, QStringLiteral("2025-01-10"), 200);
        }
        ASSERT_TRUE(QFile::copy(companyDatabaseFile(oldFolder), backup));
        {
            Database old = Database::open(companyDatabaseFile(oldFolder), commonDbPassword());
            kumar = addAccount(old, {QStringLiteral("Kumar Agencies"), {0, QStringLiteral("CUSTOMERS")}, QStringLiteral("500"), QStringLiteral("D"), {}, {}, {}});
        }
        const RolledYear made = rollOverFinancialYear(RegisterDb, PackageDb, oldFolder, QDate(2025, 4, 1), QDate(2026, 3, 31));
        lastYear = Database::open(companyDatabaseFile(oldFolder), commonDbPassword());
        thisYear = Database::open(companyDatabaseFile(made.folder), commonDbPassword());
        line(thisYear, 1, kumar, QStringLiteral("2025-04-20"), 40);
    }
    LedgerPeriod reachingBack(Book book = Book::Main) { return {QDate(2025, 3, 1), QDate(2025, 4, 30), book, &lastYear, QDate(2025, 4, 1)}; }
    LedgerPeriod fromYearStart() { return {QDate(2025, 4, 1), QDate(2025, 4, 30), Book::Main, &lastYear, QDate(2025, 4, 1)}; }

    // Last year's file gives Kumar's id to "Sharma Traders", who takes a bill of 800.00 Cr. on 28-03.
    void giveKumarsIdAway(GivenAgain how) {
        if (how == GivenAgain::DeletedThere) {
            ASSERT_TRUE(deleteAccount(lastYear, HeldRow::asItStands(kumar)));
        } else {
            lastYear.close();
            const QString file = companyDatabaseFile(oldFolder);
            ASSERT_TRUE(QFile::remove(file));
            ASSERT_TRUE(QFile::copy(backup, file));
            lastYear = Database::open(file, commonDbPassword());
        }
        const qint64 sharma =
            addAccount(lastYear, {QStringLiteral("Sharma Traders"), {0, QStringLiteral("SUPPLIERS")}, QStringLiteral("0"), QStringLiteral("C"), {}, {}, {}});
        ASSERT_EQ(sharma, kumar);  // the id given again
        line(lastYear, 7, sharma, QStringLiteral("2025-03-28"), -800);
    }

    static bool anyLineOf(const LedgerLines& lines, double amount) {
        return std::any_of(lines.begin(), lines.end(), [&](const LedgerLine& l) { return !l.step && l.amount == amount; });
    }

    // The ledger reaching back, the ledger from the year's first day, the statement and the opening
    // balances' pick keep Kumar apart from Sharma and say so in words.
    void expectKumarKeptApart() {
        const LastYearPairs pairs = lastYearPairs(thisYear, lastYear);
        EXPECT_FALSE(pairs.paired.count(kumar));
        ASSERT_TRUE(pairs.lost.count(kumar));
        EXPECT_EQ(pairs.lost.at(kumar), QStringLiteral("Not paired with last year: last year's file gives its id to \"Sharma Traders\""));
        EXPECT_TRUE(pairs.paired.count(cashParty));

        const AccountLedger back = accountLedger(thisYear, kumar, reachingBack());
        EXPECT_DOUBLE_EQ(back.opening, 500);
        ASSERT_EQ(back.lines.size(), 2u);
        EXPECT_TRUE(back.lines[0].step);
        EXPECT_EQ(back.lines[0].remarks, pairs.lost.at(kumar));
        EXPECT_DOUBLE_EQ(back.lines[0].amount, 0);
        EXPECT_FALSE(anyLineOf(back.lines, 800));
        EXPECT_DOUBLE_EQ(back.lines[1].amount, 40);
        EXPECT_DOUBLE_EQ(back.totalDebit, 40);
        EXPECT_DOUBLE_EQ(back.totalCredit, 0);
        EXPECT_DOUBLE_EQ(back.closing, 540);

        const AccountLedger open = accountLedger(thisYear, kumar, fromYearStart());
        ASSERT_EQ(open.lines.size(), 2u);
        EXPECT_EQ(open.lines[0].remarks, pairs.lost.at(kumar));
        EXPECT_DOUBLE_EQ(open.closing, 540);

        const AccountStatement s = accountStatement(thisYear, kumar, reachingBack(Book::Both));
        EXPECT_DOUBLE_EQ(s.closing, 540);
        EXPECT_FALSE(std::any_of(s.lines.begin(), s.lines.end(), [](const StatementLine& l) { return l.amount == 800; }));

        // The pick leaves Kumar's opening as it is and names him; Cash Party still takes last year's closing.
        const CarriedClosing picked = carriedClosing(thisYear, lastYear);
        EXPECT_FALSE(picked.closing.contains(kumar));
        EXPECT_TRUE(picked.unpaired.contains(kumar));
        EXPECT_DOUBLE_EQ(picked.closing.value(cashParty), 300);
    }
};

} // namespace

// Both orders of events that give the id again in last year's file.
TEST_F(CarriedPairingTest, AnIdGivenAgainByADeleteThereLosesThePairingInWords) {
    giveKumarsIdAway(GivenAgain::DeletedThere);
    expectKumarKeptApart();
}

TEST_F(CarriedPairingTest, AnIdGivenAgainByARestoreFromBeforeLosesThePairingInWords) {
    giveKumarsIdAway(GivenAgain::RestoredFromBefore);
    expectKumarKeptApart();
}

// The same row renamed in either year keeps its pairing, though each rename gave it a new RowStamp:
// last year's later line shows, the step to this year's opening is said in words and kept out of
// the period's totals.
TEST_F(CarriedPairingTest, ARenameInEitherYearKeepsThePairing) {
    const auto rename = [](Database& db, qint64 id, const QString& name) {
        const std::optional<AccountRow> row = loadAccount(db, id);
        ASSERT_TRUE(row);
        updateAccount(db, row->held, {name, {0, QStringLiteral("CUSTOMERS")}, QStringLiteral("500"), QStringLiteral("D"), {}, {}, {}});
    };
    rename(lastYear, kumar, QStringLiteral("Kumar Agencies (Old)"));
    rename(thisYear, kumar, QStringLiteral("Kumar & Sons"));
    line(lastYear, 8, kumar, QStringLiteral("2025-03-10"), 100);

    ASSERT_TRUE(lastYearAccounts(thisYear, lastYear).count(kumar));
    const AccountLedger l = accountLedger(thisYear, kumar, reachingBack());
    ASSERT_EQ(l.lines.size(), 3u);
    EXPECT_TRUE(l.lines[0].lastYear);
    EXPECT_DOUBLE_EQ(l.lines[0].amount, 100);
    const LedgerLine& step = l.lines[1];
    EXPECT_TRUE(step.step);
    EXPECT_EQ(step.remarks, QStringLiteral("Openings out of date: last year closed at 600.00 Dr."));
    EXPECT_FALSE(step.isDebit);
    EXPECT_DOUBLE_EQ(step.amount, 100);
    // The totals are the period's postings: 100 last year and 40 this year; the balance takes the step.
    EXPECT_DOUBLE_EQ(l.totalDebit, 140);
    EXPECT_DOUBLE_EQ(l.totalCredit, 0);
    EXPECT_DOUBLE_EQ(l.closing, 540);
    const AccountTotals t = accountTotals(thisYear, {kumar}, reachingBack()).front();
    EXPECT_DOUBLE_EQ(t.debit, 140);
    EXPECT_DOUBLE_EQ(t.closing, 540);

    // From the year's first day the opening is this year's, with the words that it is out of date.
    const AccountLedger open = accountLedger(thisYear, kumar, fromYearStart());
    EXPECT_DOUBLE_EQ(open.opening, 500);
    ASSERT_EQ(open.lines.size(), 2u);
    EXPECT_EQ(open.lines[0].remarks, step.remarks);
    EXPECT_DOUBLE_EQ(open.totalDebit, 40);
    EXPECT_DOUBLE_EQ(open.closing, 540);
    EXPECT_DOUBLE_EQ(carriedClosing(thisYear, lastYear).closing.value(kumar), 600);

    // An opening that is last year's closing is shown without a word; the same ledger without last
    // year's file has none either.
    const AccountLedger cash = accountLedger(thisYear, cashParty, fromYearStart());
    EXPECT_TRUE(cash.lines.empty());
    EXPECT_TRUE(accountLedger(thisYear, kumar, {QDate(2025, 4, 1), QDate(2025, 4, 30)}).lines.size() == 1u);
}

// A year rolled over before the roll-over kept its record: a renamed account cannot be paired, and
// the books say so rather than show nothing of last year without a word.
TEST_F(CarriedPairingTest, AnOlderRollOverThatCannotPairSaysSo) {
    thisYear.exec(QStringLiteral("UPDATE Account SET LastYearID = NULL, LastYearStamp = NULL, MadeStamp = NULL"));
    lastYear.exec(QStringLiteral("UPDATE Account SET MadeStamp = NULL"));
    thisYear.exec(QStringLiteral("UPDATE Account SET AccountName = 'Kumar & Sons' WHERE AccountID = ?"), {kumar});
    line(lastYear, 8, kumar, QStringLiteral("2025-03-10"), 100);

    const LastYearPairs pairs = lastYearPairs(thisYear, lastYear);
    EXPECT_TRUE(pairs.paired.count(cashParty));
    ASSERT_TRUE(pairs.lost.count(kumar));
    const QString words = pairs.lost.at(kumar);
    EXPECT_TRUE(words.startsWith(QStringLiteral("Cannot be paired with last year: last year's account of its id is \"Kumar Agencies\""))) << words.toStdString();
    const AccountLedger l = accountLedger(thisYear, kumar, reachingBack());
    ASSERT_FALSE(l.lines.empty());
    EXPECT_EQ(l.lines[0].remarks, words);
    EXPECT_FALSE(anyLineOf(l.lines, 100));
    EXPECT_TRUE(carriedClosing(thisYear, lastYear).unpaired.contains(kumar));
    // The same row under one name in both years still pairs by its name.
    thisYear.exec(QStringLiteral("UPDATE Account SET AccountName = ' kumar agencies ' WHERE AccountID = ?"), {kumar});
    EXPECT_TRUE(lastYearAccounts(thisYear, lastYear).count(kumar));
}

// The books that show an opening without last year's entries (the ledger unticked, the trial
// balances, the cash and bank books) say in one line which openings are not last year's closing or
// cannot be paired; beside no previous year, or one that agrees, they say nothing; a previous year
// that cannot be read is said too.
TEST_F(CarriedPairingTest, TheBooksWithoutLastYearsEntriesSayWhichOpeningsAreOutOfDate) {
    EXPECT_EQ(openingWordsLine(thisYear, {}), QString());  // no previous year in the session
    Session.PreviousYearFolder = oldFolder;
    EXPECT_EQ(openingWordsLine(thisYear, {}), QString());  // last year closed as this year opened
    line(lastYear, 8, kumar, QStringLiteral("2025-03-10"), 100);
    const qint64 other = addAccount(lastYear, {QStringLiteral("Late Party"), {0, QStringLiteral("CUSTOMERS")}, QStringLiteral("0"), QStringLiteral("D"), {}, {}, {}});
    const qint64 fresh = addAccount(thisYear, {QStringLiteral("Fresh Party"), {0, QStringLiteral("CUSTOMERS")}, QStringLiteral("10"), QStringLiteral("D"), {}, {}, {}});
    EXPECT_EQ(other, fresh);  // each file gave its next id: no word for an account made this year
    EXPECT_EQ(openingWordsLine(thisYear, {kumar}), QStringLiteral("Openings out of date: last year closed at 600.00 Dr."));
    EXPECT_EQ(openingWordsLine(thisYear, {cashParty}), QString());
    EXPECT_EQ(openingWordsLine(thisYear, {}), QStringLiteral("Openings not as last year closed, or not paired with last year: Kumar Agencies"));
    Session.PreviousYearFolder = home.file(QStringLiteral("gone"));
    EXPECT_TRUE(openingWordsLine(thisYear, {kumar}).startsWith(QStringLiteral("Openings not checked against last year's closing: ")));
    Session.PreviousYearFolder.clear();
}

// Last year's file, with a desk still in it, is read through for the openings' words once a login,
// off the window's thread (the window's own events go on meanwhile); every later OK of the login opens
// it as checked, and the next login reads it through again.
TEST_F(CarriedPairingTest, LastYearIsReadThroughOncePerLoginWhileTheWindowGoesOn) {
    const QString file = companyDatabaseFile(oldFolder);
    lastYear.close();
    qint64 fillerPage = 0;
    {
        // Pages no book reads.
        Database filler = openCompanyFolder(oldFolder);
        filler.execScript(QStringLiteral("CREATE TABLE Filler (Text TEXT);"
                                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                                         " INSERT INTO Filler SELECT printf('filler row %06d of last year', i) FROM n;"));
        const qint64 pageSize = filler.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        fillerPage = (filler.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Filler'")).toLongLong() - 1) * pageSize + pageSize / 2;
    }
    Session.PreviousYearFolder = oldFolder;
    Session.SessionLoginNo = 501;
    const auto back = qScopeGuard([] {
        Session.PreviousYearFolder.clear();
        Session.SessionLoginNo = 0;
    });
    QString first;
    {
        Database desk = Database::open(file, commonDbPassword());  // still in last year: its log beside the file
        desk.exec(QStringLiteral("UPDATE Company SET city = city"));
        int turns = 0;
        QTimer window;
        QObject::connect(&window, &QTimer::timeout, [&turns] { ++turns; });
        window.start(0);
        first = openingWordsLine(thisYear, {});
        EXPECT_GT(turns, 0) << "the window stood still while last year was read through";
    }
    EXPECT_FALSE(first.startsWith(QStringLiteral("Openings not checked"))) << first.toStdString();

    // A page no book reads goes bad: the same login's next OK does not read the year through again.
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 at = fillerPage;
        ASSERT_TRUE(f.seek(at));
        QByteArray b = f.read(32);
        for (char& c : b) c = char(c ^ 0x5a);
        ASSERT_TRUE(f.seek(at));
        ASSERT_EQ(f.write(b), b.size());
    }
    EXPECT_EQ(openingWordsLine(thisYear, {}), first);
    Session.SessionLoginNo = 502;
    const QString next = openingWordsLine(thisYear, {});
    EXPECT_TRUE(next.startsWith(QStringLiteral("Openings not checked against last year's closing: ")) && next.contains(QStringLiteral("damaged")))
        << next.toStdString();
}

// Last year restored from its eve backup (taken before the roll-over stamped it: no stamps) and its
// account corrected there, beside a new namesake or not, or in both years: the roll-over's record of
// last year's id pairs it, and its closing is the new year's opening. Without the record the names decide.
TEST_F(CarriedPairingTest, LastYearRestoredUnstampedAndRenamedThereStaysPaired) {
    const auto rename = [](Database& db, qint64 id, const QString& name) {
        const std::optional<AccountRow> row = loadAccount(db, id);
        ASSERT_TRUE(row);
        updateAccount(db, row->held, {name, {0, QStringLiteral("CUSTOMERS")}, QStringLiteral("500"), QStringLiteral("D"), {}, {}, {}});
    };
    lastYear.exec(QStringLiteral("UPDATE Account SET MadeStamp = NULL"));
    line(lastYear, 8, kumar, QStringLiteral("2025-03-10"), 100);
    const struct {
        const char* label;
        std::function<void()> change;
    } cases[] = {
        {"corrected there", [&] { rename(lastYear, kumar, QStringLiteral("Kumar Agency")); }},
        {"corrected there beside a new namesake",
         [&] {
             addAccount(lastYear, {QStringLiteral("Kumar Agencies"), {0, QStringLiteral("CUSTOMERS")}, QStringLiteral("0"), QStringLiteral("D"), {}, {}, {}});
         }},
        {"corrected in both years", [&] { rename(thisYear, kumar, QStringLiteral("Kumar & Sons")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.change();
        const LastYearPairs pairs = lastYearPairs(thisYear, lastYear);
        ASSERT_TRUE(pairs.paired.count(kumar));
        EXPECT_EQ(pairs.paired.at(kumar).id, kumar);
        EXPECT_FALSE(pairs.lost.count(kumar));
        EXPECT_DOUBLE_EQ(carriedClosing(thisYear, lastYear).closing.value(kumar), 600);
    }
    // A year an earlier build rolled over keeps no record: names that differ cannot be paired.
    thisYear.exec(QStringLiteral("UPDATE Account SET LastYearID = NULL, LastYearStamp = NULL"));
    EXPECT_TRUE(lastYearPairs(thisYear, lastYear).lost.count(kumar));
}
