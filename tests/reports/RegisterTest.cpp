/*
 * Posts vouchers of known kinds, dates and amounts, then checks which of them the voucher, quick
 * and bank registers list, in what order and with what totals. The helpers return voucher ids, and
 * the quick and bank tests compare these with the ids on the loaded rows, so a wrong, missing or
 * misplaced row shows at once. Entries that must stay out are posted next to those that must
 * appear. A period whose start lies after its end gives an empty list in the voucher and bank
 * registers.
 */
#include "Books.h"
#include "DayBookFixture.h"

#include "reports/DayBookRegisters.h"

using namespace vantrel;

namespace {

class RegisterTest : public DayBookFixture {
protected:
    // Debits Rent and credits the bank whatever the kind, even for a deposit, since these tests
    // select by kind and header fields. The bank's name is passed apart from its id so that an
    // entry can carry a name other than the account's.
    qint64 bankEntry(const QString& kind, qint64 bank, const QString& bankName, double amount, const QDate& date) {
        return post(kind, date, {PostingLine::debit(Rent, amount), PostingLine::credit(bank, amount)},
                    {{QStringLiteral("AccountID"), bank}, {QStringLiteral("AccountName"), bankName},
                     {QStringLiteral("PartyID"), Rent}, {QStringLiteral("PartyName"), QStringLiteral("Rent")},
                     {QStringLiteral("TotalAmount"), amount}, {QStringLiteral("BasicAmount"), amount},
                     {QStringLiteral("ChequeNo"), QStringLiteral("111")}});
    }
    // The party is debited with the full total and cash credited with the total less discount.
    // With total 1000 and discount 100, cash gets 900 and the discount account 100, so the voucher
    // balances.
    qint64 quick(const QString& kind, const QString& party, qint64 partyId, double total, double discount,
                 const QVariant& agent, const QDate& date) {
        std::vector<PostingLine> lines{PostingLine::debit(partyId, total), PostingLine::credit(Cash, total - discount)};
        // Without a discount the two lines already balance, and no zero line is posted.
        if (discount > 0) lines.push_back(PostingLine::credit(Discount, discount));
        return post(kind, date, std::move(lines),
                    {{QStringLiteral("AccountID"), Cash}, {QStringLiteral("AccountName"), QStringLiteral("Cash")},
                     {QStringLiteral("PartyID"), partyId}, {QStringLiteral("PartyName"), party},
                     {QStringLiteral("TotalAmount"), total}, {QStringLiteral("BillSundryAmount"), discount},
                     {QStringLiteral("BasicAmount"), total - discount}, {QStringLiteral("BrokerName"), agent}});
    }
};

TEST_F(RegisterTest, VoucherRegisterListsOneKindCreditsFirst) {
    week();
    EXPECT_EQ(voucherRegisterHeader(QStringLiteral("Contra")), QStringLiteral("CONTRA REGISTER"));
    EXPECT_EQ(voucherRegisterKind(QStringLiteral("JOURNAL REGISTER")), QStringLiteral("Journal"));
    // The title is matched in its exact letter case; any other form gives an empty kind.
    EXPECT_EQ(voucherRegisterKind(QStringLiteral("Journal Register")), QString());
    const VoucherRegisterResult j = loadVoucherRegister(db(), QStringLiteral("Journal"), day(1), day(30));
    // One journal gives two lines, the credit to Rent leading. Only the leading line is marked
    // first, and the debit total counts the 50 once.
    ASSERT_EQ(j.lines.size(), 2u);
    EXPECT_EQ(j.lines[0].account, QStringLiteral("Rent"));
    EXPECT_TRUE(j.lines[0].first);
    EXPECT_FALSE(j.lines[1].first);
    EXPECT_DOUBLE_EQ(j.totalDr, 50);
    const VoucherRegisterResult c = loadVoucherRegister(db(), QStringLiteral("Contra"), day(1), day(30));
    EXPECT_DOUBLE_EQ(c.totalDr, 1500.5);
    EXPECT_TRUE(loadVoucherRegister(db(), QStringLiteral("Contra"), day(30), day(1)).lines.empty());
}

TEST_F(RegisterTest, QuickRegisterFiltersByBoundPrefixes) {
    // Entries a and b share a kind and a day but differ in party, group, discount and agent, so a
    // filter can part them; s is of the twin kind and must stay out of all the cases below.
    const qint64 a = quick(QStringLiteral("Quick Payment"), QStringLiteral("Ram Kumar"), Party, 12, 0, {}, day(2));
    const qint64 b = quick(QStringLiteral("Quick Payment"), QStringLiteral("Rent"), Rent, 1000, 100, QStringLiteral("Mohan"), day(2));
    const qint64 s = quick(QStringLiteral("Simple Payment"), QStringLiteral("Ram Kumar"), Party, 5, 0, {}, day(3));
    // The twin works both ways: Quick gives Simple and Simple gives Quick.
    EXPECT_EQ(quickTwinKind(QStringLiteral("Quick Payment")), QStringLiteral("Simple Payment"));
    EXPECT_EQ(quickTwinKind(QStringLiteral("Simple Receipt")), QStringLiteral("Quick Receipt"));
    EXPECT_EQ(quickRegisterHeader(QStringLiteral("Simple Payment")), QStringLiteral("SIMPLE PAYMENT REGISTER"));
    struct Case {
        const char *mode, *party, *group, *number, *agent;
        std::vector<qint64> ids;
    };
    // Fields run mode, party, group, number, agent, and an empty one sets no condition. "ra" finds
    // Ram Kumar in any letter case but not Rent. The percent sign and the apostrophe are plain
    // text, so they match nothing instead of widening or breaking the search.
    const Case cases[] = {
        {"", "", "", "", "", {a, b}},
        {"", "ra", "", "", "", {a}},
        {"", "", "cust", "", "", {a}},
        {"", "", "", "", "0", {a}},       // no agent reads as 0
        {"", "", "", "", "mo", {b}},
        {"", "", "", "2", "", {b}},
        {"%", "", "", "", "", {}},
        {"", "'", "", "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + "|" + c.party + "|" + c.group + "|" + c.number + "|" + c.agent);
        // The filter is filled by position, so this order must follow the order of its fields.
        QuickFilter f{QStringLiteral("Quick Payment"), day(1), day(30), QString::fromUtf8(c.mode), QString::fromUtf8(c.party),
                      QString::fromUtf8(c.group), QString::fromUtf8(c.number), QString::fromUtf8(c.agent)};
        std::vector<qint64> ids;
        for (const QuickRow& r : loadQuickRegister(db(), f).rows) ids.push_back(r.voucherId);
        EXPECT_EQ(ids, c.ids);
    }
    QuickFilter all{QStringLiteral("Quick Payment"), day(1), day(30), {}, {}, {}, {}, {}};
    const QuickRegisterResult r = loadQuickRegister(db(), all);
    // 12 + 1000 is 1012, of which 100 is discount; cash is the remaining 12 + 900.
    EXPECT_DOUBLE_EQ(r.total, 1012);
    EXPECT_DOUBLE_EQ(r.discount, 100);
    EXPECT_DOUBLE_EQ(r.cash, 912);
    // Only the kind changes; the same period now gives the one simple payment, which must exist
    // before its row is read.
    all.kind = QStringLiteral("Simple Payment");
    ASSERT_EQ(loadQuickRegister(db(), all).rows.size(), 1u);
    EXPECT_EQ(loadQuickRegister(db(), all).rows[0].voucherId, s);
}

TEST_F(RegisterTest, BankRegisterListsSixKindsOfEveryBankByItsId) {
    // A group placed under 12 with an account in it, and an account in group 20, show below that
    // the bank choices take group 12 alone and not the groups beneath it.
    db().exec(QStringLiteral("INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, UnderGroupID) VALUES (200, 'Branch Banks', 12)"));
    account(104, QStringLiteral("Branch Bank"), 200);
    account(105, QStringLiteral("Overdraft Bank"), 20);
    const qint64 dd = bankEntry(QStringLiteral("DD Issd"), Bank, QStringLiteral("State Bank"), 700, day(2));
    const qint64 chq = bankEntry(QStringLiteral("Chq Issd"), QuoteBank, QStringLiteral("Bank O'Hara"), 250.5, day(3));
    const qint64 od = bankEntry(QStringLiteral("Deposit"), 105, QStringLiteral("Overdraft Bank"), 40, day(3));
    // Saved while the bank still had its former name, in another letter case.
    const qint64 former = bankEntry(QStringLiteral("Chq Recd"), Bank, QStringLiteral("SBI Main"), 60, day(4));
    const qint64 lower = bankEntry(QStringLiteral("Online Trf"), Bank, QStringLiteral("state bank"), 9, day(4));
    // An entry that names no bank is neither listed nor totalled under "---All Bank---".
    const qint64 noBank = bankEntry(QStringLiteral("Chq Recd"), Bank, QStringLiteral("State Bank"), 1000, day(5));
    // Only the stored name is cleared; the entry still holds the bank's id. It must therefore be
    // missing when that bank is chosen as well as in the list of all banks.
    db().exec(QStringLiteral("UPDATE Voucher SET AccountName = NULL WHERE VoucherID = ?"), {noBank});
    // A twin of the bank in other letter case (an older file): its entries are its own.
    const qint64 Twin = 106;
    account(Twin, QStringLiteral("STATE BANK"), 12);
    const qint64 twin = bankEntry(QStringLiteral("Chq Recd"), Twin, QStringLiteral("STATE BANK"), 7000, day(6));
    // Offered: the accounts of group 12 itself, by name; the whole list covers every bank.
    QStringList banks;
    for (const AccountChoice& c : bankRegisterBanks(db())) banks << c.name;
    // State Bank and its twin both appear, as names differing only in letter case are not merged.
    // Branch Bank and Overdraft Bank are absent.
    EXPECT_EQ(banks, (QStringList{QStringLiteral("Bank O'Hara"), QStringLiteral("State Bank"), QStringLiteral("STATE BANK")}));
    EXPECT_EQ(bankRegisterEntryChoices(),
              (QStringList{kAllEntries, QStringLiteral("Cheque Issued"), QStringLiteral("Cheque / Draft / RTGS Received"),
                           QStringLiteral("Deposit Cash Into Bank"), QStringLiteral("Withdraw Cash From Bank"),
                           QStringLiteral("Bank Expenses"), QStringLiteral("Online Transfer")}));

    // An unset bank means all banks.
    struct Case {
        std::optional<qint64> bank;
        QString entry;
        std::vector<qint64> ids;
    };
    // Expected ids run by date and, within a day, in posting order: chq comes before od, both on
    // day 3. Asking for "Draft Issued", which is not among the choices, gives nothing although a
    // draft was posted.
    const Case cases[] = {
        {std::nullopt, kAllEntries, {chq, od, former, lower, twin}},  // drafts never, banks of groups 20 and 28 too
        {std::nullopt, QStringLiteral("Cheque Issued"), {chq}},
        {std::nullopt, QStringLiteral("Draft Issued"), {}},
        {Bank, kAllEntries, {former, lower}},  // by the bank's id: the entry under its former name too, never the twin's
        {Twin, kAllEntries, {twin}},
        {QuoteBank, kAllEntries, {chq}},
        {QuoteBank, QStringLiteral("Deposit Cash Into Bank"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.bank ? QString::number(*c.bank) : QStringLiteral("all")).toStdString() + " / " + c.entry.toStdString());
        std::vector<qint64> ids;
        for (const BankRow& r : loadBankRegister(db(), c.bank, c.entry, day(1), day(30)).rows) ids.push_back(r.voucherId);
        EXPECT_EQ(ids, c.ids);
    }
    const BankRegisterResult all = loadBankRegister(db(), std::nullopt, kAllEntries, day(1), day(30));
    // 250.5 + 40 + 60 + 9 + 7000; the draft of 700 and the 1000 without a bank name are left out.
    EXPECT_DOUBLE_EQ(all.amount, 7359.5);
    EXPECT_TRUE(loadBankRegister(db(), std::nullopt, kAllEntries, day(30), day(1)).rows.empty());
    // The draft was really saved, so its absence from the lists comes from its kind.
    EXPECT_NE(dd, 0);
    expectBooksBalanced(db());
}

} // namespace
