// Every path that opens a master from a held document or master, and the master closed again: with
// nothing added the opener's list still shows the entry the desk chose (the one its row holds), and
// Update stores that one; with a row added at this list's asking the list shows the new row.
#include "DialogScript.h"
#include "EveryDocumentFixture.h"
#include "IpdScreenFixture.h"

#include "accounts/AccountMaster.h"
#include "accounts/AccountScreens.h"
#include "accounts/StdNarrations.h"
#include "accounts/frmAccounts.h"
#include "accounts/frmBankEntry.h"
#include "clinic/ClinicScreens.h"
#include "clinic/Medicines.h"
#include "clinic/frmDoctor.h"
#include "clinic/frmItems.h"
#include "clinic/frmNameMasters.h"
#include "clinic/frmSeries.h"
#include "clinic/frmServicesHead.h"
#include "common/VoucherColumns.h"
#include "ipd/frmAdmission.h"
#include "ipd/frmDischarge.h"
#include "ipd/frmTreatment.h"
#include "opd/ConsultationPanels.h"
#include "opd/frmOPD.h"
#include "opd/frmOPDBilling.h"
#include "opd/frmPatientEntry.h"
#include "ui/FaceButton.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <functional>

using namespace vantrel;

namespace {

void click(QWidget* w, const char* button) {
    auto* b = w->findChild<QAbstractButton*>(QLatin1String(button));
    ASSERT_NE(b, nullptr) << button;
    b->click();
}
void f3(QWidget* w, const char* box) {
    auto* target = w->findChild<QWidget*>(QLatin1String(box));
    ASSERT_NE(target, nullptr) << box;
    QTest::keyClick(target, Qt::Key_F3);
}
void type(QWidget* w, const char* box, const QString& text) {
    auto* b = w->findChild<QLineEdit*>(QLatin1String(box));
    ASSERT_NE(b, nullptr) << box;
    b->setText(text);
}
QString captionOf(QWidget* w, const char* button) {
    auto* b = w->findChild<FaceButton*>(QLatin1String(button));
    return b ? b->Caption() : QString();
}

// A path: the held window it starts from, its list, what the desk does to open the master, and what
// the master adds (or renames, opened on the list's own row) when the desk saves a row there.
struct Path {
    const char* label;
    std::function<QWidget*()> held;
    const char* list;
    std::function<void(QWidget*)> take;
    const char* master;
    const char* added;       // the row saved in the master; nullptr: none is saved there here
    qint64 accountGroup = 0;  // the group a new account is saved under
    bool renames = false;     // the master stands on the list's own row: its save renames it
};

class HeldChoicesPathsTest : public IpdScreenFixture<EveryDocumentFixture> {
protected:
    void SetUp() override {
        IpdScreenFixture<EveryDocumentFixture>::SetUp();
        // The masters the lists open by name.
        registerClinicScreens();
        registerAccountScreens();
        // A first entry of every list that is not the one a held row names.
        DoctorEntry arora;
        arora.name = QStringLiteral("Dr Arora");
        saveDoctor(db(), HeldRow(), arora);
        saveWard(db(), HeldRow(), QStringLiteral("Annexe"));
        account(db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID")), QStringLiteral("Nurse Anna"), kTreatmentStaffGroup, 0,
                QStringLiteral("D"), 0);
        saveSeries(db(), HeldRow(), SeriesEntry{QStringLiteral("Annual"), RowPick{0, QStringLiteral("IPD Income")}, QStringLiteral("300"), true, true});
        account(db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID")), QStringLiteral("Axis Card"), 28, 0,
                QStringLiteral("D"), 0);
        incomeAccount(QStringLiteral("Amenities Income"));
        for (const char* credit : {"Credit One", "Credit Zed"})
            account(db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID")), QLatin1String(credit), 16, 0, QStringLiteral("D"), 0);
        saveItemCompany(db(), HeldRow(), QStringLiteral("Acme Pharma"));
        saveItemCompany(db(), HeldRow(), QStringLiteral("Zen Labs"));
        MedicineEntry m;
        m.name = QStringLiteral("Aspirin");
        m.company = RowPick{0, QStringLiteral("Acme Pharma")};
        saveMedicine(db(), HeldRow(), m);
        m.name = QStringLiteral("Paracetamol");
        m.company = RowPick{0, QStringLiteral("Zen Labs")};
        paracetamol = saveMedicine(db(), HeldRow(), m);
        AdmissionEntry e = entry(350, 0);
        e.regdNoText = QStringLiteral("8");
        e.name = QStringLiteral("Meena Rao");
        e.bed = RowPick{0, QStringLiteral("B-2")};
        e.package.name = QStringLiteral("Lab Test");
        meena = saveAdmission(db(), e, user()).accountId;
        visit = saveOpdVisit(db(), opdVisit(), user()).voucherId;
        // Waiting for its consultation: the consultation's list offers it.
        db().exec(QStringLiteral("UPDATE Voucher SET %1 = 0 WHERE VoucherID = ?").arg(voucherColumns::opdVisit::Consultation), {visit});
        treatment = saveTreatmentBill(db(), bill({line(QStringLiteral("Dressing"), 1, 200)}), user()).voucherId;
        settlement = saveDischarge(db(), discharge(0, 5000, 5000), user()).voucherId;
    }
    void TearDown() override {
        closeAll();
        IpdScreenFixture<EveryDocumentFixture>::TearDown();
    }
    static void closeAll() {
        for (const QString& name : Screens::loadedNames())
            if (QWidget* w = Screens::find(name)) Screens::close(w);
        QCoreApplication::processEvents();
    }
    qint64 serviceId(const char* name) { return findServiceHead(db(), QLatin1String(name))->id; }
    qint64 seriesId(const char* name) {
        return count(QStringLiteral("SELECT SaleTypeID FROM SaleType WHERE SaleTypeName = ?"), {QLatin1String(name)});
    }

    // What the desk types and saves in the master for a new row (or, on the list's own row, a new name).
    void saveRow(QWidget* m, const Path& p, const QString& name) {
        const QString master = m->objectName();
        if (master == QLatin1String("frmDoctor")) {
            type(m, "txtDoctorName", name);
            click(m, "cmdSave");
        } else if (master == QLatin1String("frmWard") || master == QLatin1String("frmBed") || master == QLatin1String("frmItemCompany")) {
            type(m, master == QLatin1String("frmWard") ? "txtWardName" : master == QLatin1String("frmBed") ? "txtBedName" : "txtItemCompanyName", name);
            click(m, "cmdNew");
        } else if (master == QLatin1String("frmServicesHead")) {
            type(m, "txtServiceName", name);
            type(m, "txtCharges", QStringLiteral("100"));
            click(m, "cmdSave");
        } else if (master == QLatin1String("frmSeries")) {
            if (captionOf(m, "cmdAdd") == QLatin1String("&New")) click(m, "cmdAdd");
            type(m, "txtSeriesName", name);
            type(m, "txtCharges", QStringLiteral("100"));
            click(m, "cmdAdd");
        } else if (master == QLatin1String("frmAccounts")) {
            if (captionOf(m, "cmdAdd") == QLatin1String("&Add")) click(m, "cmdAdd");
            type(m, "txtAccountName", name);
            const QString group = text(QStringLiteral("SELECT AccountsGroupName FROM AccountsGroup WHERE AccountsGroupID = ?"), {p.accountGroup});
            ASSERT_TRUE(pickText(m->findChild<QComboBox*>(QStringLiteral("cboAccountsGroupName")), group)) << group.toStdString();
            click(m, "cmdAdd");
        } else if (master == QLatin1String("frmBillSundry")) {
            if (captionOf(m, "cmdNew") == QLatin1String("&New")) click(m, "cmdNew");
            type(m, "txtBillSundryName", name);
            click(m, "cmdNew");
        } else if (master == QLatin1String("frmStdNarration")) {
            type(m, "txtStdNarrationName", name);
            click(m, "cmdSave");
        } else if (master == QLatin1String("frmItems")) {
            type(m, "txtItemName", name);
            click(m, "cmdSave");
        } else {
            FAIL() << "no row is saved in " << master.toStdString();
        }
    }

    qint64 paracetamol = 0, meena = 0, visit = 0, treatment = 0, settlement = 0;
};

template <class T>
T* held(const std::function<void(T*)>& load) {
    T* w = masterForEdit<T>();
    load(w);
    return w;
}

TEST_F(HeldChoicesPathsTest, EveryListAMasterRefillsKeepsTheDesksEntryOrShowsTheRowAddedForIt) {
    const auto admission = [this] { return held<frmAdmission>([this](frmAdmission* w) { w->LoadAdmissionForEdit(meena); }); };
    const auto visitScreen = [this] { return held<frmOPD>([this](frmOPD* w) { w->LoadOpdEntryForEdit(visit); }); };
    const auto package = [this] { return held<frmServicesHead>([this](frmServicesHead* w) { w->LoadServiceHeadForEdit(serviceId("Lab Test")); }); };
    const auto series = [this] { return held<frmSeries>([this](frmSeries* w) { w->LoadSeriesForEdit(seriesId("General")); }); };
    const auto medicine = [this] { return held<frmItems>([this](frmItems* w) { w->LoadItemForEdit(paracetamol); }); };
    // A new entry the desk has picked in: the last entry of each list.
    const auto pickedLast = [](QWidget* w, std::initializer_list<const char*> lists) {
        for (const char* name : lists)
            if (auto* l = w->findChild<QComboBox*>(QLatin1String(name)); l && l->count() > 1) l->setCurrentIndex(l->count() - 1);
        return w;
    };
    // The reopened discharge's first card is the one it was paid by; the other pickers the desk sets.
    const auto dischargeScreen = [=, this] {
        return pickedLast(held<frmDischarge>([this](frmDischarge* w) { w->LoadDischargeForEdit(settlement); }),
                          {"cboBankAccountName", "cboCardAccountName2", "cboeWalletAccountName"});
    };
    const auto bill = [this] {
        QWidget* w = held<frmTreatment>([this](frmTreatment* t) { t->LoadTreatmentForEdit(treatment); });
        // The next line's item and charge as the desk picks them in their lists.
        for (const auto& [list, entry] : {std::pair{"cboItemName", "Lab Test"}, std::pair{"cboBillSundryName", "Room Rent"}}) {
            auto* l = w->findChild<QComboBox*>(QLatin1String(list));
            l->setCurrentIndex(l->findText(QLatin1String(entry)));
        }
        return w;
    };
    const auto opdBill = [=] { return pickedLast(Screens::get<frmOPDBilling>(), {"cboItemName"}); };
    const auto consultation = [=] {
        return pickedLast(Screens::get<frmPatientEntry>(), {"cboItemName", "cboServiceName", "cboCardAccountName1", "cboeWalletAccountName",
                                                             "cboBankAccountName", "cboPaymentMode", "cboOPDNoDetail"});
    };
    saveNarration(db(), HeldRow(), QStringLiteral("Paid for supplies"), QStringLiteral("Cheque Issued"));
    saveNarration(db(), HeldRow(), QStringLiteral("Advance to staff"), QStringLiteral("Cheque Issued"));
    const auto bankEntry = [] {
        auto* w = Screens::get<frmBankEntry>();
        pickText(w->findChild<QComboBox*>(QStringLiteral("cboEntryType")), QStringLiteral("Cheque Issued"));
        w->LoadAllRemarks();
        pickText(w->findChild<QComboBox*>(QStringLiteral("cboShortNarration")), QStringLiteral("Paid for supplies"));
        return static_cast<QWidget*>(w);
    };
    const auto button = [](const char* name) { return [name](QWidget* w) { click(w, name); }; };
    const auto key = [](const char* box) { return [box](QWidget* w) { f3(w, box); }; };

    const std::vector<Path> paths = {
        {"the admission's New doctor", admission, "cboDoctorName", button("cmdEdit(0)"), "frmDoctor", "Dr Bose"},
        {"the admission's New ward", admission, "cboWardName", button("cmdEdit(2)"), "frmWard", "Casualty"},
        {"the admission's ward edited", admission, "cboWardName", button("cmdEdit(3)"), "frmWard", "General Ward", 0, true},
        {"F3 in the admission's ward", admission, "cboWardName", key("cboWardName"), "frmWard", "Casualty"},
        {"the admission's New bed", admission, "cboBedName", button("cmdEdit(4)"), "frmBed", "B-3"},
        {"the admission's bed edited", admission, "cboBedName", button("cmdEdit(5)"), "frmBed", "B-2 East", 0, true},
        {"F3 in the admission's bed", admission, "cboBedName", key("cboBedName"), "frmBed", "B-3"},
        {"the admission's New package", admission, "cboPackageName", button("cmdEdit(6)"), "frmServicesHead", "Physiotherapy"},
        {"F3 in the admission's treatment by", admission, "cboTreatmentBy", key("cboTreatmentBy"), "frmAccounts", "Nurse Bina",
         kTreatmentStaffGroup},
        {"F3 in the visit's doctor", visitScreen, "cboDoctorName", key("cboDoctorName"), "frmDoctor", "Dr Bose"},
        {"the visit's add-doctor button", visitScreen, "cboDoctorName", button("cmdEdit(0)"), "frmDoctor", "Dr Bose"},
        {"F3 in the visit's series", visitScreen, "cboSaleTypeName", key("cboSaleTypeName"), "frmSeries", "Evening"},
        {"F3 in the visit's payment mode", visitScreen, "cboPartyName", key("cboPartyName"), "frmAccounts", "Bank Two", 12},
        {"the visit's add-payment-mode button", visitScreen, "cboPartyName", button("cmdEdit(2)"), "frmAccounts", "Bank Two", 12},
        {"F3 in the package master's account", package, "cboAccountName", key("cboAccountName"), "frmAccounts", "Pathology Income", 25},
        {"F3 in the series master's account", series, "cboAccountName", key("cboAccountName"), "frmAccounts", "Evening Income", 25},
        {"the series master's add-account button", series, "cboAccountName", button("cmdDoctorAdd"), "frmAccounts", "Evening Income", 25},
        {"F3 in the medicine master's company", medicine, "cboItemCompanyName", key("cboItemCompanyName"), "frmItemCompany", "Moon Labs"},
        {"F3 in the discharge's bank", dischargeScreen, "cboBankAccountName", key("cboBankAccountName"), "frmAccounts", "Bank Two", 12},
        {"F3 in the discharge's first card", dischargeScreen, "cboCardAccountName1", key("cboCardAccountName1"), "frmAccounts", "Bank Two", 12},
        {"F3 in the discharge's second card", dischargeScreen, "cboCardAccountName2", key("cboCardAccountName2"), "frmAccounts", "Bank Two", 12},
        {"F3 in the discharge's e-wallet", dischargeScreen, "cboeWalletAccountName", key("cboeWalletAccountName"), "frmAccounts", "Bank Two",
         12},
        {"F3 in the treatment bill's item", bill, "cboItemName", key("cboItemName"), "frmServicesHead", "Physiotherapy"},
        {"F3 in the treatment bill's other charge", bill, "cboBillSundryName", key("cboBillSundryName"), "frmBillSundry", "Late Fee"},
        {"F3 in the OPD bill's item", opdBill, "cboItemName", key("cboItemName"), "frmServicesHead", "Physiotherapy"},
        {"the consultation's new medicine", consultation, "cboItemName", key("cboItemName"), "frmItems", "Ibuprofen"},
        {"the consultation's new service", consultation, "cboServiceName", key("cboServiceName"), "frmServicesHead", "Physiotherapy"},
        {"F3 in the consultation's card", consultation, "cboCardAccountName1", key("cboCardAccountName1"), "frmAccounts", "Bank Two", 12},
        {"F3 in the consultation's e-wallet", consultation, "cboeWalletAccountName", key("cboeWalletAccountName"), "frmAccounts", "Bank Two",
         12},
        {"F3 in the consultation's bank", consultation, "cboBankAccountName", key("cboBankAccountName"), "frmAccounts", "Bank Two", 12},
        {"F3 in the consultation's credit account", consultation, "cboPaymentMode", key("cboPaymentMode"), "frmAccounts", "Credit Two", 16},
        {"F3 in the consultation's visit", consultation, "cboOPDNoDetail", key("cboOPDNoDetail"), "frmOPD", nullptr},
        {"F3 in the bank entry's remarks", bankEntry, "cboShortNarration", key("cboShortNarration"), "frmStdNarration", "Paid by card"},
        // Last: the package it renames is the one other paths open.
        {"the admission's package edited", admission, "cboPackageName", button("cmdEdit(7)"), "frmServicesHead", "Lab Tests", 0, true},
    };
    int saved = 0;
    for (const Path& p : paths) {
        SCOPED_TRACE(p.label);
        DialogScript boxes(QMessageBox::No);
        for (const bool adding : {false, true}) {
            if (adding && !p.added) continue;
            SCOPED_TRACE(adding ? "a row saved in the master" : "nothing saved in the master");
            closeAll();
            QWidget* opener = p.held();
            ASSERT_NE(opener, nullptr);
            auto* list = opener->findChild<QComboBox*>(QLatin1String(p.list));
            ASSERT_NE(list, nullptr) << p.list;
            const QString chosen = list->currentText();
            const QVariant key = list->currentData();
            ASSERT_FALSE(chosen.isEmpty());
            ASSERT_GT(list->findText(chosen), 0) << "the desk's entry is the list's first: the path would prove nothing";
            p.take(opener);
            QWidget* master = Screens::find(QLatin1String(p.master));
            ASSERT_NE(master, nullptr) << p.master;
            // A name of its own each time: a master refuses a name it holds.
            const QString name = p.added ? QStringLiteral("%1 %2").arg(QLatin1String(p.added)).arg(++saved) : QString();
            if (adding) saveRow(master, p, name);
            master->close();
            QCoreApplication::processEvents();
            if (!adding) {
                EXPECT_EQ(list->currentText(), chosen);
                EXPECT_EQ(list->currentData(), key);
            } else if (p.renames) {
                EXPECT_EQ(list->currentText(), name);
                EXPECT_EQ(list->currentData(), key);
            } else {
                EXPECT_EQ(list->currentText(), name) << boxes.texts().join(QLatin1Char('|')).toStdString();
            }
        }
    }
}

// A reopened admission shows Dr Rao, Nurse Mary and Lab Test. Another desk renames each and makes a
// new one of its old name; the lists are read again (as after a master closes) and the desk picks
// the new ones. The admission saves what was picked, never the masters it was loaded with.
TEST_F(HeldChoicesPathsTest, AReopenedAdmissionSavesTheNamesakesPickedInItsLists) {
    DialogScript boxes(QMessageBox::No);
    auto* a = held<frmAdmission>([this](frmAdmission* w) { w->LoadAdmissionForEdit(meena); });
    const std::optional<AdmissionEntry> loaded = loadAdmission(db(), meena);
    ASSERT_TRUE(loaded);
    const auto renamed = [&](qint64 id) {
        const std::optional<AccountRow> r = loadAccount(db(), id);
        EXPECT_TRUE(r);
        updateAccount(db(), r->held, {r->name + QStringLiteral(" (Old)"), {r->groupId, r->groupName}, {}, r->dc, {}, {}, {}});
    };
    DoctorEntry rao;
    rao.name = QStringLiteral("Dr Rao (Old)");
    saveDoctor(db(), heldRow(db(), kAccountRows, loaded->doctor.id), rao);
    rao.name = QStringLiteral("Dr Rao");
    const qint64 doctor = saveDoctor(db(), HeldRow(), rao);
    renamed(loaded->treatmentBy.id);
    const qint64 nurse = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
    account(nurse, QStringLiteral("Nurse Mary"), kTreatmentStaffGroup, 0, QStringLiteral("D"), 0);
    saveServiceHead(db(), HeldRow::asItStands(loaded->package.id), QStringLiteral("Lab Test (Old)"), RowPick{0, QStringLiteral("Lab Income")},
                    QStringLiteral("350"));
    const qint64 package = saveServiceHead(db(), HeldRow(), QStringLiteral("Lab Test"), RowPick{0, QStringLiteral("Lab Income")}, QStringLiteral("350"));
    a->LoadAllDoctor();
    a->LoadAllTreatmentBy();
    a->LoadAllService();
    for (const auto& [list, name] : {std::pair{"cboDoctorName", "Dr Rao"}, std::pair{"cboTreatmentBy", "Nurse Mary"},
                                     std::pair{"cboPackageName", "Lab Test"}}) {
        auto* box = a->findChild<QComboBox*>(QLatin1String(list));
        ASSERT_NE(box, nullptr) << list;
        const int i = box->findText(QLatin1String(name));
        ASSERT_GE(i, 0) << list;
        box->setCurrentIndex(i);
        Q_EMIT box->activated(i);
    }
    click(a, "cmdSave");
    EXPECT_TRUE(boxes.texts().contains(QStringLiteral("New Patient Registration Saved "))) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT DoctorID || '|' || PayeeID || '|' || ServiceID FROM Account WHERE AccountID = ?"), {meena}),
              QStringLiteral("%1|%2|%3").arg(doctor).arg(nurse).arg(package));
}

// A reopened visit given Dr Rao from the doctor list, a reopened bill given Dr Arora; another desk
// renames him before the save, which is refused in words. The list is read again, so the desk can
// choose him again under his new name, and that save is his.
TEST_F(HeldChoicesPathsTest, ADocumentRefusedForADoctorRenamedElsewhereOffersHimAgainUnderHisNewName) {
    DialogScript boxes(QMessageBox::No);
    const qint64 bill = saveOpdBill(db(), opdBill(), user()).voucherId;
    const struct {
        const char* document;
        std::function<QWidget*()> open;
        qint64 voucher;
        QString doctor;
    } documents[] = {
        {"OPD visit", [this] { return held<frmOPD>([this](frmOPD* w) { w->LoadOpdEntryForEdit(visit); }); }, visit, QStringLiteral("Dr Rao")},
        {"OPD bill",
         [bill] {
             auto* w = Screens::get<frmOPDBilling>(false);
             w->LoadOpdBillForEdit(bill);
             return static_cast<QWidget*>(w);
         },
         bill, QStringLiteral("Dr Arora")},
    };
    for (const auto& d : documents) {
        SCOPED_TRACE(d.document);
        QWidget* w = d.open();
        auto* doctors = w->findChild<QComboBox*>(QStringLiteral("cboDoctorName"));
        ASSERT_NE(doctors, nullptr);
        const auto choose = [doctors](const QString& name) {
            const int i = doctors->findText(name);
            if (i < 0) return false;
            doctors->setCurrentIndex(i);
            Q_EMIT doctors->activated(i);
            return true;
        };
        ASSERT_TRUE(choose(d.doctor));
        const qint64 doctor = doctors->currentData().toLongLong();
        DoctorEntry renamed;
        renamed.name = d.doctor + QStringLiteral(" (Pune)");
        saveDoctor(db(), heldRow(db(), kAccountRows, doctor), renamed);
        click(w, "cmdSave");
        EXPECT_EQ(boxes.lastText(), QStringLiteral("The account \"%1\" was deleted or renamed at another desk. Nothing was saved: choose the "
                                                   "account again.").arg(d.doctor));
        ASSERT_TRUE(choose(renamed.name));
        click(w, "cmdSave");
        EXPECT_EQ(text(QStringLiteral("SELECT DoctorID || '|' || DoctorName FROM Voucher WHERE VoucherID = ?"), {d.voucher}),
                  QStringLiteral("%1|%2").arg(doctor).arg(renamed.name));
    }
}

// A reopened visit saves with the doctor and payment mode its lists show; a doctor or mode chosen and
// then deleted at another desk is refused, and the lists read again choose none for the desk: the next
// Save asks for it and the visit keeps its own.
TEST_F(HeldChoicesPathsTest, AVisitAsksForADoctorOrPaymentModeDeletedElsewhereAndKeepsItsOwn) {
    DialogScript boxes(QMessageBox::No);
    auto* v = held<frmOPD>([this](frmOPD* w) { w->LoadOpdEntryForEdit(visit); });
    click(v, "cmdSave");
    for (const QString& t : boxes.texts()) EXPECT_FALSE(t.startsWith(QStringLiteral("Select"))) << t.toStdString();
    EXPECT_EQ(loadOpdVisit(db(), visit)->doctorName, QStringLiteral("Dr Rao"));
    const OpdVisit before = *loadOpdVisit(db(), visit);
    const struct {
        const char* list;
        const char* chosen;
        QString asked;
    } cases[] = {{"cboDoctorName", "Dr Arora", QStringLiteral("Select Doctor Name")},
                 {"cboPartyName", "Credit Zed", QStringLiteral("Select Payment Mode")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        v = held<frmOPD>([this](frmOPD* w) { w->LoadOpdEntryForEdit(visit); });
        auto* list = v->findChild<QComboBox*>(QLatin1String(c.list));
        ASSERT_NE(list, nullptr);
        const int at = list->findText(QLatin1String(c.chosen));
        ASSERT_GE(at, 0);
        list->setCurrentIndex(at);
        Q_EMIT list->activated(at);
        db().exec(QStringLiteral("DELETE FROM Account WHERE AccountID = ?"), {list->itemData(at)});
        click(v, "cmdSave");
        EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("at another desk"))) << boxes.lastText().toStdString();
        EXPECT_EQ(list->currentIndex(), -1);
        click(v, "cmdSave");
        EXPECT_EQ(boxes.lastText(), c.asked);
        const OpdVisit after = *loadOpdVisit(db(), visit);
        EXPECT_EQ(after.doctorName, before.doctorName);
        EXPECT_EQ(after.paymentMode, before.paymentMode);
    }
}

