/*
 * Drives the OPD visit screen, and with it the OPD register, the masters and the consultation
 * screen, through key presses, clicks and slots, then checks the boxes, the message texts and the
 * rows written. A test seeds the company's database before the screen opens, because lists and
 * defaults are read on opening. The driver has to make the window active before keys mean
 * anything, and focus is then waited for. Message boxes, typed prompts and file choosers are
 * answered from a script queued before the action that raises them. The screen registry and the
 * document openers are shared by the whole process, so tests that fill them with objects of their
 * own empty them again.
 */
#include "Books.h"
#include "DialogScript.h"
#include "ListCells.h"
#include "OpdScreenFixture.h"
#include "ScreenDriver.h"

#include "accounts/frmAccounts.h"
#include "clinic/frmDoctor.h"
#include "clinic/frmSeries.h"
#include "common/Documents.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/Screens.h"
#include "opd/ConsultationScreens.h"
#include "opd/OpdVisitExcel.h"
#include "opd/OpdVisitSlip.h"
#include "opd/frmOPD.h"
#include "opd/frmPatientEntry.h"
#include "opd/frmTransactionRegister.h"
#include "printing/ReportEngine.h"
#include "printing/Staging.h"
#include "ui/FaceButton.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <algorithm>
#include <tuple>

using namespace vantrel;

