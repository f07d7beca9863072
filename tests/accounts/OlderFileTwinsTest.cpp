// A file an older build wrote may hold twins, names one by the rule ("Night" and "NIGHT"), made
// before the rule held. Every table whose rows a name identifies has its master's twin check and its
// look-up: either twin is saved under its own stored name, a rename or a new row into a twin is
// refused, and a look-up takes the row spelt as given, else the one row by the rule, else refuses.
#include "AccountsFixture.h"
#include "Books.h"

#include "accounts/AccountGroups.h"
#include "accounts/AccountMaster.h"
#include "accounts/BankEntry.h"
#include "accounts/BillSundries.h"
#include "accounts/GroupAccounts.h"
#include "accounts/OpeningBalances.h"
#include "accounts/QuickEntry.h"
#include "accounts/States.h"
#include "accounts/StdNarrations.h"
#include "accounts/VoucherEntry.h"
#include "books/RowLinks.h"
#include "common/LoginUser.h"
#include "clinic/Doctors.h"
#include "clinic/Medicines.h"
#include "clinic/Series.h"
#include "clinic/ServiceHeads.h"
#include "clinic/ShortCodes.h"
#include "clinic/Wards.h"
#include "company/SchemaCatalogue.h"
#include "company/SchemaUpgrade.h"
#include "opd/BillLines.h"
#include "reports/GroupBalanceList.h"
#include "reports/LedgerQuery.h"

#include <functional>
#include <map>
#include <optional>

using namespace vantrel;

