// The treatment screen as a desk types a bill: the line arithmetic box by box, the totals strip, a
// line taken back and confirmed again, the other charges, paging through saved bills, the patients
// each mode lists and the add right.
#include "Books.h"
#include "DialogScript.h"
#include "SettlementDeskFixture.h"

#include "common/SharedRoutines.h"
#include "ipd/frmTreatment.h"
#include "ui/FaceButton.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

using namespace vantrel;

namespace treatmentEntryScreenTest {

class TreatmentEntryScreenTest : public SettlementDeskFixture {
protected:
    static QLineEdit* box(QWidget* s, const char* name) { return s->findChild<QLineEdit*>(QLatin1String(name)); }
    static QTreeWidget* list(QWidget* s, const char* name) { return s->findChild<QTreeWidget*>(QLatin1String(name)); }
    // The six totals left to right: Qty, Basic Amt, Discount Amt, Net Amt, Charges, Bill Amt.
    static QStringList totals(QWidget* s) {
        QStringList out;
        for (const char* l : {"lblNug", "lblBasic", "lblDiscount", "lblTotalAmount", "lblCharges", "lblBillAmt"})
            out << s->findChild<QLabel*>(QLatin1String(l))->text();
        return out;
    }
    static QStringList rowTexts(const QTreeWidgetItem* item, int from, int to) {
        QStringList out;
        for (int c = from; c <= to; ++c) out << item->text(c);
        return out;
    }
};

TEST_F(TreatmentEntryScreenTest, TheLineArithmeticFollowsEachBoxsEnterAndTheTotalsFollowTheLists) {
    DialogScript dialogs;
    auto* t = new frmTreatment;
    ScreenDriver d(t);
    ASSERT_TRUE(d.active());
    t->beginNewBill();
    const auto enter = [&](const char* name, const QString& text) { enterIn(d, t, name, text); };

    enter("cboItemName", QStringLiteral("Dressing"));
    EXPECT_EQ(box(t, "txtPrice")->text(), QStringLiteral("200"));  // the service head's rate
    enter("txtQty", QStringLiteral("2"));
    enter("txtPrice", QStringLiteral("150"));
    EXPECT_EQ(box(t, "txtBasicAmount")->text(), QStringLiteral("300.00"));
    enter("txtDiscountRate", QStringLiteral("10"));
    EXPECT_EQ(box(t, "txtDiscountAmt")->text(), QStringLiteral("30.00"));
    EXPECT_EQ(box(t, "txtSubTotal")->text(), QStringLiteral("270.00"));
    // A new rate keeps the discount amount until Enter in the percentage.
    enter("txtPrice", QStringLiteral("200"));
    EXPECT_EQ(box(t, "txtBasicAmount")->text(), QStringLiteral("400.00"));
    EXPECT_EQ(box(t, "txtSubTotal")->text(), QStringLiteral("370.00"));
    // An amount typed into the discount shows the net at once; the percentage stays as it was.
    enter("txtPrice", QStringLiteral("150"));
    ASSERT_TRUE(d.focus(QStringLiteral("txtDiscountAmt")));
    box(t, "txtDiscountAmt")->clear();
    QTest::keyClicks(box(t, "txtDiscountAmt"), QStringLiteral("25"));
    EXPECT_EQ(box(t, "txtSubTotal")->text(), QStringLiteral("275.00"));
    EXPECT_EQ(box(t, "txtDiscountRate")->text(), QStringLiteral("10"));
    ASSERT_TRUE(d.focus(QStringLiteral("txtSubTotal")));
    d.press(Qt::Key_Return);
    QTreeWidget* lines = list(t, "Lv1");
    ASSERT_EQ(lines->topLevelItemCount(), 1);
    EXPECT_EQ(rowTexts(lines->topLevelItem(0), 1, 8),
              (QStringList{"Dressing", "", "2", "150", "300.00", "10", "25", "275.00"}));
    EXPECT_EQ(d.focused(), QStringLiteral("cboItemName"));
    EXPECT_EQ(box(t, "txtQty")->text(), QString());

    // A second line of half a unit: the quantity total shows its decimals.
    enter("cboItemName", QStringLiteral("Lab Test"));
    enter("txtQty", QStringLiteral("0.5"));
    enter("txtPrice", QStringLiteral("350"));
    enter("txtDiscountRate", QStringLiteral("0"));
    enter("txtSubTotal", box(t, "txtSubTotal")->text());
    ASSERT_EQ(lines->topLevelItemCount(), 2);
    EXPECT_EQ(totals(t), (QStringList{"2.5", "475.00", "25.00", "450.00", "0", "450.00"}));

    // The first line taken back and confirmed again goes to the end; the totals are as before.
    lines->setCurrentItem(lines->topLevelItem(0));
    emit lines->itemDoubleClicked(lines->topLevelItem(0), 1);
    EXPECT_EQ(lines->topLevelItemCount(), 1);
    EXPECT_EQ(t->findChild<QComboBox*>(QStringLiteral("cboItemName"))->currentText(), QStringLiteral("Dressing"));
    enter("txtSubTotal", box(t, "txtSubTotal")->text());
    ASSERT_EQ(lines->topLevelItemCount(), 2);
    EXPECT_EQ(lines->topLevelItem(1)->text(1), QStringLiteral("Dressing"));
    EXPECT_EQ(totals(t), (QStringList{"2.5", "475.00", "25.00", "450.00", "0", "450.00"}));

    // Other charges: a "+" adds, a sign edited to anything else takes off.
    enter("cboBillSundryName", QStringLiteral("Room Rent"));
    enter("txtAmount", QStringLiteral("100"));
    enter("cboBillSundryName", QStringLiteral("Room Rent"));
    box(t, "txtBillSundryType")->setText(QStringLiteral("x"));
    enter("txtAmount", QStringLiteral("40"));
    enter("cboBillSundryName", QStringLiteral("Concession"));
    enter("txtAmount", QStringLiteral("10"));
    ASSERT_EQ(list(t, "Lv2")->topLevelItemCount(), 3);
    EXPECT_EQ(totals(t), (QStringList{"2.5", "475.00", "25.00", "450.00", "50.00", "500.00"}));

    // Every line removed: the strip's empty figures.
    for (const char* name : {"Lv1", "Lv2"}) {
        QTreeWidget* l = list(t, name);
        while (l->topLevelItemCount() > 0) {
            l->setCurrentItem(l->topLevelItem(0));
            ASSERT_TRUE(d.focus(QLatin1String(name)));
            d.press(Qt::Key_Delete);
        }
    }
    EXPECT_EQ(totals(t), (QStringList{"0", "0", "0", "0.00", "0", "0.00"}));
    t->close();
}

// A saved bill with charges leaves an empty next bill; paging needs saved bills, the date is the last
// bill's, the patients listed follow the mode and a position without the add right gets no New.
// The rate of a treatment or the sign of a sundry cannot be looked up: the error text in a plain box
// without an icon, under the program's title, and the boxes keep what they held.
TEST_F(TreatmentEntryScreenTest, ALookUpThatFailsShowsThePlainErrorBox) {
    auto* t = new frmTreatment;
    ScreenDriver d(t);
    ASSERT_TRUE(d.active());
    t->beginNewBill();
    box(t, "txtPrice")->setText(QStringLiteral("75"));
    for (const char* table : {"ServiceHead", "BillSundry"}) {
        SCOPED_TRACE(table);
        const QString name = QLatin1String(table);
        db().exec(QStringLiteral("ALTER TABLE %1 RENAME TO %1Kept").arg(name));
        DialogScript dialogs;
        ASSERT_TRUE(d.focus(name == QLatin1String("ServiceHead") ? QStringLiteral("cboItemName") : QStringLiteral("cboBillSundryName")));
        d.press(Qt::Key_Return);
        db().exec(QStringLiteral("ALTER TABLE %1Kept RENAME TO %1").arg(name));
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Error "))) << dialogs.shown[0].text.toStdString();
        EXPECT_EQ(dialogs.shown[0].icon, QMessageBox::NoIcon);
        EXPECT_EQ(dialogs.shown[0].title, applicationTitle());
    }
    EXPECT_EQ(box(t, "txtPrice")->text(), QStringLiteral("75"));
    t->close();
}

TEST_F(TreatmentEntryScreenTest, TheSearchButtonOnlyShowsAndHidesThePanelWhileF2AlsoPutsTheFocusInIt) {
    auto* t = new frmTreatment;
    ScreenDriver d(t);
    ASSERT_TRUE(d.active());
    t->beginNewBill();
    auto* panel = t->findChild<QWidget*>(QStringLiteral("fraSearch"));
    auto* button = t->findChild<FaceButton*>(QStringLiteral("cmdEdit(2)"));
    QLineEdit* first = box(t, "txtSearch");
    ASSERT_TRUE(panel && button && first);
    ASSERT_TRUE(d.focus(QStringLiteral("cboAccountName")));
    button->click();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(first->hasFocus());
    button->click();
    EXPECT_FALSE(panel->isVisible());
    ASSERT_TRUE(d.focus(QStringLiteral("cboAccountName")));
    d.press(Qt::Key_F2);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(first->hasFocus());
    t->close();
}

TEST_F(TreatmentEntryScreenTest, PagingListsAndRightsFollowTheSavedBillsAndTheMode) {
    DialogScript dialogs;
    db().exec(QStringLiteral("UPDATE Options SET OT15 = 'Show Last Voucher Date'"));
    {
        auto* t = new frmTreatment;
        ScreenDriver d(t);
        ASSERT_TRUE(d.active());
        t->beginNewBill();
        for (const char* b : {"cmdFirst", "cmdLast"}) {
            t->findChild<FaceButton*>(QLatin1String(b))->click();
            EXPECT_EQ(t->cmdNew->Caption(), QStringLiteral("&Save")) << b;
        }
        t->close();
    }
    const SavedTreatment first = saveTreatmentBill(db(), bill({line("Dressing", 1, 200)}, {charge("Room Rent", "+", 100)}), user());
    TreatmentBillInput later = bill({line("Lab Test", 1, 350)});
    later.vchNo = 2;
    const SavedTreatment second = saveTreatmentBill(db(), later, user());
    // A second admitted patient, then the first discharged.
    AdmissionEntry other = entry(0, 0);
    other.regdNoText = QStringLiteral("008");
    other.name = QStringLiteral("Bina Rao");
    other.bed = RowPick{0, QStringLiteral("B-2")};
    other.date = QDate(2025, 6, 20);  // a later voucher of another kind
    saveAdmission(db(), other, user());
    db().exec(QStringLiteral("UPDATE Account SET Status = 'Close' WHERE AccountID = ?"), {ids.accountId});

    auto* t = new frmTreatment;
    ScreenDriver d(t);
    ASSERT_TRUE(d.active());
    EXPECT_EQ(box(t, "txtDate")->text(), QStringLiteral("06-06-2025"));  // the last treatment bill's date
    auto* patients = t->findChild<QComboBox*>(QStringLiteral("cboAccountName"));
    EXPECT_EQ(patients->findText(patient), -1);
    EXPECT_EQ(patients->currentText(), QStringLiteral("008 - Bina Rao"));
    t->beginNewBill();
    t->findChild<FaceButton*>(QStringLiteral("cmdPrev"))->click();
    EXPECT_EQ(t->cmdNew->Caption(), QStringLiteral("&Update"));
    EXPECT_EQ(box(t, "txtVchNo")->text(), QStringLiteral("2"));
    EXPECT_EQ(patients->currentText(), patient);  // the discharged patient, listed again
    t->findChild<FaceButton*>(QStringLiteral("cmdNext"))->click();
    EXPECT_EQ(box(t, "txtVchNo")->text(), QStringLiteral("2"));
    t->findChild<FaceButton*>(QStringLiteral("cmdFirst"))->click();
    EXPECT_EQ(box(t, "txtVchNo")->text(), QStringLiteral("1"));
    ASSERT_EQ(list(t, "Lv2")->topLevelItemCount(), 1);
    // Saved again: refused while the patient stays discharged, the bill kept on the screen; once he
    // is open again, saved, and the next bill starts without charges and without totals.
    dialogs.answer(QMessageBox::Ok);
    t->cmdNew_Click();
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_EQ(dialogs.shown.last().text, QStringLiteral("Patient already Discharged : 007 - Asha Devi"));
    EXPECT_EQ(t->cmdNew->Caption(), QStringLiteral("&Update"));
    db().exec(QStringLiteral("UPDATE Account SET Status = 'Active' WHERE AccountID = ?"), {ids.accountId});
    dialogs.answer(QMessageBox::Ok);
    dialogs.answer(QMessageBox::No);
    t->cmdNew_Click();
    EXPECT_EQ(t->cmdNew->Caption(), QStringLiteral("&New"));
    EXPECT_EQ(list(t, "Lv2")->topLevelItemCount(), 0);
    EXPECT_EQ(totals(t), QStringList(6, QString()));
    t->close();
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(VoucherID) FROM Voucher WHERE TransactionType = 'Treatment'")),
              QStringLiteral("%1,%2").arg(first.voucherId).arg(second.voucherId));