namespace {

// Helpers here follow the keyboard focus instead of addressing controls directly, so a test goes
// through the same leave and enter handling as a person typing. The focus helpers are static
// because the focus belongs to the application, while the seeding helpers need the fixture's
// database.
class OpdScreenTest : public OpdScreenFixture {
protected:
    // The folder lies in the system's temporary directory, and mkpath also succeeds when it is
    // already there. The two tests that save pictures can therefore run alone or in either order;
    // a later run writes over the pictures of the same name.
    static QString shotsFolder() {
        const QString dir = QDir::temp().filePath(QStringLiteral("vantrel-opd-shots"));
        QDir().mkpath(dir);
        return dir;
    }
    // The field the keys go to: a combo's dropped list counts as the combo.
    static QString fieldWithKeys() {
        // No widget has the focus while the application is inactive or between two windows, hence
        // the null checks below.
        QWidget* w = QApplication::focusWidget();
        // The search begins at the parent: a combo that has the focus itself falls through to its
        // own name, while the view of a dropped list has the combo among its ancestors and is
        // reported under the combo's name.
        for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
            if (qobject_cast<QComboBox*>(p)) return p->objectName();
        // With no focus at all the answer is an empty string, which matches no named field, so a
        // waiting caller goes on waiting instead of passing by accident.
        return w ? w->objectName() : QString();
    }
    // Polls while events are processed, up to Qt's default timeout, because a focus change may be
    // posted and not yet be done when the key press returns. The name is read afresh on each poll.
    static bool reaches(const QString& field) { return QTest::qWaitFor([&] { return fieldWithKeys() == field; }); }
    // Enter where the keys go, then they must go to `next`.
    static bool enterTo(ScreenDriver& d, const QString& next) {
        // The key goes to whichever field has the focus now, so the caller has to have put it on
        // the field under test first.
        d.press(Qt::Key_Return);
        const bool ok = reaches(next);
        // ADD_FAILURE records the miss but does not leave the test. Callers wrap the result in
        // ASSERT_TRUE, so that a walk stops at the first wrong field and does not type the
        // remaining values into the wrong boxes.
        if (!ok) ADD_FAILURE() << "Enter did not reach " << next.toStdString() << ", the keys go to " << fieldWithKeys().toStdString();
        return ok;
    }
    // Types where the keys go, as the keyboard does, once the field has settled (its text selected,
    // its list dropped).
    static void typeHere(const QString& text) {
        // Without this short pause the keys could arrive before the old text is selected, and
        // would then be added to it instead of replacing it.
        QTest::qWait(20);
        // The widget is looked up after the pause, so the keys follow a focus change that happened
        // during it.
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    // Finds a control by name and by type. A control of another class counts as missing: the
    // failure is recorded and null comes back, which a caller can turn into a stop with ASSERT_NE.
    template <class W>
    static W* the(ScreenDriver& d, const char* name) {
        auto* w = qobject_cast<W*>(d.control(QLatin1String(name)));
        if (!w) ADD_FAILURE() << "no " << name;
        return w;
    }
    // Keeps the order of the list, so comparing two results checks the sequence as well as the
    // contents.
    static QStringList items(QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
    // Earlier visits whose blood groups, departments and remarks the lists offer.
    void earlierVisits() {
        // Three visits with three blood groups but a single department and a single remark. The
        // walk relies on both facts: its own visit gets slip number 4, and a few first letters are
        // enough to pick the department or the remark.
        for (const char* group : {"A+", "B+", "B-"}) {
            OpdVisit v = visit(QStringLiteral("Earlier %1").arg(QLatin1String(group)));
            v.bloodGroup = QLatin1String(group);
            v.department = QStringLiteral("General Medicine");
            v.remarks = QStringLiteral("Follow up");
            saveOpdVisit(db(), v, desk());
        }
    }
    // The three captions are stored whatever the count is; NoOfFields decides how many of them are
    // asked. With 2, the walk goes from cboVA(1) straight on to cboMarital and the third caption
    // is not used.
    void additionalFields(int count) {
        db().exec(QStringLiteral("INSERT INTO Additional (MasterType, NoOfFields, OT1, OT2, OT3) VALUES ('OPD', ?, 'Referred Hospital',"
                                 " 'Insurance', 'Card No.')"),
                  {count});
    }
};

// Checks the screen as it stands before any key is pressed. The earlier visits have to be saved
// first, since the blood group list and the proposed date are taken from them while the screen
// opens.
TEST_F(OpdScreenTest, OpeningShowsTheCaptionsListsAndDefaultsOfTheScreen) {
    earlierVisits();
    // Declared before the screen and therefore destroyed after it, so a box raised while the
    // screen is being built or torn down still meets the script.
    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("O.P.D"));
    EXPECT_EQ(the<QLabel>(d, "lblHeader")->text(), QStringLiteral("O.P.D ENTRY"));
    QStringList captions;
    // findChildren goes down through all levels and also returns hidden widgets, so captions
    // inside frames that are not shown yet are collected as well.
    for (const QLabel* l : screen.findChildren<QLabel*>()) captions << l->text();
    for (const QGroupBox* g : screen.findChildren<QGroupBox*>()) captions << g->title();
    for (const char* c : {"Basic Details", "Patient Information", "Date", "Series", "Vch No.", "OPD No.", "Patient ID", "Patient Name :",
                          "Guardian Name", "Address :", "City :", "Mobile :", "Age", "D.O.B", "Gender :", "Marital Status", "Patient Type",
                          "Ref. By", "Doctor Name", "Amount : ", "Discount Amt", "Payment Mode ", "Remarks : ", "Blood Group : ",
                          "Blood Pressure :", "Pulse", "Temperature", "Weight", "Oxygen", "Department", "Next Visit Date",
                          "Today Visitor Details", "Total Collection", "Use * for advance Search",
                          "Double Click the Select Patient Record"})
        EXPECT_TRUE(captions.contains(QLatin1String(c))) << c;
    // The list compares whole strings: "Age" does not count as "Age in". These boxes must stay
    // without a caption of their own.
    for (const char* invented : {"Title", "Relation", "Age in"}) EXPECT_FALSE(captions.contains(QLatin1String(invented))) << invented;

    // The fixed lists: items, order, the item shown, and whether typing is taken.
    const struct {
        // One row for each combo: its name, its items in order, the text it opens on, and whether
        // the user may type a text that is not in the list.
        const char* list;
        QStringList items;
        const char* shown;
        // Compared with isEditable: false marks a pick-only list, which can show nothing but one
        // of its items.
        bool typed;
    } lists[] = {
        {"cboTitle", {"Mr.", "Ms.", "Mrs.", "Er.", "Dr.", "Baby", "Miss.", "Baba", "Other"}, "Mr.", false},
        {"cboGurdianTitle", {"S/o", "D/o", "W/o"}, "S/o", false},
        {"cboAgetype", {"Year", "Month"}, "Year", false},
        {"cboGender", {"Male", "Female"}, "Male", false},
        {"cboMarital", {"Married", "Un-Married"}, "Married", false},
        {"cboPatientType", {"New", "Old"}, "New", false},
        {"txtRefBy", {}, "Self", true},
        {"cboSaleTypeName", {"General", "Special"}, "General", false},
        {"cboDoctorName", {"Dr. Rao"}, "Dr. Rao", false},
        {"cboPartyName", {"Cash", "HDFC Bank"}, "Cash", false},
        {"cboBloodGroup", {"A+", "B+", "B-"}, "A+", true},
        {"cboDepartment", {}, "", true},
        {"cboRemarks", {}, "", true},
    };
    // The department and remark lists are expected to be empty at this point although earlier
    // visits hold such texts; they are offered later, when the walk types into those boxes. The
    // blood groups are there from the start.
    for (const auto& l : lists) {
        auto* c = the<QComboBox>(d, l.list);
        // A missing combo ends the test here, before the checks below would use a null pointer.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(items(c), l.items) << l.list;
        EXPECT_EQ(c->currentText(), QLatin1String(l.shown)) << l.list;
        EXPECT_EQ(c->isEditable(), l.typed) << l.list;
    }
    EXPECT_EQ(the<QLineEdit>(d, "txtCity")->text(), QStringLiteral("Pune"));
    EXPECT_EQ(the<FaceButton>(d, "cmdSave")->Caption(), QStringLiteral("&Save"));
    // Nothing saved is on the screen yet, so there is nothing to delete or print. Loading a visit
    // for change enables Delete, as the test of a reopened visit checks.
    for (const char* off : {"cmdDelete", "cmdPrint"}) EXPECT_FALSE(d.control(QLatin1String(off))->isEnabled()) << off;
    for (const char* hidden : {"fraSearch", "fraVoucherAdditional", "txtPatientID", "txtVoucherID"})
        EXPECT_FALSE(d.control(QLatin1String(hidden))->isVisible()) << hidden;
    EXPECT_EQ(the<QTreeWidget>(d, "Lv1")->topLevelItemCount(), 0);  // filled once a date is confirmed
    EXPECT_EQ(the<QTreeWidget>(d, "Lv1")->columnCount(), 11);
    EXPECT_EQ(the<QTreeWidget>(d, "LvSearch")->columnCount(), 8);
    // Family, size and weight are compared as one tuple, so a failure names the list and shows the
    // three values together.
    for (const char* list : {"Lv1", "LvSearch"}) {
        const QFont f = the<QTreeWidget>(d, list)->font();
        EXPECT_EQ(std::tuple(f.family(), f.pointSize(), f.bold()), std::tuple(QStringLiteral("Trebuchet MS"), 9, true)) << list;
    }
    // The date as the company's choice ("Show Max Date") gives it, the next visit the same day.
    EXPECT_EQ(the<QLineEdit>(d, "txtDate")->text(), QStringLiteral("01-06-2025"));
    // The earlier visits are dated 1 June 2025, the latest date in the books, and both date fields
    // start from it.
    EXPECT_EQ(the<QDateEdit>(d, "dtpNextVisitDate")->date(), QDate(2025, 6, 1));
    // The weekday is written when the date is confirmed with Enter, not when the date is proposed.
    EXPECT_TRUE(the<QLabel>(d, "lblDay")->text().isEmpty());
    EXPECT_EQ(d.focused(), QStringLiteral("txtDate"));
}

// One row of the walk: where the focus is, what the desk types there, where Enter takes it.
struct Step {
    const char* field;
    // Null means that nothing is typed and Enter alone is pressed, which leaves the field's
    // proposal or default in place.
    const char* typed;
    const char* next;
};

// Enters a whole visit by keyboard alone, from the date to the Save button, then follows it into
// the Voucher row and checks what the screen keeps for the next patient. Each step depends on the
// one before it, so a wrong focus ends the test at once.
TEST_F(OpdScreenTest, TheEnterOrderWalksFromTheDateToSaveAsTheDeskTypes) {
    earlierVisits();
    additionalFields(2);
    // Counted after the earlier visits are in, so the check after the save proves that exactly one
    // row was added.
    const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM Voucher"));
    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    // The rows are in the order Enter visits the fields, and each row's next field is the field of
    // the following row. A field added to or moved within the screen's order needs a change in
    // both neighbouring rows.
    const Step walk[] = {
        {"txtDate", "5", "cboSaleTypeName"},             // a day alone: this month of the year
        {"cboSaleTypeName", nullptr, "txtVchNo"},
        {"txtVchNo", nullptr, "txtOPDNo"},
        {"txtOPDNo", nullptr, "cboPatientType"},
        {"cboPatientType", nullptr, "txtPatientID1"},    // "New": a new patient ID
        {"txtPatientID1", nullptr, "cboTitle"},
        {"cboTitle", nullptr, "txtPatientName"},
        {"txtPatientName", "meena kumari", "cboGurdianTitle"},
        {"cboGurdianTitle", nullptr, "txtFatherName"},
        {"txtFatherName", "ram lal", "txtAddress"},
        {"txtAddress", "12 Hill Road", "txtCity"},
        {"txtCity", nullptr, "txtMobile"},
        {"txtMobile", "9800000001", "dtpDOB"},
        {"dtpDOB", nullptr, "cboGender"},
        {"cboGender", nullptr, "txtAge"},
        {"txtAge", "34", "cboAgetype"},
        {"cboAgetype", nullptr, "txtBloodPressure"},
        {"txtBloodPressure", "120/80", "txtPulse"},
        {"txtPulse", "72", "cboDepartment"},
        {"cboDepartment", "Gen", "cboBloodGroup"},       // the dropped list takes the first entry so begun
        {"cboBloodGroup", "b-", "cboVA(0)"},              // two additional fields: the frame opens
        {"cboVA(0)", "City Hospital", "cboVA(1)"},
        {"cboVA(1)", "Star", "cboMarital"},
        {"cboMarital", nullptr, "txtRefBy"},
        {"txtRefBy", nullptr, "cboDoctorName"},
        {"cboDoctorName", nullptr, "txtAmount"},
        {"txtAmount", "250", "txtDiscount"},
        {"txtDiscount", "2.345", "cboPartyName"},
        {"cboPartyName", nullptr, "cboRemarks"},
        {"cboRemarks", "Fol", "txtTemprature"},
        {"txtTemprature", "98.6", "txtWeight"},
        {"txtWeight", "61", "txtOxygen"},
        {"txtOxygen", "99", "dtpNextVisitDate"},
        {"dtpNextVisitDate", nullptr, "cmdSave"},
    };
    // The opening focus may come after the window has been activated, so it is waited for before
    // the first key.
    ASSERT_TRUE(reaches(QStringLiteral("txtDate")));
    for (const Step& s : walk) {
        SCOPED_TRACE(s.field);
        // Confirms the starting field before typing; otherwise a focus that moved on by itself
        // would put the text into the wrong box.
        ASSERT_TRUE(reaches(QLatin1String(s.field)));
        if (s.typed) typeHere(QLatin1String(s.typed));
        ASSERT_TRUE(enterTo(d, QLatin1String(s.next)));
        if (QLatin1String(s.field) == QLatin1String("txtDate")) {
            // The open year runs from April 2025 to March 2026, so the calendar year of a bare day
            // depends on the current month. Run in November, "5" becomes 05-11-2025; run in
            // February, it becomes 05-02-2026.
            const QDate fifth(QDate::currentDate().month() >= 4 ? 2025 : 2026, QDate::currentDate().month(), 5);
            EXPECT_EQ(the<QLineEdit>(d, "txtDate")->text(), fifth.toString(QStringLiteral("dd-MM-yyyy")));
            // The C locale gives English day names whatever the machine is set to: 5 November 2025
            // reads "(Wed)".
            EXPECT_EQ(the<QLabel>(d, "lblDay")->text(), QLatin1Char('(') + QLocale::c().toString(fifth, QStringLiteral("ddd")) + QLatin1Char(')'));
        }
        // Read after Enter has moved the focus. Leaving the blood group must have opened the frame
        // of additional fields, and leaving its last field, cboVA(1), must have closed it; after
        // other steps its state is not checked.
        const bool frameShown = d.control(QStringLiteral("fraVoucherAdditional"))->isVisible();
        if (QLatin1String(s.field) == QLatin1String("cboBloodGroup")) {
            EXPECT_TRUE(frameShown);
        } else if (QLatin1String(s.field) == QLatin1String("cboVA(1)")) {
            EXPECT_FALSE(frameShown);
        }
    }
    EXPECT_EQ(the<QLineEdit>(d, "txtPatientName")->text(), QStringLiteral("Meena Kumari"));  // proper case on Enter
    EXPECT_EQ(the<QLineEdit>(d, "txtFatherName")->text(), QStringLiteral("ram lal"));        // only the patient's name
    EXPECT_EQ(the<QLineEdit>(d, "txtDiscount")->text(), QStringLiteral("2.35"));             // paise, at the box
    EXPECT_EQ(the<QLineEdit>(d, "txtAge")->text(), QStringLiteral("34"));
    EXPECT_TRUE(screen.grab().save(QDir(shotsFolder()).filePath(QStringLiteral("frmOPD-walked.png"))));

    // The last step left the focus on cmdSave, so Return presses the button just as the desk
    // would.
    d.press(Qt::Key_Return);  // Save
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.texts().contains(QStringLiteral("O.P.D Entry Saved")); })) << boxes.lastText().toStdString();
    // A new company asks before it previews the slip.
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.texts().contains(QStringLiteral("Do you want to Print")); })) << boxes.texts().join('/').toStdString();
    // Fatal, because the checks below read the newest row and would otherwise examine one of the
    // earlier visits.
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), before + 1);
    // Voucher numbers rise with each save, so the highest VoucherID is the visit just entered.
    Recordset v = db().query(QStringLiteral("SELECT * FROM Voucher ORDER BY VoucherID DESC LIMIT 1"));
    ASSERT_TRUE(v.next());
    // Many boxes are stored in columns with general names: title in OT1, guardian title in OT2,
    // blood pressure to oxygen in OT3 to OT7, additional fields from OT11. Short entries arrive
    // completed: "b-" as "B-", "Gen" as "General Medicine" and "Fol" as "Follow up".
    const struct { const char* column; const char* want; } saved[] = {
        {"PatientName", "Meena Kumari"}, {"OT1", "Mr."}, {"OT2", "S/o"}, {"FatherName", "ram lal"}, {"city", "Pune"},
        {"ContactNo1", "9800000001"}, {"Age", "34"}, {"Year", "Year"}, {"Gender", "Male"}, {"MaritalStatus", "Married"},
        {"PatientType", "New"}, {"OM1", "Self"}, {"OM2", "Follow up"}, {"BloodGroup", "B-"}, {"OT3", "120/80"},
        {"OT4", "72"}, {"OT5", "98.6"}, {"OT6", "61"}, {"OT7", "99"}, {"OT8", "General Medicine"}, {"OT11", "City Hospital"}, {"OT12", "Star"},
        {"SaleTypeName", "General"}, {"DoctorName", "Dr. Rao"}, {"AccountName", "Cash"}};
    for (const auto& c : saved) EXPECT_EQ(v.text(QLatin1String(c.column)), QLatin1String(c.want)) << c.column;
    EXPECT_EQ(v.number(QStringLiteral("BasicAmount")), 250);
    EXPECT_EQ(v.number(QStringLiteral("MarginDiscount")), 2.35);
    // The fee less the discount as rounded in the box: 250 - 2.35 = 247.65. The typed 2.345 plays
    // no further part.
    EXPECT_EQ(v.number(QStringLiteral("TotalAmount")), 247.65);
    EXPECT_EQ(v.integer(QStringLiteral("VchNo")), 4);  // three earlier visits of the series
    expectBooksBalanced(db());

    // Clean: the next patient starts afresh, the visit's choices stay.
    EXPECT_TRUE(d.waitForFocus(QStringLiteral("txtDate")));
    EXPECT_TRUE(the<QLineEdit>(d, "txtPatientName")->text().isEmpty());
    EXPECT_TRUE(the<QLineEdit>(d, "txtAmount")->text().isEmpty());
    // The discount and the city carry over to the next patient, while the name and the amount must
    // be entered again.
    EXPECT_EQ(the<QLineEdit>(d, "txtDiscount")->text(), QStringLiteral("2.35"));
    EXPECT_EQ(the<QLineEdit>(d, "txtCity")->text(), QStringLiteral("Pune"));
    // The blood group is the patient's own: the next one does not inherit a proposal.
    for (const char* emptied : {"cboBloodGroup", "cboDepartment", "cboRemarks"})
        EXPECT_TRUE(the<QComboBox>(d, emptied)->currentText().isEmpty()) << emptied;
    // Additional fields belong to the choices that stay, unlike the three lists just checked.
    EXPECT_EQ(the<QComboBox>(d, "cboVA(0)")->currentText(), QStringLiteral("City Hospital"));
    EXPECT_EQ(the<FaceButton>(d, "cmdSave")->Caption(), QStringLiteral("&Save"));
    auto* list = the<QTreeWidget>(d, "Lv1");
    // Guards the index below: with an empty list, the last row would be row -1.
    ASSERT_GE(list->topLevelItemCount(), 1);
    // The day's list was filled when the date was confirmed and now ends with the new visit;
    // column 5 holds the patient's name.
    EXPECT_EQ(list->topLevelItem(list->topLevelItemCount() - 1)->text(5), QStringLiteral("Meena Kumari"));
}

