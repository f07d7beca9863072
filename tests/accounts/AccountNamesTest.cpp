// One rule for names: a name is kept as typed; the master's duplicate check (new and renamed rows)
// and every look-up by name compare it without the blanks around it and without regard to the letter
// case of any alphabet; a look-up takes the row spelt exactly as given, so a name a list offers
// finds that very row, else the one row of the name, and refuses where that names several.
#include "AccountsFixture.h"
#include "Books.h"

#include "accounts/AccountGroups.h"
#include "accounts/AccountMaster.h"
#include "accounts/States.h"
#include "accounts/StdNarrations.h"
#include "accounts/VoucherEntry.h"
#include "books/BalanceService.h"
#include "clinic/Doctors.h"
#include "clinic/Series.h"
#include "clinic/Medicines.h"
#include "clinic/ServiceHeads.h"
#include "clinic/ShortCodes.h"
#include "clinic/Wards.h"
#include "ipd/Treatment.h"
#include "reports/LedgerQuery.h"

#include <functional>
#include <optional>

using namespace vantrel;

namespace {

class AccountNamesTest : public AccountsFixture {
protected:
    AccountEntry entry(const QString& name) { return AccountEntry{name, {0, QStringLiteral("CUSTOMERS")}, {}, QStringLiteral("D"), {}, {}, {}}; }
};

TEST_F(AccountNamesTest, TheMasterTakesANameAsTypedAndRefusesOneThatDiffersOnlyInBlanksOrCase) {
    const struct {
        const char* kept;
        const char* typed;
        bool refused;
    } cases[] = {
        {"Ravi ", "Ravi", true},     {"Ravi", "Ravi ", true},       {" Ravi", "ravi  ", true}, {"Ravi\t", "RAVI", true},
        {"Ravi", "Ravi\u00A0", true}, {"Ravi", "Ravi K", false}, {"Ravi", "Ravindra", false}, {"Ravi K", "Ravi  K", true},
        {"Émile Roy", "émile roy", true}, {"ИВАН", "иван", true}, {"δημήτρης", "ΔΗΜΉΤΡΗΣ", true}, {"Émile", "Emile", false},
        // One letter composed or as its base and marks, a no-break space inside: the same name.
        {"Jos\u00E9", "Jose\u0301", true}, {"Ravi Kumar", "Ravi\u00A0Kumar", true}, {"\u095B", "\u091C\u093C", true},
        {"\u0B95\u0BCA", "\u0B95\u0BC6\u0BBE", true}, {"Ravi Kumar", "RaviKumar", false},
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
    EXPECT_EQ(refusal([&] { saveDoctor(db(), HeldRow(), DoctorEntry{QStringLiteral("sen"), {}, {}, {}, {}, {}, {}, {}}); }),
              QStringLiteral("Account already Exits"));
}

// A file written before the rule (or by a rename before it held) may hold twins. Each look-up takes
// the row spelt exactly as given, letter case included; else the one row of the name by the rule;
// where the rule finds several it refuses in words, never taking the first of them.
TEST_F(AccountNamesTest, EveryLookUpTakesTheRowSpeltAsGivenElseTheOneRowElseRefuses) {
    account(201, QStringLiteral("Dr. A"), kDoctorsGroup, 0, QStringLiteral("D"), 0);
    account(202, QStringLiteral("DR. A"), kDoctorsGroup, 0, QStringLiteral("D"), 0);
    account(203, QStringLiteral("Ravi Kumar"), 26, 0, QStringLiteral("D"), 0);
    account(204, QStringLiteral("ИВАН"), 26, 0, QStringLiteral("D"), 0);
    account(205, QStringLiteral("Sita  "), 26, 0, QStringLiteral("D"), 0);
    account(206, QStringLiteral("Sen "), kDoctorsGroup, 0, QStringLiteral("D"), 0);
    account(207, QStringLiteral("Sen"), 26, 0, QStringLiteral("D"), 0);  // no doctor

    // What a look-up gives: the key found, 0 for none, -1 when refused in words.
    using LookUp = std::function<std::optional<qint64>(const QString&)>;
    const auto found = [](const LookUp& find, const QString& typed) -> qint64 {
        std::optional<qint64> got;
        if (!refusal([&] { got = find(typed); }).isEmpty()) return -1;
        return got.value_or(0);
    };
    const auto id = [](auto row) -> std::optional<qint64> {
        if (!row) return std::nullopt;
        return row->accountId;
    };
    const struct {
        const char* where;
        LookUp find;
        bool doctorsOnly;
    } lookUps[] = {
        {"voucher, quick and bank entries",
         [&](const QString& n) -> std::optional<qint64> {
             // A name no account has is refused there in words of its own ("Account ... not found").
             try {
                 return resolveAccount(db(), n).id;
             } catch (const PostingRefused& r) {
                 if (r.text().endsWith(QLatin1String("not found"))) return std::nullopt;
                 throw;
             }
         },
         false},
        {"account by name", [&](const QString& n) { return id(findAccountByName(db(), n)); }, false},
        {"ledger, log book, interest", [&](const QString& n) { return accountIdByName(db(), n); }, false},
        {"treatment's account details", [&](const QString& n) { return id(findAccountDetails(db(), n)); }, false},
        {"doctor of visits, bills, appointments, rates",
         [&](const QString& n) -> std::optional<qint64> {
             const std::optional<IdName> d = findDoctor(db(), n);
             return d ? std::optional<qint64>(d->id) : std::nullopt;
         },
         true},
    };
    const struct {
        const char* typed;
        qint64 account;
        qint64 doctor;
    } names[] = {
        {"Dr. A", 201, 201},        {"DR. A", 202, 202},   {"dr. a", -1, -1},     {"Dr. A ", -1, -1},
        {"ravi kumar ", 203, 0},    {"иван", 204, 0},      {"ИВАН", 204, 0},      {"Sita", 205, 0},
        {"SITA  ", 205, 0},         {"Sen", 207, 206},     {"sen  ", -1, 206},    {"Nobody", 0, 0},
        {"", 0, 0},                 {"  ", 0, 0},
    };
    for (const auto& l : lookUps) {
        for (const auto& n : names) {
            SCOPED_TRACE(std::string(l.where) + " \"" + n.typed + "\"");
            EXPECT_EQ(found(l.find, QString::fromUtf8(n.typed)), l.doctorsOnly ? n.doctor : n.account);
        }
    }
    // The refusal says why in words.
    EXPECT_EQ(refusal([&] { findAccountByName(db(), QStringLiteral("dr. a")); }),
              QStringLiteral("\"dr. a\" matches 2 accounts; type the name as it is spelt"));
    EXPECT_EQ(refusal([&] { findDoctor(db(), QStringLiteral("DR. A ")); }),
              QStringLiteral("\"DR. A\" matches 2 doctors; type the name as it is spelt"));
}

// The clinic's masters looked up by name, each holding twins of an older file.
TEST_F(AccountNamesTest, EveryMastersLookUpTakesTheRowSpeltAsGivenElseTheOneRowElseRefuses) {
    const struct {
        const char* table;
        const char* key;
        const char* column;
        const char* extra;  // further columns the rows need, with their values
        std::function<std::optional<qint64>(const QString&)> find;
    } masters[] = {
        {"SaleType", "SaleTypeID", "SaleTypeName", "",
         [&](const QString& n) { const auto r = findSeries(db(), n); return r ? std::optional<qint64>(r->id) : std::nullopt; }},
        {"ServiceHead", "ServiceHeadID", "ServiceHeadName", "",
         [&](const QString& n) { const auto r = findServiceHead(db(), n); return r ? std::optional<qint64>(r->id) : std::nullopt; }},
        {"Ward", "WardID", "WardName", "",
         [&](const QString& n) { const auto r = pickedWard(db(), {0, n}); return r ? std::optional<qint64>(r->id) : std::nullopt; }},
        {"Bed", "BedID", "BedName", "",
         [&](const QString& n) { const auto r = pickedBed(db(), {0, n}); return r ? std::optional<qint64>(r->id) : std::nullopt; }},
        {"Items", "ItemID", "ItemName", ", DivisionID = 1", [&](const QString& n) { return itemIdNamed(db(), n, ItemKinds::Medicines); }},
        {"AccountsGroup", "AccountsGroupID", "AccountsGroupName", "", [&](const QString& n) { return groupIdByName(db(), n); }},
    };
    const struct {
        const char* typed;
        qint64 row;  // 0 none, -1 refused
    } names[] = {{"Night", 901}, {"NIGHT", 902}, {"night", -1}, {"Ночь", 903}, {"НОЧЬ ", 903}, {"Day", 0}};
    for (const auto& m : masters) {
        const QString table = QString::fromLatin1(m.table), key = QString::fromLatin1(m.key), column = QString::fromLatin1(m.column);
        const auto insert = [&](qint64 k, const QString& n) {
            db().exec(QStringLiteral("INSERT INTO \"%1\" (%2, %3) VALUES (?, ?)").arg(table, key, column), {k, n});
            if (*m.extra) db().exec(QStringLiteral("UPDATE \"%1\" SET %2 WHERE %3 = ?").arg(table, QString::fromLatin1(m.extra + 2), key), {k});
        };
        insert(901, QStringLiteral("Night"));
        insert(902, QStringLiteral("NIGHT"));
        insert(903, QStringLiteral("ночь"));
        for (const auto& n : names) {
            SCOPED_TRACE(std::string(m.table) + " \"" + n.typed + "\"");
            std::optional<qint64> got;
            const QString refused = refusal([&] { got = m.find(QString::fromUtf8(n.typed)); });
            EXPECT_EQ(refused.isEmpty() ? got.value_or(0) : -1, n.row) << refused.toStdString();
        }
        db().exec(QStringLiteral("DELETE FROM \"%1\" WHERE %2 >= 901").arg(table, key));
    }
}

// A master refuses a rename into a twin as it refuses a new one: by the rule, in every alphabet's
// letter case, blanks around aside; a rename of the row's own case or blanks is saved as typed.
TEST_F(AccountNamesTest, EveryMasterRefusesARenameIntoATwin) {
    using Save = std::function<qint64(qint64 id, const QString& name)>;
    const struct {
        const char* master;
        const char* table;
        const char* key;
        const char* column;
        const char* refusedWith;
        Save save;  // id 0 adds
    } masters[] = {
        {"accounts", "Account", "AccountID", "AccountName", "Master Already Exits",
         [&](qint64 id, const QString& n) { return id ? updateAccount(db(), HeldRow::asItStands(id), entry(n)).id : addAccount(db(), entry(n)); }},
        {"doctors", "Account", "AccountID", "AccountName", "Account already Exits",
         [&](qint64 id, const QString& n) { return saveDoctor(db(), HeldRow::asItStands(id), DoctorEntry{n, {}, {}, {}, {}, {}, {}, {}}); }},
        {"series", "SaleType", "SaleTypeID", "SaleTypeName", "Series already Exits",
         [&](qint64 id, const QString& n) { return saveSeries(db(), HeldRow::asItStands(id), SeriesEntry{n, {}, QStringLiteral("0"), true, false}); }},
        {"service heads", "ServiceHead", "ServiceHeadID", "ServiceHeadName", "Series already Exits",
         [&](qint64 id, const QString& n) { return saveServiceHead(db(), HeldRow::asItStands(id), n, {}, QStringLiteral("0")); }},
        {"wards", "Ward", "WardID", "WardName", "Ward Name Already Exits", [&](qint64 id, const QString& n) { return saveWard(db(), HeldRow::asItStands(id), n); }},
        {"beds", "Bed", "BedID", "BedName", "Bed Name Already Exits", [&](qint64 id, const QString& n) { return saveBed(db(), HeldRow::asItStands(id), n); }},
        {"tests", "Items", "ItemID", "ItemName", "Test already Exits",
         [&](qint64 id, const QString& n) { return saveTest(db(), HeldRow::asItStands(id), n, {}, QStringLiteral("0")); }},
        {"medicine companies", "ItemCompany", "ItemCompanyID", "ItemCompanyName", "ItemCompany Name Already Exits",
         [&](qint64 id, const QString& n) { return saveItemCompany(db(), HeldRow::asItStands(id), n); }},
        {"short codes", "Pack", "PackID", "PackName", "Code already Exits",
         [&](qint64 id, const QString& n) { return saveShortCode(db(), HeldRow::asItStands(id), n, QStringLiteral("text")); }},
        {"groups", "AccountsGroup", "AccountsGroupID", "AccountsGroupName", "Group Already Exits",
         [&](qint64 id, const QString& n) {
             const GroupEntry g{n, true, {0, kNoParent}, false, {}};
             return id ? updateGroup(db(), HeldRow::asItStands(id), g).id : addGroup(db(), g);
         }},
        {"states", "State", "StateID", "StateName", "State Already Exits",
         [&](qint64 id, const QString& n) { return saveState(db(), HeldRow::asItStands(id), n, QStringLiteral("State"), QStringLiteral("01")); }},
        {"narrations", "StdNarration", "StdNarrationID", "StdNarrationName", "Narration Already Exits",
         [&](qint64 id, const QString& n) { return saveNarration(db(), HeldRow::asItStands(id), n, QStringLiteral("Payment")); }},
    };
    const struct {
        const char* kept;
        const char* twin;
    } pairs[] = {{"Émile Roy", "émile roy"}, {"ИВАН", "иван "}, {"Δημήτρης", "ΔΗΜΉΤΡΗΣ"}, {"Ärzte Kasse", " ärzte KASSE"}};
    for (const auto& m : masters) {
        SCOPED_TRACE(m.master);
        const QString nameOf = QStringLiteral("SELECT %1 FROM \"%2\" WHERE %3 = ?").arg(QString::fromLatin1(m.column), QString::fromLatin1(m.table),
                                                                                        QString::fromLatin1(m.key));
        std::vector<qint64> made;
        const qint64 other = m.save(0, QStringLiteral("Ravi K"));
        made.push_back(other);
        for (const auto& p : pairs) {
            SCOPED_TRACE(p.kept);
            made.push_back(m.save(0, QString::fromUtf8(p.kept)));
            // Neither a new row nor a rename of another row takes the twin.
            EXPECT_EQ(refusal([&] { m.save(0, QString::fromUtf8(p.twin)); }), QString::fromLatin1(m.refusedWith));
            EXPECT_EQ(refusal([&] { m.save(other, QString::fromUtf8(p.twin)); }), QString::fromLatin1(m.refusedWith));
            EXPECT_EQ(text(nameOf, {other}), QStringLiteral("Ravi K"));
            // The row itself may take its own name in other case or blanks.
            EXPECT_EQ(refusal([&] { m.save(made.back(), QString::fromUtf8(p.twin)); }), QString());
            EXPECT_EQ(text(nameOf, {made.back()}), QString::fromUtf8(p.twin));
        }
        EXPECT_EQ(refusal([&] { m.save(other, QStringLiteral("RAVI k ")); }), QString());
        EXPECT_EQ(text(nameOf, {other}), QStringLiteral("RAVI k "));
        for (const qint64 id : made)
            db().exec(QStringLiteral("DELETE FROM \"%1\" WHERE %2 = ?").arg(QString::fromLatin1(m.table), QString::fromLatin1(m.key)), {id});
    }
}

// What a master resolves at its save, and the balance a screen shows beside a name, follow the rule.
TEST_F(AccountNamesTest, MastersAndBalancesFindTheAccountAsTheListOffersIt) {
    account(201, QStringLiteral("Fees"), 26, 100, QStringLiteral("D"), 100);
    account(202, QStringLiteral("Fees "), 26, 40, QStringLiteral("C"), -40);
    account(203, QStringLiteral("Lab  "), 26, 0, QStringLiteral("D"), 0);

    saveSeries(db(), HeldRow(), SeriesEntry{QStringLiteral("General"), RowPick{0, QStringLiteral("Fees ")}, QStringLiteral("200"), true, false});
    EXPECT_EQ(count(QStringLiteral("SELECT AccountID FROM SaleType WHERE SaleTypeName = 'General'")), 202);
    saveSeries(db(), HeldRow(), SeriesEntry{QStringLiteral("Review"), RowPick{0, QStringLiteral("lab")}, QStringLiteral("200"), true, false});
    EXPECT_EQ(text(QStringLiteral("SELECT AccountID || '|' || AccountName FROM SaleType WHERE SaleTypeName = 'Review'")),
              QStringLiteral("203|Lab  "));
    saveServiceHead(db(), HeldRow(), QStringLiteral("Dressing"), RowPick{0, QStringLiteral("Fees")}, QStringLiteral("50"));
    EXPECT_EQ(count(QStringLiteral("SELECT ON1 FROM ServiceHead WHERE ServiceHeadName = 'Dressing'")), 201);
    // Each twin's own balance, and the one account a name with other blanks finds.
    EXPECT_EQ(partyBalanceText(db(), QStringLiteral("Fees")), QStringLiteral("(Bal = 100.00 Dr.)"));
    EXPECT_EQ(partyBalanceText(db(), QStringLiteral("Fees ")), QStringLiteral("(Bal = 40.00 Cr.)"));
    EXPECT_EQ(partyBalanceText(db(), QStringLiteral("Nobody")), QStringLiteral("(Bal = 0.00 Cr.)"));
    // A name that neither twin spells is refused, never the two balances summed.
    EXPECT_EQ(refusal([&] { partyBalanceText(db(), QStringLiteral("FEES")); }),
              QStringLiteral("\"FEES\" matches 2 accounts; type the name as it is spelt"));
    // A series named with blanks of its own is the series the list offers.
    saveSeries(db(), HeldRow(), SeriesEntry{QStringLiteral("Night "), RowPick{0, QStringLiteral("Fees")}, QStringLiteral("300"), true, false});
    EXPECT_EQ(refusal([&] { saveSeries(db(), HeldRow(), SeriesEntry{QStringLiteral("night"), RowPick{0, QStringLiteral("Fees")}, QStringLiteral("1"), true, false}); }),
              QStringLiteral("Series already Exits"));
    const std::optional<SeriesRow> night = findSeries(db(), QStringLiteral("Night"));
    ASSERT_TRUE(night);
    EXPECT_EQ(night->name, QStringLiteral("Night "));
}

} // namespace
