// The OPD visit screen and its lists at the desk's finer points: what a list leaves out, what a
// box holds after the focus comes back, which box a failure shows, and the slip of a company
// database without its company row.
#include "Books.h"
#include "DialogScript.h"
#include "ListCells.h"
#include "OpdScreenFixture.h"
#include "ScreenDriver.h"
#include "UrlCatcher.h"

#include "common/Documents.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "opd/OpdVisitExcel.h"
#include "opd/OpdVisitLists.h"
#include "opd/frmOPD.h"
#include "opd/frmTransactionRegister.h"
#include "platform/Numbers.h"
#include "platform/SheetReader.h"
#include "printing/Staging.h"
#include "ui/FaceButton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

using namespace vantrel;

namespace opd_desk_rules {

class OpdDeskRulesTest : public OpdScreenFixture {
protected:
    void TearDown() override {
        Documents::resetForTests();
        Screens::resetForTests();
        OpdScreenFixture::TearDown();
    }
    template <class W>
    static W* the(QWidget& screen, const char* name) {
        auto* w = screen.findChild<W*>(QLatin1String(name));
        if (!w) ADD_FAILURE() << "no " << name;
        return w;
    }
    static QStringList items(const QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
    // A new visit typed on the screen, its numbers and patient ID proposed as the desk moves through.
    static void typeVisit(ScreenDriver& d, const QString& name, const QString& fee = QStringLiteral("200")) {
        for (const char* box : {"txtVchNo", "txtOPDNo", "txtPatientID1"}) ASSERT_TRUE(d.focus(QLatin1String(box)));
        ASSERT_TRUE(d.type(QStringLiteral("txtPatientName"), name));
        ASSERT_TRUE(d.type(QStringLiteral("txtAmount"), fee));
    }
    // A double-click in the list's empty room below its last row.
    static void doubleClickBelowRows(QTreeView* list) {
        QWidget* room = list->viewport();
        QTest::mouseDClick(room, Qt::LeftButton, Qt::NoModifier, QPoint(room->width() / 2, room->height() - 4));
    }
};

// The age goes into the visit and the patient's row as the desk typed it, blanks and all.
TEST_F(OpdDeskRulesTest, TheAgeIsSavedAsTyped) {
    OpdVisit v = visit();
    v.age = QStringLiteral(" 34 ");
    saveOpdVisit(db(), v, desk());
    EXPECT_EQ(text(QStringLiteral("SELECT Age FROM Voucher")), QStringLiteral(" 34 "));
    EXPECT_EQ(text(QStringLiteral("SELECT Age FROM Patient")), QStringLiteral(" 34 "));
    expectBooksBalanced(db());
}

// A box left empty still compares: every value is taken, an empty text too, but never a column
// without one. The day list's four boxes, the register's two searches and the patient search's
// five boxes alike.
TEST_F(OpdDeskRulesTest, ABoxLeftEmptyTakesEveryValueButNeverAColumnWithoutOne) {
    const QDate day(2025, 6, 1);
    const auto save = [&](const QString& name) {
        OpdVisit v = visit(name);
        v.date = day;
        v.city = QStringLiteral("Pune");
        return saveOpdVisit(db(), v, desk());
    };
    save(QStringLiteral("Whole"));
    const struct {
        const char* name;
        const char* voucherColumn;  // made to hold no value
        const char* patientColumn;
        bool inDayList;
        bool inRegister;  // searched by "PatientName" and "City", both boxes empty
    } cases[] = {
        {"Empty Text", nullptr, nullptr, true, true},
        {"No Doctor", "DoctorName", "FName", false, true},
        {"No Series", "SaleTypeName", "Address", false, true},
        {"No OPD No", "ON1", "Mobile", false, true},
        {"No City", "city", "PatientID1", true, false},
        {"No Mobile", "ContactNo1", nullptr, true, true},
    };
    for (const auto& c : cases) {
        const SavedVisit s = save(QLatin1String(c.name));
        if (c.voucherColumn)
            db().exec(QStringLiteral("UPDATE Voucher SET %1 = NULL WHERE VoucherID = ?").arg(QLatin1String(c.voucherColumn)), {s.voucherId});
        if (c.patientColumn)
            db().exec(QStringLiteral("UPDATE Patient SET %1 = NULL WHERE PatientID = ?").arg(QLatin1String(c.patientColumn)), {s.patientId});
    }
    db().exec(QStringLiteral("UPDATE Voucher SET DoctorName = '' WHERE PatientName = 'Empty Text'"));
    db().exec(QStringLiteral("UPDATE Patient SET FName = '', Mobile = '' WHERE PatientName = 'Empty Text'"));
    const SavedVisit nameless = save(QStringLiteral("Nameless"));
    db().exec(QStringLiteral("UPDATE Voucher SET PatientName = NULL WHERE VoucherID = ?"), {nameless.voucherId});
    db().exec(QStringLiteral("UPDATE Patient SET PatientName = NULL WHERE PatientID = ?"), {nameless.patientId});

    // The boxes as the screens leave them when nothing is typed.
    const OpdListFilter dayBoxes{QString(), QString(), QString(), QString(), {}};
    OpdListFilter searches;
    searches.searches = {{QStringLiteral("PatientName"), QString()}, {QStringLiteral("City"), QString()}};
    QStringList dayList, reg;
    for (const OpdVisitRow& r : opdDayVisits(db(), day, dayBoxes)) dayList << r.patientName.toString();
    for (const OpdVisitRow& r : opdVisits(db(), day, day, searches)) reg << r.patientName.toString();
    QStringList patients;
    for (const PatientRow& p : searchPatients(db(), {})) patients << p.name;
    for (const auto& c : cases) {
        const QString name = QLatin1String(c.name);
        EXPECT_EQ(dayList.contains(name), c.inDayList) << c.name;
        EXPECT_EQ(reg.contains(name), c.inRegister) << c.name;
        EXPECT_EQ(patients.contains(name), c.patientColumn == nullptr) << c.name;
    }
    for (const QStringList& list : {dayList, reg, patients}) {
        EXPECT_TRUE(list.contains(QStringLiteral("Whole")));
        EXPECT_FALSE(list.contains(QString())) << list.join(QLatin1Char('|')).toStdString();
    }
    // The total is that of the visits listed.
    EXPECT_EQ(totalCollection(opdDayVisits(db(), day, dayBoxes)), money::Amount::fromPaise(80000));
}

// A company database without its Company row: the slip's staging says so in the error box and
// leaves Printing empty (not holding the report staged before), and the slip output still runs,
// on the save as on the Print button.
TEST_F(OpdDeskRulesTest, ASlipWithoutTheCompanyRowIsRefusedAndLeavesPrintingEmpty) {
    db().exec(QStringLiteral("UPDATE Options SET AskForBillPrinting = 'Ask then Preview'"));
    db().exec(QStringLiteral("DELETE FROM Company"));
    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    const auto stagedBefore = [] {
        stagePrintingRows(RegisterDb, {{{QStringLiteral("T1"), QStringLiteral("Another report")}}});
        ASSERT_EQ(RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toInt(), 1);
    };
    stagedBefore();
    typeVisit(d, QStringLiteral("Asha"));
    QMetaObject::invokeMethod(&screen, "cmdSave_Click");
    ASSERT_EQ(boxes.shown.size(), 3) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Error 3021\r No current record."));
    EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Information);
    EXPECT_TRUE(boxes.shown[0].title.isEmpty());
    EXPECT_EQ(boxes.shown[1].text, QStringLiteral("O.P.D Entry Saved"));
    EXPECT_EQ(boxes.shown[2].text, QStringLiteral("Do you want to Print"));
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toInt(), 0);
    EXPECT_NE(Screens::find(QStringLiteral("frmPrint1")), nullptr);  // previewed, without data
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
    delete Screens::find(QStringLiteral("frmPrint1"));

