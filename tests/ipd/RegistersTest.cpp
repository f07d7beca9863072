// The admission register and the discharge book as a desk opens them: their headings, columns and
// empty totals; the typed period and its Enter chain; a clicked row's particulars; Enter on a row
// opening the document; the discharge book's search.
#include "Books.h"
#include "DialogScript.h"
#include "IpdScreenFixture.h"
#include "ListCells.h"
#include "ScreenDriver.h"
#include "SettlementFixture.h"

#include "common/Screens.h"
#include "common/SharedRoutines.h"
#include "company/SchemaCatalogue.h"
#include "ipd/frmAdmission.h"
#include "ipd/frmAdmissionList.h"
#include "ipd/frmDischarge.h"
#include "ipd/frmDischargeList.h"
#include "ui/FaceButton.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTreeView>

using namespace vantrel;

namespace {

class RegistersTest : public IpdScreenFixture<SettlementFixture> {
protected:
    static QStringList headings(const QTreeView* list) {
        QStringList out;
        for (int i = 0; i < list->model()->columnCount(); ++i)
            if (!list->isColumnHidden(i)) out << list->model()->headerData(i, Qt::Horizontal).toString();
        return out;
    }
    static QString label(QWidget* w, const char* name) { return w->findChild<QLabel*>(QLatin1String(name))->text(); }
    // The patient book lists June 2025.
    static void listJune(frmAdmissionList* list) {
        list->dtpFromDate->setDate(QDate(2025, 6, 1));
        list->dtpToDate->setDate(QDate(2025, 6, 30));
        list->LvLoad1();
    }
    // Types a date into the box and presses Enter; the focus must then be in `next`.
    static void typeDate(ScreenDriver& d, const char* box, const char* text, const char* next) {
        ASSERT_TRUE(d.focus(QLatin1String(box)));
        QCoreApplication::processEvents();  // the box selects its text as the focus arrives
        QTest::keyClicks(QApplication::focusWidget(), QLatin1String(text));
        d.press(Qt::Key_Return);
        EXPECT_TRUE(d.waitForFocus(QLatin1String(next))) << box << " -> " << d.focused().toStdString();
    }
};

} // namespace

