// Every "New", "Add", F3 and list path that opens a master or entry window for a new row, tried with
// that window closed, holding a saved row for editing, and holding typing: the window always ends on a
// new entry (the row it held is never saved over), and typing it holds is given up only when the desk
// says so at "Do You Want to Cancel Entry?" (No keeps the window as it stands).
#include "DialogScript.h"
#include "ScreenDriver.h"
#include "EveryDocumentFixture.h"
#include "IpdScreenFixture.h"

#include "accounts/StdNarrations.h"
#include "accounts/frmAccounts.h"
#include "accounts/frmAddressBook.h"
#include "accounts/frmBankEntry.h"
#include "accounts/frmQuickPayment.h"
#include "accounts/frmStdNarration.h"
#include "clinic/Medicines.h"
#include "clinic/frmDoctor.h"
#include "clinic/frmDoctorList.h"
#include "clinic/frmItems.h"
#include "clinic/frmNameMasters.h"
#include "clinic/frmSeries.h"
#include "clinic/frmServicesHead.h"
#include "ipd/frmAdmission.h"
#include "ipd/frmAdmissionList.h"
#include "ipd/frmDischarge.h"
#include "ipd/frmDischargeList.h"
#include "ipd/frmTreatment.h"
#include "ipd/frmTreatmentRegister.h"
#include "opd/ConsultationPanels.h"
#include "opd/frmOPD.h"
#include "opd/frmOPDBilling.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using namespace vantrel;

