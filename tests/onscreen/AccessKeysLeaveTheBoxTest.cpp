// An access key (Alt and a button's letter) ends an entry as Tab and a click on the button do: the
// box the desk is in is left first, so what leaving it works out (a fee, a code, a dose's remarks)
// is what the save stores; a box that refuses to be left keeps the focus and the key does nothing.
// On the real platform, the screens inside the main window as the program opens them.
#include "MainWindowFixture.h"

#include "clinic/Doctors.h"
#include "clinic/Medicines.h"
#include "clinic/Wards.h"
#include "clinic/frmItems.h"
#include "common/EntryBehaviours.h"
#include "common/VoucherColumns.h"
#include "company/CompanyFiles.h"
#include "company/SchemaCatalogue.h"
#include "company/frmCreateCompany.h"
#include "ipd/frmAdmission.h"
#include "opd/frmOPD.h"
#include "ui/FaceButton.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

#include <functional>
#include <type_traits>

using namespace vantrel;

namespace {

class AccessKeysLeaveTheBoxTest : public MainWindowFixture {
protected:
    // The entry in a dropped list clicked, as the desk picks it with the mouse: the list closes and
    // the focus stays in the box.
    static void clickInList(QComboBox* box, const QString& entry) {
        ASSERT_TRUE(QTest::qWaitFor([box] { return listOpen(box); })) << "the list of " << box->objectName().toStdString() << " did not drop";
        QAbstractItemView* view = box->view();
        const QModelIndex at = view->model()->index(box->findText(entry), 0);
        ASSERT_TRUE(at.isValid()) << entry.toStdString();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(at).center());
        RealWindow::settle(60);
        ASSERT_FALSE(listOpen(box));
    }
    // The box entered from nothing, as Tab enters it (a list that drops on entry drops).
    static void enter(QWidget* screen, const char* name) {
        if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
        child(screen, name)->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitForFocusIn(screen, QLatin1String(name)));
    }
};

// One entry: a screen filled, the last choice made in a box that acts on leaving (the focus left
// there), then ended by the button.
struct Ending {
    const char* label;
    std::function<QWidget*()> open;
    // Fills the entry (`n` tells the two endings' entries apart) and makes the last choice.
    std::function<void(RealWindow&, QWidget*, int n)> fill;
    const char* box;     // where the focus is when the entry is ended
    Qt::Key key;         // the button's letter
    const char* button;
    std::function<QString(int n)> stored;
    QString expected;
    std::function<void(QWidget*)> close = [](QWidget* w) { delete w; };
};