// A discharged patient's doctor, treating staff and package deleted in their masters and a namesake
// of each made: his reopened admission shows each by the name it stored, no namesake's entry, through
// a master opened from its list and closed; Update keeps them as stored, the package's income posted
// where it was. The namesake package the desk then picks is saved by its id.
TEST_F(HeldChoicesPathsTest, AReopenedAdmissionKeepsMastersDeletedSinceAndSavesANamesakePicked) {
    DialogScript boxes(QMessageBox::No);
    const qint64 physioIncome = incomeAccount(QStringLiteral("Physio Income"));
    const qint64 head = saveServiceHead(db(), HeldRow(), QStringLiteral("Physiotherapy"), RowPick{physioIncome, QStringLiteral("Physio Income")},
                                        QStringLiteral("900"));
    const qint64 doctor = saveDoctor(db(), HeldRow(), DoctorEntry{QStringLiteral("Dr Bose")});
    const qint64 nurse = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
    account(nurse, QStringLiteral("Nurse Bina"), kTreatmentStaffGroup, 0, QStringLiteral("D"), 0);
    AdmissionEntry e = entry(900, 0);
    e.regdNoText = QStringLiteral("9");
    e.name = QStringLiteral("Kiran Shah");
    e.doctor = {doctor, QStringLiteral("Dr Bose")};
    e.treatmentBy = {nurse, QStringLiteral("Nurse Bina")};
    e.package = {head, QStringLiteral("Physiotherapy")};
    const AdmissionIds kiran = saveAdmission(db(), e, user());
    db().exec(QStringLiteral("UPDATE Account SET Status = ? WHERE AccountID = ?"), {kDischargedStatus, kiran.accountId});
    deleteServiceHead(db(), heldRow(db(), StampedTable{QStringLiteral("ServiceHead"), QStringLiteral("ServiceHeadID"), QStringLiteral("service")}, head));
    deleteDoctor(db(), heldRow(db(), kAccountRows, doctor));
    ASSERT_TRUE(deleteAccount(db(), heldRow(db(), kAccountRows, nurse)));
    const qint64 namesake = saveServiceHead(db(), HeldRow(), QStringLiteral("Physiotherapy"), RowPick{0, QStringLiteral("IPD Income")}, QStringLiteral("1200"));
    saveDoctor(db(), HeldRow(), DoctorEntry{QStringLiteral("Dr Bose")});
    account(db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID")), QStringLiteral("Nurse Bina"), kTreatmentStaffGroup, 0,
            QStringLiteral("D"), 0);
    const auto stored = [&] {
        return text(QStringLiteral("SELECT IFNULL(a.DoctorID, '-') || '|' || a.DoctorName || '|' || IFNULL(a.PayeeID, '-') || '|' || a.PayeeName || '|' ||"
                                   " IFNULL(a.ServiceID, '-') || '|' || a.ServiceName || '|' || IFNULL(v.ItemId, '-') || '|' || v.ItemName || '|' ||"
                                   " (SELECT l.AccountID FROM Ledger l WHERE l.VoucherID = v.VoucherID AND l.DC = 'C')"
                                   " FROM Account a JOIN Voucher v ON v.VoucherID = ? WHERE a.AccountID = ?"),
                    {kiran.voucherId, kiran.accountId});
    };
    const QString kept = QStringLiteral("-|Dr Bose|-|Nurse Bina|-|Physiotherapy|-|Physiotherapy|%1").arg(physioIncome);

    auto* a = held<frmAdmission>([&](frmAdmission* w) { w->LoadAdmissionForEdit(kiran.accountId); });
    const char* lists[] = {"cboDoctorName", "cboTreatmentBy", "cboPackageName"};
    const auto shownKeys = [&] {
        QStringList keys;
        for (const char* list : lists) {
            auto* box = a->findChild<QComboBox*>(QLatin1String(list));
            keys << box->currentText() + QLatin1Char('=') + QString::number(box->currentData().toLongLong());
        }
        return keys.join(QLatin1Char('|'));
    };
    const QString asStored = QStringLiteral("Dr Bose=0|Nurse Bina=0|Physiotherapy=0");
    EXPECT_EQ(shownKeys(), asStored);
    // Each list's master opened and closed: the lists are read again.
    click(a, "cmdEdit(0)");
    Screens::find(QStringLiteral("frmDoctor"))->close();
    f3(a, "cboTreatmentBy");
    Screens::find(QStringLiteral("frmAccounts"))->close();
    click(a, "cmdEdit(6)");
    Screens::find(QStringLiteral("frmServicesHead"))->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(shownKeys(), asStored);
    // A name no row bears is no namesake's: its modify buttons open no master, and the package list
    // left with the amount emptied takes no namesake's rate.
    click(a, "cmdEdit(1)");
    click(a, "cmdEdit(7)");
    QCoreApplication::processEvents();
    for (const char* master : {"frmDoctor", "frmServicesHead"}) {
        const QWidget* m = Screens::find(QLatin1String(master));
        EXPECT_FALSE(m && m->isVisible()) << master;
    }
    auto* amount = a->findChild<QLineEdit*>(QStringLiteral("txtAmount"));
    amount->clear();
    figureSourceLeft(a->findChild<QComboBox*>(QStringLiteral("cboPackageName")));
    EXPECT_EQ(amount->text(), QString());
    amount->setText(QStringLiteral("900"));
    a->findChild<QWidget*>(QStringLiteral("txtNotes"))->setProperty("plainText", QStringLiteral("Back for a dressing"));
    click(a, "cmdSave");
    EXPECT_TRUE(boxes.texts().contains(QStringLiteral("New Patient Registration Saved "))) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stored(), kept);
    EXPECT_EQ(text(QStringLiteral("SELECT %1 FROM Account WHERE AccountID = ?").arg(voucherColumns::admittedPatient::Notes), {kiran.accountId}),
              QStringLiteral("Back for a dressing"));

    a = held<frmAdmission>([&](frmAdmission* w) { w->LoadAdmissionForEdit(kiran.accountId); });
    auto* packages = a->findChild<QComboBox*>(QStringLiteral("cboPackageName"));
    const int at = packages->findData(QVariant::fromValue(namesake));
    ASSERT_GE(at, 0);
    packages->setCurrentIndex(at);
    Q_EMIT packages->activated(at);
    const int shown = boxes.texts().size();
    click(a, "cmdSave");
    EXPECT_TRUE(boxes.texts().mid(shown).contains(QStringLiteral("New Patient Registration Saved "))) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stored(), QStringLiteral("-|Dr Bose|-|Nurse Bina|%1|Physiotherapy|%1|Physiotherapy|%2").arg(namesake).arg(income));
    expectBooksBalanced(db());
}

