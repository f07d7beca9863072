#pragma once
// The OPD screens' fixture: the visit fixture's company with its Company row ("Sunrise Clinic" of
// Pune, as the login sets it) and an open register database for the slips and lists they print.
#include "OpdFixture.h"

#include "common/Globals.h"
#include "common/Session.h"

class OpdScreenFixture : public OpdFixture {
protected:
    void SetUp() override {
        OpdFixture::SetUp();
        using namespace vantrel;
        const QString path = home.file(QStringLiteral("Rirurizur12.mdb"));
        createDatabase(path, QStringLiteral("k"), DbKind::Register);
        RegisterDb = Database::open(path, QStringLiteral("k"));
        db().exec(QStringLiteral("UPDATE Company SET CompanyName = 'Sunrise Clinic', city = 'Pune'"));
        if (count(QStringLiteral("SELECT COUNT(*) FROM Company")) == 0)
            db().exec(QStringLiteral("INSERT INTO Company (CompanyName, city) VALUES ('Sunrise Clinic', 'Pune')"));
        Session.CurrentCompanyCity = QStringLiteral("Pune");
        Session.CurrentCompanyName = QStringLiteral("Sunrise Clinic");
    }
    void TearDown() override {
        vantrel::RegisterDb.close();
        vantrel::RegisterDb = vantrel::Database();
        OpdFixture::TearDown();
    }
};