// Types four dates into one screen, one after another. Three are completed or moved into the open
// year and let the focus go on; the fourth is no date, so it stays as typed and keeps the focus in
// the box.
TEST_F(OpdScreenTest, AFullDateOutsideTheYearAndNoDateAtAllAreHandledAtTheBox) {
    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    // The text typed, the text the box then shows, and where the focus ends. "15.2" has no year
    // and becomes 15-02-2026, because February of the open year lies in 2026.
    const struct { const char* typed; const char* shown; const char* focus; } cases[] = {
        {"15-12-25", "15-12-2025", "cboSaleTypeName"},
        {"15/12/2030", "15-12-2025", "cboSaleTypeName"},  // the picker's year
        {"15.2", "15-02-2026", "cboSaleTypeName"},
        {"32-13", "32-13", "txtDate"},
    };
    // The cases run in order on the same screen, and what is checked after the loop depends on the
    // last good date having been typed before the bad one.
    for (const auto& c : cases) {
        ASSERT_TRUE(d.focus(QStringLiteral("txtDate")));
        typeHere(QLatin1String(c.typed));
        d.press(Qt::Key_Return);
        EXPECT_TRUE(d.waitForFocus(QLatin1String(c.focus))) << c.typed;
        EXPECT_EQ(the<QLineEdit>(d, "txtDate")->text(), QLatin1String(c.shown)) << c.typed;
    }
    // The whole list of texts is compared, which shows that the three accepted dates raised no
    // box.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Date not valid!!!")});
    // The refused entry did not touch the picker: it still holds the date of the third case.
    EXPECT_EQ(the<QDateEdit>(d, "dtpDate")->date(), QDate(2026, 2, 15));
}

// The age is the visit's year less the year of birth, with month and day left out. The table
// covers the day after a birthday, the same year and births later than the visit; after it come
// the F2 prompt and leaving the picker without Enter.
TEST_F(OpdScreenTest, DateOfBirthGivesTheAgeInCalendarYearsAndF2SetsItFromATypedAge) {
    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    auto* dob = the<QDateEdit>(d, "dtpDOB");
    auto* age = the<QLineEdit>(d, "txtAge");
    auto* unit = the<QComboBox>(d, "cboAgetype");
    // Set away from its default, so that the later check can tell whether computing an age resets
    // the unit.
    unit->setCurrentText(QStringLiteral("Month"));
    // The years explain each result: 2026 - 1990 = 36, 2025 - 2025 = 0, 2026 - 2027 = -1 and 2025
    // - 2026 = -1.
    const struct {
        const char* visit;
        QDate birth;
        const char* age;
    } cases[] = {
        {"01-01-2026", {1990, 12, 31}, "36"},  // the birthday is not looked at
        {"10-12-2025", {2025, 6, 15}, "0"},
        {"01-01-2026", {2027, 3, 1}, "-1"},    // a birth date after today is taken too
        {"01-06-2025", {2026, 1, 1}, "-1"},    // a later year gives a negative age
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(d.focus(QStringLiteral("txtDate")));
        typeHere(QLatin1String(c.visit));
        ASSERT_TRUE(enterTo(d, QStringLiteral("cboSaleTypeName")));
        // A marker that none of the cases expects, so an age that was not computed again shows up
        // as 5.
        age->setText(QStringLiteral("5"));
        ASSERT_TRUE(d.focus(QStringLiteral("dtpDOB")));
        // Changed while the picker has the focus, since leaving the picker is the moment at which
        // a changed birth date is turned into an age.
        dob->setDate(c.birth);
        ASSERT_TRUE(enterTo(d, QStringLiteral("cboGender")));
        EXPECT_EQ(age->text(), QLatin1String(c.age)) << c.visit;
    }
    EXPECT_EQ(unit->currentText(), QStringLiteral("Month"));  // the unit stays the user's

    // F2 asks for the age and sets a birth date that gives it back; a cancel changes nothing.
    ASSERT_TRUE(d.focus(QStringLiteral("dtpDOB")));
    // The answer is queued before the key, because the prompt is already over when the key press
    // returns.
    boxes.type(QStringLiteral("7"));
    d.press(Qt::Key_F2);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Enter Age"));
    // The visit date is still 01-06-2025 from the last case, and 2025 - 7 = 2018.
    EXPECT_EQ(dob->date().year(), 2018);
    EXPECT_EQ(age->text(), QStringLiteral("7"));
    boxes.cancel();
    d.press(Qt::Key_F2);
    EXPECT_EQ(dob->date().year(), 2018);
    // Leaving the picker by the mouse computes it as well, from a birth date changed there; passing
    // through the picker keeps an age typed since.
    age->setText(QStringLiteral("40"));
    // The focus was still on the picker after F2. Its date has not changed since the age was
    // typed, so leaving it must not write over the 40.
    ASSERT_TRUE(d.focus(QStringLiteral("txtMobile")));
    EXPECT_EQ(age->text(), QStringLiteral("40"));
    ASSERT_TRUE(d.focus(QStringLiteral("dtpDOB")));
    dob->setDate(QDate(2015, 3, 1));
    ASSERT_TRUE(d.focus(QStringLiteral("txtMobile")));
    // The birth date did change this time, and 2025 - 2015 = 10 replaces the typed 40.
    EXPECT_EQ(age->text(), QStringLiteral("10"));
}