TEST_F(AccessKeysLeaveTheBoxTest, WhatIsStoredIsWhatTabAndAClickStore) {
    ASSERT_REAL_PLATFORM();
    // Dr. Sen's own fee under General; the admission's wards, beds and treating staff.
    saveDoctorRate(db(), HeldRow(), {0, QStringLiteral("Dr. Sen")}, {0, QStringLiteral("General")}, QStringLiteral("250"), QStringLiteral("0"));
    saveWard(db(), HeldRow(), QStringLiteral("General"));
    saveBed(db(), HeldRow(), QStringLiteral("B-1"));
    account(db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID")), QStringLiteral("Nurse Mary"), kTreatmentStaffGroup, 0,
            QStringLiteral("D"), 0);
    // A home that can make a company: its template and data folder.
    QDir().mkpath(home.file(QStringLiteral("DB")));
    createDatabase(companyTemplatePath(), commonDbPassword(), DbKind::Company);
    if (RegisterDb.exec(QStringLiteral("UPDATE Path SET DefaultPath = 'Data'")) == 0)
        RegisterDb.exec(QStringLiteral("INSERT INTO Path (DefaultPath) VALUES ('Data')"));
    QDir().mkpath(home.file(QStringLiteral("Data")));
    const Database clinic = CompanyDb;

    // A visit of one patient, series General (100) and Dr. Rao taken and left.
    const auto visit = [&](QWidget* w, int n) {
        child<QLineEdit>(w, "txtPatientName")->setText(QStringLiteral("Patient %1").arg(n));
        for (const char* box : {"txtVchNo", "txtOPDNo", "txtPatientID1"}) child<QLineEdit>(w, box)->setText(QString::number(n));
        for (const char* list : {"cboSaleTypeName", "cboDoctorName"}) {
            enter(w, list);
            ASSERT_TRUE(pickText(child<QComboBox>(w, list), QLatin1String(list) == QLatin1String("cboSaleTypeName") ? QStringLiteral("General")
                                                                                                                  : QStringLiteral("Dr. Rao")));
            while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        }
        enter(w, "txtRefBy");
        ASSERT_EQ(child<QLineEdit>(w, "txtAmount")->text(), QStringLiteral("100.00"));
    };
    const auto visitFee = [this](int n) {
        return text(QStringLiteral("SELECT TotalAmount FROM Voucher WHERE TransactionType = 'OPD Entry' AND PatientName = ?"),
                    {QStringLiteral("Patient %1").arg(n)});
    };
    const auto visitScreen = [] { return static_cast<QWidget*>(Screens::get<frmOPD>()); };

    const Ending endings[] = {
        {"visit doctor picked in his list", visitScreen,
         [&](RealWindow&, QWidget* w, int n) {
             visit(w, n);
             enter(w, "cboDoctorName");
             clickInList(child<QComboBox>(w, "cboDoctorName"), QStringLiteral("Dr. Sen"));
         },
         "cboDoctorName", Qt::Key_S, "cmdSave", visitFee, QStringLiteral("250"), Screens::close},
        {"visit series picked in its list", visitScreen,
         [&](RealWindow&, QWidget* w, int n) {
             visit(w, n);
             enter(w, "cboSaleTypeName");
             clickInList(child<QComboBox>(w, "cboSaleTypeName"), QStringLiteral("Special"));
         },
         "cboSaleTypeName", Qt::Key_S, "cmdSave", visitFee, QStringLiteral("300"), Screens::close},
        {"admission package picked in its list", [] { return static_cast<QWidget*>(Screens::get<frmAdmission>()); },
         [&](RealWindow&, QWidget* w, int n) {
             child<QLineEdit>(w, "txtName")->setText(QStringLiteral("Admitted %1").arg(n));
             child<QLineEdit>(w, "txtPatientRegdNo")->setText(QString::number(100 + n));
             ASSERT_TRUE(pickText(child<QComboBox>(w, "cboDoctorName"), QStringLiteral("Dr. Rao")));
             ASSERT_TRUE(pickText(child<QComboBox>(w, "cboWardName"), QStringLiteral("General")));
             ASSERT_TRUE(pickText(child<QComboBox>(w, "cboBedName"), QStringLiteral("B-1")));
             // Blood Test (50) taken and left, then Consultation (100) clicked.
             enter(w, "cboPackageName");
             clickInList(child<QComboBox>(w, "cboPackageName"), QStringLiteral("Blood Test"));
             enter(w, "txtCardNo");
             ASSERT_EQ(child<QLineEdit>(w, "txtAmount")->text(), QStringLiteral("50"));
             enter(w, "cboPackageName");
             clickInList(child<QComboBox>(w, "cboPackageName"), QStringLiteral("Consultation"));
         },
         "cboPackageName", Qt::Key_S, "cmdSave",
         [this](int n) {
             return text(QStringLiteral("SELECT %1 FROM Account WHERE RegdNo = ?").arg(voucherColumns::admittedPatient::Amount), {100 + n});
         },
         QStringLiteral("100"), Screens::close},
        {"medicine's night dose typed", [] { return static_cast<QWidget*>(Screens::get<frmItems>()); },
         [&](RealWindow& win, QWidget* w, int n) {
             child<QLineEdit>(w, "txtItemName")->setText(QStringLiteral("Tablet %1").arg(n));
             ASSERT_TRUE(pickText(child<QComboBox>(w, "cboItemCompanyName"), QStringLiteral("Acme Pharma")));
             for (const char* dose : {"txtMorning", "txtEvening"}) {
                 enter(w, dose);
                 win.type(QStringLiteral("1"));
             }
             enter(w, "txtNoon");
             win.type(QStringLiteral("1"));
         },
         "txtNoon", Qt::Key_S, "cmdSave",
         [this](int n) { return text(QStringLiteral("SELECT OM2 FROM Items WHERE ItemName = ?"), {QStringLiteral("Tablet %1").arg(n)}); },
         *dosageRemarks(QStringLiteral("1"), QString(), QStringLiteral("1"), QStringLiteral("1")), Screens::close},
        // Punjab (03) typed and left; Rajasthan (08) then taken by F4 and the arrow.
        {"company state taken by F4 and the arrow", [] { return static_cast<QWidget*>(new frmCreateCompany(nullptr, QDate(2026, 5, 10))); },
         [&](RealWindow& win, QWidget* w, int n) {
             child<QLineEdit>(w, "txtCompanyName")->setText(QStringLiteral("Clinic %1").arg(n));
             child<QLineEdit>(w, "txtMobile")->setText(QStringLiteral("9876543210"));
             enter(w, "cboState");
             child<QComboBox>(w, "cboState")->setEditText(QStringLiteral("Punjab"));
             enter(w, "txtCity");
             ASSERT_EQ(child<QLineEdit>(w, "txtStateCode")->text(), QStringLiteral("03"));
             enter(w, "cboState");
             win.key(Qt::Key_F4);
             ASSERT_TRUE(listStaysOpen(child<QComboBox>(w, "cboState")));
             win.key(Qt::Key_Down);
             win.key(Qt::Key_Return);
             ASSERT_EQ(child<QComboBox>(w, "cboState")->currentText(), QStringLiteral("Rajasthan"));
         },
         "cboState", Qt::Key_C, "cmdNew",
         [](int) {
             return CompanyDb.scalar(QStringLiteral("SELECT (SELECT SubName FROM Company) || '|' || (SELECT OT23 FROM Account WHERE AccountID = 1)"))
                 .toString();
         },
         QStringLiteral("08|08"),
         [](QWidget* w) {
             delete w;
             // The company list it brings back once the company is made.
             if (QWidget* list = Screens::find(QStringLiteral("frmCompanyList"))) Screens::close(list);
         }},
    };

    int n = 0;
    for (const Ending& e : endings) {
        for (const bool byKey : {false, true}) {
            SCOPED_TRACE(std::string(e.label) + (byKey ? ", ended by the access key" : ", ended by Tab and a click"));
            ++n;
            DialogScript boxes(QMessageBox::No);  // a question (print?) answered No
            QPointer<QWidget> w = e.open();
            ASSERT_TRUE(w);
            RealWindow win(w);
            ASSERT_TRUE(win.active());
            RealWindow::settle(150);  // the screen puts the focus in its first box once shown
            e.fill(win, w, n);
            if (HasFatalFailure()) return;
            ASSERT_EQ(focusedName(w), QLatin1String(e.box));
            const qsizetype before = boxes.texts().size();
            if (byKey) {
                win.key(e.key, Qt::AltModifier);
            } else {
                win.key(Qt::Key_Tab);
                while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
                auto* button = child<FaceButton>(w, e.button);
                QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.texts().size() > before; })) << "nothing said after the ending";
            RealWindow::settle(100);
            EXPECT_EQ(e.stored(n), e.expected) << boxes.texts().join(QLatin1Char('|')).toStdString();
            while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            if (w) e.close(w);
            CompanyDb = clinic;  // a company made here became the open one
        }
    }
    expectBooksBalanced(db());
}

