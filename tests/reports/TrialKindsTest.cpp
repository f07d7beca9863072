// The ledger view and the group details count the lines the trial balances count: a line of the
// older stock kinds or of the second book's simple payments and receipts is neither listed nor part
// of a balance, before From or within the period; the group details show what the grouped trial
// balance they open from shows.
#include "FinalFixture.h"
#include "ListCells.h"

#include "Books.h"

#include "common/Documents.h"
#include "platform/Money.h"
#include "reports/AccountStatement.h"
#include "reports/FinalAccounts.h"
#include "reports/frmAccountsGroupDetails.h"
#include "reports/frmLogBook.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTreeWidget>

using namespace vantrel;

namespace {

const QDate kFrom(2025, 5, 1), kTo(2025, 5, 31);

class TrialKindsTest : public FinalFixture {
protected:
    void SetUp() override {
        FinalFixture::SetUp();
        openRegister();
        db().exec(QStringLiteral("DELETE FROM Company"));
        db().exec(QStringLiteral("INSERT INTO Company (CompanyName, city) VALUES ('Sunrise Clinic', 'Pune')"));
        account(800, QStringLiteral("Ravi Traders"), 16, 1000, QStringLiteral("D"));
        account(801, QStringLiteral("Sita Stores"), 16);
        // Its signed opening went astray from the typed one: the trial balance opens from the typed.
        account(802, QStringLiteral("Old Party"), 16, 500, QStringLiteral("C"));
        db().exec(QStringLiteral("UPDATE Account SET OpBal1 = -512.34 WHERE AccountID = 802"));
        account(803, QStringLiteral("Stock in Hand"), 15);
        voucher(d(2025, 4, 30), {{800, 200}, {803, -200}});
        voucher(d(2025, 5, 5), {{801, 400}, {803, -400}});
        voucher(d(2025, 5, 10), {{800, -150}, {803, 150}});
    }

    // What the ledger view shows of Ravi Traders from `from` to 31 May: its rows and its four boxes.
    QStringList ledgerView(const QDate& from = kFrom) {
        auto* w = Screens::get<frmLogBook>(false);
        child<QComboBox>(w, "cboAccountName")->setEditText(QStringLiteral("Ravi Traders"));
        child<QDateEdit>(w, "dtpFromDate")->setDate(from);
        child<QDateEdit>(w, "dtpToDate")->setDate(kTo);
        click(w, "cmdLedger");
        click(w, "cmdOK");
        QStringList shown;
        auto* lv = child<QTreeView>(w, "lv1");
        for (int i = 0; i < listRows(lv); ++i) {
            QStringList cells;
            for (int c : {0, 1, 5, 6, 7}) cells << listCell(lv, i, c);
            shown << cells.join(QLatin1Char(' '));
        }
        for (const char* box : {"txtOpBal", "txtTotalDr", "txtTotalCr", "txtBalance"})
            shown << QLatin1String(box) + QLatin1Char('=') + child<QLineEdit>(w, box)->text();
        return shown;
    }
    // What the ledger print stages of the view's last load: each line's date, type and balance, and
    // the opening and closing texts.
    QStringList ledgerPrint() {
        click(Screens::get<frmLogBook>(false), "cmdPrint");
        Recordset rs = RegisterDb.query(QStringLiteral("SELECT T1, T2, T7, T12, T10 FROM Printing ORDER BY rowid"));
        QStringList staged;
        while (rs.next()) staged << QStringList{rs.text(0), rs.text(1), rs.text(2), rs.text(3), rs.text(4)}.join(QLatin1Char('|'));
        return staged;
    }
    // What the group details list for `group` at 31 May: each row's id, name, debit and credit, and
    // the three total boxes.
    QStringList groupDetails(qint64 group, const QString& name) {
        auto* w = Screens::get<frmAccountsGroupDetails>(false);
        w->setGroup(group, name, kTo);
        w->Lv1Load();
        QStringList shown;
        auto* lv = child<QTreeView>(w, "lv1");
        for (int i = 0; i < listRows(lv); ++i)
            shown << QStringList{listCell(lv, i, 0), listCell(lv, i, 1), listCell(lv, i, 2), listCell(lv, i, 3)}.join(QLatin1Char('|'));
        for (const char* box : {"txtTotalDr", "txtTotalCr", "txtBalance"}) shown << child<QLineEdit>(w, box)->text();
        return shown;
    }
};

// One voucher of each left-out kind before From and one within the period: the ledger view, its
// print and the group details stay as they were without them, while the statement, which counts
// every kind, moves by each (so the lines are there to be left out).
TEST_F(TrialKindsTest, TheLeftOutKindsAreNeitherListedNorCountedAtFrom) {
    const QStringList view = ledgerView();
    // 1000 Dr. opening, 200 Dr. on 30 April: 1200.00 Dr. at From; one credit of 150 in May.
    EXPECT_EQ(view, (QStringList{QStringLiteral("10-05-2025 Jrnl  150.00 1050.00 Dr."), QStringLiteral("txtOpBal=1200.00 Dr."),
                                 QStringLiteral("txtTotalDr=0.00"), QStringLiteral("txtTotalCr=150.00"),
                                 QStringLiteral("txtBalance=1050.00 Dr.")}));
    const QStringList print = ledgerPrint();
    EXPECT_EQ(print, (QStringList{QStringLiteral("10-05-2025|Jrnl|1050.00 Dr.|1200.00 Dr.|1050.00 Dr.")}));
    const QStringList details = groupDetails(16, QStringLiteral("Sundry Debtors"));
    EXPECT_EQ(details, (QStringList{QStringLiteral("802|Old Party||500.00"), QStringLiteral("800|Ravi Traders|1050.00|"),
                                    QStringLiteral("801|Sita Stores|400.00|"), QStringLiteral("1450.00"), QStringLiteral("500.00"),
                                    QStringLiteral("950.00 Dr.")}));
    const QStringList fromAfterTheLine = ledgerView(d(2025, 5, 16));

    struct Kind {
        const char* kind;
        double before, within;  // Ravi Traders' side of each, debit positive
    };
    const Kind kinds[] = {{"Stock Issue", 70, 30}, {"Stock Receive", -40, -25}, {"Simple Payment", 55, 15}, {"Simple Receipt", -35, -45}};
    double statementMoves = 0;
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.kind);
        const QString kind = QLatin1String(k.kind);
        voucher(d(2025, 4, 20), {{800, k.before}, {803, -k.before}}, 0, kind);
        voucher(d(2025, 5, 15), {{800, k.within}, {803, -k.within}}, 0, kind);
        statementMoves += k.before + k.within;
        EXPECT_EQ(ledgerView(), view);
        EXPECT_EQ(ledgerPrint(), print);
        EXPECT_EQ(groupDetails(16, QStringLiteral("Sundry Debtors")), details);
        // Moving From past the period's line leaves the balance at To as it was.
        EXPECT_EQ(ledgerView(d(2025, 5, 16)), fromAfterTheLine);
        EXPECT_DOUBLE_EQ(accountStatement(db(), 800, kFrom, kTo).closing, money::sum({1050, statementMoves}));
    }
    expectBooksBalanced(db());
}