// F3 on a list opens the master that maintains it. While that master is open a new entry is
// written straight to the database, so the test can tell that closing the master, and not the
// saving, refreshes the list.
TEST_F(OpdScreenTest, F3OpensTheMasterOfItsListAndClosingItReloadsThatListOnly) {
    // The masters are opened and found by class name through the registry, so they have to be
    // registered before the first F3.
    Screens::registerScreen<frmDoctor>();
    Screens::registerScreen<frmSeries>();
    Screens::registerScreen<frmAccounts>();
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    // For each list: the master F3 must open, a function that adds one entry to the database, and
    // the text that must then appear in the list.
    const struct {
        const char* list;
        const char* master;
        std::function<void()> addEntry;
        const char* added;
    } cases[] = {
        {"cboDoctorName", "frmDoctor",
         [&] { saveDoctor(db(), HeldRow(), DoctorEntry{QStringLiteral("Dr. Iyer"), {}, {}, {}, {}, {}, {}, {}}); }, "Dr. Iyer"},
        {"cboSaleTypeName", "frmSeries",
         [&] { saveSeries(db(), HeldRow(), SeriesEntry{QStringLiteral("Night"), RowPick{0, QStringLiteral("OPD Income")}, QStringLiteral("300"), true, false}); },
         "Night"},
        {"cboPartyName", "frmAccounts",
         [&] { account(db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID")), QStringLiteral("ICICI Bank"), 12, 0,
                       QStringLiteral("D"), 0); },
         "ICICI Bank"},
    };
    for (const auto& c : cases) {
        auto* list = the<QComboBox>(d, c.list);
        ASSERT_TRUE(d.focus(QLatin1String(c.list)));
        d.press(Qt::Key_F3);
        QWidget* master = Screens::find(QLatin1String(c.master));
        ASSERT_NE(master, nullptr) << c.master;
        // The tag tells a master which screen opened it. The consultation screen uses the same box
        // with "PATIENT" when it opens the visit screen.
        EXPECT_EQ(master->findChild<QLineEdit*>(QStringLiteral("txtEntryFocus"))->text(), QStringLiteral("OPD"));
        if (QLatin1String(c.master) == QLatin1String("frmAccounts")) {
            // Opened from the payment list, the accounts master already stands on this group.
            EXPECT_EQ(master->findChild<QComboBox*>(QStringLiteral("cboAccountsGroupName"))->currentText(), QStringLiteral("CUSTOMERS"));
        }
        c.addEntry();
        // Another list does not follow this master.
        const QStringList doctorsBefore = items(the<QComboBox>(d, "cboDoctorName"));
        // The entry is in the database by now, but the list still shows what it read earlier.
        EXPECT_EQ(list->findText(QLatin1String(c.added)), -1);
        master->close();
        // Checked without waiting: the reload has to be done by the time close returns.
        EXPECT_GE(list->findText(QLatin1String(c.added)), 0) << c.master;
        // The doctor case is left out because there the compared list is the very one that has
        // just been reloaded.
        if (QLatin1String(c.list) != QLatin1String("cboDoctorName")) {
            EXPECT_EQ(items(the<QComboBox>(d, "cboDoctorName")), doctorsBefore) << c.master;
        }
    }
    // The new-doctor button opens the master the same way.
    QMetaObject::invokeMethod(&screen, "cmdEdit_Click", Q_ARG(int, 0));
    ASSERT_NE(Screens::find(QStringLiteral("frmDoctor")), nullptr);
    EXPECT_EQ(Screens::find(QStringLiteral("frmDoctor"))->findChild<QLineEdit*>(QStringLiteral("txtEntryFocus"))->text(), QStringLiteral("OPD"));
}

// Two ways to a patient number: typing a registered one recalls that patient's details, and F3
// asks for a number under which a new patient is then saved.
TEST_F(OpdScreenTest, ATypedPatientIdRecallsTheRegisteredPatientAndF3SetsTheNumberSaved) {
    OpdVisit first = visit(QStringLiteral("Meera"));
    first.city = QStringLiteral("Nashik");
    first.gender = QStringLiteral("Female");
    // This first visit registers patient 1, which is why both screens below propose 2.
    const SavedVisit s = saveOpdVisit(db(), first, desk());
    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    ASSERT_TRUE(d.focus(QStringLiteral("txtPatientID1")));
    auto* id1 = the<QLineEdit>(d, "txtPatientID1");
    EXPECT_EQ(id1->text(), QStringLiteral("2"));  // a new patient's proposal
    // The proposal has to be selected, or the typed number would be added to it.
    id1->selectAll();
    typeHere(s.patientId1);
    ASSERT_TRUE(enterTo(d, QStringLiteral("cboTitle")));
    EXPECT_EQ(the<QLineEdit>(d, "txtPatientName")->text(), QStringLiteral("Meera"));
    EXPECT_EQ(the<QLineEdit>(d, "txtCity")->text(), QStringLiteral("Nashik"));
    EXPECT_EQ(the<QComboBox>(d, "cboGender")->currentText(), QStringLiteral("Female"));
    // The recalled patient goes with the visit by its stored number, and no new number is to be
    // taken at the save.
    EXPECT_EQ(screen.visitFromScreen().patientId, s.patientId);
    EXPECT_FALSE(screen.visitFromScreen().takePatientId);

    // F3: the number typed by hand is the one the visit is saved under; the slip prints it as typed.
    frmOPD other;
    ScreenDriver o(&other);
    ASSERT_TRUE(o.active());
    ASSERT_TRUE(o.focus(QStringLiteral("txtPatientID1")));
    // The leading zero tells the two uses apart: the voucher and the patient are stored under the
    // number 500, while the slip keeps the text "0500".
    boxes.type(QStringLiteral("0500"));
    o.press(Qt::Key_F3);
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_EQ(boxes.shown.last().text, QStringLiteral("Enter Voucher No."));
    EXPECT_EQ(boxes.shown.last().title, QStringLiteral("Vch No."));
    EXPECT_EQ(boxes.shown.last().proposed, QStringLiteral("2"));
    // Entering a number box brings up its proposal, as passing through it with Enter would.
    for (const char* box : {"txtVchNo", "txtOPDNo"}) ASSERT_TRUE(o.focus(QLatin1String(box)));
    ASSERT_TRUE(o.type(QStringLiteral("txtPatientName"), QStringLiteral("Hand Set")));
    ASSERT_TRUE(o.type(QStringLiteral("txtAmount"), QStringLiteral("100")));
    QMetaObject::invokeMethod(&other, "cmdSave_Click");
    ASSERT_TRUE(boxes.texts().contains(QStringLiteral("O.P.D Entry Saved"))) << boxes.lastText().toStdString();
    // The patient's number is stored in the voucher's SupplierID column; the helper returns the
    // single value of the query, not a number of rows.
    EXPECT_EQ(count(QStringLiteral("SELECT SupplierID FROM Voucher WHERE PatientName = 'Hand Set'")), 500);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Patient WHERE PatientID = 500")), 1);
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT T12 FROM Printing")).toString(), QStringLiteral("0500"));
    expectBooksBalanced(db());
}

