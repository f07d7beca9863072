/*
 * Drives the clinic's master, report and import screens through their named controls and then
 * checks the message shown and the rows left in the company database. A test usually seeds rows
 * with the save functions, opens a screen through Screens::get, types or clicks through
 * ScreenDriver, and compares DialogScript's last text and an SQL count. The doctor list tests
 * mostly skip the screen and send workbooks through exportDoctorList and importDoctorList. Within
 * one test the cases share one database and the shared screen instances, so rows saved by an
 * earlier case are still there for the next, and each case closes its screen before another opens.
 */
#include "ClinicFixture.h"
#include "BadWorkbooks.h"
#include "SheetLook.h"
#include "DialogScript.h"
#include "EnterWalk.h"
#include "ScreenDriver.h"

#include "accounts/AccountScreens.h"
#include "clinic/DoctorListFile.h"
#include "clinic/Doctors.h"
#include "clinic/Medicines.h"
#include "clinic/Series.h"
#include "clinic/Wards.h"
#include "CharacterLimit.h"
#include "clinic/frmAdditional.h"
#include "clinic/frmDoctor.h"
#include "clinic/frmDoctorList.h"
#include "clinic/frmDoctorRateSetting.h"
#include "clinic/frmItems.h"
#include "clinic/frmNameMasters.h"
#include "clinic/frmSeries.h"
#include "clinic/frmServicesHead.h"
#include "clinic/frmShortCodes.h"
#include "clinic/frmTest.h"
#include "clinic/frmWardReport.h"
#include "common/EntryBehaviours.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "platform/SheetReader.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"
#include "ui/SystemColours.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <xlsxwriter.h>

#include <tuple>

using namespace vantrel;

