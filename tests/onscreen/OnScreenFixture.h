#pragma once
// A clinic company for screens driven on the real platform: the register database, a logged-in
// super user, two of everything a list offers (series, doctors, services, medicines, narrations,
// cash and bank accounts) and one pending OPD visit.
#include "../opd/ConsultationFixture.h"
#include "Books.h"
#include "DialogScript.h"
#include "RealPlatform.h"

#include "accounts/AccountScreens.h"
#include "accounts/StdNarrations.h"
#include "clinic/ClinicScreens.h"
#include "clinic/Doctors.h"
#include "clinic/Series.h"
#include "common/Documents.h"
#include "opd/ConsultationScreens.h"
#include "opd/OpdBill.h"
#include "opd/OpdBillScreens.h"
#include "users/Rights.h"

class OnScreenFixture : public ConsultationFixture {
protected:
    void SetUp() override {
        using namespace vantrel;
        ConsultationFixture::SetUp();
        createDatabase(home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword(), DbKind::Register);
        RegisterDb = Database::open(home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword());
        db().exec(QStringLiteral("DELETE FROM Company"));
        db().exec(QStringLiteral("INSERT INTO Company (CompanyName, address, city) VALUES ('Sunrise Clinic', 'MG Road', 'Pune')"));
        Session.LoginUserName = QStringLiteral("admin");
        Session.LoginUserID = QStringLiteral("1");
        Session.LoginUserPosition = SuperUserPosition;
        saveSeries(db(), HeldRow(), SeriesEntry{QStringLiteral("General"), vantrel::RowPick{0, QStringLiteral("Consultation Income")}, QStringLiteral("100"), true, true});
        saveSeries(db(), HeldRow(), SeriesEntry{QStringLiteral("Special"), vantrel::RowPick{0, QStringLiteral("Consultation Income")}, QStringLiteral("300"), true, true});
        saveDoctor(db(), HeldRow(), DoctorEntry{QStringLiteral("Dr. Rao"), {}, {}, {}, {}, {}, {}, QStringLiteral("10")});
        saveDoctor(db(), HeldRow(), DoctorEntry{QStringLiteral("Dr. Sen"), {}, {}, {}, {}, {}, {}, QStringLiteral("20")});
        for (const char* entry : {"Payment", "Receipt"})
            for (const char* text : {"Cash paid", "Fees received"}) saveNarration(db(), HeldRow(), QString::fromLatin1(text), QString::fromLatin1(entry));
        Documents::resetForTests();
        registerAccountScreens();
        registerClinicScreens();
        registerConsultationScreens();
        registerOpdBillScreens();
    }
    void TearDown() override {
        using namespace vantrel;
        Documents::resetForTests();
        Screens::resetForTests();
        RegisterDb.close();
        RegisterDb = Database();
        ConsultationFixture::TearDown();
    }

    // An OPD bill of one consultation at 100 by Dr. Rao, paid in cash (`vchNo` 0: the next number).
    void saveConsultationBill(const QDate& date, const QString& patient, qint64 vchNo = 0) {
        using namespace vantrel;
        OpdBillInput b;
        b.date = date;
        b.series = RowPick{0, QStringLiteral("General")};
        b.patientName = patient;
        b.doctorName = QStringLiteral("Dr. Rao");
        b.paymentMode = QStringLiteral("Cash");
        b.vchNo = vchNo;
        BillLine l;
        l.itemName = QStringLiteral("Consultation");
        l.qty = 1;
        l.price = 100;
        b.lines.push_back(deriveLine(l));
        saveOpdBill(db(), b, {QStringLiteral("admin"), QStringLiteral("1"), SuperUserPosition}, QStringLiteral("0000"));
    }

    // The day of this month a date typed without its year stands for, in the fixture's financial
    // year (April 2025 to March 2026).
    static QDate thisMonths(int day) {
        const int month = QDate::currentDate().month();
        return QDate(month >= 4 ? 2025 : 2026, month, day);
    }

    template <class W = QWidget>
    static W* child(QWidget* screen, const char* name) {
        return screen->findChild<W*>(QLatin1String(name));
    }
};
