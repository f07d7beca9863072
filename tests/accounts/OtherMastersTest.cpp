/*
 * Runs the save, list, load and delete calls of the smaller masters against the fixture's
 * database, then reads the tables back with direct SQL, so both the returned value and the stored
 * row are checked. An empty HeldRow makes a new row, while HeldRow::asItStands(id) changes or
 * deletes the row with that key. Refused calls are compared by their exact message, and most such
 * checks are followed by a look at the table to see that the stored rows stayed as they were.
 */
#include "AccountsFixture.h"

#include "accounts/BillSundries.h"
#include "books/MasterChecks.h"
#include "accounts/OpeningBalances.h"
#include "accounts/States.h"
#include "accounts/StdNarrations.h"
#include "accounts/VoucherNumbering.h"

using namespace vantrel;

namespace {

class OtherMastersTest : public AccountsFixture {
protected:
    // A valid entry that the tests copy and then spoil or change in one place. The save turns
    // additive = false into the type "-" and the text "5" into the number 5 in ON1.
    BillSundryEntry discount() {
        BillSundryEntry e;
        e.name = QStringLiteral("Discount");
        e.account.name = QStringLiteral("Discount");
        e.additive = false;
        e.symbol = QStringLiteral("%");
        e.applyOnPercentage = QStringLiteral("5");
        return e;
    }
};

TEST_F(OtherMastersTest, NarrationsKeepTheirKeyWhenChanged) {
    const qint64 first = saveNarration(db(), HeldRow(), QStringLiteral("Cash deposited"), QStringLiteral("Deposit Cash Into Bank"));
    EXPECT_EQ(first, 1);
    const qint64 second = saveNarration(db(), HeldRow(), QStringLiteral("Rent paid"), QStringLiteral("Payment"));
    // Saving over a held row must return the key it already had. The list for that voucher type
    // then shows only the new wording, so the old text was replaced and not kept beside it.
    EXPECT_EQ(saveNarration(db(), HeldRow::asItStands(first), QStringLiteral("Cash deposited by hand"), QStringLiteral("Deposit Cash Into Bank")), first);
    EXPECT_EQ(narrationsFor(db(), QStringLiteral("Deposit Cash Into Bank")), QStringList{QStringLiteral("Cash deposited by hand")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StdNarration")), 2);
    deleteNarration(db(), HeldRow::asItStands(second));
    // The key of the deleted narration is given to the next new one, so a key remembered from
    // before a delete can later mean a different narration.
    EXPECT_EQ(saveNarration(db(), HeldRow(), QStringLiteral("Again"), QStringLiteral("Payment")), second);
    EXPECT_EQ(refusal([&] { saveNarration(db(), HeldRow(), QString(), QStringLiteral("Payment")); }), QStringLiteral("Fill Up Narration Name"));
}

TEST_F(OtherMastersTest, NumberingStoresOnlyTheTypesThatHaveAColumn) {
    struct Case {
        const char* type;
        const char* column;  // empty: nothing stored
    } cases[] = {{"Journal", "Journal"}, {"POS", "CashPayment"}, {"Contra", ""}, {"PurchaseReturn", ""}, {"Sale", "Sale"}};
    // The column is not always named after the type: "POS" is stored in CashPayment, while
    // "Contra" and "PurchaseReturn" have nowhere to go and the store must report false.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const bool stored = storeNumberingMethod(db(), QLatin1String(c.type), QStringLiteral("Daily"));
        EXPECT_EQ(stored, *c.column != 0);
        if (stored) {
            // A column name cannot be a bound parameter in SQL, so it is put into the text. It
            // comes only from the constant table above.
            EXPECT_EQ(text(QStringLiteral("SELECT %1 FROM VoucherNumbering").arg(QLatin1String(c.column))), QStringLiteral("Daily"));
        }
    }
    // Neither of these types was stored, yet they read differently: PurchaseReturn answers
    // "Automatic" and Contra an empty string.
    EXPECT_EQ(GetVchNumber(db(), QStringLiteral("PurchaseReturn")), QStringLiteral("Automatic"));
    EXPECT_EQ(GetVchNumber(db(), QStringLiteral("Contra")), QString());
    // Three types were stored and one row remains, so each store fills its own column of a shared
    // row instead of adding a row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VoucherNumbering")), 1);
}

TEST_F(OtherMastersTest, BillSundryChangeIsInPlaceAndKeepsTemplateColumns) {
    const qint64 id = saveBillSundry(db(), HeldRow(), discount());
    EXPECT_EQ(id, 1);
    Recordset rs = db().query(QStringLiteral("SELECT * FROM BillSundry WHERE BillSundryID = 1"));
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.text(QStringLiteral("BillSundryType")), QStringLiteral("-"));
    EXPECT_EQ(rs.text(QStringLiteral("Symbol")), QStringLiteral("%"));
    EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("ON1")), 5);
    EXPECT_EQ(rs.text(QStringLiteral("IE")), QStringLiteral("E"));
    // The entry gives only the account's name, so the save has to find key 42 from it.
    EXPECT_EQ(rs.integer(QStringLiteral("AccountID")), 42);
    // With gst left unset, the slab key is stored as NULL.
    EXPECT_TRUE(rs.isNull(QStringLiteral("VatSlabID")));
    // Text is put straight into OM1, which discount() does not set, so that a change which rewrote
    // the whole row would show up as lost text.
    db().exec(QStringLiteral("UPDATE BillSundry SET OM1 = 'Dear {Party Name}', ON2 = 1 WHERE BillSundryID = 1"));
    BillSundryEntry e = discount();
    e.name = QStringLiteral("Special Discount");
    e.gst = true;
    e.vatSlab.name = QStringLiteral("GST 18%");
    saveBillSundry(db(), HeldRow::asItStands(id), e);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BillSundry")), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT OM1 FROM BillSundry")), QStringLiteral("Dear {Party Name}"));
    // Only the slab's name was given; its rate of 18 is looked up and copied into the row.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT IGSTPercentage FROM BillSundry")), 18);
    EXPECT_EQ(text(QStringLiteral("SELECT BillSundryName FROM BillSundry")), QStringLiteral("Special Discount"));
    // The two percentage boxes store their numeric values as typed, not rounded to paise.
    e.percentage = QStringLiteral("12.125");
    // The percent sign typed after the number is dropped, so ON1 still holds 5.
    e.applyOnPercentage = QStringLiteral("5%");
    saveBillSundry(db(), HeldRow::asItStands(id), e);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Percentage FROM BillSundry")), 12.125);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT ON1 FROM BillSundry")), 5);
}