// The slip, OPD and patient numbers are proposed; another desk saves a visit under them before this one
// saves: the proposals left as they are take the next numbers at the save, and the slip carries them.
// Numbers typed over the proposals are saved as typed, and the slip prints them as they read.
TEST_F(OpdScreenTest, AProposalLeftAsItIsIsTakenAtTheSaveAndATypedNumberIsKept) {
    // Runs two rounds on one screen. In both, another desk saves under the numbers shown here
    // before this screen saves; the first round leaves the proposals alone and the second types
    // "070" over two of them.
    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    // Gives slip, OPD and patient number of each visit in the order of saving, joined to one text,
    // so one comparison at the end covers both rounds.
    const QString numbers = QStringLiteral("SELECT group_concat(n, ',') FROM (SELECT VchNo || '/' || CAST(ON1 AS INTEGER) || '/' || SupplierName AS n"
                                           " FROM Voucher ORDER BY VoucherID)");
    for (const char* typed : {"", "070"}) {
        SCOPED_TRACE(typed);
        // Each box is entered so that its proposal is on the screen before the other desk takes
        // that number.
        for (const char* box : {"txtVchNo", "txtOPDNo", "txtPatientID1"}) ASSERT_TRUE(d.focus(QLatin1String(box)));
        // A copy of what the screen would save now, taken before the numbers are typed over and
        // before the other desk saves.
        const OpdVisit shown = screen.visitFromScreen();
        if (*typed) {
            the<QLineEdit>(d, "txtVchNo")->setText(QLatin1String(typed));
            the<QLineEdit>(d, "txtOPDNo")->setText(QLatin1String(typed));
        }
        OpdVisit other = visit(QStringLiteral("Other Desk"));
        // Same date and same series, so the other desk is certain to draw the very numbers
        // proposed here.
        other.date = shown.date;
        other.series = shown.series;
        const SavedVisit taken = saveOpdVisit(db(), other, desk());
        EXPECT_EQ(numberText(taken.vchNo), shown.vchNo);  // under the numbers this screen shows
        EXPECT_EQ(numberText(taken.opdNo), shown.opdNo);
        ASSERT_TRUE(d.type(QStringLiteral("txtPatientName"), QStringLiteral("This Desk")));
        ASSERT_TRUE(d.type(QStringLiteral("txtAmount"), QStringLiteral("100")));
        QMetaObject::invokeMethod(&screen, "cmdSave_Click");
        ASSERT_TRUE(boxes.texts().contains(QStringLiteral("O.P.D Entry Saved"))) << boxes.texts().join(QLatin1Char('|')).toStdString();
        // In the first round the other desk takes 1, so this slip reads "2". In the second the
        // slip keeps "070" as typed, although the voucher stores 70.
        const QString slip = *typed ? QLatin1String(typed) : numberText(taken.vchNo + 1);
        EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT T31 || '/' || T32 FROM Printing")).toString(), slip + QLatin1Char('/') + slip);
    }
    // Round one gives 1/1/1 to the other desk and 2/2/2 to this one; round two gives 3/3/3 and
    // then 70/70/4. The patient number was not typed over, so it still takes the next free one.
    EXPECT_EQ(text(numbers), QStringLiteral("1/1/1,2/2/2,3/3/3,70/70/4"));
    expectBooksBalanced(db());
}

// Puts one thing right at a time and saves again, so that each save stops at the following check.
// The rows build on each other and cannot be reordered.
TEST_F(OpdScreenTest, TheSaveChecksComeInTheirOrderAndNothingIsWritten) {
    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    // Two rows expect the same words "Enter OPD No.", so only the focus tells whether the OPD or
    // the slip number is missing. An amount of "0" passes the charges check, while an empty one
    // does not.
    const struct { const char* box; const char* text; const char* message; const char* focus; } checks[] = {
        {"txtPatientName", "", "Fill Up PatientName", "txtPatientName"},
        {"txtPatientName", "  ", "Fill Up Charges", "txtAmount"},  // blanks pass the name check
        {"txtAmount", "0", "Enter OPD No.", "txtOPDNo"},
        {"txtOPDNo", "3", "Enter OPD No.", "txtVchNo"},
        {"txtVchNo", "7", "Enter Patient ID", "txtPatientID1"},
    };
    // Each number box entered, its proposal then deleted: a box never entered takes its number at the save.
    for (const char* box : {"txtOPDNo", "txtVchNo", "txtPatientID1"}) {
        ASSERT_TRUE(d.focus(QLatin1String(box)));
        the<QLineEdit>(d, box)->clear();
    }
    for (const auto& c : checks) {
        // An empty text means that the box is left as it is, here the name that has not been
        // filled in yet.
        if (*c.text) {
            ASSERT_TRUE(d.type(QLatin1String(c.box), QLatin1String(c.text)));
        }
        QMetaObject::invokeMethod(&screen, "cmdSave_Click");
        EXPECT_EQ(boxes.lastText(), QLatin1String(c.message)) << c.box;
        EXPECT_TRUE(d.waitForFocus(QLatin1String(c.focus))) << c.message;
    }
    // Numbers beyond what the columns hold are refused, never wrapped round.
    the<QLineEdit>(d, "txtPatientID1")->setText(QStringLiteral("P-1"));
    // One box at a time is given a number that is too large; the second column names the number
    // box that must be valid meanwhile.
    const struct { const char* box; const char* other; const char* message; } ranges[] = {
        {"txtOPDNo", "txtVchNo", "OPD No. is too large (999999999999999 at most)"},
        {"txtVchNo", "txtOPDNo", "Vch No. is too large (999999999999999 at most)"},
    };
    for (const auto& r : ranges) {
        // Puts right the box that the previous row left too large, so that the message can only
        // concern the box under test.
        the<QLineEdit>(d, r.other)->setText(QStringLiteral("3"));
        // The first is wider than a 64-bit integer, the second is written with an exponent; both
        // have to end in the same message.
        for (const char* typed : {"99999999999999999999", "1e25"}) {
            the<QLineEdit>(d, r.box)->setText(QLatin1String(typed));
            QMetaObject::invokeMethod(&screen, "cmdSave_Click");
            EXPECT_EQ(boxes.lastText(), QLatin1String(r.message)) << typed;
            EXPECT_TRUE(d.waitForFocus(QLatin1String(r.box))) << r.message;
        }
    }
    // Covers all the refused saves above at once: none of them left a voucher behind.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
}

// A slip that cannot be staged shows the error box; the save and the Print button still go on to the
// slip output, which then works on what Printing holds.
TEST_F(OpdScreenTest, ASlipThatCannotBeStagedShowsTheErrorBoxAndTheSlipOutputStillRuns) {
    // Chosen so that a save asks first and then opens the preview, which makes the slip output
    // visible to the test. It is set before the screen opens.
    db().exec(QStringLiteral("UPDATE Options SET AskForBillPrinting = 'Ask then Preview'"));
    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    // A staging table without the slip's columns: staging fails, the preview can still read it.
    RegisterDb.exec(QStringLiteral("DROP TABLE Printing"));
    // The table exists but has one unrelated column, so writing the slip fails while reading the
    // table still works.
    RegisterDb.exec(QStringLiteral("CREATE TABLE Printing (N1 REAL)"));
    for (const char* box : {"txtVchNo", "txtOPDNo", "txtPatientID1"}) ASSERT_TRUE(d.focus(QLatin1String(box)));
    ASSERT_TRUE(d.type(QStringLiteral("txtPatientName"), QStringLiteral("Asha")));
    ASSERT_TRUE(d.type(QStringLiteral("txtAmount"), QStringLiteral("200")));
    QMetaObject::invokeMethod(&screen, "cmdSave_Click");
    QStringList said = boxes.texts();
    // Exactly three boxes in this order: the staging error, the saved message, the print question.
    // The count is fatal because the entries are read by index below.
    ASSERT_EQ(said.size(), 3) << said.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("Error "))) << said[0].toStdString();
    EXPECT_EQ(said[1], QStringLiteral("O.P.D Entry Saved"));
    EXPECT_EQ(said[2], QStringLiteral("Do you want to Print"));
    EXPECT_NE(Screens::find(QStringLiteral("frmPrint1")), nullptr);  // the answer Yes previewed what Printing held
    // The failed staging did not undo the visit: it stays saved.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
    // The screen has moved on: a second Save finds nothing to save.
    EXPECT_TRUE(the<QLineEdit>(d, "txtPatientName")->text().isEmpty());
    QMetaObject::invokeMethod(&screen, "cmdSave_Click");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Fill Up PatientName"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);

    // The Print button: the activity row, the error box of the staging, then the preview all the same.
    delete Screens::find(QStringLiteral("frmPrint1"));
    // Makes sure the first preview is gone, so that finding one later proves the Print button
    // opened it.
    ASSERT_EQ(Screens::find(QStringLiteral("frmPrint1")), nullptr);
    // There is one voucher only, so the query without a condition gives its id.
    const qint64 id = count(QStringLiteral("SELECT VoucherID FROM Voucher"));
    screen.LoadOpdEntryForEdit(id);
    // Marks where the texts so far end, so that only what the Print button says is looked at.
    const int before = boxes.texts().size();
    QMetaObject::invokeMethod(&screen, "cmdPrint_Click");
    said = boxes.texts().mid(before);
    ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("Error "))) << said[0].toStdString();
    EXPECT_NE(Screens::find(QStringLiteral("frmPrint1")), nullptr);
    // One entry for the save and one for the print; the save refused for want of a name left no
    // trace.
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(ActionTaken) FROM TimeLine")), QStringLiteral("New,Print"));
    // The preview belongs to the shared registry and would otherwise still be open for the tests
    // that follow.
    delete Screens::find(QStringLiteral("frmPrint1"));
    expectBooksBalanced(db());
}