namespace {

// Adds two helpers to the clinic fixture, which supplies the database, the temporary home
// directory and the query helpers the tests below call. It keeps no state of its own, so nothing
// has to be reset between tests here.
class ClinicScreensTest : public ClinicFixture {
protected:
    // Looks the button up by object name through the whole widget tree. A missing button ends this
    // helper only, because ASSERT returns from the function it stands in; the calling test records
    // the failure and runs on. QAbstractButton::click() does nothing on a disabled button, so a
    // wrongly disabled button shows up only in the checks that follow.
    void click(QWidget* screen, const char* button) {
        auto* b = screen->findChild<QAbstractButton*>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }
    // A look at the screen; VANTREL_SHOTS keeps the pictures after the test.
    void shoot(QWidget* w) {
        // Without the variable the picture goes to the fixture's home directory. The file takes
        // the screen's object name, so a second shot of the same screen replaces the first.
        const QString dir = qEnvironmentVariable("VANTREL_SHOTS", home.path());
        EXPECT_TRUE(w->grab().save(dir + QLatin1Char('/') + w->objectName() + QStringLiteral(".png")));
    }
};

// The name masters' own texts: the name box's label, the hint under the grid and a find box that
// leaves the grid listing every row.
TEST_F(ClinicScreensTest, NameMastersCarryTheirLabelHintAndFindBox) {
    // Two rows per master let the find box be tested: "zz" occurs in none of these names, so a
    // grid that filtered would show 0 rows instead of 2.
    saveWard(db(), HeldRow(), QStringLiteral("General Ward"));
    saveWard(db(), HeldRow(), QStringLiteral("ICU"));
    saveBed(db(), HeldRow(), QStringLiteral("Bed 1"));
    saveBed(db(), HeldRow(), QStringLiteral("Bed 2"));
    saveItemCompany(db(), HeldRow(), QStringLiteral("Acme Pharma"));
    saveItemCompany(db(), HeldRow(), QStringLiteral("Zen Labs"));
    struct Case {
        // Makes a fresh screen with new instead of asking Screens for the shared one, so the loop
        // below owns the widget and must delete it.
        std::function<QWidget*()> open;
        const char* label;
        const char* hint;
        const char* find;
    };
    const Case cases[] = {
        {[] { return new frmWard; }, "Ward Name", "Double Click on any ward to Update or delete", "Find Ward"},
        {[] { return new frmBed; }, "Bed Name", "Double Click on any Bed to Update or delete", "Find Bed"},
        {[] { return new frmItemCompany; }, "Item Company", "Double Click on any medcine company to Update or delete", "Find Company"},
    };
    for (const Case& c : cases) {
        QWidget* w = c.open();
        SCOPED_TRACE(w->objectName().toStdString());
        QStringList labels;
        // Collects every label at any depth, so the test fixes the wording without fixing which
        // label carries it. The joined list is printed when a text is missing.
        for (QLabel* l : w->findChildren<QLabel*>()) labels << l->text();
        EXPECT_TRUE(labels.contains(QLatin1String(c.label))) << labels.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(labels.contains(QLatin1String(c.find))) << labels.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label4"))->text(), QLatin1String(c.hint));
        auto* find = w->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
        ASSERT_NE(find, nullptr);
        // setText raises textChanged just as typing does, but not textEdited, so a filter hung on
        // the change of text would have run by the next line.
        find->setText(QStringLiteral("zz"));
        EXPECT_EQ(w->findChild<EditGrid*>(QStringLiteral("Grid"))->ItemCount(), 2);
        shoot(w);
        delete w;
    }
}

// The doctor rate screen stands in its two frames; the service heads' Save is green and Delete red.
TEST_F(ClinicScreensTest, RateSettingFramesAndServiceHeadButtonColours) {
    auto* rates = new frmDoctorRateSetting;
    // Each entry holds the frame's object name, its title and its background. The colour is read
    // from the palette's Window role, so a background painted by other means would not satisfy the
    // check.
    const std::tuple<const char*, const char*, QColor> frames[] = {
        {"FraBillSundryInformation", "Setting Info", QColor(33, 121, 158)},
        {"fraDefaultSetting", "Default Settings", QColor(237, 243, 243)}};
    for (const auto& [name, caption, back] : frames) {
        auto* f = rates->findChild<QGroupBox*>(QLatin1String(name));
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->title(), QLatin1String(caption));
        EXPECT_EQ(f->palette().color(QPalette::Window), back) << name;
    }
    // The header band holds the title and the close button; the panel the inputs and the list.
    auto* band = rates->findChild<QGroupBox*>(QStringLiteral("FraBillSundryInformation"));
    // Looking the control up from the frame instead of from the screen is what proves its place:
    // findChild returns null for a control that exists on the screen but sits outside this frame.
    EXPECT_EQ(band->findChild<QLabel*>(QStringLiteral("lblHeader"))->text(), QStringLiteral("DOCTOR WISE RATE SETTING"));
    EXPECT_NE(band->findChild<QWidget*>(QStringLiteral("cmdClose")), nullptr);
    auto* panel = rates->findChild<QGroupBox*>(QStringLiteral("fraDefaultSetting"));
    for (const char* name : {"cboSaleTypeName", "cboAccountName", "txtCost", "txtShareAmt", "cmdSave", "LV1"})
        EXPECT_NE(panel->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    delete rates;

    auto* heads = new frmServicesHead;
    // BackColor gives the colour as a number, so the expected QColor is passed through qColorToOle
    // first and both sides are compared in the same form.
    EXPECT_EQ(heads->findChild<FaceButton*>(QStringLiteral("cmdSave"))->BackColor(), qColorToOle(QColor(0, 128, 0)));
    EXPECT_EQ(heads->findChild<FaceButton*>(QStringLiteral("cmdDelete"))->BackColor(), qColorToOle(QColor(192, 0, 0)));
    delete heads;
}

// One master screen driven as a user drives it: buttons pressed first, boxes typed into, then save.
struct ScreenCase {
    // Names the case in the failure trace, and the loop also compares it to choose which screens
    // are pictured, so renaming "doctor" or "ward" drops their picture.
    const char* label;
    std::function<QWidget*()> open;
    // The series and test masters open on a "new" button, so their cases press cmdAdd here to
    // begin an entry and name the same button again as the save. The other cases leave this empty.
    std::vector<const char*> first;                      // buttons pressed before typing
    std::vector<std::pair<const char*, const char*>> typed;
    const char* save;
    const char* message;                                 // the box the save ends with
    // Must give exactly 1 after the save: 0 means the row or one of its values was not stored, 2
    // that it was stored twice. The values stand in the WHERE clause, so one count checks the row
    // and its fields together.
    const char* check;                                   // counts the saved row
};

// Runs one case for each master screen, all against the same database. A new master needs a row in
// the table below and, if it proposes entries from other tables, a seed row above it.
TEST_F(ClinicScreensTest, EveryMasterScreenSavesARowTypedIntoItsNamedControls) {
    // These rows feed the pick-lists nobody touches in the cases: the medicine case expects
    // company Acme, and the doctor rate case expects series General, without choosing either. Both
    // must therefore exist before the screens open.
    saveItemCompany(db(), HeldRow(), QStringLiteral("Acme"));
    saveSeries(db(), HeldRow(), SeriesEntry{QStringLiteral("General"), {}, QStringLiteral("100"), true, true});
    DoctorEntry rao;
    rao.name = QStringLiteral("Dr. Rao");
    saveDoctor(db(), HeldRow(), rao);
    // The order counts. Zen Labs, Dr. O'Neil and the Review series are already stored when the
    // medicine and doctor rate screens open, so those two cases also show that the extra rows do
    // not change the proposed company and series. Tests and medicines share the Items table and
    // are told apart by DivisionID, 2 and 1. The apostrophe in Dr. O'Neil is doubled only in the
    // SQL text, not in what is typed.
    const std::vector<ScreenCase> cases = {
        {"ward", [] { return Screens::get<frmWard>(); }, {}, {{"txtWardName", "General Ward"}}, "cmdNew", "New Ward has been Added",
         "SELECT COUNT(*) FROM Ward WHERE WardName = 'General Ward'"},
        {"bed", [] { return Screens::get<frmBed>(); }, {}, {{"txtBedName", "B-12"}}, "cmdNew", "New Bed has been Added",
         "SELECT COUNT(*) FROM Bed WHERE BedName = 'B-12'"},
        {"company", [] { return Screens::get<frmItemCompany>(); }, {}, {{"txtItemCompanyName", "Zen Labs"}}, "cmdNew",
         "New ItemCompany has been Added", "SELECT COUNT(*) FROM ItemCompany WHERE ItemCompanyName = 'Zen Labs'"},
        {"doctor", [] { return Screens::get<frmDoctor>(); }, {},
         {{"txtDoctorName", "Dr. O'Neil"}, {"txtDegree", "MS"}, {"txtCity", "Pune"}, {"txtCommissionRate", "12.5"}}, "cmdSave",
         "Doctor has been Added", "SELECT COUNT(*) FROM Account WHERE AccountName = 'Dr. O''Neil' AND AccountsGroupID = 55 AND InterestRate = 12.5"},
        {"series", [] { return Screens::get<frmSeries>(); }, {"cmdAdd"}, {{"txtSeriesName", "Review"}, {"txtCharges", "150.5"}}, "cmdAdd",
         "New Series has been Added", "SELECT COUNT(*) FROM SaleType WHERE SaleTypeName = 'Review' AND ON1 = 150.5 AND OT1 = 'Both'"},
        {"test", [] { return Screens::get<frmTest>(); }, {"cmdAdd"}, {{"txtTestName", "CBC"}, {"txtOrderNo", "3"}, {"txtCost", "250"}},
         "cmdAdd", "New Item has been Added", "SELECT COUNT(*) FROM Items WHERE ItemName = 'CBC' AND DivisionID = 2 AND SalePrice = 250"},
        {"service head", [] { return Screens::get<frmServicesHead>(); }, {}, {{"txtServiceName", "Dressing"}, {"txtCharges", "80"}},
         "cmdSave", "New Service has been Added", "SELECT COUNT(*) FROM ServiceHead WHERE ServiceHeadName = 'Dressing' AND Price = 80"},
        {"short code", [] { return Screens::get<frmShortCodes>(); }, {}, {{"txtCode", "bd"}, {"txtDescriptions", "Twice a day"}},
         "cmdSave", "New Code has been Added", "SELECT COUNT(*) FROM Pack WHERE PackName = 'bd' AND OM1 = 'Twice a day'"},
        {"medicine", [] { return Screens::get<frmItems>(); }, {},
         {{"txtItemName", "Paracetamol"}, {"txtMorning", "1"}, {"txtEvening", "1"}, {"txtDuration", "5"}}, "cmdSave",
         "Medicine Master has been Added",
         "SELECT COUNT(*) FROM Items WHERE ItemName = 'Paracetamol' AND DivisionID = 1 AND ItemCompanyName = 'Acme' AND LabourRate = 1"
         " AND RDFRate = 5"},
        {"doctor rate", [] { return Screens::get<frmDoctorRateSetting>(); }, {}, {{"txtCost", "400"}, {"txtShareAmt", "100"}}, "cmdSave",
         "Doctor Rate Setting Saved", "SELECT COUNT(*) FROM PartyRates r JOIN Account a ON a.AccountID = r.PartyID AND a.AccountName = r.PartyName"
         " WHERE r.SpecialRate = 400 AND r.ON2 = 100 AND r.ItemCOmpanyName = 'General'"},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Made anew for each case and before the screen opens, so lastText cannot return a message
        // left over from the case before.
        DialogScript boxes;
        QWidget* w = c.open();
        ScreenDriver drive(w);
        ASSERT_TRUE(drive.active());
        for (const char* b : c.first) click(w, b);
        // Typing needs an active window, hence the check on drive above. The assertion stops the
        // test at the first box that cannot be typed into, before a half-filled entry is saved.
        for (const auto& [box, text] : c.typed) ASSERT_TRUE(drive.type(QLatin1String(box), QString::fromUtf8(text)));
        click(w, c.save);
        EXPECT_EQ(boxes.lastText(), QLatin1String(c.message));
        EXPECT_EQ(count(QLatin1String(c.check)), 1);
        if (QLatin1String(c.label) == QLatin1String("doctor") || QLatin1String(c.label) == QLatin1String("ward")) shoot(w);
        // Closing ends this case's entry; the screens come from Screens::get, so they are closed
        // and not deleted here.
        w->close();
    }
}

// A document's "add new" opens a master that another use left on a row for editing: the master
// starts a new entry, the save adds a row and says so, and the row it held keeps its name. A master
// holding typing asks first; No leaves it as it stands.
TEST_F(ClinicScreensTest, AddNewFromADocumentAddsWhateverRowTheMasterHeld) {
    // openMaster below is given a master's name as text instead of its type, so the clinic screens
    // are registered before any case runs.
    registerClinicScreens();
    // The call is made for the account row it adds; the id it returns is not needed, because the
    // cases below name their account by text in a RowPick with id 0.
    const qint64 income = incomeAccount();
    Q_UNUSED(income);
    struct Case {
        const char* label;
        // Saves a row called "Old Name" straight to the database and then loads it into the shared
        // screen, so the master is in edit mode when the document asks for a new entry.
        std::function<void()> loadForEdit;  // the master open on its old row
        const char* master;
        const char* nameBox;
        const char* save;
        const char* added;
        const char* names;  // counts the rows of a name (bound)
    };
    // Five masters go through the same steps with the same two names. The names do not collide
    // between cases, because each case counts in a different table.
    const Case cases[] = {
        {"doctor", [this] { Screens::get<frmDoctor>()->LoadDoctorForEdit(saveDoctor(db(), HeldRow(), DoctorEntry{QStringLiteral("Old Name")})); },
         "frmDoctor", "txtDoctorName", "cmdSave", "Doctor has been Added", "SELECT COUNT(*) FROM Account WHERE AccountName = ?"},
        {"ward", [this] { Screens::get<frmWard>()->LoadWardForEdit(saveWard(db(), HeldRow(), QStringLiteral("Old Name"))); }, "frmWard",
         "txtWardName", "cmdNew", "New Ward has been Added", "SELECT COUNT(*) FROM Ward WHERE WardName = ?"},
        {"bed", [this] { Screens::get<frmBed>()->LoadBedForEdit(saveBed(db(), HeldRow(), QStringLiteral("Old Name"))); }, "frmBed",
         "txtBedName", "cmdNew", "New Bed has been Added", "SELECT COUNT(*) FROM Bed WHERE BedName = ?"},
        {"service head",
         [this] {
             Screens::get<frmServicesHead>()->LoadServiceHeadForEdit(
                 saveServiceHead(db(), HeldRow(), QStringLiteral("Old Name"), RowPick{0, QStringLiteral("OPD Income")}, QStringLiteral("80")));
         },
         "frmServicesHead", "txtServiceName", "cmdSave", "New Service has been Added", "SELECT COUNT(*) FROM ServiceHead WHERE ServiceHeadName = ?"},
        {"series",
         [this] {
             Screens::get<frmSeries>()->LoadSeriesForEdit(
                 saveSeries(db(), HeldRow(), SeriesEntry{QStringLiteral("Old Name"), RowPick{0, QStringLiteral("OPD Income")}, QStringLiteral("100"), true, true}));
         },
         "frmSeries", "txtSeriesName", "cmdAdd", "New Series has been Added", "SELECT COUNT(*) FROM SaleType WHERE SaleTypeName = ?"},
    };
    QWidget opener;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DialogScript boxes;
        // Has to run before openMaster: the point is that openMaster meets a master still holding
        // a row, and on a freshly opened one the check would prove nothing.
        c.loadForEdit();
        QWidget* w = openMaster(&opener, QLatin1String(c.master), QStringLiteral("OPD"));
        ASSERT_TRUE(w);
        // A row that was only loaded and not typed over counts as nothing to lose, so the master
        // moves to a new entry without asking. The box list is checked while still empty, before
        // any answer is queued.
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(w->findChild<QLineEdit*>(QLatin1String(c.nameBox))->text(), QString());
        ScreenDriver drive(w);
        ASSERT_TRUE(drive.type(QLatin1String(c.nameBox), QStringLiteral("New Name")));
        // Typing held: the desk is asked, and No keeps it.
        boxes.answer(QMessageBox::No);
        // Second request, now with "New Name" typed and unsaved. After No the text must still be
        // there, and the save below works on that same entry.
        openMaster(&opener, QLatin1String(c.master), QStringLiteral("OPD"));
        EXPECT_EQ(boxes.lastText(), QStringLiteral("Do You Want to Cancel Entry?"));
        EXPECT_EQ(w->findChild<QLineEdit*>(QLatin1String(c.nameBox))->text(), QStringLiteral("New Name"));
        click(w, c.save);
        EXPECT_EQ(boxes.lastText(), QLatin1String(c.added));
        // The two counts tell an insert from an update. Had the save written over the loaded row,
        // "Old Name" would count 0 and "New Name" 1; an added row leaves both at 1, whatever the
        // message said.
        EXPECT_EQ(count(QLatin1String(c.names), {QStringLiteral("Old Name")}), 1);
        EXPECT_EQ(count(QLatin1String(c.names), {QStringLiteral("New Name")}), 1);
        w->close();
    }
}

