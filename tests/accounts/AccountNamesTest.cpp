// One rule for names: a name is kept as typed; the master's duplicate check and every look-up by
// name compare it without the blanks around it and without regard to letter case, and a look-up
// prefers the row written exactly as given, so a name a list offers finds that very row.
#include "AccountsFixture.h"
#include "Books.h"

#include "accounts/AccountMaster.h"
#include "accounts/VoucherEntry.h"
#include "books/BalanceService.h"
#include "clinic/Doctors.h"
#include "clinic/Series.h"
#include "clinic/ServiceHeads.h"
#include "ipd/Treatment.h"
#include "reports/LedgerQuery.h"

#include <functional>
#include <optional>

using namespace vantrel;

namespace {

class AccountNamesTest : public AccountsFixture {
protected:
    AccountEntry entry(const QString& name) { return AccountEntry{name, QStringLiteral("CUSTOMERS"), {}, QStringLiteral("D"), {}, {}, {}}; }
};

TEST_F(AccountNamesTest, TheMasterTakesANameAsTypedAndRefusesOneThatDiffersOnlyInBlanksOrCase) {
    const struct {
        const char* kept;
        const char* typed;
        bool refused;
    } cases[] = {
        {"Ravi ", "Ravi", true},     {"Ravi", "Ravi ", true},       {" Ravi", "ravi  ", true}, {"Ravi\t", "RAVI", true},
        {"Ravi", "Ravi\u00A0", true}, {"Ravi", "Ravi K", false}, {"Ravi", "Ravindra", false}, {"Ravi K", "Ravi  K", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kept) + "|" + c.typed);
        const qint64 kept = addAccount(db(), entry(QString::fromUtf8(c.kept)));
        EXPECT_EQ(text(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {kept}), QString::fromUtf8(c.kept));
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM Account"));
        EXPECT_EQ(refusal([&] { addAccount(db(), entry(QString::fromUtf8(c.typed))); }),
                  c.refused ? QStringLiteral("Master Already Exits") : QString());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Account")), before + (c.refused ? 0 : 1));
        db().exec(QStringLiteral("DELETE FROM Account WHERE AccountID >= ?"), {kept});
    }
    // A doctor is an account too: the doctors' master refuses the same twins.
    addAccount(db(), entry(QStringLiteral("Sen ")));
    EXPECT_EQ(refusal([&] { saveDoctor(db(), 0, DoctorEntry{QStringLiteral("sen"), {}, {}, {}, {}, {}, {}, {}}); }),
              QStringLiteral("Account already Exits"));
}

// A file written before the rule may hold twins ("Ravi" and "Ravi "): each look-up finds the row
// written exactly as the list offers it; a name no list offers finds the one row of its name, or none.
TEST_F(AccountNamesTest, EveryLookUpFindsTheRowTheListOffers) {
    account(201, QStringLiteral("Ravi"), 26, 0, QStringLiteral("D"), 0);
    account(202, QStringLiteral("Ravi "), 26, 0, QStringLiteral("D"), 0);
    account(203, QStringLiteral("Sita  "), 26, 0, QStringLiteral("D"), 0);
    account(204, QStringLiteral("Sen "), kDoctorsGroup, 0, QStringLiteral("D"), 0);
    account(205, QStringLiteral("Sen"), 26, 0, QStringLiteral("D"), 0);  // no doctor

    using LookUp = std::function<std::optional<qint64>(const QString&)>;
    const auto id = [](auto found) -> std::optional<qint64> {
        if (!found) return std::nullopt;
        return found->accountId;
    };
    const struct {
        const char* where;
        LookUp find;
    } lookUps[] = {
        {"voucher, quick and bank entries",
         [&](const QString& n) -> std::optional<qint64> {
             std::optional<qint64> got;
             if (!refusal([&] { got = resolveAccount(db(), n).id; }).isEmpty()) return std::nullopt;
             return got;
         }},
        {"account by name", [&](const QString& n) { return id(findAccountByName(db(), n)); }},
        {"account by name, the last", [&](const QString& n) { return id(findAccountByName(db(), n, SameName::Last)); }},
        {"ledger", [&](const QString& n) { return accountIdByName(db(), n); }},
        {"treatment's account details", [&](const QString& n) { return id(findAccountDetails(db(), n)); }},
    };
    const struct {
        const char* typed;
        std::optional<qint64> found;
    } names[] = {
        {"Ravi", 201},  {"Ravi ", 202},  {"ravi ", 202},         {"Sita  ", 203}, {"Sita", 203},
        {"SITA ", 203}, {" sita", 203},  {"Nobody", std::nullopt}, {"", std::nullopt}, {"  ", std::nullopt},
    };
    for (const auto& l : lookUps) {
        for (const auto& n : names) {
            SCOPED_TRACE(std::string(l.where) + " \"" + n.typed + "\"");
            EXPECT_EQ(l.find(QString::fromUtf8(n.typed)), n.found);
        }
    }
    // The doctors' list: the doctor, never the account of his name outside the doctors' group.
    for (const char* typed : {"Sen ", "Sen", "sen  "}) {
        const std::optional<IdName> d = findDoctor(db(), QString::fromUtf8(typed));
        ASSERT_TRUE(d) << typed;
        EXPECT_EQ(d->id, 204) << typed;
    }
    // A name that differs from both twins is not taken as either where a screen must know which.
    EXPECT_EQ(refusal([&] { resolveAccount(db(), QStringLiteral("Ravi  ")); }),
              QStringLiteral("\"Ravi\" matches 2 accounts; type the name as it is spelt"));
}

