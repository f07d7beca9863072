// The admission's ward and bed and the discharge's card bank as a desk picks them in the windows:
// a reopened document saved unchanged keeps its rows (a rename in letter case only at another desk
// is no change), an older file's twins are each saved as picked, a list refilled while a pick is held
// keeps it by its id, and a row changed at another desk is refused and then chosen again.
#include "DialogScript.h"
#include "IpdScreenFixture.h"
#include "ScreenDriver.h"
#include "SettlementFixture.h"

#include "clinic/ClinicScreens.h"
#include "common/Session.h"
#include "common/VoucherColumns.h"
#include "ipd/AdmittedPatientSearch.h"
#include "ipd/frmAdmission.h"
#include "ipd/frmDischarge.h"
#include "ipd/frmTreatment.h"

#include <QComboBox>
#include <QTest>

#include <functional>

using namespace vantrel;

namespace {

const QString kChanged = QStringLiteral("was deleted or renamed at another desk. Nothing was saved");

class PickedRowsScreenTest : public IpdScreenFixture<SettlementFixture> {
protected:
    void SetUp() override {
        IpdScreenFixture<SettlementFixture>::SetUp();
        registerClinicScreens();
        Session.LoginUserName = user().name;
        Session.LoginUserID = user().id;
        Session.LoginUserPosition = user().position;
    }
    void TearDown() override {
        for (const QString& name : Screens::loadedNames())
            if (QWidget* w = Screens::find(name)) Screens::close(w);
        QCoreApplication::processEvents();
        IpdScreenFixture<SettlementFixture>::TearDown();
    }
    // A row as another desk (or an older build) writes it.
    qint64 addRow(const char* table, const char* key, const char* column, const QString& name) {
        const qint64 id = db().nextNumber(QLatin1String(table), QLatin1String(key));
        db().exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(QLatin1String(table), QLatin1String(key), QLatin1String(column)),
                  {id, name});
        return id;
    }
    qint64 bedOf(qint64 patient) { return count(QStringLiteral("SELECT BedID FROM Account WHERE AccountID = ?"), {patient}); }
    qint64 bedNamed(const char* name) { return count(QStringLiteral("SELECT BedID FROM Bed WHERE BedName = ?"), {QLatin1String(name)}); }
    // The reopened admission's Update; what it said.
    static QString update(frmAdmission* s) {
        DialogScript dialogs;
        dialogs.answer(QMessageBox::Ok);
        dialogs.answer(QMessageBox::No);
        s->cmdSave->click();
        return dialogs.texts().value(0);
    }
    // The F3 master of `box` opened and closed again, nothing saved there.
    static void masterClosed(QWidget* w, const char* box, const char* master) {
        QTest::keyClick(w->findChild<QWidget*>(QLatin1String(box)), Qt::Key_F3);
        QWidget* m = Screens::find(QLatin1String(master));
        ASSERT_NE(m, nullptr) << master;
        m->close();
        QCoreApplication::processEvents();
    }
};