// Each master's Enter order, walked from its first box to its save button, then saved with Enter.
TEST_F(ClinicScreensTest, EnterWalksEachMastersBoxesToItsSaveButtonAndSaves) {
    // Seeds accounts, a company, a series and a doctor so that the pick-lists met on the walks
    // have entries to propose; several walks pass those lists without naming a choice.
    incomeAccount();
    saveItemCompany(db(), HeldRow(), QStringLiteral("Acme"));
    saveSeries(db(), HeldRow(), SeriesEntry{QStringLiteral("General"), {}, QStringLiteral("100"), true, true});
    DoctorEntry rao;
    rao.name = QStringLiteral("Dr. Rao");
    saveDoctor(db(), HeldRow(), rao);
    // Each walk gives a label, the screen, a button to press first or nullptr, the boxes in the
    // order Enter must visit them, the save button and the closing message. An empty text means
    // the box is passed with nothing typed. The box order is the thing under test, so a changed
    // tab order on a screen needs the same change here. In the medicine walk txtNoon comes after
    // txtEvening, since it holds the night dose.
    const std::vector<ScreenWalk> walks = {
        {"series", [] { return Screens::get<frmSeries>(); }, "cmdAdd",
         {{"txtSeriesName", "Review"}, {"cboAccountName", ""}, {"txtCharges", "150.5"}}, "cmdAdd", "New Series has been Added"},
        {"doctor", [] { return Screens::get<frmDoctor>(); }, nullptr,
         {{"txtDoctorName", "Dr. Walk"}, {"txtDegree", "MD"}, {"txtAddress", "12 MG Road"}, {"txtAddress2", ""}, {"txtCity", "Pune"},
          {"txtEmail", ""}, {"txtContactNo", "98220"}, {"txtCommissionRate", "10"}},
         "cmdSave", "Doctor has been Added"},
        {"service head", [] { return Screens::get<frmServicesHead>(); }, nullptr,
         {{"txtServiceName", "Dressing"}, {"cboAccountName", ""}, {"txtCharges", "80"}}, "cmdSave", "New Service has been Added"},
        {"medicine", [] { return Screens::get<frmItems>(); }, nullptr,
         {{"txtItemName", "Paracetamol"}, {"txtSaltName", ""}, {"cboMedicineType", "Tablet"}, {"cboItemCompanyName", ""},
          {"txtMorning", "1"}, {"txtAfternoon", "0"}, {"txtEvening", "1"}, {"txtNoon", "0"}, {"cboDosageRemarks", ""},
          {"txtDuration", "5"}, {"txtDisease", "Fever"}},
         "cmdSave", "Medicine Master has been Added"},
        {"ward", [] { return Screens::get<frmWard>(); }, nullptr, {{"txtWardName", "East"}}, "cmdNew", "New Ward has been Added"},
        {"bed", [] { return Screens::get<frmBed>(); }, nullptr, {{"txtBedName", "B-1"}}, "cmdNew", "New Bed has been Added"},
        {"medicine company", [] { return Screens::get<frmItemCompany>(); }, nullptr, {{"txtItemCompanyName", "Zen Labs"}}, "cmdNew",
         "New ItemCompany has been Added"},
        {"test", [] { return Screens::get<frmTest>(); }, "cmdAdd", {{"txtTestName", "CBC"}, {"txtOrderNo", "1"}, {"txtCost", "250"}},
         "cmdAdd", "New Item has been Added"},
        {"short code", [] { return Screens::get<frmShortCodes>(); }, nullptr, {{"txtCode", "FEV"}, {"txtDescriptions", "Fever"}},
         "cmdSave", "New Code has been Added"},
        {"doctor rate", [] { return Screens::get<frmDoctorRateSetting>(); }, nullptr,
         {{"cboSaleTypeName", ""}, {"cboAccountName", ""}, {"txtCost", "400"}, {"txtShareAmt", "100"}}, "cmdSave",
         "Doctor Rate Setting Saved"},
    };
    expectEachWalkSaves(walks);
}

