// Every box whose list drops open when it takes the focus, on the real platform: the list drops and
// stays open, one Enter in it takes the highlighted entry and moves on as the screen's Enter order
// says, the first letters typed in small letters pick the first entry that begins with them (a box
// that takes typing keeps a text no entry begins with as typed), and the box's own keys (F3, Escape)
// work while the list is open.
#include "OnScreenFixture.h"

#include "accounts/frmBankEntry.h"
#include "clinic/Medicines.h"
#include "clinic/Wards.h"
#include "clinic/frmDoctorRateSetting.h"
#include "clinic/frmItems.h"
#include "company/CompanyCreation.h"
#include "company/frmCreateCompany.h"
#include "ipd/Admission.h"
#include "ipd/frmAdmission.h"
#include "ipd/frmDischarge.h"
#include "ipd/frmTreatment.h"
#include "accounts/frmPayment.h"
#include "accounts/frmQuickPayment.h"
#include "opd/frmOPD.h"
#include "opd/frmOPDBilling.h"
#include "opd/frmPatientEntry.h"
#include "printing/BillValues.h"
#include "printing/Designs.h"
#include "printing/frmDesign.h"
#include "printing/frmPrintBill.h"
#include "reports/frmLogBook.h"
#include "reports/frmMonthlySummary.h"
#include "ui/EditGrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <functional>

using namespace vantrel;

namespace {

struct DroppingBox {
    const char* label;
    std::function<QWidget*()> open;
    // How the box is reached: the focus put into `from` (none: the box itself, as Tab would), then `key`.
    const char* from;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* box;
    const char* next;        // where one Enter in the open list moves the focus
    const char* master;      // the screen the master key shows; nullptr: the box has no such key
    const char* escapeAsks;  // the question Escape asks before the screen closes; nullptr: none
    // The first letters of an entry, typed in small letters, and the entry one Enter then takes.
    const char* letters;
    const char* entry;
    std::function<void(QWidget*)> prepare = {};  // what the entry row needs each time before the box is reached
    // Where the taken entry shows once Enter has moved on; none: in the box.
    std::function<QString(QWidget*)> taken = {};
    Qt::Key masterKey = Qt::Key_F3;
    // Typed into the open list instead of the Down arrow (a list whose arrows the screen keeps), and
    // the entry it takes.
    const char* typed = nullptr;
    const char* typedTakes = nullptr;
    bool escapeCloses = true;  // false: Escape cancels the entry and the screen stays
};

class DroppedListsTest : public OnScreenFixture {
protected:
    // Puts the focus where the row begins and takes the step that gives the box the focus.
    static bool reach(RealWindow& win, QWidget* screen, const DroppingBox& row) {
        // A list still open from the step before closes, as a click elsewhere closes it.
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        if (row.prepare) row.prepare(screen);
        if (row.from) {
            QWidget* from = child(screen, row.from);
            if (!from) {
                ADD_FAILURE() << "no " << row.from;
                return false;
            }
            from->setFocus(Qt::MouseFocusReason);
            if (!waitForFocusIn(screen, QLatin1String(row.from))) {
                ADD_FAILURE() << row.from << " takes no focus; it is in " << focusedName(screen).toStdString();
                return false;
            }
            win.key(row.key, row.mods);
        } else {
            // The box is entered anew: from nothing, as Tab enters it.
            if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
            child(screen, row.box)->setFocus(Qt::TabFocusReason);
        }
        if (waitForFocusIn(screen, QLatin1String(row.box))) return true;
        ADD_FAILURE() << "the focus is in " << focusedName(screen).toStdString() << ", not in " << row.box;
        return false;
    }

    void expectEachDropsAndTakesItsKeys(const std::vector<DroppingBox>& rows) {
        for (const DroppingBox& row : rows) {
            SCOPED_TRACE(row.label);
            expectDropsAndTakesItsKeys(row);
            Screens::resetForTests();
            registerAccountScreens();
            registerClinicScreens();
            registerConsultationScreens();
            registerOpdBillScreens();
        }
    }

    // The bill print window offers two designs of the OPD bill.
    static void twoBillDesigns() {
        PrintDocumentType = QStringLiteral("OPD Billing");
        for (const char* name : {"Bill A4", "Bill A5"})
            saveDesign(RegisterDb, DesignRow{0, QLatin1String(name), PrintDocumentType, QStringLiteral("N"), QStringLiteral("OPDBill.rpt")});
    }

