#pragma once
// The ground of the in-patient screen tests: the base fixture's company, a register database the
// prints stage into, and afterwards the screens closed and the document openers forgotten.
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