TEST_F(OtherMastersTest, BillSundryRefusesMissingNamesAndUsedRows) {
    BillSundryEntry noAccount = discount();
    noAccount.account.name = QString();
    BillSundryEntry noSlab = discount();
    noSlab.gst = true;
    // A slab name that matches no slab is refused once gst is on.
    noSlab.vatSlab.name = QStringLiteral("GST 99%");
    const qint64 id = saveBillSundry(db(), HeldRow(), discount());
    EXPECT_EQ(refusal([&] { saveBillSundry(db(), HeldRow(), noAccount); }), QStringLiteral("Select Account Head to Post"));
    // The first refusal is of a new row and this one of a change. Afterwards there must still be
    // one row, holding its first account name.
    EXPECT_EQ(refusal([&] { saveBillSundry(db(), HeldRow::asItStands(id), noSlab); }), QStringLiteral("Select Tax Slab"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BillSundry")), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT AccountName FROM BillSundry")), QStringLiteral("Discount"));
    // One transaction line that uses the sundry is enough to block its deletion.
    db().exec(QStringLiteral("INSERT INTO BillSundryTransaction (VoucherID, BillSundryID) VALUES (9, ?)"), {id});
    EXPECT_EQ(refusal([&] { deleteBillSundry(db(), HeldRow::asItStands(id)); }), QStringLiteral("This Master has been use in Transaction Can't be Deleted"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BillSundry")), 1);
}

TEST_F(OtherMastersTest, StatesSearchChangeAndDelete) {
    const qint64 pb = saveState(db(), HeldRow(), QStringLiteral("Punjab"), QStringLiteral("O"), QStringLiteral("03"));
    saveState(db(), HeldRow(), QStringLiteral("Puducherry"), QStringLiteral("O"), QStringLiteral("34"));
    const qint64 mh = saveState(db(), HeldRow(), QStringLiteral("Maharashtra"), QStringLiteral("W"), QStringLiteral("27"));
    // The search ignores case: "pu" finds Punjab and Puducherry but not Maharashtra, and an empty
    // search lists all three.
    EXPECT_EQ(listStates(db(), QStringLiteral("pu")).size(), 2u);
    EXPECT_EQ(listStates(db(), QString()).size(), 3u);
    EXPECT_EQ(saveState(db(), HeldRow::asItStands(pb), QStringLiteral("Punjab"), QStringLiteral("W"), QStringLiteral("03")), pb);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM State")), 3);
    deleteState(db(), HeldRow::asItStands(pb));
    // Keys run on by one, so pb + 1 is Puducherry, whose key was not kept above.
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(StateID) FROM State")), QStringLiteral("%1,%2").arg(pb + 1).arg(mh));
}

TEST_F(OtherMastersTest, OpeningBalancesSaveAllOrNothing) {
    // Each account starts with an opening of 7, so one that the save leaves alone can be told from
    // one set to 0.
    account(500, QStringLiteral("A"), 16, 7, QStringLiteral("D"), 7);
    account(501, QStringLiteral("B"), 16, 7, QStringLiteral("D"), 7);
    account(502, QStringLiteral("C"), 16, 7, QStringLiteral("D"), 7);
    account(503, QStringLiteral("D"), 16, 7, QStringLiteral("X"), 7);
    account(504, QStringLiteral("E"), 16, 7, QStringLiteral("D"), 7);
    // Debit wins over credit; a negative leaves the account; both 0 (or empty) writes 0 "C".
    saveOpeningBalances(db(), {{HeldRow::asItStands(500), QStringLiteral("1500"), QStringLiteral("200"), {}},
                               {HeldRow::asItStands(501), QStringLiteral("-5"), QStringLiteral("300"), {}},
                               {HeldRow::asItStands(502), QStringLiteral("-5"), QStringLiteral("0"), {}},
                               {HeldRow::asItStands(503), QString(), QString(), {}},
                               {HeldRow::asItStands(504), QStringLiteral("0"), QStringLiteral("0.5"), {}}});
    // Shows amount, side and signed amount together. The signed amount is positive for a debit and
    // negative for a credit, and the two must agree with the side.
    auto row = [&](qint64 id) {
        return text(QStringLiteral("SELECT OpBal || '/' || DC || '/' || OpBal1 FROM Account WHERE AccountID = ?"), {id});
    };
    EXPECT_EQ(row(500), QStringLiteral("1500.0/D/1500.0"));
    // The debit of -5 is passed over and the credit of 300 is taken. For account 502 the credit is
    // 0, so nothing replaces the negative and its 7 stays.
    EXPECT_EQ(row(501), QStringLiteral("300.0/C/-300.0"));
    EXPECT_EQ(row(502), QStringLiteral("7.0/D/7.0"));
    EXPECT_EQ(row(503), QStringLiteral("0.0/C/0.0"));
    EXPECT_EQ(row(504), QStringLiteral("0.5/C/-0.5"));
    // A cell reads its leading number.
    saveOpeningBalances(db(), {{HeldRow::asItStands(504), QStringLiteral("250abc"), QString(), {}}});
    EXPECT_EQ(row(504), QStringLiteral("250.0/D/250.0"));
    // One bad cell: nothing is written, not even the rows before it.
    EXPECT_EQ(refusal([&] {
                  saveOpeningBalances(db(), {{HeldRow::asItStands(500), QStringLiteral("1"), QString(), {}}, {HeldRow::asItStands(501), QStringLiteral("1,500"), QString(), {}}});
              }),
              QStringLiteral("Enter Valid Dr. Balance"));
    // The first row of the refused call asked for 1, so a partial save would read 1.0/D/1.0 here.
    EXPECT_EQ(row(500), QStringLiteral("1500.0/D/1500.0"));
}

TEST_F(OtherMastersTest, OpeningListShowsSidesAndFilters) {
    account(500, QStringLiteral("Alpha"), 16, 100, QStringLiteral("D"), 100);
    account(501, QStringLiteral("Beta"), 16, 40, QStringLiteral("C"), -40);
    account(502, QStringLiteral("Gamma"), 16, 40, QStringLiteral("Z"), -40);
    db().exec(QStringLiteral("UPDATE Account SET city = 'Pune' WHERE AccountID = 500"));
    // A filter with empty text lets every account through, so each call below narrows by one
    // column at a time.
    const OpeningFilter name{QStringLiteral("AccountName"), {}}, group{QStringLiteral("Group"), {}};
    auto rows = openingRows(db(), {QStringLiteral("AccountName"), QStringLiteral("be")}, group, {QStringLiteral("City"), {}});
    // Stops the test here when the count is wrong, since rows[0] is read next.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].debit, QStringLiteral("0"));
    // The side that holds the balance shows two decimals and no sign, although the signed amount
    // is -40; the other side shows a plain "0".
    EXPECT_EQ(rows[0].credit, QStringLiteral("40.00"));
    rows = openingRows(db(), name, group, {QStringLiteral("City"), QStringLiteral("pu")});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].debit, QStringLiteral("100.00"));
    // A side other than "D" exactly is a credit, as the books read it.
    rows = openingRows(db(), {QStringLiteral("AccountName"), QStringLiteral("Gam")}, group, {QStringLiteral("City"), {}});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].debit, QStringLiteral("0"));
    EXPECT_EQ(rows[0].credit, QStringLiteral("40.00"));
    // The amount column can be searched too: "100" finds Alpha and neither of the two accounts at
    // 40.
    EXPECT_EQ(openingRows(db(), {QStringLiteral("OpBal"), QStringLiteral("100")}, group, {QStringLiteral("City"), {}}).size(), 1u);
}