// A new company's series and service masters propose one of the clinic's own income accounts, and
// its options ask before a slip is previewed and keep quick entries to cash and bank.
TEST_F(ClinicScreensTest, ANewCompanyProposesTheClinicsIncomeAndAsksBeforeItsSlip) {
    // The casts are needed because a braced list must have one element type, and the two calls
    // return different screen classes. Nothing is seeded here, so the proposed account can only
    // come from the rows a new company starts with.
    for (QWidget* master : {static_cast<QWidget*>(Screens::get<frmSeries>()), static_cast<QWidget*>(Screens::get<frmServicesHead>())}) {
        SCOPED_TRACE(master->objectName().toStdString());
        EXPECT_EQ(master->findChild<QComboBox*>(QStringLiteral("cboAccountName"))->currentText(), QStringLiteral("IPD Charges"));
        master->close();
    }
    // Shows that account 990 exists in a new company under a different name, so the "IPD Charges"
    // proposal above is not simply that row.
    EXPECT_EQ(text(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = 990")), QStringLiteral("Party Interest Received"));
    // Joins both options into one text so a single comparison covers them. In SQL a null in either
    // column makes the whole result null, so a missing setting fails the check too.
    EXPECT_EQ(text(QStringLiteral("SELECT AskForBillPrinting || '|' || AllowRestrictedEntries FROM Options")),
              QStringLiteral("Ask then Preview|Y"));
}

// The rate screen by keys: each pick-list drops open as it takes the focus, Enter takes its entry
// and moves on, and the charges are the box's leading number.
TEST_F(ClinicScreensTest, DoctorRateScreenDropsItsListsAndTakesTheChargesLeadingNumber) {
    incomeAccount();
    saveSeries(db(), HeldRow(), SeriesEntry{QStringLiteral("General"), {}, QStringLiteral("100"), true, true});
    DoctorEntry rao;
    rao.name = QStringLiteral("Dr. Rao");
    // The id is kept to tie the saved rate to this doctor in the final query, instead of accepting
    // a rate stored for some other party.
    const qint64 doctorId = saveDoctor(db(), HeldRow(), rao);
    DialogScript boxes;
    auto* w = Screens::get<frmDoctorRateSetting>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("DOCTOR RATE SETTING"));
    for (const char* name : {"cboSaleTypeName", "cboAccountName"}) {
        SCOPED_TRACE(name);
        auto* list = w->findChild<QComboBox*>(QLatin1String(name));
        ASSERT_TRUE(d.focus(QLatin1String(name)));
        // The list opens and closes through the event loop, so its state is polled with qWaitFor;
        // checking straight after the focus call could look too early. The opening is an assertion
        // because the Enter that follows would otherwise reach the closed combo box instead of the
        // list.
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->view()->isVisible(); }));
        d.press(Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !list->view()->isVisible(); }));
    }
    // No focus call is made here. The Enter that closed the second list must itself have moved on
    // to the charges box, and each later Enter must reach the next stop by its own.
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtCost")));
    // Sent to whatever holds the focus, so the text lands in the right box only because of the
    // wait above. "150abc" is to be stored as 150 and "40 Rs" below as 40: the number in front
    // counts and the rest is dropped. The doctor import is stricter and refuses such a text.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("150abc"));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtShareAmt")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("40 Rs"));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cmdSave")));
    d.press(Qt::Key_Return);
    // The save runs from a key press, so its message is awaited before the table is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.lastText() == QStringLiteral("Doctor Rate Setting Saved"); })) << boxes.lastText().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PartyRates WHERE PartyID = ? AND ItemCOmpanyName = 'General' AND SpecialRate = 150"
                                   " AND ON2 = 40"),
                    {doctorId}),
              1);
    w->close();
}

