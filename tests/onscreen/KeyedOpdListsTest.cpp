// The OPD visit screen's lists under the real platform's mouse and keys: the remarks box empties with
// its list each time a new visit enters it while the department keeps what was typed, a double click
// below the day list's rows opens the row selected, and a visit saved by its key straight from the
// doctor list is saved, and its slip staged, with the doctor chosen there.
#include "OnScreenFixture.h"

#include "common/EntryBehaviours.h"
#include "opd/frmOPD.h"
#include "ui/FaceButton.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

#include <functional>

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

TEST_F(KeyedOpdListsTest, RemarksKeepTypingOnEveryEntryAndADoubleClickBelowTheDayListOpensItsSelectedRow) {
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
    // Back in the remarks: its list the earlier remarks again, what was typed still in the box.
    clickInto(w, "cboRemarks");
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("cboRemarks")));
    EXPECT_EQ(remarks->currentText(), QStringLiteral("dental"));
    EXPECT_EQ(remarks->count(), 2);
    EXPECT_EQ(walkKeys(win, w, {{nullptr, Qt::Key_Return, Qt::NoModifier, "txtTemprature"}}), QStringList());
    EXPECT_EQ(remarks->currentText(), QStringLiteral("dental"));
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

// The doctor list left on one doctor, then entered again and another doctor chosen there; Alt+S saves
// with the focus still in the list. The visit and its slip name the doctor chosen, with his degree and
// telephone.
TEST_F(KeyedOpdListsTest, ASaveStraightFromTheDoctorListTakesTheDoctorChosenThere) {
    ASSERT_REAL_PLATFORM();
    db().exec(QStringLiteral("UPDATE Account SET OM1 = 'MD', phone = '98100' WHERE AccountName = 'Dr. Rao'"));
    db().exec(QStringLiteral("UPDATE Account SET OM1 = 'MS', phone = '98220' WHERE AccountName = 'Dr. Sen'"));
    const qint64 sen = count(QStringLiteral("SELECT AccountID FROM Account WHERE AccountName = 'Dr. Sen'"));
    DialogScript dialogs;
    auto* w = Screens::get<frmOPD>(false);
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtDate")));
    auto* doctors = child<QComboBox>(w, "cboDoctorName");
    // The doctor list reached by Enter from "Ref. By": it drops open.
    const auto reachDoctors = [&] {
        child(w, "txtRefBy")->setFocus(Qt::MouseFocusReason);
        if (!waitForFocusIn(w, QStringLiteral("txtRefBy"))) return false;
        win.key(Qt::Key_Return);
        return waitForFocusIn(w, QStringLiteral("cboDoctorName")) && listStaysOpen(doctors);
    };
    const struct {
        const char* way;
        std::function<void()> chooseSen;
    } ways[] = {
        {"a click on the doctor in the dropped list",
         [&] {
             QAbstractItemView* view = doctors->view();
             const QModelIndex at = view->model()->index(doctors->findText(QStringLiteral("Dr. Sen")), 0);
             QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(at).center());
             RealWindow::settle(60);
         }},
        {"the list closed by Alt+Down and the next doctor taken by the arrow",
         [&] {
             win.key(Qt::Key_Down, Qt::AltModifier);
             win.key(Qt::Key_Down);
         }},
    };
    int slip = 0;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        // The list first left on Dr. Rao, as the desk walks on to the fee.
        ASSERT_TRUE(pickText(doctors, QStringLiteral("Dr. Rao")));
        ASSERT_TRUE(reachDoctors());
        EXPECT_EQ(walkKeys(win, w, {{nullptr, Qt::Key_Return, Qt::NoModifier, "txtAmount"}}), QStringList());
        ++slip;
        const QString patient = QStringLiteral("Patient %1").arg(slip);
        child<QLineEdit>(w, "txtPatientName")->setText(patient);
        for (const char* box : {"txtVchNo", "txtOPDNo", "txtPatientID1"}) child<QLineEdit>(w, box)->setText(QString::number(slip));
        child<QLineEdit>(w, "txtAmount")->setText(QStringLiteral("100"));

        ASSERT_TRUE(reachDoctors());
        way.chooseSen();
        ASSERT_FALSE(listOpen(doctors));
        ASSERT_EQ(doctors->currentText(), QStringLiteral("Dr. Sen"));
        ASSERT_EQ(focusedName(w), QStringLiteral("cboDoctorName"));
        dialogs.answer(QMessageBox::Ok);  // "O.P.D Entry Saved"
        dialogs.answer(QMessageBox::No);  // "Do you want to Print"
        const qsizetype shown = dialogs.shown.size();
        win.key(Qt::Key_S, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.shown.size() >= shown + 2; })) << dialogs.texts().join('|').toStdString();
        EXPECT_EQ(dialogs.texts().mid(shown), (QStringList{QStringLiteral("O.P.D Entry Saved"), QStringLiteral("Do you want to Print")}));
        EXPECT_EQ(text(QStringLiteral("SELECT DoctorID || '|' || DoctorName FROM Voucher WHERE PatientName = ?"), {patient}),
                  QStringLiteral("%1|Dr. Sen").arg(sen));
        EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT T1 || '|' || T13 || '|' || T34 || '|' || T35 FROM Printing")).toString(),
                  patient + QStringLiteral("|Dr. Sen|MS|98220"));
    }
    expectBooksBalanced(db());
    w->close();
}

} // namespace
