// What the admission screen and its register print: the slip and the register's list need the
// company's row (without it nothing is printed and the staging is left empty); the previews' zoom
// and file label.
#include "Books.h"
#include "DialogScript.h"
#include "IpdFixture.h"
#include "IpdScreenFixture.h"
#include "ScreenDriver.h"

#include "common/Screens.h"
#include "common/SharedRoutines.h"
#include "ipd/AdmissionPrint.h"
#include "ipd/frmAdmission.h"
#include "ipd/frmAdmissionList.h"
#include "printing/ReportViewer.h"
#include "printing/frmPrint1.h"
#include "ui/FaceButton.h"

#include <QDateEdit>
#include <QLineEdit>

using namespace vantrel;

namespace admissionOutputsTest {

class AdmissionOutputsTest : public IpdScreenFixture<IpdFixture> {
protected:
    void withoutCompanyRow() {
        db().exec(QStringLiteral("CREATE TEMP TABLE KeptCompany AS SELECT * FROM Company"));
        db().exec(QStringLiteral("DELETE FROM Company"));
    }
    void companyRowBack() {
        db().exec(QStringLiteral("INSERT INTO Company SELECT * FROM KeptCompany"));
        db().exec(QStringLiteral("DROP TABLE KeptCompany"));
    }
    qint64 stagedRows() { return RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toLongLong(); }
    void stageAnotherReport() { RegisterDb.exec(QStringLiteral("INSERT INTO Printing (T1) VALUES ('another report')")); }
};

TEST_F(AdmissionOutputsTest, WithoutTheCompanyRowTheSlipPrintsNothingAndTheSaveOffersNoPrint) {
    auto* s = new frmAdmission;
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    DialogScript dialogs;
    withoutCompanyRow();

    // The Print button: the error box without an icon, under the program's title; nothing staged.
    stageAnotherReport();
    s->txtName->setText(QStringLiteral("Asha Devi"));
    QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Error 3021"))) << dialogs.shown[0].text.toStdString();
    EXPECT_EQ(dialogs.shown[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(dialogs.shown[0].title, applicationTitle());
    EXPECT_EQ(stagedRows(), 0);
    EXPECT_EQ(Screens::find(QStringLiteral("frmPrint1")), nullptr);

    // A save still saves and says so, but has no slip to offer.
    dialogs.shown.clear();
    QTest::mouseClick(s->cmdSave, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown.size(), 2) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Error 3021")));
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("New Patient Registration Saved "));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountsGroupID = 56")), 1);
    EXPECT_EQ(s->cmdSave->text(), QStringLiteral("&Save"));

    // With the row back the slip opens in the preview at 110 per cent, named by its file.
    companyRowBack();
    dialogs.shown.clear();
    QTest::mouseClick(s->cmdPrint, Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stagedRows(), 1);
    EXPECT_FALSE(RegisterDb.scalar(QStringLiteral("SELECT c1 FROM Printing")).toString().isEmpty());
    auto* preview = Screens::find<frmPrint1>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->CRViewer1->zoom(), 110);
    EXPECT_EQ(preview->lblRPTFileName->text(), QStringLiteral("RPT File :") + admissionSlipFile());
    s->close();
    expectBooksBalanced(db());
}

// The register's rows each carry the company: without its row a listed period stages nothing and
// shows the error box; an empty list needs no company and previews no rows.
TEST_F(AdmissionOutputsTest, TheRegisterPrintsAListedPeriodOnlyWithTheCompanyRow) {
    saveAdmission(db(), entry(15000, 5000), user());
    auto* list = new frmAdmissionList;
    ScreenDriver d(list);
    ASSERT_TRUE(d.active());
    DialogScript dialogs;
    withoutCompanyRow();
    struct Case {
        QDate from, to;
        int listed;
        bool refused;
    };
    const Case cases[] = {{{2025, 6, 1}, {2025, 6, 30}, 1, true}, {{2025, 7, 1}, {2025, 7, 31}, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed);
        list->dtpFromDate->setDate(c.from);
        list->dtpToDate->setDate(c.to);
        list->LvLoad1();
        ASSERT_EQ(list->Lv1->count(), c.listed);
        stageAnotherReport();
        dialogs.shown.clear();
        list->cmdPrint->click();
        EXPECT_EQ(stagedRows(), 0);
        if (c.refused) {
            ASSERT_EQ(dialogs.shown.size(), 1);
            EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Error 3021"))) << dialogs.shown[0].text.toStdString();
            EXPECT_EQ(dialogs.shown[0].icon, QMessageBox::Information);
            EXPECT_EQ(Screens::find(QStringLiteral("frmPrint1")), nullptr);
        } else {
            EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
            auto* preview = Screens::find<frmPrint1>();
            ASSERT_NE(preview, nullptr);
            EXPECT_EQ(preview->CRViewer1->zoom(), 115);
            EXPECT_EQ(preview->lblRPTFileName->text(), QStringLiteral("RPT File :") + admissionRegisterFile());
        }
    }
    companyRowBack();
    list->close();
    expectBooksBalanced(db());
}

} // namespace admissionOutputsTest
