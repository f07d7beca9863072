// The consultation register's fill that fails stops where it failed: the error box, the rows listed
// before and their count as they were, and the progress bar left shown; the next fill that runs
// through lists the period again and hides the bar.
#include "DialogScript.h"
#include "ListCells.h"
#include "OpdFixture.h"

#include "common/Screens.h"
#include "opd/frmPatientEntryRegister.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTreeView>

using namespace vantrel;

namespace consultation_register_failed_fill_test {

// Each run starts with two June 2025 consultations written straight into Voucher. The test fills
// the register once to get a good list, breaks the table under it, fills again and checks that the
// first list still stands, then mends the table and fills a third time. TearDown resets the
// screens before the base fixture takes its own part down.
class ConsultationRegisterFailedFillTest : public OpdFixture {
protected:
    void SetUp() override {
        OpdFixture::SetUp();
        db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, EntryDate, DueDate, VchNo, TransactionType, PatientName) VALUES"
                                 " (900, '2025-06-02', '2025-06-20', 900, 'Patient Entry', 'Meena'),"
                                 " (901, '2025-06-03', NULL, 901, 'Patient Entry', 'Kiran')"));
    }
    void TearDown() override {
        Screens::resetForTests();
        OpdFixture::TearDown();
    }
};

TEST_F(ConsultationRegisterFailedFillTest, AFailedFillLeavesTheRowsTheCountAndTheBarAsTheFailureFoundThem) {
    // Both cases run on one database, so the second statement of a pair must undo the first
    // exactly; otherwise the next case would fail in its first fill.
    const struct {
        const char* label;
        const char* breakIt;
        const char* mendIt;
    } cases[] = {
        {"the consultations' table gone", "ALTER TABLE Voucher RENAME TO VoucherAway", "ALTER TABLE VoucherAway RENAME TO Voucher"},
        {"a column the list reads gone", "ALTER TABLE Voucher RENAME COLUMN PatientName TO NameAway",
         "ALTER TABLE Voucher RENAME COLUMN NameAway TO PatientName"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new script for each case starts the box count at zero, which the later checks for
        // exactly one box rely on.
        DialogScript boxes;
        auto* w = Screens::get<frmPatientEntryRegister>();
        w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(QDate(2025, 6, 1));
        w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(QDate(2025, 6, 30));
        auto* list = w->findChild<QTreeView*>(QStringLiteral("LV1"));
        auto* total = w->findChild<QLineEdit*>(QStringLiteral("txtTotal"));
        auto* bar = w->findChild<QWidget*>(QStringLiteral("ProgressBar1"));
        ASSERT_TRUE(list && total && bar);
        w->Lv1Load();
        ASSERT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(listRows(list), 2);
        EXPECT_FALSE(bar->isVisible());

        // Another desk adds a consultation, then the fill fails.
        db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, EntryDate, VchNo, TransactionType, PatientName)"
                                 " VALUES (902, '2025-06-04', 902, 'Patient Entry', 'Omar')"));
        // The table is mended before the checks, so they look at what the failed fill left on the
        // screen.
        db().exec(QLatin1String(c.breakIt));
        w->Lv1Load();
        db().exec(QLatin1String(c.mendIt));
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Error "))) << boxes.lastText().toStdString();
        EXPECT_EQ(boxes.shown.last().icon, QMessageBox::Information);
        // Three consultations now lie in the period, so a count of 2 with Kiran still in the
        // second row shows that the old list was kept.
        EXPECT_EQ(listRows(list), 2);
        EXPECT_EQ(listCell(list, 1, 3), QStringLiteral("Kiran"));
        EXPECT_EQ(total->text(), QStringLiteral("2"));
        EXPECT_TRUE(bar->isVisible());

        // The box count stays at 1 because the same script is still counting: this fill adds none.
        w->Lv1Load();
        EXPECT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(listRows(list), 3);
        EXPECT_EQ(total->text(), QStringLiteral("3"));
        EXPECT_FALSE(bar->isVisible());
        // Without this the next case's first fill would list three rows instead of two.
        db().exec(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = 902"));
        Screens::resetForTests();
    }
}

} // namespace consultation_register_failed_fill_test