// What a master resolves at its save, and the balance a screen shows beside a name, follow the rule.
TEST_F(AccountNamesTest, MastersAndBalancesFindTheAccountAsTheListOffersIt) {
    account(201, QStringLiteral("Fees"), 26, 100, QStringLiteral("D"), 100);
    account(202, QStringLiteral("Fees "), 26, 40, QStringLiteral("C"), -40);
    account(203, QStringLiteral("Lab  "), 26, 0, QStringLiteral("D"), 0);

    saveSeries(db(), 0, SeriesEntry{QStringLiteral("General"), QStringLiteral("Fees "), QStringLiteral("200"), true, false});
    EXPECT_EQ(count(QStringLiteral("SELECT AccountID FROM SaleType WHERE SaleTypeName = 'General'")), 202);
    saveSeries(db(), 0, SeriesEntry{QStringLiteral("Review"), QStringLiteral("lab"), QStringLiteral("200"), true, false});
    EXPECT_EQ(text(QStringLiteral("SELECT AccountID || '|' || AccountName FROM SaleType WHERE SaleTypeName = 'Review'")),
              QStringLiteral("203|Lab  "));
    saveServiceHead(db(), 0, QStringLiteral("Dressing"), QStringLiteral("Fees"), QStringLiteral("50"));
    EXPECT_EQ(count(QStringLiteral("SELECT ON1 FROM ServiceHead WHERE ServiceHeadName = 'Dressing'")), 201);
    // Each twin's own balance, and the one account a name with other blanks finds.
    EXPECT_EQ(partyBalanceText(db(), QStringLiteral("Fees")), QStringLiteral("(Bal = 100.00 Dr.)"));
    EXPECT_EQ(partyBalanceText(db(), QStringLiteral("Fees ")), QStringLiteral("(Bal = 40.00 Cr.)"));
    EXPECT_EQ(partyBalanceText(db(), QStringLiteral("Nobody")), QStringLiteral("(Bal = 0.00 Cr.)"));
    // A series named with blanks of its own is the series the list offers.
    saveSeries(db(), 0, SeriesEntry{QStringLiteral("Night "), QStringLiteral("Fees"), QStringLiteral("300"), true, false});
    EXPECT_EQ(refusal([&] { saveSeries(db(), 0, SeriesEntry{QStringLiteral("night"), QStringLiteral("Fees"), QStringLiteral("1"), true, false}); }),
              QStringLiteral("Series already Exits"));
    const std::optional<SeriesRow> night = findSeries(db(), QStringLiteral("Night"), SameName::Last);
    ASSERT_TRUE(night);
    EXPECT_EQ(night->name, QStringLiteral("Night "));
}

} // namespace
