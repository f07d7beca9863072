#pragma once
// A company with what a visit needs: two OPD series crediting one income account, doctors, a bank
// account besides the cash account, and a visit filled the way a desk fills one.
#include "../clinic/ClinicFixture.h"

#include "clinic/Doctors.h"
#include "clinic/Series.h"
#include "opd/OpdVisit.h"

// A visit filled the way a desk fills one: 1 June 2025, series "General", Dr. Rao, paid in cash, its
// numbers and patient id taken at the save.
inline vantrel::OpdVisit visitAsADeskFillsIt(const QString& name = QStringLiteral("Asha"), const QString& fee = QStringLiteral("200")) {
    vantrel::OpdVisit v;
    v.date = QDate(2025, 6, 1);
    v.series = vantrel::RowPick{0, QStringLiteral("General")};
    v.doctorName = QStringLiteral("Dr. Rao");
    v.paymentMode = QStringLiteral("Cash");
    v.patientName = name;
    v.fee = fee;
    v.age = QStringLiteral("34");
    v.ageUnit = QStringLiteral("Year");
    v.gender = QStringLiteral("Female");
    v.patientType = QStringLiteral("New");  // the screen's list always stands on a type
    v.takeNumbers = true;
    v.takePatientId = true;
    return v;
}

class OpdFixture : public ClinicFixture {
protected:
    void SetUp() override {
        ClinicFixture::SetUp();
        setUpMasters();
    }
    void setUpMasters() {
        using namespace vantrel;
        income = incomeAccount();
        saveSeries(db(), HeldRow(), SeriesEntry{QStringLiteral("General"), vantrel::RowPick{0, QStringLiteral("OPD Income")}, QStringLiteral("200"), true, false});
        saveSeries(db(), HeldRow(), SeriesEntry{QStringLiteral("Special"), vantrel::RowPick{0, QStringLiteral("OPD Income")}, QStringLiteral("500"), true, false});
        doctor = saveDoctor(db(), HeldRow(), DoctorEntry{QStringLiteral("Dr. Rao"), QStringLiteral("MD"), {}, {}, {}, {}, {}, {}});
        bank = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
        account(bank, QStringLiteral("HDFC Bank"), 12, 0, QStringLiteral("D"), 0);
    }
    static vantrel::OpdVisit visit(const QString& name = QStringLiteral("Asha"), const QString& fee = QStringLiteral("200")) {
        return visitAsADeskFillsIt(name, fee);
    }
    static vantrel::LoginUser desk() { return {QStringLiteral("admin"), QStringLiteral("1"), QStringLiteral("Reception")}; }
    qint64 rows() {
        return count(QStringLiteral("SELECT (SELECT COUNT(*) FROM Voucher) + (SELECT COUNT(*) FROM Ledger) +"
                                    " (SELECT COUNT(*) FROM Patient) + (SELECT COUNT(*) FROM TimeLine)"));
    }
    void rights(const QString& add, const QString& modify, const QString& del) {
        db().exec(QStringLiteral("INSERT INTO UserProfile (PositionID, Position1, Entry, ADD1, Modify1, Delete1, View1, Print1)"
                                 " VALUES (1, 'Reception', 'Sales', ?, ?, ?, 'Y', 'Y')"),
                  {add, modify, del});
    }
    qint64 income = 0;
    qint64 doctor = 0;
    qint64 bank = 0;
};
