#include "OpdBillFixture.h"

#include "Books.h"
#include "DialogScript.h"
#include "ScreenDriver.h"

#include "accounts/BillSundries.h"
#include "clinic/AdditionalFields.h"
#include "clinic/PatientSearch.h"
#include "clinic/ServiceHeads.h"
#include "common/Globals.h"
#include "company/SchemaCatalogue.h"
#include "common/Screens.h"
#include "opd/OpdVisit.h"
#include "opd/frmOPDBilling.h"
#include "ui/FaceButton.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTreeWidget>

#include <functional>

using namespace vantrel;

namespace {

class OpdBillScreenTest : public OpdBillFixture {
protected:
    void SetUp() override {
        OpdBillFixture::SetUp();
        Session.LoginUserName = QStringLiteral("admin");
        Session.LoginUserID = QStringLiteral("1");
    }
    static QString textOf(QWidget* w, const char* name) {
        if (auto* l = w->findChild<QLabel*>(QLatin1String(name))) return l->text();
        if (auto* e = w->findChild<QLineEdit*>(QLatin1String(name))) return e->text();
        return {};
    }
};

TEST_F(OpdBillScreenTest, KeysAloneMakeABillOfTwoServicesWithADiscount) {
    // Two additional fields of the bill, walked after the address.
    AdditionalDefinition fields;
    fields.count = 2;
    fields.captions[0] = QStringLiteral("Referred By");
    fields.captions[1] = QStringLiteral("Bed");
    saveAdditionalFields(db(), kOpdBillKind, fields);
    DialogScript dialogs;
    dialogs.answer(QMessageBox::Ok);  // "OPD Billing Entry Saved"
    dialogs.answer(QMessageBox::No);  // "Do You Want to Print"
    frmOPDBilling w;
    ScreenDriver s(&w);
    ASSERT_TRUE(s.active());
    EXPECT_EQ(textOf(&w, "lblVA(1)"), QStringLiteral("Bed"));
    // One keystroke at a time: what is typed into the box that has the focus (replacing its text; a
    // list is searched by its letters), the key, and where the focus goes.
    struct Step {
        const char* typed;
        const char* focusAfter;
    };
    const Step steps[] = {
        {"01-06-2025", "cboSeriesName"}, {nullptr, "txtBillNo"},      {nullptr, "txtPatientID"},   {"P-9", "txtStudent1"},
        {"ravi kumar", "txtStudent2"},   {"Mohan", "txtStudent3"},    {"Pune", "cboVA(0)"},        {"Dr. Shah", "cboVA(1)"},
        {"B-12", "txtAge"},              {"41", "cboGender"},         {nullptr, "txtBloodGroup"},  {"B+", "cboDoctorName"},
        {nullptr, "cboAccountName"},     {nullptr, "cboItemName"},
        // Two consultations at the head's price, 10 % off.
        {"Consultation", "txtDescriptions"}, {"checkup", "txtQty"}, {"2", "txtPrice"}, {nullptr, "txtBasicAmount"},
        {nullptr, "txtDiscountRate"},        {"10", "txtDiscountAmt"}, {nullptr, "txtSubTotal"}, {nullptr, "cboItemName"},
        // A dressing at its price.
        {"Dressing", "txtDescriptions"}, {nullptr, "txtQty"}, {"1", "txtPrice"}, {nullptr, "txtBasicAmount"},
        {nullptr, "txtDiscountRate"},    {nullptr, "txtDiscountAmt"}, {nullptr, "txtSubTotal"}, {nullptr, "cboItemName"},
    };
    ASSERT_TRUE(s.focus(QStringLiteral("txtDate")));
    for (const Step& st : steps) {
        SCOPED_TRACE(st.focusAfter);
        if (st.typed) {
            QWidget* f = QApplication::focusWidget();
            auto* combo = qobject_cast<QComboBox*>(f);
            if (qobject_cast<QLineEdit*>(f) || (combo && combo->isEditable())) QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(f, QString::fromUtf8(st.typed));
        }
        s.press(Qt::Key_Return);
        ASSERT_TRUE(s.waitForFocus(QString::fromLatin1(st.focusAfter))) << "focus is in " << s.focused().toStdString();
        if (QLatin1String(st.focusAfter) == QLatin1String("cboSeriesName")) EXPECT_EQ(textOf(&w, "lblDay"), QStringLiteral("(Sun)"));
        if (QLatin1String(st.focusAfter) == QLatin1String("cboVA(0)")) EXPECT_TRUE(w.findChild<QWidget*>(QStringLiteral("fraVoucherAdditional"))->isVisible());
        if (QLatin1String(st.focusAfter) == QLatin1String("txtAge")) EXPECT_FALSE(w.findChild<QWidget*>(QStringLiteral("fraVoucherAdditional"))->isVisible());
    }
    const std::pair<const char*, const char*> totals[] = {{"lblNug", "3"},           {"lblBasic", "1150.50"}, {"lblDiscount", "100.00"},
                                                          {"lblTotalAmount", "1050.50"}, {"lblCharges", "0"},      {"lblBillAmt", "1050.50"}};
    for (const auto& [name, want] : totals) EXPECT_EQ(textOf(&w, name).toStdString(), std::string(want)) << name;
    auto* Lv1 = w.findChild<QTreeWidget*>(QStringLiteral("Lv1"));
    ASSERT_EQ(Lv1->topLevelItemCount(), 2);
    EXPECT_EQ(Lv1->topLevelItem(0)->text(8), QStringLiteral("900.00"));
    EXPECT_EQ(Lv1->topLevelItem(1)->text(4), QStringLiteral("150.5"));
    const QString shot = QDir::temp().filePath(QStringLiteral("frmOPDBilling.png"));
    w.grab().save(shot);

    s.press(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return count(QStringLiteral("SELECT COUNT(*) FROM Voucher")) == 1; }));
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("OPD Billing Entry Saved"), QStringLiteral("Do You Want to Print")}));
    EXPECT_EQ(ledger(1).toStdString(), "1 D 1050.5 1050.5 ravi kumar [Vch : 1]; 3 C 1050.5 -1050.5 Cash [Vch : 1]");
    EXPECT_EQ(text(QStringLiteral("SELECT OT1 || '|' || Age || '|' || PurchaseBillNo || '|' || MarginDiscountAmount || '|' || OT11 || '|' || OT12"
                                  " FROM Voucher")).toStdString(),
              "P-9|41|1|100.0|Dr. Shah|B-12");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Inventory WHERE VoucherID = 1")), 2);
    expectBooksBalanced(db());
    // Cleared for the next bill: the focus in the date, the lists and totals empty, the additional
    // texts kept.
    EXPECT_TRUE(s.waitForFocus(QStringLiteral("txtDate")));
    EXPECT_EQ(Lv1->topLevelItemCount(), 0);
    EXPECT_EQ(textOf(&w, "lblBillAmt"), QString());
    EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("cboVA(0)"))->currentText(), QStringLiteral("Dr. Shah"));

    // Reopened, a line taken out with Delete, saved: the bill is rewritten under its number.
    w.LoadOpdBillForEdit(1);
    EXPECT_EQ(textOf(&w, "lblBillAmt"), QStringLiteral("1050.50"));
    Lv1->setCurrentItem(Lv1->topLevelItem(1));
    ASSERT_TRUE(s.focus(QStringLiteral("Lv1")));
    s.press(Qt::Key_Delete);
    EXPECT_EQ(Lv1->topLevelItemCount(), 1);
    EXPECT_EQ(textOf(&w, "lblBillAmt"), QStringLiteral("900.00"));
    dialogs.answer(QMessageBox::Ok);
    dialogs.answer(QMessageBox::No);
    s.press(Qt::Key_U, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return count(QStringLiteral("SELECT COUNT(*) FROM TimeLine WHERE ActionTaken = 'Modify'")) == 1; }));
    EXPECT_EQ(ledger(1).toStdString(), "1 D 900 900 ravi kumar [Vch : 1]; 3 C 900 -900 Cash [Vch : 1]");
    EXPECT_EQ(text(QStringLiteral("SELECT OT11 FROM Voucher WHERE VoucherID = 1")), QStringLiteral("Dr. Shah"));
    expectBooksBalanced(db());
}

