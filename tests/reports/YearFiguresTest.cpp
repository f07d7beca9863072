// One seeded year, every figure the books show of it, compared line by line with the text kept in
// tests/reports/data/year-figures.txt. The year: about 130 accounts with every kind of opening (typed
// with its side, signed, the two disagreeing, the second book's own), 1,200 vouchers of odd paise
// through the posting service in both books, and a quick entry a day through its save. A change
// that moves any figure by a paisa shows here as the lines that differ.
//
// VANTREL_WRITE_YEAR_FIGURES=1 writes the text anew from what the program gives now (then read the
// difference before committing it).
#include "TempHome.h"

#include "books/BalanceService.h"
#include "accounts/OpeningBalances.h"
#include "books/Posting.h"
#include "accounts/QuickEntry.h"
#include "admin/OwnerSummary.h"
#include "company/FinancialYearRollover.h"
#include "company/RepairActions.h"
#include "company/SchemaCatalogue.h"
#include "platform/Database.h"
#include "platform/Money.h"
#include "reports/AccountStatement.h"
#include "reports/CashBook.h"
#include "reports/CumulativeInterest.h"
#include "reports/DayBook.h"
#include "reports/DayBookRegisters.h"
#include "reports/Depreciation.h"
#include "reports/FinalAccounts.h"
#include "reports/GroupBalanceList.h"
#include "reports/LedgerQuery.h"
#include "reports/Outstanding.h"
#include "reports/SimpleInterest.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>

using namespace vantrel;

namespace yearfigures {

// Vouchers and quick entries alike are saved under this one fixed user, so the result does not
// depend on who runs the test.
const LoginUser kUser{QStringLiteral("admin"), QStringLiteral("1"), QStringLiteral("SUPER USER")};
// The two dates span 365 days. A voucher's date is kStart plus 0 to 364 days, so the last possible
// one is kEnd itself and no voucher falls outside the year.
const QDate kStart(2025, 4, 1);
const QDate kEnd(2026, 3, 31);

// A fixed sequence of numbers, the same on every run and machine.
struct Seq {
    // The state behind all the seeded amounts, dates and choices. Adding, dropping or moving a
    // single draw shifts every number after it, and with them nearly the whole kept text.
    quint64 s = 0x2545F4914F6CDD1DULL;
    // One step of a linear congruential generator. The unsigned product wraps at 64 bits by
    // design. The low bits of such a generator repeat quickly, so the shift keeps the upper 31,
    // and the result lies between 0 and 2^31 - 1.
    quint32 next() {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<quint32>(s >> 33);
    }
    // Gives 0 to n - 1 and uses up one number of the sequence. n must be above zero, since the
    // remainder by zero is undefined.
    int below(int n) { return static_cast<int>(next() % static_cast<quint32>(n)); }
    // An amount of odd paise: 1.00 .. 25,000.00, now and then ten times that.
    qint64 paise() {
        qint64 p = 100 + below(2'500'000);
        if (below(12) == 0) p *= 10;
        // An even amount goes up by one paisa. Ten times a number is even, so the large amounts
        // end in 1: 12,345 becomes 123,450 and then 123,451. Odd amounts do not halve evenly,
        // which gives rounding something to show.
        return p + (p % 2 == 0 ? 1 : 0);
    }
};

// Figures are compared as the text money::text gives, so a difference too small to change that
// text goes unnoticed.
QString fig(double amount) { return money::text(amount); }
QString day(const QDate& d) { return d.toString(Qt::ISODate); }

// Collects the output as plain lines in the order the lists are made. Cells are joined with a bar
// and not escaped, which is enough because the lines are compared whole and not split again.
struct Figures {
    QStringList lines;
    // The test looks for the "## " mark to tell which list a differing line belongs to, so other
    // lines must not begin with it.
    void head(const QString& title) { lines << QStringLiteral("## ") + title; }
    void add(const QStringList& cells) { lines << cells.join(QLatin1Char('|')); }
};

// Account ids sorted by the part they play. seedAccounts fills them, and the vouchers, quick
// entries and reports choose from them. The order within a list matters, because a draw picks a
// position and some reports take a fixed index.
struct Year {
    std::vector<qint64> customers, suppliers, patients, partners, assets, banks, expenses, direct, purchases, sales,
        incomes, stock, duties, loans, doctors, all;
    // Accounts that vouchers name directly. They are 0 until seedAccounts has run, so it has to
    // come before anything is posted.
    qint64 reserve = 0, pettyCash = 0, auditFees = 0, staffAdvance = 0, deposit = 0, suspense = 0, orphan = 0;
};

// Builds a fresh company database, seeds it and turns the reports into text. The steps share db,
// the ids in y and the one sequence in seq, so they must run in the order accounts, vouchers,
// quick entries, figures. The vouchers need the ids, and the same numbers come out only when the
// draws keep their order.
class YearFiguresTest : public TempHomeTest {
protected:
    // Gives the test its own empty company file with one financial year in it. The path is kept
    // because the roll-over part of figures later attaches the same file to a second database
    // under the same key.
    void SetUp() override {
        path = home.file(QStringLiteral("year.mdb"));
        createDatabase(path, QStringLiteral("k"), DbKind::Company);
        db = Database::open(path, QStringLiteral("k"));
        db.exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES (?, ?)"), {day(kStart), day(kEnd)});
    }
    void TearDown() override { db.close(); }

    QString path;
    Database db;
    Year y;
    // Shared by all three seeding methods and not restarted between them, so a change in the
    // accounts also changes the vouchers and quick entries that follow.
    Seq seq;