    stagedBefore();
    screen.LoadOpdEntryForEdit(count(QStringLiteral("SELECT VoucherID FROM Voucher")));
    const int before = int(boxes.shown.size());
    QMetaObject::invokeMethod(&screen, "cmdPrint_Click");
    ASSERT_EQ(boxes.shown.size(), before + 1);
    EXPECT_EQ(boxes.shown.last().text, QStringLiteral("Error 3021\r No current record."));
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toInt(), 0);
    EXPECT_NE(Screens::find(QStringLiteral("frmPrint1")), nullptr);
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(ActionTaken) FROM TimeLine")), QStringLiteral("New,Print"));
    delete Screens::find(QStringLiteral("frmPrint1"));
    expectBooksBalanced(db());
}

// A patient ID typed whole finds its patient whatever the letter case. Entering the patient-ID box
// of a new visit proposes a new patient over whatever it held, a recalled patient's ID included; a
// reopened visit keeps its own.
TEST_F(OpdDeskRulesTest, EnteringThePatientIdBoxOfANewVisitProposesANewPatientOverARecalledOne) {
    db().exec(QStringLiteral("UPDATE Options SET OT9 = 'P-'"));
    OpdVisit first = visit(QStringLiteral("Meera"));
    first.patientType = QStringLiteral("New");
    const SavedVisit meera = saveOpdVisit(db(), first, desk());
    ASSERT_EQ(meera.patientId1, QStringLiteral("P-1"));
    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    auto* id1 = the<QLineEdit>(screen, "txtPatientID1");
    ASSERT_TRUE(d.focus(QStringLiteral("txtPatientID1")));
    EXPECT_EQ(id1->text(), QStringLiteral("P-2"));
    id1->setText(QStringLiteral("p-1"));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboTitle")));
    EXPECT_EQ(the<QLineEdit>(screen, "txtPatientName")->text(), QStringLiteral("Meera"));
    EXPECT_EQ(id1->text(), QStringLiteral("P-1"));
    ASSERT_TRUE(d.focus(QStringLiteral("txtPatientID1")));
    EXPECT_EQ(id1->text(), QStringLiteral("P-2"));
    EXPECT_EQ(the<QLineEdit>(screen, "txtPatientID")->text(), QStringLiteral("2"));
    EXPECT_TRUE(screen.visitFromScreen().takePatientNo);
    EXPECT_TRUE(screen.visitFromScreen().takePatientIdText);

    screen.LoadOpdEntryForEdit(meera.voucherId);
    ASSERT_TRUE(d.focus(QStringLiteral("txtPatientID1")));
    EXPECT_EQ(id1->text(), meera.patientId1);
}

