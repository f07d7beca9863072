// The OPD visit screen's lists under the real platform's mouse and keys: the remarks box empties with
// its list each time a new visit enters it while the department keeps what was typed, and a double
// click below the day list's rows opens the row selected.
#include "OnScreenFixture.h"

#include "opd/frmOPD.h"
#include "ui/FaceButton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

using namespace vantrel;

namespace {

class KeyedOpdListsTest : public OnScreenFixture {
protected:
    // A click into the box, as the desk moves there with the mouse.
    static void clickInto(QWidget* screen, const char* name) {
        QWidget* w = child(screen, name);
        if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) w = c->lineEdit();
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(8, w->height() / 2));
        RealWindow::settle(60);
    }
};

TEST_F(KeyedOpdListsTest, RemarksEmptyOnEveryEntryAndADoubleClickBelowTheDayListOpensItsSelectedRow) {
    ASSERT_REAL_PLATFORM();
    for (const auto& [patient, remarks] : {std::pair{"Asha Verma", "Review in a week"}, std::pair{"Mohan Das", "Fasting sample"}}) {
        const qint64 id = visit(QLatin1String(patient), 7, QStringLiteral("P-7"));
        db().exec(QStringLiteral("UPDATE Voucher SET SaleTypeName = 'General', OT8 = 'Medicine', OM2 = ? WHERE VoucherID = ?"),
                  {QLatin1String(remarks), id});
    }
    auto* w = Screens::get<frmOPD>(false);
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtDate")));
    auto* remarks = child<QComboBox>(w, "cboRemarks");
    auto* department = child<QComboBox>(w, "cboDepartment");
    // Each box's list drops as the mouse enters it; what is typed stays, and Enter moves on (past
    // the blood group, whose list drops too).
    clickInto(w, "cboRemarks");
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("cboRemarks")));
    EXPECT_EQ(walkKeys(win, w, {{"dental", Qt::Key_Return, Qt::NoModifier, "txtTemprature"}}), QStringList());
    EXPECT_EQ(remarks->currentText(), QStringLiteral("dental"));
    clickInto(w, "cboDepartment");
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("cboDepartment")));
    EXPECT_EQ(walkKeys(win, w, {{"dental", Qt::Key_Return, Qt::NoModifier, "cboBloodGroup"},
                                {nullptr, Qt::Key_Return, Qt::NoModifier, "cboMarital"}}),
              QStringList());
    // Back in the remarks: the box is empty, its list the earlier remarks.
    clickInto(w, "cboRemarks");
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("cboRemarks")));
    EXPECT_TRUE(remarks->currentText().isEmpty());
    EXPECT_EQ(remarks->count(), 2);
    EXPECT_EQ(walkKeys(win, w, {{nullptr, Qt::Key_Return, Qt::NoModifier, "txtTemprature"}}), QStringList());
    EXPECT_TRUE(remarks->currentText().isEmpty());
    // Back in the department: what was typed is still there.
    clickInto(w, "cboDepartment");
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("cboDepartment")));
    EXPECT_EQ(department->currentText(), QStringLiteral("dental"));
    EXPECT_EQ(walkKeys(win, w, {{nullptr, Qt::Key_Return, Qt::NoModifier, "cboBloodGroup"},
                                {nullptr, Qt::Key_Return, Qt::NoModifier, "cboMarital"}}),
              QStringList());

    // The day's visits, the second one chosen, then a double click in the room below the rows.
    clickInto(w, "txtDate");
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtDate")));
    // The date confirmed by Enter lists its visits; Enter in the series (its list dropped) moves on.
    EXPECT_EQ(walkKeys(win, w, {{"05-06-2025", Qt::Key_Return, Qt::NoModifier, "cboSaleTypeName"},
                                {nullptr, Qt::Key_Return, Qt::NoModifier, "txtVchNo"}}),
              QStringList());
    auto* day = child<QTreeWidget>(w, "Lv1");
    ASSERT_TRUE(QTest::qWaitFor([day] { return day->topLevelItemCount() == 2; })) << day->topLevelItemCount();
    QWidget* room = day->viewport();
    const QRect second = day->visualItemRect(day->topLevelItem(1));
    QTest::mouseClick(room, Qt::LeftButton, Qt::NoModifier, second.center());
    RealWindow::settle(60);
    QTest::mouseDClick(room, Qt::LeftButton, Qt::NoModifier, QPoint(room->width() / 2, room->height() - 4));
    EXPECT_TRUE(QTest::qWaitFor([w] { return child<FaceButton>(w, "cmdSave")->Caption() == QLatin1String("&Update"); }));
    EXPECT_EQ(child<QLineEdit>(w, "txtPatientName")->text(), day->topLevelItem(1)->text(5));
    w->close();
}

} // namespace
