// The in-patient registers over June's admission, two treatment bills and a discharge: each lists the
// documents to the paisa with its totals, its read waiting off the window's thread, and a
// double-click on a row (and Enter where the register takes it) opens that row's document, while a
// double-click below the rows opens nothing.
#include "DialogScript.h"
#include "IpdScreenFixture.h"
#include "ListCells.h"
#include "ListReads.h"
#include "ScreenDriver.h"
#include "SettlementFixture.h"

#include "common/RowsList.h"
#include "common/Screens.h"
#include "ipd/frmAdmission.h"
#include "ipd/frmAdmissionList.h"
#include "ipd/frmDischarge.h"
#include "ipd/frmDischargeList.h"
#include "ipd/frmTreatment.h"
#include "ipd/frmTreatmentRegister.h"
#include "ui/FaceButton.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>

#include <functional>
#include <utility>
#include <vector>

using namespace vantrel;

namespace ipdlistrows_test {

class IpdListRowsTest : public IpdScreenFixture<SettlementFixture> {
protected:
    void SetUp() override {
        IpdScreenFixture<SettlementFixture>::SetUp();
        firstBill = saveTreatmentBill(db(), bill({line("Dressing", 2, 200), line("Lab Test", 1, 350.5)}), user()).voucherId;
        secondBill = saveTreatmentBill(db(), bill({line("Dressing", 1, 300)}), user()).voucherId;
        discharged = saveDischarge(db(), discharge(0, 4000), user()).voucherId;
    }

    // What a document window shows once a row opened it; empty while none is open.
    static QString opened() {
        if (auto* a = Screens::find<frmAdmission>()) return QStringLiteral("admission ") + a->txtName->text();
        if (auto* d = Screens::find<frmDischarge>()) return QStringLiteral("discharge ") + d->cmdNew->Caption();
        if (auto* t = Screens::find<frmTreatment>()) return QStringLiteral("treatment %1 No. %2").arg(t->cmdNew->Caption(), t->findChild<QLineEdit*>(QStringLiteral("txtVchNo"))->text());
        return {};
    }
    // A double-click as the mouse gives it: a click, then the second press.
    static void doubleClick(QTreeView* list, const QPoint& at) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    static void closeOpened() {
        Screens::close(Screens::find<frmAdmission>());
        Screens::close(Screens::find<frmDischarge>());
        Screens::close(Screens::find<frmTreatment>());
    }