TEST_F(ClinicScreensTest, WardScreenRefusesADuplicateOpensARowAndRenamesIt) {
    DialogScript boxes;
    int refreshed = 0;
    QObject admission;
    // Stands in for the admission screen: it listens under the tag the ward master is given below
    // and counts how often it is told to refresh.
    MasterRefresh::listen(QStringLiteral("PatientReg"), &admission, [&] { ++refreshed; });
    // Saved past the screen. The total of 1 at the end therefore covers only what the ward screen
    // itself does: one refused save, one rename and the close.
    const qint64 id = saveWard(db(), HeldRow(), QStringLiteral("General"));
    auto* w = Screens::get<frmWard>();
    w->setEntryFocus(QStringLiteral("PatientReg"));
    ScreenDriver drive(w);
    ASSERT_TRUE(drive.active());
    // Differs from the stored "General" only in case and must still be refused, so the duplicate
    // check ignores case.
    ASSERT_TRUE(drive.type(QStringLiteral("txtWardName"), QStringLiteral("GENERAL")));
    click(w, "cmdNew");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Ward Name Already Exits"));
    EXPECT_TRUE(drive.waitForFocus(QStringLiteral("txtWardName")));
    auto* grid = w->findChild<EditGrid*>(QStringLiteral("Grid"));
    // Still one row after the refusal, so nothing was added. It also makes row 0 the ward saved
    // above, the one opened next.
    ASSERT_EQ(grid->Rows(), 1);
    // DblClick carries no row of its own, so the current row has to be set before the signal is
    // raised.
    grid->setRow(0);
    emit grid->DblClick();
    // The save button doubles as Update while a row is open; its caption and the enabled Delete
    // are how the test sees that the screen is in edit mode.
    EXPECT_EQ(w->findChild<QAbstractButton*>(QStringLiteral("cmdNew"))->text(), QStringLiteral("&Update"));
    EXPECT_TRUE(w->findChild<QAbstractButton*>(QStringLiteral("cmdDelete"))->isEnabled());
    auto* name = w->findChild<QLineEdit*>(QStringLiteral("txtWardName"));
    name->setText(QStringLiteral("General (Male)"));
    drive.focus(QStringLiteral("txtWardName"));
    drive.press(Qt::Key_Return);  // Enter moves on to the save button
    EXPECT_TRUE(drive.waitForFocus(QStringLiteral("cmdNew")));
    click(w, "cmdNew");
    // Reads by the original id and then counts the table, so a rename done by adding a second
    // ward, or by deleting and adding again, would be caught.
    EXPECT_EQ(text(QStringLiteral("SELECT WardName FROM Ward WHERE WardID = ?"), {id}), QStringLiteral("General (Male)"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ward")), 1);
    w->close();
    EXPECT_EQ(refreshed, 1);
}

// A name master opens a grid row for modify; the ward and bed masters put the focus in the name,
// the company master leaves it where it was.
TEST_F(ClinicScreensTest, NameMastersOpenAGridRowWithTheFocusWhereEachSays) {
    saveWard(db(), HeldRow(), QStringLiteral("General"));
    saveBed(db(), HeldRow(), QStringLiteral("B-1"));
    saveItemCompany(db(), HeldRow(), QStringLiteral("Acme"));
    // Lists the three name masters with the box expected to hold the focus after the double-click.
    // For the company master that is txtSearch, the box the test puts the focus in beforehand.
    const struct {
        std::function<QWidget*()> open;
        const char* name;
        const char* focus;  // where the focus is after the double-click
    } cases[] = {
        {[] { return Screens::get<frmWard>(); }, "txtWardName", "txtWardName"},
        {[] { return Screens::get<frmBed>(); }, "txtBedName", "txtBedName"},
        {[] { return Screens::get<frmItemCompany>(); }, "txtItemCompanyName", "txtSearch"},
    };
    for (const auto& c : cases) {
        QWidget* w = c.open();
        SCOPED_TRACE(w->objectName().toStdString());
        ScreenDriver drive(w);
        ASSERT_TRUE(drive.active());
        // Starts every case from the find box, so a move into the name box is a real move and
        // "left where it was" has a known place.
        ASSERT_TRUE(drive.focus(QStringLiteral("txtSearch")));
        auto* grid = w->findChild<EditGrid*>(QStringLiteral("Grid"));
        ASSERT_EQ(grid->Rows(), 1);
        grid->setRow(0);
        emit grid->DblClick();
        EXPECT_EQ(w->findChild<QAbstractButton*>(QStringLiteral("cmdNew"))->text(), QStringLiteral("&Update"));
        EXPECT_NE(shownText(w, c.name), QString());
        EXPECT_TRUE(drive.waitForFocus(QLatin1String(c.focus))) << drive.focused().toStdString();
        Screens::close(w);
    }
}

// The series master opens with "&New" taking the keyboard (Update and Delete disabled).
TEST_F(ClinicScreensTest, SeriesMasterOpensOnNew) {
    auto* w = Screens::get<frmSeries>();
    ScreenDriver drive(w);
    ASSERT_TRUE(drive.active());
    // Waits for the focus instead of reading it once, since a screen may hand it over only after
    // it has been activated. The box actually focused is printed on failure.
    EXPECT_TRUE(drive.waitForFocus(QStringLiteral("cmdAdd"))) << drive.focused().toStdString();
    EXPECT_EQ(w->findChild<QAbstractButton*>(QStringLiteral("cmdAdd"))->text(), QStringLiteral("&New"));
    for (const char* b : {"cmdUpdate", "cmdDelete"}) EXPECT_FALSE(w->findChild<QAbstractButton*>(QLatin1String(b))->isEnabled()) << b;
    Screens::close(w);
}

// The test master: Enter in the name box checks the name in either mode (an opened test's own name
// counts), and Update empties the name, cost and order number boxes.
TEST_F(ClinicScreensTest, TestMasterChecksTheNameOnEnterInEitherModeAndUpdateEmptiesItsBoxes) {
    saveTest(db(), HeldRow(), QStringLiteral("CBC"), QStringLiteral("4"), QStringLiteral("250"));
    DialogScript boxes;
    auto* w = Screens::get<frmTest>();
    ScreenDriver drive(w);
    ASSERT_TRUE(drive.active());
    auto* list = w->findChild<QTreeWidget*>(QStringLiteral("Lvw1"));
    ASSERT_EQ(list->topLevelItemCount(), 1);
    list->setCurrentItem(list->topLevelItem(0));
    // Raises the tree's signal directly, without a mouse event. The current item is set first, so
    // a handler that looks at the current item and one that uses the argument both find the same
    // test.
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    EXPECT_TRUE(drive.waitForFocus(QStringLiteral("txtTestName")));
    // The opened test still bears its own name, CBC, and the check does not leave out the row
    // being edited, so Enter reports a duplicate and keeps the focus in the name box.
    drive.press(Qt::Key_Return);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Test already Exits"));
    EXPECT_TRUE(drive.waitForFocus(QStringLiteral("txtTestName")));

    w->findChild<QLineEdit*>(QStringLiteral("txtTestName"))->setText(QStringLiteral("CBC (full)"));
    w->findChild<QLineEdit*>(QStringLiteral("txtOrderNo"))->setText(QStringLiteral("7"));
    click(w, "cmdUpdate");
    // The update ends with the same "Added" wording a new test might get, so the message alone
    // does not tell the two apart; the row read next does.
    EXPECT_EQ(boxes.lastText(), QStringLiteral("New Test has been Added"));
    // The order number typed as 7 comes back as "7.0" because SQLite writes a real value with its
    // decimal part when it is joined into a text.
    EXPECT_EQ(text(QStringLiteral("SELECT ItemName || '|' || ON1 FROM Items WHERE DivisionID = 2")), QStringLiteral("CBC (full)|7.0"));
    for (const char* box : {"txtTestName", "txtOrderNo", "txtCost"}) EXPECT_EQ(shownText(w, box), QString()) << box;
    Screens::close(w);
}

TEST_F(ClinicScreensTest, DoctorListExportTitleIsTheOpenCompanysName) {
    DialogScript boxes;
    saveDoctor(db(), HeldRow(), DoctorEntry{QStringLiteral("Dr. Rao")});
    // Gives the company row a name different from the session's, so the title found in the sheet
    // shows which of the two was used.
    db().exec(QStringLiteral("UPDATE Company SET CompanyName = 'Name In The Company Row'"));
    // Session is shared by all tests in the process. The old name is kept here and put back right
    // after the export, ahead of the checks, so a failing check cannot leave the changed name
    // behind.
    const QString before = Session.CurrentCompanyName;
    Session.CurrentCompanyName = QStringLiteral("Sunrise Clinic");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("doctors.xlsx"));
    {
        frmDoctorList screen;
        screen.exportTo(file);
    }
    Session.CurrentCompanyName = before;
    const Sheet sheet = readFirstSheet(file);
    QStringList row1;
    // Rows and columns are counted from 0 here, so this is the sheet's first row, columns A to D.
    // The title may stand in any of the four.
    for (int c = 0; c < 4; ++c) row1 << sheet.text(0, c);
    EXPECT_TRUE(row1.contains(QStringLiteral("Sunrise Clinic"))) << row1.join(QLatin1Char('|')).toStdString();
}

TEST_F(ClinicScreensTest, DoctorListExportImportsBackIntoAnEmptyCompany) {
    DialogScript boxes;
    DoctorEntry a;
    // The names and addresses carry an apostrophe, a comma, a percent sign and double quotes,
    // characters that are easily lost or misread in SQL or in a file. Doctor b leaves most fields
    // empty, which covers the empty-text rule below.
    a.name = QStringLiteral("Dr. O'Brien");
    a.degree = QStringLiteral("MD");
    a.address = QStringLiteral("12, MG Road");
    a.city = QStringLiteral("Pune");
    a.email = QStringLiteral("ob@example.com");
    a.contactNo = QStringLiteral("98220 11111");
    a.commission = QStringLiteral("12.5");
    DoctorEntry b;
    b.name = QStringLiteral("Dr. 100% Sen");
    b.address2 = QStringLiteral("Near \"Clock\" Tower");
    saveDoctor(db(), HeldRow(), a);
    saveDoctor(db(), HeldRow(), b);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("doctors.xlsx"));
    exportDoctorList(doctorRows(db()), QStringLiteral("Clinic"), file);
    // Read before the delete further down; this copy is the only record of what the import has to
    // bring back.
    const std::vector<DoctorRow> before = doctorRows(db());
    ASSERT_EQ(before.size(), 2u);
    // An empty box, and an empty cell, are stored as empty texts, never as nulls.
    const QString nullTexts = QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountsGroupID = 55 AND (OM1 IS NULL OR address IS NULL OR Address2 IS NULL"
                                     " OR city IS NULL OR email IS NULL OR phone IS NULL)");
    EXPECT_EQ(count(nullTexts), 0);
    // Clears only the doctors' account group. Without it both names would already be in use and
    // the import would refuse them.
    db().exec(QStringLiteral("DELETE FROM Account WHERE AccountsGroupID = 55"));
    // The proposed count is the sheet's last used row: two doctors under three rows of headings.
    EXPECT_EQ(usedSheetRows(file), 5);
    {
        // The screen proposes it for the file picked in its chooser.
        frmDoctorList screen;
        // The path is queued before the click, because the chooser opens during the click and
        // takes its answer then.
        boxes.type(file);
        screen.findChild<QAbstractButton*>(QStringLiteral("cmdSelectExcelFile"))->click();
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Select Only Excel File"));
        EXPECT_EQ(screen.findChild<QLineEdit*>(QStringLiteral("txtPath"))->text(), file);
        EXPECT_EQ(screen.findChild<QLineEdit*>(QStringLiteral("txtNoofRecords"))->text(), QStringLiteral("5"));
    }
    const DoctorImportResult r = importDoctorList(db(), file, usedSheetRows(file));
    EXPECT_EQ(r.imported, 2);
    EXPECT_TRUE(r.refused.isEmpty()) << r.refused.join(QLatin1Char('|')).toStdString();
    const std::vector<DoctorRow> after = doctorRows(db());
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(count(nullTexts), 0);
    // Pairs the two lists by position, so the comparison depends on doctorRows returning both in
    // the same order. The size check above keeps the index within both lists.
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(before[i].name.toStdString());
        EXPECT_EQ(after[i].name, before[i].name);
        EXPECT_EQ(after[i].degree, before[i].degree);
        EXPECT_EQ(after[i].address, before[i].address);
        EXPECT_EQ(after[i].address2, before[i].address2);
        EXPECT_EQ(after[i].city, before[i].city);
        EXPECT_EQ(after[i].email, before[i].email);
        EXPECT_EQ(after[i].contactNo, before[i].contactNo);
        EXPECT_DOUBLE_EQ(after[i].commission, before[i].commission);
    }
}

TEST_F(ClinicScreensTest, DoctorImportWritesTheGoodRowsAndNamesEachRefusedOne) {
    // The export writes the first doctor on sheet row 4, below three heading rows, so rows[i]
    // lands on row i + 4: rows[1] on row 5 and rows[3] on row 7, the numbers the refusals must
    // name.
    std::vector<DoctorRow> rows(5);
    rows[0].name = QStringLiteral("Dr. A");
    rows[1].name = QString();  // row 5: no name
    rows[1].city = QStringLiteral("Pune");
    rows[2].name = QStringLiteral("Dr. B");
    rows[3].name = QStringLiteral("dr. a");  // row 7: repeats row 4
    rows[4].name = QStringLiteral("Dr. C");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("mixed.xlsx"));
    exportDoctorList(rows, QStringLiteral("Clinic"), file);
    // A count short of the sheet reads only down to its row; row 4 is always read.
    EXPECT_EQ(importDoctorList(db(), file, 1).imported, 1);
    // Removes the Dr. A just imported; otherwise row 4 would be refused as a duplicate in the full
    // run.
    db().exec(QStringLiteral("DELETE FROM Account WHERE AccountsGroupID = 55"));
    // 5000 goes far past the last used row, 8. The blank rows beyond it are neither imported nor
    // reported: 3 imported and 2 refused account for all five.
    const DoctorImportResult r = importDoctorList(db(), file, 5000);
    EXPECT_EQ(r.imported, 3);
    // A refusal stops only its own row, since Dr. B and Dr. C after the bad rows still go in. "dr.
    // a" is compared with a doctor imported moments earlier in the same run, again ignoring case.
    EXPECT_EQ(r.refused, (QStringList{QStringLiteral("Row 5: Doctor Name is empty"), QStringLiteral("Row 7: Account already Exits: dr. a")}));
    QStringList names;
    for (const DoctorRow& d : doctorRows(db())) names << d.name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("Dr. A"), QStringLiteral("Dr. B"), QStringLiteral("Dr. C")}));
}

