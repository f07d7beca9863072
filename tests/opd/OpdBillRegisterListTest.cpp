// The OPD bill register's searches on columns that hold no value, and the window opening a bill from
// its list.
#include "OpdBillFixture.h"

#include "DialogScript.h"
#include "ListCells.h"
#include "ScreenDriver.h"
#include "SheetLook.h"

#include "common/Documents.h"
#include "common/Globals.h"
#include "common/Screens.h"
#include "opd/OpdBillRegister.h"
#include "opd/OpdBillScreens.h"
#include "opd/frmOPDBillRegister.h"
#include "opd/frmOPDBilling.h"
#include "ui/FaceButton.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QTemporaryDir>

using namespace vantrel;

namespace opdBillRegisterList {

class OpdBillRegisterListTest : public OpdBillFixture {
protected:
    void SetUp() override {
        OpdBillFixture::SetUp();
        registerOpdBillScreens();
        OpdBillInput a = bill();  // 1: two lines, the second described
        a.lines.push_back(line(QStringLiteral("Dressing"), 1, 150.5));
        a.lines[1].description = QStringLiteral("left knee");
        saveOpdBill(db(), a, user());
        OpdBillInput b = bill();  // 2: its age holds no value
        b.patientName = QStringLiteral("Binod");
        saveOpdBill(db(), b, user());
        db().exec(QStringLiteral("UPDATE Voucher SET Age = NULL WHERE VoucherID = 2"));
        // The first bill's first line keeps no description at all.
        db().exec(QStringLiteral("UPDATE Inventory SET OT1 = NULL WHERE VoucherID = 1 AND ON1 = 1"));
    }
    void TearDown() override {
        Screens::resetForTests();
        Documents::resetForTests();
        OpdBillFixture::TearDown();
    }
    QString listed(const OpdRegisterSearch& a, const OpdRegisterSearch& b) {
        QStringList out;
        for (const OpdRegisterLine& l : opdBillRegister(db(), QDate(2025, 6, 1), QDate(2025, 6, 30), a, b))
            out << QStringLiteral("%1:%2").arg(l.voucherId).arg(l.item);
        return out.join(QLatin1Char(' '));
    }
};

// An empty search text still asks its column for a value: a bill whose age holds none is left out
// under the opening choices, a line without a description under "Description", and the column no
// bill line fills ("TreamentName") lists nothing.
TEST_F(OpdBillRegisterListTest, AnEmptySearchTextLeavesOutWhatHoldsNoValue) {
    const struct {
        const char* first;
        const char* second;
        const char* lines;
    } cases[] = {
        {"Patient Name", "Age", "1:Consultation 1:Dressing"},
        {"Patient Name", "Patient Name", "1:Consultation 1:Dressing 2:Consultation"},
        {"ItemName", "Description", "1:Dressing 2:Consultation"},
        {"TreamentName", "Patient Name", ""},
        {"DoctorName", "Series", "1:Consultation 1:Dressing 2:Consultation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        EXPECT_EQ(listed({QLatin1String(c.first), {}}, {QLatin1String(c.second), {}}), QLatin1String(c.lines));
    }
}

// A bill listed and deleted since: Enter on its line opens nothing and says nothing; a listed bill
// opens in the bill window. The date column shows its dates whole.
TEST_F(OpdBillRegisterListTest, ALineOfABillDeletedSinceOpensNothing) {
    DialogScript dialogs;
    auto* w = Screens::get<frmOPDBillRegister>();
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(QDate(2025, 6, 1));
    w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(QDate(2025, 6, 30));
    w->findChild<QComboBox*>(QStringLiteral("cboSearch1"))->setCurrentText(QStringLiteral("Patient Name"));
    w->findChild<FaceButton*>(QStringLiteral("cmdOK"))->click();
    auto* list = w->findChild<QTreeView*>(QStringLiteral("lv1"));
    ASSERT_EQ(listRows(list), 3);
    const int dateWidth = list->fontMetrics().horizontalAdvance(listCell(list, 0, 1));
    EXPECT_GT(list->header()->sectionSize(1), dateWidth + 6);

    db().exec(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = 2"));
    setListRow(list, 2);
    ASSERT_TRUE(s.focus(QStringLiteral("lv1")));
    s.press(Qt::Key_Return);
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(Screens::find(QStringLiteral("frmOPDBilling")), nullptr);

    setListRow(list, 0);
    s.press(Qt::Key_Return);
    auto* bill = Screens::find(QStringLiteral("frmOPDBilling"));
    ASSERT_NE(bill, nullptr);
    EXPECT_EQ(bill->findChild<FaceButton*>(QStringLiteral("cmdSave"))->text(), QStringLiteral("&Update"));
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.lastText().toStdString();
}

// The workbook's two title rows stand merged over the nine first columns.
TEST_F(OpdBillRegisterListTest, TheWorkbooksTitleRowsAreMergedOverNineColumns) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("register.xlsx"));
    exportOpdRegister(path, QStringLiteral("Clinic"), opdBillRegister(db(), QDate(2025, 6, 1), QDate(2025, 6, 30)), QDate(2025, 6, 1),
                      QDate(2025, 6, 30));
    EXPECT_EQ(readLook(path).merged, (QStringList{QStringLiteral("A1:I1"), QStringLiteral("A2:I2")}));
}

} // namespace opdBillRegisterList