TEST_F(OpdBillScreenTest, TheAdditionalFieldsTakeTheDefinitionsCaptionsWhateverItsCountAndOpenOnlyForACountAboveNought) {
    // No definition, a definition of no fields, three fields, and a count the panel has no height for.
    const struct {
        const char* count;  // nullptr: no definition row
        const char* firstCaption;
        int shownBoxes;     // -1: the boxes stay as designed
        int heightTwips;    // 0: the panel keeps its height
        const char* afterAddress;
    } cases[] = {
        {nullptr, "Additional 1", -1, 0, "txtAge"},
        {"0", "Referred By", -1, 0, "txtAge"},
        {"3", "Referred By", 3, 1955, "cboVA(0)"},
        {"12", "Referred By", -1, 0, "cboVA(0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count ? c.count : "none");
        db().exec(QStringLiteral("DELETE FROM Additional"));
        if (c.count)
            db().exec(QStringLiteral("INSERT INTO Additional (MasterType, NoOfFields, OT1, OT2) VALUES ('OPD Billing', ?, 'Referred By', '')"),
                      {QString::fromLatin1(c.count)});
        DialogScript dialogs;
        frmOPDBilling w;
        ScreenDriver s(&w);
        ASSERT_TRUE(s.active());
        auto* panel = w.findChild<QWidget*>(QStringLiteral("fraVoucherAdditional"));
        const int designedHeight = panel->height();
        EXPECT_EQ(textOf(&w, "lblVA(0)"), QLatin1String(c.firstCaption));
        EXPECT_EQ(textOf(&w, "lblVA(1)"), c.count ? QString() : QStringLiteral("Additional 2"));
        int shown = 0;
        for (int i = 0; i < 10; ++i) shown += w.findChild<QComboBox*>(QStringLiteral("cboVA(%1)").arg(i))->isVisibleTo(panel) ? 1 : 0;
        EXPECT_EQ(shown, c.shownBoxes < 0 ? 10 : c.shownBoxes);
        EXPECT_EQ(panel->height(), c.heightTwips ? c.heightTwips / 15 : designedHeight);
        ASSERT_TRUE(s.focus(QStringLiteral("txtStudent3")));
        s.press(Qt::Key_Return);
        EXPECT_TRUE(s.waitForFocus(QLatin1String(c.afterAddress))) << "focus is in " << s.focused().toStdString();
    }
}

// F3 opens the service and other-charges masters with the bill's tag; closing the service master
// reloads the bill's list, closing the other-charges master does not (its refresh serves the
// treatment bill only).
TEST_F(OpdBillScreenTest, F3OpensTheMastersAndOnlyTheServiceMastersCloseRefreshesTheBill) {
    DialogScript dialogs;
    frmOPDBilling w;
    ScreenDriver s(&w);
    ASSERT_TRUE(s.active());
    auto* items = w.findChild<QComboBox*>(QStringLiteral("cboItemName"));
    auto* sundries = w.findChild<QComboBox*>(QStringLiteral("cboBillSundryName"));
    struct Case {
        const char* list;
        const char* master;
        std::function<void()> add;  // what the user saves in the master
        QComboBox* shown;
        const char* added;
        bool refreshed;  // the other-charges master's close refreshes the treatment bill alone
    };
    const Case cases[] = {
        {"cboItemName", "frmServicesHead",
         [&] { saveServiceHead(db(), HeldRow(), QStringLiteral("X-Ray"), RowPick{0, QStringLiteral("OPD Fees")}, QStringLiteral("300")); }, items, "X-Ray",
         true},
        {"cboBillSundryName", "frmBillSundry",
         [&] {
             BillSundryEntry e;
             e.name = QStringLiteral("Attendant Charge");
             e.account.name = QStringLiteral("Party Interest Received");
             saveBillSundry(db(), HeldRow(), e);
         },
         sundries, "Attendant Charge", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.master);
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        ASSERT_TRUE(s.focus(QString::fromLatin1(k.list)));
        s.press(Qt::Key_F3);
        QWidget* m = Screens::find(QString::fromLatin1(k.master));
        ASSERT_TRUE(QTest::qWaitFor([m] { return m && m->isVisible(); }));
        EXPECT_EQ(m->findChild<QLineEdit*>(QStringLiteral("txtEntryFocus"))->text(), QStringLiteral("OPDBilling"));
        k.add();
        EXPECT_EQ(k.shown->findText(QString::fromLatin1(k.added)), -1);
        m->close();
        EXPECT_EQ(k.shown->findText(QString::fromLatin1(k.added)) >= 0, k.refreshed);
    }
}

TEST_F(OpdBillScreenTest, F2SearchTakesAVisitAndFillsTheHeaderFromThePatientsNewestDocument) {
    // Asha's first visit with Dr. Rao, her second with Dr. Sen; Ravi's visit; a bill never lists.
    OpdVisit v;
    v.date = QDate(2025, 6, 1);
    v.series = RowPick{0, QStringLiteral("General")};
    v.doctorName = QStringLiteral("Dr. Rao");
    v.paymentMode = QStringLiteral("Cash");
    v.patientName = QStringLiteral("Asha");
    v.fatherName = QStringLiteral("Ram");
    v.address = QStringLiteral("MG Road");
    v.age = QStringLiteral("34");
    v.gender = QStringLiteral("Female");
    v.fee = QStringLiteral("100");
    v.takeNumbers = v.takePatientId = true;
    const SavedVisit first = saveOpdVisit(db(), v, user());
    v.date = QDate(2025, 6, 2);
    v.takePatientId = false;
    v.patientId = first.patientId;
    v.patientId1 = first.patientId1;
    v.doctorName = QStringLiteral("Dr. Sen");
    v.age = QStringLiteral("35");
    saveOpdVisit(db(), v, user());
    v.patientId = 0;
    v.takePatientId = true;
    v.patientName = QStringLiteral("Ravi");
    saveOpdVisit(db(), v, user());
    saveOpdBill(db(), bill(), user(), QString());

    DialogScript dialogs;
    frmOPDBilling w;
    ScreenDriver s(&w);
    ASSERT_TRUE(s.active());
    auto* panel = w.findChild<PatientSearchPanel*>(QStringLiteral("fraSearch"));
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->isVisible());
    ASSERT_TRUE(s.focus(QStringLiteral("txtPatientID")));
    s.press(Qt::Key_F2);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtSearch(0)")));
    EXPECT_TRUE(panel->isVisible());
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtSearch(1)")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("as"));
    ASSERT_EQ(panel->list()->topLevelItemCount(), 2);  // one row per visit
    EXPECT_EQ(panel->list()->topLevelItem(0)->text(1), QStringLiteral("01-06-2025"));
    EXPECT_EQ(panel->list()->topLevelItem(0)->text(7), QStringLiteral("Dr. Rao"));
    const QString shot = QDir::temp().filePath(QStringLiteral("frmOPDBilling_search.png"));
    w.grab().save(shot);
    s.press(Qt::Key_Down);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("LvSearch")));
    s.press(Qt::Key_Return);  // the older visit
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("cboItemName")));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(textOf(&w, "txtPatientID"), first.patientId1);
    EXPECT_EQ(textOf(&w, "txtStudent1"), QStringLiteral("Asha"));
    EXPECT_EQ(textOf(&w, "txtStudent2"), QStringLiteral("Ram"));
    EXPECT_EQ(textOf(&w, "txtStudent3"), QStringLiteral("MG Road"));
    EXPECT_EQ(textOf(&w, "txtAge"), QStringLiteral("35"));  // from the newer visit, its doctor too
    EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("cboDoctorName"))->currentText(), QStringLiteral("Dr. Sen"));
    EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("cboGender"))->currentText(), QStringLiteral("Female"));

    // Escape hides a shown panel without asking to close; the picture button toggles it.
    ASSERT_TRUE(s.focus(QStringLiteral("txtPatientID")));
    s.press(Qt::Key_F2);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtSearch(0)")));
    EXPECT_EQ(panel->box(1)->text(), QStringLiteral("as"));
    EXPECT_EQ(panel->list()->topLevelItemCount(), 2);
    s.press(Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(w.isVisible());
    auto* picture = w.findChild<FaceButton*>(QStringLiteral("cmdEdit(2)"));
    QTest::mouseClick(picture, Qt::LeftButton);
    EXPECT_TRUE(panel->isVisible());
    QTest::mouseClick(picture, Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
}

// The company's default date fills the date box; with no default chosen the box opens empty.
TEST_F(OpdBillScreenTest, TheDateBoxOpensEmptyWithoutADefaultDate) {
    DialogScript dialogs;
    for (const char* choice : {"Show Current Date", "", "Something Else"}) {
        SCOPED_TRACE(choice);
        db().exec(QStringLiteral("UPDATE Options SET OT15 = ?"), {QLatin1String(choice)});
        frmOPDBilling w;
        const QString shown = textOf(&w, "txtDate");
        if (QLatin1String(choice) == QLatin1String("Show Current Date"))
            EXPECT_EQ(shown, w.findChild<QDateEdit*>(QStringLiteral("dtpDate"))->date().toString(QStringLiteral("dd-MM-yyyy")));
        else
            EXPECT_EQ(shown, QString());
    }
}

// The basic and net amounts typed over go into the line as typed; the net total stays basic less
// discount, which is what the bill posts.
TEST_F(OpdBillScreenTest, BasicAndNetTypedOverAreKeptInTheLine) {
    DialogScript dialogs;
    dialogs.answer(QMessageBox::Ok);  // "OPD Billing Entry Saved"
    dialogs.answer(QMessageBox::No);  // "Do You Want to Print"
    frmOPDBilling w;
    ScreenDriver s(&w);
    ASSERT_TRUE(s.active());
    w.findChild<QLineEdit*>(QStringLiteral("txtStudent1"))->setText(QStringLiteral("Ravi"));
    auto typeOver = [&](const char* box, const char* typed) {
        ASSERT_TRUE(s.focus(QLatin1String(box)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QLatin1String(typed));
    };
    w.findChild<QComboBox*>(QStringLiteral("cboItemName"))->setEditText(QStringLiteral("Consultation"));
    typeOver("txtQty", "2");
    typeOver("txtPrice", "500");
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtBasicAmount")));
    EXPECT_EQ(textOf(&w, "txtBasicAmount"), QStringLiteral("1000.00"));
    typeOver("txtBasicAmount", "900");
    typeOver("txtDiscountRate", "10");
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtDiscountAmt")));
    EXPECT_EQ(textOf(&w, "txtSubTotal"), QStringLiteral("810.00"));
    typeOver("txtSubTotal", "800");
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("cboItemName")));
    auto* Lv1 = w.findChild<QTreeWidget*>(QStringLiteral("Lv1"));
    ASSERT_EQ(Lv1->topLevelItemCount(), 1);
    QStringList line;
    for (int c = 3; c <= 8; ++c) line << Lv1->topLevelItem(0)->text(c);
    EXPECT_EQ(line.join(QLatin1Char('|')), QStringLiteral("2|500|900.00|10|90|800.00"));
    const std::pair<const char*, const char*> totals[] = {{"lblBasic", "900.00"}, {"lblDiscount", "90.00"}, {"lblTotalAmount", "810.00"},
                                                          {"lblBillAmt", "810.00"}};
    for (const auto& [name, want] : totals) EXPECT_EQ(textOf(&w, name).toStdString(), std::string(want)) << name;
    s.press(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return count(QStringLiteral("SELECT COUNT(*) FROM Voucher")) == 1; })) << dialogs.lastText().toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT BasicAmount || '|' || Subtotal FROM Inventory WHERE VoucherID = 1")), QStringLiteral("900.0|800.0"));
    EXPECT_EQ(ledger(1).toStdString(), "1 D 810 810 Ravi [Vch : 1]; 3 C 810 -810 Cash [Vch : 1]");
    expectBooksBalanced(db());
}