TEST_F(ClinicScreensTest, DoctorImportTakesAFormulaCellByItsValue) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("formula.xlsx"));
    lxw_workbook* book = workbook_new(QFile::encodeName(file).constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    // The library counts rows and columns from 0, so row 3, column 1 is cell B4, the first
    // doctor's name, and column 8 is I, the commission.
    worksheet_write_string(sheet, 3, 1, "Dr. Formula", nullptr);
    // Stores the formula together with its result, 12.5, as a spreadsheet program does when it
    // saves. The import has to take that stored result and not the text "=5*2.5".
    worksheet_write_formula_num(sheet, 3, 8, "=5*2.5", nullptr, 12.5);
    worksheet_write_string(sheet, 4, 1, "Dr. Typed", nullptr);
    worksheet_write_number(sheet, 4, 8, 7, nullptr);
    // The file is written only on close, so this has to come before anything reads it; the handle
    // must not be used afterwards.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    const DoctorImportResult r = importDoctorList(db(), file, usedSheetRows(file));
    EXPECT_EQ(r.imported, 2);
    EXPECT_TRUE(r.refused.isEmpty()) << r.refused.join(QLatin1Char('|')).toStdString();
    const std::vector<DoctorRow> doctors = doctorRows(db());
    ASSERT_EQ(doctors.size(), 2u);
    EXPECT_EQ(doctors[0].name, QStringLiteral("Dr. Formula"));
    EXPECT_DOUBLE_EQ(doctors[0].commission, 12.5);
    EXPECT_DOUBLE_EQ(doctors[1].commission, 7);
}

TEST_F(ClinicScreensTest, DoctorImportRefusesBadWorkbooksWithAMessageAndWritesNothing) {
    QTemporaryDir dir;
    DoctorEntry known;
    known.name = QStringLiteral("Dr. Rao");
    // Puts Dr. Rao in the accounts first, so the "dr. rao" workbook below meets an existing name,
    // and so the unchanged account count has a real row to protect.
    saveDoctor(db(), HeldRow(), known);
    std::vector<badbooks::Bad> cases = badbooks::unreadableWorkbooks(dir.path(), QStringLiteral("B"));
    const QString empty = dir.filePath(QStringLiteral("no rows.xlsx"));
    // An export without doctors still makes a readable workbook with its headings, which the
    // import must tell apart from a damaged file.
    exportDoctorList({}, QStringLiteral("Clinic"), empty);
    cases.push_back({empty, QStringLiteral("The sheet has no doctors to import.")});
    // The names one column to the left, where the sheet's serial numbers belong.
    const QString shifted = dir.filePath(QStringLiteral("shifted.xlsx"));
    badbooks::cellsWorkbook(shifted, {{QStringLiteral("A4"), QStringLiteral("Dr. Left")}, {QStringLiteral("C4"), QStringLiteral("MBBS")}});
    cases.push_back({shifted, QStringLiteral("Row 4: Doctor Name is empty")});
    const QString reused = dir.filePath(QStringLiteral("reused.xlsx"));
    badbooks::cellsWorkbook(reused, {{QStringLiteral("B4"), QStringLiteral("dr. rao")}});
    cases.push_back({reused, QStringLiteral("Row 4: Account already Exits: dr. rao")});

    // Taken after Dr. Rao is saved and compared after each workbook, so even one stray row from
    // any of them is noticed.
    const qint64 accounts = count(QStringLiteral("SELECT COUNT(*) FROM Account"));
    for (const badbooks::Bad& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString message;
        // Measures how far memory use rises during the import. The limit of 256 MiB keeps a bad
        // workbook, or the huge row count passed with it, from being turned into storage of that
        // size.
        const long grown = badbooks::peakGrowthMiB([&] {
            try {
                // Two billion rows are asked for on purpose: the count comes from a box the user
                // can edit, so the work must be bounded by the sheet and not by this number.
                const DoctorImportResult r = importDoctorList(db(), c.path, 2000000000);
                message = r.refused.join(QLatin1Char('|'));
                EXPECT_EQ(r.imported, 0);
            } catch (const Error& e) {
                // A workbook can fail in two ways: an unusable file throws, while a readable sheet
                // with bad rows returns a refusal list. Both end up in one message, so a single
                // comparison serves every case; an import that did neither would leave it empty
                // and fail.
                message = e.description();
            }
        });
        EXPECT_EQ(message, c.message);
        EXPECT_LT(grown, 256);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Account")), accounts);
    }
    // The count the screen proposes for such a file stays as it was.
    DialogScript boxes;
    frmDoctorList screen;
    // This local pointer hides the fixture's count() helper from here to the end of the test, so
    // the SQL counts have to be done above it.
    auto* count = screen.findChild<QLineEdit*>(QStringLiteral("txtNoofRecords"));
    count->setText(QStringLiteral("7"));
    boxes.type(cases.front().path);
    screen.findChild<QAbstractButton*>(QStringLiteral("cmdSelectExcelFile"))->click();
    EXPECT_EQ(count->text(), QStringLiteral("7"));
}

TEST_F(ClinicScreensTest, DoctorImportTakesTheCommissionAsItsCellShowsItAndLeavesSideAndTagToTheTable) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("commissions.xlsx"));
    // Data starts in row 4, with the name in column B and the commission in column I. Row 6 has no
    // commission cell at all and is taken as 0; row 8 has blanks around 7.25 and is accepted as
    // 7.25. The other three are refused, which leaves 2 imported.
    badbooks::cellsWorkbook(file, {{QStringLiteral("B4"), QStringLiteral("Dr. Partial")}, {QStringLiteral("I4"), QStringLiteral("12.5abc")},
                                   {QStringLiteral("B5"), QStringLiteral("Dr. Words")}, {QStringLiteral("I5"), QStringLiteral("ten")},
                                   {QStringLiteral("B6"), QStringLiteral("Dr. Blank")},
                                   {QStringLiteral("B7"), QStringLiteral("Dr. Comma")}, {QStringLiteral("I7"), QStringLiteral("12,5")},
                                   {QStringLiteral("B8"), QStringLiteral("Dr. Plain")}, {QStringLiteral("I8"), QStringLiteral(" 7.25 ")}});
    const DoctorImportResult r = importDoctorList(db(), file, usedSheetRows(file));
    EXPECT_EQ(r.imported, 2);
    // A commission cell that is no number is refused with its row, not taken as 12.5, 0 or 12.
    EXPECT_EQ(r.refused, (QStringList{QStringLiteral("Row 4: Enter Valid Comm. %"), QStringLiteral("Row 5: Enter Valid Comm. %"),
                                      QStringLiteral("Row 7: Enter Valid Comm. %")}));
    // Puts both imported rows into one text, in id order. IFNULL turns a null DC or Tag into "-",
    // because a null would otherwise blank out the whole joined entry; the dashes in the expected
    // text therefore stand for columns the import did not set.
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(AccountName || '=' || InterestRate || ':' || IFNULL(DC, '-') || ':' || IFNULL(Tag, '-'), ' ')"
                                  " FROM (SELECT * FROM Account WHERE AccountsGroupID = 55 ORDER BY AccountID)")),
              QStringLiteral("Dr. Blank=0.0:-:- Dr. Plain=7.25:-:-"));
    // An empty cell is an empty text, never a null.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountsGroupID = 55 AND OM1 = '' AND address = ''"
                                   " AND Address2 = '' AND city = '' AND email = '' AND phone = ''")),
              2);
    // The master itself still makes a debit account with its tag.
    DoctorEntry typed;
    typed.name = QStringLiteral("Dr. Typed");
    const qint64 id = saveDoctor(db(), HeldRow(), typed);
    // "DY" is DC with the value D followed by Tag with the value Y, the two columns that the
    // import leaves null.
    EXPECT_EQ(text(QStringLiteral("SELECT DC || Tag FROM Account WHERE AccountID = ?"), {id}), QStringLiteral("DY"));

    // The export sets column B to width 11 and fits the others to their texts.
    const QString exported = dir.filePath(QStringLiteral("export.xlsx"));
    exportDoctorList(doctorRows(db()), QStringLiteral("Clinic"), exported);
    // Reads the sheet's XML directly to see the column widths as stored in the file.
    QXmlStreamReader x(readZipEntry(exported, "xl/worksheets/sheet1.xml"));
    std::map<int, double> widths;
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("col"))
            widths[x.attributes().value(QLatin1String("min")).toInt()] = x.attributes().value(QLatin1String("width")).toDouble();
    // Columns are numbered from 1 in the XML, so 2 is B and 9 is I. The stored width includes some
    // cell padding, so a width of 11 may come back slightly larger, hence the range instead of an
    // equality. A column missing from the file reads as 0 from the map and fails the lower bound.
    EXPECT_GE(widths[2], 11);
    EXPECT_LT(widths[2], 12);
    EXPECT_GT(widths[9], widths[2]);  // "Comission Percentage"
}