// Takes a saved visit through loading, a delete answered No and one that goes ahead, then loads a
// visit whose doctor is not in the list. That last load must leave the screen out of change mode.
TEST_F(OpdScreenTest, ASavedVisitComesBackForUpdateAndIsDeletedAfterItsQuestion) {
    OpdVisit v = visit(QStringLiteral("Asha Rao"));
    v.fee = QStringLiteral("250.5");
    // As the screen saves a visit: every list holds one of its items.
    v.title = QStringLiteral("Ms.");
    v.guardianTitle = QStringLiteral("W/o");
    v.marital = QStringLiteral("Married");
    v.patientType = QStringLiteral("New");
    const SavedVisit s = saveOpdVisit(db(), v, desk());
    // Marks the visit as used. Loading and deleting it are still expected to work.
    db().exec(QStringLiteral("UPDATE Voucher SET StockID = 9 WHERE VoucherID = ?"), {s.voucherId});  // a consultation took it
    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    screen.LoadOpdEntryForEdit(s.voucherId);
    // The fee comes back as plain number text, without a second decimal added; a visit without a
    // discount shows "0" rather than an empty box.
    EXPECT_EQ(the<QLineEdit>(d, "txtAmount")->text(), QStringLiteral("250.5"));
    EXPECT_EQ(the<QLineEdit>(d, "txtDiscount")->text(), QStringLiteral("0"));
    EXPECT_EQ(the<QLineEdit>(d, "txtDate")->text(), QStringLiteral("01-06-2025"));
    EXPECT_TRUE(d.control(QStringLiteral("cmdDelete"))->isEnabled());
    EXPECT_EQ(d.focused(), QStringLiteral("txtDate"));

    // Refuses the first question only. The second delete has no scripted answer and goes ahead.
    boxes.answer(QMessageBox::No);
    QMetaObject::invokeMethod(&screen, "cmdDelete_Click");
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Are you sure to Delete Voucher\r\nOPD No. = 1 Dated: 01-06-2025\r\n Patient Name : Asha Rao\r\n"
                                                  "Deleting this voucher will erase all information about this voucher"));
    EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Critical);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
    QMetaObject::invokeMethod(&screen, "cmdDelete_Click");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("OPD Voucher Delete"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
    EXPECT_FALSE(d.control(QStringLiteral("cmdDelete"))->isEnabled());
    // The refused delete wrote no activity row; only the save and the completed delete appear.
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(ActionTaken) FROM TimeLine")), QStringLiteral("New,Delete"));
    expectBooksBalanced(db());

    // A visit whose doctor the list no longer holds is not half taken into modify mode.
    OpdVisit gone = v;
    gone.patientName = QStringLiteral("Gone Doctor");
    const SavedVisit t = saveOpdVisit(db(), gone, desk());
    // Written directly into the row, so the visit names a doctor whom the pick-only list cannot
    // show.
    db().exec(QStringLiteral("UPDATE Voucher SET DoctorName = 'Dr. Nobody' WHERE VoucherID = ?"), {t.voucherId});
    screen.LoadOpdEntryForEdit(t.voucherId);
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Error 380"))) << boxes.lastText().toStdString();
    // Delete staying off shows that the failed load did not leave this visit open for change.
    EXPECT_FALSE(d.control(QStringLiteral("cmdDelete"))->isEnabled());
}

// Opens the register on the date of the latest visit, widens the period, filters by name and opens
// a row with Enter. Three visits lie on 1 June and one on 1 August, so the opening date and the
// widened range give different results.
TEST_F(OpdScreenTest, RegisterOpensOnTheLatestDateSearchesTwoColumnsAndOpensAVisit) {
    for (const char* name : {"Asha", "Anil", "Omar"}) {
        OpdVisit v = visit(QLatin1String(name));
        v.city = QStringLiteral("Pune");
        saveOpdVisit(db(), v, desk());
    }
    OpdVisit late = visit(QStringLiteral("Asha Late"));
    late.date = QDate(2025, 8, 1);
    late.city = QStringLiteral("Pune");
    saveOpdVisit(db(), late, desk());
    qint64 opened = 0;
    Documents::resetForTests();
    // Stands in for the visit screen: it only notes the id it was asked to open.
    Documents::registerOpener(kOpdKind, [&](qint64 id) { opened = id; });

    DialogScript boxes;
    frmTransactionRegister screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("OPD REGISTER"));
    auto* from = the<QDateEdit>(d, "dtpFromDate");
    auto* to = the<QDateEdit>(d, "dtpToDate");
    EXPECT_EQ(from->date(), QDate(2025, 8, 1));
    EXPECT_EQ(to->date(), QDate(2025, 8, 1));
    EXPECT_EQ(items(the<QComboBox>(d, "cboSearch")),
              (QStringList{"PatientName", "Address", "City", "ContactNo", "AccountName", "VchNo", "DoctorName", "Series"}));
    EXPECT_EQ(the<QComboBox>(d, "cboSearch")->currentText(), QStringLiteral("PatientName"));
    EXPECT_EQ(the<QComboBox>(d, "cboSearch1")->currentText(), QStringLiteral("City"));
    auto* list = the<QTreeView>(d, "LV1");
    EXPECT_EQ(list->model()->columnCount(), 23);
    // The list stays empty until OK is pressed, even though a visit exists on the opening date.
    EXPECT_EQ(listRows(list), 0);

    // Widens the period to take in all four visits, so that anything missing from the list was
    // removed by the search.
    from->setDate(QDate(2025, 6, 1));
    ASSERT_TRUE(d.type(QStringLiteral("txtSearch"), QStringLiteral("a")));
    ASSERT_TRUE(d.focus(QStringLiteral("dtpFromDate")));
    ASSERT_TRUE(enterTo(d, QStringLiteral("dtpToDate")));
    ASSERT_TRUE(enterTo(d, QStringLiteral("cmdOK")));
    d.press(Qt::Key_Return);
    // "a" is matched without regard to case at the beginning of the name: Asha, Anil and Asha Late
    // stay, while Omar, with its "a" inside, drops out.
    ASSERT_EQ(listRows(list), 3);
    EXPECT_EQ(listCell(list, 0, 4), QStringLiteral("Asha"));
    EXPECT_EQ(listCell(list, 2, 4), QStringLiteral("Asha Late"));
    EXPECT_EQ(listCell(list, 0, 7), QStringLiteral("Female - 34"));
    // Amounts and their total as plain number text.
    EXPECT_EQ(listCell(list, 0, 10), QStringLiteral("200"));
    // Three rows of 200 each, so the total follows the filtered list and not the period.
    EXPECT_EQ(the<QLineEdit>(d, "txtTotal")->text(), QStringLiteral("600"));
    setListRow(list, 1);
    list->setFocus();
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("LV1")));
    d.press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened != 0; }));
    // Column 0 holds the voucher's id, which is what the opener must receive for the chosen row.
    EXPECT_EQ(opened, listCell(list, 1, 0).toLongLong());
    d.press(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !screen.isVisible(); }));
    // The opener refers to a local variable of this test and must not be called once the test has
    // returned.
    Documents::resetForTests();
}

