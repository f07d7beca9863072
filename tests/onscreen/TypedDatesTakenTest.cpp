// A date typed into its box and never confirmed by Enter is the date the screen uses: left by Tab,
// by a button's access key or by a click on the button, every typed date box of every entry, register
// and report gives its picker (what a save stores and a report loads) the day the box shows. A text
// that is no date of the year is refused in words with the focus in its box, and nothing is saved.
// On the real platform, the screens inside the main window as the program opens them.
#include "MainWindowFixture.h"

#include "accounts/AccountScreens.h"
#include "clinic/Wards.h"
#include "common/EntryBehaviours.h"
#include "common/VoucherColumns.h"
#include "ipd/IpdScreens.h"
#include "ipd/SettlementScreens.h"
#include "opd/OpdScreens.h"
#include "platform/Dates.h"
#include "reports/DayBookScreens.h"
#include "reports/OutstandingScreens.h"
#include "reports/frmLogBook.h"
#include "reports/frmTrial.h"
#include "ui/FaceButton.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>

#include <functional>

using namespace vantrel;

namespace {

enum class Ending { Tab, AccessKey, TabAndClick };

const char* endingName(Ending e) {
    switch (e) {
    case Ending::Tab: return "left by Tab";
    case Ending::AccessKey: return "ended by the button's access key";
    case Ending::TabAndClick: return "left by Tab, then the button clicked";
    }
    return "";
}

class TypedDatesTakenTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        registerOpdScreens();
        registerIpdScreens();
        registerSettlementScreens();
        registerDayBookScreens();
        registerFinalAccountScreens();
        registerBookScreens();
        registerOutstandingScreens();
    }

    // The box entered as Tab enters it, its text selected, then the date typed key by key.
    static void typeInto(RealWindow& win, QWidget* screen, QLineEdit* box, const QString& typed) {
        box->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitForFocusIn(screen, box->objectName()));
        win.key(Qt::Key_A, Qt::ControlModifier);
        win.type(typed);
        ASSERT_EQ(box->text(), typed);
    }

    // The same, saying whether it could.
    static bool enters(RealWindow& win, QWidget* screen, QLineEdit* box, const QString& typed) {
        box->setFocus(Qt::TabFocusReason);
        if (!waitForFocusIn(screen, box->objectName())) return false;
        win.key(Qt::Key_A, Qt::ControlModifier);
        win.type(typed);
        return box->text() == typed;
    }

    // The button's underlined letter.
    static Qt::Key accessKey(const FaceButton* b) {
        if (!b) return Qt::Key_unknown;
        const QString caption = b->text();
        const qsizetype at = caption.indexOf(QLatin1Char('&'));
        return at >= 0 && at + 1 < caption.size() ? Qt::Key(caption.at(at + 1).toUpper().unicode()) : Qt::Key_unknown;
    }

    static void end(RealWindow& win, QWidget* screen, Ending how, FaceButton* button) {
        if (how == Ending::AccessKey) {
            win.key(accessKey(button), Qt::AltModifier);
        } else {
            win.key(Qt::Key_Tab);
            while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            if (how == Ending::TabAndClick) QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        }
        RealWindow::settle(100);
        (void)screen;
    }
};

// Every screen with a typed date box: the box, its picker, and the button that saves or loads.
struct DateScreen {
    const char* name;
    const char* box;
    const char* picker;
    const char* button;
    const char* start = nullptr;  // a button that opens the entry first (New turns into Save)
};