    void expectTypedAndTaken(RealWindow& win, QWidget* screen, const DroppingBox& row, const QString& typed, const QString& taken) {
        SCOPED_TRACE(typed.toStdString());
        auto* box = child<QComboBox>(screen, row.box);
        ASSERT_TRUE(reach(win, screen, row));
        ASSERT_TRUE(QTest::qWaitFor([&] { return listOpen(box); })) << "the list did not drop again";
        win.type(typed);
        EXPECT_TRUE(listOpen(box)) << "typing closed the list";
        // What was typed stays in the box as typed, while the list is open. A box that completes what
        // is typed writes it in the entry's letters and selects the completed part after it.
        if (QLineEdit* e = box->lineEdit()) {
            const QString kept = e->hasSelectedText() ? e->text().left(e->selectionStart()) : e->text();
            EXPECT_EQ(kept.compare(typed, e->hasSelectedText() ? Qt::CaseInsensitive : Qt::CaseSensitive), 0) << kept.toStdString();
        }
        win.key(Qt::Key_Return);
        EXPECT_TRUE(waitForFocusIn(screen, QLatin1String(row.next))) << "one Enter went to " << focusedName(screen).toStdString();
        EXPECT_FALSE(listOpen(box));
        EXPECT_EQ(row.taken ? row.taken(screen) : box->currentText(), taken);
    }

    // A failed step ends the row (the screen closed), and the next row goes on.
    void expectDropsAndTakesItsKeys(const DroppingBox& row) {
        DialogScript dialogs;  // a question is answered Yes
        QPointer<QWidget> screen = row.open();
        ASSERT_TRUE(screen);
        struct Closer {
            QPointer<QWidget>& w;
            ~Closer() {
                if (w) Screens::close(w);
            }
        } closer{screen};
        RealWindow win(screen);
        ASSERT_TRUE(win.active());
        auto* box = child<QComboBox>(screen, row.box);
        ASSERT_NE(box, nullptr) << row.box;

        // The list drops and stays; one Enter takes the highlighted entry and moves on.
        ASSERT_TRUE(reach(win, screen, row));
        ASSERT_GE(box->count(), 2) << "the row needs two entries to choose from";
        EXPECT_TRUE(listStaysOpen(box)) << "the list did not stay open";
        QString highlighted;
        if (row.typed) {
            win.type(QLatin1String(row.typed));
            EXPECT_TRUE(listOpen(box)) << "typing closed the list";
            highlighted = QLatin1String(row.typedTakes);
        } else {
            win.key(Qt::Key_Down);
            highlighted = box->view()->currentIndex().data().toString();
        }
        win.key(Qt::Key_Return);
        EXPECT_TRUE(waitForFocusIn(screen, QLatin1String(row.next))) << "one Enter went to " << focusedName(screen).toStdString();
        EXPECT_FALSE(listOpen(box));
        EXPECT_EQ(row.taken ? row.taken(screen) : box->currentText(), highlighted);

        // The first letters pick the first entry that begins with them, in its own letters; one Enter
        // takes it and moves on.
        expectTypedAndTaken(win, screen, row, QLatin1String(row.letters), QLatin1String(row.entry));

        // The master key (F3) with the list open shows the box's master.
        if (row.master) {
            ASSERT_TRUE(reach(win, screen, row));
            ASSERT_TRUE(QTest::qWaitFor([&] { return listOpen(box); })) << "the list did not drop again";
            win.key(row.masterKey);
            QWidget* master = nullptr;
            EXPECT_TRUE(QTest::qWaitFor([&] { return (master = Screens::find(QLatin1String(row.master))) && master->isVisible(); }))
                << "the key with the list open did not show " << row.master;
            if (master) Screens::close(master);
            screen->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
        }

        // A text that no entry begins with stays as typed in a box that takes typing, though its first
        // letters highlighted an entry on the way (after the master key, which opens the master of the
        // account the box names).
        if (box->isEditable()) {
            const QString unmatched = QLatin1String(row.entry) + QStringLiteral(" and more");
            expectTypedAndTaken(win, screen, row, unmatched, unmatched);
        }

        // Escape with the list open does what it does in the box: the screen closes (after its question).
        ASSERT_TRUE(reach(win, screen, row));
        ASSERT_TRUE(QTest::qWaitFor([&] { return listOpen(box); })) << "the list did not drop again";
        win.key(Qt::Key_Escape);
        if (row.escapeCloses) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !screen || !screen->isVisible(); })) << "Escape with the list open left the screen open";
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !listOpen(box); }));
            EXPECT_TRUE(screen && screen->isVisible());
        }
        if (row.escapeAsks) {
            EXPECT_TRUE(dialogs.texts().contains(QLatin1String(row.escapeAsks))) << dialogs.texts().join('|').toStdString();
        } else {
            EXPECT_EQ(dialogs.texts(), QStringList());
        }
    }
};

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
const char* const cancel = "Do You Want to Cancel Entry?";