// Two desks: this screen proposes its slip, OPD and patient numbers, one box is typed over, and
// another desk (a second connection on the file) then saves a new visit under the proposals. Each box
// left as proposed takes the next number at the save and the typed one keeps what was typed: no slip
// or OPD number repeats in the series, and every visit is filed under a patient of its own.
TEST_F(OpdDeskRulesTest, EachBoxLeftAsProposedTakesItsNumberAtTheSaveWhateverTheOthersHold) {
    Database other = Database::open(db().path(), QStringLiteral("k"));
    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    struct Case {
        const char* patient;
        const char* box;
        const char* typed;
    };
    const Case cases[] = {
        {"Typed Opd", "txtOPDNo", "40"},      // the slip number left as proposed
        {"Typed Slip", "txtVchNo", "70"},     // the OPD number left as proposed
        {"Typed Card", "txtPatientID1", "C-77"},  // the patient number left as proposed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patient);
        for (const char* box : {"txtVchNo", "txtOPDNo", "txtPatientID1"}) ASSERT_TRUE(d.focus(QLatin1String(box)));
        the<QLineEdit>(screen, c.box)->setText(QLatin1String(c.typed));
        const OpdVisit shown = screen.visitFromScreen();
        OpdVisit theirs = visit(QStringLiteral("Other %1").arg(QLatin1String(c.patient)));
        theirs.date = shown.date;
        theirs.series = shown.series;
        const SavedVisit taken = saveOpdVisit(other, theirs, desk());
        EXPECT_EQ(taken.patientId, qint64(Val(shown.patientNoText)));  // the number this screen proposed
        ASSERT_TRUE(d.type(QStringLiteral("txtPatientName"), QLatin1String(c.patient)));
        ASSERT_TRUE(d.type(QStringLiteral("txtAmount"), QStringLiteral("100")));
        QMetaObject::invokeMethod(&screen, "cmdSave_Click");
        ASSERT_TRUE(boxes.texts().contains(QStringLiteral("O.P.D Entry Saved"))) << boxes.texts().join(QLatin1Char('|')).toStdString();
        boxes.shown.clear();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM Voucher GROUP BY SaleTypeName, VchNo HAVING COUNT(*) > 1)")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM Voucher GROUP BY SaleTypeName, EntryDate, ON1 HAVING COUNT(*) > 1)")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher v WHERE NOT EXISTS (SELECT 1 FROM Patient p"
                                   " WHERE p.PatientID = v.SupplierID AND p.PatientID1 = v.SupplierName AND p.PatientName = v.PatientName)")),
              0);
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(PatientName || ':' || VchNo || '/' || CAST(ON1 AS INTEGER) || '/' || SupplierName, ', ')"
                                  " FROM (SELECT * FROM Voucher WHERE PatientName LIKE 'Typed%' ORDER BY VoucherID)")),
              QStringLiteral("Typed Opd:2/40/2, Typed Slip:70/42/4, Typed Card:72/44/C-77"));
    expectBooksBalanced(db());
}