// A box that notes each time it is left and refuses to be left while it reads "bad".
class RefusingBox : public QLineEdit {
public:
    RefusingBox(QStringList& log, QWidget* parent) : QLineEdit(parent), log_(log) {}

protected:
    void focusOutEvent(QFocusEvent* e) override {
        QLineEdit::focusOutEvent(e);
        log_ << QStringLiteral("left");
        if (text() == QLatin1String("bad")) setFocus();
    }

private:
    QStringList& log_;
};

// A window of such a box followed by buttons, each click (a check box's change) noted in the log.
struct KeysHost {
    QStringList log;
    QPointer<QWidget> w = new QWidget;
    RefusingBox* box = new RefusingBox(log, w);
    QHBoxLayout* row = new QHBoxLayout(w);
    explicit KeysHost(const char* name) {
        w->setObjectName(QLatin1String(name));
        box->setObjectName(QStringLiteral("txtBox"));
        row->addWidget(box);
    }
    // `b` after the others, named `name`, noted as `noted`.
    template <class B>
    B* add(B* b, const char* name, const QString& noted) {
        b->setParent(w);
        b->setObjectName(QLatin1String(name));
        row->addWidget(b);
        if constexpr (std::is_same_v<B, QCheckBox>) QObject::connect(b, &QCheckBox::toggled, w, [this, noted] { log << noted; });
        else QObject::connect(b, &QAbstractButton::clicked, w, [this, noted] { log << noted; });
        return b;
    }
};