TEST_F(ClinicScreensTest, WardReportFillsOnOkAndExportsQuotedCsv) {
    DialogScript boxes;
    // The comma in the ward's name and the quotes in the bed's are there for the CSV check at the
    // end; the grid itself must show them unchanged.
    const qint64 ward = saveWard(db(), HeldRow(), QStringLiteral("General, East"));
    const qint64 bed = saveBed(db(), HeldRow(), QStringLiteral("B \"1\""));
    admit(901, QStringLiteral("Ravi"), ward, bed, 0, QStringLiteral("Active"), 12);
    auto* w = Screens::get<frmWardReport>();
    ScreenDriver drive(w);
    ASSERT_TRUE(drive.active());
    auto* grid = w->findChild<EditGrid*>(QStringLiteral("Grid"));
    EXPECT_EQ(grid->Rows(), 0);  // nothing is read before OK
    click(w, "cmdOK");
    // One row for the ward and one for its patient below it. The assertion guards the cell reads
    // that follow.
    ASSERT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->CellText(0, 0), QStringLiteral("General, East"));
    // The patient shares the first column with the ward names and is set off by 13 leading blanks,
    // so the indent is part of the cell's text and belongs in any comparison.
    EXPECT_EQ(grid->CellText(1, 0), QString(13, QLatin1Char(' ')) + QStringLiteral("Ravi"));
    EXPECT_EQ(grid->CellText(1, 1), QStringLiteral("01-06-2025"));
    // The ward's row carries picture 1 of the grid's list; a patient's row none.
    ASSERT_NE(grid->ImageList(), nullptr);
    EXPECT_EQ(grid->ImageList()->count(), 1);
    // Picture numbers start at 1, and 0 means no picture, so the single picture in the list has
    // number 1.
    EXPECT_EQ(grid->RowImage(0).toInt(), 1);
    EXPECT_EQ(grid->RowImage(1).toInt(), 0);
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("PartySummry.csv"));
    // An empty text means the export went through; on failure the returned text would be printed
    // by this check.
    EXPECT_EQ(grid->ExportGridTo(csv), QString());
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(f.readAll());
    // No quoting in the export: a comma inside a cell becomes a blank, quotes stay as they are.
    EXPECT_TRUE(content.contains(QStringLiteral("General  East,"))) << content.toStdString();
    EXPECT_TRUE(content.contains(QStringLiteral("B \"1\","))) << content.toStdString();
    w->close();
}

TEST_F(ClinicScreensTest, AdditionalFieldsScreenAppliesTheCountAndCaptions) {
    DialogScript boxes;
    auto* w = Screens::get<frmAdditional>();
    ScreenDriver drive(w);
    ASSERT_TRUE(drive.active());
    auto* countBox = w->findChild<QComboBox*>(QStringLiteral("cboNoOfFields"));
    // The choice takes effect at once, before any save: with 2 fields the second caption box is
    // shown and the third hidden. isVisible also needs the screen itself to be on show, so
    // drive.active() has to come first.
    countBox->setCurrentText(QStringLiteral("2"));
    EXPECT_TRUE(w->findChild<QLineEdit*>(QStringLiteral("txtOT2"))->isVisible());
    EXPECT_FALSE(w->findChild<QLineEdit*>(QStringLiteral("txtOT3"))->isVisible());
    ASSERT_TRUE(drive.type(QStringLiteral("txtOT1"), QStringLiteral("Referred By")));
    ASSERT_TRUE(drive.type(QStringLiteral("txtOT2"), QStringLiteral("Weight")));
    click(w, "cmdUpdate");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Additional Fields Updated"));
    // Finding the row by both its type and the count of 2 checks the chosen number of fields along
    // with the caption.
    EXPECT_EQ(text(QStringLiteral("SELECT OT2 FROM Additional WHERE MasterType = 'OPD' AND NoOfFields = 2")), QStringLiteral("Weight"));
    w->close();
}

} // namespace

// Stands outside the unnamed namespace, as do the tests after it; ClinicScreensTest can still be
// named here because the namespace belongs to this same source file.
TEST_F(ClinicScreensTest, MedicineMasterSearchesFourWaysAndHandsTheSavedMedicineToTheConsultation) {
    DialogScript boxes;
    saveItemCompany(db(), HeldRow(), QStringLiteral("Acme"));
    saveItemCompany(db(), HeldRow(), QStringLiteral("Zen Labs"));
    for (const auto& [name, salt, company, remark] : {std::tuple{"Paracetamol", "PCM", "Acme", "Fever"}, std::tuple{"Pantop", "Pantoprazole", "Zen Labs", "Acidity"},
                                                      std::tuple{"Azithral", "Azithromycin", "Acme", "Throat"}}) {
        MedicineEntry m;
        m.name = QString::fromLatin1(name);
        m.saltName = QString::fromLatin1(salt);
        m.company = RowPick{0, QString::fromLatin1(company)};
        m.remarks = QString::fromLatin1(remark);
        saveMedicine(db(), HeldRow(), m);
    }
    // The consultation's medicine box, as the consultation refills it on the master's tag.
    auto* consultation = new QWidget;
    consultation->setObjectName(QStringLiteral("frmPatientEntry"));
    auto* medicines = new QComboBox(consultation);
    medicines->setObjectName(QStringLiteral("cboItemName"));
    medicines->setEditable(true);
    Screens::showChild(consultation);
    MasterRefresh::listen(QStringLiteral("PATIENTENTRY"), consultation, [&] {
        medicines->clear();
        for (const MedicineRow& m : medicineList(db())) medicines->addItem(m.name);
    });

    auto* w = Screens::get<frmItems>();
    w->setEntryFocus(QStringLiteral("PATIENTENTRY"));
    ScreenDriver drive(w);
    ASSERT_TRUE(drive.active());
    auto* list = w->findChild<QTreeWidget*>(QStringLiteral("LV1"));
    // Hides the fixture's count() for the rest of the test; it is the box showing how many
    // medicines are listed.
    auto* count = w->findChild<QLineEdit*>(QStringLiteral("txtCount"));
    struct Search {
        const char* box;
        const char* text;
        const char* listed;
    } searches[] = {{"txtSearch", "pa", "Pantop,Paracetamol"}, {"txtSearch1", "AZI", "Azithral"}, {"txtSearch2", "zen", "Pantop"},
                    {"txtSearch3", "fev", "Paracetamol"}};
    for (const Search& s : searches) {
        auto* box = w->findChild<QLineEdit*>(QLatin1String(s.box));
        box->setText(QLatin1String(s.text));
        QStringList names;
        for (int i = 0; i < list->topLevelItemCount(); ++i) names << list->topLevelItem(i)->text(1);
        EXPECT_EQ(names.join(QLatin1Char(',')), QLatin1String(s.listed)) << s.box;
        EXPECT_EQ(count->text(), QString::number(names.size())) << s.box;
        // Emptied before the next search so that only one filter is at work at a time; after the
        // last one all three medicines must be listed again.
        box->clear();
    }
    EXPECT_EQ(list->topLevelItemCount(), 3);

    ASSERT_TRUE(drive.type(QStringLiteral("txtItemName"), QStringLiteral("Zincovit")));
    click(w, "cmdSave");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Medicine Master has been Added"));
    w->close();
    // Checked after the close. Refilling a cleared combo box makes the first name added the
    // current one, so seeing the newly saved medicine there shows that the master handed its name
    // over as well. The count of 4 is the three seeded medicines plus Zincovit.
    EXPECT_EQ(medicines->currentText(), QStringLiteral("Zincovit"));
    EXPECT_EQ(medicines->count(), 4);
}