namespace {

const QString kCancelEntry = QStringLiteral("Do You Want to Cancel Entry?");

// A window a path opens for a new row: how a desk leaves it on a saved row, whether it would save
// over that row, and a box the desk types into.
struct Master {
    const char* name;
    std::function<void()> loadRow;
    std::function<bool(QWidget*)> holdsRow;
    const char* typed;
};

// A path: what the desk does in the window that opens the master.
struct Path {
    const char* label;
    const char* master;
    std::function<void()> take;
};

bool captionIs(QWidget* w, const char* button, const char* caption) {
    auto* b = w->findChild<FaceButton*>(QLatin1String(button));
    return b && b->Caption() == QLatin1String(caption);
}
bool boxHolds(QWidget* w, const char* box) {
    auto* b = w->findChild<QLineEdit*>(QLatin1String(box));
    return b && !b->text().isEmpty();
}

class AddNewPathsTest : public IpdScreenFixture<EveryDocumentFixture> {
protected:
    template <class T>
    static T* opener() {
        auto* w = new T;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        openers_.push_back(w);
        return w;
    }
    static void f3(QWidget* w, const char* box) {
        auto* target = w->findChild<QWidget*>(QLatin1String(box));
        ASSERT_NE(target, nullptr) << box;
        QTest::keyClick(target, Qt::Key_F3);
    }
    static void click(QWidget* w, const char* button) {
        auto* b = w->findChild<QAbstractButton*>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }
    // Every window of the case closed: the next case starts with none open.
    static void closeAll() {
        for (QWidget* w : openers_)
            if (w) w->close();
        openers_.clear();
        for (const QString& name : Screens::loadedNames())
            if (QWidget* w = Screens::find(name)) Screens::close(w);
        QCoreApplication::processEvents();
    }
    static inline QList<QPointer<QWidget>> openers_;
};

TEST_F(AddNewPathsTest, EveryPathOpensItsMasterOnANewEntryAndAsksBeforeDroppingTyping) {
    // One saved row of each master, to be left open for editing.
    const qint64 rao = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
    account(rao, QStringLiteral("Dr. Rao's account"), 26, 0, QStringLiteral("D"), 0);
    const qint64 acme = saveItemCompany(db(), HeldRow(), QStringLiteral("Acme Pharma"));
    MedicineEntry m;
    m.name = QStringLiteral("Paracetamol");
    m.company = RowPick{0, QStringLiteral("Acme Pharma")};
    const qint64 medicine = saveMedicine(db(), HeldRow(), m);
    const qint64 dressing = findServiceHead(db(), QStringLiteral("Dressing"))->id;
    const qint64 narration = saveNarration(db(), HeldRow(), QStringLiteral("Paid in cash"), QStringLiteral("Payment"));
    const qint64 treatment = saveTreatmentBill(db(), bill({line(QStringLiteral("Dressing"), 1, 200)}), user()).voucherId;
    const QString other = admitted(8, QStringLiteral("Meena Rao"));
    const qint64 discharge = saveDischarge(db(), settling(other), user()).voucherId;
    const qint64 visit = saveOpdVisit(db(), opdVisit(), user()).voucherId;

    const std::vector<Master> masters = {
        {"frmAccounts", [&] { masterForEdit<frmAccounts>()->LoadAccountForEdit(rao); },
         [](QWidget* w) { return boxHolds(w, "txtAccountID"); }, "txtAccountName"},
        {"frmDoctor", [&] { masterForEdit<frmDoctor>()->LoadDoctorForEdit(doctorId); }, [](QWidget* w) { return boxHolds(w, "txtAccountID"); },
         "txtDoctorName"},
        {"frmItemCompany", [&] { masterForEdit<frmItemCompany>()->LoadForEdit(acme); },
         [](QWidget* w) { return boxHolds(w, "txtItemCompanyID"); }, "txtItemCompanyName"},
        {"frmItems", [&] { masterForEdit<frmItems>()->LoadItemForEdit(medicine); },
         [](QWidget* w) { return captionIs(w, "cmdSave", "&Update"); }, "txtSaltName"},
        {"frmServicesHead", [&] { masterForEdit<frmServicesHead>()->LoadServiceHeadForEdit(dressing); },
         [](QWidget* w) { return captionIs(w, "cmdSave", "&Update"); }, "txtCharges"},
        {"frmStdNarration",
         [&] {
             auto* w = masterForEdit<frmStdNarration>();
             auto* grid = w->findChild<EditGrid*>(QStringLiteral("LV1"));
             for (int r = 0; r < grid->Rows(); ++r)
                 if (grid->CellText(r, 0).toLongLong() == narration) grid->setRow(r);
             w->LV1_DblClick();
         },
         [](QWidget* w) { return boxHolds(w, "txtStdNarrationID"); }, "txtStdNarrationName"},
        {"frmAdmission", [&] { masterForEdit<frmAdmission>()->LoadAdmissionForEdit(ids.accountId); },
         [](QWidget* w) { return boxHolds(w, "txtAccountID"); }, "txtName"},
        {"frmDischarge", [&] { masterForEdit<frmDischarge>()->LoadDischargeForEdit(discharge); },
         [](QWidget* w) { return captionIs(w, "cmdNew", "&Update"); }, "txtChequeNo"},
        {"frmTreatment", [&] { masterForEdit<frmTreatment>()->LoadTreatmentForEdit(treatment); },
         [](QWidget* w) { return captionIs(w, "cmdNew", "&Update"); }, "txtVchNo"},
        {"frmOPD", [&] { masterForEdit<frmOPD>()->LoadOpdEntryForEdit(visit); }, [](QWidget* w) { return captionIs(w, "cmdSave", "&Update"); },
         "txtPatientName"},
    };
    const std::vector<Path> paths = {
        {"the package master's account F3", "frmAccounts", [] { f3(opener<frmServicesHead>(), "cboAccountName"); }},
        {"the series master's account F3", "frmAccounts", [] { f3(opener<frmSeries>(), "cboAccountName"); }},
        {"the series master's add-account button", "frmAccounts", [] { click(opener<frmSeries>(), "cmdDoctorAdd"); }},
        {"the address book's New", "frmAccounts", [] { click(opener<frmAddressBook>(), "cmdNew"); }},
        {"the consultation's account F3", "frmAccounts", [] { openAccountMaster(QStringLiteral("PATIENTCARD"), QStringLiteral("Bank Accounts")); }},
        {"the doctor list's New", "frmDoctor", [] { click(opener<frmDoctorList>(), "cmdNew"); }},
        {"the medicine master's company F3", "frmItemCompany", [] { f3(opener<frmItems>(), "cboItemCompanyName"); }},
        {"the consultation's new medicine", "frmItems", [] { openNewMedicine(); }},
        {"the consultation's new package", "frmServicesHead", [] { openNewServiceHead(); }},
        {"the OPD bill's item F3", "frmServicesHead", [] { f3(opener<frmOPDBilling>(), "cboItemName"); }},
        {"the quick entry's remarks F3", "frmStdNarration", [] { f3(opener<frmQuickPayment>(), "cboShortNarration"); }},
        {"the bank entry's remarks F3", "frmStdNarration", [] { f3(opener<frmBankEntry>(), "cboShortNarration"); }},
        {"the admission register's New", "frmAdmission", [] { click(opener<frmAdmissionList>(), "cmdNew"); }},
        {"the discharge book's New", "frmDischarge", [] { click(opener<frmDischargeList>(), "cmdNew"); }},
        {"the treatment register's New", "frmTreatment", [] { click(opener<frmTreatmentRegister>(), "cmdNew"); }},
        {"the consultation's new visit", "frmOPD", [] { openNewVisit(); }},
    };
    for (const Path& p : paths) {
        const auto master = std::find_if(masters.begin(), masters.end(), [&](const Master& x) { return QLatin1String(x.name) == QLatin1String(p.master); });
        ASSERT_NE(master, masters.end()) << p.master;
        SCOPED_TRACE(p.label);
        DialogScript boxes;
        const auto leftOnItsRow = [&] {
            closeAll();
            master->loadRow();
            return Screens::find(QLatin1String(p.master));
        };
        {
            SCOPED_TRACE("closed");
            closeAll();
            p.take();
            QWidget* w = Screens::find(QLatin1String(p.master));
            ASSERT_NE(w, nullptr);
            EXPECT_FALSE(master->holdsRow(w));
            EXPECT_FALSE(boxes.texts().contains(kCancelEntry));
        }
        {
            SCOPED_TRACE("holding a row");
            QWidget* w = leftOnItsRow();
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(master->holdsRow(w));
            p.take();
            EXPECT_EQ(Screens::find(QLatin1String(p.master)), w);
            EXPECT_FALSE(master->holdsRow(w)) << "the master still holds the row it was left on: a save would write over it";
            EXPECT_FALSE(boxes.texts().contains(kCancelEntry));
        }
        {
            SCOPED_TRACE("holding typing");
            QWidget* w = leftOnItsRow();
            ASSERT_NE(w, nullptr);
            auto* box = w->findChild<QLineEdit*>(QLatin1String(master->typed));
            ASSERT_NE(box, nullptr) << master->typed;
            box->setEnabled(true);
            QTest::keyClicks(box, QStringLiteral("99"));
            const QString typed = box->text();
            ASSERT_TRUE(box->isModified());
            // No: the window stays as it stands, its row and its typing.
            boxes.shown.clear();
            boxes.answer(QMessageBox::No);
            p.take();
            EXPECT_EQ(boxes.texts(), QStringList{kCancelEntry});
            EXPECT_EQ(box->text(), typed);
            EXPECT_TRUE(master->holdsRow(w));
            // Yes: the typing goes and the window stands on a new entry.
            boxes.shown.clear();
            boxes.answer(QMessageBox::Yes);
            p.take();
            EXPECT_EQ(boxes.texts(), QStringList{kCancelEntry});
            EXPECT_NE(box->text(), typed);
            EXPECT_FALSE(master->holdsRow(w));
        }
    }
    closeAll();
}

// Typing in a box of several lines (an admission's notes, a discharge's narration) is typing too: the
// list's New asks before it gives it up, a note cut at its 50 characters included.
TEST_F(AddNewPathsTest, TypingInABoxOfSeveralLinesIsAskedAboutBeforeANewEntry) {
    const QString other = admitted(8, QStringLiteral("Meena Rao"));
    const qint64 discharge = saveDischarge(db(), settling(other), user()).voucherId;
    const struct {
        const char* label;
        std::function<void()> loadRow;
        std::function<void()> take;
        const char* master;
        const char* box;
        const char* typed;
    } cases[] = {
        {"the admission's notes", [&] { masterForEdit<frmAdmission>()->LoadAdmissionForEdit(ids.accountId); },
         [] { click(opener<frmAdmissionList>(), "cmdNew"); }, "frmAdmission", "txtNotes", "Allergic to penicillin"},
        {"the admission's notes past 50 characters", [&] { masterForEdit<frmAdmission>()->LoadAdmissionForEdit(ids.accountId); },
         [] { click(opener<frmAdmissionList>(), "cmdNew"); }, "frmAdmission", "txtNotes",
         "Allergic to penicillin; diabetic; on insulin twice daily; BP high"},
        {"the discharge's narration", [&] { masterForEdit<frmDischarge>()->LoadDischargeForEdit(discharge); },
         [] { click(opener<frmDischargeList>(), "cmdNew"); }, "frmDischarge", "txtLongNarration", "Settled in full by the son"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        DialogScript boxes;
        closeAll();
        c.loadRow();
        QWidget* w = Screens::find(QLatin1String(c.master));
        ASSERT_NE(w, nullptr);
        auto* box = w->findChild<QPlainTextEdit*>(QLatin1String(c.box));
        ASSERT_NE(box, nullptr) << c.box;
        box->setFocus();
        QTest::keyClicks(box, QLatin1String(c.typed));
        const QString typed = box->toPlainText();
        ASSERT_FALSE(typed.isEmpty());
        boxes.answer(QMessageBox::No);
        c.take();
        EXPECT_EQ(boxes.texts(), QStringList{kCancelEntry});
        EXPECT_EQ(box->toPlainText(), typed);
        boxes.shown.clear();
        boxes.answer(QMessageBox::Yes);
        c.take();
        EXPECT_EQ(boxes.texts(), QStringList{kCancelEntry});
        EXPECT_TRUE(box->toPlainText().isEmpty());
        // The window on a new entry holds no typing: a further New asks nothing.
        boxes.shown.clear();
        c.take();
        EXPECT_TRUE(boxes.texts().isEmpty());
    }
    closeAll();
}

// Typing the desk has confirmed by Enter is typing still: the screen wrote it back (lines entered
// into a bill, a name put in capitals, a date completed), so no box's own mark is left, yet the path's
// New asks before it gives the typing up.
TEST_F(AddNewPathsTest, TypingTakenByEnterIsAskedAboutBeforeANewEntry) {
    const QString other = admitted(8, QStringLiteral("Meena Rao"));
    const qint64 discharge = saveDischarge(db(), settling(other), user()).voucherId;
    // Enter pressed in the box that has the focus after what it holds is replaced by `text`.
    const auto typeAndEnter = [](const QString& text) {
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!box) {
            if (auto* list = qobject_cast<QComboBox*>(QApplication::focusWidget())) box = list->lineEdit();
        }
        ASSERT_NE(box, nullptr) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string("no focus"));
        if (!text.isNull()) {
            box->selectAll();
            QTest::keyClicks(box, text);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    const auto lines = [](QWidget* w) { return w->findChild<QTreeWidget*>(QStringLiteral("Lv1")); };
    const struct {
        const char* label;
        std::function<QWidget*()> type;  // leaves the window holding what the desk typed and Enter took
        std::function<bool(QWidget*)> holds;
        std::function<void()> take;
    } cases[] = {
        {"two lines of a new treatment bill",
         [&] {
             auto* t = Screens::get<frmTreatment>();
             t->beginNewBill();
             ScreenDriver d(t);
             for (const auto& [item, qty, rate] : {std::tuple{"Dressing", "2", "150"}, std::tuple{"Lab Test", "1", "350"}}) {
                 d.focus(QStringLiteral("cboItemName"));
                 typeAndEnter(QLatin1String(item));
                 typeAndEnter(QString());                  // the description
                 typeAndEnter(QLatin1String(qty));
                 typeAndEnter(QLatin1String(rate));
                 for (int i = 0; i < 4; ++i) typeAndEnter(QString());  // basic, discount %, discount, net: the line
             }
             return static_cast<QWidget*>(t);
         },
         [&](QWidget* w) { return lines(w) && lines(w)->topLevelItemCount() == 2; },
         [] { click(opener<frmTreatmentRegister>(), "cmdNew"); }},
        {"a new visit's name put in capitals",
         [&] {
             auto* v = Screens::get<frmOPD>();
             ScreenDriver d(v);
             d.focus(QStringLiteral("txtPatientName"));
             typeAndEnter(QStringLiteral("meena kumari"));
             return static_cast<QWidget*>(v);
         },
         [](QWidget* w) { return w->findChild<QLineEdit*>(QStringLiteral("txtPatientName"))->text() == QLatin1String("Meena Kumari"); },
         [] { openNewVisit(); }},
        {"a reopened discharge's date corrected",
         [&] {
             auto* w = masterForEdit<frmDischarge>();
             w->LoadDischargeForEdit(discharge);
             ScreenDriver d(w);
             d.focus(QStringLiteral("txtDate"));
             typeAndEnter(QStringLiteral("10-06-2025"));
             return static_cast<QWidget*>(w);
         },
         [](QWidget* w) {
             return captionIs(w, "cmdNew", "&Update") && w->findChild<QLineEdit*>(QStringLiteral("txtDate"))->text() == QLatin1String("10-06-2025");
         },
         [] { click(opener<frmDischargeList>(), "cmdNew"); }},
        {"a reopened admission's date corrected",
         [&] {
             auto* w = masterForEdit<frmAdmission>();
             w->LoadAdmissionForEdit(ids.accountId);
             ScreenDriver d(w);
             d.focus(QStringLiteral("txtDate"));
             typeAndEnter(QStringLiteral("06-06-2025"));
             return static_cast<QWidget*>(w);
         },
         [](QWidget* w) {
             return captionIs(w, "cmdSave", "&Update") && w->findChild<QLineEdit*>(QStringLiteral("txtDate"))->text() == QLatin1String("06-06-2025");
         },
         [] { click(opener<frmAdmissionList>(), "cmdNew"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        DialogScript boxes;
        closeAll();
        QWidget* w = c.type();
        ASSERT_TRUE(c.holds(w)) << boxes.texts().join(QLatin1Char('|')).toStdString();
        boxes.shown.clear();
        boxes.answer(QMessageBox::No);
        c.take();
        EXPECT_EQ(boxes.texts(), QStringList{kCancelEntry});
        EXPECT_TRUE(c.holds(w)) << "No keeps the window as it stands";
        boxes.shown.clear();
        boxes.answer(QMessageBox::Yes);
        c.take();
        EXPECT_EQ(boxes.texts(), QStringList{kCancelEntry});
        EXPECT_FALSE(c.holds(w));
    }
    closeAll();
}

// An older file's admission whose note is longer than the box keeps: the load shows it cut at its 50
// characters, which is nothing the desk typed, and the list's New gives it up without a question.
TEST_F(AddNewPathsTest, ALongNoteTheLoadCutsIsNoTyping) {
    db().exec(QStringLiteral("UPDATE Account SET OM1 = ? WHERE AccountID = ?"),
              {QStringLiteral("Allergic to penicillin; diabetic; on insulin twice daily; BP high"), ids.accountId});
    DialogScript boxes;
    closeAll();
    masterForEdit<frmAdmission>()->LoadAdmissionForEdit(ids.accountId);
    QWidget* w = Screens::find(QStringLiteral("frmAdmission"));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->findChild<QPlainTextEdit*>(QStringLiteral("txtNotes"))->toPlainText().size(), 50);
    click(opener<frmAdmissionList>(), "cmdNew");
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    closeAll();
}

// The rows the faults renamed: a master left on a saved row, "Add new" from another window, a new
// name typed and the window's save pressed: a row of that name is added and the old row keeps its name.
TEST_F(AddNewPathsTest, AddNewFromAPathAddsBesideTheRowTheMasterHeld) {
    const qint64 rao = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
    account(rao, QStringLiteral("Dr. Rao's account"), 26, 0, QStringLiteral("D"), 0);
    const qint64 acme = saveItemCompany(db(), HeldRow(), QStringLiteral("Acme Pharma"));
    // The save the window offers: the account master's Update while it holds a row, else its Save.
    const auto pressSave = [](QWidget* w) {
        auto* update = w->findChild<QAbstractButton*>(QStringLiteral("cmdUpdate"));
        click(w, update && update->isEnabled() ? "cmdUpdate" : "cmdAdd");
    };
    struct Case {
        const char* label;
        std::function<void()> loadRow;
        std::function<void()> take;
        const char* master;
        const char* nameBox;
        std::function<void(QWidget*)> save;
        const char* oldName;
        const char* newName;
        const char* names;  // counts the rows of a name (bound)
    };
    const Case cases[] = {
        {"the package master's account F3 over Dr. Rao's account", [&] { masterForEdit<frmAccounts>()->LoadAccountForEdit(rao); },
         [] { f3(opener<frmServicesHead>(), "cboAccountName"); }, "frmAccounts", "txtAccountName", pressSave, "Dr. Rao's account",
         "Lab Supplies", "SELECT COUNT(*) FROM Account WHERE AccountName = ?"},
        {"the doctor list's New over Dr Rao", [&] { masterForEdit<frmDoctor>()->LoadDoctorForEdit(doctorId); },
         [] { click(opener<frmDoctorList>(), "cmdNew"); }, "frmDoctor", "txtDoctorName", [](QWidget* w) { click(w, "cmdSave"); }, "Dr Rao",
         "Dr Sen", "SELECT COUNT(*) FROM Account WHERE AccountName = ?"},
        {"the medicine master's company F3 over Acme Pharma", [&] { masterForEdit<frmItemCompany>()->LoadForEdit(acme); },
         [] { f3(opener<frmItems>(), "cboItemCompanyName"); }, "frmItemCompany", "txtItemCompanyName", [](QWidget* w) { click(w, "cmdNew"); },
         "Acme Pharma", "Zen Labs", "SELECT COUNT(*) FROM ItemCompany WHERE ItemCompanyName = ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DialogScript boxes;
        closeAll();
        c.loadRow();
        c.take();
        QWidget* w = Screens::find(QLatin1String(c.master));
        ASSERT_NE(w, nullptr);
        auto* name = w->findChild<QLineEdit*>(QLatin1String(c.nameBox));
        ASSERT_NE(name, nullptr);
        name->clear();
        QTest::keyClicks(name, QLatin1String(c.newName));
        c.save(w);
        EXPECT_EQ(count(QLatin1String(c.names), {QLatin1String(c.newName)}), 1) << boxes.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(count(QLatin1String(c.names), {QLatin1String(c.oldName)}), 1) << "the row the master held was renamed";
    }
    closeAll();
}

} // namespace