TEST_F(PickedRowsScreenTest, AReopenedAdmissionSavesTheWardAndBedItShowsByTheirIds) {
    const qint64 b1 = bedNamed("B-1"), b2 = bedNamed("B-2");
    const qint64 ward = count(QStringLiteral("SELECT WardID FROM Ward WHERE WardName = 'General'"));
    const qint64 twin = addRow("Bed", "BedID", "BedName", QStringLiteral("B-1"));  // an older file's twin
    const auto reopened = [&] {
        auto* s = masterForEdit<frmAdmission>();
        s->LoadAdmissionForEdit(ids.accountId);
        return s;
    };
    const QString saved = QStringLiteral("New Patient Registration Saved ");
    {
        SCOPED_TRACE("only looked at; another desk re-cases the ward and the bed meanwhile");
        frmAdmission* s = reopened();
        ScreenDriver d(s);
        ASSERT_TRUE(d.active());
        db().exec(QStringLiteral("UPDATE Bed SET BedName = 'b-1' WHERE BedID = ?"), {b1});
        db().exec(QStringLiteral("UPDATE Ward SET WardName = 'GENERAL' WHERE WardID = ?"), {ward});
        EXPECT_EQ(update(s), saved);
        EXPECT_EQ(bedOf(ids.accountId), b1);
        EXPECT_EQ(count(QStringLiteral("SELECT WardID FROM Account WHERE AccountID = ?"), {ids.accountId}), ward);
        db().exec(QStringLiteral("UPDATE Bed SET BedName = 'B-1' WHERE BedID = ?"), {b1});
        Screens::close(s);
    }
    for (const qint64 picked : {twin, b1}) {
        SCOPED_TRACE(picked == twin ? "the second twin picked" : "the first twin picked");
        frmAdmission* s = reopened();
        ScreenDriver d(s);
        ASSERT_TRUE(d.active());
        s->cboBedName->setCurrentIndex(s->cboBedName->findData(picked));
        EXPECT_EQ(update(s), saved);
        EXPECT_EQ(bedOf(ids.accountId), picked);
        Screens::close(s);
        // Reopened, it shows the twin it holds and saves it again.
        s = reopened();
        EXPECT_EQ(s->cboBedName->currentData().toLongLong(), picked);
        EXPECT_EQ(update(s), saved);
        EXPECT_EQ(bedOf(ids.accountId), picked);
        Screens::close(s);
    }
    {
        SCOPED_TRACE("a master closed while the second twin is held");
        frmAdmission* s = reopened();
        ScreenDriver d(s);
        ASSERT_TRUE(d.active());
        s->cboBedName->setCurrentIndex(s->cboBedName->findData(twin));
        masterClosed(s, "cboBedName", "frmBed");
        EXPECT_EQ(s->cboBedName->currentData().toLongLong(), twin);
        EXPECT_EQ(update(s), saved);
        EXPECT_EQ(bedOf(ids.accountId), twin);
        Screens::close(s);
    }
    {
        SCOPED_TRACE("B-2 picked; another desk deletes it and adds a namesake; a master closed");
        frmAdmission* s = reopened();
        ScreenDriver d(s);
        ASSERT_TRUE(d.active());
        s->cboBedName->setCurrentIndex(s->cboBedName->findData(b2));
        db().exec(QStringLiteral("DELETE FROM Bed WHERE BedID = ?"), {b2});
        const qint64 namesake = addRow("Bed", "BedID", "BedName", QStringLiteral("B-2"));
        masterClosed(s, "cboBedName", "frmBed");
        EXPECT_EQ(s->cboBedName->currentText(), QStringLiteral("B-2"));
        EXPECT_TRUE(update(s).contains(kChanged));
        EXPECT_EQ(bedOf(ids.accountId), twin);
        // Read again: nothing chosen; the desk picks the new B-2.
        EXPECT_EQ(s->cboBedName->currentIndex(), -1);
        s->cboBedName->setCurrentIndex(s->cboBedName->findData(namesake));
        EXPECT_EQ(update(s), saved);
        EXPECT_EQ(bedOf(ids.accountId), namesake);
        Screens::close(s);
    }
}

// A reopened admission's doctor, treatment-by and package: renamed at another desk with a new row
// of the old name, the lists read again, Update keeps the admission's own rows; an older file's twin
// picked from a list is the one saved.
TEST_F(PickedRowsScreenTest, AReopenedAdmissionKeepsItsDoctorTreatmentByAndPackageByTheirIds) {
    struct Field {
        const char* what;
        const char* box;
        const char* column;  // of the patient's account
        const char* table;
        const char* key;
        const char* name;
        const char* seeded;
    };
    const Field fields[] = {
        {"doctor", "cboDoctorName", "DoctorID", "Account", "AccountID", "AccountName", "AccountsGroupID = 55"},
        {"treatment by", "cboTreatmentBy", "PayeeID", "Account", "AccountID", "AccountName", "AccountsGroupID = 99"},
        {"package", "cboPackageName", "ServiceID", "ServiceHead", "ServiceHeadID", "ServiceHeadName",
         "ON1 = (SELECT AccountID FROM Account WHERE AccountName = 'IPD Income'), Price = 15000"},
    };
    const QString saved = QStringLiteral("New Patient Registration Saved ");
    const auto reopened = [&] {
        auto* s = masterForEdit<frmAdmission>();
        s->LoadAdmissionForEdit(ids.accountId);
        return s;
    };
    const auto refilled = [](frmAdmission* s) {
        s->LoadAllDoctor();
        s->LoadAllTreatmentBy();
        s->LoadAllService();
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.what);
        const QString table = QLatin1String(f.table), key = QLatin1String(f.key), column = QLatin1String(f.name);
        const auto held = [&] { return count(QStringLiteral("SELECT %1 FROM Account WHERE AccountID = ?").arg(QLatin1String(f.column)), {ids.accountId}); };
        const auto add = [&](const QString& name) {
            const qint64 id = addRow(f.table, f.key, f.name, name);
            db().exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, QLatin1String(f.seeded), key), {id});
            return id;
        };
        const qint64 own = held();
        const QString name = text(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(column, table, key), {own});
        {
            SCOPED_TRACE("renamed at another desk, a namesake made, the lists read again");
            frmAdmission* s = reopened();
            ScreenDriver d(s);
            ASSERT_TRUE(d.active());
            db().exec(QStringLiteral("UPDATE %1 SET %2 = %2 || ' (Old)' WHERE %3 = ?").arg(table, column, key), {own});
            add(name);
            refilled(s);
            EXPECT_EQ(update(s), saved);
            EXPECT_EQ(held(), own);
            Screens::close(s);
        }
        {
            SCOPED_TRACE("an older file's twin of its name picked");
            const qint64 twin = add(name + QStringLiteral(" (Old)"));
            frmAdmission* s = reopened();
            ScreenDriver d(s);
            ASSERT_TRUE(d.active());
            auto* box = s->findChild<QComboBox*>(QLatin1String(f.box));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->currentData().toLongLong(), own);
            box->setCurrentIndex(box->findData(twin));
            EXPECT_EQ(update(s), saved);
            EXPECT_EQ(held(), twin);
            Screens::close(s);
        }
    }
}

