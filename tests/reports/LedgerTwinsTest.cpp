// The ledger window's account list holds keyed rows: either of an older file's twins "Ravi Kumar" is
// read by its own id; only a name typed is looked up by name, and one that names both (or none) is
// refused in words, the box back on the account whose figures it shows: no figures under another name.
#include "BooksFixture.h"
#include "DialogScript.h"
#include "ListCells.h"

#include "common/EntryBehaviours.h"
#include "reports/frmLogBook.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include <memory>

using namespace vantrel;

namespace {

class LedgerTwinsTest : public BooksFixture {
protected:
    void SetUp() override {
        BooksFixture::SetUp();
        // Two accounts of one name, as an older build left them, each with its own posting.
        for (const auto& [id, amount] : {std::pair{700, 100.0}, std::pair{701, 250.0}}) {
            account(id, QStringLiteral("Ravi Kumar"), 16, 0, QStringLiteral("D"), 0, 0);
            db().exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, TranType, AccountID, AccountName, Amount, DC, Amount1, ON5)"
                                     " VALUES (?, '2025-05-02', 'Journal', ?, 'Ravi Kumar', ?, 'D', ?, 0)"),
                      {id, id, amount, amount});
        }
    }
};

TEST_F(LedgerTwinsTest, EitherTwinIsReadByItsIdAndATypedTwinNameIsRefused) {
    DialogScript boxes;
    auto w = std::make_unique<frmLogBook>();
    auto* account = w->findChild<QComboBox*>(QStringLiteral("cboAccountName"));
    auto* debit = w->findChild<QLineEdit*>(QStringLiteral("txtTotalDr"));
    auto* lv1 = w->findChild<QTreeView*>(QStringLiteral("lv1"));
    w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(QDate(2025, 4, 1));
    w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(QDate(2025, 5, 31));
    auto* ok = w->findChild<QAbstractButton*>(QStringLiteral("cmdOK"));
    const struct {
        const char* label;
        qint64 picked;       // 0: the name typed
        const char* typed;   // typed over another entry: a name, no pick
        const char* totalDebit;
        const char* refused;
        qint64 shown;        // the account the box shows afterwards
    } cases[] = {{"the second twin", 701, "", "250.00", "", 701},
                 {"the first twin", 700, "", "100.00", "", 700},
                 {"the name typed", 0, "Ravi Kumar", "100.00", "matches 2 accounts", 700},
                 {"the second again", 701, "", "250.00", "", 701},
                 {"a name no account has", 0, "Ravi Kumari", "250.00", "does not exist", 701}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        boxes.shown.clear();
        if (c.picked) account->setCurrentIndex(account->findData(QVariant::fromValue(c.picked)));
        else {
            account->setCurrentIndex(account->findData(QVariant::fromValue(qint64(601))));
            account->setEditText(QString::fromUtf8(c.typed));
        }
        ok->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return debit->text() == QLatin1String(c.totalDebit); })) << debit->text().toStdString();
        EXPECT_EQ(listRows(lv1), 1);
        // The figures shown are those of the account the box shows.
        EXPECT_EQ(shownPick(account).id, c.shown) << account->currentText().toStdString();
        if (c.picked) {
            EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
        } else {
            ASSERT_EQ(boxes.shown.size(), 1);
            EXPECT_TRUE(boxes.lastText().contains(QLatin1String(c.refused))) << boxes.lastText().toStdString();
        }
    }
}

} // namespace