// What Update stores after a master was looked at from the held row and closed with nothing added:
// the row's own choice, never the list's first entry.
TEST_F(HeldChoicesPathsTest, UpdateAfterAMasterWasOnlyLookedAtStoresTheRowsOwnChoice) {
    DialogScript boxes(QMessageBox::No);
    // The admission: New beside the bed, the package and the doctor list, each master closed.
    auto* a = held<frmAdmission>([this](frmAdmission* w) { w->LoadAdmissionForEdit(meena); });
    for (const char* button : {"cmdEdit(0)", "cmdEdit(4)", "cmdEdit(6)"}) {
        click(a, button);
        for (const char* m : {"frmDoctor", "frmBed", "frmServicesHead"})
            if (QWidget* w = Screens::find(QLatin1String(m))) w->close();
    }
    click(a, "cmdSave");
    const std::optional<AdmissionEntry> stored = loadAdmission(db(), meena);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->bed.name, QStringLiteral("B-2"));
    EXPECT_EQ(stored->package.name, QStringLiteral("Lab Test"));
    EXPECT_EQ(stored->doctor.name, QStringLiteral("Dr Rao"));
    EXPECT_TRUE(boxes.texts().contains(QStringLiteral("New Patient Registration Saved "))) << boxes.texts().join(QLatin1Char('|')).toStdString();

    // The visit: F3 in the doctor list, the doctor master closed.
    auto* v = held<frmOPD>([this](frmOPD* w) { w->LoadOpdEntryForEdit(visit); });
    f3(v, "cboDoctorName");
    Screens::find(QStringLiteral("frmDoctor"))->close();
    click(v, "cmdSave");
    EXPECT_EQ(loadOpdVisit(db(), visit)->doctorName, QStringLiteral("Dr Rao"));

    // The package master on Lab Test, the series master on General, the medicine master on
    // Paracetamol: the account or company master opened from the list and closed.
    auto* p = held<frmServicesHead>([this](frmServicesHead* w) { w->LoadServiceHeadForEdit(serviceId("Lab Test")); });
    f3(p, "cboAccountName");
    Screens::find(QStringLiteral("frmAccounts"))->close();
    click(p, "cmdSave");
    EXPECT_EQ(loadServiceHead(db(), serviceId("Lab Test"))->accountName, QStringLiteral("Lab Income"));

    auto* s = held<frmSeries>([this](frmSeries* w) { w->LoadSeriesForEdit(seriesId("General")); });
    click(s, "cmdDoctorAdd");
    Screens::find(QStringLiteral("frmAccounts"))->close();
    click(s, "cmdUpdate");
    EXPECT_EQ(loadSeries(db(), seriesId("General"))->accountName, QStringLiteral("IPD Income"));

    auto* m = held<frmItems>([this](frmItems* w) { w->LoadItemForEdit(paracetamol); });
    f3(m, "cboItemCompanyName");
    Screens::find(QStringLiteral("frmItemCompany"))->close();
    click(m, "cmdSave");
    EXPECT_EQ(loadMedicine(db(), paracetamol)->companyName, QStringLiteral("Zen Labs"));
    expectBooksBalanced(db());
}

} // namespace
// A reopened visit, OPD bill and treatment bill whose payment mode, series or patient another desk
// renamed, adding a new row of the old name: each shows its own row by its id and Update keeps it. A
// row picked and then renamed elsewhere is refused in words and offered again under its new name.
TEST_F(HeldChoicesPathsTest, AReopenedDocumentKeepsItsOwnRowThroughARenameAndANamesake) {
    DialogScript boxes(QMessageBox::No);
    const qint64 bill = saveOpdBill(db(), opdBill(), user()).voucherId;
    // A bill of a patient still in bed.
    TreatmentBillInput meenas = SettlementFixture::bill({line(QStringLiteral("Dressing"), 1, 200)});
    meenas.patientName = QStringLiteral("8 - Meena Rao");
    meenas.patientId = meena;
    const qint64 treated = saveTreatmentBill(db(), meenas, user()).voucherId;
    const struct {
        const char* field;
        std::function<QWidget*()> open;
        const char* save;
        const char* saved;  // what the save says
        qint64 voucher;
        const char* list;
        const char* column;  // of the voucher
        const char* table;
        const char* key;
        const char* name;
        const char* seeded;  // what a row holds besides key and name
    } cases[] = {
        {"visit's payment mode", [this] { return held<frmOPD>([this](frmOPD* w) { w->LoadOpdEntryForEdit(visit); }); }, "cmdSave", "O.P.D Entry Saved", visit,
         "cboPartyName", "AccountID", "Account", "AccountID", "AccountName", "AccountsGroupID = 11"},
        {"OPD bill's series",
         [bill] {
             auto* w = Screens::get<frmOPDBilling>(false);
             w->LoadOpdBillForEdit(bill);
             return static_cast<QWidget*>(w);
         },
         "cmdSave", "OPD Billing Entry Saved", bill, "cboSeriesName", "SaleTypeID", "SaleType", "SaleTypeID", "SaleTypeName",
         "AccountID = (SELECT AccountID FROM SaleType WHERE SaleTypeName = 'Annual'), OT1 = 'Both', ON1 = 100"},
        {"treatment bill's patient", [treated] { return held<frmTreatment>([treated](frmTreatment* t) { t->LoadTreatmentForEdit(treated); }); },
         "cmdNew", "Treatment Entry Saved", treated, "cboAccountName", "AccountID", "Account", "AccountID", "AccountName", "AccountsGroupID = 56, Status = 'Active'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const QString table = QLatin1String(c.table), key = QLatin1String(c.key), column = QLatin1String(c.name);
        const auto stored = [&] { return count(QStringLiteral("SELECT %1 FROM Voucher WHERE VoucherID = ?").arg(QLatin1String(c.column)), {c.voucher}); };
        const auto rename = [&](qint64 id, const QString& name) {
            db().exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table, column, key), {name, id});
        };
        const qint64 own = stored();
        const QString name = text(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(column, table, key), {own});
        rename(own, name + QStringLiteral(" (Old)"));
        const qint64 namesake = db().nextNumber(table, key);
        db().exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(table, key, column), {namesake, name});
        db().exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, QLatin1String(c.seeded), key), {namesake});

        QWidget* w = c.open();
        auto* list = w->findChild<QComboBox*>(QLatin1String(c.list));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->currentData().toLongLong(), own);
        const int shown = boxes.texts().size();
        click(w, c.save);
        EXPECT_TRUE(boxes.texts().mid(shown).contains(QLatin1String(c.saved))) << boxes.texts().mid(shown).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(stored(), own);
        closeAll();

        // The namesake picked; another desk renames it before the save.
        w = c.open();
        list = w->findChild<QComboBox*>(QLatin1String(c.list));
        const int at = list->findData(QVariant::fromValue(namesake));
        ASSERT_GE(at, 0);
        list->setCurrentIndex(at);
        Q_EMIT list->activated(at);
        rename(namesake, name + QStringLiteral(" (New)"));
        click(w, c.save);
        EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("at another desk"))) << boxes.lastText().toStdString();
        EXPECT_EQ(stored(), own);
        EXPECT_EQ(list->currentText(), name + QStringLiteral(" (New)"));
        const int again = boxes.texts().size();
        click(w, c.save);
        EXPECT_TRUE(boxes.texts().mid(again).contains(QLatin1String(c.saved))) << boxes.texts().mid(again).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(stored(), namesake);
        closeAll();
    }
}
