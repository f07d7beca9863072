// The OPD bill window's bill number, lists and line editors: what each box holds after a key, a
// refusal or a master closing, and which number and charges a save writes.
#include "OpdBillFixture.h"

#include "Books.h"
#include "DialogScript.h"
#include "ScreenDriver.h"

#include "clinic/frmServicesHead.h"
#include "common/Globals.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "opd/frmOPDBilling.h"
#include "ui/FaceButton.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

using namespace vantrel;

namespace opdBillEntry {

class OpdBillEntryTest : public OpdBillFixture {
protected:
    void SetUp() override {
        OpdBillFixture::SetUp();
        Session.LoginUserName = QStringLiteral("admin");
        Session.LoginUserID = QStringLiteral("1");
    }
    void TearDown() override {
        Screens::resetForTests();
        OpdBillFixture::TearDown();
    }
    template <class T>
    static T* child(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QString boxText(QWidget* w, const char* name) { return child<QLineEdit>(w, name)->text(); }
    // A line of one consultation at 500, added with Enter in its net box, and the patient's name.
    static void fillBill(QWidget* w, ScreenDriver& s, const QString& patient) {
        child<QLineEdit>(w, "txtStudent1")->setText(patient);
        child<QComboBox>(w, "cboItemName")->setEditText(QStringLiteral("Consultation"));
        const std::pair<const char*, const char*> boxes[] = {
            {"txtQty", "1"}, {"txtPrice", "500"}, {"txtBasicAmount", "500.00"}, {"txtDiscountAmt", "0"}, {"txtSubTotal", "500.00"}};
        for (const auto& [name, text] : boxes) child<QLineEdit>(w, name)->setText(QLatin1String(text));
        ASSERT_TRUE(s.focus(QStringLiteral("txtSubTotal")));
        s.press(Qt::Key_Return);
        ASSERT_TRUE(s.waitForFocus(QStringLiteral("cboItemName")));
    }
    // Saves with Alt+S, answering the saved message and No to printing.
    void save(DialogScript& dialogs, ScreenDriver& s, qint64 vouchersAfter) {
        dialogs.answer(QMessageBox::Ok);
        dialogs.answer(QMessageBox::No);
        s.press(Qt::Key_S, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return count(QStringLiteral("SELECT COUNT(*) FROM Voucher")) == vouchersAfter; }))
            << dialogs.lastText().toStdString();
    }
    QString lastBill() {
        return text(QStringLiteral("SELECT VchNo || ' ' || PurchaseBillNo FROM Voucher WHERE VoucherID = (SELECT MAX(VoucherID) FROM Voucher)"));
    }
};