    // The account with the opening of kind `kind` (see seedAccounts).
    qint64 addAccount(qint64 id, const QString& name, qint64 group, int kind, double rate = 0) {
        const double x = money::fromPaise(seq.paise() * (seq.below(3) + 1));
        const double z = money::fromPaise(seq.paise());
        // The opening is held in several columns: OpBal without a sign and DC for its side, OpBal1
        // with a sign (debit positive), and MyOpBal1 for the second book, also signed. A kind
        // changes just the columns it is about. The others keep these defaults.
        QVariant opBal = 0.0, dc = QStringLiteral("D"), opBal1 = 0.0, my = 0.0;
        switch (kind) {
        case 0: break;                                                           // none
        case 1: opBal = x; opBal1 = x; break;                                    // typed Dr, signed alike
        case 2: opBal = x; dc = QStringLiteral("C"); opBal1 = -x; break;         // typed Cr, signed alike
        // OpBal1 is stored as NULL here, not 0. A report that reads the signed column alone loses
        // this opening, and the text shows it.
        case 3: opBal = x; opBal1 = QVariant(); break;                           // typed only
        // With x = 100.00 the typed opening says 100.00 Cr and the signed one 112.34 Cr. A report
        // that switches from one column to the other therefore moves by 12.34.
        case 4: opBal = x; dc = QStringLiteral("C"); opBal1 = -(x + 12.34); break;  // signed differs from typed
        case 5: my = z; break;                                                   // second book only
        // OpBal holds x while DC is NULL and OpBal1 stays 0, so the figure shown depends on how a
        // report treats an amount without a side. The second book has a credit at the same time.
        case 6: opBal = x; dc = QVariant(); my = -z; break;                      // no side; second book Cr
        }
        static const char* const cities[] = {"Pune", "Nashik", "Satara", ""};
        // The group's name and its parent are looked up from AccountsGroup, which is why the group
        // id is passed four times. For a group without a row the lookups give NULL and the account
        // is still added. City, mobile and area follow from the account id and use no draw.
        db.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, UnderGroupID,"
                               " UnderGroupName, OpBal, DC, OpBal1, MyOpBal1, Amount1, city, mobile, OT20, AnnualDR, Tag)"
                               " VALUES (?, ?, ?, (SELECT AccountsGroupName FROM AccountsGroup WHERE AccountsGroupID = ?),"
                               " (SELECT UnderGroupID FROM AccountsGroup WHERE AccountsGroupID = ?),"
                               " (SELECT UnderGroup FROM AccountsGroup WHERE AccountsGroupID = ?), ?, ?, ?, ?, 0, ?, ?, ?, ?, 'Y')"),
                {id, name, group, group, group, group, opBal, dc, opBal1, my, QString::fromLatin1(cities[id % 4]),
                 QStringLiteral("98%1").arg(id, 8, 10, QLatin1Char('0')), QStringLiteral("Area %1").arg(id % 3), rate});
        // The order of adding is the order in y.all, and journals pick from it by position. Moving
        // an account within seedAccounts changes which accounts the journals hit.
        y.all.push_back(id);
        return id;
    }

    // Ids are given out in adjoining blocks: customers 101 to 140, suppliers 141 to 160, patients
    // 161 to 175, partners 176 to 178, the reserve 179, and the rest counting up from 180. A 41st
    // customer would take the id of the first supplier, so a block can't grow without moving those
    // after it.
    void seedAccounts() {
        // This group must exist before the customers are added, because addAccount copies the
        // group's name and parent at that moment. It hangs under group 16, so the reports meet
        // customers at two levels.
        db.exec(QStringLiteral("INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, PrimaryGroup, UnderGroupID, UnderGroup,"
                               " DC, Tag, OT1) VALUES (300, 'Local Customers', 'N', 16, 'CUSTOMERS', 'D', 'Y', 'Detailed')"));
        // The template's own accounts get openings too.
        db.exec(QStringLiteral("UPDATE Account SET OpBal = 15025.55, DC = 'D', OpBal1 = 15025.55 WHERE AccountID = 1"));
        // A credit opening is typed without a sign and signed as negative, the same convention as
        // kind 2 in addAccount.
        db.exec(QStringLiteral("UPDATE Account SET OpBal = 250000.01, DC = 'C', OpBal1 = -250000.01 WHERE AccountID = 2"));
        // Leaves the signed figure NULL beside a typed one, the same mismatch as kind 3, this time
        // on an account that came with the new database.
        db.exec(QStringLiteral("UPDATE Account SET OpBal = 1234.5, DC = 'D', OpBal1 = NULL WHERE AccountID = 5"));
        // These accounts were not made by addAccount, so they have to be listed here for the
        // journals to be able to draw them.
        for (qint64 id : {1, 2, 3, 4, 5, 6, 7, 14, 18, 42, 990, 991}) y.all.push_back(id);
        int k = 0;
        // Deals out the opening kinds 0 to 6 in turn, running on from one group of accounts to the
        // next. The 40 customers use up counts 0 to 39, so the first supplier gets 40 % 7 = 5.
        // Accounts with a fixed kind do not move the counter.
        auto kind = [&] { return k++ % 7; };
        // Customers 31 to 40 go into group 300 and the first thirty directly into group 16.
        for (int i = 1; i <= 40; ++i)
            y.customers.push_back(addAccount(100 + i, QStringLiteral("Customer %1").arg(i, 2, 10, QLatin1Char('0')), i > 30 ? 300 : 16, kind()));
        for (int i = 1; i <= 20; ++i)
            y.suppliers.push_back(addAccount(140 + i, QStringLiteral("Supplier %1").arg(i, 2, 10, QLatin1Char('0')), 17, kind()));
        for (int i = 1; i <= 15; ++i)
            y.patients.push_back(addAccount(160 + i, QStringLiteral("Patient %1").arg(i, 2, 10, QLatin1Char('0')), 56, kind()));
        // Partners get a fixed credit opening of kind 2, so this loop leaves the counter of kind()
        // alone.
        for (int i = 1; i <= 3; ++i)
            y.partners.push_back(addAccount(175 + i, QStringLiteral("Partner %1").arg(QChar(u'A' + i - 1)), 1, 2));
        // Account 2 got its credit opening above and is already in y.all. It joins the list here
        // so that capital vouchers can pick it too.
        y.partners.push_back(2);
        y.reserve = addAccount(179, QStringLiteral("General Reserve"), 10, 2);
        const std::pair<const char*, double> assets[] = {{"Building", 10}, {"Machinery", 15}, {"Furniture", 10}, {"Computers", 40}, {"Vehicle", 15}};
        // From here ids are taken one after another, so a new account put in the middle renumbers
        // those after it, and the kept text with them.
        qint64 id = 180;
        // kind() may be called twice for one asset: a first value divisible by 3 gives kind 1, any
        // other is dropped for the next. The count stands at 75 here, so Building draws 5 and
        // takes 6, Machinery draws 0 and takes 1, Furniture draws 1 and takes 2, Computers draws 3
        // and takes 1, and Vehicle draws 4 and takes 5.
        for (const auto& [name, rate] : assets) y.assets.push_back(addAccount(id++, QString::fromLatin1(name), 4, kind() % 3 == 0 ? 1 : kind(), rate));
        for (const char* name : {"State Bank", "City Bank", "Axis Bank", "Co-op Bank"}) y.banks.push_back(addAccount(id++, QString::fromLatin1(name), 12, kind()));
        y.pettyCash = addAccount(id++, QStringLiteral("Petty Cash"), 11, 1);
        for (const char* name : {"Electricity", "Telephone", "Printing & Stationery", "Repairs", "Travel", "Staff Welfare"})
            y.expenses.push_back(addAccount(id++, QString::fromLatin1(name), 27, kind()));
        // Accounts 5, 6 and 7 were put in y.all above, so they are added to this list alone.
        // Adding them to y.all again would double their chance in the journals. Accounts 3 and 4
        // join the sales in the same way.
        y.expenses.insert(y.expenses.end(), {5, 6, 7});
        for (const char* name : {"Lab Consumables", "Wages", "Freight Inward", "Power & Fuel"})
            y.direct.push_back(addAccount(id++, QString::fromLatin1(name), 24, kind()));
        for (const char* name : {"Medicine Purchase", "Surgical Purchase", "Lab Purchase"})
            y.purchases.push_back(addAccount(id++, QString::fromLatin1(name), 22, kind()));
        for (const char* name : {"Pharmacy Sales", "Lab Sales", "Room Rent"}) y.sales.push_back(addAccount(id++, QString::fromLatin1(name), 23, kind()));
        y.sales.insert(y.sales.end(), {3, 4});
        for (const char* name : {"Procedure Income", "Ambulance Income"}) y.incomes.push_back(addAccount(id++, QString::fromLatin1(name), 26, kind()));
        for (const char* name : {"Rent Received", "Scrap Sale"}) y.incomes.push_back(addAccount(id++, QString::fromLatin1(name), 25, kind()));
        for (const char* name : {"Medicine Stock", "Consumables Stock"}) y.stock.push_back(addAccount(id++, QString::fromLatin1(name), 15, 1));
        // The order counts: vouchers use the first two as the two tax accounts of a sale or
        // purchase. The third gets entries only when a journal happens to draw it.
        for (const char* name : {"CGST Payable", "SGST Payable", "TDS Payable"}) y.duties.push_back(addAccount(id++, QString::fromLatin1(name), 18, kind()));
        for (const char* name : {"Equipment Loan", "Vehicle Loan"}) y.loans.push_back(addAccount(id++, QString::fromLatin1(name), 21, 2));
        for (const char* name : {"Dr. Rao", "Dr. Sen"}) y.doctors.push_back(addAccount(id++, QString::fromLatin1(name), 55, kind()));
        y.staffAdvance = addAccount(id++, QStringLiteral("Staff Advance"), 14, kind());
        y.auditFees = addAccount(id++, QStringLiteral("Audit Fees Payable"), 3, kind());
        y.deposit = addAccount(id++, QStringLiteral("Fixed Deposit"), 5, 1);
        y.suspense = addAccount(id++, QStringLiteral("Suspense"), 7, kind());
        // A group that is no longer there.
        y.orphan = addAccount(id++, QStringLiteral("Orphan Account"), 777, 1);
        db.exec(QStringLiteral("INSERT INTO ClosingStock (Month, ClosingStockValue) VALUES ('3', 48250.75)"));
    }

    // Picks one account with one draw. The list must not be empty, because below(0) would divide
    // by zero.
    qint64 pick(const std::vector<qint64>& from) { return from[static_cast<size_t>(seq.below(static_cast<int>(from.size())))]; }
    // Account 1 comes up three times in five. Of the rest, one in six goes to petty cash and the
    // others to one of the banks. The number of draws differs by outcome: one for account 1, two
    // for petty cash, three for a bank.
    qint64 cashOrBank() { return seq.below(5) < 3 ? 1 : (seq.below(6) == 0 ? y.pettyCash : pick(y.banks)); }

    struct L {
        qint64 account;
        qint64 paise;  // debit positive
    };
    // Turns signed paise into the posting service's debit and credit lines, which take a positive
    // amount: -12,345 becomes a credit of 123.45. The lines given must add up to zero. The callers
    // work that out in whole paise, where no rounding can creep in before the change to rupees.
    void post(const QString& kind, const QDate& date, const std::vector<L>& lines, bool second, qint64 n) {
        VoucherDocument doc;
        doc.header.kind = kind;
        doc.header.vchNo = n;
        doc.header.entryDate = date;
        doc.header.longNarration = QStringLiteral("voucher %1").arg(n);
        doc.header.user = kUser;
        for (const L& l : lines) {
            const double a = money::fromPaise(l.paise < 0 ? -l.paise : l.paise);
            PostingLine line = l.paise >= 0 ? PostingLine::debit(l.account, a) : PostingLine::credit(l.account, a);
            line.withNarration(QStringLiteral("line of %1").arg(n));
            // The mark goes on every line of the voucher, so a voucher lies wholly in one book.
            // The test later counts these marked lines.
            if (second) line.withColumns({{QStringLiteral("ON5"), 1}});
            doc.lines.push_back(line);
        }
        postVoucher(db, doc);
    }

    // Posts 1,200 vouchers, the kind chosen by a draw out of twenty: four parts receipts, three
    // payments, three sales, two purchases, two journals and one each for the remaining six cases.
    // Each case posts exactly one voucher, which the row count in the test relies on.
    void seedVouchers() {
        for (int n = 1; n <= 1200; ++n) {
            const QDate date = kStart.addDays(seq.below(365));
            // Drawn before the kind is known, so a journal, which makes its own amounts, still
            // uses up this one.
            const qint64 p = seq.paise();
            switch (seq.below(20)) {
            case 0: case 1: case 2: case 3:
                post(QStringLiteral("Receipt"), date, {{cashOrBank(), p}, {seq.below(3) ? pick(y.customers) : pick(y.patients), -p}}, false, n);
                break;
            case 4: case 5: case 6: {
                // Half of these payments go to suppliers, a quarter to expenses and a quarter to
                // direct costs.
                const qint64 to = seq.below(2) ? pick(y.suppliers) : (seq.below(2) ? pick(y.expenses) : pick(y.direct));
                post(QStringLiteral("Payment"), date, {{to, p}, {cashOrBank(), -p}}, false, n);
                break;
            }
            case 7: case 8: case 9: {
                // Six percent in whole paise, rounded to the nearest: for p = 12,345 the sum is
                // (74,070 + 50) / 100 = 741. The tax is posted twice, so the buyer owes 12,345 + 2
                // * 741 = 13,827.
                const qint64 tax = (p * 6 + 50) / 100;
                // The buyer's debit is built from the same rounded tax as the credits, so the
                // voucher balances to the paisa. One sale in four is charged to account 1 instead
                // of a customer.
                post(QStringLiteral("Sale"), date,
                     {{seq.below(4) ? pick(y.customers) : 1, p + 2 * tax}, {pick(y.sales), -p}, {y.duties[0], -tax}, {y.duties[1], -tax}},
                     false, n);
                break;
            }
            case 10: case 11: {
                const qint64 tax = (p * 6 + 50) / 100;
                // The mirror of a sale, on the same two tax accounts. Their balances are therefore
                // tax on sales less tax on purchases, and can end on either side.
                post(QStringLiteral("Purchase"), date,
                     {{pick(y.purchases), p}, {y.duties[0], tax}, {y.duties[1], tax}, {pick(y.suppliers), -(p + 2 * tax)}}, false, n);
                break;
            }
            case 12: case 13: {
                // A journal has two to five lines. All but the last get a drawn account, amount
                // and side, and the last takes whatever balances them: +50,001 and -30,001 leave a
                // last line of -20,000. The same account may be drawn more than once, even on both
                // sides of one voucher.
                std::vector<L> lines;
                qint64 net = 0;
                const int count = 2 + seq.below(4);
                for (int i = 0; i + 1 < count; ++i) {
                    const qint64 a = seq.paise() * (seq.below(2) ? 1 : -1);
                    lines.push_back({pick(y.all), a});
                    net += a;
                }
                // Drawn lines can cancel out, as +501 and -501 do, and the closing line would then
                // be zero. One paisa more on the first line avoids that: 502, -501 and a last line
                // of -1.
                if (net == 0) {
                    lines.front().paise += 1;
                    net = 1;
                }
                lines.push_back({pick(y.all), -net});
                post(QStringLiteral("Journal"), date, lines, false, n);
                break;
            }
            case 14: {
                const qint64 bank = pick(y.banks);
                // The vectors are written out with their type because a conditional expression
                // can't choose between bare brace lists. Half of the contras pay into the bank and
                // half draw from it.
                post(QStringLiteral("Contra"), date, seq.below(2) ? std::vector<L>{{bank, p}, {1, -p}} : std::vector<L>{{1, p}, {bank, -p}}, false, n);
                break;
            }
            // About one voucher in twenty lands here, some 60 of the 1,200. With two marked lines
            // each, that makes roughly 120 ledger lines in the second book.
            case 15:
                // The second book.
                if (seq.below(2))
                    post(QStringLiteral("Receipt"), date, {{1, p}, {pick(y.customers), -p}}, true, n);
                else
                    post(QStringLiteral("Payment"), date, {{pick(y.suppliers), p}, {cashOrBank(), -p}}, true, n);
                break;
            case 16:
                // Moves value from purchases to stock without touching cash or a party, so
                // purchase accounts get credits as well as debits.
                post(QStringLiteral("Stock Issue"), date, {{pick(y.stock), p}, {pick(y.purchases), -p}}, false, n);
                break;
            case 17: {
                // Two times in three the asset is bought for three times the drawn amount,
                // otherwise part of it is sold. The depreciation chart thus gets both additions
                // and sales to work on.
                const qint64 asset = pick(y.assets);
                if (seq.below(3))
                    post(QStringLiteral("Payment"), date, {{asset, p * 3}, {pick(y.banks), -p * 3}}, false, n);
                else
                    post(QStringLiteral("Receipt"), date, {{pick(y.banks), p}, {asset, -p}}, false, n);
                break;
            }
            // Half of these bring in four times the amount through a bank, from a partner or a
            // lender. The other half are partners' drawings.
            case 18:
                if (seq.below(2))
                    post(QStringLiteral("Receipt"), date, {{pick(y.banks), p * 4}, {seq.below(2) ? pick(y.partners) : pick(y.loans), -p * 4}}, false, n);
                else
                    post(QStringLiteral("Payment"), date, {{pick(y.partners), p}, {cashOrBank(), -p}}, false, n);
                break;
            default: {
                // The last choice splits an odd amount over two credits by giving the second what
                // the first leaves: 12,345 becomes 6,172 and 6,173. Halving both would lose a
                // paisa and unbalance the voucher. It also gives the account without a group
                // entries of its own.
                const int what = seq.below(4);
                if (what == 0) post(QStringLiteral("Journal"), date, {{14, p}, {pick(y.doctors), -p}}, false, n);
                else if (what == 1) post(QStringLiteral("Journal"), date, {{pick(y.expenses), p}, {y.auditFees, -p}}, false, n);
                else if (what == 2) post(QStringLiteral("Journal"), date, {{y.staffAdvance, p}, {y.suspense, -p}}, false, n);
                else post(QStringLiteral("Journal"), date, {{y.deposit, p}, {y.orphan, -(p / 2)}, {y.reserve, -(p - p / 2)}}, false, n);
                break;
            }
            }
        }
    }

    // Quick entries name their accounts by text instead of id, so account names have to stay
    // distinct.
    QString accountName(qint64 id) { return db.scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {id}).toString(); }

    // A quick entry a day, through the entry's own save.
    void seedQuickEntries() {
        // Each day makes one entry, 365 in all, which the test's count of vouchers expects.
        for (int d = 0; d < 365; ++d) {
            QuickEntryInput in;
            // In a cycle of six days, three are quick receipts, two are quick payments, and the
            // sixth is a simple entry that changes side each time: day 5 is a simple receipt, day
            // 11 a simple payment, day 17 a receipt again.
            const int k = d % 6;
            in.kind = k < 3 ? QuickReceiptKind : k < 5 ? QuickPaymentKind : (d % 12 < 6 ? SimpleReceiptKind : SimplePaymentKind);
            in.date = kStart.addDays(d);
            // The numbers start again at 1, so they overlap those given to the vouchers. A list
            // that told entries apart by number alone would mix them up.
            in.vchNo = QString::number(d + 1);
            const qint64 cash = seq.below(3) ? 1 : pick(y.banks);
            in.cashName = accountName(cash);
            // Which kinds pay money out is asked of the entry's own code, so the party drawn
            // agrees with what the save will do: a supplier when paying, a customer or patient
            // when receiving.
            const bool paying = isQuickPaymentSide(in.kind);
            in.partyName = accountName(paying ? pick(y.suppliers) : (seq.below(3) ? pick(y.customers) : pick(y.patients)));
            const qint64 total = seq.paise();
            // One entry in four has a discount of a twentieth, rounded down, plus 3 paise: 12,345
            // gives 617 + 3 = 620. The smallest amount is 101 paise, with a discount of 8, so the
            // discount stays below the amount.
            const qint64 discount = seq.below(4) == 0 ? total / 20 + 3 : 0;
            // Amount and discount are handed over as text, so the save's own reading of typed
            // figures is part of what the test covers. Without a discount the field is left as it
            // was.
            in.amount = money::text(money::fromPaise(total));
            if (discount) in.discount = money::text(money::fromPaise(discount));
            in.remarks = QStringLiteral("day %1").arg(d);
            // Cheque details are filled in just when the money goes through a bank. The cheque
            // number follows the day, so no two entries share one.
            if (cash != 1) {
                in.chequeNo = QString::number(1000 + d);
                in.chequeDate = in.date.toString(QStringLiteral("dd-MM-yyyy"));
                in.bankName = QStringLiteral("Axis Bank");
            }
            saveQuickEntry(db, in, kUser, {}, false);
        }
    }

    // ---- the figures ----------------------------------------------------------------------------

    void trial(Figures& f, const QString& title, const finals::TrialBalance& t) {
        f.head(title);
        for (const auto& r : t.rows) f.add({QString::number(r.accountId), r.name, fig(r.debit), fig(r.credit)});
        // The totals are those the report worked out itself, not a sum of the rows above. A slip
        // in the adding shows here even when the rows agree. The other lists with a totals line do
        // the same.
        f.add({QStringLiteral("total"), fig(t.totalDr), fig(t.totalCr), fig(t.difference)});
    }
    void statement(Figures& f, const QString& title, const std::vector<finals::StatementRow>& rows) {
        f.head(title);
        for (const auto& r : rows) f.add({QString::number(r.accountId), r.name, fig(r.amount)});
    }
    void sheet(Figures& f, const QString& title, const finals::BalanceSheet& bs) {
        f.head(title);
        // Both sides are walked by pointer, so that comparing the address with that of the
        // liabilities tells which letter to print.
        for (const auto* side : {&bs.liabilities, &bs.assets}) {
            for (const auto& r : *side)
                f.add({side == &bs.liabilities ? QStringLiteral("L") : QStringLiteral("A"), QString::number(r.id), r.caption,
                       fig(r.accountAmount), fig(r.amount)});
        }
        f.add({QStringLiteral("totals"), fig(bs.liabilitiesTotal), fig(bs.assetsTotal), fig(bs.net), fig(bs.difference),
               fig(bs.stock.opening), fig(bs.stock.closing)});
    }
    // Entry lines begin with an empty cell, which sets them apart from the account's own line. The
    // running balance is printed with each entry, so a changed order shows even where the closing
    // balance stays the same.
    void ledgers(Figures& f, const QString& title, const std::vector<AccountLedger>& ls) {
        f.head(title);
        for (const AccountLedger& l : ls) {
            f.add({QString::number(l.accountId), l.accountName, fig(l.opening), fig(l.totalDebit), fig(l.totalCredit), fig(l.closing)});
            for (const LedgerLine& line : l.lines)
                f.add({QString(), QString::number(line.voucherId), line.isDebit ? QStringLiteral("D") : QStringLiteral("C"), fig(line.amount),
                       fig(line.balance)});
        }
    }
    void totals(Figures& f, const QString& title, const std::vector<AccountTotals>& ts) {
        f.head(title);
        for (const AccountTotals& t : ts)
            f.add({QString::number(t.accountId), fig(t.opening), fig(t.debit), fig(t.credit), fig(t.closing), t.hasEntries ? QStringLiteral("y") : QStringLiteral("n")});
    }
    void outstanding(Figures& f, const QString& title, const std::vector<OutstandingParty>& ps) {
        f.head(title);
        for (const OutstandingParty& p : ps) f.add({QString::number(p.accountId), p.name, fig(p.balance)});
    }
    void grouped(Figures& f, const QString& title, const std::vector<OutstandingGroup>& gs) {
        f.head(title);
        for (const OutstandingGroup& g : gs) {
            f.add({QString::number(g.groupId), g.name});
            for (const OutstandingParty& p : g.parties) f.add({QString(), QString::number(p.accountId), fig(p.balance)});
        }
    }
    // Keeps "no balance" apart from a balance of zero, which would otherwise read alike in the
    // text.
    static QString opt(const std::optional<double>& v) { return v ? fig(*v) : QStringLiteral("none"); }
    void accountColumn(Figures& f, const QString& title, const QString& column) {
        f.head(title);
        // A column name can't be bound as a parameter, so it is put into the SQL text. Callers
        // must therefore pass fixed names from the code. NULL is printed as its own word, because
        // a missing opening and a zero one are different cases here.
        Recordset rs = db.query(QStringLiteral("SELECT AccountID, OpBal, DC, %1 FROM Account ORDER BY AccountID").arg(column));
        while (rs.next())
            f.add({rs.text(0), rs.isNull(1) ? QStringLiteral("null") : fig(rs.number(1)), rs.text(2), rs.isNull(3) ? QStringLiteral("null") : fig(rs.number(3))});
    }

    // Runs the reports in a fixed order, which is also the order of the kept text. The steps that
    // write balances, and those that damage and repair the books, stand at the end so that the
    // lists before them see the books as seeded. A new report belongs ahead of them.
    QStringList figures() {
        Figures f;
        const QDate mid(2025, 9, 30);

        trial(f, QStringLiteral("closing trial at the year's end"), finals::closingTrial(db, kEnd));
        trial(f, QStringLiteral("closing trial at 30 September"), finals::closingTrial(db, mid));
        finals::TrialFilter cust;
        // The filter is in small letters while the seeded names read "Customer 01", so the way the
        // match treats capitals is held fixed too.
        cust.account = QStringLiteral("cust");
        cust.hideZero = true;
        trial(f, QStringLiteral("closing trial of customers, zero hidden"), finals::closingTrial(db, kEnd, cust));
        trial(f, QStringLiteral("opening trial"), finals::openingTrial(db));
        {
            const finals::GroupedTrial g = finals::closingTrialGrouped(db, kEnd);
            f.head(QStringLiteral("grouped trial"));
            for (const auto& group : g.groups) {
                f.add({QString::number(group.groupId), group.name, fig(group.debit), fig(group.credit)});
                for (const auto& r : group.accounts) f.add({QString(), QString::number(r.accountId), fig(r.debit), fig(r.credit)});
            }
            f.add({QStringLiteral("total"), fig(g.totalDr), fig(g.totalCr), fig(g.difference)});
        }
        f.head(QStringLiteral("the final accounts' pass"));
        for (const auto& l : finals::accountLines(db, kStart, kEnd))
            f.add({QString::number(l.accountId), l.groupName, l.headName, fig(l.opening), fig(l.opBal), fig(l.toBalance), fig(l.period)});
        // The second period starts and ends inside the year, so entries before July and after
        // December have to be kept out of its movement. With the full year alone, a wrong date
        // limit could go unnoticed.
        for (const auto& [from, to] : {std::pair{kStart, kEnd}, std::pair{QDate(2025, 7, 1), QDate(2025, 12, 31)}}) {
            const QString period = day(from) + QStringLiteral("..") + day(to);
            const finals::TradingAccount t = finals::tradingAccount(db, from, to);
            statement(f, QStringLiteral("trading Dr ") + period, t.debit);
            statement(f, QStringLiteral("trading Cr ") + period, t.credit);
            f.add({QStringLiteral("gross"), fig(t.gross), fig(t.totalDr), fig(t.totalCr), fig(t.stock.opening), fig(t.stock.closing)});
            // Its gross figure is printed again beside the trading account's, so the two can be
            // compared within the text if one of them moves.
            const finals::ProfitLoss p = finals::profitLoss(db, from, to);
            statement(f, QStringLiteral("profit and loss Dr ") + period, p.debit);
            statement(f, QStringLiteral("profit and loss Cr ") + period, p.credit);
            f.add({QStringLiteral("net"), fig(p.gross), fig(p.net), fig(p.totalDr), fig(p.totalCr)});
            f.add({QStringLiteral("net result"), fig(finals::netResult(db, from, to))});
        }
        sheet(f, QStringLiteral("balance sheet at the year's end"), finals::balanceSheet(db, kEnd));
        sheet(f, QStringLiteral("balance sheet at the year's end, final"), finals::balanceSheet(db, kEnd, true));
        sheet(f, QStringLiteral("balance sheet at 31 December"), finals::balanceSheet(db, QDate(2025, 12, 31)));
        f.head(QStringLiteral("capital shares"));
        // The shares are worked out on the year's real result first and then on a fixed sum, which
        // keeps the second list steady when the result itself changes.
        for (const auto& s : finals::capitalShares(db, kEnd, finals::netResult(db, kStart, kEnd)))
            f.add({QString::number(s.accountId), fig(s.share)});
        // 100,001 paise can't be divided evenly by two, three or four, so this line shows where
        // the odd paisa goes.
        for (const auto& s : finals::capitalShares(db, kEnd, 1000.01)) f.add({QString::number(s.accountId), fig(s.share)});

        // Taken from the database instead of y.all, so that accounts the seeding doesn't know
        // about are covered as well. The same list serves the balance loops down to the repair.
        std::vector<qint64> ids = allAccountIds(db);
        ledgers(f, QStringLiteral("ledgers, main book, the year"), accountLedgers(db, ids, LedgerPeriod(kStart, kEnd, Book::Main)));
        ledgers(f, QStringLiteral("ledgers, second book, the year"), accountLedgers(db, ids, LedgerPeriod(kStart, kEnd, Book::Second)));
        ledgers(f, QStringLiteral("ledgers, both books, the year"), accountLedgers(db, ids, LedgerPeriod(kStart, kEnd, Book::Both)));
        // The title holds the number behind the enum value, so renumbering Book changes the text
        // even if no figure moves.
        for (const Book book : {Book::Main, Book::Second, Book::Both})
            totals(f, QStringLiteral("account totals, third quarter, book %1").arg(static_cast<int>(book)),
                   accountTotals(db, ids, LedgerPeriod(QDate(2025, 10, 1), QDate(2025, 12, 31), book)));
        // One account each of cash, bank, customer and sales, over three months that begin after
        // the year does, so each ledger has to bring an opening forward.
        for (const qint64 id : {qint64(1), y.banks[0], y.customers[3], y.sales[0]}) {
            const AccountLedger l = dayWiseLedger(db, id, LedgerPeriod(QDate(2025, 6, 1), QDate(2025, 8, 31), Book::Main));
            ledgers(f, QStringLiteral("day-wise ledger of %1").arg(id), {l});
        }

        f.head(QStringLiteral("balances: as of 30 Sep, before 1 Oct, all, in each book"));
        for (const qint64 id : ids) {
            // The balance functions take the account and the book as text. The same moment is
            // asked for in two ways, up to 30 September and before 1 October, so a slip of a day
            // in one of them shows as two cells that part.
            const QString a = QString::number(id);
            f.add({a, opt(GetBalanceAsOf(db, a, QStringLiteral("1"), mid)), opt(GetBalanceAsOf(db, a, QStringLiteral("2"), mid)),
                   opt(GetBalanceBefore(db, a, QStringLiteral("1"), mid.addDays(1))), opt(GetBalanceBefore(db, a, QStringLiteral("2"), mid.addDays(1))),
                   opt(GetBalance(db, a, QStringLiteral("0"))), opt(GetBalance(db, a, QStringLiteral("2"))),
                   opt(GetPartyBalance(db, id, Book::Main, mid, 5)), opt(GetPartyBalance(db, id, Book::Second, kEnd)),
                   partyBalanceText(db, accountName(id))});
        }

        for (const QDate& asOn : {mid, kEnd}) {
            for (const Book book : {Book::Main, Book::Second}) {
                for (const OutstandingSide side : {OutstandingSide::Receivable, OutstandingSide::Payable}) {
                    const QString title = QStringLiteral("outstanding %1 %2 at %3")
                                              .arg(side == OutstandingSide::Receivable ? QStringLiteral("receivable") : QStringLiteral("payable"))
                                              .arg(book == Book::Main ? 1 : 2)
                                              .arg(day(asOn));
                    // The flat and the grouped list are made from the same arguments, so a party
                    // missing from one can be found by looking at the other.
                    outstanding(f, title, outstandingList(db, side, book, asOn, {}));
                    grouped(f, title + QStringLiteral(", grouped"), groupedOutstanding(db, side, book, asOn, {}));
                }
            }
        }

        {
            DayBookFilter filter;
            filter.from = QDate(2025, 10, 1);
            filter.to = QDate(2025, 12, 31);
            const DayBookResult book = loadDayBook(db, filter);
            f.head(QStringLiteral("day book, third quarter"));
            for (const DayBookLine& l : book.lines)
                f.add({QString::number(l.voucherId), l.account, l.debit ? QStringLiteral("D") : QStringLiteral("C"), fig(l.amount)});
            f.add({QStringLiteral("total"), fig(book.totalDr), fig(book.totalCr)});
            // For the whole year just the number of lines and the totals are kept. The quarter
            // above is already written line by line, and the full list would swell the text
            // without showing much more.
            filter.from = kStart;
            filter.to = kEnd;
            const DayBookResult year = loadDayBook(db, filter);
            f.add({QStringLiteral("year"), QString::number(year.lines.size()), fig(year.totalDr), fig(year.totalCr)});
        }
        {
            const DayBookDetailedResult book = loadDayBookDetailed(db, QDate(2025, 5, 1), QDate(2025, 5, 31));
            f.head(QStringLiteral("day book cum cash book, May"));
            for (const DetailedRow& row : book.rows) {
                QStringList cells;
                for (int c = 0; c < kDetailedColumns; ++c) cells << row[c];
                f.add(cells);
            }
            // The year is kept as one line a day with opening and closing, so an error in carrying
            // cash from one day to the next shows on the day it starts.
            const DayBookDetailedResult year = loadDayBookDetailed(db, kStart, kEnd);
            f.head(QStringLiteral("day book cum cash book, the year's days"));
            for (const CashDay& d : year.days)
                f.add({day(d.day), fig(d.opening), fig(d.cashReceipts), fig(d.otherReceipts), fig(d.cashPayments), fig(d.otherPayments), fig(d.closing)});
        }
        // Starting in the middle of June makes the opening depend on entries from earlier in the
        // same month, not just on whole months before it.
        for (const qint64 id : {qint64(1), y.pettyCash, y.banks[0], y.banks[1], y.banks[2], y.banks[3]}) {
            const CashBankBookResult book = loadCashBankBook(db, id, QDate(2025, 6, 15), kEnd);
            f.head(QStringLiteral("cash and bank book of %1").arg(id));
            for (const CashBookLine& l : book.lines) f.add({QString::number(l.voucherId), fig(l.receipt), fig(l.payment), fig(l.before), fig(l.after)});
            f.add({QStringLiteral("totals"), fig(book.opening), fig(book.totalReceipt), fig(book.totalPayment), fig(book.closing)});
        }
        {
            const CashSummaryResult s = loadCashSummary(db, QDate(2025, 5, 10), kEnd);
            f.head(QStringLiteral("cash summary"));
            for (const SummaryDay& d : s.days) f.add({day(d.day), fig(d.opening), fig(d.receipt), fig(d.payment), fig(d.closing)});
            f.add({QStringLiteral("totals"), fig(s.opening), fig(s.totalReceipt), fig(s.totalPayment), fig(s.closing)});
        }
        for (const qint64 id : {qint64(1), y.banks[1], y.customers[0], y.customers[5], y.sales[0], y.suppliers[2]}) {
            const MonthlySummaryResult s = loadMonthlySummary(db, id, kStart, kEnd);
            f.head(QStringLiteral("monthly summary of %1").arg(id));
            for (const SummaryMonth& m : s.months) f.add({m.caption, fig(m.debit), fig(m.credit), fig(m.balance)});
            f.add({QStringLiteral("totals"), fig(s.opening), fig(s.totalDr), fig(s.totalCr), fig(s.closing)});
        }

        f.head(QStringLiteral("depreciation"));
        // The entries printed after the chart are derived from these same rows, so a moved row and
        // the entry that follows from it show up together.
        const std::vector<DepreciationRow> chart = depreciationChart(db, kEnd, depreciationCheckDate(db));
        for (const DepreciationRow& r : chart)
            f.add({QString::number(r.accountId), r.opText(), fig(r.before), fig(r.after), fig(r.total), fig(r.sold), fig(r.net),
                   fig(r.depreciation), fig(r.balance)});
        for (const DepreciationEntry& e : depreciationEntries(chart)) f.add({QString::number(e.assetId), fig(e.amount)});

        // Each statement starts in August with four months of entries behind it, so its opening is
        // more than the account's own opening balance.
        for (const qint64 id : {y.customers[1], y.customers[7], y.suppliers[4], y.patients[2]}) {
            const AccountStatement s = accountStatement(db, id, QDate(2025, 8, 1), kEnd);
            f.head(QStringLiteral("statement of %1").arg(id));
            for (const StatementLine& l : s.lines)
                f.add({QString::number(l.kind), QString::number(l.voucherId), l.isDebit ? QStringLiteral("D") : QStringLiteral("C"), fig(l.amount),
                       fig(l.balance), fig(l.cashBill)});
            f.add({QStringLiteral("totals"), fig(s.opening), fig(s.totalDebit), fig(s.totalCredit), fig(s.totalCash), fig(s.closing)});
        }

        // The two rates differ so that a mix-up of the sides changes the result, and the grace
        // days apply to debits alone. The cumulative interest below is given the same 18 and 12.
        InterestTerms terms;
        terms.debitRate = 18;
        terms.creditRate = 12;
        terms.debitGraceDays = 15;
        for (const qint64 id : {y.customers[2], y.customers[9], y.suppliers[1]}) {
            const SimpleInterestCalc c = simpleInterestCalc(db, id, QDate(2025, 5, 1), kEnd, terms, false, false);
            f.head(QStringLiteral("simple interest of %1").arg(id));
            // The running interest is held in a separate list beside the sheet's lines, one value
            // for each line at the same index.
            for (size_t i = 0; i < c.sheet.lines.size(); ++i) {
                const InterestLine& l = c.sheet.lines[i];
                f.add({day(l.date), l.isDebit ? QStringLiteral("D") : QStringLiteral("C"), fig(l.amount), QString::number(l.days),
                       fig(l.interest), fig(c.running[i])});
            }
            f.add({QStringLiteral("sheet"), fig(c.sheet.totalDebit), fig(c.sheet.totalCredit), fig(c.sheet.debitInterest),
                   fig(c.sheet.creditInterest), fig(c.sheet.net)});
            // One tick is passed for each line of the sheet, all of them set, so these totals can
            // be held against the sheet's own just above.
            const InterestTotals t = interestTotals(c.sheet, std::vector<bool>(c.sheet.lines.size(), true));
            f.add({QStringLiteral("ticked"), fig(t.totalDebit), fig(t.totalCredit), fig(t.net()), fig(t.ledger()), fig(t.withInterest())});
            for (const QString& period : {QStringLiteral("Monthly"), QStringLiteral("Quarterly")}) {
                const CumulativeInterest ci = cumulativeInterest(db, id, QDate(2025, 5, 1), kEnd, period, 18, 12);
                f.head(QStringLiteral("cumulative interest of %1, %2").arg(id).arg(period));
                for (const CumulativeRow& r : ci.rows)
                    f.add({day(r.from), day(r.to), fig(r.balance), fig(r.receivable), fig(r.payable), fig(r.net)});
                f.add({QStringLiteral("totals"), fig(ci.receivable), fig(ci.payable)});
            }
        }

        f.head(QStringLiteral("group balances at 31 December"));
        {
            // The names are read out in full before the balances are asked for, so the query over
            // the groups is finished when the others run. The account of group 777 is not asked
            // for, because that group has no row to give a name.
            QStringList groups;
            Recordset rs = db.query(QStringLiteral("SELECT AccountsGroupName FROM AccountsGroup ORDER BY AccountsGroupID"));
            while (rs.next()) groups << rs.text(0);
            for (const QString& g : groups)
                for (const BalanceLine& b : groupNameBalances(db, g, QDate(2025, 12, 31))) f.add({g, QString::number(b.accountId), fig(b.balance)});
        }

        // The registers are kept as a row count and totals. The kinds of quick entry come from the
        // program's own list, so a new kind adds a line to the text even with no entries.
        f.head(QStringLiteral("registers"));
        for (const QString& kind : {QStringLiteral("Receipt"), QStringLiteral("Payment"), QStringLiteral("Journal"), QStringLiteral("Sale")}) {
            const VoucherRegisterResult r = loadVoucherRegister(db, kind, kStart, kEnd);
            f.add({kind, QString::number(r.lines.size()), fig(r.totalDr), fig(r.totalCr)});
        }
        for (const QString& kind : quickEntryKinds()) {
            QuickFilter q;
            q.kind = kind;
            q.from = kStart;
            q.to = kEnd;
            const QuickRegisterResult r = loadQuickRegister(db, q);
            f.add({kind, QString::number(r.rows.size()), fig(r.total), fig(r.discount), fig(r.cash)});
        }
        {
            const BankRegisterResult r = loadBankRegister(db, std::nullopt, kAllEntries, kStart, kEnd);
            f.add({QStringLiteral("bank"), QString::number(r.rows.size()), fig(r.amount), fig(r.expenses), fig(r.net)});
        }

        f.head(QStringLiteral("owner's figures"));
        // The first day of the year has nothing before it but the openings, and the last has the
        // whole year behind it. The two between are ordinary days.
        for (const QDate& d : {QDate(2025, 4, 1), QDate(2025, 6, 30), QDate(2025, 11, 11), kEnd}) {
            const OwnerFigures o = readOwnerFigures(db, d);
            f.add({day(d), fig(o.openingCash), fig(o.closingCash), fig(o.cashAmount), fig(o.creditAmount), fig(o.totalAmount)});
        }

        f.head(QStringLiteral("opening balances list"));
        // The one filter, with no text to search for, is used for all three places, so every
        // account passes through them alike.
        const OpeningFilter any{QStringLiteral("AccountName"), {}};
        for (const OpeningRow& r : openingRows(db, any, any, any)) f.add({QString::number(r.accountId), r.debit, r.credit});
        f.head(QStringLiteral("closing carried to the next year's openings list"));
        {
            const QHash<qint64, double> closing = previousYearClosing(db);
            // QHash gives its keys in an order that can change from run to run. Sorting them first
            // keeps the text the same each time.
            std::vector<qint64> keys(closing.keyBegin(), closing.keyEnd());
            std::sort(keys.begin(), keys.end());
            for (qint64 k : keys) f.add({QString::number(k), fig(closing.value(k))});
        }

        UpdateAllAccountBalances(db, mid);
        accountColumn(f, QStringLiteral("account balances written as of 30 September"), QStringLiteral("Amount1"));
        // The accounts still hold their 30 September figures from the step before. One that this
        // loop fails to update keeps the old figure, and the list shows it.
        for (qint64 id : ids) UpdateAccountBalance(db, id);
        accountColumn(f, QStringLiteral("account balances written one by one"), QStringLiteral("Amount1"));

        // The roll-over's carried openings.
        {
            // The next year's file is a second database in the same temporary folder, with the
            // seeded one attached to it as "old". The seeded data must be committed by now, since
            // another connection sees only what is committed.
            const QString next = home.file(QStringLiteral("next.mdb"));
            createDatabase(next, QStringLiteral("k"), DbKind::Company);
            Database nd = Database::open(next, QStringLiteral("k"));
            nd.attach(path, QStringLiteral("old"), QStringLiteral("k"));
            {
                // The accounts are copied before their balances are carried, and both steps are
                // committed together.
                Transaction tx(nd);
                copyMasterTable(nd, QStringLiteral("Account"));
                carryBalances(nd);
                tx.commit();
            }
            // SQLite refuses to detach a database inside a transaction, so the block above has to
            // end first.
            nd.exec(QStringLiteral("DETACH DATABASE old"));
            f.head(QStringLiteral("roll-over: carried openings"));
            Recordset rs = nd.query(QStringLiteral("SELECT AccountID, OpBal, DC, OpBal1, Amount1 FROM Account ORDER BY AccountID"));
            while (rs.next()) f.add({rs.text(0), fig(rs.number(1)), rs.text(2), fig(rs.number(3)), fig(rs.number(4))});
            nd.close();
        }

        // The repair's re-sign, over lines and openings whose signed figures went astray.
        db.exec(QStringLiteral("UPDATE Ledger SET Amount1 = -Amount1 WHERE rowid % 97 = 0"));
        // Together with the step above, this spoils some signed amounts by turning their sign and
        // others by half a rupee. The plain amount and side are left alone, so the repair still
        // has something right to work from.
        db.exec(QStringLiteral("UPDATE Ledger SET Amount1 = Amount1 + 0.5 WHERE rowid % 89 = 0"));
        // A NULL signed opening becomes 7.77 here, so the repair meets wrong values where there
        // was none before. The accounts hit are picked by id and thus cover several kinds of
        // opening.
        db.exec(QStringLiteral("UPDATE Account SET OpBal1 = IFNULL(OpBal1, 0) + 7.77 WHERE AccountID % 5 = 0"));
        repairUpdateGroups(db);
        accountColumn(f, QStringLiteral("repair: signed openings"), QStringLiteral("OpBal1"));
        f.head(QStringLiteral("repair: balances"));
        for (const qint64 id : ids) {
            const QString a = QString::number(id);
            f.add({a, opt(GetBalance(db, a, QStringLiteral("1"))), opt(GetBalance(db, a, QStringLiteral("2")))});
        }
        // Made for the same date as the first list of all, so the trial balance can be compared
        // before and after the repair within one text.
        trial(f, QStringLiteral("repair: closing trial"), finals::closingTrial(db, kEnd));
        return f.lines;
    }
};