    db().exec(QStringLiteral("INSERT INTO UserProfile (Entry, Position1, ADD1, Modify1, Delete1, Print1) VALUES ('Items', 'CLERK', 'N', 'Y', 'Y', 'Y')"));
    Session.LoginUserPosition = QStringLiteral("CLERK");
    auto* clerk = new frmTreatment;
    ScreenDriver dc(clerk);
    ASSERT_TRUE(dc.active());
    EXPECT_TRUE(clerk->cmdNew->isHidden());
    clerk->close();
    expectBooksBalanced(db());
}

// A reopening over another bill replaces the header, both lists and the totals, and leaves the
// patient's details and the entry row as they were; a charge whose bill sundry is gone keeps no
// account; a position that may not modify sees no save button.
TEST_F(TreatmentEntryScreenTest, AReopeningReplacesTheBillButNotTheDetailsOrTheEntryRow) {
    DialogScript dialogs;
    const SavedTreatment charged =
        saveTreatmentBill(db(), bill({line("Dressing", 3, 500)}, {charge("Room Rent", "+", 100), charge("Concession", "-", 20)}), user());
    TreatmentBillInput plain = bill({line("Lab Test", 1, 350)});
    plain.vchNo = 2;
    const SavedTreatment bare = saveTreatmentBill(db(), plain, user());
    db().exec(QStringLiteral("DELETE FROM BillSundry WHERE BillSundryName = 'Concession'"));

    auto* t = new frmTreatment;
    ScreenDriver d(t);
    ASSERT_TRUE(d.active());
    t->beginNewBill();
    enterIn(d, t, "cboAccountName", patient);
    ASSERT_EQ(box(t, "txtStudent1")->text(), QStringLiteral("Asha Devi"));
    box(t, "txtQty")->setText(QStringLiteral("4"));

    t->LoadTreatmentForEdit(charged.voucherId);
    EXPECT_EQ(d.focused(), QStringLiteral("txtDate"));
    EXPECT_EQ(box(t, "txtDate")->text(), QStringLiteral("06-06-2025"));
    QTreeWidget* charges = list(t, "Lv2");
    ASSERT_EQ(charges->topLevelItemCount(), 2);
    EXPECT_EQ(rowTexts(charges->topLevelItem(0), 1, 5), (QStringList{"Room Rent", "+", "100", "990", "Party Interest Received"}));
    EXPECT_EQ(rowTexts(charges->topLevelItem(1), 1, 5), (QStringList{"Concession", "-", "20", "", ""}));
    EXPECT_EQ(totals(t), (QStringList{"3", "1500.00", "0.00", "1500.00", "80.00", "1580.00"}));

    db().exec(QStringLiteral("UPDATE Account SET PrintName = 'Asha D.' WHERE AccountID = ?"), {ids.accountId});
    t->LoadTreatmentForEdit(bare.voucherId);
    EXPECT_EQ(box(t, "txtVchNo")->text(), QStringLiteral("2"));
    EXPECT_EQ(list(t, "Lv1")->topLevelItemCount(), 1);
    EXPECT_EQ(charges->topLevelItemCount(), 0);
    EXPECT_EQ(totals(t).at(4), QStringLiteral("0"));
    EXPECT_EQ(box(t, "txtStudent1")->text(), QStringLiteral("Asha Devi"));  // until Enter in the patient box
    EXPECT_EQ(box(t, "txtQty")->text(), QStringLiteral("4"));
    EXPECT_FALSE(t->cmdNew->isHidden());
    t->close();

    db().exec(QStringLiteral("INSERT INTO UserProfile (Entry, Position1, ADD1, Modify1, Delete1, Print1) VALUES ('Items', 'CLERK', 'Y', 'N', 'Y', 'Y')"));
    Session.LoginUserPosition = QStringLiteral("CLERK");
    auto* clerk = new frmTreatment;
    ScreenDriver dc(clerk);
    ASSERT_TRUE(dc.active());
    EXPECT_FALSE(clerk->cmdNew->isHidden());
    clerk->LoadTreatmentForEdit(bare.voucherId);
    EXPECT_TRUE(clerk->cmdNew->isHidden());
    EXPECT_TRUE(clerk->cmdDelete->isEnabled());
    clerk->close();
    expectBooksBalanced(db());
}

// A reopened bill Tabbed through and left by Escape closes without asking; one typed into asks.
TEST_F(TreatmentEntryScreenTest, AReopenedBillOnlyLookedAtClosesWithoutAsking) {
    DialogScript dialogs;
    const SavedTreatment saved = saveTreatmentBill(db(), bill({line("Dressing", 3, 500)}, {charge("Room Rent", "+", 100)}), user());
    for (const bool typed : {false, true}) {
        auto* t = new frmTreatment;
        ScreenDriver d(t);
        ASSERT_TRUE(d.active());
        t->LoadTreatmentForEdit(saved.voucherId);
        for (int i = 0; i < 60; ++i) d.press(Qt::Key_Tab);
        if (typed) box(t, "txtStudent2")->setText(QStringLiteral("changed"));
        dialogs.answer(QMessageBox::No);
        d.press(Qt::Key_Escape);
        EXPECT_EQ(dialogs.texts(), typed ? QStringList{QStringLiteral("Do You Want to Cancel Entry?")} : QStringList()) << typed;
        EXPECT_EQ(t->isVisible(), typed) << typed;
        dialogs.shown.clear();
        dialogs.answers.clear();
        delete t;
    }
}

} // namespace treatmentEntryScreenTest