// The bill number in "0000" form: proposed on entering the box, refused on Enter when another bill
// has it (the typed number staying through the window's coming back), replaced by the proposal on
// entering again, and taken afresh at the save when another desk saved the proposed number meanwhile.
TEST_F(OpdBillEntryTest, TheBillNumberIsProposedCheckedOnEnterAndTakenAtTheSave) {
    db().exec(QStringLiteral("UPDATE Options SET OT13 = '0000', ON30 = 0"));
    OpdBillInput old = bill();
    old.vchNo = 5;
    saveOpdBill(db(), old, user(), QStringLiteral("0000"));
    old.vchNo = 41;
    saveOpdBill(db(), old, user(), QStringLiteral("0000"));
    DialogScript dialogs;
    frmOPDBilling w;
    ScreenDriver s(&w);
    ASSERT_TRUE(s.active());
    auto* billNo = child<QLineEdit>(&w, "txtBillNo");

    ASSERT_TRUE(s.focus(QStringLiteral("txtBillNo")));
    EXPECT_EQ(billNo->text(), QStringLiteral("0042"));
    s.press(Qt::Key_Return);
    EXPECT_TRUE(s.waitForFocus(QStringLiteral("txtPatientID")));
    EXPECT_TRUE(dialogs.shown.isEmpty());

    ASSERT_TRUE(s.focus(QStringLiteral("txtBillNo")));
    billNo->setText(QStringLiteral("0005"));
    s.press(Qt::Key_Return);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown.last().text, QStringLiteral("Vch No. Already Exits"));
    EXPECT_EQ(dialogs.shown.last().icon, QMessageBox::Critical);
    EXPECT_EQ(dialogs.shown.last().title, QString());
    EXPECT_EQ(s.focused(), QStringLiteral("txtBillNo"));
    // The box takes the focus back as its window comes back from the message: what was typed stays.
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(billNo, &back);
    EXPECT_EQ(billNo->text(), QStringLiteral("0005"));

    // Left and entered again: the proposal replaces the typed number.
    ASSERT_TRUE(s.focus(QStringLiteral("txtPatientID")));
    ASSERT_TRUE(s.focus(QStringLiteral("txtBillNo")));
    EXPECT_EQ(billNo->text(), QStringLiteral("0042"));

    // Another desk saves number 42 while this bill still shows it: this bill takes 43.
    saveOpdBill(db(), bill(), user(), QStringLiteral("0000"));
    fillBill(&w, s, QStringLiteral("Ravi"));
    save(dialogs, s, 4);
    EXPECT_EQ(lastBill(), QStringLiteral("43 0043"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VchNo = 42")), 1);

    // A number typed over the proposal is the bill number as typed; the running number is the next.
    ASSERT_TRUE(s.focus(QStringLiteral("txtBillNo")));
    billNo->setText(QStringLiteral("A-17"));
    fillBill(&w, s, QStringLiteral("Mohan"));
    save(dialogs, s, 5);
    EXPECT_EQ(lastBill(), QStringLiteral("44 A-17"));
    expectBooksBalanced(db());
}

// With numbering at the save nothing is proposed on the box; the save numbers the bill whatever the
// box held.
TEST_F(OpdBillEntryTest, NumberingAtTheSaveReplacesWhatTheBoxHeld) {
    db().exec(QStringLiteral("UPDATE Options SET OT13 = '', ON30 = 1"));
    OpdBillInput old = bill();
    old.vchNo = 41;
    saveOpdBill(db(), old, user());
    DialogScript dialogs;
    frmOPDBilling w;
    ScreenDriver s(&w);
    ASSERT_TRUE(s.active());
    ASSERT_TRUE(s.focus(QStringLiteral("txtBillNo")));
    EXPECT_EQ(boxText(&w, "txtBillNo"), QString());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("zz"));
    fillBill(&w, s, QStringLiteral("Ravi"));
    EXPECT_EQ(boxText(&w, "txtBillNo"), QStringLiteral("zz"));
    save(dialogs, s, 2);
    EXPECT_EQ(lastBill(), QStringLiteral("42 42"));
    expectBooksBalanced(db());
}

// Opening fills the series with those of the three kinds only and the payment modes by name, letter
// case ignored; a cash account that is no payment mode is reported with the error box and the first
// mode stays chosen, the rest of the opening going on.
TEST_F(OpdBillEntryTest, OpeningListsTheSeriesOfTheThreeKindsAndReportsACashAccountThatIsNoPaymentMode) {
    const qint64 income = incomeAccount();
    saveSeries(db(), HeldRow(), SeriesEntry{QStringLiteral("Ward Fees"), RowPick{0, QStringLiteral("OPD Income")}, QStringLiteral("0"), false, true});
    saveSeries(db(), HeldRow(), SeriesEntry{QStringLiteral("Camp"), RowPick{0, QStringLiteral("OPD Income")}, QStringLiteral("0"), true, true});
    db().exec(QStringLiteral("UPDATE SaleType SET OT1 = '' WHERE SaleTypeName = 'Camp'"));
    account(income + 1, QStringLiteral("Bank Of Baroda"), 28, 0, QStringLiteral("D"), 0);
    account(income + 2, QStringLiteral("axis bank"), 12, 0, QStringLiteral("D"), 0);
    db().exec(QStringLiteral("UPDATE Account SET AccountsGroupID = 27 WHERE AccountID = 1"));
    DialogScript dialogs;
    frmOPDBilling w;
    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Error "))) << dialogs.shown[0].text.toStdString();
    EXPECT_EQ(dialogs.shown[0].icon, QMessageBox::NoIcon);
    auto* modes = child<QComboBox>(&w, "cboAccountName");
    EXPECT_EQ(modes->currentText(), QStringLiteral("axis bank"));
    EXPECT_EQ(modes->itemText(1), QStringLiteral("Bank Of Baroda"));
    QStringList series;
    auto* seriesBox = child<QComboBox>(&w, "cboSeriesName");
    for (int i = 0; i < seriesBox->count(); ++i) series << seriesBox->itemText(i);
    EXPECT_EQ(series, (QStringList{QStringLiteral("General"), QStringLiteral("Ward Fees")}));
    EXPECT_EQ(child<QComboBox>(&w, "cboBillSundryName")->count(), 2);
}

