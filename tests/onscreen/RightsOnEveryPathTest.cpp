// A right the role withholds holds on every way to what it guards, not only on the menu or button
// it hides: the books and reports by the dashboard's key and panel, the menu entry's key and the
// quick entry's keys; an OPD document's print by its Print button (pressed however it is reached)
// and by Yes to the question after a save. Refused in words; with the right every way works.
#include "MainWindowFixture.h"

#include "app/ProgramFlow.h"
#include "opd/OpdBill.h"
#include "opd/frmOPD.h"
#include "opd/frmOPDBilling.h"
#include "opd/frmPatientEntry.h"
#include "opd/frmPatientEntry22.h"
#include "printing/frmPrint1.h"
#include "ui/FaceButton.h"
#include "users/LoginMenus.h"

#include "../opd/BillMakers.h"

#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>

#include <functional>

using namespace vantrel;

namespace {

class RightsOnEveryPathTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        wireProgram();  // every screen by name, and the rights of their menus on every way in
    }
    void TearDown() override {
        Session.LoginUserPosition = SuperUserPosition;
        Session.loggedIn = false;
        MainWindowFixture::TearDown();
    }
    // The position of the desk logged in, its menus as its login sets them.
    void actAs(const QString& position) {
        Session.loggedIn = true;
        Session.LoginUserPosition = position;
        ApplyLoginSettings(main, CompanyDb, loggedInUser());
    }
};

TEST_F(RightsOnEveryPathTest, NoWayReachesABookOrReportWithoutTheDisplayRight) {
    ASSERT_REAL_PLATFORM();
    db().exec(QStringLiteral("INSERT INTO UserProfile (PositionID, Position1, Entry, View1) VALUES (5, 'DESK', 'Account Reports', 'N')"));
    RealWindow win(main);
    ASSERT_TRUE(win.active());
    // The quick entry's party, whose book F12 opens.
    const auto quickEntry = [&] {
        main->runEntry(QStringLiteral("mnuQuickReceipt"));
        QWidget* q = Screens::find(QStringLiteral("frmQuickPayment"));
        EXPECT_NE(q, nullptr);
        if (q) child<QLineEdit>(q, "txtAccountID")->setText(QString::number(debtor));
        return q;
    };
    const struct {
        const char* way;
        std::function<void()> take;
        const char* opens;
    } ways[] = {
        {"the dashboard's Alt+L",
         [&] {
             QWidget* dash = Screens::show(QStringLiteral("frmCalender"));
             ASSERT_NE(dash, nullptr);
             dash->setFocus();
             RealWindow::settle(100);
             win.key(Qt::Key_L, Qt::AltModifier);
         },
         "frmLogBook"},
        {"the menu entry's own key, or the dashboard's panel", [&] { main->runEntry(QStringLiteral("mnuLogBook")); }, "frmLogBook"},
        {"an entry of the Account Books menu", [&] { main->runEntry(QStringLiteral("mnuAB(2)")); }, "frmQuickPaymentRegister"},
        {"the quick entry's Ctrl+R",
         [&] {
             ASSERT_NE(quickEntry(), nullptr);
             win.key(Qt::Key_R, Qt::ControlModifier);
         },
         "frmQuickPaymentRegister"},
        {"the quick entry's F12",
         [&] {
             ASSERT_NE(quickEntry(), nullptr);
             win.key(Qt::Key_F12);
         },
         "frmLogBook"},
    };
    for (const char* position : {"DESK", "SUPER USER"}) {
        actAs(QLatin1String(position));
        const bool withheld = qstrcmp(position, "DESK") == 0;
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(position) + ", " + way.way);
            dialogs.shown.clear();
            way.take();
            RealWindow::settle(100);
            EXPECT_EQ(Screens::find(QLatin1String(way.opens)) != nullptr, !withheld);
            EXPECT_EQ(dialogs.texts().contains(QStringLiteral("You have no right to display reports")), withheld)
                << dialogs.texts().join(QLatin1Char('|')).toStdString();
            Screens::closeChildren();
        }
    }
}

