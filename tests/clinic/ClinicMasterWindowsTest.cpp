// The clinic masters as child windows of the main window: where they open, the list that follows
// what another child window saved, and the titles of their refusals.
#include "ClinicFixture.h"
#include "DialogScript.h"
#include "WindowFit.h"

#include "clinic/Doctors.h"
#include "clinic/Medicines.h"
#include "clinic/Series.h"
#include "clinic/ServiceHeads.h"
#include "clinic/ShortCodes.h"
#include "clinic/Wards.h"
#include "clinic/frmAdditional.h"
#include "clinic/frmDoctor.h"
#include "clinic/frmDoctorList.h"
#include "clinic/frmDoctorRateSetting.h"
#include "clinic/frmNameMasters.h"
#include "clinic/frmSeries.h"
#include "clinic/frmServicesHead.h"
#include "clinic/frmShortCodes.h"
#include "clinic/frmItems.h"
#include "clinic/frmTest.h"
#include "clinic/frmWardReport.h"
#include "common/SharedRoutines.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTreeWidget>

using namespace vantrel;

namespace clinic_master_windows {

// Drives real screens against the fixture's database: a test seeds rows through the save
// functions, opens a screen with Screens::get, fills its fields by object name, clicks its buttons
// and then checks the message boxes, the lists or the stored rows. DialogScript holds the text,
// title and icon of the boxes a screen shows, so it has to exist before the action that raises
// them. Changes made at another desk are played by SQL run directly on the same database while a
// screen is open. The table-driven tests share one database across their cases, so what one case
// changes the next one meets unless it is undone.
class ClinicMasterWindowsTest : public ClinicFixture {
protected:

    // Finds the button by its object name and clicks it as a user would. A failed assertion here
    // leaves press alone, not the calling test, which carries on. A disabled button ignores
    // click(), so a press with no effect shows up only in the caller's later checks.
    static void press(QWidget* screen, const char* button) {
        auto* b = screen->findChild<QAbstractButton*>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }
};

// The masters that centre themselves do so once they have widened for their lists: a series with a
// long name widens the series list as it opens.
TEST_F(ClinicMasterWindowsTest, MastersStandInTheMiddleOfTheClientArea) {
    DialogScript boxes;
    // The name is 50 characters long and the account's below is 49, so the rows have wide text for
    // the columns to grow to.
    const QString longName = QStringLiteral("Shri Guru Nanak Dev Charitable Multispeciality Hos");
    const QString income = QStringLiteral("OPD Income from Consultations and Procedures Dept");
    incomeAccount(income);
    // The series names its income account with key 0, so the account is made first. Both rows are
    // stored before any screen opens, because the widening under test happens as the list loads.
    saveSeries(db(), HeldRow(), SeriesEntry{longName, {0, income}, QStringLiteral("123456789012.50"), true, true});
    Desk desk;
    const ScreenOpeners screens = {
        {"frmWard", [] { return Screens::get<frmWard>(); }},
        {"frmBed", [] { return Screens::get<frmBed>(); }},
        {"frmItemCompany", [] { return Screens::get<frmItemCompany>(); }},
        {"frmSeries", [] { return Screens::get<frmSeries>(); }},
        {"frmServicesHead", [] { return Screens::get<frmServicesHead>(); }},
        {"frmDoctor", [] { return Screens::get<frmDoctor>(); }},
        {"frmShortCodes", [] { return Screens::get<frmShortCodes>(); }},
        {"frmTest", [] { return Screens::get<frmTest>(); }},
    };
    expectEachCentred(desk, screens);
}

// The doctor list comes to the front among the main window's child windows showing the doctor the
// doctor master saved meanwhile, and no longer the one it deleted.
TEST_F(ClinicMasterWindowsTest, DoctorListRereadsTheDoctorsWhenItsChildWindowComesToTheFront) {
    DialogScript boxes;
    DoctorEntry mehta;
    mehta.name = QStringLiteral("Dr. Mehta");
    // HeldRow() with nothing in it stands for a new entry, and the id that comes back is what the
    // master later loads to delete this doctor.
    const qint64 mehtaId = saveDoctor(db(), HeldRow(), mehta);
    Desk desk;
    auto* list = Screens::get<frmDoctorList>();
    // A widget placed in an MDI area has its QMdiSubWindow as parent. The frame, not the list
    // itself, is what the area activates, so the test needs it both for the comparison and for the
    // activation below.
    auto* frame = qobject_cast<QMdiSubWindow*>(list->parentWidget());
    ASSERT_NE(frame, nullptr);
    auto* lv1 = list->findChild<QTreeWidget*>(QStringLiteral("LV1"));
    // The list starts with Dr. Mehta alone. One row before and one after means the count proves
    // nothing later, which is why the names are compared at the end.
    ASSERT_EQ(lv1->topLevelItemCount(), 1);

    auto* doctor = Screens::get<frmDoctor>();
    // The list must have lost the front to the doctor master. If its frame were still active,
    // activating it below would change nothing and there would be no coming to the front to test.
    ASSERT_NE(desk.area()->activeSubWindow(), frame);
    doctor->findChild<QLineEdit*>(QStringLiteral("txtDoctorName"))->setText(QStringLiteral("Dr. Anand"));
    press(doctor, "cmdSave");
    ASSERT_EQ(boxes.lastText(), QStringLiteral("Doctor has been Added"));
    // Loading Dr. Mehta's row makes it the one the delete acts on, after the save of Dr. Anand has
    // used the same window.
    doctor->LoadDoctorForEdit(mehtaId);
    press(doctor, "cmdDelete");
    ASSERT_EQ(boxes.lastText(), QStringLiteral("Doctor Delete"));

    desk.area()->setActiveSubWindow(frame);
    // Lets events still queued by the activation be delivered before the rows are read.
    QCoreApplication::processEvents();
    QStringList names;
    // Column 1 carries the doctor's name.
    for (int i = 0; i < lv1->topLevelItemCount(); ++i) names << lv1->topLevelItem(i)->text(1);
    // Comparing the whole list checks both changes at once: Dr. Anand must have appeared and Dr.
    // Mehta must be gone, with no row left over or doubled.
    EXPECT_EQ(names, QStringList{QStringLiteral("Dr. Anand")});
    Screens::close(doctor);
    Screens::close(list);
}

// An empty name is refused under the application's title in the masters that say so.
TEST_F(ClinicMasterWindowsTest, AnEmptyNameIsRefusedUnderTheApplicationsTitle) {
    struct Case {
        const char* label;
        // Opening is put off to a function so that the screen is made inside the loop, once that
        // case's DialogScript exists.
        std::function<QWidget*()> open;
        std::vector<const char*> presses;  // the series and test masters first turn New into Save
        const char* message;
        const char* nameBox;
    };
    const std::vector<Case> cases = {
        {"series", [] { return Screens::get<frmSeries>(); }, {"cmdAdd", "cmdAdd"}, "Enter Series Name", "txtSeriesName"},
        {"doctor", [] { return Screens::get<frmDoctor>(); }, {"cmdSave"}, "Enter Doctor Name", "txtDoctorName"},
        {"service head", [] { return Screens::get<frmServicesHead>(); }, {"cmdSave"}, "Enter Service Name", "txtServiceName"},
        {"test", [] { return Screens::get<frmTest>(); }, {"cmdAdd", "cmdAdd"}, "Enter Test Name", "txtTestName"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new script for each case keeps the last box from being one that an earlier master
        // showed.
        DialogScript boxes;
        QWidget* w = c.open();
        // The name box is left untouched, so the final press tries to save an empty name. For the
        // series and test masters that is the second click on the same button.
        for (const char* b : c.presses) press(w, b);
        // Stops here when no box was shown, since last() must not be called on an empty list.
        ASSERT_FALSE(boxes.shown.isEmpty());
        EXPECT_EQ(boxes.shown.last().text, QLatin1String(c.message));
        EXPECT_EQ(boxes.shown.last().title, applicationTitle());
        EXPECT_EQ(boxes.shown.last().icon, QMessageBox::Information);
        w->close();
    }
}

// A statement the database refuses while a master saves or deletes shows the error box as each
// master has it: saves (and the lists they reload) without an icon, deletes with the information
// icon (the medicine master's without one), both under the program's title.
TEST_F(ClinicMasterWindowsTest, AFailedSaveOrDeleteShowsTheErrorBoxInEachMastersForm) {
    incomeAccount();
    // The ids kept from here on are the rows the update and delete cases load. Those statements
    // are refused, so the rows outlive their cases.
    const qint64 ward = saveWard(db(), HeldRow(), QStringLiteral("General"));
    const qint64 series = saveSeries(db(), HeldRow(), SeriesEntry{QStringLiteral("Review"), {}, QStringLiteral("100"), true, true});
    DoctorEntry rao;
    rao.name = QStringLiteral("Dr. Rao");
    const qint64 doctor = saveDoctor(db(), HeldRow(), rao);
    const qint64 head = saveServiceHead(db(), HeldRow(), QStringLiteral("Dressing"), {}, QStringLiteral("80"));
    // The company is stored before the medicine that names it in its pick.
    saveItemCompany(db(), HeldRow(), QStringLiteral("Zen Labs"));
    MedicineEntry para;
    para.name = QStringLiteral("Paracetamol");
    para.company = RowPick{0, QStringLiteral("Zen Labs")};
    const qint64 medicine = saveMedicine(db(), HeldRow(), para);
    const qint64 code = saveShortCode(db(), HeldRow(), QStringLiteral("bd"), QStringLiteral("Twice a day"));
    const qint64 test = saveTest(db(), HeldRow(), QStringLiteral("Blood Sugar"), QStringLiteral("1"), QStringLiteral("80"));
    const auto type = [](QWidget* w, const char* box, const QString& text) { w->findChild<QLineEdit*>(QLatin1String(box))->setText(text); };
    struct Case {
        const char* label;
        const char* failing;  // the statement kind and table the database refuses
        // Runs while the refusing trigger is in place, from opening the screen to the press that
        // fails.
        std::function<void()> act;
        QMessageBox::Icon icon;
    };
    const std::vector<Case> cases = {
        {"ward save", "INSERT ON Ward",
         [&] {
             auto* w = Screens::get<frmWard>();
             type(w, "txtWardName", QStringLiteral("ICU"));
             press(w, "cmdNew");
         },
         QMessageBox::NoIcon},
        {"ward delete", "DELETE ON Ward",
         [&] {
             auto* w = Screens::get<frmWard>();
             w->LoadWardForEdit(ward);
             press(w, "cmdDelete");
         },
         QMessageBox::Information},
        {"series save", "INSERT ON SaleType",
         [&] {
             auto* w = Screens::get<frmSeries>();
             press(w, "cmdAdd");
             // The name is typed between the two presses: the first turns New into Save, the
             // second sends the INSERT.
             type(w, "txtSeriesName", QStringLiteral("Night"));
             press(w, "cmdAdd");
         },
         QMessageBox::NoIcon},
        {"series update", "UPDATE ON SaleType",
         [&] {
             auto* w = Screens::get<frmSeries>();
             w->LoadSeriesForEdit(series);
             // A loaded series is saved by its own button and with an UPDATE, so this path needs a
             // trigger of its own besides the INSERT one.
             press(w, "cmdUpdate");
         },
         QMessageBox::NoIcon},
        {"series delete", "DELETE ON SaleType",
         [&] {
             auto* w = Screens::get<frmSeries>();
             w->LoadSeriesForEdit(series);
             press(w, "cmdDelete");
         },
         QMessageBox::Information},
        {"doctor save", "INSERT ON Account",
         [&] {
             auto* w = Screens::get<frmDoctor>();
             // Doctors are kept in Account, which is why the trigger for this case and the next is
             // on that table.
             type(w, "txtDoctorName", QStringLiteral("Dr. Sen"));
             press(w, "cmdSave");
         },
         QMessageBox::NoIcon},
        {"doctor delete", "DELETE ON Account",
         [&] {
             auto* w = Screens::get<frmDoctor>();
             w->LoadDoctorForEdit(doctor);
             press(w, "cmdDelete");
         },
         QMessageBox::Information},
        {"service head save", "INSERT ON ServiceHead",
         [&] {
             auto* w = Screens::get<frmServicesHead>();
             type(w, "txtServiceName", QStringLiteral("X-Ray"));
             press(w, "cmdSave");
         },
         QMessageBox::NoIcon},
        {"service head delete", "DELETE ON ServiceHead",
         [&] {
             auto* w = Screens::get<frmServicesHead>();
             w->LoadServiceHeadForEdit(head);
             press(w, "cmdDelete");
         },
         QMessageBox::Information},
        {"medicine save", "INSERT ON Items",
         [&] {
             auto* w = Screens::get<frmItems>();
             // A name with no company picked is enough to reach the INSERT.
             type(w, "txtItemName", QStringLiteral("Cetirizine"));
             press(w, "cmdSave");
         },
         QMessageBox::NoIcon},
        {"medicine delete", "DELETE ON Items",
         [&] {
             auto* w = Screens::get<frmItems>();
             w->LoadItemForEdit(medicine);
             press(w, "cmdDelete");
         },
         QMessageBox::NoIcon},
        {"short code save", "INSERT ON Pack",
         [&] {
             auto* w = Screens::get<frmShortCodes>();
             type(w, "txtCode", QStringLiteral("od"));
             type(w, "txtDescriptions", QStringLiteral("Once a day"));
             press(w, "cmdSave");
         },
         QMessageBox::NoIcon},
        {"short code delete", "DELETE ON Pack",
         [&] {
             auto* w = Screens::get<frmShortCodes>();
             w->LoadShortCodeForEdit(code);
             press(w, "cmdDelete");
         },
         QMessageBox::Information},
        {"test save", "INSERT ON Items",
         [&] {
             auto* w = Screens::get<frmTest>();
             press(w, "cmdAdd");
             type(w, "txtTestName", QStringLiteral("CBC"));
             press(w, "cmdAdd");
         },
         QMessageBox::NoIcon},
        {"test delete", "DELETE ON Items",
         [&] {
             auto* w = Screens::get<frmTest>();
             auto* list = w->findChild<QTreeWidget*>(QStringLiteral("Lvw1"));
             // The test is reached through its list as a user would reach it: column 0 holds the
             // id as text, and an exact match keeps an id such as 1 from also finding 10 or 11.
             const QList<QTreeWidgetItem*> found = list->findItems(QString::number(test), Qt::MatchExactly, 0);
             // On failure this returns from the lambda only, so the trigger is still dropped by
             // the loop, which then fails for want of a box.
             ASSERT_EQ(found.size(), 1);
             list->setCurrentItem(found.front());
             // The signal is emitted by hand in place of a real double click, and loads the test
             // that cmdDelete then acts on.
             emit list->itemDoubleClicked(found.front(), 0);
             press(w, "cmdDelete");
         },
         QMessageBox::Information},
        {"additional fields apply", "INSERT ON Additional",
         [&] {
             auto* w = Screens::get<frmAdditional>();
             w->findChild<QComboBox*>(QStringLiteral("cboNoOfFields"))->setCurrentIndex(2);
             // The button is named for an update, but the statement refused here is an INSERT into
             // Additional.
             press(w, "cmdUpdate");
         },
         QMessageBox::NoIcon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // For the first case this reads "BEFORE INSERT ON Ward". RAISE(ABORT) makes SQLite undo
        // the statement and report an error. SQLite triggers fire once for each affected row, so a
        // DELETE or UPDATE that matches no row would not be refused; those cases therefore have to
        // load a row that exists.
        db().execScript(QStringLiteral("CREATE TRIGGER refused BEFORE %1 BEGIN SELECT RAISE(ABORT, 'disk full'); END;").arg(QLatin1String(c.failing)));
        DialogScript boxes;
        c.act();
        // Dropped before the checks, because the next case creates a trigger of the same name and
        // may need the statement this one refused.
        db().execScript(QStringLiteral("DROP TRIGGER refused;"));
        ASSERT_FALSE(boxes.shown.isEmpty());
        // Only the start of the text is compared, as the rest depends on the error.
        EXPECT_TRUE(boxes.shown.last().text.startsWith(QStringLiteral("Error "))) << boxes.shown.last().text.toStdString();
        EXPECT_EQ(boxes.shown.last().icon, c.icon);
        EXPECT_EQ(boxes.shown.last().title, applicationTitle());
        // The cases keep their window pointers to themselves, so the screens are closed by way of
        // the names still loaded. The next case then does not meet a row or text left in one of
        // them.
        for (const QString& name : Screens::loadedNames()) Screens::close(Screens::find(name));
    }

    // The ward report's list, a master's own list and the rate screen's pick-lists read without an
    // icon too.
    db().execScript(QStringLiteral("DROP TABLE Ward; DROP TABLE SaleType;"));
    // These reads fail because their tables are gone, which is why they come after the cases that
    // need Ward and SaleType. A trigger would not serve here, since SQLite has none for SELECT.
    // The report reads when OK is pressed; the other two fail while opening, so getting the window
    // is the whole act.
    for (const auto& [label, act] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"ward report", [&] { press(Screens::get<frmWardReport>(), "cmdOK"); }},
             {"ward list", [] { Screens::get<frmWard>(); }},
             {"rate screen's series list", [] { Screens::get<frmDoctorRateSetting>(); }},
         }) {
        SCOPED_TRACE(label);
        // Has to stand before act(), as two of the three boxes appear while the screen is being
        // opened.
        DialogScript boxes;
        act();
        ASSERT_FALSE(boxes.shown.isEmpty());
        EXPECT_TRUE(boxes.shown.last().text.startsWith(QStringLiteral("Error ")));
        EXPECT_EQ(boxes.shown.last().icon, QMessageBox::NoIcon);
        EXPECT_EQ(boxes.shown.last().title, applicationTitle());
        for (const QString& name : Screens::loadedNames()) Screens::close(Screens::find(name));
    }
}

// A master saving a row picked from its list: the row renamed at another desk, a new namesake added,
// is refused in words; the list then offers the row under its name now, and the next save takes it.
TEST_F(ClinicMasterWindowsTest, ARowRenamedElsewhereIsRefusedThenChosenAgainUnderItsNewName) {
    const qint64 fees = incomeAccount(QStringLiteral("Fees"));
    const qint64 acme = saveItemCompany(db(), HeldRow(), QStringLiteral("Acme"));
    struct Case {
        const char* master;
        std::function<QWidget*()> open;
        const char* nameBox;
        const char* list;
        std::vector<const char*> presses;  // to a save; the series master first turns New into Save
        const char* table;                 // where the picked row is, by key and name
        const char* key;
        const char* column;
        qint64 picked;
        // For the service head the picked account's key is in ON1; the other two tables hold it
        // under the key's own name.
        const char* stored;  // the picked row's key the saved row holds, by the saved row's name
    };
    const std::vector<Case> cases = {
        {"series", [] { return Screens::get<frmSeries>(); }, "txtSeriesName", "cboAccountName", {"cmdAdd"}, "Account", "AccountID",
         "AccountName", fees, "SELECT AccountID FROM SaleType WHERE SaleTypeName = ?"},
        {"service head", [] { return Screens::get<frmServicesHead>(); }, "txtServiceName", "cboAccountName", {}, "Account", "AccountID",
         "AccountName", fees, "SELECT ON1 FROM ServiceHead WHERE ServiceHeadName = ?"},
        {"medicine", [] { return Screens::get<frmItems>(); }, "txtItemName", "cboItemCompanyName", {}, "ItemCompany", "ItemCompanyID",
         "ItemCompanyName", acme, "SELECT ItemCompanyID FROM Items WHERE ItemName = ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.master);
        DialogScript boxes;
        QWidget* w = c.open();
        // Only the series master has a press to make here; the other two take a new name as they
        // open.
        for (const char* b : c.presses) press(w, b);
        const QString name = QStringLiteral("Picked by ") + QLatin1String(c.master);
        w->findChild<QLineEdit*>(QLatin1String(c.nameBox))->setText(name);
        auto* list = w->findChild<QComboBox*>(QLatin1String(c.list));
        ASSERT_NE(list, nullptr);
        const QString table = QLatin1String(c.table), key = QLatin1String(c.key), column = QLatin1String(c.column);
        // The three names go into the SQL by position, and the order of the arguments differs
        // between the statements below: column, table, key here, but table, column, key in the
        // UPDATE and table, key, column in the INSERT.
        const QString was = db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(column, table, key), {c.picked}).toString();
        // findText gives -1 when the name is not offered, which clears the choice, so the
        // assertion that follows catches a list that lacks the row.
        list->setCurrentIndex(list->findText(was));
        ASSERT_EQ(list->currentText(), was);
        // Another desk: "<name> (Old)", and a new row of the old name.
        db().exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table, column, key), {was + QStringLiteral(" (Old)"), c.picked});
        // The new row takes the old name under a fresh key. A save that looked the row up by name
        // alone would find this one and store the wrong key without complaint.
        db().exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(table, key, column), {db().nextNumber(table, key), was});
        // With the series master the same cmdAdd that began the entry now saves it.
        const char* saveButton = c.presses.empty() ? "cmdSave" : "cmdAdd";
        press(w, saveButton);
        EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("was deleted or renamed at another desk"))) << boxes.lastText().toStdString();
        // No value for the typed name means the refused save left no row behind.
        EXPECT_FALSE(db().scalar(QString::fromLatin1(c.stored), {name}).isValid());
        // For the account this is "Fees (Old)": the choice has followed the key and not the name
        // first picked.
        EXPECT_EQ(list->currentText(), was + QStringLiteral(" (Old)"));
        press(w, saveButton);
        // Saved without picking or typing again, and the key stored is the picked row's, not the
        // namesake's.
        EXPECT_EQ(db().scalar(QString::fromLatin1(c.stored), {name}).toLongLong(), c.picked);
        // The series and service head cases share the Fees account, so the name is put back;
        // otherwise the second would start from "Fees (Old)".
        db().exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table, column, key), {was, c.picked});
        // After the renaming two rows bear the old name, and the key comparison spares the picked
        // one.
        db().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 <> ?").arg(table, column, key), {was, c.picked});
        w->close();
    }
}