TEST_F(RegistersTest, AdmissionRegisterOpensAsThePatientBookAndWalksItsPeriodByKeys) {
    auto* list = new frmAdmissionList;
    ScreenDriver d(list);
    ASSERT_TRUE(d.active());
    EXPECT_EQ(list->windowTitle(), QStringLiteral("PATIENT BOOK"));
    EXPECT_EQ(list->lblHeader->text(), QStringLiteral("PATIENT BOOK"));
    EXPECT_EQ(headings(list->Lv1), (QStringList{"Date", "No.", "Name", "City", "Mobile", "Package", "Ward", "Bed", "Amount", "Advance",
                                                "Balance"}));
    EXPECT_TRUE(list->optOrderNo->isChecked());
    EXPECT_EQ(list->cboSearch->currentText(), QStringLiteral("Full Name"));
    EXPECT_EQ(list->cboSearch1->currentIndex(), -1);  // the second field list opens on no entry
    EXPECT_FALSE(list->fraSearch->isVisible());
    // Today lies outside the fixture's year: an empty list, and "0" in every total.
    ASSERT_EQ(list->Lv1->count(), 0);
    for (QLineEdit* total : {list->txtV6, list->txtV8, list->txtV9, list->txtV10}) EXPECT_EQ(total->text(), QStringLiteral("0"));

    // The period by keys: a day and a month, then a date typed for another year.
    typeDate(d, "txtFromDate", "1.6", "txtToDate");
    EXPECT_EQ(list->txtFromDate->text(), QStringLiteral("01-06-2025"));
    typeDate(d, "txtToDate", "30-06-2027", "cmdOK");
    EXPECT_EQ(list->txtToDate->text(), QStringLiteral("30-06-2025"));
    EXPECT_EQ(list->dtpToDate->date(), QDate(2025, 6, 30));
    EXPECT_EQ(list->Lv1->count(), 0);  // only OK reloads
    d.press(Qt::Key_Space);
    ASSERT_EQ(list->Lv1->count(), 1);
    EXPECT_EQ(listCell(list->Lv1, 0, 0), QStringLiteral("05-06-25"));
    EXPECT_EQ(listCell(list->Lv1, 0, 2), QStringLiteral("7"));
    EXPECT_EQ(listCell(list->Lv1, 0, 3), QStringLiteral("Asha Devi"));
    EXPECT_EQ(listCell(list->Lv1, 0, 9), QStringLiteral("15000.00"));
    EXPECT_EQ(listCell(list->Lv1, 0, 10), QStringLiteral("5000.00"));
    EXPECT_EQ(listCell(list->Lv1, 0, 11), QStringLiteral("10000.00"));
    EXPECT_EQ(list->txtV6->text(), QStringLiteral("1"));
    EXPECT_EQ(list->txtV8->text(), QStringLiteral("15000.00"));
    EXPECT_EQ(list->txtV10->text(), QStringLiteral("10000.00"));

    // The search panel takes a field and a text but narrows nothing, and its button does nothing.
    QTest::mouseClick(list->cmdSearch, Qt::LeftButton);
    ASSERT_TRUE(list->fraSearch->isVisible());
    list->txtSearch->setText(QStringLiteral("zzz"));
    QTest::mouseClick(list->cmdSearch1, Qt::LeftButton);
    EXPECT_TRUE(list->fraSearch->isVisible());
    list->LvLoad1();
    ASSERT_EQ(list->Lv1->count(), 1);
    list->fraSearch->hide();

    // A click shows the particulars; Enter opens the admission and leaves the register open.
    QTest::mouseClick(list->Lv1->viewport(), Qt::LeftButton, {}, listRowRect(list->Lv1, 0).center());
    EXPECT_EQ(label(list, "lblAccountName"), QStringLiteral("Asha Devi"));
    EXPECT_EQ(label(list, "lblRegdNo"), QStringLiteral("7/05-06-2025"));
    EXPECT_EQ(label(list, "lblGender"), QStringLiteral("Female-"));
    EXPECT_EQ(label(list, "lblWard"), QStringLiteral("General-B-1"));
    EXPECT_EQ(label(list, "lblTreatment"), QStringLiteral("Nurse Mary"));
    d.press(Qt::Key_Return);
    auto* admission = Screens::find<frmAdmission>();
    ASSERT_NE(admission, nullptr);
    EXPECT_EQ(admission->txtName->text(), QStringLiteral("Asha Devi"));
    EXPECT_EQ(admission->cmdSave->text(), QStringLiteral("&Update"));
    EXPECT_TRUE(list->isVisible());
    admission->close();
    list->close();
}

TEST_F(RegistersTest, DischargeBookListsByTypedPeriodShowsThePatientAndSearchesByCondition) {
    DialogScript dialogs;
    const SavedDischarge saved = saveDischarge(db(), discharge(0, 10000), user());
    auto* book = new frmDischargeList;
    ScreenDriver d(book);
    ASSERT_TRUE(d.active());
    EXPECT_EQ(book->windowTitle(), QStringLiteral("DISCHARGE BOOK"));
    EXPECT_EQ(book->lblHeader->text(), QStringLiteral("DISCHARGE BOOK"));
    EXPECT_EQ(headings(book->Lv1), (QStringList{"Date", "No.", "Pat.ID", "Name", "City", "Mobile", "DoctorName", "Balance", "Receipt",
                                                "Net Bal."}));
    for (QLineEdit* total : {book->txtV1, book->txtV2, book->txtV3, book->txtV4}) EXPECT_EQ(total->text(), QStringLiteral("0"));

    typeDate(d, "txtFromDate", "1-6", "txtToDate");
    typeDate(d, "txtToDate", "30.6", "cmdOK");
    EXPECT_EQ(book->dtpFromDate->date(), QDate(2025, 6, 1));
    EXPECT_EQ(book->dtpToDate->date(), QDate(2025, 6, 30));
    d.press(Qt::Key_Space);
    ASSERT_EQ(book->Lv1->count(), 1);
    EXPECT_EQ(listCell(book->Lv1, 0, 4), QStringLiteral("7"));
    EXPECT_EQ(listCell(book->Lv1, 0, 9), QStringLiteral("10000.00"));
    EXPECT_EQ(listCell(book->Lv1, 0, 10), QStringLiteral("10000.00"));
    EXPECT_EQ(listCell(book->Lv1, 0, 11), QStringLiteral("0.00"));

    // The patient panel of the clicked row, every particular it names.
    QTest::mouseClick(book->Lv1->viewport(), Qt::LeftButton, {}, listRowRect(book->Lv1, 0).center());
    const std::pair<const char*, const char*> panel[] = {
        {"lblAccountName", "Asha Devi"}, {"lblRegdNo", "7/05-06-2025"}, {"lblGender", "Female-"},  {"lblWard", "General-B-1"},
        {"lblTreatment", "Nurse Mary"},  {"lblRefBy", ""},              {"lblBloodGroup", ""},     {"lblCardNo", ""},
    };
    for (const auto& [name, text] : panel) EXPECT_EQ(label(book, name), QLatin1String(text)) << name;

    // The search narrows by its condition; "VchNo" 2 finds nothing, the patient's name finds the row.
    QTest::mouseClick(book->cmdSearch, Qt::LeftButton);
    ASSERT_TRUE(book->fraSearch->isVisible());
    book->cboSearch->setCurrentText(QStringLiteral("VchNo"));
    book->txtSearch->setText(QStringLiteral("2"));
    QTest::mouseClick(book->cmdSearch1, Qt::LeftButton);
    EXPECT_FALSE(book->fraSearch->isVisible());
    EXPECT_EQ(book->Lv1->count(), 0);
    book->cboSearch->setCurrentText(QStringLiteral("PatientName"));
    book->txtSearch->setText(QStringLiteral("asha"));
    book->LvLoad1();
    ASSERT_EQ(book->Lv1->count(), 1);

    // Enter on the row reopens the discharge; the book stays open.
    setListRow(book->Lv1, 0);
    book->Lv1->setFocus();
    d.press(Qt::Key_Return);
    auto* s = Screens::find<frmDischarge>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->cmdNew->Caption(), QStringLiteral("&Update"));
    EXPECT_EQ(s->settlement().slipNo, QStringLiteral("1"));
    EXPECT_TRUE(book->isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?"), {saved.voucherId}), 1);
    expectBooksBalanced(db());
    s->close();
    book->close();
}