// Each kind of button a screen has, by its access key, on a window of its own and inside the main
// window: the box is left first, the button acts only once the focus reached it, and a button that
// takes no focus acts at once, as under the mouse.
TEST_F(AccessKeysLeaveTheBoxTest, EachKindOfButtonTakesTheFocusBeforeItActs) {
    ASSERT_REAL_PLATFORM();
    // Save, Tick, and Go, which takes no focus.
    struct Host : KeysHost {
        Host() : KeysHost("frmKeysHost") {
            add(newScreenButton(QStringLiteral("&Save"), w), "cmdSave", QStringLiteral("Save"));
            add(new QCheckBox(QStringLiteral("&Tick")), "chkTick", QStringLiteral("Tick"));
            add(newScreenButton(QStringLiteral("&Go"), w), "cmdGo", QStringLiteral("Go"))->setFocusPolicy(Qt::NoFocus);
        }
    };
    const struct {
        bool inMain;
        Qt::Key key;
        const char* typed;
        const char* log;
        const char* focus;
    } cases[] = {
        {false, Qt::Key_S, "good", "left Save", "cmdSave"},
        {false, Qt::Key_S, "bad", "left", "txtBox"},
        {false, Qt::Key_T, "good", "left Tick", "chkTick"},
        {false, Qt::Key_G, "bad", "Go", "txtBox"},
        {true, Qt::Key_S, "good", "left Save", "cmdSave"},
        {true, Qt::Key_S, "bad", "left", "txtBox"},
        {true, Qt::Key_T, "good", "left Tick", "chkTick"},
        {true, Qt::Key_T, "bad", "left", "txtBox"},
        {true, Qt::Key_G, "bad", "Go", "txtBox"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.inMain ? "in the main window, " : "on its own, ") + char(c.key) + " from a box reading " + c.typed);
        Host h;
        if (c.inMain) Screens::showChild(h.w);
        RealWindow win(c.inMain ? static_cast<QWidget*>(main) : h.w.data());
        ASSERT_TRUE(win.active());
        h.box->setText(QLatin1String(c.typed));
        h.box->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitForFocusIn(h.w, QStringLiteral("txtBox")));
        win.key(c.key, Qt::AltModifier);
        RealWindow::settle(300);  // a check box answers 100 ms after its key
        EXPECT_EQ(h.log.join(QLatin1Char(' ')), QLatin1String(c.log));
        EXPECT_EQ(focusedName(h.w), QLatin1String(c.focus));
        h.box->setText(QString());
        if (c.inMain) Screens::close(h.w);
        else delete h.w;
    }
}

// A key two shown controls share, on a window of its own (the platform's key map) and inside the
// main window: each press moves the focus to the next of them, the box being left first, and
// nothing is clicked; hidden or switched off, a control no longer shares it, and the key clicks the
// one left.
TEST_F(AccessKeysLeaveTheBoxTest, ASharedKeyMovesTheFocusAndClicksNothing) {
    ASSERT_REAL_PLATFORM();
    // Save, Send and Side share S; Go holds G alone.
    struct Host : KeysHost {
        Host() : KeysHost("frmSharedKeys") {}
        FaceButton* save = add(newScreenButton(QStringLiteral("&Save"), w), "cmdSave", QStringLiteral("cmdSave"));
        FaceButton* send = add(newScreenButton(QStringLiteral("&Send"), w), "cmdSend", QStringLiteral("cmdSend"));
        QRadioButton* side = add(new QRadioButton(QStringLiteral("&Side")), "optSide", QStringLiteral("optSide"));
        FaceButton* go = add(newScreenButton(QStringLiteral("&Go"), w), "cmdGo", QStringLiteral("cmdGo"));
    };
    for (const bool inMain : {false, true}) {
        SCOPED_TRACE(inMain ? "in the main window" : "on its own");
        Host h;
        if (inMain) Screens::showChild(h.w);
        RealWindow win(inMain ? static_cast<QWidget*>(main) : h.w.data());
        ASSERT_TRUE(win.active());
        const auto fromBox = [&](const char* typed) {
            h.log.clear();
            h.box->setText(QLatin1String(typed));
            h.box->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(waitForFocusIn(h.w, QStringLiteral("txtBox")));
        };
        const auto altS = [&] {
            win.key(Qt::Key_S, Qt::AltModifier);
            RealWindow::settle(200);  // a radio button answers 100 ms after its key
            return focusedName(h.w);
        };
        // Three presses visit the three, the box left once; a fourth goes round again.
        fromBox("good");
        QStringList visited;
        for (int i = 0; i < 4; ++i) visited << altS();
        QStringList three = visited.mid(0, 3);
        three.sort();
        EXPECT_EQ(three, (QStringList{QStringLiteral("cmdSave"), QStringLiteral("cmdSend"), QStringLiteral("optSide")})) << visited.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(visited[3], visited[0]);
        EXPECT_EQ(h.log, QStringList{QStringLiteral("left")});
        EXPECT_FALSE(h.side->isChecked());
        // A box that refuses to be left keeps the focus.
        fromBox("bad");
        EXPECT_EQ(altS(), QStringLiteral("txtBox"));
        EXPECT_EQ(h.log, QStringList{QStringLiteral("left")});
        // Held by one control shown and on, the key clicks it.
        h.send->hide();
        h.side->setEnabled(false);
        fromBox("good");
        EXPECT_EQ(altS(), QStringLiteral("cmdSave"));
        EXPECT_EQ(h.log, (QStringList{QStringLiteral("left"), QStringLiteral("cmdSave")}));
        fromBox("good");
        win.key(Qt::Key_G, Qt::AltModifier);
        RealWindow::settle(100);
        EXPECT_EQ(h.log, (QStringList{QStringLiteral("left"), QStringLiteral("cmdGo")}));
        h.box->setText(QString());
        if (inMain) Screens::close(h.w);
        else delete h.w;
    }
}

} // namespace
