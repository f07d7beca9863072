// The consultation, bill, register and doctor report windows at their opening size on a 1366 x 768
// desk (a maximised main window leaves about 723 pixels of client height): every button inside the
// window, every caption whole, every list showing all its columns; with a fifty-letter name and
// twelve-digit amounts.
#include "ConsultationFixture.h"
#include "DialogScript.h"
#include "WindowFit.h"

#include "clinic/Doctors.h"
#include "common/Globals.h"
#include "opd/ConsultationScreens.h"
#include "opd/OpdBillScreens.h"
#include "opd/OpdScreens.h"
#include "opd/frmPatientEntry.h"
#include "ui/FaceButton.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTreeWidget>

#include <vector>

using namespace vantrel;

namespace {

constexpr int kDeskWidth = 1366;
constexpr int kDeskHeight = 723 - 30;  // the client area less a child window's title bar

} // namespace

class PatientEntryWindowsFitTest : public ConsultationFixture {
protected:
    void SetUp() override {
        ConsultationFixture::SetUp();
        createDatabase(home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword(), DbKind::Register);
        RegisterDb = Database::open(home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword());
        registerConsultationScreens();
        registerOpdBillScreens();
    }
    void TearDown() override {
        Screens::resetForTests();
        RegisterDb.close();
        ConsultationFixture::TearDown();
    }
};

TEST_F(PatientEntryWindowsFitTest, EveryWindowFitsTheDeskAndShowsItsWholeText) {
    const QString longName = QStringLiteral("Shrimati Rajeshwari Devi Subramaniam Venkataramana");  // fifty letters
    ASSERT_EQ(longName.size(), 50);
    visit(longName, 7, QStringLiteral("P-7"));
    saveServiceHead(db(), HeldRow(), QStringLiteral("Surgery Package"), RowPick{0, QStringLiteral("Consultation Income")}, QStringLiteral("999999999999.99"));
    saveDoctor(db(), HeldRow(), DoctorEntry{longName, QStringLiteral("MD"), {}, {}, {}, {}, {}, QStringLiteral("10")});
    DialogScript dialogs;
    const QStringList names = {QStringLiteral("frmPatientEntry"),        QStringLiteral("frmPatientEntry22"),
                               QStringLiteral("frmPatientEntryRegister"), QStringLiteral("frmPatientBook"),
                               QStringLiteral("frmOPDBilling"),          QStringLiteral("frmOPDBillRegister"),
                               QStringLiteral("frmCommissionReport"),    QStringLiteral("frmProfitReport"),
                               QStringLiteral("frmDoctorCommissionSummary")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QWidget* w = Screens::show(name);
        ASSERT_NE(w, nullptr);
        EXPECT_LE(w->width(), kDeskWidth);
        EXPECT_LE(w->height(), kDeskHeight);
        EXPECT_LE(w->minimumSizeHint().height(), kDeskHeight);
        EXPECT_LE(w->minimumSizeHint().width(), kDeskWidth);
        w->show();
        QCoreApplication::processEvents();
        if (auto* consultation = qobject_cast<frmPatientEntry*>(w)) {
            // The long name and a twelve-digit amount with its paise, in the boxes that show them.
            QTest::keyClick(w->findChild<QComboBox*>(QStringLiteral("cboOPDNoDetail")), Qt::Key_Down);
            QTest::keyClick(w->findChild<QComboBox*>(QStringLiteral("cboOPDNoDetail")), Qt::Key_Return);
            EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtPatientDetails(2)"))->text(), longName);
            for (int view = 0; view < 4; ++view) {
                consultation->cmdMain_Click(view);
                if (view == 2) {
                    auto* services = w->findChild<QComboBox*>(QStringLiteral("cboServiceName"));
                    services->setCurrentIndex(services->findText(QStringLiteral("Surgery Package")));
                    QTest::keyClick(services, Qt::Key_Return);
                    QTest::keyClick(w->findChild<QLineEdit*>(QStringLiteral("txtAmount")), Qt::Key_Return);
                    QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtCashAmt")), QStringLiteral("1"));
                    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtBalanceAmt"))->text(), QStringLiteral("999999999998.99"));
                }
                QCoreApplication::processEvents();
                EXPECT_EQ(windowFitFaults(w, nullptr, true).join(QStringLiteral("; ")).toStdString(), "") << "view " << view + 1;
            }
            continue;
        }
        EXPECT_EQ(windowFitFaults(w, nullptr, true).join(QStringLiteral("; ")).toStdString(), "");
        w->close();
    }
}