TEST_F(OtherMastersTest, CarryForwardSumsLastYearsMainBookByAccountId) {
    // Last year's database is this one: 100 Cr opening, 300 Dr and 50 Cr main-book lines, one
    // second-book line that does not count; an income head of group 24 is not carried.
    account(500, QStringLiteral("Party"), 16, 100, QStringLiteral("C"), -100);
    account(501, QStringLiteral("Lab Expenses"), 24, 10, QStringLiteral("D"), 10);
    account(502, QStringLiteral("Empty Opening"), 16, QVariant(), QStringLiteral("D"), QVariant());
    line(1, 500, QStringLiteral("2024-05-01"), 300);
    line(2, 500, QStringLiteral("2024-06-01"), -50);
    line(3, 500, QStringLiteral("2024-06-01"), 999, 1);
    line(4, 502, QStringLiteral("2024-06-01"), -12.5);
    // The result is keyed by account id, with debits positive and credits negative.
    const QHash<qint64, double> closing = previousYearClosing(db());
    // -100 + 300 - 50 = 150. Counting the second-book line of 999 as well would give 1149.
    EXPECT_DOUBLE_EQ(closing.value(500), 150);
    // The account must be absent, not present with 0; value() would return 0 in both cases, so
    // contains() is asked.
    EXPECT_FALSE(closing.contains(501));
    // A NULL opening counts as 0, which leaves just the credit line of 12.5.
    EXPECT_DOUBLE_EQ(closing.value(502), -12.5);
}

} // namespace
