#pragma once
// The on-screen fixture with a ward, a bed and the "Delivery" package, and patients admitted to them
// as the admission screen saves them.
#include "OnScreenFixture.h"

#include "clinic/Wards.h"
#include "ipd/Admission.h"

namespace ward {
// The ward "General", its bed "B-1" and the "Delivery" package.
inline void lay(vantrel::Database& db) {
    using namespace vantrel;
    saveWard(db, HeldRow(), QStringLiteral("General"));
    saveBed(db, HeldRow(), QStringLiteral("B-1"));
    saveServiceHead(db, HeldRow(), QStringLiteral("Delivery"), vantrel::RowPick{0, QStringLiteral("IPD Charges")}, QStringLiteral("15000"));
}
// Admitted on 5 June under the package, owing `net`.
inline vantrel::AdmissionIds admit(vantrel::Database& db, const QString& regdNo, const QString& name, double net) {
    using namespace vantrel;
    AdmissionEntry e;
    e.date = QDate(2025, 6, 5);
    e.time = QStringLiteral("10:15:00");
    e.regdNoText = regdNo;
    e.name = name;
    e.doctor.name = QStringLiteral("Dr. Rao");
    e.ward = vantrel::RowPick{0, QStringLiteral("General")};
    e.bed = vantrel::RowPick{0, QStringLiteral("B-1")};
    e.package.name = QStringLiteral("Delivery");
    e.amount = e.net = e.balance = net;
    return saveAdmission(db, e, {QStringLiteral("admin"), QStringLiteral("1"), SuperUserPosition});
}
} // namespace ward

class WardFixture : public OnScreenFixture {
protected:
    void SetUp() override {
        OnScreenFixture::SetUp();
        ward::lay(db());
    }
    vantrel::AdmissionIds admit(const QString& regdNo, const QString& name, double net) { return ward::admit(db(), regdNo, name, net); }
};