TEST_F(OpdBillScreenTest, ChargeWithoutAmountOrSundryIsNotAdded) {
    DialogScript dialogs;
    frmOPDBilling w;
    ScreenDriver s(&w);
    ASSERT_TRUE(s.active());
    ASSERT_TRUE(s.focus(QStringLiteral("txtAmount")));
    s.press(Qt::Key_Return);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Select BillSundry"));
    ASSERT_TRUE(s.focus(QStringLiteral("cboBillSundryName")));
    // What is typed stays as typed: nothing completes it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Reb"));
    EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("cboBillSundryName"))->currentText(), QStringLiteral("Reb"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Rebate"));
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtAmount")));
    s.press(Qt::Key_Return);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Enter Amount"));
    EXPECT_EQ(w.findChild<QTreeWidget*>(QStringLiteral("Lv2"))->topLevelItemCount(), 0);
    // A negative amount is added as typed; with no line the totals read 0 where the bill shows no
    // decimals and 0.00 where it does.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("-5"));
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("cboBillSundryName")));
    auto* charges = w.findChild<QTreeWidget*>(QStringLiteral("Lv2"));
    ASSERT_EQ(charges->topLevelItemCount(), 1);
    EXPECT_EQ(charges->topLevelItem(0)->text(3), QStringLiteral("-5"));
    auto label = [&](const char* name) { return w.findChild<QLabel*>(QLatin1String(name))->text().toStdString(); };
    const std::pair<const char*, const char*> empty[] = {{"lblNug", "0"},        {"lblBasic", "0"},   {"lblDiscount", "0"},
                                                         {"lblTotalAmount", "0.00"}, {"lblCharges", "5.00"}, {"lblBillAmt", "5.00"}};
    for (const auto& [name, want] : empty) EXPECT_EQ(label(name), want) << name;
    // Saving with no line refuses before anything else.
    s.press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("No Item to Save"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
    // A line with no name and nothing in its amounts is added like any other.
    w.findChild<QComboBox*>(QStringLiteral("cboItemName"))->setEditText(QString());
    ASSERT_TRUE(s.focus(QStringLiteral("txtSubTotal")));
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("cboItemName")));
    auto* lines = w.findChild<QTreeWidget*>(QStringLiteral("Lv1"));
    ASSERT_EQ(lines->topLevelItemCount(), 1);
    EXPECT_EQ(lines->topLevelItem(0)->text(0), QStringLiteral("0"));
    EXPECT_EQ(lines->topLevelItem(0)->text(3), QStringLiteral("0"));
    EXPECT_EQ(lines->topLevelItem(0)->text(5), QStringLiteral("0.00"));
    EXPECT_EQ(label("lblBasic"), "0.00");
}

} // namespace