// The clicked row's particulars cannot be read: the error text in a plain box without an icon, under
// the program's title, and the panel keeps what it showed.
TEST_F(RegistersTest, AnUnreadablePatientPanelShowsThePlainErrorBox) {
    auto* list = new frmAdmissionList;
    ScreenDriver d(list);
    ASSERT_TRUE(d.active());
    listJune(list);
    ASSERT_EQ(list->Lv1->count(), 1);
    const QPoint at = listRowRect(list->Lv1, 0).center();
    QTest::mouseClick(list->Lv1->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(label(list, "lblAccountName"), QStringLiteral("Asha Devi"));

    // The patients' table without the columns the panel reads.
    db().exec(QStringLiteral("ALTER TABLE Account RENAME TO AccountKept"));
    db().exec(QStringLiteral("CREATE TABLE Account (AccountID INTEGER)"));
    DialogScript dialogs;
    QTest::mouseClick(list->Lv1->viewport(), Qt::LeftButton, {}, at);
    db().exec(QStringLiteral("DROP TABLE Account"));
    db().exec(QStringLiteral("ALTER TABLE AccountKept RENAME TO Account"));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Error "))) << dialogs.shown[0].text.toStdString();
    EXPECT_EQ(dialogs.shown[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(dialogs.shown[0].title, applicationTitle());
    EXPECT_EQ(label(list, "lblAccountName"), QStringLiteral("Asha Devi"));
    list->close();
    expectBooksBalanced(db());
}

// A list that cannot be read: the error box, the rows and totals shown before stay, and so does the
// progress bar the load had shown.
TEST_F(RegistersTest, AFailedListLoadKeepsTheRowsTheTotalsAndTheProgressBar) {
    auto* list = new frmAdmissionList;
    ScreenDriver d(list);
    ASSERT_TRUE(d.active());
    listJune(list);
    ASSERT_EQ(list->Lv1->count(), 1);
    EXPECT_FALSE(list->ProgressBar1->isVisible());
    const QString total = list->txtV8->text();

    db().exec(QStringLiteral("ALTER TABLE Account RENAME TO AccountKept"));
    DialogScript dialogs;
    list->LvLoad1();
    db().exec(QStringLiteral("ALTER TABLE AccountKept RENAME TO Account"));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Error "))) << dialogs.shown[0].text.toStdString();
    EXPECT_EQ(list->Lv1->count(), 1);
    EXPECT_EQ(list->txtV8->text(), total);
    EXPECT_TRUE(list->ProgressBar1->isVisible());
    list->close();
}