// The line and charge editors: the charge list's sign centred and amount right; the net following
// every key released in the discount amount; a number box selecting its text when clicked; a
// charge taken back and added again under its own sundry even after the master renamed it; and
// the service master's closing reloading the services only.
TEST_F(OpdBillEntryTest, TheEditorsKeepWhatTheyWereGiven) {
    DialogScript dialogs;
    frmOPDBilling w;
    ScreenDriver s(&w);
    ASSERT_TRUE(s.active());
    auto* sundry = child<QComboBox>(&w, "cboBillSundryName");
    auto* charges = child<QTreeWidget>(&w, "Lv2");
    ASSERT_TRUE(s.focus(QStringLiteral("cboBillSundryName")));
    sundry->setEditText(QStringLiteral("rebate"));
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtAmount")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("50"));
    s.press(Qt::Key_Return);
    ASSERT_EQ(charges->topLevelItemCount(), 1);
    QTreeWidgetItem* row = charges->topLevelItem(0);
    EXPECT_EQ(row->text(1), QStringLiteral("rebate"));  // as typed
    EXPECT_EQ(row->textAlignment(2) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(row->textAlignment(3) & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // Renamed in its master, the charge still comes back and goes in again as itself.
    db().exec(QStringLiteral("UPDATE BillSundry SET BillSundryName = 'Rebate 2' WHERE BillSundryID = ?"), {minusId});
    charges->setCurrentItem(row);
    emit charges->itemDoubleClicked(row, 1);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("cboBillSundryName")));
    ASSERT_TRUE(s.focus(QStringLiteral("txtAmount")));
    s.press(Qt::Key_Return);
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.lastText().toStdString();
    ASSERT_EQ(charges->topLevelItemCount(), 1);
    EXPECT_EQ(charges->topLevelItem(0)->text(0), QString::number(minusId));
    EXPECT_EQ(charges->topLevelItem(0)->text(2), QStringLiteral("-"));
    EXPECT_EQ(child<QLabel>(&w, "lblCharges")->text(), QStringLiteral("-50.00"));

    // Any key released in the discount amount re-derives the net, a key that types nothing too.
    child<QLineEdit>(&w, "txtBasicAmount")->setText(QStringLiteral("1000.00"));
    child<QLineEdit>(&w, "txtSubTotal")->setText(QStringLiteral("5"));
    ASSERT_TRUE(s.focus(QStringLiteral("txtDiscountAmt")));
    child<QLineEdit>(&w, "txtDiscountAmt")->setText(QStringLiteral("100"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(boxText(&w, "txtSubTotal"), QStringLiteral("900.00"));

    // A click into a number box selects its whole text.
    auto* qty = child<QLineEdit>(&w, "txtQty");
    qty->setText(QStringLiteral("12"));
    QTest::mouseClick(qty, Qt::LeftButton, {}, QPoint(qty->width() - 4, qty->height() / 2));
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtQty")));
    EXPECT_TRUE(QTest::qWaitFor([qty] { return qty->selectedText() == QStringLiteral("12"); })) << qty->selectedText().toStdString();

    // The service master closing reloads the services; the charge chosen stays.
    sundry->setEditText(QStringLiteral("Service Charge"));
    auto* master = Screens::get<frmServicesHead>();
    master->show();
    master->setEntryFocus(QStringLiteral("OPDBilling"));
    saveServiceHead(db(), HeldRow(), QStringLiteral("ECG"), RowPick{0, QStringLiteral("OPD Fees")}, QStringLiteral("250"));
    master->close();
    EXPECT_GE(child<QComboBox>(&w, "cboItemName")->findText(QStringLiteral("ECG")), 0);
    EXPECT_EQ(sundry->currentText(), QStringLiteral("Service Charge"));
}

// A charge's sundry taken on Enter, then the box's text changed by hand without Enter: the charge
// goes in under the sundry the box now names, never the first one's id, sign and account under the
// new name.
TEST_F(OpdBillEntryTest, AChargeRetypedAfterItsSundryWasTakenIsTheSundryTyped) {
    DialogScript dialogs;
    frmOPDBilling w;
    ScreenDriver s(&w);
    ASSERT_TRUE(s.active());
    auto* sundry = child<QComboBox>(&w, "cboBillSundryName");
    auto* charges = child<QTreeWidget>(&w, "Lv2");
    ASSERT_TRUE(s.focus(QStringLiteral("cboBillSundryName")));
    sundry->setEditText(QStringLiteral("Rebate"));
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtAmount")));
    // Back by a click; "Service Charge" typed over it; straight to the amount.
    ASSERT_TRUE(s.focus(QStringLiteral("cboBillSundryName")));
    sundry->setEditText(QStringLiteral("Service Charge"));
    ASSERT_TRUE(s.focus(QStringLiteral("txtAmount")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("50"));
    s.press(Qt::Key_Return);
    ASSERT_EQ(charges->topLevelItemCount(), 1);
    const OpdBillInput b = w.bill();
    ASSERT_EQ(b.charges.size(), 1u);
    EXPECT_EQ(b.charges[0].name, QStringLiteral("Service Charge"));
    EXPECT_EQ(b.charges[0].sundryId, plusId);
    EXPECT_EQ(b.charges[0].type, QStringLiteral("+"));
}

// A line taken back goes in again as its own service head: an older file's twin of its name that the
// list happened to show is never put in its place.
TEST_F(OpdBillEntryTest, ALineTakenBackKeepsItsOwnTwin) {
    const qint64 first = count(QStringLiteral("SELECT ServiceHeadID FROM ServiceHead WHERE ServiceHeadName = 'Consultation'"));
    const qint64 twin = db().nextNumber(QStringLiteral("ServiceHead"), QStringLiteral("ServiceHeadID"));
    db().exec(QStringLiteral("INSERT INTO ServiceHead (ServiceHeadID, ServiceHeadName, ON1, Price)"
                             " SELECT ?, ServiceHeadName, ON1, Price FROM ServiceHead WHERE ServiceHeadID = ?"),
              {twin, first});
    DialogScript dialogs;
    frmOPDBilling w;
    ScreenDriver s(&w);
    ASSERT_TRUE(s.active());
    auto* item = child<QComboBox>(&w, "cboItemName");
    auto* lines = child<QTreeWidget>(&w, "Lv1");
    const auto enterLine = [&] {
        for (const auto& [box, value] : {std::pair{"txtQty", "1"}, {"txtPrice", "500"}, {"txtBasicAmount", "500"}, {"txtSubTotal", "500"}})
            child<QLineEdit>(&w, box)->setText(QLatin1String(value));
        ASSERT_TRUE(s.focus(QStringLiteral("txtSubTotal")));
        s.press(Qt::Key_Return);
    };
    item->setCurrentIndex(item->findData(twin));
    enterLine();
    ASSERT_EQ(lines->topLevelItemCount(), 1);
    ASSERT_EQ(w.bill().lines.at(0).itemId, twin);
    // The list shows the other twin when the line is taken back and entered again.
    item->setCurrentIndex(item->findData(first));
    lines->setCurrentItem(lines->topLevelItem(0));
    emit lines->itemDoubleClicked(lines->topLevelItem(0), 1);
    ASSERT_EQ(lines->topLevelItemCount(), 0);
    enterLine();
    ASSERT_EQ(lines->topLevelItemCount(), 1);
    EXPECT_EQ(w.bill().lines.at(0).itemId, twin);
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.lastText().toStdString();
}

// A reopened bill is saved again with its other charges as it shows them, whatever the master
// became meanwhile: renamed and turned to subtract, the charge still adds under its listed name.
TEST_F(OpdBillEntryTest, AReopenedBillKeepsItsListedChargesWhenTheMasterChanged) {
    OpdBillInput in = bill();
    in.charges = {charge(QStringLiteral("Service Charge"), {}, 100)};
    const SavedOpdBill s = saveOpdBill(db(), in, user());
    db().exec(QStringLiteral("UPDATE BillSundry SET BillSundryName = 'Service Fee', BillSundryType = '-' WHERE BillSundryID = ?"), {plusId});
    const auto shown = loadOpdBill(db(), s.voucherId);
    ASSERT_TRUE(shown.has_value());
    rewriteOpdBill(db(), HeldRow::asItStands(s.voucherId), *shown, user());
    EXPECT_EQ(rows(QStringLiteral("BillSundryTransaction"), s.voucherId, QStringLiteral("BillSundryID, BillSundryName, BillSundryType, Amount")),
              QStringLiteral("%1|Service Charge|+|100").arg(plusId));
    EXPECT_EQ(ledger(s.voucherId), QStringLiteral("1 D 1000 1000 Asha Devi [Vch : 1]; 3 C 900 -900 Cash [Vch : 1]; 990 C 100 -100 Cash [Vch : 1]"));
    expectBooksBalanced(db());
}

} // namespace opdBillEntry
