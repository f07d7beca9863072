// Lists of names follow one order: without regard to letter case, as names are compared everywhere.
#include "../accounts/AccountsFixture.h"
#include "ScreenDriver.h"

#include "accounts/VoucherEntry.h"
#include "common/Globals.h"
#include "common/Screens.h"
#include "reports/Outstanding.h"
#include "reports/frmSimpleInterest.h"

#include <QComboBox>

using namespace vantrel;

namespace {

// Seeds four accounts whose names and cities differ in letter case, then reads them back through
// two screens' combo boxes, the journal's account list and the outstanding list. SetUp puts the
// rows in before a test fetches a screen or runs a query, so what each list holds already reflects
// them.
class TextOrderListsTest : public AccountsFixture {
protected:
    void SetUp() override {
        AccountsFixture::SetUp();
        // The names tell the two orders apart: by character code "ICU Stay" comes before "Iced
        // Water" ('C' sorts before 'c') and "bina" comes last, while without regard to case "bina"
        // is second and "Iced Water" precedes "ICU Stay".
        const struct {
            qint64 id;
            const char* name;
            const char* city;
        } parties[] = {{901, "Iced Water", "pune"}, {902, "ICU Stay", "Pune"}, {903, "bina", "agra"}, {904, "Asha", "Pune"}};
        for (const auto& p : parties) {
            account(p.id, QString::fromLatin1(p.name), 16, 0, QStringLiteral("D"), 0);
            db().exec(QStringLiteral("UPDATE Account SET city = ? WHERE AccountID = ?"), {QString::fromLatin1(p.city), p.id});
        }
    }
    // The given names in the order `list` holds them.
    static QStringList ours(const QStringList& list) {
        // Other accounts may stand in the same list, so only the four seeded names are kept. A
        // name listed twice is kept twice, and the comparison with kByName then fails.
        QStringList out;
        for (const QString& n : list)
            if (QStringList{"Iced Water", "ICU Stay", "bina", "Asha"}.contains(n)) out << n;
        return out;
    }
    static QStringList items(const QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out;
    }
};

const QStringList kByName = {"Asha", "bina", "Iced Water", "ICU Stay"};

} // namespace

TEST_F(TextOrderListsTest, AccountListsOrderNamesWithoutRegardToCase) {
    auto* simple = Screens::get<frmSimpleInterest>(false);
    auto* cumulative = Screens::get<frmIntrestCalculation>(false);
    const struct {
        const char* list;
        QStringList names;
    } lists[] = {
        {"simple interest", items(simple->findChild<QComboBox*>(QStringLiteral("cboAccountName")))},
        {"cumulative interest", items(cumulative->findChild<QComboBox*>(QStringLiteral("cboAccountName")))},
        {"journal accounts", [&] {
             QStringList names;
             for (const AccountRef& a : voucherAccounts(db(), QStringLiteral("Journal"), QStringLiteral("D"))) names << a.name;
             return names;
         }()},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.list);
        EXPECT_EQ(ours(l.names), kByName);
        // The whole list is checked too, each name against the one before it; equal neighbours
        // pass, since two accounts may differ only in case.
        for (qsizetype i = 1; i < l.names.size(); ++i)
            EXPECT_LE(l.names[i - 1].compare(l.names[i], Qt::CaseInsensitive), 0) << l.names[i - 1].toStdString() << " / " << l.names[i].toStdString();
    }
}

// The outstanding list's city choices are the cities once each, whatever their case, and a city
// chosen takes the parties written either way.
TEST_F(TextOrderListsTest, CityChoicesAreDistinctWithoutRegardToCase) {
    QStringList cities;
    // Lower-casing makes both spellings count as one text: were "pune" and "Pune" both offered,
    // the count would be 2.
    for (const ChoiceEntry& e : choiceEntries(db(), ChoiceKind::City)) cities << e.text.toLower();
    EXPECT_EQ(cities.count(QStringLiteral("pune")), 1) << cities.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(cities.count(QStringLiteral("agra")), 1);
    // Some movement so that each party stands in the list.
    db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, EntryDate, TransactionType) VALUES (1, '2025-04-05', 'Journal')"));
    for (qint64 id : {901, 902, 903, 904}) line(1, id, QStringLiteral("2025-04-05"), 100);
    OutstandingFilter f;
    f.choice.kind = ChoiceKind::City;
    // This spelling matches neither stored one, so an exact comparison would list nobody.
    f.choice.names = {QStringLiteral("PUNE")};
    QStringList listed;
    for (const OutstandingParty& p : outstandingList(db(), OutstandingSide::Receivable, Book::Main, QDate(2025, 4, 30), f)) listed << p.name;
    // Asha and ICU Stay are stored under "Pune" and Iced Water under "pune"; bina, of "agra", is
    // left out. The comparison also fixes the order by name.
    EXPECT_EQ(listed, (QStringList{"Asha", "Iced Water", "ICU Stay"}));
}