    qint64 firstBill = 0, secondBill = 0, discharged = 0;
};

TEST_F(IpdListRowsTest, EachRegisterListsTheMonthToThePaisaWithItsTotals) {
    const QString account = QString::number(ids.accountId);
    struct Case {
        const char* label;
        std::function<QWidget*()> open;
        const char* list;
        QStringList rows;
        std::vector<std::pair<const char*, const char*>> totals;
    };
    const Case cases[] = {
        {"admission register", openForJune2025<frmAdmissionList>, "Lv1",
         {QStringLiteral("05-06-25|%1|7|Asha Devi|||Delivery|General|B-1|15000.00|5000.00|10000.00").arg(account)},
         {{"txtV6", "1"}, {"txtV8", "15000.00"}, {"txtV9", "5000.00"}, {"txtV10", "10000.00"}}},
        // The patient owes the package less the advance and both bills: 10000 + 750.50 + 300.
        {"discharge book", openForJune2025<frmDischargeList>, "Lv1",
         {QStringLiteral("09-06-25|%1|1|%2|7|Asha Devi|||Dr Rao|11050.50|4000.00|7050.50").arg(discharged).arg(account)},
         {{"txtV1", "1"}, {"txtV2", "11050.50"}, {"txtV3", "4000.00"}, {"txtV4", "7050.50"}}},
        // A bill's later lines leave its date, number and party empty.
        {"treatment register", openForJune2025<frmTreatmentRegister>, "lv1",
         {QStringLiteral("%1|06-06-2025|1|007 - Asha Devi|Dressing||400").arg(firstBill),
          QStringLiteral("%1||||Lab Test||350.5").arg(firstBill),
          QStringLiteral("%1|06-06-2025|2|007 - Asha Devi|Dressing||300").arg(secondBill)},
         {{"txtTotalAmt", "1050.5"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QWidget* w = c.open();
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        checkListRead(w, "cmdOK", [&] { return listedRows(w, c.list); }, c.rows);
        for (const auto& [box, text] : c.totals) EXPECT_EQ(w->findChild<QLineEdit*>(QLatin1String(box))->text(), QLatin1String(text)) << box;
        Screens::close(w);
    }
}

TEST_F(IpdListRowsTest, ADoubleClickOnARowOpensItsDocumentAndOneBelowTheRowsNothing) {
    DialogScript dialogs;
    struct Case {
        const char* label;
        std::function<QWidget*()> open;
        const char* list;
        int row;  // the row opened
        QString document;
        bool enterOpens;
    };
    const Case cases[] = {
        {"admission register", openForJune2025<frmAdmissionList>, "Lv1", 0, QStringLiteral("admission Asha Devi"), true},
        {"discharge book", openForJune2025<frmDischargeList>, "Lv1", 0, QStringLiteral("discharge &Update"), true},
        // The second bill's row: that bill, not the first one.
        {"treatment register", openForJune2025<frmTreatmentRegister>, "lv1", 2, QStringLiteral("treatment &Update No. 2"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QWidget* w = c.open();
        ScreenDriver d(w);
        ASSERT_TRUE(d.active());
        QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        auto* list = w->findChild<QTreeView*>(QLatin1String(c.list));
        ASSERT_GT(listRows(list), c.row);

        // A row made current, then a double-click on the blank part of the list.
        setListRow(list, c.row);
        const QRect last = listRowRect(list, listRows(list) - 1);
        ASSERT_LT(last.bottom() + 20, list->viewport()->height());
        doubleClick(list, QPoint(last.center().x(), last.bottom() + 20));
        EXPECT_EQ(opened(), QString()) << "below the rows";

        doubleClick(list, listRowRect(list, c.row).center());
        EXPECT_EQ(opened(), c.document) << "double-click";
        closeOpened();

        setListRow(list, c.row);
        ASSERT_TRUE(d.focus(QLatin1String(c.list)));
        d.press(Qt::Key_Return);
        EXPECT_EQ(opened(), c.enterOpens ? c.document : QString()) << "Enter";
        closeOpened();
        Screens::close(w);
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

// Another desk deletes a patient after the register was read: a click on that patient's row leaves
// nothing of the patient clicked before in the panel.
TEST_F(IpdListRowsTest, AClickOnAPatientGoneAtAnotherDeskShowsNoOtherPatient) {
    AdmissionEntry e = entry(8000, 0);
    e.regdNoText = QStringLiteral("008");
    e.name = QStringLiteral("Ravi Kumar");
    const AdmissionIds ravi = saveAdmission(db(), e, user());
    DialogScript dialogs;
    QWidget* w = openForJune2025<frmAdmissionList>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    auto* list = w->findChild<QTreeView*>(QStringLiteral("Lv1"));
    const auto rowOf = [&](const QString& name) {
        for (int r = 0; r < listRows(list); ++r)
            if (listCell(list, r, 3) == name) return r;
        return -1;
    };
    ASSERT_GE(rowOf(QStringLiteral("Asha Devi")), 0);
    ASSERT_GE(rowOf(QStringLiteral("Ravi Kumar")), 0);
    const auto panelName = [&] { return w->findChild<QLabel*>(QStringLiteral("lblAccountName"))->text(); };
    struct Step {
        const char* what;
        const char* row;
        bool deleted;
        QString panel;
    };
    const Step steps[] = {
        {"Asha's row", "Asha Devi", false, QStringLiteral("Asha Devi")},
        {"Ravi's row", "Ravi Kumar", false, QStringLiteral("Ravi Kumar")},
        {"Asha's row again", "Asha Devi", false, QStringLiteral("Asha Devi")},
        {"Ravi's row, deleted meanwhile", "Ravi Kumar", true, QString()},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.deleted) db().exec(QStringLiteral("DELETE FROM Account WHERE AccountID = ?"), {ravi.accountId});
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, listRowRect(list, rowOf(QLatin1String(step.row))).center());
        EXPECT_EQ(panelName(), step.panel);
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    Screens::close(w);
}

} // namespace ipdlistrows_test