TEST_F(RightsOnEveryPathTest, EveryWayToPrintAnOpdDocumentAsksThePrintRight) {
    ASSERT_REAL_PLATFORM();
    // The visit's slip is offered after its save, and previewed.
    if (db().exec(QStringLiteral("UPDATE Options SET AskForBillPrinting = 'Ask then Preview'")) == 0)
        db().exec(QStringLiteral("INSERT INTO Options (AskForBillPrinting) VALUES ('Ask then Preview')"));
    // Everything but printing, in the visits' and bills' area and the consultations'.
    db().exec(QStringLiteral("INSERT INTO UserProfile (PositionID, Position1, Entry, ADD1, Modify1, Delete1, View1, Print1) VALUES"
                             " (5, 'DESK', 'Sales', 'Y', 'Y', 'Y', 'Y', 'N'), (5, 'DESK', 'Purchase', 'Y', 'Y', 'Y', 'Y', 'N')"));
    const LoginUser admin{QStringLiteral("admin"), QStringLiteral("1"), SuperUserPosition};
    OpdBillInput b;
    b.date = QDate(2025, 6, 1);
    b.series = RowPick{0, QStringLiteral("General")};
    b.patientId = QStringLiteral("P-1");
    b.patientName = QStringLiteral("Asha Devi");
    b.doctorName = QStringLiteral("Dr. Rao");
    b.paymentMode = QStringLiteral("Cash");
    b.lines.push_back(BillMakers::line(QStringLiteral("Consultation"), 1, 500));
    const qint64 opdBill = saveOpdBill(db(), b, admin).voucherId;
    const qint64 consult = saveConsultation(db(), consultation(visit(QStringLiteral("Asha"), 1)));
    RealWindow win(main);
    ASSERT_TRUE(win.active());
    int patients = 0;
    // A new visit filled in, its series and doctor as listed.
    const auto newVisit = [&](QWidget* w) {
        ++patients;
        child<QLineEdit>(w, "txtPatientName")->setText(QStringLiteral("Patient %1").arg(patients));
        for (const char* box : {"txtVchNo", "txtOPDNo", "txtPatientID1"}) child<QLineEdit>(w, box)->setText(QString::number(100 + patients));
        child<QLineEdit>(w, "txtAmount")->setText(QStringLiteral("100"));
    };
    // The visit saved first, to be shown again for its Print.
    QWidget* first = Screens::get<frmOPD>();
    newVisit(first);
    dialogs.answer(QMessageBox::Ok);
    dialogs.answer(QMessageBox::No);
    child<FaceButton>(first, "cmdSave")->click();
    const qint64 savedVisit = count(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher WHERE TransactionType = 'OPD Entry'"));
    ASSERT_GT(savedVisit, 0);
    Screens::closeChildren();

    struct Document {
        const char* name;
        std::function<QWidget*()> show;    // the document shown again, as a list or register opens it
        std::function<QWidget*()> fresh;   // a new entry filled in, for the question after its save
        const char* save;
        const char* refusal;               // what Print of the shown document says without the right
        const char* questionRefusal;       // ... and Yes after a save
    };
    const Document documents[] = {
        {"OPD visit",
         [&] {
             auto* w = Screens::get<frmOPD>();
             w->LoadOpdEntryForEdit(savedVisit);
             return static_cast<QWidget*>(w);
         },
         [&] {
             auto* w = Screens::get<frmOPD>();
             newVisit(w);
             return static_cast<QWidget*>(w);
         },
         "cmdSave", "You are not allowed to do this", "You have no right to print OPD slips"},
        {"OPD bill",
         [&] {
             auto* w = Screens::get<frmOPDBilling>();
             w->LoadOpdBillForEdit(opdBill);
             return static_cast<QWidget*>(w);
         },
         {}, "cmdSave", "You have no right to print OPD bills", "You have no right to print OPD bills"},
        {"consultation",
         [&] {
             auto* w = Screens::get<frmPatientEntry>();
             w->LoadPatientEntryForEdit(consult);
             return static_cast<QWidget*>(w);
         },
         {}, "cmdSave", "You have no right to print consultations", "You have no right to print consultations"},
        {"consultation on the second layout",
         [&] {
             auto* w = Screens::get<frmPatientEntry22>();
             w->LoadPatientEntryForEdit(consult);
             return static_cast<QWidget*>(w);
         },
         {}, "cmdNew", "You have no right to print consultations", "You have no right to print consultations"},
    };
    for (const char* position : {"DESK", "SUPER USER"}) {
        actAs(QLatin1String(position));
        const bool withheld = qstrcmp(position, "DESK") == 0;
        for (const Document& doc : documents) {
            for (const bool afterSave : {false, true}) {
                SCOPED_TRACE(std::string(position) + ", " + doc.name + (afterSave ? ", Yes after a save" : ", its Print button"));
                dialogs.shown.clear();
                QPointer<QWidget> w = afterSave && doc.fresh ? doc.fresh() : doc.show();
                ASSERT_TRUE(w);
                RealWindow::settle(50);
                if (afterSave) {
                    child<FaceButton>(w, doc.save)->click();  // its saved message taken, its question answered Yes
                    EXPECT_TRUE(dialogs.texts().filter(QStringLiteral("Print"), Qt::CaseInsensitive).size() > 0)
                        << dialogs.texts().join(QLatin1Char('|')).toStdString();
                } else {
                    auto* print = child<FaceButton>(w, "cmdPrint");
                    EXPECT_EQ(print->isHidden(), withheld) << "the right shows or hides the button";
                    print->click();  // hidden or not
                }
                const char* refusal = afterSave ? doc.questionRefusal : doc.refusal;
                EXPECT_EQ(dialogs.texts().contains(QLatin1String(refusal)), withheld) << dialogs.texts().join(QLatin1Char('|')).toStdString();
                EXPECT_EQ(Screens::find(QStringLiteral("frmPrint1")) != nullptr, !withheld) << "the preview";
                Screens::closeChildren();
            }
        }
    }
    expectBooksBalanced(db());
}

} // namespace