// Every group of the grouped trial balance opens in the group details with the same accounts,
// balances and totals; the stock kinds, a signed opening out of step and a sub-group's account are
// among the books.
TEST_F(TrialKindsTest, GroupDetailsShowWhatTheGroupedTrialBalanceShows) {
    const qint64 sub = db().nextNumber(QStringLiteral("AccountsGroup"), QStringLiteral("AccountsGroupID"));
    db().exec(QStringLiteral("INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, UnderGroupID) VALUES (?, 'North', 16)"), {sub});
    account(804, QStringLiteral("Deep North"), sub, 75, QStringLiteral("D"));
    voucher(d(2025, 4, 20), {{800, 70}, {803, -70}}, 0, QStringLiteral("Stock Issue"));
    voucher(d(2025, 5, 15), {{804, -25}, {803, 25}}, 0, QStringLiteral("Stock Receive"));
    voucher(d(2025, 5, 16), {{801, 35}, {803, -35}}, 0, QStringLiteral("Simple Receipt"));

    const finals::GroupedTrial trial = finals::closingTrialGrouped(db(), kTo);
    ASSERT_GE(trial.groups.size(), 3u);
    for (const finals::TrialGroup& g : trial.groups) {
        SCOPED_TRACE(g.name.toStdString());
        QStringList expected;
        for (const finals::TrialRow& r : g.accounts)
            expected << QStringList{QString::number(r.accountId), r.name, r.debit > 0 ? money::text(r.debit) : QString(),
                                    r.credit > 0 ? money::text(r.credit) : QString()}
                            .join(QLatin1Char('|'));
        expected << money::text(g.debit) << money::text(g.credit)
                 << (g.debit > g.credit ? money::text(g.debit - g.credit) + QStringLiteral(" Dr.")
                                        : money::text(g.credit - g.debit) + QStringLiteral(" Cr."));
        EXPECT_EQ(groupDetails(g.groupId, g.name), expected);
    }
    expectBooksBalanced(db());
}

} // namespace