namespace {

using Save = std::function<void(qint64 id, const QString& name)>;        // id 0 adds a row
using Find = std::function<std::optional<qint64>(const QString& name)>;  // the key found

struct NamedMaster {
    const char* master;
    const char* table;
    const char* key;
    const char* column;
    const char* seeded;      // what the older build's rows hold besides key and name ("Col = value, ...")
    const char* refusedWith;
    Save save;
    Find find;
};

// The tables a name identifies (its own key <X>ID, books/RowLinks.h, beside a column <X>Name) whose names no master keeps
// one to a row, and those no look-up by name reads: each says why.
const std::map<QString, const char*>& withoutTwinCheck() {
    static const std::map<QString, const char*> m = {
        {QStringLiteral("Patient"), "two patients may share a name: a patient is known by his ID"},
        {QStringLiteral("Users"), "the log-in takes the user whose name and password both match"},
        {QStringLiteral("VatSlab"), "the slabs are the template's rows: no master writes them"},
    };
    return m;
}
const std::map<QString, const char*>& withoutLookUp() {
    static const std::map<QString, const char*> m = {
        {QStringLiteral("Patient"), "a patient is found by his ID, or picked from a list by his number"},
        {QStringLiteral("Users"), "the log-in takes the user whose name and password both match"},
        {QStringLiteral("Pack"), "the consultation expands a short code as its text begins"},
        {QStringLiteral("State"), "the company's state is kept as text"},
        {QStringLiteral("StdNarration"), "a narration is copied into the voucher as text"},
    };
    return m;
}

class OlderFileTwinsTest : public AccountsFixture {
protected:
    AccountEntry entry(const QString& name, const QString& phone = {}) {
        return AccountEntry{name, {0, QStringLiteral("CUSTOMERS")}, {}, QStringLiteral("D"), {}, {}, phone};
    }
    static std::optional<qint64> key(const auto& row) {
        if (!row) return std::nullopt;
        return row->id;
    }
};

TEST_F(OlderFileTwinsTest, EveryNamedTableHasItsTwinCheckAndItsLookUp) {
    account(300, QStringLiteral("Charges Income"), 25, 0, QStringLiteral("C"), 0);
    db().exec(QStringLiteral("INSERT INTO ItemCompany (ItemCompanyID, ItemCompanyName) VALUES (50, 'Maker')"));
    const auto sundry = [&](const QString& n, const QString& slab) {
        BillSundryEntry e;
        e.name = n;
        e.account.name = QStringLiteral("Charges Income");
        e.gst = !slab.isEmpty();
        e.vatSlab.name = slab;
        return e;
    };
    const auto medicine = [&](const QString& n, const QString& maker) {
        MedicineEntry e;
        e.name = n;
        e.company = RowPick{0, maker};
        return e;
    };
    qint64 probe = 0;  // the medicine the company look-up is driven through
    const std::vector<NamedMaster> masters = {
        {"accounts", "Account", "AccountID", "AccountName", "AccountsGroupID = 16", "Master Already Exits",
         [&](qint64 id, const QString& n) { id ? (void)updateAccount(db(), HeldRow::asItStands(id), entry(n, QStringLiteral("98"))) : (void)addAccount(db(), entry(n)); },
         [&](const QString& n) -> std::optional<qint64> { const auto a = namedAccount(db(), n); return a ? std::optional<qint64>(a->key) : std::nullopt; }},
        {"doctors", "Account", "AccountID", "AccountName", "AccountsGroupID = 55", "Account already Exits",
         [&](qint64 id, const QString& n) { saveDoctor(db(), HeldRow::asItStands(id), DoctorEntry{n, QStringLiteral("MD"), {}, {}, {}, {}, {}, {}}); },
         [&](const QString& n) { return key(findDoctor(db(), n)); }},
        {"groups", "AccountsGroup", "AccountsGroupID", "AccountsGroupName", "PrimaryGroup = 'Y'", "Group Already Exits",
         [&](qint64 id, const QString& n) {
             const GroupEntry g{n, true, {0, kNoParent}, false, {}};
             id ? (void)updateGroup(db(), HeldRow::asItStands(id), g) : (void)addGroup(db(), g);
         },
         [&](const QString& n) { return groupIdByName(db(), n); }},
        {"other charges", "BillSundry", "BillSundryID", "BillSundryName", "BillSundryType = '+', AccountID = 300", "Charges Name Already Exits",
         [&](qint64 id, const QString& n) { saveBillSundry(db(), HeldRow::asItStands(id), sundry(n, {})); },
         [&](const QString& n) -> std::optional<qint64> { const auto c = findBillSundry(db(), n); return c ? std::optional<qint64>(c->sundryId) : std::nullopt; }},
        {"tests", "Items", "ItemID", "ItemName", "DivisionID = 2", "Test already Exits",
         [&](qint64 id, const QString& n) { saveTest(db(), HeldRow::asItStands(id), n, QStringLiteral("1"), QStringLiteral("10")); },
         [&](const QString& n) { return itemIdNamed(db(), n, ItemKinds::All); }},
        // The medicine master keeps repeated names, as its screen always has: the test master holds
        // the table's names to the rule, and the look-up refuses a name that names several.
        {"medicines", "Items", "ItemID", "ItemName", "DivisionID = 1", nullptr, nullptr,
         [&](const QString& n) { return itemIdNamed(db(), n, ItemKinds::Medicines); }},
        {"medicine companies", "ItemCompany", "ItemCompanyID", "ItemCompanyName", "", "ItemCompany Name Already Exits",
         [&](qint64 id, const QString& n) { saveItemCompany(db(), HeldRow::asItStands(id), n); },
         // Looked up by the medicine master's company box.
         [&](const QString& n) -> std::optional<qint64> {
             try {
                 probe = saveMedicine(db(), HeldRow::asItStands(probe), medicine(QStringLiteral("Probe"), n));
             } catch (const Refused& r) {
                 if (r.text() == QLatin1String("Fill Up Medicine CompanyName")) return std::nullopt;  // no such company
                 throw;
             }
             return count(QStringLiteral("SELECT ItemCompanyID FROM Items WHERE ItemID = ?"), {probe});
         }},
        {"series", "SaleType", "SaleTypeID", "SaleTypeName", "", "Series already Exits",
         [&](qint64 id, const QString& n) { saveSeries(db(), HeldRow::asItStands(id), SeriesEntry{n, {}, QStringLiteral("5"), true, false}); },
         [&](const QString& n) { return key(findSeries(db(), n)); }},
        {"service heads", "ServiceHead", "ServiceHeadID", "ServiceHeadName", "", "Series already Exits",
         [&](qint64 id, const QString& n) { saveServiceHead(db(), HeldRow::asItStands(id), n, {}, QStringLiteral("5")); },
         [&](const QString& n) { return key(findServiceHead(db(), n)); }},
        {"wards", "Ward", "WardID", "WardName", "", "Ward Name Already Exits",
         [&](qint64 id, const QString& n) { saveWard(db(), HeldRow::asItStands(id), n); },
         [&](const QString& n) { return key(pickedWard(db(), {0, n})); }},
        {"beds", "Bed", "BedID", "BedName", "", "Bed Name Already Exits",
         [&](qint64 id, const QString& n) { saveBed(db(), HeldRow::asItStands(id), n); },
         [&](const QString& n) { return key(pickedBed(db(), {0, n})); }},
        // A short code is expanded by the consultation as its text begins, a state and a narration
        // are copied as text: no look-up by name takes a row of theirs.
        {"short codes", "Pack", "PackID", "PackName", "", "Code already Exits",
         [&](qint64 id, const QString& n) { saveShortCode(db(), HeldRow::asItStands(id), n, QStringLiteral("text")); }, nullptr},
        {"states", "State", "StateID", "StateName", "", "State Already Exits",
         [&](qint64 id, const QString& n) { saveState(db(), HeldRow::asItStands(id), n, QStringLiteral("State"), QStringLiteral("07")); }, nullptr},
        {"narrations", "StdNarration", "StdNarrationID", "StdNarrationName", "Entry = 'Payment'", "Narration Already Exits",
         [&](qint64 id, const QString& n) { saveNarration(db(), HeldRow::asItStands(id), n, QStringLiteral("Payment")); }, nullptr},
        {"tax slabs (the other charges' slab box)", "VatSlab", "VatSlabID", "VatSlabName", "", nullptr, nullptr,
         [&](const QString& n) -> std::optional<qint64> {
             qint64 id = 0;
             try {
                 id = saveBillSundry(db(), HeldRow(), sundry(QStringLiteral("Slab probe"), n));
             } catch (const Refused& r) {
                 if (r.text() == QLatin1String("Select Tax Slab")) return std::nullopt;  // no such slab
                 throw;
             }
             const QVariant slab = db().scalar(QStringLiteral("SELECT VatSlabID FROM BillSundry WHERE BillSundryID = ?"), {id});
             db().exec(QStringLiteral("DELETE FROM BillSundry WHERE BillSundryID = ?"), {id});
             return slab.isNull() ? std::nullopt : std::optional<qint64>(slab.toLongLong());
         }},
    };

    // Every table a name identifies has its twin check and its look-up here, or says why it has none.
    int named = 0;
    for (const TableKey& own : ownKeys()) {
        const TableDef* t = catalogueTable(DbKind::Company, QString::fromLatin1(own.table));
        const QString k = QString::fromLatin1(own.key);
        if (!t || !k.endsWith(QLatin1String("ID")) || !t->column(k.chopped(2) + QStringLiteral("Name"))) continue;
        ++named;
        SCOPED_TRACE(t->name.toStdString());
        const auto has = [&](auto part) {
            return std::any_of(masters.begin(), masters.end(), [&](const NamedMaster& m) { return t->name == QLatin1String(m.table) && part(m); });
        };
        EXPECT_NE(has([](const NamedMaster& m) { return bool(m.save); }), withoutTwinCheck().count(t->name) > 0);
        EXPECT_NE(has([](const NamedMaster& m) { return bool(m.find); }), withoutLookUp().count(t->name) > 0);
    }
    EXPECT_EQ(named, 15);  // the rule that finds them still finds every one listed above

    for (const NamedMaster& m : masters) {
        SCOPED_TRACE(m.master);
        const QString table = QString::fromLatin1(m.table), k = QString::fromLatin1(m.key), column = QString::fromLatin1(m.column);
        const auto seed = [&](qint64 id, const QString& n) {
            db().exec(QStringLiteral("INSERT INTO \"%1\" (%2, %3) VALUES (?, ?)").arg(table, k, column), {id, n});
            if (*m.seeded) db().exec(QStringLiteral("UPDATE \"%1\" SET %2 WHERE %3 = ?").arg(table, QString::fromLatin1(m.seeded), k), {id});
        };
        const auto nameOf = [&](qint64 id) { return text(QStringLiteral("SELECT %1 FROM \"%2\" WHERE %3 = ?").arg(column, table, k), {id}); };
        // The older build's twins, and a name of its own.
        seed(901, QStringLiteral("Night"));
        seed(902, QStringLiteral("NIGHT"));
        seed(903, QStringLiteral("ночь"));
        if (m.save) {
            const QString refused = QString::fromLatin1(m.refusedWith);
            // Either twin is saved under its own stored name, letter for letter.
            EXPECT_EQ(refusal([&] { m.save(902, QStringLiteral("NIGHT")); }), QString());
            EXPECT_EQ(refusal([&] { m.save(901, QStringLiteral("Night")); }), QString());
            EXPECT_EQ(nameOf(902), QStringLiteral("NIGHT"));
            // Another spelling of a twin's name, a rename of another row into it, a new row of it: refused.
            EXPECT_EQ(refusal([&] { m.save(902, QStringLiteral("night")); }), refused);
            EXPECT_EQ(refusal([&] { m.save(903, QStringLiteral("Night ")); }), refused);
            EXPECT_EQ(refusal([&] { m.save(0, QStringLiteral("nIGHT")); }), refused);
            EXPECT_EQ(nameOf(902), QStringLiteral("NIGHT"));
            EXPECT_EQ(nameOf(903), QStringLiteral("ночь"));
            // A row alone of its name still takes its own name in other letters.
            EXPECT_EQ(refusal([&] { m.save(903, QStringLiteral("НОЧЬ")); }), QString());
            EXPECT_EQ(nameOf(903), QStringLiteral("НОЧЬ"));
        }
        if (m.find) {
            const struct {
                const char* typed;
                qint64 row;  // 0 none, -1 refused in words
            } names[] = {{"NIGHT", 902}, {"Night", 901}, {"night", -1}, {" NIGHT ", -1}, {"ночь", 903}, {"Day", 0}};
            for (const auto& n : names) {
                SCOPED_TRACE(n.typed);
                std::optional<qint64> got;
                const QString refused = refusal([&] { got = m.find(QString::fromUtf8(n.typed)); });
                EXPECT_EQ(refused.isEmpty() ? got.value_or(0) : -1, n.row) << refused.toStdString();
            }
        }
        db().exec(QStringLiteral("DELETE FROM \"%1\" WHERE %2 >= 901").arg(table, k));
    }
}

// An older file's twin accounts, "Ravi Kumar" (700) and "RAVI KUMAR" (701), or "Ravi Kumar " with a
// blank after it: an entry saved to one and reopened, its party picked from the list as the other,
// posts to the one picked, in every document that resolves its names so (the voucher screen's lines,
// bank entries, quick receipts and payments); the document's own name, unchanged, still means its own
// account.
TEST_F(OlderFileTwinsTest, AReopenedEntryMovedToTheOtherTwinPostsToTheOnePicked) {
    const struct {
        const char* label;
        const char* party;  // the twin of "Ravi Kumar"
        const char* bank;   // the twin of "State Bank"
    } twins[] = {{"letter case", "RAVI KUMAR", "STATE BANK"}, {"a blank after", "Ravi Kumar ", "State Bank "}};
    int n = 0;
    for (const auto& t : twins) {
        SCOPED_TRACE(t.label);
        const QString party = QString::fromLatin1(t.party), bankTwin = QString::fromLatin1(t.bank);
        db().exec(QStringLiteral("DELETE FROM Account WHERE AccountID IN (700, 701, 100, 102)"));
        account(700, QStringLiteral("Ravi Kumar"), 16, 0, QStringLiteral("D"), 0);
        account(701, party, 16, 0, QStringLiteral("D"), 0);
        account(100, QStringLiteral("State Bank"), 12, 0, QStringLiteral("D"), 0);
        account(102, bankTwin, 12, 0, QStringLiteral("D"), 0);
        const LoginUser desk = loggedInUser();
        const auto onAccount = [&](qint64 voucher, qint64 account) {
            return count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ? AND AccountID = ?"), {voucher, account});
        };

        // The voucher screen's line: its Add takes the account a name gives.
        VoucherEntry v;
        v.kind = QStringLiteral("Payment");
        v.vchNo = ++n;
        v.date = QDate(2025, 6, 2);
        v.lines = {{701, QStringLiteral("D"), party, 500, {}}, {1, QStringLiteral("C"), QStringLiteral("Cash"), 500, {}}};
        const qint64 voucher = saveVoucherEntry(db(), v, desk);
        EXPECT_EQ(resolveAccountOf(db(), QStringLiteral("Ravi Kumar"), {}, voucher).id, 700);
        EXPECT_EQ(resolveAccountOf(db(), party, {}, voucher).id, 701);
        EXPECT_EQ(refusal<PostingRefused>([&] { resolveAccountOf(db(), QStringLiteral("ravi kumar"), {}, voucher); }),
                  QStringLiteral("\"ravi kumar\" matches 2 accounts; type the name as it is spelt"));

        // A bank payment of 500 to the twin, reopened and given "Ravi Kumar" and the other bank.
        BankEntryInput bank;
        bank.caption = QStringLiteral("Online Transfer");
        bank.date = QDate(2025, 6, 2);
        bank.bankName = QStringLiteral("State Bank");
        bank.partyName = party;
        bank.amount = QStringLiteral("500");
        const qint64 bankEntry = saveBankEntry(db(), bank, desk);
        ASSERT_EQ(onAccount(bankEntry, 701), 1);
        BankEntryInput again = *loadBankEntry(db(), bankEntry);
        again.partyName = QStringLiteral("Ravi Kumar");
        again.bankName = bankTwin;
        saveBankEntry(db(), again, desk, again.held);
        EXPECT_EQ(onAccount(bankEntry, 700), 1);
        EXPECT_EQ(onAccount(bankEntry, 701), 0);
        EXPECT_EQ(onAccount(bankEntry, 102), 1);
        EXPECT_EQ(onAccount(bankEntry, 100), 0);

        // Quick receipts and payments, the party and the payment mode alike.
        for (const QString& kind : {QuickReceiptKind, QuickPaymentKind}) {
            SCOPED_TRACE(kind.toStdString());
            QuickEntryInput q;
            q.kind = kind;
            q.date = QDate(2025, 6, 3);
            q.vchNo = QString::number(10 + ++n);
            q.cashName = bankTwin;
            q.partyName = party;
            q.amount = QStringLiteral("250");
            const qint64 quick = saveQuickEntry(db(), q, desk);
            ASSERT_EQ(onAccount(quick, 701), 1);
            QuickEntryInput reopened = *loadQuickEntry(db(), quick);
            reopened.partyName = QStringLiteral("Ravi Kumar");
            reopened.cashName = QStringLiteral("State Bank");
            saveQuickEntry(db(), reopened, desk, reopened.held);
            EXPECT_EQ(onAccount(quick, 700), 1);
            EXPECT_EQ(onAccount(quick, 701), 0);
            EXPECT_EQ(onAccount(quick, 100), 1);
            // Saved again as it shows now, it stays.
            QuickEntryInput unchanged = *loadQuickEntry(db(), quick);
            saveQuickEntry(db(), unchanged, desk, unchanged.held);
            EXPECT_EQ(onAccount(quick, 700), 1);
        }
        expectBooksBalanced(db());
        db().exec(QStringLiteral("DELETE FROM Ledger"));
        db().exec(QStringLiteral("DELETE FROM Voucher"));
    }
}

// An older file's opening stored with a side other than "D" exactly ("d", none, "x") is a credit by
// the one side rule: the account master gives "C" for the box to show, and its save stores what it
// shows; the opening balances list shows the amount as a credit, and its save keeps it.
TEST_F(OlderFileTwinsTest, AnOpeningOfAnotherSideIsReadAndSavedAsTheCreditItIs) {
    account(801, QStringLiteral("Lower d"), 16, 500, QStringLiteral("d"), -500);
    account(802, QStringLiteral("No side"), 16, 300, QString(), -300);
    account(803, QStringLiteral("Side x"), 16, 700, QStringLiteral("x"), -700);
    account(804, QStringLiteral("Debit"), 16, 200, QStringLiteral("D"), 200);
    const auto stored = [&](qint64 id) { return text(QStringLiteral("SELECT OpBal || ' ' || IFNULL(DC, '') || ' ' || OpBal1 FROM Account WHERE AccountID = ?"), {id}); };
    const qint64 ids[] = {801, 802, 803, 804};
    const QString sides[] = {QStringLiteral("C"), QStringLiteral("C"), QStringLiteral("C"), QStringLiteral("D")};
    const QString after[] = {QStringLiteral("500.0 C -500.0"), QStringLiteral("300.0 C -300.0"), QStringLiteral("700.0 C -700.0"),
                             QStringLiteral("200.0 D 200.0")};

    // The opening balances list, saved with nothing typed.
    std::vector<OpeningEntry> entries;
    for (const OpeningRow& r : openingRows(db(), {QStringLiteral("AccountName"), {}}, {QStringLiteral("Group"), QStringLiteral("CUSTOMERS")},
                                           {QStringLiteral("City"), {}})) {
        SCOPED_TRACE(r.name.toStdString());
        const double opening = number(QStringLiteral("SELECT OpBal FROM Account WHERE AccountID = ?"), {r.accountId});
        const bool debit = r.accountId == 804;
        EXPECT_EQ(r.debit, debit ? QStringLiteral("%1.00").arg(opening) : QStringLiteral("0"));
        EXPECT_EQ(r.credit, debit ? QStringLiteral("0") : QStringLiteral("%1.00").arg(opening));
        entries.push_back({r.held, r.debit, r.credit, r.name});
    }
    ASSERT_EQ(entries.size(), 4u);
    saveOpeningBalances(db(), entries);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(stored(ids[i]), after[i]) << ids[i];
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT SUM(OpBal1) FROM Account WHERE AccountID BETWEEN 801 AND 804")), -1300);

    // The account master, on the rows as the older file left them.
    db().exec(QStringLiteral("UPDATE Account SET DC = CASE AccountID WHEN 801 THEN 'd' WHEN 802 THEN NULL WHEN 803 THEN 'x' ELSE DC END"));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(ids[i]);
        const std::optional<AccountRow> a = loadAccount(db(), ids[i]);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->dc, sides[i]);
        updateAccount(db(), a->held, AccountEntry{a->name, {a->groupId, a->groupName}, QString::number(a->opBal), a->dc, {}, {}, {}});
        EXPECT_EQ(stored(ids[i]), after[i]);
    }
}

