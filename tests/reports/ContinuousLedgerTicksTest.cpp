// The continuous ledger's list of accounts: what Go, "Select All" and the box that leaves out
// accounts without an opening balance or postings do to the ticks.
#include "BooksFixture.h"
#include "DialogScript.h"
#include "ScreenDriver.h"

#include "common/Screens.h"
#include "reports/frmContinueLedger.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QTreeWidget>

using namespace vantrel;

namespace continuous_ledger_ticks_test {

class ContinuousLedgerTicksTest : public BooksFixture {
protected:
    void TearDown() override {
        delete Screens::find<frmContinueLedger>();
        BooksFixture::TearDown();
    }
    // The ticked rows' account numbers, in list order.
    static QStringList ticked(QTreeWidget* list) {
        QStringList ids;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->checkState(0) == Qt::Checked) ids << list->topLevelItem(i)->text(1);
        return ids;
    }
};

TEST_F(ContinuousLedgerTicksTest, GoSelectAllAndTheNoEntriesRule) {
    account(602, QStringLiteral("Idle Traders"), 16, 0, QStringLiteral("D"), 0, 0);
    account(603, QStringLiteral("Opening Only"), 16, 250, QStringLiteral("D"), 250, 0);
    DialogScript boxes;
    auto* w = Screens::get<frmContinueLedger>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* list = w->findChild<QTreeWidget*>(QStringLiteral("Lv1"));
    auto* go = w->findChild<QAbstractButton*>(QStringLiteral("cmdgo"));
    auto* all = w->findChild<QCheckBox*>(QStringLiteral("chkselect"));
    auto* rule = w->findChild<QCheckBox*>(QStringLiteral("chkdontselect"));
    ASSERT_TRUE(list && go && all && rule);
    go->click();
    const int rows = list->topLevelItemCount();
    ASSERT_GT(rows, 4);
    EXPECT_TRUE(ticked(list).isEmpty());

    all->click();
    EXPECT_EQ(ticked(list).size(), rows);
    // The rule keeps accounts with an opening balance or a posting of any date, 600, 601 and 603 here.
    rule->click();
    const QStringList kept = ticked(list);
    EXPECT_TRUE(kept.contains(QStringLiteral("600")));
    EXPECT_TRUE(kept.contains(QStringLiteral("601")));
    EXPECT_TRUE(kept.contains(QStringLiteral("603")));
    EXPECT_FALSE(kept.contains(QStringLiteral("602")));
    EXPECT_LT(kept.size(), rows);
    // Clearing the box leaves the ticks as they are.
    rule->click();
    EXPECT_EQ(ticked(list), kept);

    // Go builds the same list again, every tick cleared; "Select All" keeps its own tick.
    go->click();
    EXPECT_EQ(list->topLevelItemCount(), rows);
    EXPECT_TRUE(ticked(list).isEmpty());
    EXPECT_TRUE(all->isChecked());
    EXPECT_TRUE(boxes.shown.isEmpty());
}

} // namespace continuous_ledger_ticks_test
