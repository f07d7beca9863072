/*
 * Reads the parties' balances as two lists, receivable and payable, once flat and once by account
 * group, and holds both to fixed figures from the fixture's accounts. A view's caption picks the
 * book, the side picks the balance sign, and a filter narrows the result. The tests lean on the
 * same parties: in the main book Apex Stores stands at 400, Bharat Traders at 1000 and Chandra
 * Medical at 123456.5 receivable, Devi Patient at 750 and Eastern Supplies at 2000 payable. The
 * last tests cover what feeds a filter or a view: typed bounds, popup choices and the cycle of
 * captions.
 */
#include "OutstandingFixture.h"

#include "reports/Outstanding.h"

#include <map>

using namespace vantrel;

namespace {

using Amounts = std::map<QString, double>;

// Keyed by name, so a comparison ignores row order; this lets the flat and the grouped list be
// held to one expected map.
Amounts amounts(const std::vector<OutstandingParty>& list) {
    Amounts out;
    for (const OutstandingParty& p : list) out[p.name] = p.amount();
    return out;
}

// Keeps the rows in list order, so comparing the result checks sorting as well as membership.
QStringList names(const std::vector<OutstandingParty>& list) {
    QStringList out;
    for (const OutstandingParty& p : list) out << p.name;
    return out;
}

class OutstandingTest : public OutstandingFixture {};

TEST_F(OutstandingTest, EachViewSplitsByBalanceSignAndGroupedListsAgreeWithAlphabetical) {
    struct Case {
        const char* view;
        Amounts receivable;
        Amounts payable;
    };
    // Amounts are positive on both sides. Bharat Traders shows that the book decides the side:
    // 1000 receivable in the first and third views, 250 payable in MY OUTSTANDING.
    const Case cases[] = {
        {"OUTSTANDING ANALYSIS",
         {{"Apex Stores", 400}, {"Bharat Traders", 1000}, {"Chandra Medical", 123456.5}},
         {{"Devi Patient", 750}, {"Eastern Supplies", 2000}}},
        {"MY OUTSTANDING", {{"Apex Stores", 1000}, {"Eastern Supplies", 300}}, {{"Bharat Traders", 250}}},
        {"FULL OUTSTANDING",
         {{"Apex Stores", 400}, {"Bharat Traders", 1000}, {"Chandra Medical", 123456.5}},
         {{"Devi Patient", 750}, {"Eastern Supplies", 2000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        const Book book = outstandingBook(QString::fromLatin1(c.view));
        // The first pair is spelled out because the element type of the braced list is deduced
        // from it; the second is then converted to that type.
        for (const auto& [side, expected] : {std::pair{OutstandingSide::Receivable, c.receivable}, {OutstandingSide::Payable, c.payable}}) {
            const auto list = outstandingList(db(), side, book, asOn, {});
            EXPECT_EQ(amounts(list), expected);
            std::vector<OutstandingParty> grouped;
            for (const OutstandingGroup& g : groupedOutstanding(db(), side, book, asOn, {}))
                for (const OutstandingParty& p : g.parties) {
                    // Flattening the groups below loses where a party stood, so its group is
                    // checked here first.
                    EXPECT_EQ(p.groupId, g.groupId);
                    grouped.push_back(p);
                }
            EXPECT_EQ(amounts(grouped), expected);
        }
    }
    // Alphabetical by name; nothing is written back to the accounts.
    EXPECT_EQ(names(outstandingList(db(), OutstandingSide::Receivable, Book::Main, asOn, {})),
              (QStringList{"Apex Stores", "Bharat Traders", "Chandra Medical"}));
    // The fixture's NULL must survive the reads above; a stored 0 would fail as well, since NULL
    // and zero differ here.
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT OpBal1 FROM Account WHERE AccountID = ?"), {Apex}).isNull());
}

TEST_F(OutstandingTest, GroupedListShowsEveryPartyGroupInIdOrderEvenWithoutAnAccountOnTheSide) {
    const auto groups = groupedOutstanding(db(), OutstandingSide::Receivable, Book::Main, asOn, {});
    QStringList heads;
    for (const OutstandingGroup& g : groups) heads << QStringLiteral("%1 %2:%3").arg(g.groupId).arg(g.name).arg(g.parties.size());
    // Id order differs from name order, which would put CUSTOMERS NORTH second. Patient stays with
    // 0 parties because its Devi Patient is in credit.
    EXPECT_EQ(heads, (QStringList{"16 CUSTOMERS:1", "17 SUPPLIERS:1", "56 Patient:0", "200 CUSTOMERS NORTH:1"}));
}

TEST_F(OutstandingTest, FiltersAreBoundPrefixesAndChoices) {
    struct Case {
        const char* what;
        OutstandingFilter filter;
        QStringList receivable;
    };
    // Starts from a default filter, so a case states only the fields it sets and the others add no
    // condition.
    auto f = [](auto set) {
        OutstandingFilter x;
        set(x);
        return x;
    };
    const QStringList all{"Apex Stores", "Bharat Traders", "Chandra Medical"};
    // Expected names are in alphabetical order. The customers box reaches past group 16: it also
    // takes Chandra Medical from group 200, while the choice of group 16 further down gives Apex
    // Stores alone.
    const Case cases[] = {
        {"no filter", {}, all},
        {"account prefix, any case", f([](auto& x) { x.account = "ch"; }), {"Chandra Medical"}},
        {"account prefix is literal", f([](auto& x) { x.account = "*"; }), {}},
        {"group prefix", f([](auto& x) { x.group = "SUPP"; }), {"Bharat Traders"}},
        {"city with an apostrophe", f([](auto& x) { x.city = "O'N"; }), {"Chandra Medical"}},
        {"customers", f([](auto& x) { x.customers = true; }), {"Apex Stores", "Chandra Medical"}},
        {"suppliers", f([](auto& x) { x.suppliers = true; }), {"Bharat Traders"}},
        {"both boxes", f([](auto& x) { x.customers = x.suppliers = true; }), all},
        {"group choice", f([](auto& x) { x.choice = {ChoiceKind::Group, {17, 200}, {}}; }), {"Bharat Traders", "Chandra Medical"}},
        {"city choice", f([](auto& x) { x.choice = {ChoiceKind::City, {}, {"O'Neil", "North"}}; }), {"Apex Stores", "Chandra Medical"}},
        {"empty city entry takes a city never set", f([](auto& x) { x.choice = {ChoiceKind::City, {}, {""}}; }), {"Bharat Traders"}},
        {"area choice", f([](auto& x) { x.choice = {ChoiceKind::Area, {}, {"Ward 2"}}; }), {"Chandra Medical"}},
        {"empty choice adds nothing", f([](auto& x) { x.choice = {ChoiceKind::Group, {}, {}}; }), all},
        {"a choice stands instead of the typed boxes", f([](auto& x) {
             // This city alone would match no party, so getting Apex Stores back proves the box
             // was passed over.
             x.city = "Nowhere";
             x.choice = {ChoiceKind::Group, {16}, {}};
         }),
         {"Apex Stores"}},
        {"bounds are strict", f([](auto& x) {
             // Bharat Traders at exactly 1000 and Apex Stores at exactly 400 both fall out, and
             // Chandra Medical lies above the upper bound, so nothing is left.
             x.lessThan = 1000;
             x.greaterThan = 400;
         }),
         {}},
        {"bounds just outside", f([](auto& x) {
             // One paisa of room on each side lets 1000 and 400 back in; 123456.5 is still too
             // large.
             x.lessThan = 1000.01;
             x.greaterThan = 399.99;
         }),
         {"Apex Stores", "Bharat Traders"}},
        {"a negative bound", f([](auto& x) { x.lessThan = -5; }), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(names(outstandingList(db(), OutstandingSide::Receivable, Book::Main, asOn, c.filter)), c.receivable);
    }
    // The payable list compares its positive amounts with the same bounds.
    OutstandingFilter b;
    // Devi Patient at exactly 750 is dropped, Eastern Supplies at 2000 stays.
    b.greaterThan = 750;
    EXPECT_EQ(names(outstandingList(db(), OutstandingSide::Payable, Book::Main, asOn, b)), QStringList{"Eastern Supplies"});
}

TEST_F(OutstandingTest, GroupedFiltersPickGroupsAndTheChoicePicksAccounts) {
    // Writes each group as its name, an equals sign and its parties, so a group kept without
    // parties still shows, as in "SUPPLIERS=".
    auto heads = [&](const OutstandingFilter& f) {
        QStringList out;
        for (const OutstandingGroup& g : groupedOutstanding(db(), OutstandingSide::Receivable, Book::Main, asOn, f)) {
            QStringList n;
            for (const OutstandingParty& p : g.parties) n << p.name;
            out << g.name + QLatin1Char('=') + n.join(QLatin1Char(','));
        }
        return out;
    };
    OutstandingFilter group;
    group.group = "cust";
    EXPECT_EQ(heads(group), (QStringList{"CUSTOMERS=Apex Stores", "CUSTOMERS NORTH=Chandra Medical"}));
    OutstandingFilter account;
    account.account = "Zero";  // picks the group holding Zero; all its accounts on the side show
    EXPECT_EQ(heads(account), QStringList{"CUSTOMERS=Apex Stores"});
    OutstandingFilter city;
    // Unlike the boxes above, a choice leaves all four groups standing and only empties those
    // without a matching account.
    city.choice = {ChoiceKind::City, {}, {"O'Neil"}};
    EXPECT_EQ(heads(city), (QStringList{"CUSTOMERS=", "SUPPLIERS=", "Patient=", "CUSTOMERS NORTH=Chandra Medical"}));
    // A popup choice stands instead of the search boxes.
    city.group = "sup";
    // By themselves these two boxes point to SUPPLIERS and Bharat Traders, yet the expected list
    // is the same as before they were set.
    city.account = "Bharat";
    EXPECT_EQ(heads(city), (QStringList{"CUSTOMERS=", "SUPPLIERS=", "Patient=", "CUSTOMERS NORTH=Chandra Medical"}));

    // The payable list honours none of them: every group, every account in credit.
    auto payable = [&](const OutstandingFilter& f) {
        QStringList out;
        for (const OutstandingGroup& g : groupedOutstanding(db(), OutstandingSide::Payable, Book::Main, asOn, f)) {
            out << g.name;
            for (const OutstandingParty& p : g.parties) out << p.name;
        }
        return out;
    };
    const QStringList all = payable({});
    // The list is flat: a group name, then its parties in credit. CUSTOMERS and CUSTOMERS NORTH
    // have none and stand alone.
    EXPECT_EQ(all, (QStringList{"CUSTOMERS", "SUPPLIERS", "Eastern Supplies", "Patient", "Devi Patient", "CUSTOMERS NORTH"}));
    OutstandingFilter boxes;
    boxes.group = "cust";
    boxes.account = "Zero";
    boxes.choice = {ChoiceKind::Group, {16}, {}};
    EXPECT_EQ(payable(boxes), all);
    // The filter still carries the O'Neil choice and both boxes set above.
    EXPECT_EQ(payable(city), all);
}

// A bound is read as every typed amount: its leading number, refused when that leaves digits out.
TEST_F(OutstandingTest, BoundBoxesReadTheLeadingNumberAndRefuseGroupedDigits) {
    struct Case {
        const char* typed;
        std::optional<double> bound;
        const char* refusal;
    };
    // A typed zero means no bound, the same as an empty box. "12abc" gives 12 because no digit is
    // left over, while "1,000" would stop at 1 and leave 000 behind, so it is refused. "abc" holds
    // no digits at all and passes as no bound.
    const Case cases[] = {{"", std::nullopt, ""},    {" 0 ", std::nullopt, ""},  {"1000", 1000.0, ""},
                          {"-5", -5.0, ""},          {"12.5", 12.5, ""},         {"abc", std::nullopt, ""},
                          {"12abc", 12.0, ""},       {"1,000", std::nullopt, "Enter Valid Show Amount Less than"},
                          {"Rs 500", std::nullopt, "Enter Valid Show Amount Less than"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Fresh for each case, so a refused text must leave it unset; an empty refusal text means
        // the call went through.
        std::optional<double> bound;
        EXPECT_EQ(refusal([&] { bound = amountBound(QString::fromLatin1(c.typed), QStringLiteral("Show Amount Less than"), QStringLiteral("txtMin")); }),
                  QLatin1String(c.refusal));
        EXPECT_EQ(bound, c.bound);
    }
}

TEST_F(OutstandingTest, PopupOffersPartyGroupsCitiesAndAreas) {
    QStringList groups, cities;
    for (const ChoiceEntry& e : choiceEntries(db(), ChoiceKind::Group)) groups << QStringLiteral("%1:%2").arg(e.text).arg(e.groupId);
    for (const ChoiceEntry& e : choiceEntries(db(), ChoiceKind::City)) cities << e.text;
    // The popup sorts groups by name, not by id as the grouped list does.
    EXPECT_EQ(groups, (QStringList{"CUSTOMERS:16", "CUSTOMERS NORTH:200", "Patient:56", "SUPPLIERS:17"}));
    // The empty entry stands for accounts without a city, the one a filter case above picks Bharat
    // Traders with.
    EXPECT_EQ(cities, (QStringList{"", "East", "North", "O'Neil"}));
}

TEST_F(OutstandingTest, ViewsCycleAndNameTheirMode) {
    QString v = outstandingViews().first();
    QStringList seen;
    // Each view is noted before stepping on, so after three steps v must be back at the first
    // caption.
    for (int i = 0; i < 3; ++i) {
        seen << v + QLatin1Char('=') + outstandingMode(v);
        v = nextOutstandingView(v);
    }
    EXPECT_EQ(seen, (QStringList{"OUTSTANDING ANALYSIS=1", "MY OUTSTANDING=2", "FULL OUTSTANDING=0"}));
    EXPECT_EQ(v, QStringLiteral("OUTSTANDING ANALYSIS"));
}

} // namespace