// Twin groups of an older file, "Clinic Debtors" (100.00 Dr.) and "CLINIC DEBTORS" (7,000.00 Cr.):
// each group's balance list shows its own accounts only.
TEST_F(OlderFileTwinsTest, AGroupsBalanceListKeepsItsTwinGroupOut) {
    db().exec(QStringLiteral("INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, PrimaryGroup, UnderGroupID) VALUES"
                             " (60, 'Clinic Debtors', 'N', 16), (61, 'CLINIC DEBTORS', 'N', 16)"));
    account(810, QStringLiteral("Asha"), 60, 100, QStringLiteral("D"), 100);
    account(811, QStringLiteral("Mohan"), 61, 7000, QStringLiteral("C"), -7000);
    const auto listed = [&](const QString& group) {
        QStringList out;
        for (const BalanceLine& l : groupNameBalances(db(), group, QDate(2026, 3, 31))) out << QStringLiteral("%1 %2").arg(l.name).arg(l.balance);
        return out.join(QStringLiteral(", "));
    };
    EXPECT_EQ(listed(QStringLiteral("Clinic Debtors")), QStringLiteral("Asha 100"));
    EXPECT_EQ(listed(QStringLiteral("CLINIC DEBTORS")), QStringLiteral("Mohan -7000"));
    EXPECT_EQ(refusal([&] { listed(QStringLiteral("clinic debtors")); }),
              QStringLiteral("\"clinic debtors\" matches 2 groups; type the name as it is spelt"));
    // A group alone of its name is found in any letters.
    EXPECT_EQ(listed(QStringLiteral("customers")), QString());
    account(812, QStringLiteral("Ramesh"), 16, 50, QStringLiteral("D"), 50);
    EXPECT_EQ(listed(QStringLiteral("customers")), QStringLiteral("Ramesh 50"));
}

