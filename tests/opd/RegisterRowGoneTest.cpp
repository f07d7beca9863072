// A register row whose visit or consultation another desk deleted after the list was filled opens
// nothing and says nothing: the entry screen is neither made nor touched (a visit half typed there
// stays). A row still stored opens in its screen as before.
#include "DialogScript.h"
#include "ListCells.h"
#include "OpdFixture.h"

#include "common/Documents.h"
#include "common/Screens.h"
#include "opd/ConsultationScreens.h"
#include "opd/OpdScreens.h"
#include "opd/frmOPD.h"
#include "opd/frmPatientEntryRegister.h"
#include "opd/frmTransactionRegister.h"
#include "opd/frmVisitRegister1.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QLineEdit>
#include <QTreeView>

#include <functional>

using namespace vantrel;

namespace register_row_gone_test {

// Both tests start from the two OPD visits saved in SetUp, which give the OPD register its two
// rows. The consultation registers list other rows, which consultations() puts into the same
// Voucher table.
class RegisterRowGoneTest : public OpdFixture {
protected:
    void SetUp() override {
        OpdFixture::SetUp();
        Documents::resetForTests();
        registerOpdScreens();
        registerConsultationScreens();
        saveOpdVisit(db(), visit(QStringLiteral("Asha")), desk());
        saveOpdVisit(db(), visit(QStringLiteral("Ravi"), QStringLiteral("350.50")), desk());
    }
    // Screens are reset before the base fixture is torn down, so none outlives what the fixture
    // provides.
    void TearDown() override {
        Documents::resetForTests();
        Screens::resetForTests();
        OpdFixture::TearDown();
    }
    // Two consultations due back in June, made afresh for each register.
    void consultations() {
        // The ids are fixed and one of the two is deleted in each round that lists them, so what
        // is left goes first. Otherwise the insert would meet its own earlier row.
        db().exec(QStringLiteral("DELETE FROM Voucher WHERE VoucherID IN (900, 901)"));
        // The made and due dates all lie in June (900: made on the 2nd, due on the 20th), so both
        // rows fall in the period by either date.
        db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, EntryDate, DueDate, VchNo, TransactionType, PatientName, Age, Gender) VALUES"
                                 " (900, '2025-06-02', '2025-06-20', 900, 'Patient Entry', 'Meena', '41', 'Female'),"
                                 " (901, '2025-06-03', '2025-06-25', 901, 'Patient Entry', 'Kiran', '30', 'Male')"));
    }
};

// Each instance has the signature QWidget*(), so the case table can hold them side by side. The
// screen comes from Screens, which the caller resets; the caller does not delete it.
template <class W>
QWidget* juneRegister() {
    QWidget* w = Screens::get<W>();
    w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(QDate(2025, 6, 1));
    w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(QDate(2025, 6, 30));
    w->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
    return w;
}

TEST_F(RegisterRowGoneTest, ARowDeletedSinceOpensNothingAndAStoredOneOpens) {
    // Two of the registers lead to the same entry screen, so a round that left it open would spoil
    // the next round's check that none was made.
    const struct {
        const char* label;
        std::function<QWidget*()> open;
        const char* entryScreen;
    } cases[] = {
        {"OPD register", juneRegister<frmTransactionRegister>, "frmOPD"},
        {"consultation register", juneRegister<frmPatientEntryRegister>, "frmPatientEntry"},
        {"visit register", juneRegister<frmVisitRegister1>, "frmPatientEntry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        consultations();
        DialogScript boxes;
        QWidget* w = c.open();
        auto* list = w->findChild<QTreeView*>(QStringLiteral("LV1"));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(listRows(list), 2) << boxes.texts().join(QLatin1Char('|')).toStdString();
        // Column 0 holds the voucher's key as text. The row is deleted straight in the database
        // and the list is not reloaded, so it still shows the row.
        const QString gone = listCell(list, 1, 0);
        db().exec(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {gone.toLongLong()});

        setListRow(list, 1);
        // The handler is invoked by name on the test's own thread, so it runs before the call
        // returns and the checks below see its outcome.
        QMetaObject::invokeMethod(w, "LV1_DblClick");
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Screens::find(QLatin1String(c.entryScreen)), nullptr);

        // The same list, not reloaded, must still open its other row.
        setListRow(list, 0);
        QMetaObject::invokeMethod(w, "LV1_DblClick");
        QWidget* entry = Screens::find(QLatin1String(c.entryScreen));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->findChild<QLineEdit*>(QStringLiteral("txtVoucherID"))->text(), listCell(list, 0, 0));
        // This drops the register and the entry screen alike; w, list and entry are not used after
        // it.
        Screens::resetForTests();
    }
}

// An OPD visit half typed on its screen is not wiped by opening a listed visit deleted since.
TEST_F(RegisterRowGoneTest, AVisitBeingTypedStaysWhenAListedVisitIsGone) {
    DialogScript boxes;
    QWidget* opd = Screens::get<frmOPD>();
    ASSERT_NE(opd, nullptr);
    auto* name = opd->findChild<QLineEdit*>(QStringLiteral("txtPatientName"));
    ASSERT_NE(name, nullptr);
    // This text is only in the box, never saved, so nothing could bring it back once overwritten.
    name->setText(QStringLiteral("Walk-in being typed"));
    QWidget* w = juneRegister<frmTransactionRegister>();
    auto* list = w->findChild<QTreeView*>(QStringLiteral("LV1"));
    ASSERT_EQ(listRows(list), 2);
    db().exec(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {listCell(list, 0, 0).toLongLong()});
    setListRow(list, 0);
    QMetaObject::invokeMethod(w, "LV1_DblClick");
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    // The box found before the double-click is read again: loading the row or clearing the form
    // would have changed its text.
    EXPECT_EQ(name->text(), QStringLiteral("Walk-in being typed"));
}

} // namespace register_row_gone_test
