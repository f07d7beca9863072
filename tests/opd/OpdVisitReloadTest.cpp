// A saved visit opened again on the OPD screen: the boxes that take a stored value only when there
// is one, and the buttons the position's rights leave.
#include "DialogScript.h"
#include "OpdScreenFixture.h"
#include "ScreenDriver.h"

#include "common/Screens.h"
#include "common/Session.h"
#include "opd/frmOPD.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QLineEdit>

using namespace vantrel;

namespace opd_visit_reload_test {

// Keeps the login position of the shared Session across each test, since the rights test
// overwrites it. The tests save a visit, load it with LoadOpdEntryForEdit and read the boxes and
// buttons by object name.
class OpdVisitReloadTest : public OpdScreenFixture {
protected:
    template <class W>
    static W* the(QWidget& screen, const char* name) {
        // findChild goes through the whole widget tree by type and object name; a miss is reported
        // with the name looked for.
        auto* w = screen.findChild<W*>(QLatin1String(name));
        if (!w) ADD_FAILURE() << "no " << name;
        return w;
    }
    void SetUp() override {
        OpdScreenFixture::SetUp();
        position_ = Session.LoginUserPosition;
    }
    void TearDown() override {
        // The position is put back before the base fixture is taken down, so a later test doesn't
        // run as Reception.
        Session.LoginUserPosition = position_;
        Screens::resetForTests();
        OpdScreenFixture::TearDown();
    }
    QString position_;
};

TEST_F(OpdVisitReloadTest, StoredValuesAreShownAndAMissingDateLeavesItsPicker) {
    // A date no case stores, so a picker still showing it was left alone by the load.
    const QDate unchanged(2020, 2, 2);
    struct Case {
        const char* what;
        QVariant patientIdText;  // SupplierName as stored
        QVariant dob, nextVisit;
        const char* fee;
        const char* shownId;
        QDate shownDob, shownNextVisit;
        const char* shownFee;
    };
    // SupplierID is set to 7 in every case: with SupplierName empty or Null the ID box falls back
    // to 7, while OPD-7 is shown as stored. The fee appears without padding, 250.5 and not 250.50.
    const Case cases[] = {
        {"every value", "OPD-7", QDate(1990, 5, 17), QDate(2025, 6, 8), "250", "OPD-7", QDate(1990, 5, 17), QDate(2025, 6, 8), "250"},
        {"no patient ID text", "", QVariant(), QDate(2025, 6, 8), "250.5", "7", unchanged, QDate(2025, 6, 8), "250.5"},
        {"null patient ID text", QVariant(), QVariant(), QDate(2025, 6, 8), "250", "7", unchanged, QDate(2025, 6, 8), "250"},
    };
    DialogScript boxes;
    frmOPD screen;
    ScreenDriver d(&screen);
    ASSERT_TRUE(d.active());
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const SavedVisit s = saveOpdVisit(db(), visit(QStringLiteral("Asha"), QLatin1String(k.fee)), desk());
        // Written straight into the row, because the save would put in a patient number and ID of
        // its own choosing.
        db().exec(QStringLiteral("UPDATE Voucher SET SupplierID = 7, SupplierName = ?, DOB = ?, DueDate = ? WHERE VoucherID = ?"),
                  {k.patientIdText, k.dob, k.nextVisit, s.voucherId});
        // One screen serves all the cases, so the pickers are reset before each load. Otherwise
        // the second case would still show the birth date of the first, 17-05-1990.
        the<QDateEdit>(screen, "dtpDOB")->setDate(unchanged);
        the<QDateEdit>(screen, "dtpNextVisitDate")->setDate(unchanged);
        screen.LoadOpdEntryForEdit(s.voucherId);
        EXPECT_EQ(the<QLineEdit>(screen, "txtPatientID1")->text(), QLatin1String(k.shownId));
        EXPECT_EQ(the<QDateEdit>(screen, "dtpDOB")->date(), k.shownDob);
        EXPECT_EQ(the<QDateEdit>(screen, "dtpNextVisitDate")->date(), k.shownNextVisit);
        EXPECT_EQ(the<QLineEdit>(screen, "txtAmount")->text(), QLatin1String(k.shownFee));
        EXPECT_EQ(the<QLineEdit>(screen, "txtDiscount")->text(), QStringLiteral("0"));
    }
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(OpdVisitReloadTest, TheModifyRightsDecideTheButtonsOfALoadedVisit) {
    struct Case {
        const char* modify;
        const char* del;
        const char* print;  // "" for a position without a 'Sales' row
        bool save, deleteShown, printShown;
    };
    // Without a Sales row for the position nothing is hidden. With one, Modify1, Delete1 and
    // Print1 each govern their own button, so an N for modify hides Save and leaves Delete and
    // Print visible.
    const Case cases[] = {
        {"", "", "", true, true, true},
        {"Y", "Y", "Y", true, true, true},
        {"N", "Y", "Y", false, true, true},
        {"Y", "N", "N", true, false, false},
    };
    const SavedVisit s = saveOpdVisit(db(), visit(), desk());
    Session.LoginUserPosition = QStringLiteral("Reception");
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.modify) + k.del + k.print);
        db().exec(QStringLiteral("DELETE FROM UserProfile"));
        // An empty modify text means the position gets no row at all, which is different from a
        // row of N's.
        if (*k.modify)
            db().exec(QStringLiteral("INSERT INTO UserProfile (PositionID, Position1, Entry, ADD1, Modify1, Delete1, View1, Print1)"
                                     " VALUES (1, 'Reception', 'Sales', 'Y', ?, ?, 'Y', ?)"),
                      {QLatin1String(k.modify), QLatin1String(k.del), QLatin1String(k.print)});
        // The screen is made after the rights row is written, so it finds this case's rights
        // whether it reads them when built or when loading.
        DialogScript boxes;
        frmOPD screen;
        ScreenDriver d(&screen);
        ASSERT_TRUE(d.active());
        screen.LoadOpdEntryForEdit(s.voucherId);
        EXPECT_EQ(the<QAbstractButton>(screen, "cmdSave")->isVisible(), k.save);
        if (k.save) EXPECT_EQ(the<QAbstractButton>(screen, "cmdSave")->text(), QStringLiteral("&Update"));
        EXPECT_EQ(the<QAbstractButton>(screen, "cmdDelete")->isVisible(), k.deleteShown);
        EXPECT_EQ(the<QAbstractButton>(screen, "cmdPrint")->isVisible(), k.printShown);
        EXPECT_EQ(the<QLineEdit>(screen, "txtPatientID1")->text().isEmpty(), false);
    }
}

} // namespace opd_visit_reload_test
