#pragma once
// The ground of the in-patient screen tests: the base fixture's company with its Company row, a
// register database the prints stage into, and afterwards the screens closed and the document
// openers forgotten.
#include "common/Documents.h"
#include "common/Globals.h"
#include "common/Screens.h"
#include "company/SchemaCatalogue.h"

template <class Base>
class IpdScreenFixture : public Base {
protected:
    void SetUp() override {
        using namespace vantrel;
        Base::SetUp();
        const QString path = this->home.file(QStringLiteral("Rirurizur12.mdb"));
        createDatabase(path, QStringLiteral("k"), DbKind::Register);
        RegisterDb = Database::open(path, QStringLiteral("k"));
        // Every company has its row; the prints take their header from it.
        if (this->count(QStringLiteral("SELECT COUNT(*) FROM Company")) == 0)
            this->db().exec(QStringLiteral("INSERT INTO Company (CompanyName, city) VALUES ('Sunrise Clinic', 'Pune')"));
    }
    void TearDown() override {
        using namespace vantrel;
        Screens::resetForTests();
        Documents::resetForTests();
        Base::TearDown();
        RegisterDb.close();
        RegisterDb = Database();
    }
};