// Finds a registered patient through the search frame by keys alone. Two patients are saved so
// that the search has one to leave out.
TEST_F(OpdScreenTest, PatientSearchListRecallsThePatientByKeys) {
    OpdVisit first = visit(QStringLiteral("Meera"));
    first.city = QStringLiteral("Nashik");
    saveOpdVisit(db(), first, desk());
    saveOpdVisit(db(), visit(QStringLiteral("Kiran")), desk());
    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    // "Old" leads to the search button, whose press opens the patient record.
    ASSERT_TRUE(d.focus(QStringLiteral("cboPatientType")));
    // Index 1 is "Old". From there Enter goes to the search button, whereas "New" goes to the
    // patient ID, as the walk shows.
    the<QComboBox>(d, "cboPatientType")->setCurrentIndex(1);
    ASSERT_TRUE(enterTo(d, QStringLiteral("cmdSearch")));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtSearch(1)")));
    // The leading star lets the text match inside a name: "ee" is found in Meera and not in Kiran.
    typeHere(QStringLiteral("*ee"));
    auto* list = the<QTreeWidget>(d, "LvSearch");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    // Down leads from the search box into the list of matches, where Enter takes the patient.
    d.press(Qt::Key_Down);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("LvSearch")));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtPatientName")));
    EXPECT_EQ(the<QLineEdit>(d, "txtPatientName")->text(), QStringLiteral("Meera"));
    EXPECT_EQ(the<QLineEdit>(d, "txtCity")->text(), QStringLiteral("Nashik"));
    // The visit now refers to the stored patient 1 and will not register Meera again.
    EXPECT_EQ(screen.visitFromScreen().patientId, 1);
    EXPECT_EQ(the<QComboBox>(d, "cboPatientType")->currentText(), QStringLiteral("Old"));
    EXPECT_FALSE(d.control(QStringLiteral("fraSearch"))->isVisible());
}

// The visit screen is opened twice, once as from the menu and once by F3 from the consultation.
// Only the second, which carries a tag, may reload the consultation's pending visits, and only
// when it closes.
TEST_F(OpdScreenTest, ClosingTheScreenReloadsThePendingVisitsOfTheConsultationThatOpenedIt) {
    registerConsultationScreens();
    DialogScript boxes;
    auto* consult = Screens::get<frmPatientEntry>();
    ScreenDriver c(consult);
    ASSERT_TRUE(c.active());
    auto* pending = consult->findChild<QComboBox*>(QStringLiteral("cboOPDNoDetail"));
    // The starting count matters for the checks below, which count one entry for each visit on top
    // of this one.
    ASSERT_EQ(pending->count(), 1);  // only the "no visit" entry
    // A visit typed on the screen and saved by its button.
    auto saveOn = [&](frmOPD* opd, const QString& name) {
        ScreenDriver d(opd);
        ASSERT_TRUE(d.active());
        ASSERT_TRUE(d.focus(QStringLiteral("txtDate")));
        // The date is confirmed by hand, so the visit does not depend on the date the screen
        // proposes.
        typeHere(QStringLiteral("01-06-2025"));
        ASSERT_TRUE(enterTo(d, QStringLiteral("cboSaleTypeName")));
        for (const char* box : {"txtVchNo", "txtOPDNo", "txtPatientID1"}) ASSERT_TRUE(d.focus(QLatin1String(box)));
        ASSERT_TRUE(d.type(QStringLiteral("txtPatientName"), name));
        ASSERT_TRUE(d.type(QStringLiteral("txtAmount"), QStringLiteral("200")));
        // The message comes once for each saved visit, so the texts are counted before and after
        // rather than just searched.
        const int said = boxes.texts().count(QStringLiteral("O.P.D Entry Saved"));
        QMetaObject::invokeMethod(opd, "cmdSave_Click");
        ASSERT_EQ(boxes.texts().count(QStringLiteral("O.P.D Entry Saved")), said + 1) << boxes.lastText().toStdString();
    };

    // Opened from the menu (no tag): closing leaves the consultation's list alone.
    auto* plain = Screens::get<frmOPD>();
    saveOn(plain, QStringLiteral("Omar Khan"));
    // A fatal check inside the lambda leaves only the lambda, so the test has to stop itself here.
    if (HasFatalFailure()) return;
    plain->close();
    // Lets anything the closing has posted run first; otherwise an unwanted reload could come
    // after the check and go unseen.
    QCoreApplication::processEvents();
    EXPECT_EQ(pending->count(), 1);

    // F3 on the pending visits opens the screen tagged "PATIENT"; its visit shows there once it closes.
    ScreenDriver back(consult);
    ASSERT_TRUE(back.active());
    ASSERT_TRUE(back.focus(QStringLiteral("cboOPDNoDetail")));
    back.press(Qt::Key_F3);
    auto* opd = qobject_cast<frmOPD*>(Screens::find(QStringLiteral("frmOPD")));
    ASSERT_NE(opd, nullptr);
    EXPECT_EQ(opd->findChild<QLineEdit*>(QStringLiteral("txtEntryFocus"))->text(), QStringLiteral("PATIENT"));
    saveOn(opd, QStringLiteral("Asha Rao"));
    if (HasFatalFailure()) return;
    // Saving alone does not change the consultation's list; the visit appears once the screen is
    // closed.
    EXPECT_EQ(pending->count(), 1);
    opd->close();
    // The "no visit" entry and two visits make three: the reload reads all pending visits, so Omar
    // Khan, saved earlier from the untagged screen, appears as well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pending->count() == 3; }));
    EXPECT_TRUE(pending->itemText(1).endsWith(QStringLiteral("Omar Khan"))) << pending->itemText(1).toStdString();
    EXPECT_TRUE(pending->itemText(2).endsWith(QStringLiteral("Asha Rao"))) << pending->itemText(2).toStdString();
    expectBooksBalanced(db());
    Documents::resetForTests();
    // The registry still holds screens opened here, which a later test would otherwise find
    // instead of fresh ones.
    Screens::resetForTests();
}

// Each text of the screen fits its control, each control lies inside the window, and the window
// inside a maximised main window of a 1366 by 768 desk.
TEST_F(OpdScreenTest, FilledByKeysWithLongValuesTheScreenFitsTheDeskAndCutsNothing) {
    const QString longName = QStringLiteral("Venkatanarasimharajuvaripeta Lakshminarayana Raoji");  // 50 characters
    // Guards the test's own data: a changed name would quietly weaken the width checks.
    ASSERT_EQ(longName.size(), 50);
    // "Dr. " and 46 characters make 50 again, so the doctor list is tried with a name of the same
    // length.
    saveDoctor(db(), HeldRow(), DoctorEntry{QStringLiteral("Dr. ") + longName.left(46), {}, {}, {}, {}, {}, {}, {}});
    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    EXPECT_LE(screen.width(), 1366);
    EXPECT_LE(screen.height(), 693);  // 723 less the child window's title bar
    // The longest values a desk may reasonably meet, typed through the keyboard so that each box
    // formats them as it does in use.
    const struct { const char* box; QString text; } typed[] = {
        {"txtDate", QStringLiteral("01-06-2025")}, {"txtPatientName", longName}, {"txtFatherName", longName},
        {"txtAddress", longName}, {"txtCity", QStringLiteral("Thiruvananthapuram")}, {"txtMobile", QStringLiteral("+91 98000 00001")},
        {"txtAge", QStringLiteral("104")}, {"txtAmount", QStringLiteral("123456789012.00")}, {"txtDiscount", QStringLiteral("123456789012.00")},
        {"txtBloodPressure", QStringLiteral("120/80")}, {"txtPulse", QStringLiteral("72")}, {"txtTemprature", QStringLiteral("98.6")},
        {"txtWeight", QStringLiteral("61.5")}, {"txtOxygen", QStringLiteral("99")}, {"cboRemarks", longName}, {"cboDepartment", longName}};
    for (const auto& t : typed) {
        ASSERT_TRUE(d.focus(QLatin1String(t.box))) << t.box;
        typeHere(t.text);
    }
    auto* doctors = the<QComboBox>(d, "cboDoctorName");
    doctors->setCurrentIndex(doctors->findText(QStringLiteral("Dr. ") + longName.left(46)));
    // Moving to a plain box closes a list that typing may have dropped, so the measuring and the
    // picture see the screen itself.
    ASSERT_TRUE(d.focus(QStringLiteral("txtOxygen")));
    QCoreApplication::processEvents();

    // Collected rather than failed one by one, so a single run names every control that does not
    // fit.
    QStringList faults;
    const QRect window = screen.rect();
    for (QWidget* w : screen.findChildren<QWidget*>()) {
        // Skips what is hidden at the moment and what belongs to a window of its own, such as a
        // dropped list, whose position says nothing about this screen.
        if (!w->isVisibleTo(&screen) || w->window() != &screen) continue;
        // A control's own position is relative to its parent, so it is mapped to the screen before
        // being compared with the window.
        const QRect at(w->mapTo(&screen, QPoint(0, 0)), w->size());
        if (!window.contains(at)) faults << w->objectName() + QStringLiteral(" lies outside the window");
        QString text;
        int room = 0;
        // The line edits inside combos and spin boxes are left out here, since the control around
        // them is measured in its own branch. 8 pixels are set aside for the margins beside the
        // text.
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->parentWidget()->inherits("QComboBox") && !e->parentWidget()->inherits("QAbstractSpinBox")) {
            text = e->text();
            room = e->contentsRect().width() - 8;
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            text = c->currentText();
            // Less the frame on both sides and 24 pixels for the arrow.
            room = c->width() - c->style()->pixelMetric(QStyle::PM_ComboBoxFrameWidth) * 2 - 24;
        } else if (auto* p = qobject_cast<QAbstractSpinBox*>(w)) {
            text = p->text();
            // Word-wrapped labels and labels with a picture are passed over after this branch:
            // their text does not need to fit on one line.
            room = p->width() - 28;  // less the frame and the drop-down button
        } else if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap() && l->pixmap().isNull()) {
            text = l->text().trimmed();
            room = l->contentsRect().width();
        }
        // Text exactly as wide as its room still passes. Controls of other kinds leave the text
        // empty and are not measured.
        if (!text.isEmpty() && w->fontMetrics().horizontalAdvance(text) > room)
            faults << QStringLiteral("%1 cuts \"%2\"").arg(w->objectName(), text);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    const QString shot = QDir(shotsFolder()).filePath(QStringLiteral("frmOPD-1366x768-filled.png"));
    EXPECT_TRUE(screen.grab().save(shot));
}