// The remarks list is filled again whenever a new visit enters its box, and the department's while
// its box is empty: each keeps what was typed, and neither takes an offered value by itself.
TEST_F(OpdDeskRulesTest, TheRemarksAndTheDepartmentKeepTypedTextWhenTheirListsAreFilledAgain) {
    for (const char* remark : {"Review", "Follow up"}) {
        OpdVisit v = visit(QLatin1String(remark));
        v.remarks = QLatin1String(remark);
        v.department = QStringLiteral("ENT");
        saveOpdVisit(db(), v, desk());
    }
    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    auto* remarks = the<QComboBox>(screen, "cboRemarks");
    auto* department = the<QComboBox>(screen, "cboDepartment");
    for (QComboBox* box : {remarks, department}) {
        ASSERT_TRUE(d.focus(box->objectName()));
        QTest::qWait(20);
        EXPECT_TRUE(box->currentText().isEmpty()) << box->objectName().toStdString();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Typed here"));
        ASSERT_TRUE(d.focus(QStringLiteral("txtOxygen")));
        ASSERT_TRUE(d.focus(box->objectName()));
        QTest::qWait(20);
    }
    EXPECT_EQ(items(remarks), (QStringList{"Follow up", "Review"}));
    EXPECT_EQ(remarks->currentText(), QStringLiteral("Typed here"));
    EXPECT_EQ(items(department), QStringList{"ENT"});
    EXPECT_EQ(department->currentText(), QStringLiteral("Typed here"));
}