TEST_F(PickedRowsScreenTest, ADischargeByACardBankRenamedElsewhereIsRefusedThenSavedAsChosenAgain) {
    const qint64 settled = saveDischarge(db(), discharge(0, 0, 10000), user()).voucherId;
    const auto cardOf = [&] {
        return count(QStringLiteral("SELECT %1 FROM Voucher WHERE VoucherID = ?").arg(voucherColumns::discharge::Card1Account), {settled});
    };
    auto* s = masterForEdit<frmDischarge>();
    s->LoadDischargeForEdit(settled);
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    auto* cards = s->findChild<QComboBox*>(QStringLiteral("cboCardAccountName1"));
    ASSERT_EQ(cards->currentData().toLongLong(), card);
    // Another desk renames the bank and makes a new one of its old name.
    db().exec(QStringLiteral("UPDATE Account SET AccountName = 'Card Bank (Old)' WHERE AccountID = ?"), {card});
    const qint64 namesake = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
    account(namesake, QStringLiteral("Card Bank"), 28, 0, QStringLiteral("D"), 0);
    {
        DialogScript dialogs(QMessageBox::No);
        s->GetSaveRecord();
        EXPECT_TRUE(dialogs.texts().value(0).contains(kChanged)) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(cardOf(), card);
    // Read again: the bank under its name now, by its id, beside the new namesake.
    const int again = cards->findData(card);
    ASSERT_GE(again, 0);
    EXPECT_EQ(cards->itemText(again), QStringLiteral("Card Bank (Old)"));
    EXPECT_GE(cards->findData(namesake), 0);
    cards->setCurrentIndex(again);
    {
        DialogScript dialogs(QMessageBox::No);
        s->GetSaveRecord();
        EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("Discharge Saved"));
    }
    EXPECT_EQ(cardOf(), card);
}

// The search panel sends the patient picked by his id. An older file's twin of his name still
// admitted is never shown for him once another desk discharged him and the list was read again: the
// box keeps him by his id and the save refuses him.
TEST_F(PickedRowsScreenTest, APatientPickedInTheSearchPanelAndDischargedElsewhereIsNeverHisTwin) {
    AdmissionEntry e = entry(15000, 5000);
    e.regdNoText = QStringLiteral("008");
    e.bed = RowPick{0, QStringLiteral("B-2")};
    const qint64 twin = saveAdmission(db(), e, user()).accountId;
    db().exec(QStringLiteral("UPDATE Account SET AccountName = ? WHERE AccountID = ?"), {patient, twin});
    struct Window {
        const char* what;
        std::function<QWidget*()> open;
        std::function<void(QWidget*)> refill;
    };
    const Window windows[] = {
        {"treatment bill", [] { return static_cast<QWidget*>(masterForEdit<frmTreatment>()); },
         [](QWidget* w) { static_cast<frmTreatment*>(w)->LoadAllAccount(); }},
        {"discharge", [] { return static_cast<QWidget*>(masterForEdit<frmDischarge>()); },
         [](QWidget* w) { static_cast<frmDischarge*>(w)->LoadAllAccount(); }},
    };
    for (const Window& win : windows) {
        SCOPED_TRACE(win.what);
        db().exec(QStringLiteral("UPDATE Account SET Status = 'Active' WHERE AccountID = ?"), {twin});
        QWidget* w = win.open();
        ScreenDriver d(w);
        ASSERT_TRUE(d.active());
        auto* box = w->findChild<QComboBox*>(QStringLiteral("cboAccountName"));
        auto* search = w->findChild<AdmittedPatientSearch*>();
        ASSERT_NE(box, nullptr);
        ASSERT_NE(search, nullptr);
        win.refill(w);
        ASSERT_GE(box->findData(twin), 0);
        // Another desk discharges him; the list is read again; then the panel's pick arrives.
        db().exec(QStringLiteral("UPDATE Account SET Status = 'Close' WHERE AccountID = ?"), {twin});
        win.refill(w);
        emit search->picked(patient, twin);
        EXPECT_EQ(box->currentText(), patient);
        EXPECT_EQ(shownPick(box).id, twin);
        Screens::close(w);
        QCoreApplication::processEvents();
    }
}

} // namespace