template <class T>
std::function<QWidget*()> opened(std::function<void(T*)> then = {}) {
    return [then] {
        T* w = Screens::get<T>(false);
        if (then) then(w);
        return static_cast<QWidget*>(w);
    };
}

TEST_F(DroppedListsTest, TheVoucherBankAndQuickEntryBoxes) {
    ASSERT_REAL_PLATFORM();
    saveNarration(db(), HeldRow(), QStringLiteral("Cheque to supplier"), QStringLiteral("Cheque Issued"));
    saveNarration(db(), HeldRow(), QStringLiteral("Cheque for rent"), QStringLiteral("Cheque Issued"));
    db().exec(QStringLiteral("INSERT INTO ChequeBook (ChequeBookID, BookName, AccountName, AccountID)"
                             " SELECT 1, 'Book A', AccountName, AccountID FROM Account WHERE AccountName = 'City Bank'"));
    account(db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID")), QStringLiteral("Mehta Agencies"), 50, 0, QStringLiteral("D"), 0);
    const auto voucher = opened<frmPayment>([](frmPayment* w) { w->setKind(QStringLiteral("Payment")); });
    const auto bank = opened<frmBankEntry>();
    const auto chequeFrames = [](QWidget* w) { static_cast<frmBankEntry*>(w)->GetFrameEntryWise(); };
    const auto quick = opened<frmQuickPayment>();
    expectEachDropsAndTakesItsKeys({
        {"voucher account", voucher, "cboDC", Qt::Key_Return, none, "cboAccountName", "txtAmount", "frmAccounts", nullptr, "meh", "Mehta Agencies"},
        {"voucher narration", voucher, "txtAmount", Qt::Key_Return, none, "cboShortNarration", "cboDC", nullptr, nullptr, "fee", "Fees received",
         [](QWidget* w) {
             child<QComboBox>(w, "cboDC")->setCurrentText(QStringLiteral("D"));
             static_cast<frmPayment*>(w)->cboLoadAccount();
             child<QComboBox>(w, "cboAccountName")->setCurrentText(QStringLiteral("Rent"));
             child<QLineEdit>(w, "txtAmount")->setText(QStringLiteral("100"));
         },
         [](QWidget* w) {
             auto* lines = child<EditGrid>(w, "Lvw1");
             return lines->Rows() > 0 ? lines->CellText(lines->Rows() - 1, 5) : QString();
         }},
        {"bank entry bank", bank, "txtDate", Qt::Key_Return, none, "cboAccountName1", "cboEntryType", "frmAccounts", nullptr, "wal", "Wallet Pay"},
        {"bank entry kind", bank, "cboAccountName1", Qt::Key_Return, none, "cboEntryType", "cboAccountName", nullptr, nullptr, "dep", "Deposit Cash Into Bank"},
        {"bank entry party", bank, "cboEntryType", Qt::Key_Return, none, "cboAccountName", "txtAmount", "frmAccounts", nullptr, "meh", "Mehta Agencies"},
        {"bank entry cheque book", bank, "txtAmount", Qt::Key_Return, none, "cboChqBookName", "txtChequeNo", nullptr, nullptr, "boo", "Book A", chequeFrames},
        {"bank entry remarks", bank, "txtChequeDt", Qt::Key_Return, none, "cboShortNarration", "cmdSave", "frmStdNarration", nullptr, "cheque t", "Cheque to supplier",
         [](QWidget* w) {
             static_cast<frmBankEntry*>(w)->GetFrameEntryWise();
             static_cast<frmBankEntry*>(w)->LoadAllRemarks();
         }},
        {"quick entry payment mode", quick, "txtDate", Qt::Key_Return, none, "cboAccountName1", "txtVchNo", "frmAccounts", nullptr, "cit", "City Bank"},
        {"quick entry agent", quick, "txtDiscountAmount", Qt::Key_Return, none, "cboBrokerName", "cboShortNarration", "frmAccounts", nullptr, "meh", "Mehta Agencies",
         [](QWidget* w) { child(w, "fraBroker")->show(); }},
        {"quick entry remarks", quick, "txtDiscountAmount", Qt::Key_Return, none, "cboShortNarration", "cmdSave", "frmStdNarration", nullptr, "fee", "Fees received"},
    });
}

TEST_F(DroppedListsTest, TheVisitConsultationAndBillBoxes) {
    ASSERT_REAL_PLATFORM();
    // Earlier visits give the department, blood group and remarks lists their entries.
    const qint64 first = visit(QStringLiteral("Asha Verma"), 7, QStringLiteral("P-7"));
    const qint64 second = visit(QStringLiteral("Ravi Kumar"), 8, QStringLiteral("P-8"));
    const char* set = "UPDATE Voucher SET BloodGroup = ?, OT8 = ?, OM2 = ? WHERE VoucherID = ?";
    db().exec(QLatin1String(set), {QStringLiteral("B+"), QStringLiteral("Cardiology"), QStringLiteral("Review in a week"), first});
    db().exec(QLatin1String(set), {QStringLiteral("O-"), QStringLiteral("Medicine"), QStringLiteral("Fasting sample"), second});
    const auto visitScreen = opened<frmOPD>();
    expectEachDropsAndTakesItsKeys({
        {"visit series", visitScreen, "txtDate", Qt::Key_Return, none, "cboSaleTypeName", "txtVchNo", "frmSeries", nullptr, "spe", "Special"},
        {"visit department", visitScreen, "txtPulse", Qt::Key_Return, none, "cboDepartment", "cboBloodGroup", nullptr, nullptr, "med", "Medicine"},
        // The screen keeps the blood group's arrows: the group is typed.
        {"visit blood group", visitScreen, "cboDepartment", Qt::Key_Return, none, "cboBloodGroup", "cboMarital", nullptr, nullptr, "b", "B+", {}, {},
         Qt::Key_F3, "O", "O-"},
        {"visit remarks", visitScreen, "cboPartyName", Qt::Key_Return, none, "cboRemarks", "txtTemprature", nullptr, nullptr, "rev", "Review in a week"},
        {"visit doctor", visitScreen, "txtRefBy", Qt::Key_Return, none, "cboDoctorName", "txtAmount", "frmDoctor", nullptr, "dr. s", "Dr. Sen"},
        {"consultation medicine", opened<frmPatientEntry>(), nullptr, Qt::Key_unknown, none, "cboItemName", "txtMorning", "frmItems", cancel, "pa", "Pantoprazole 40",
         [](QWidget* w) { static_cast<frmPatientEntry*>(w)->cmdMain_Click(1); }},
        {"OPD bill service", opened<frmOPDBilling>(), "cboAccountName", Qt::Key_Return, none, "cboItemName", "txtDescriptions",
         "frmServicesHead", cancel, "dre", "Dressing"},
    });
}

TEST_F(DroppedListsTest, TheInPatientBoxes) {
    ASSERT_REAL_PLATFORM();
    saveWard(db(), HeldRow(), QStringLiteral("General"));
    saveWard(db(), HeldRow(), QStringLiteral("ICU"));
    saveBed(db(), HeldRow(), QStringLiteral("B-1"));
    account(db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID")), QStringLiteral("Nurse Mary"), kTreatmentStaffGroup, 0,
            QStringLiteral("D"), 0);
    admit(db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID")), QStringLiteral("Asha Devi"), 1, 1, 1, QStringLiteral("Open"));
    admit(db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID")), QStringLiteral("Meena Rao"), 2, 1, 2, QStringLiteral("Open"));
    const auto admission = opened<frmAdmission>();
    expectEachDropsAndTakesItsKeys({
        {"admission gender", admission, "cboState", Qt::Key_Return, none, "cboGender", "txtAge", nullptr, nullptr, "m", "Male"},
        {"admission doctor", admission, "cboRefyBy", Qt::Key_Return, none, "cboDoctorName", "txtBloodGroup", nullptr, nullptr, "dr. s", "Dr. Sen"},
        {"admission ward", admission, "txtAdharCardNo", Qt::Key_Return, none, "cboWardName", "cboBedName", "frmWard", nullptr, "icu", "ICU"},
        {"admission treating staff", admission, "cboBedName", Qt::Key_Return, none, "cboTreatmentBy", "txtCardNo", "frmAccounts", nullptr, "nur", "Nurse Mary"},
        {"admission package", admission, "txtCardNo", Qt::Key_Return, none, "cboPackageName", "txtAmount", nullptr, nullptr, "dre", "Dressing"},
        {"treatment service", opened<frmTreatment>([](frmTreatment* w) { w->cmdNew->click(); }), "cboAccountName", Qt::Key_Return, none,
         "cboItemName", "txtDescriptions", "frmServicesHead", cancel, "blo", "Blood Test"},
        // Escape asks and cancels the discharge being entered; the screen stays.
        {"discharge patient", opened<frmDischarge>([](frmDischarge* w) { w->cmdNew->click(); }), nullptr, Qt::Key_unknown, none,
         "cboAccountName", "txtDiscount", nullptr, cancel, "mee", "Meena Rao", {}, {}, Qt::Key_F3, nullptr, nullptr, false},
    });
}

// A list dropping (as its box is entered, or by F4) and open hands the keys to the list, but the box
// is not left: what leaving does (its colour back, the package's price, the patient's details, the
// visit's fee, the bank entry's frames, the cash balance, the state's code, the tax labels) waits for
// the focus to go to another box.
TEST_F(DroppedListsTest, ABoxIsNotLeftWhileItsListDropsOrIsOpen) {
    ASSERT_REAL_PLATFORM();
    saveWard(db(), HeldRow(), QStringLiteral("General"));
    saveWard(db(), HeldRow(), QStringLiteral("ICU"));
    saveBed(db(), HeldRow(), QStringLiteral("B-1"));
    for (const char* staff : {"Nurse Mary", "Nurse Rita"})
        account(db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID")), QLatin1String(staff), kTreatmentStaffGroup, 0,
                QStringLiteral("D"), 0);
    admit(db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID")), QStringLiteral("Asha Devi"), 1, 1, 1, QStringLiteral("Open"));
    admit(db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID")), QStringLiteral("Meena Rao"), 2, 1, 2, QStringLiteral("Open"));
    // The admission box's colour and the package amount; the discharge's first detail of the patient.
    const auto admissionState = [](QWidget* w, const char* box) {
        return child(w, box)->palette().color(QPalette::Base).name() + QLatin1Char('|') + child<QLineEdit>(w, "txtAmount")->text();
    };
    const QString green = QStringLiteral("#c0ffc0|");
    const QString white = QStringLiteral("#ffffff|");
    const auto textOf = [](const char* box) { return [box](QWidget* w) { return child<QLineEdit>(w, box)->text(); }; };
    const auto labelOf = [](const char* label) { return [label](QWidget* w) { return child<QLabel>(w, label)->text(); }; };
    const auto bankFrames = [](QWidget* w) {
        QStringList shown;
        for (const char* frame : {"fraExpenses", "fraCheque", "fraChqBook"})
            if (!child(w, frame)->isHidden()) shown << QLatin1String(frame);
        return shown.join(QLatin1Char(' '));
    };
    // The company window, as the company list opens it.
    const auto company = [](std::function<void(frmCreateCompany*)> then) {
        return [then] {
            auto* w = new frmCreateCompany(nullptr, QDate(2026, 5, 10));
            then(w);
            return static_cast<QWidget*>(w);
        };
    };
    // Closing the company window would bring the company list back.
    const auto gone = [](QWidget* w) { delete w; };
    const struct {
        const char* label;
        std::function<QWidget*()> open;
        const char* from;
        const char* box;
        const char* next;
        std::function<QString(QWidget*)> state;
        QString whileIn;        // as the list drops, while it is open, closed and dropped again by keys
        QString afterLeaving;  // once Enter has taken the entry after the first and left the box
        // false: a list that drops by F4 only, whose Enter takes the entry and keeps the box, the
        // next Enter leaving it
        bool dropsOnEntry = true;
        std::function<void(QWidget*)> close = Screens::close;
    } rows[] = {
        {"admission doctor", opened<frmAdmission>(), "cboRefyBy", "cboDoctorName", "txtBloodGroup",
         [&](QWidget* w) { return admissionState(w, "cboDoctorName"); }, green, white},
        {"admission ward", opened<frmAdmission>(), "txtAdharCardNo", "cboWardName", "cboBedName",
         [&](QWidget* w) { return admissionState(w, "cboWardName"); }, green, white},
        {"admission treating staff", opened<frmAdmission>(), "cboBedName", "cboTreatmentBy", "txtCardNo",
         [&](QWidget* w) { return admissionState(w, "cboTreatmentBy"); }, green, white},
        // Blood Test (50) is the first package; Consultation (100) is taken.
        {"admission package", opened<frmAdmission>(), "txtCardNo", "cboPackageName", "txtAmount",
         [&](QWidget* w) { return admissionState(w, "cboPackageName"); }, green, white + QStringLiteral("100")},
        {"discharge patient", opened<frmDischarge>([](frmDischarge* w) { w->cmdNew->click(); }), "txtPurchaseBillNo", "cboAccountName",
         "txtDiscount", [](QWidget* w) { return child<QLabel>(w, "lblParty(0)")->text(); }, QString(), QStringLiteral("Meena Rao")},
        // The fee waits for the series or the doctor to be left: General (100) is shown, Special (300)
        // taken; Dr. Sen has no fee of his own for the series, so the series' fee follows him.
        {"visit series", opened<frmOPD>(), "txtDate", "cboSaleTypeName", "txtVchNo", textOf("txtAmount"), QString(), QStringLiteral("300.00")},
        {"visit doctor", opened<frmOPD>(), "txtRefBy", "cboDoctorName", "txtAmount", textOf("txtAmount"), QString(), QStringLiteral("100.00")},
        // No frame shows at opening; leaving the kind shows those of the kind taken (Cheque Issued
        // is shown, Draft Issued taken).
        {"bank entry kind", opened<frmBankEntry>(), "cboAccountName1", "cboEntryType", "cboAccountName", bankFrames, QString(),
         QStringLiteral("fraExpenses fraCheque fraChqBook")},
        {"quick entry payment mode", opened<frmQuickPayment>(), "txtDate", "cboAccountName1", "txtVchNo", labelOf("lblBalance1"), QString(),
         QStringLiteral("(Bal = 0.00 Cr.)")},
        // Punjab typed, the list dropped to look: its code waits for the box to be left, and then is
        // that of the state taken after it (Rajasthan).
        {"company state", company([](frmCreateCompany* w) { child<QComboBox>(w, "cboState")->setEditText(QStringLiteral("Punjab")); }),
         "cboCountry", "cboState", "txtStateCode", textOf("txtStateCode"), QString(), QStringLiteral("08"), false, gone},
        // Pakistan chosen by its first letter in the closed box: the tax label keeps its opening
        // caption until the box is left, and then follows the country taken after it.
        {"company country",
         company([](frmCreateCompany* w) { child<QComboBox>(w, "cboCountry")->setCurrentIndex(PakistanCountryPosition); }), "txtPinCode",
         "cboCountry", "cboState", labelOf("lblPANNo"), QStringLiteral("PAN No./PIN"), QStringLiteral("          PAN No."), false, gone},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        QPointer<QWidget> screen = row.open();
        ASSERT_TRUE(screen);
        RealWindow win(screen);
        ASSERT_TRUE(win.active());
        auto* box = child<QComboBox>(screen, row.box);
        DroppingBox reached{row.label, {}, row.from, Qt::Key_Return, none, row.box, row.next, nullptr, nullptr, "", ""};
        ASSERT_TRUE(reach(win, screen, reached));
        if (!row.dropsOnEntry) win.key(Qt::Key_F4);
        EXPECT_TRUE(listStaysOpen(box));
        EXPECT_EQ(row.state(screen), row.whileIn) << "as the list dropped";
        win.key(Qt::Key_Down, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !listOpen(box); })) << "Alt+Down did not close the list";
        EXPECT_EQ(focusedName(screen), QLatin1String(row.box));
        EXPECT_EQ(row.state(screen), row.whileIn) << "with the list closed";
        win.key(Qt::Key_F4);
        EXPECT_TRUE(listStaysOpen(box)) << "F4 did not drop the list";
        EXPECT_EQ(row.state(screen), row.whileIn) << "as F4 dropped the list";
        win.key(Qt::Key_Down);
        EXPECT_EQ(row.state(screen), row.whileIn) << "with the next entry highlighted";
        win.key(Qt::Key_Return);
        if (!row.dropsOnEntry) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !listOpen(box); })) << "Enter did not close the list";
            EXPECT_EQ(focusedName(screen), QLatin1String(row.box));
            EXPECT_EQ(row.state(screen), row.whileIn) << "with the entry taken";
            win.key(Qt::Key_Return);
        }
        EXPECT_TRUE(waitForFocusIn(screen, QLatin1String(row.next))) << "Enter went to " << focusedName(screen).toStdString();
        EXPECT_EQ(row.state(screen), row.afterLeaving) << "once left";
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        row.close(screen);
    }
}