// An older file's twin banks "State Bank" and "STATE BANK" each keep a cheque book "Book A" with
// its leaf 100001, named by the bank's name only (a third book names no bank). Brought up to date,
// each book and leaf is its own bank's: issuing STATE BANK's 100001 offers its book and leaf once
// and takes them; State Bank's own 100001 still issues, and only each bank's own cheque warns.
TEST_F(OlderFileTwinsTest, TwinBanksKeepTheirOwnChequeBooksAndLeaves) {
    account(100, QStringLiteral("State Bank"), 12, 0, QStringLiteral("D"), 0);
    account(102, QStringLiteral("STATE BANK"), 12, 0, QStringLiteral("D"), 0);
    account(600, QStringLiteral("Landlord"), 16, 0, QStringLiteral("D"), 0);
    db().rebuildTable(QStringLiteral("ChequeBook"), {QStringLiteral("AccountID")});
    db().rebuildTable(QStringLiteral("ChequeStatus"), {QStringLiteral("AccountID"), QStringLiteral("ChequeBookID")});
    db().execScript(QStringLiteral(
        "INSERT INTO ChequeBook (ChequeBookID, BookName, AccountName) VALUES (1, 'Book A', 'State Bank'), (2, 'Book A', 'STATE BANK'),"
        " (3, 'Book A', 'Old Bank');"
        "INSERT INTO ChequeStatus (ChequeStatusID, BookName, AccountName, ChequeNumber) VALUES (11, 'Book A', 'State Bank', '100001'),"
        " (21, 'Book A', 'STATE BANK', '100001'), (22, 'BOOK A', 'STATE BANK', '100002'), (31, 'Book A', 'Old Bank', '100001');"));
    Database none;
    UpgradeCompanyDatabase(db(), none, none);
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(ChequeBookID || ':' || IFNULL(AccountID, '-'), ',') FROM ChequeBook")),
              QStringLiteral("1:100,2:102,3:-"));
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(ChequeStatusID || ':' || IFNULL(AccountID, '-') || ':' || IFNULL(ChequeBookID, '-'), ',')"
                                  " FROM ChequeStatus")),
              QStringLiteral("11:100:1,21:102:2,22:102:2,31:-:-"));

    const std::vector<ChequeBookChoice> books = chequeBooks(db(), 102);
    ASSERT_EQ(books.size(), 2u);
    EXPECT_EQ(books[1].id, 2);
    EXPECT_EQ(freeChequeLeaves(db(), 2), (QStringList{QStringLiteral("100001"), QStringLiteral("100002")}));
    BankEntryInput in;
    in.caption = QStringLiteral("Cheque Issued");
    in.date = QDate(2025, 6, 2);
    in.bankName = QStringLiteral("STATE BANK");
    in.partyName = QStringLiteral("Landlord");
    in.amount = QStringLiteral("500");
    in.bookName = QStringLiteral("Book A");
    in.chequeNo = QStringLiteral("100001");
    const qint64 twin = saveBankEntry(db(), in, loggedInUser());
    EXPECT_EQ(text(QStringLiteral("SELECT AccountID || ':' || ChequeBookID || ':' || ChequeStatusID FROM Voucher WHERE VoucherID = ?"), {twin}),
              QStringLiteral("102:2:21"));
    EXPECT_EQ(freeChequeLeaves(db(), 1), QStringList{QStringLiteral("100001")});
    EXPECT_EQ(duplicateChequeWarning(db(), 100, QStringLiteral("100001")), QString());
    EXPECT_TRUE(duplicateChequeWarning(db(), 102, QStringLiteral("100001")).startsWith(QStringLiteral("Cheque No. 100001 has been already punched")));

    in.bankName = QStringLiteral("State Bank");
    qint64 own = 0;
    EXPECT_EQ(refusal([&] { own = saveBankEntry(db(), in, loggedInUser()); }), QString());
    EXPECT_EQ(text(QStringLiteral("SELECT AccountID || ':' || ChequeBookID || ':' || ChequeStatusID FROM Voucher WHERE VoucherID = ?"), {own}),
              QStringLiteral("100:1:11"));
    expectBooksBalanced(db());
}

} // namespace