// Leaving the night dose rebuilds the remarks from all four doses, also when only another dose
// was changed and the night dose is passed by Enter untouched.
TEST_F(ClinicScreensTest, MedicineRemarksFollowTheDosesEachTimeTheNightDoseIsLeft) {
    saveItemCompany(db(), HeldRow(), QStringLiteral("Acme"));
    MedicineEntry m;
    m.name = QStringLiteral("Paracetamol");
    m.company = RowPick{0, QStringLiteral("Acme")};
    m.morning = QStringLiteral("1");
    m.evening = QStringLiteral("1");
    // Stored with its trailing blank, exactly the form the screen builds, so the first check shows
    // the stored text loaded unchanged and not a trimmed copy.
    m.dosageRemarks = QStringLiteral("1 Morning - 1 Evening ");
    const qint64 id = saveMedicine(db(), HeldRow(), m);
    auto* w = Screens::get<frmItems>();
    ScreenDriver drive(w);
    ASSERT_TRUE(drive.active());
    w->LoadItemForEdit(id);
    auto* remarks = w->findChild<QComboBox*>(QStringLiteral("cboDosageRemarks"));
    EXPECT_EQ(remarks->currentText(), QStringLiteral("1 Morning - 1 Evening "));
    // Set without giving these boxes the focus, so leaving them cannot trigger anything; a rebuilt
    // text must come from leaving the night dose.
    w->findChild<QLineEdit*>(QStringLiteral("txtMorning"))->setText(QStringLiteral("2"));
    w->findChild<QLineEdit*>(QStringLiteral("txtAfternoon"))->setText(QStringLiteral("0.5"));
    // txtNoon is the night dose, while the text typed in txtAfternoon appears as "Noon" in the
    // remarks. The box names do not match the words, so take care when changing either.
    ASSERT_TRUE(drive.focus(QStringLiteral("txtNoon")));
    drive.press(Qt::Key_Return);
    ASSERT_TRUE(drive.waitForFocus(QStringLiteral("cboDosageRemarks")));
    // The doses 2, 0.5 and 1 each give a part, and the night dose, which is empty, gives none. The
    // evening dose was not touched and is still taken, since all four boxes are read again.
    EXPECT_EQ(remarks->currentText(), QStringLiteral("2 Morning - 0.5 Noon - 1 Evening "));
    w->close();
}

// A new medicine's night dose left empty and untouched: however the focus leaves it, the remarks
// are built from the doses typed before it.
TEST_F(ClinicScreensTest, MedicineRemarksAreBuiltWhenTheUntouchedNightDoseIsLeft) {
    auto* w = Screens::get<frmItems>();
    ScreenDriver drive(w);
    ASSERT_TRUE(drive.active());
    auto* remarks = w->findChild<QComboBox*>(QStringLiteral("cboDosageRemarks"));
    // Three ways of leaving the box: the Tab key, moving on to a later box and going back to an
    // earlier one. The assertions inside these lambdas end only the lambda, so the loop checks
    // afterwards that the focus has really gone.
    const std::pair<const char*, std::function<void()>> departures[] = {
        {"Tab", [&] { drive.press(Qt::Key_Tab); }},
        {"a click on the days", [&] { ASSERT_TRUE(drive.focus(QStringLiteral("txtDuration"))); }},
        {"a click on the name", [&] { ASSERT_TRUE(drive.focus(QStringLiteral("txtItemName"))); }},
    };
    for (const auto& [how, leave] : departures) {
        SCOPED_TRACE(how);
        // Clears the remarks and doses of the round before; otherwise the text expected below
        // could simply be left over from it.
        w->Clean();
        // An afternoon dose of "0" is typed but must not appear in the remarks, so a zero is
        // treated like an empty dose: 1, 0, 1 gives "1 Morning - 1 Evening " with its trailing
        // blank.
        for (const auto& [box, dose] : {std::pair{"txtMorning", "1"}, std::pair{"txtAfternoon", "0"}, std::pair{"txtEvening", "1"}})
            ASSERT_TRUE(drive.type(QLatin1String(box), QLatin1String(dose)));
        ASSERT_TRUE(drive.focus(QStringLiteral("txtNoon")));
        leave();
        ASSERT_NE(drive.focused(), QStringLiteral("txtNoon"));
        EXPECT_EQ(remarks->currentText(), QStringLiteral("1 Morning - 1 Evening "));
    }
    w->close();
}

TEST_F(ClinicScreensTest, AccountBoxesOpenTheAccountMasterAndFollowItWhenItCloses) {
    // F3 opens the account master, which belongs to the account screens and not to the clinic's,
    // so those are registered here.
    registerAccountScreens();
    incomeAccount(QStringLiteral("OPD Income"));
    struct Case {
        const char* label;
        std::function<QWidget*()> open;
        const char* tag;
    } cases[] = {{"series", [] { return Screens::get<frmSeries>(); }, "Series"},
                 {"service head", [] { return Screens::get<frmServicesHead>(); }, "Service"}};
    // Numbers the accounts made inside the loop, "Lab Income 1" and "Lab Income 2". Both cases
    // write to the same database, so a repeated name would clash.
    int more = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QWidget* w = c.open();
        ScreenDriver drive(w);
        ASSERT_TRUE(drive.active());
        auto* accounts = w->findChild<QComboBox*>(QStringLiteral("cboAccountName"));
        // Taken afresh for each case, because the second screen's list already includes the
        // account made during the first.
        const int before = accounts->count();
        ASSERT_TRUE(drive.focus(QStringLiteral("cboAccountName")));
        drive.press(Qt::Key_F3);
        QWidget* master = Screens::find(QStringLiteral("frmAccounts"));
        ASSERT_NE(master, nullptr);
        // The tag tells the account master which screen opened it, and differs between the two
        // callers.
        EXPECT_EQ(master->findChild<QLineEdit*>(QStringLiteral("txtEntryFocus"))->text(), QLatin1String(c.tag));
        // An account made meanwhile is offered once the master closes.
        incomeAccount(QStringLiteral("Lab Income %1").arg(++more));
        Screens::close(master);
        EXPECT_EQ(accounts->count(), before + 1);
        Screens::close(w);
    }
    // The series' edit button opens the chosen account, with no tag.
    auto* series = Screens::get<frmSeries>();
    auto* accounts = series->findChild<QComboBox*>(QStringLiteral("cboAccountName"));
    accounts->setCurrentIndex(accounts->findText(QStringLiteral("OPD Income")));
    // Despite its name this button opens the account chosen in the box above it, so an entry has
    // to be selected first.
    click(series, "cmdDoctorEdit");
    QWidget* master = Screens::find(QStringLiteral("frmAccounts"));
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->findChild<QLineEdit*>(QStringLiteral("txtAccountName"))->text(), QStringLiteral("OPD Income"));
    // An empty tag is expected here, unlike the F3 route above, so a tag left from an earlier
    // opening must not survive.
    EXPECT_EQ(master->findChild<QLineEdit*>(QStringLiteral("txtEntryFocus"))->text(), QString());
}

// The medicine master's and the additional fields' boxes count the characters the desk sees.
TEST_F(ClinicScreensTest, LimitedBoxesCountTheCharactersSeen) {
    auto* items = Screens::get<frmItems>();
    // A QString's length counts UTF-16 units, where one visible character may take two or more, so
    // the limits are tested by a shared helper and not by comparing maxLength.
    expectCharacterLimit(items->findChild<QLineEdit*>(QStringLiteral("txtItemName")), 50);
    expectCharacterLimit(items->findChild<QLineEdit*>(QStringLiteral("txtMorning")), 10);
    auto* additional = Screens::get<frmAdditional>();
    expectCharacterLimit(additional->findChild<QLineEdit*>(QStringLiteral("txtOT1")), 50);
}
