// Buttons that show a picture and no caption, and the captioned buttons beside them.
#include "MainWindowFixture.h"

#include "app/ProgramFlow.h"
#include "common/Pictures.h"
#include "ui/FaceButton.h"

#include <QLabel>
#include <QToolButton>

using namespace vantrel;

// Opens each screen by name, looks its buttons up by object name and closes it again. A picture
// button must have an empty caption and a picture; its neighbours must have exactly the caption
// listed, which catches a caption removed from the wrong button.
TEST_F(MainWindowTest, PictureButtonsShowAPictureAndNoCaption) {
    wireProgram();
    CompanyDb.exec(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Sunrise Clinic')"));
    // Clears the table first, so that the year inserted next is the only one whatever the fixture
    // put there.
    CompanyDb.exec(QStringLiteral("DELETE FROM FinancialYear"));
    CompanyDb.exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES ('2026-04-01', '2027-03-31')"));
    struct Case {
        const char* screen;
        QStringList pictures;  // buttons with a picture alone
        QStringList captions;  // "name=caption" of their neighbours
    };
    // Names must match the object names to the letter: some screens have cmdClose, others
    // cmdclose, and "cmdEdit(8)" is a whole name, brackets included. An empty list skips that
    // check. The close button of frmDoctorRateSetting stands among the captions because it shows
    // the letter X.
    const Case cases[] = {
        {"frmTrial", {"cmdClose"}, {"cmdOK=&OK", "cmdPrint=&Print"}},
        {"frmGroupLedger", {"cmdClose"}, {"cmdOK=&OK", "cmdPrint=&Print"}},
        {"frmGroupInLedger", {"cmdclose"}, {}},
        {"frmAccountsGroupDetails", {"cmdClose"}, {"cmdOK=&OK", "cmdPrint=Print"}},
        {"frmDayBookDetailed", {"cmdClose", "cmdClose1"}, {"cmdOK=&OK", "cmdPrint=&Print"}},
        {"frmPaymentRegister", {"cmdClose"}, {"cmdOK=&OK"}},
        {"frmQuickPaymentRegister", {"cmdClose"}, {"cmdOK=&OK", "cmdPrint=&Print"}},
        {"frmBankEntryRegister", {"cmdClose"}, {"cmdOK=&OK", "cmdPrint=&Print"}},
        {"frmIntrestCalculation", {"cmdclose"}, {"cmdOK=&OK", "cmdPrint=&Print"}},
        {"frmAppts", {"cmdclose"}, {}},
        {"frmCalList", {"cmdOK", "cmdPrint", "cmdClose"}, {}},
        {"frmAccountsGroup", {"cmdclose"}, {"cmdAdd=&Add"}},
        {"frmPayment", {"cmdclose"}, {}},
        {"frmAutoBackup", {"cmdPath"}, {"cmdClose=&Close"}},
        {"frmSeries", {"cmdDoctorAdd", "cmdDoctorEdit"}, {"cmdAdd=&New"}},
        {"frmItemCompany", {"cmdClose"}, {}},
        {"frmWard", {"cmdclose"}, {}},
        {"frmBed", {"cmdclose"}, {}},
        {"frmAdditional", {"cmdclose"}, {"cmdUpdate=&Apply"}},
        {"frmDoctorList", {"cmdClose"}, {"cmdNew=&New", "cmdExport=&Export", "cmdImport=&Import"}},
        {"frmItems", {}, {"cmdClose=&Close"}},
        {"frmDoctorRateSetting", {}, {"cmdClose=X"}},
        {"frmPatientEntry", {"cmdSearch", "cmdEdit(8)", "cmdEdit(9)"}, {"cmdSave=&Save", "cmdClose=&Close"}},
        {"frmOPDBilling", {"cmdClose", "cmdEdit(2)"}, {"cmdSave=&Save", "cmdPrint=&Print"}},
        {"frmCommissionReport", {"cmdClose"}, {"cmdOK=&OK", "cmdPrint=&Print"}},
        {"frmProfitReport", {}, {"cmdOK=&OK", "cmdPrint=&Print", "cmdClose=&Close"}},
        {"frmTreatment", {"cmdClose", "cmdEdit(2)"}, {"cmdNew=&New", "cmdPrint=&Print"}},
        {"frmAccountsGroupDetails", {"cmdClose"}, {"cmdOK=&OK", "cmdPrint=Print"}},
        {"frmDayBookDetailed", {"cmdClose", "cmdClose1"}, {"cmdOK=&OK", "cmdPrint=&Print"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        QWidget* w = Screens::show(QLatin1String(c.screen));
        ASSERT_NE(w, nullptr);
        for (const QString& name : c.pictures) {
            // findChild() searches all levels below the screen and gives null both for a missing
            // name and for a widget that is not a FaceButton.
            auto* b = w->findChild<FaceButton*>(name);
            ASSERT_NE(b, nullptr) << name.toStdString();
            EXPECT_TRUE(b->Caption().isEmpty()) << name.toStdString() << " shows \"" << b->Caption().toStdString() << "\"";
            // Checked along with the caption, since a button with neither would look blank.
            EXPECT_FALSE(b->Picture().isNull()) << name.toStdString();
        }
        for (const QString& pair : c.captions) {
            // "cmdOK=&OK" splits into the name "cmdOK" and the caption "&OK". Only the first two
            // parts are used, so a caption in the table cannot hold an equals sign itself. The
            // ampersand counts: frmAccountsGroupDetails has "Print" where other screens have
            // "&Print".
            const QStringList p = pair.split(QLatin1Char('='));
            auto* b = w->findChild<FaceButton*>(p[0]);
            ASSERT_NE(b, nullptr) << p[0].toStdString();
            EXPECT_EQ(b->Caption(), p[1]);
        }
        w->close();
    }
    // The outstanding filters' small buttons carry a picture too.
    QWidget* outstanding = Screens::show(QStringLiteral("frmOutstanding"));
    ASSERT_NE(outstanding, nullptr);
    for (int i = 0; i < 4; ++i) {
        // These are plain tool buttons, cmdEdit(0) to cmdEdit(3), so a search for FaceButton would
        // not find them, and text() and icon() take the place of Caption() and Picture().
        auto* b = outstanding->findChild<QToolButton*>(QStringLiteral("cmdEdit(%1)").arg(i));
        ASSERT_NE(b, nullptr) << i;
        EXPECT_TRUE(b->text().isEmpty()) << i;
        EXPECT_FALSE(b->icon().isNull()) << i;
    }
}

// The visit, consultation, admission and discharge screens show the one blank patient photo while
// they hold no picture.
TEST_F(MainWindowTest, EveryPatientPhotoStartsAsTheOneBlankPhoto) {
    wireProgram();
    CompanyDb.exec(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Sunrise Clinic')"));
    CompanyDb.exec(QStringLiteral("DELETE FROM FinancialYear"));
    CompanyDb.exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES ('2026-04-01', '2027-03-31')"));
    // Each screen is paired with its label's object name; frmOPD spells it with a capital I.
    const std::pair<const char*, const char*> photos[] = {
        {"frmOPD", "ImgPhoto"}, {"frmPatientEntry", "imgPhoto"}, {"frmAdmission", "imgPhoto"}, {"frmDischarge", "imgPhoto"}};
    for (const auto& [screen, name] : photos) {
        SCOPED_TRACE(screen);
        QWidget* w = Screens::show(QLatin1String(screen));
        ASSERT_NE(w, nullptr);
        auto* photo = w->findChild<QLabel*>(QLatin1String(name));
        ASSERT_NE(photo, nullptr);
        const QImage shown = photo->pixmap().toImage();
        // Stops here with a clear failure when the label has no picture, before any pixels are
        // compared.
        ASSERT_FALSE(shown.isNull());
        // Images are compared by content, so the blank photo must be scaled just as the screen
        // does it: to the label's size, aspect ratio kept, smoothly. A square photo in a label of
        // 100 by 120 becomes 100 by 100. Changing the scaling on one side alone makes the pixels
        // differ.
        EXPECT_EQ(shown, blankPatientPhoto().scaled(photo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation).toImage());
        w->close();
    }
}