// The photo and the day's workbook come from the file chooser: a file that is no picture changes
// nothing, a picture is shown and kept by its path, and a chosen workbook is imported at once.
TEST_F(OpdScreenTest, ThePhotoAndTheWorkbookToImportComeFromTheFileChooser) {
    // Named like a picture but holding plain text, so the screen has to judge by the contents and
    // not by the ending.
    const QString notPicture = home.file(QStringLiteral("notes.jpg"));
    {
        // The inner block closes the file, so its contents are on the disk before the screen reads
        // it.
        QFile f(notPicture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    const QString picture = home.file(QStringLiteral("face.jpg"));
    QImage face(40, 40, QImage::Format_RGB32);
    face.fill(Qt::darkCyan);
    ASSERT_TRUE(face.save(picture, "JPG"));
    const QDate day(2025, 6, 1);
    for (const char* name : {"Asha", "Omar"}) {
        OpdVisit v = visit(QLatin1String(name));
        v.date = day;
        saveOpdVisit(db(), v, desk());
    }
    const QString book = home.file(QStringLiteral("day.xlsx"));
    // The workbook is made by the program's own export, so the import is tried on the layout it
    // has to read.
    exportOpdDay(db(), day, QStringLiteral("Sunrise Clinic"), book);
    // Empties the books after the export; the vouchers found at the end can then only come from
    // the workbook.
    for (const char* table : {"Voucher", "Ledger", "TimeLine"}) db().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));

    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    auto* photo = the<QLabel>(d, "ImgPhoto");
    auto* photoPath = the<QLineEdit>(d, "txtPhoto");
    // The scripted text is the path the file chooser returns. It is queued before the click
    // because the chooser is answered within it.
    boxes.type(notPicture);
    QTest::mouseClick(photo, Qt::LeftButton);
    // The chooser is the only box: a file that is no picture is passed over without a message.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].kind, DialogCall::Kind::File);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Select File"));
    EXPECT_EQ(boxes.shown[0].filter, QStringLiteral("Apps (*.jpg);;All files (*.*)"));
    EXPECT_TRUE(photoPath->text().isEmpty());
    boxes.type(picture);
    QTest::mouseClick(photo, Qt::LeftButton);
    EXPECT_EQ(photoPath->text(), QFileInfo(picture).absoluteFilePath());
    EXPECT_FALSE(photo->pixmap().isNull());

    boxes.type(book);
    the<FaceButton>(d, "lblImport")->click();
    // Two choosers for the photo, one for the workbook and the closing message make four, so the
    // workbook's chooser is at index 2.
    ASSERT_EQ(boxes.shown.size(), 4);
    EXPECT_EQ(boxes.shown[2].text, QStringLiteral("Select Only Excel File"));
    EXPECT_EQ(boxes.shown[2].filter, QStringLiteral("Apps (*.xlsx);;All files (*.*)"));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Import Sucessfully"));
    // Both visits are back, in the order of their slip numbers.
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(PatientName) FROM (SELECT PatientName FROM Voucher ORDER BY VchNo)")),
              QStringLiteral("Asha,Omar"));
    expectBooksBalanced(db());
}

// Of two series of one name the one stored last gives the id and the fee when the series box is left.
TEST_F(OpdScreenTest, LeavingTheSeriesTakesTheSeriesSpeltAsShown) {
    // Saved under another name and with a fee of its own, so the amount box can show which series
    // was taken.
    const qint64 later = saveSeries(db(), HeldRow(), SeriesEntry{QStringLiteral("Late"), RowPick{0, QStringLiteral("OPD Income")}, QStringLiteral("350"), true, false});
    // The rename leaves two series whose names differ only in the case of one letter.
    db().exec(QStringLiteral("UPDATE SaleType SET SaleTypeName = 'general' WHERE SaleTypeID = ?"), {later});
    // The binary comparison tells "General" from "general", which gives the id of the series spelt
    // exactly as the box shows it.
    const qint64 spelt = db().scalar(QStringLiteral("SELECT SaleTypeID FROM SaleType WHERE SaleTypeName = 'General' COLLATE BINARY")).toLongLong();
    ASSERT_NE(spelt, later);
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    auto* series = the<QComboBox>(d, "cboSaleTypeName");
    ASSERT_TRUE(pickText(series, QStringLiteral("General")));
    ASSERT_TRUE(d.focus(QStringLiteral("cboSaleTypeName")));
    ASSERT_TRUE(reaches(QStringLiteral("cboSaleTypeName")));
    ASSERT_TRUE(enterTo(d, QStringLiteral("txtVchNo")));
    EXPECT_EQ(series->currentText(), QStringLiteral("General"));
    // Leaving the box must settle on the exactly spelt series, so its id is expected here and the
    // other one's fee of 350.00 must not appear in the amount.
    EXPECT_EQ(the<QLineEdit>(d, "txtSaleTypeID")->text(), QString::number(spelt));
    EXPECT_NE(the<QLineEdit>(d, "txtAmount")->text(), QStringLiteral("350.00"));
}

// A latest-date default whose date cannot be read opens on today (the nearest day of the open year)
// and shows it in the box; with the company's choice unreadable the box stays empty.
TEST_F(OpdScreenTest, AnUnreadableLatestDateOpensOnToday) {
    // Each row names the company's choice for the default date, the table that cannot be read, and
    // whether the date box still shows a day. Without Voucher the latest date is unknown; without
    // Options the choice itself is.
    const struct {
        const char* choice;
        const char* gone;  // the table renamed away
        bool shown;
    } cases[] = {{"Show Max Date", "Voucher", true}, {"Show Last Voucher Date", "Voucher", true}, {"Show Max Date", "Options", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.choice) + " without " + c.gone);
        // Has to come before the rename, since in the last case Options is the table that goes
        // away.
        db().exec(QStringLiteral("UPDATE Options SET OT15 = ?"), {QLatin1String(c.choice)});
        db().exec(QStringLiteral("ALTER TABLE %1 RENAME TO Gone").arg(QLatin1String(c.gone)));
        {
            // The inner block destroys the screen before the table gets its name back, so nothing
            // the screen does while closing meets the restored table.
            DialogScript boxes;
            frmOPD screen;
            auto* picker = screen.findChild<QDateEdit*>(QStringLiteral("dtpDate"));
            // Keeps the expectation right on any day the test runs: a day after the end of the
            // open year becomes the picker's last day, and one before its start the first.
            const QDate today = std::clamp(QDate::currentDate(), picker->minimumDate(), picker->maximumDate());
            EXPECT_EQ(picker->date(), today);
            EXPECT_EQ(screen.findChild<QLineEdit*>(QStringLiteral("txtDate"))->text(),
                      c.shown ? today.toString(QStringLiteral("dd-MM-yyyy")) : QString());
            // The next visit follows the picker in all three cases, also where the date box stays
            // empty.
            EXPECT_EQ(screen.findChild<QDateEdit*>(QStringLiteral("dtpNextVisitDate"))->date(), today);
        }
        // Restored within the loop, because the next case and the fixture need the complete
        // database again.
        db().exec(QStringLiteral("ALTER TABLE Gone RENAME TO %1").arg(QLatin1String(c.gone)));
    }
}

} // namespace