namespace {

// The print right only shows or hides Print: a press prints the bill on screen, stages it and logs it.
// A bill whose payment mode the list no longer offers stops its load with the error box and leaves a
// new bill, never one bill's number over another's payment mode.
// A reopened line shows its stored numbers as they are; a line added by hand its amounts in "0.00".
TEST_F(OpdBillScreenTest, AReopenedBillShowsItsLinesAmountsAsStored) {
    const SavedOpdBill saved = saveOpdBill(db(), bill(), user());
    frmOPDBilling w;
    ScreenDriver s(&w);
    ASSERT_TRUE(s.active());
    w.LoadOpdBillForEdit(saved.voucherId);
    auto* lines = w.findChild<QTreeWidget*>(QStringLiteral("Lv1"));
    ASSERT_EQ(lines->topLevelItemCount(), 1);
    const QStringList shown{lines->topLevelItem(0)->text(3), lines->topLevelItem(0)->text(4), lines->topLevelItem(0)->text(5),
                            lines->topLevelItem(0)->text(7), lines->topLevelItem(0)->text(8)};
    EXPECT_EQ(shown, (QStringList{"2", "500", "1000", "100", "900"}));
}

TEST_F(OpdBillScreenTest, PrintAsksThePrintRightAndAPaymentModeNoLongerListedStopsTheLoad) {
    const SavedOpdBill first = saveOpdBill(db(), bill(), user());
    OpdBillInput other = bill();
    other.patientName = QStringLiteral("Ravi Kumar");
    const SavedOpdBill second = saveOpdBill(db(), other, user());
    const QString registerPath = home.file(QStringLiteral("Rirurizur12.mdb"));
    createDatabase(registerPath, QStringLiteral("k"), DbKind::Register);
    RegisterDb = Database::open(registerPath, QStringLiteral("k"));
    const auto closeRegister = qScopeGuard([] { RegisterDb.close(); RegisterDb = Database(); });
    Session.LoginUserPosition = QStringLiteral("Clerk");
    const auto anyPosition = qScopeGuard([] { Session.LoginUserPosition.clear(); });
    db().exec(QStringLiteral("INSERT INTO UserProfile (PositionID, Position1, Entry, ADD1, Modify1, Delete1, View1, Print1)"
                             " VALUES (2, 'Clerk', 'Sales', 'Y', 'Y', 'Y', 'Y', 'N')"));
    // A bill is printed under the clinic's own header.
    if (count(QStringLiteral("SELECT COUNT(*) FROM Company")) == 0)
        db().exec(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Sunrise Clinic')"));
    DialogScript dialogs;
    frmOPDBilling w;
    ScreenDriver s(&w);
    ASSERT_TRUE(s.active());
    w.LoadOpdBillForEdit(first.voucherId);
    EXPECT_FALSE(w.findChild<QWidget*>(QStringLiteral("cmdPrint"))->isVisible());
    // The hidden button pressed all the same: the print asks the right itself, and nothing is shown
    // or noted.
    QMetaObject::invokeMethod(&w, "cmdPrint_Click");
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("You have no right to print OPD bills")});
    EXPECT_EQ(Screens::find(QStringLiteral("frmPrint1")), nullptr);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TimeLine WHERE ActionTaken = 'Print'")), 0);
    // With the right the bill shows, and the print is noted.
    Session.LoginUserPosition = QStringLiteral("SUPER USER");
    QMetaObject::invokeMethod(&w, "cmdPrint_Click");
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT T1 FROM Printing")).toString(), QStringLiteral("Asha Devi"));
    EXPECT_NE(Screens::find(QStringLiteral("frmPrint1")), nullptr);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TimeLine WHERE ActionTaken = 'Print'")), 1);
    delete Screens::find(QStringLiteral("frmPrint1"));
    Session.LoginUserPosition = QStringLiteral("Clerk");
    dialogs.shown.clear();