// Seeds the year, checks that the seeding really happened, and then either writes the text or
// compares it. One big test is used because every list reads the same seeded books.
TEST_F(YearFiguresTest, EveryFigureOfTheSeededYearIsAsBefore) {
    {
        // One transaction for the accounts and vouchers spares SQLite a commit for each of them.
        // The quick entries come after it has been committed.
        Transaction tx(db);
        seedAccounts();
        seedVouchers();
        tx.commit();
    }
    seedQuickEntries();
    // These checks stop the test when the seeding went wrong, so that the cause is reported
    // instead of a flood of differing figures.
    ASSERT_GE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Account")).toLongLong(), 120);
    // Each voucher and each quick entry must have left exactly one row in Voucher.
    ASSERT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toLongLong(), 1200 + 365);
    ASSERT_GT(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE ON5 = 1")).toLongLong(), 100);

    const QStringList now = figures();
    const QString file = QStringLiteral(VANTREL_SOURCE_DIR "/tests/reports/data/year-figures.txt");
    // Any value that isn't empty turns the writing on, even 0.
    if (!qEnvironmentVariableIsEmpty("VANTREL_WRITE_YEAR_FIGURES")) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        // The text ends with a line break, which the reading below has to take off again.
        out.write((now.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        // The skip leaves the test at once, so a run that writes the text is reported as skipped
        // and can't be taken for a comparison that passed.
        GTEST_SKIP() << "written " << now.size() << " lines to " << file.toStdString();
    }
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly | QIODevice::Text)) << file.toStdString();
    QStringList kept = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    // Splitting at the last line break leaves an empty piece at the end. Kept, it would count as
    // one line too many.
    if (!kept.isEmpty() && kept.last().isEmpty()) kept.removeLast();

    // The first differences, each under the title of its list.
    int shown = 0;
    QString title;
    // The longer of the two lengths is used, so lines missing at the end and lines added there are
    // both reported.
    const qsizetype n = std::max(now.size(), kept.size());
    // Lines are compared by position. One line put in or taken out shifts all that follow, so the
    // first difference shown is the one to look at. The limit of 25 keeps such a shift readable.
    for (qsizetype i = 0; i < n && shown < 25; ++i) {
        const QString a = i < kept.size() ? kept[i] : QStringLiteral("(nothing)");
        const QString b = i < now.size() ? now[i] : QStringLiteral("(nothing)");
        // The title is taken from the kept text, so it names the list as it stood there, even when
        // the new lines have shifted.
        if (a.startsWith(QLatin1String("## "))) title = a;
        if (a == b) continue;
        // ADD_FAILURE doesn't end the test, so the loop goes on to the next difference. The number
        // printed counts from 1, as an editor shows the kept text.
        ADD_FAILURE() << title.toStdString() << "\n  line " << i + 1 << " was: " << a.toStdString() << "\n  is now:     " << b.toStdString();
        ++shown;
    }
    // Tells both sizes even when the loop stopped at its limit, which helps to tell a shifted list
    // from changed figures.
    EXPECT_EQ(now.size(), kept.size());
}

} // namespace yearfigures