// The bill register and the patient book keep their given widths, a 50-letter name
// listed: the register's sixteen columns scroll sideways, and no name widens its column.
TEST_F(PatientEntryWindowsFitTest, RegisterListsKeepTheirGivenWidths) {
    db().exec(QStringLiteral("INSERT INTO Patient (PatientID, PatientID1, PatientName, FName, City, Mobile, Age, Gender, DOB, EntryDate)"
                             " VALUES (1, 'P-1', ?, ?, 'Sri Ganganagar', '+91 98290 12345', '34', 'Female', '1990-02-03', '2025-06-05')"),
              {QStringLiteral("Shrimati Rajeshwari Devi Subramaniam Venkataramana"), QStringLiteral("Shri Venkateshwara Prasad Subramaniam Iyengar")});
    DialogScript dialogs;
    const struct {
        const char* screen;
        const char* list;
        std::vector<int> twips;
    } lists[] = {
        {"frmOPDBillRegister", "lv1", {0, 1300, 1200, 1200, 2500, 2000, 2000, 2000, 1000, 1200, 1300, 1300, 1300, 1300, 1300, 1300}},
        {"frmPatientBook", "LV1", {0, 1500, 2500, 2000, 1500, 1500, 1500, 2000, 2000}},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.screen);
        QWidget* w = Screens::show(QLatin1String(l.screen));
        ASSERT_NE(w, nullptr);
        auto* list = w->findChild<QTreeView*>(QLatin1String(l.list));
        ASSERT_NE(list, nullptr);
        if (QLatin1String(l.screen) == QLatin1String("frmPatientBook")) {
            // Its rows come from a search off the window's thread.
            EXPECT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount() == 1; }));
        }
        EXPECT_EQ(givenWidthFaults(list, l.twips), QStringList());
        w->close();
    }
}

// On the desk the registers open at their own size, not widened for their lists: each list keeps its
// given widths, and the bill register's sixteen columns scroll sideways.
TEST_F(PatientEntryWindowsFitTest, RegistersOpenAtTheirOwnSizeOnTheDesk) {
    registerOpdScreens();
    DialogScript dialogs;
    Desk desk;
    const struct {
        const char* screen;
        const char* list;
        QSize size;
        bool scrolls;
        std::vector<int> twips;
    } registers[] = {
        {"frmOPDBillRegister", "lv1", {1340, 600}, true,
         {0, 1300, 1200, 1200, 2500, 2000, 2000, 2000, 1000, 1200, 1300, 1300, 1300, 1300, 1300, 1300}},
        {"frmTransactionRegister", "LV1", {1300, 620}, false,
         {0, 1400, 1000, 1200, 2300, 1450, 1000, 1000, 1600, 2500, 1200, 1200, 1200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"frmVisitRegister1", "LV1", {1000, 560}, false, {0, 1420, 1420, 1000, 2800, 1500, 1500, 1500, 1500, 2000}},
    };
    for (const auto& r : registers) {
        SCOPED_TRACE(r.screen);
        QWidget* w = Screens::show(QLatin1String(r.screen));
        ASSERT_NE(w, nullptr);
        QCoreApplication::processEvents();
        auto* list = w->findChild<QTreeView*>(QLatin1String(r.list));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(w->width(), r.size.width());
        EXPECT_EQ(w->height(), r.size.height());
        EXPECT_EQ(givenWidthFaults(list, r.twips), QStringList());
        EXPECT_EQ(list->horizontalScrollBar()->maximum() > 0, r.scrolls);
        Screens::close(w);
    }
}
