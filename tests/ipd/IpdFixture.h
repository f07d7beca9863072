/*
 * Writes the rows an admission refers to into the clinic fixture's database, then hands tests an
 * entry that names them. SetUp saves those rows, while entry() only fills a struct, so nothing is
 * admitted until a test passes it to saveAdmission. The two are tied by spelled-out names: one
 * changed here must change in both.
 */
#pragma once
// A company with what an admission names: a ward, two beds, a doctor, a treating staff member of
// group 99, a package crediting an income account, and a filled-in admission ready to save.
#include "../clinic/ClinicFixture.h"

#include "clinic/Doctors.h"
#include "clinic/ServiceHeads.h"
#include "clinic/Wards.h"
#include "ipd/Admission.h"

class IpdFixture : public ClinicFixture {
protected:
    void SetUp() override {
        ClinicFixture::SetUp();
        using namespace vantrel;
        // Comes before the service heads because Delivery names this account by its text.
        income = incomeAccount(QStringLiteral("IPD Income"));
        saveWard(db(), HeldRow(), QStringLiteral("General"));
        saveBed(db(), HeldRow(), QStringLiteral("B-1"));
        saveBed(db(), HeldRow(), QStringLiteral("B-2"));
        DoctorEntry d;
        d.name = QStringLiteral("Dr Rao");
        doctorId = saveDoctor(db(), HeldRow(), d);
        // account() takes the id from its caller, so the number is fetched first and kept.
        staffId = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
        account(staffId, QStringLiteral("Nurse Mary"), vantrel::kTreatmentStaffGroup, 0, QStringLiteral("D"), 0);
        saveServiceHead(db(), HeldRow(), QStringLiteral("Delivery"), vantrel::RowPick{0, QStringLiteral("IPD Income")}, QStringLiteral("15000"));
        saveServiceHead(db(), HeldRow(), QStringLiteral("Observation"), vantrel::RowPick{0, QString()}, QStringLiteral("0"));
    }

    // The amount ignores Delivery's own 15000: entry(8000, 0) owes 8000, and entry(15000, 5000)
    // leaves a balance of 10000. Every call repeats number 007, so tests admitting a second
    // patient overwrite it.
    vantrel::AdmissionEntry entry(double net, double advance) const {
        vantrel::AdmissionEntry e;
        e.date = QDate(2025, 6, 5);
        e.time = QStringLiteral("10:15:00");
        e.regdNoText = QStringLiteral("007");
        e.name = QStringLiteral("Asha Devi");
        e.gender = QStringLiteral("Female");
        e.marital = QStringLiteral("Married");
        e.doctor.name = QStringLiteral("Dr Rao");
        e.ward = vantrel::RowPick{0, QStringLiteral("General")};
        e.bed = vantrel::RowPick{0, QStringLiteral("B-1")};
        e.treatmentBy.name = QStringLiteral("Nurse Mary");
        e.package.name = QStringLiteral("Delivery");
        e.amount = net;
        e.net = net;
        e.advance = advance;
        e.balance = net - advance;
        return e;
    }

    // Fixed, five days after the entry's date, whatever the clock says.
    static QDate today() { return {2025, 6, 10}; }
    static vantrel::LoginUser user() { return {QStringLiteral("admin"), QStringLiteral("1"), QStringLiteral("SUPER USER")}; }

    qint64 income = 0;
    qint64 doctorId = 0;
    qint64 staffId = 0;
};