TEST_F(DroppedListsTest, TheBookPrintAndMasterBoxes) {
    ASSERT_REAL_PLATFORM();
    twoBillDesigns();
    saveItemCompany(db(), HeldRow(), QStringLiteral("Zen Labs"));  // the fixture has Acme Pharma
    expectEachDropsAndTakesItsKeys({
        {"monthly summary account", opened<frmMonthlySummary>(), nullptr, Qt::Key_unknown, none, "cboSearch", "cmdOK", nullptr, nullptr, "sal", "Salary"},
        {"account book account", opened<frmLogBook>(), nullptr, Qt::Key_unknown, none, "cboAccountName", "txtFromDate", "frmAccounts", nullptr, "ren", "Rent",
         {}, {}, Qt::Key_F1},
        {"bill print format", opened<frmPrintBill>(), nullptr, Qt::Key_unknown, none, "cboFormat", "cmdPrint", nullptr, nullptr, "bill a5", "Bill A5"},
        {"print design kind", opened<frmDesign>(), "txtDesignName", Qt::Key_Return, none, "cboTransactionType", "chkSetDefault", nullptr, nullptr, "opd b", "OPD Billing"},
        {"doctor rate series", opened<frmDoctorRateSetting>(), nullptr, Qt::Key_unknown, none, "cboSaleTypeName", "cboAccountName", nullptr,
         nullptr, "spe", "Special"},
        {"doctor rate doctor", opened<frmDoctorRateSetting>(), "cboSaleTypeName", Qt::Key_Return, none, "cboAccountName", "txtCost", nullptr,
         nullptr, "dr. s", "Dr. Sen"},
        {"medicine type", opened<frmItems>(), "txtSaltName", Qt::Key_Return, none, "cboMedicineType", "cboItemCompanyName", nullptr, nullptr, "inj", "Injection"},
        {"medicine company", opened<frmItems>(), "cboMedicineType", Qt::Key_Return, none, "cboItemCompanyName", "txtMorning",
         "frmItemCompany", nullptr, "zen", "Zen Labs"},
    });
}

// A window that opens with the focus in such a list opens with the list dropped.
TEST_F(DroppedListsTest, AWindowOpeningWithTheFocusInTheListDropsIt) {
    ASSERT_REAL_PLATFORM();
    twoBillDesigns();
    const struct {
        std::function<QWidget*()> open;
        const char* box;
    } windows[] = {{opened<frmDoctorRateSetting>(), "cboSaleTypeName"}, {opened<frmPrintBill>(), "cboFormat"}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.box);
        QWidget* screen = w.open();
        RealWindow win(screen);
        ASSERT_TRUE(win.active());
        EXPECT_TRUE(waitForFocusIn(screen, QLatin1String(w.box)));
        EXPECT_TRUE(listStaysOpen(child<QComboBox>(screen, w.box)));
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        Screens::close(screen);
    }
}

} // namespace