    // The bill's payment account is one the payment list does not offer (filed under the expenses).
    const qint64 gone = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
    db().exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (?, 'Gone Bank', 26)"), {gone});
    db().exec(QStringLiteral("UPDATE Voucher SET AccountID = ?, AccountName = 'Gone Bank' WHERE VoucherID = ?"), {gone, second.voucherId});
    w.LoadOpdBillForEdit(second.voucherId);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Error 380"))) << dialogs.lastText().toStdString();
    EXPECT_EQ(w.findChild<FaceButton*>(QStringLiteral("cmdSave"))->text(), QStringLiteral("&Save"));
    EXPECT_EQ(w.findChild<QTreeWidget*>(QStringLiteral("Lv1"))->topLevelItemCount(), 0);
    EXPECT_EQ(textOf(&w, "txtStudent1"), QString());
    expectBooksBalanced(db());
}

} // namespace

namespace {

// A reopened bill Tabbed through and left by Escape closes without asking; one typed into asks.
TEST_F(OpdBillScreenTest, AReopenedBillOnlyLookedAtClosesWithoutAsking) {
    DialogScript dialogs;
    const SavedOpdBill saved = saveOpdBill(db(), bill(), user());
    for (const bool typed : {false, true}) {
        frmOPDBilling w;
        ScreenDriver s(&w);
        ASSERT_TRUE(s.active());
        w.LoadOpdBillForEdit(saved.voucherId);
        for (int i = 0; i < 60; ++i) s.press(Qt::Key_Tab);
        if (typed) w.findChild<QLineEdit*>(QStringLiteral("txtNarration"))->setText(QStringLiteral("changed"));
        dialogs.answer(QMessageBox::No);
        s.press(Qt::Key_Escape);
        EXPECT_EQ(dialogs.texts(), typed ? QStringList{QStringLiteral("Do You Want to Cancel Entry?")} : QStringList()) << typed;
        EXPECT_EQ(w.isVisible(), typed) << typed;
        dialogs.shown.clear();
        dialogs.answers.clear();
    }
}

} // namespace
