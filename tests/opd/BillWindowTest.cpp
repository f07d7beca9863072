#include "DialogScript.h"
#include "OpdBillFixture.h"

#include "opd/BillWindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace vantrel;

namespace {

// The boxes of a bill window, bare, worked by the shared editor.
struct BillBoxes {
    explicit BillBoxes(BillLinesEditor::EmptyAmounts empty,
                       BillLinesEditor::LineAmounts amounts = BillLinesEditor::LineAmounts::AsTyped) {
        auto* grid = new QGridLayout(&window);
        b.item = new QComboBox(&window);
        b.item->setEditable(true);
        b.sundry = new QComboBox(&window);
        b.sundry->setEditable(true);
        for (QLineEdit** e : {&b.description, &b.qty, &b.price, &b.basic, &b.discountRate, &b.discountAmt, &b.net, &b.sundryType, &b.amount})
            *e = new QLineEdit(&window);
        b.lines = billLinesList(&window);
        b.charges = billChargesList(&window, QStringLiteral("ID"));
        addBillTotals(grid, &window, b);
        editor = std::make_unique<BillLinesEditor>(&window, b, empty, amounts);
    }
    QStringList totals() const {
        QStringList out;
        for (QLabel* l : {b.qtyTotal, b.basicTotal, b.discountTotal, b.netTotal, b.chargesTotal, b.billTotal}) out << l->text();
        return out;
    }
    QWidget window;
    BillLineBoxes b;
    std::unique_ptr<BillLinesEditor> editor;
};

class BillWindowTest : public OpdBillFixture {};

TEST_F(BillWindowTest, EmptyTotalsReadAsTheWindowAsksAndAmountsOnceThereIsALine) {
    struct Case {
        BillLinesEditor::EmptyAmounts empty;
        const char* emptyTotals;
    };
    const Case cases[] = {
        {BillLinesEditor::EmptyAmounts::Money, "0 0.00 0.00 0.00 0 0.00"},
        {BillLinesEditor::EmptyAmounts::Zero, "0 0 0 0.00 0 0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emptyTotals);
        BillBoxes w(c.empty);
        w.editor->showTotals();
        EXPECT_EQ(w.totals().join(QLatin1Char(' ')), QLatin1String(c.emptyTotals));
        w.editor->show({line(QStringLiteral("Dressing"), 2, 200, 10)}, {charge(QStringLiteral("Rebate"), QStringLiteral("-"), 30)});
        EXPECT_EQ(w.totals().join(QLatin1Char(' ')), QStringLiteral("2 400.00 40.00 360.00 -30.00 330.00"));
    }
}

TEST_F(BillWindowTest, ALineOrChargeTakenBackComesBackUnchangedWithEnter) {
    // A reopened line shows its numbers as stored; taken back, its boxes take the cells as they stand.
    DialogScript boxes;
    BillBoxes w(BillLinesEditor::EmptyAmounts::Money);
    w.editor->show({line(QStringLiteral("Dressing"), 2, 200, 10)}, {charge(QStringLiteral("Service Charge"), QStringLiteral("+"), 100)});

    w.b.lines->setCurrentItem(w.b.lines->topLevelItem(0));
    w.editor->takeLineBack();
    EXPECT_EQ(w.b.lines->topLevelItemCount(), 0);
    QStringList typed{w.b.item->currentText()};
    for (QLineEdit* e : {w.b.description, w.b.qty, w.b.price, w.b.basic, w.b.discountRate, w.b.discountAmt, w.b.net}) typed << e->text();
    EXPECT_EQ(typed.join(QLatin1Char('|')), QStringLiteral("Dressing||2|200|400|10|40|360"));
    EXPECT_EQ(w.b.netTotal->text(), QStringLiteral("0.00"));

    w.b.charges->setCurrentItem(w.b.charges->topLevelItem(0));
    w.editor->takeChargeBack();
    EXPECT_EQ(w.b.charges->topLevelItemCount(), 0);
    EXPECT_EQ(w.b.sundryType->text(), QStringLiteral("+"));

    // Enter on the net and on the amount adds both again, the charge with its sundry found afresh.
    ASSERT_TRUE(w.editor->enter(w.b.net));
    ASSERT_TRUE(w.editor->enter(w.b.amount));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(w.editor->lines().size(), 1u);
    ASSERT_EQ(w.editor->charges().size(), 1u);
    const BillLine l = w.editor->lines()[0];
    EXPECT_EQ(l.itemName, QStringLiteral("Dressing"));
    EXPECT_DOUBLE_EQ(l.discountAmt, 40);
    EXPECT_DOUBLE_EQ(l.net, 360);
    const BillCharge c = w.editor->charges()[0];
    EXPECT_EQ(c.sundryId, plusId);
    EXPECT_DOUBLE_EQ(c.amount, 100);
    EXPECT_EQ(w.totals().join(QLatin1Char(' ')), QStringLiteral("2 400.00 40.00 360.00 100.00 460.00"));
    // Another control is not the editor's.
    EXPECT_FALSE(w.editor->enter(&w.window));
}

// The net follows the discount amount as the desk edits it; a key that only passes through (the Tab
// that brought the focus, an arrow) leaves a net that stands at its figure as written ("" stays ""),
// so a bill only looked at is unchanged.
TEST_F(BillWindowTest, TheNetFollowsTheDiscountOnlyWhenTheDeskEditsIt) {
    BillBoxes w(BillLinesEditor::EmptyAmounts::Money);
    for (const char* basic : {"", "400"}) {
        w.b.basic->setText(QLatin1String(basic));
        w.b.net->setText(QLatin1String(basic));
        w.b.discountAmt->clear();
        for (Qt::Key passing : {Qt::Key_Tab, Qt::Key_Right, Qt::Key_Shift}) {
            QTest::keyRelease(w.b.discountAmt, passing);
            QTest::keyClick(w.b.discountAmt, passing);
        }
        EXPECT_EQ(w.b.net->text(), QLatin1String(basic));
    }
    QTest::keyClicks(w.b.discountAmt, QStringLiteral("40"));
    EXPECT_DOUBLE_EQ(Val(w.b.net->text()), 360);
}

// A basic and a net typed over: a bill that posts its totals keeps them as typed; one that posts each
// line's net keeps the basic and makes the line agree with itself (discount = basic - net).
TEST_F(BillWindowTest, AmountsTypedOverGoInAsTypedOrAreMadeToAgree) {
    DialogScript boxes;
    struct Case {
        BillLinesEditor::LineAmounts amounts;
        const char* line;  // qty|price|basic|rate|discount|net as listed
        const char* totals;
    };
    const Case cases[] = {
        {BillLinesEditor::LineAmounts::AsTyped, "2|500|900.00|10|90|800.00", "2 900.00 90.00 810.00 0 810.00"},
        {BillLinesEditor::LineAmounts::Consistent, "2|500|900.00|10|100|800.00", "2 900.00 100.00 800.00 0 800.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        BillBoxes w(BillLinesEditor::EmptyAmounts::Money, c.amounts);
        w.b.item->setEditText(QStringLiteral("Consultation"));
        w.b.qty->setText(QStringLiteral("2"));
        w.b.price->setText(QStringLiteral("500"));
        ASSERT_TRUE(w.editor->enter(w.b.price));
        EXPECT_EQ(w.b.basic->text(), QStringLiteral("1000.00"));
        w.b.basic->setText(QStringLiteral("900"));
        w.b.discountRate->setText(QStringLiteral("10"));
        ASSERT_TRUE(w.editor->enter(w.b.discountRate));
        EXPECT_EQ(w.b.net->text(), QStringLiteral("810.00"));
        w.b.net->clear();
        QTest::keyClicks(w.b.net, QStringLiteral("800"));
        ASSERT_TRUE(w.editor->enter(w.b.net));
        ASSERT_EQ(w.b.lines->topLevelItemCount(), 1);
        QStringList listed;
        for (int col = 3; col <= 8; ++col) listed << w.b.lines->topLevelItem(0)->text(col);
        EXPECT_EQ(listed.join(QLatin1Char('|')), QLatin1String(c.line));
        EXPECT_EQ(w.totals().join(QLatin1Char(' ')), QLatin1String(c.totals));
    }
}

} // namespace