// The doctor-wise rate window saves the doctor picked by his id: an older file's twin as picked; one
// renamed at another desk (a new namesake made) refused in words, then chosen again under his name
// now; a reopened rate whose doctor went meanwhile refused by his id, never his namesake, and the
// list read again chooses no one for the desk.
TEST_F(ClinicMasterWindowsTest, TheDoctorRateWindowSavesTheDoctorPickedByHisId) {
    const QString fees = QStringLiteral("Fees");
    incomeAccount(fees);
    SeriesEntry general;
    general.name = QStringLiteral("General");
    general.account = {0, fees};
    general.opd = general.ipd = true;
    const qint64 series = saveSeries(db(), HeldRow(), general);
    const auto addDoctor = [&](const char* name) {
        DoctorEntry e;
        e.name = QLatin1String(name);
        return saveDoctor(db(), HeldRow(), e);
    };
    const qint64 rao = addDoctor("Dr. Rao");
    const qint64 twin = addDoctor("Dr. Rao 2");
    // Renamed by SQL after being saved under another name, which leaves two doctors called Dr. Rao
    // who differ only by id.
    db().exec(QStringLiteral("UPDATE Account SET AccountName = 'Dr. Rao' WHERE AccountID = ?"), {twin});
    // Gives the doctor's id on the rate with the highest ON1, taken as the one saved last.
    const auto lastRate = [&] { return db().scalar(QStringLiteral("SELECT PartyID FROM PartyRates ORDER BY ON1 DESC LIMIT 1")).toLongLong(); };
    const auto rates = [&] { return count(QStringLiteral("SELECT COUNT(*) FROM PartyRates")); };
    const QString saved = QStringLiteral("Doctor Rate Setting Saved");
    DialogScript boxes;
    auto* w = Screens::get<frmDoctorRateSetting>();
    auto* doctors = w->findChild<QComboBox*>(QStringLiteral("cboAccountName"));
    auto* seriesList = w->findChild<QComboBox*>(QStringLiteral("cboSaleTypeName"));
    ASSERT_NE(doctors, nullptr);
    ASSERT_NE(seriesList, nullptr);
    // Picks by the id held as item data, because the two doctors share a text. The closing
    // assertion therefore shows that some Dr. Rao was chosen, not which one; the saved PartyID
    // tells that.
    const auto pick = [&](qint64 doctor) {
        seriesList->setCurrentIndex(seriesList->findData(series));
        doctors->setCurrentIndex(doctors->findData(doctor));
        ASSERT_EQ(doctors->currentText(), QStringLiteral("Dr. Rao"));
    };
    pick(twin);
    press(w, "cmdSave");
    EXPECT_EQ(boxes.lastText(), saved);
    EXPECT_EQ(lastRate(), twin);
    // Picked before the renaming, so the window still holds him as "Dr. Rao" when the name changes
    // in the database.
    pick(rao);
    db().exec(QStringLiteral("UPDATE Account SET AccountName = 'Dr. Rao (Old)' WHERE AccountID = ?"), {rao});
    const qint64 namesake = addDoctor("Dr. Sen");
    db().exec(QStringLiteral("UPDATE Account SET AccountName = 'Dr. Rao' WHERE AccountID = ?"), {namesake});
    // Counted just before the press, so that a refused save can be shown to have added no rate.
    const qint64 before = rates();
    press(w, "cmdSave");
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("was deleted or renamed at another desk"))) << boxes.lastText().toStdString();
    EXPECT_EQ(rates(), before);
    EXPECT_EQ(doctors->currentText(), QStringLiteral("Dr. Rao (Old)"));
    press(w, "cmdSave");
    EXPECT_EQ(boxes.lastText(), saved);
    // Twin and namesake are both called Dr. Rao by now, yet the rate goes to the doctor first
    // picked.
    EXPECT_EQ(lastRate(), rao);
    // Reopened; Dr. Rao (Old) deleted at another desk meanwhile and a namesake of his made.
    const qint64 held = db().scalar(QStringLiteral("SELECT MAX(ON1) FROM PartyRates")).toLongLong();
    // The namesake takes the name Dr. Rao bears now, so once more two doctors share a text and
    // only the id can tell which one the reopened rate belongs to.
    db().exec(QStringLiteral("UPDATE Account SET AccountName = 'Dr. Rao (Old)' WHERE AccountID = ?"), {namesake});
    // The list is read again before the rate is reopened, so that it offers both doctors of that
    // name.
    w->LoadAllDoctor();
    w->LvEditEntry(held);
    ASSERT_EQ(doctors->currentData().toLongLong(), rao);
    // Removed straight from the table, so the saved rate still carries the id of a doctor who is
    // gone.
    db().exec(QStringLiteral("DELETE FROM Account WHERE AccountID = ?"), {rao});
    w->LoadAllDoctor();
    w->LvEditEntry(held);
    EXPECT_EQ(doctors->currentText(), QStringLiteral("Dr. Rao (Old)"));
    // The text alone would fit the namesake as well, so the id is checked to make sure he has not
    // been put in the place of the deleted doctor.
    EXPECT_NE(doctors->currentData().toLongLong(), namesake);
    press(w, "cmdSave");
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("was deleted or renamed at another desk"))) << boxes.lastText().toStdString();
    // Unlike the renamed doctor, who was offered again, a deleted one leaves nothing chosen, and
    // the user has to pick.
    EXPECT_EQ(doctors->currentIndex(), -1);
    // The refused save left the reopened rate as it was, with the deleted doctor's id.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT PartyID FROM PartyRates WHERE ON1 = ?"), {held}).toLongLong(), rao);
    w->close();
}

} // namespace clinic_master_windows