// The failures of the screen's lists, lookups and save show the error box with its OK button and
// no icon; a cash account the payment modes do not list is such a failure, and the first mode stays.
TEST_F(OpdDeskRulesTest, ListLookupAndSaveFailuresShowTheErrorBoxWithoutAnIcon) {
    db().exec(QStringLiteral("UPDATE Account SET AccountsGroupID = 22 WHERE AccountID = 1"));
    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    ASSERT_EQ(boxes.shown.size(), 1) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("Error 380"))) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(boxes.shown[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(the<QComboBox>(screen, "cboPartyName")->currentText(), QStringLiteral("HDFC Bank"));

    // A save whose activity row cannot be written: nothing is kept, the box has no icon, and the
    // screen keeps what was typed.
    db().exec(QStringLiteral("DROP TABLE TimeLine"));
    typeVisit(d, QStringLiteral("Asha"));
    QMetaObject::invokeMethod(&screen, "cmdSave_Click");
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_TRUE(boxes.shown[1].text.startsWith(QStringLiteral("Error "))) << boxes.shown[1].text.toStdString();
    EXPECT_EQ(boxes.shown[1].icon, QMessageBox::NoIcon);
    EXPECT_EQ(the<QLineEdit>(screen, "txtPatientName")->text(), QStringLiteral("Asha"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
}

// A double-click anywhere in a list with rows takes its selected row, also below the last row; in
// an empty list it does nothing. The day list, the patient record and the OPD register alike.
TEST_F(OpdDeskRulesTest, ADoubleClickBelowTheLastRowOpensTheSelectedRow) {
    for (const char* name : {"Asha", "Omar"}) saveOpdVisit(db(), visit(QLatin1String(name)), desk());
    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    auto* search = the<QTreeWidget>(screen, "LvSearch");
    QMetaObject::invokeMethod(&screen, "cmdSearch_Click");
    doubleClickBelowRows(search);  // nothing listed yet
    EXPECT_TRUE(the<QWidget>(screen, "fraSearch")->isVisible());
    ASSERT_TRUE(d.type(QStringLiteral("txtSearch(1)"), QStringLiteral("O")));
    ASSERT_EQ(search->topLevelItemCount(), 1);
    search->setCurrentItem(search->topLevelItem(0));
    doubleClickBelowRows(search);
    EXPECT_EQ(the<QLineEdit>(screen, "txtPatientName")->text(), QStringLiteral("Omar"));
    EXPECT_FALSE(the<QWidget>(screen, "fraSearch")->isVisible());

    auto* day = the<QTreeWidget>(screen, "Lv1");
    doubleClickBelowRows(day);  // empty until the date is confirmed
    EXPECT_EQ(the<FaceButton>(screen, "cmdSave")->Caption(), QStringLiteral("&Save"));
    QMetaObject::invokeMethod(&screen, "Lv1Load");
    ASSERT_EQ(day->topLevelItemCount(), 2);
    day->setCurrentItem(day->topLevelItem(1));
    doubleClickBelowRows(day);
    EXPECT_EQ(the<FaceButton>(screen, "cmdSave")->Caption(), QStringLiteral("&Update"));
    EXPECT_EQ(the<QLineEdit>(screen, "txtPatientName")->text(), QStringLiteral("Omar"));
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();

    qint64 opened = 0;
    Documents::resetForTests();
    Documents::registerOpener(kOpdKind, [&](qint64 id) { opened = id; });
    frmTransactionRegister reg;
    ScreenDriver r(&reg);
    ASSERT_TRUE(r.active());
    auto* listed = the<QTreeView>(reg, "LV1");
    doubleClickBelowRows(listed);
    EXPECT_EQ(opened, 0);
    the<FaceButton>(reg, "cmdOK")->click();
    ASSERT_EQ(listRows(listed), 2);
    setListRow(listed, 0);
    doubleClickBelowRows(listed);
    EXPECT_EQ(opened, listCell(listed, 0, 0).toLongLong());
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
}

// After a save the screen holds the saved visit's key: Print right after it logs that visit, not
// one loaded before. The print right is the Print action's own check.
TEST_F(OpdDeskRulesTest, PrintAfterASaveLogsTheSavedVisitAndNeedsThePrintRight) {
    const SavedVisit earlier = saveOpdVisit(db(), visit(QStringLiteral("Earlier")), desk());
    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    screen.LoadOpdEntryForEdit(earlier.voucherId);
    QMetaObject::invokeMethod(&screen, "cmdSave_Click");  // "&Update", then a clean screen
    typeVisit(d, QStringLiteral("Later"));
    QMetaObject::invokeMethod(&screen, "cmdSave_Click");
    const qint64 later = count(QStringLiteral("SELECT VoucherID FROM Voucher WHERE PatientName = 'Later'"));
    ASSERT_GT(later, earlier.voucherId);
    QMetaObject::invokeMethod(&screen, "cmdPrint_Click");
    EXPECT_EQ(text(QStringLiteral("SELECT ActionTaken || ':' || VoucherID FROM TimeLine ORDER BY rowid DESC LIMIT 1")),
              QStringLiteral("Print:%1").arg(later));

    rights(QStringLiteral("Y"), QStringLiteral("Y"), QStringLiteral("Y"));
    db().exec(QStringLiteral("UPDATE UserProfile SET Print1 = 'N'"));
    const qint64 logged = count(QStringLiteral("SELECT COUNT(*) FROM TimeLine"));
    EXPECT_THROW(logOpdPrint(db(), HeldRow::asItStands(later), visit(), desk()), MasterRefused);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TimeLine")), logged);
}

// The save and the Print button look the doctor up from his list: a doctor chosen without leaving the
// list is the one saved and the one whose degree and telephone the slip prints, not the doctor the
// hidden id held since the list, or the last save, took one.
TEST_F(OpdDeskRulesTest, TheSaveAndThePrintTakeTheDoctorTheListShows) {
    const qint64 sen = saveDoctor(db(), HeldRow(), DoctorEntry{QStringLiteral("Dr. Sen"), QStringLiteral("MS"), {}, {}, {}, {}, QStringLiteral("98220"), {}});
    const qint64 das = saveDoctor(db(), HeldRow(), DoctorEntry{QStringLiteral("Dr. Das"), QStringLiteral("DNB"), {}, {}, {}, {}, QStringLiteral("98300"), {}});
    const QString slip = QStringLiteral("SELECT T13 || '|' || T34 || '|' || T35 FROM Printing");
    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    auto* doctors = the<QComboBox>(screen, "cboDoctorName");
    auto* doctorId = the<QLineEdit>(screen, "txtDoctorID");
    ASSERT_TRUE(pickText(doctors, QStringLiteral("Dr. Rao")));
    ASSERT_TRUE(d.focus(QStringLiteral("cboDoctorName")));
    typeVisit(d, QStringLiteral("Asha"));  // the doctor list left on Dr. Rao
    ASSERT_EQ(doctorId->text(), QString::number(doctor));

    ASSERT_TRUE(pickText(doctors, QStringLiteral("Dr. Sen")));
    QMetaObject::invokeMethod(&screen, "cmdSave_Click");
    ASSERT_TRUE(boxes.texts().contains(QStringLiteral("O.P.D Entry Saved"))) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT DoctorID || '|' || DoctorName FROM Voucher WHERE PatientName = 'Asha'")),
              QStringLiteral("%1|Dr. Sen").arg(sen));
    EXPECT_EQ(RegisterDb.scalar(slip).toString(), QStringLiteral("Dr. Sen|MS|98220"));
    EXPECT_EQ(doctorId->text(), QString::number(sen));

    ASSERT_TRUE(pickText(doctors, QStringLiteral("Dr. Das")));
    QMetaObject::invokeMethod(&screen, "cmdPrint_Click");
    EXPECT_EQ(RegisterDb.scalar(slip).toString(), QStringLiteral("Dr. Das|DNB|98300"));
    EXPECT_EQ(doctorId->text(), QString::number(das));
    expectBooksBalanced(db());
}

// Another desk renames a visit's doctor and makes a new doctor of his old name: the reopened visit's
// slip prints the degree and telephone of the doctor the visit keeps, as its save keeps him, not the
// namesake's.
TEST_F(OpdDeskRulesTest, AReopenedVisitsSlipNamesTheDoctorItKeepsThroughARenameAndANamesake) {
    const SavedVisit s = saveOpdVisit(db(), visit(QStringLiteral("Asha")), desk());
    db().exec(QStringLiteral("UPDATE Account SET AccountName = 'Dr. Rao Kulkarni' WHERE AccountID = ?"), {doctor});
    saveDoctor(db(), HeldRow(), DoctorEntry{QStringLiteral("Dr. Rao"), QStringLiteral("DNB"), {}, {}, {}, {}, QStringLiteral("98300"), {}});
    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    screen.LoadOpdEntryForEdit(s.voucherId);
    ASSERT_EQ(the<QComboBox>(screen, "cboDoctorName")->currentText(), QStringLiteral("Dr. Rao"));
    QMetaObject::invokeMethod(&screen, "cmdPrint_Click");
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT T13 || '|' || T34 || '|' || T35 FROM Printing")).toString(), QStringLiteral("Dr. Rao|MD|"));
    EXPECT_EQ(the<QLineEdit>(screen, "txtDoctorID")->text(), QString::number(doctor));
}

// An import leaves the day list as it was until it is next reloaded.
TEST_F(OpdDeskRulesTest, AnImportLeavesTheDayListAsItWas) {
    const QDate day(2025, 6, 1);
    for (const char* name : {"Asha", "Omar"}) saveOpdVisit(db(), visit(QLatin1String(name)), desk());
    const QString book = home.file(QStringLiteral("day.xlsx"));
    exportOpdDay(db(), day, QStringLiteral("Sunrise Clinic"), book);
    for (const char* table : {"Voucher", "Ledger", "TimeLine"}) db().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    OpdVisit listed = visit(QStringLiteral("Kiran"));
    listed.series = RowPick{0, QStringLiteral("Special")};  // its numbers are not the sheet's
    saveOpdVisit(db(), listed, desk());
    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    QMetaObject::invokeMethod(&screen, "Lv1Load");
    auto* list = the<QTreeWidget>(screen, "Lv1");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    boxes.type(book);
    QMetaObject::invokeMethod(&screen, "lblImport_Click");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Import Sucessfully"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 3);
    EXPECT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(the<QLineEdit>(screen, "txt1")->text(), QStringLiteral("200.00"));
    expectBooksBalanced(db());
}

// The last row imported stays on the screen as saved, for Update, also when the import began over a
// visit loaded for change, which stays as it was saved: a save straight after the import stores no
// second visit and posts no second fee.
TEST_F(OpdDeskRulesTest, AfterAnImportTheLastRowImportedStaysOnTheScreenAsSaved) {
    for (const char* name : {"Asha", "Omar"}) saveOpdVisit(db(), visit(QLatin1String(name)), desk());
    const QString book = home.file(QStringLiteral("day.xlsx"));
    exportOpdDay(db(), QDate(2025, 6, 1), QStringLiteral("Sunrise Clinic"), book);
    for (const char* table : {"Voucher", "Ledger", "TimeLine"}) db().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    OpdVisit loaded = visit(QStringLiteral("Kiran"));
    loaded.date = QDate(2025, 7, 2);
    loaded.takeNumbers = false;  // numbers of its own, not the sheet's
    loaded.vchNo = loaded.opdNo = QStringLiteral("7");
    const qint64 kiran = saveOpdVisit(db(), loaded, desk()).voucherId;
    const QString kiranRow = text(QStringLiteral("SELECT group_concat(PatientName || VchNo || EntryDate) FROM Voucher"));
    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    screen.LoadOpdEntryForEdit(kiran);
    ASSERT_EQ(the<FaceButton>(screen, "cmdSave")->Caption(), QStringLiteral("&Update"));
    boxes.type(book);
    QMetaObject::invokeMethod(&screen, "lblImport_Click");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Import Sucessfully"));
    const qint64 last = count(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher"));
    EXPECT_EQ(text(QStringLiteral("SELECT PatientName FROM Voucher WHERE VoucherID = ?"), {last}), QStringLiteral("Omar"));
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(PatientName || VchNo || EntryDate) FROM Voucher WHERE VoucherID = ?"), {kiran}),
              kiranRow);
    EXPECT_EQ(the<QLineEdit>(screen, "txtPatientName")->text(), QStringLiteral("Omar"));
    EXPECT_EQ(the<QLineEdit>(screen, "txtVoucherID")->text(), QString::number(last));
    EXPECT_EQ(the<QLineEdit>(screen, "txtVchNo")->text(), QStringLiteral("2"));
    EXPECT_EQ(the<QLineEdit>(screen, "txtDate")->text(), QStringLiteral("01-06-2025"));
    EXPECT_EQ(the<QComboBox>(screen, "cboSaleTypeName")->currentText(), QStringLiteral("General"));
    EXPECT_EQ(the<FaceButton>(screen, "cmdSave")->Caption(), QStringLiteral("&Update"));
    EXPECT_TRUE(the<FaceButton>(screen, "cmdDelete")->isEnabled());

    const qint64 visits = count(QStringLiteral("SELECT COUNT(*) FROM Voucher"));
    const qint64 lines = count(QStringLiteral("SELECT COUNT(*) FROM Ledger"));
    QMetaObject::invokeMethod(&screen, "cmdSave_Click");
    EXPECT_TRUE(boxes.texts().contains(QStringLiteral("O.P.D Entry Saved"))) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), visits);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger")), lines);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE PatientName = 'Omar'")), 1);
    expectBooksBalanced(db());
}

// Each export of the day's visits is a workbook of its own: a second one never overwrites the
// first, which the user may still have open.
TEST_F(OpdDeskRulesTest, TwoExportsOfOneDayAreTwoWorkbooks) {
    for (const char* name : {"Asha", "Omar"}) saveOpdVisit(db(), visit(QLatin1String(name)), desk());
    UrlCatcher shown;
    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    QMetaObject::invokeMethod(&screen, "lblExport_Click");
    QMetaObject::invokeMethod(&screen, "lblExport_Click");
    ASSERT_EQ(shown.opened.size(), 2) << boxes.texts().join(QLatin1Char('|')).toStdString();
    const QString first = shown.opened[0].toLocalFile();
    const QString second = shown.opened[1].toLocalFile();
    EXPECT_NE(first, second);
    for (const QString& book : {first, second}) {
        const Sheet sheet = readFirstSheet(book);
        EXPECT_EQ(sheet.lastRow(), 4) << book.toStdString();  // two visits from row 4
        EXPECT_EQ(sheet.text(3, 5), QStringLiteral("Asha"));
        QFile::remove(book);
    }
}

} // namespace opd_desk_rules