TEST_F(TypedDatesTakenTest, EveryTypedDateBoxGivesItsPickerTheDayItShows) {
    ASSERT_REAL_PLATFORM();
    const DateScreen screens[] = {
        {"frmOPD", "txtDate", "dtpDate", "cmdSave"},
        {"frmPayment", "txtDate", "dtpDate", "cmdSave"},
        {"frmQuickPayment", "txtDate", "dtpDate", "cmdSave"},
        {"frmBankEntry", "txtDate", "dtpDate", "cmdSave"},
        {"frmAdmission", "txtDate", "dtpDate", "cmdSave"},
        {"frmPatientEntry", "txtDate", "dtpDate", "cmdSave"},
        {"frmOPDBilling", "txtDate", "dtpDate", "cmdSave"},
        {"frmOutstanding", "txtDate", "dtpDate", "cmdOK"},
        {"frmDepriciation", "txtDate", "dtpDate", "cmdOK"},
        {"frmDayBook", "txtFromDate", "dtpFromDate", "cmdOK"},
        {"frmDayBook", "txtToDate", "dtpToDate", "cmdOK"},
        {"frmPaymentRegister", "txtDate", "dtpToDate", "cmdOK"},
        {"frmTrial", "txtToDate", "dtpToDate", "cmdOK"},
        {"frmBalanceSheet", "txtFromDate", "dtpFromDate", "cmdOK"},
        {"frmLogBook", "txtFromDate", "dtpFromDate", "cmdOK"},
        {"frmGroupLedger", "txtToDate", "dtpToDate", "cmdOK"},
        {"frmTreatmentRegister", "txtFromDate", "dtpFromDate", "cmdOK"},
        {"frmOPDBillRegister", "txtToDate", "dtpToDate", "cmdOK"},
        {"frmPatientEntryRegister", "txtFromDate", "dtpFromDate", "cmdOK"},
        {"frmTreatment", "txtDate", "dtpDate", "cmdNew", "cmdNew"},
        {"frmDischarge", "txtDate", "dtpDate", "cmdNew", "cmdNew"},
    };
    // Days of the fixture's financial year, typed as day and month; each differs from the day before.
    int day = 0;
    for (const DateScreen& s : screens) {
        for (const Ending how : {Ending::Tab, Ending::AccessKey, Ending::TabAndClick}) {
            SCOPED_TRACE(std::string(s.name) + " " + s.box + ", " + endingName(how));
            DialogScript boxes(QMessageBox::No);  // a question (print?) answered No
            QPointer<QWidget> w = Screens::show(QLatin1String(s.name));
            if (w && s.start) {
                auto* start = child<FaceButton>(w, s.start);
                ASSERT_TRUE(start);
                QTest::mouseClick(start, Qt::LeftButton, Qt::NoModifier, start->rect().center());
                RealWindow::settle(100);
            }
            if (how == Ending::AccessKey && w && accessKey(child<FaceButton>(w, s.button)) == Qt::Key_unknown) {
                Screens::close(w);
                continue;  // a button without a letter
            }
            ASSERT_TRUE(w);
            RealWindow win(main);
            ASSERT_TRUE(win.active());
            RealWindow::settle(150);  // the screen puts the focus in its first box once shown
            auto* box = child<QLineEdit>(w, s.box);
            auto* picker = child<QDateEdit>(w, s.picker);
            auto* button = child<FaceButton>(w, s.button);
            EXPECT_TRUE(box && picker && button);
            const QDate typed(2025, 12, 1 + day++ % 28);
            if (!(box && picker && button) || picker->date() == typed || !enters(win, w, box, QStringLiteral("%1-12").arg(typed.day()))) {
                ADD_FAILURE() << "the date could not be typed";
                Screens::close(w);
                continue;
            }
            end(win, w, how, button);
            if (!w) continue;  // the button closed the screen: its date was read before
            EXPECT_EQ(picker->date(), typed) << boxes.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_FALSE(boxes.texts().contains(QStringLiteral("Date not valid!!!")));
            while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            Screens::close(w);
        }
    }
}

// The visit of the issue: typed "12-12" and ended without Enter, the visit and its ledger lines are
// stored on the 12th of December; a date that is none is refused with the focus in its box.
TEST_F(TypedDatesTakenTest, AVisitIsStoredOnTheDayItsBoxShows) {
    ASSERT_REAL_PLATFORM();
    struct Case {
        const char* typed;
        Ending how;
        const char* stored;  // the visit's date and that of each of its lines; empty: nothing stored
    };
    const Case cases[] = {
        {"12-12", Ending::AccessKey, "2025-12-12"},
        {"13-12", Ending::TabAndClick, "2025-12-13"},
        {"14.12.25", Ending::AccessKey, "2025-12-14"},
        {"31-02", Ending::AccessKey, ""},
        {"31-02", Ending::TabAndClick, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + ", " + endingName(c.how));
        ++n;
        DialogScript boxes(QMessageBox::No);  // a question (print?) answered No
        QPointer<QWidget> w = Screens::show(QStringLiteral("frmOPD"));
        ASSERT_TRUE(w);
        RealWindow win(main);
        ASSERT_TRUE(win.active());
        RealWindow::settle(150);
        const QString patient = QStringLiteral("Patient %1").arg(n);
        child<QLineEdit>(w, "txtPatientName")->setText(patient);
        for (const char* b : {"txtVchNo", "txtOPDNo", "txtPatientID1"}) child<QLineEdit>(w, b)->setText(QString::number(100 + n));
        ASSERT_TRUE(pickText(child<QComboBox>(w, "cboSaleTypeName"), QStringLiteral("General")));
        ASSERT_TRUE(pickText(child<QComboBox>(w, "cboDoctorName"), QStringLiteral("Dr. Rao")));
        child<QLineEdit>(w, "txtAmount")->setText(QStringLiteral("100"));
        auto* box = child<QLineEdit>(w, "txtDate");
        typeInto(win, w, box, QLatin1String(c.typed));
        if (HasFatalFailure()) return;
        end(win, w, c.how, child<FaceButton>(w, "cmdSave"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.texts().isEmpty(); })) << "nothing said";
        RealWindow::settle(100);
        const QString dates = text(QStringLiteral("SELECT group_concat(DISTINCT d) FROM (SELECT EntryDate AS d FROM Voucher WHERE PatientName = ?"
                                                  " UNION ALL SELECT l.EntryDate FROM Ledger l JOIN Voucher v ON v.VoucherID = l.VoucherID"
                                                  " WHERE v.PatientName = ?)"),
                                   {patient, patient});
        EXPECT_EQ(dates, QLatin1String(c.stored)) << boxes.texts().join(QLatin1Char('|')).toStdString();
        if (*c.stored) {
            EXPECT_EQ(boxes.texts().first(), QStringLiteral("O.P.D Entry Saved"));
        } else {
            // Said as the box is left by Tab, and again as the button is pressed.
            EXPECT_EQ(boxes.texts().filter(QStringLiteral("Date not valid!!!")).size(), boxes.texts().size()) << boxes.texts().join('|').toStdString();
            EXPECT_EQ(focusedName(w), QStringLiteral("txtDate"));
        }
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        if (w) Screens::close(w);
    }
    expectBooksBalanced(db());
}

} // namespace
