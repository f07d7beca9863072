#include "common/Documents.h"
#include "common/MasterRefresh.h"

#include <gtest/gtest.h>

#include <QObject>

#include <memory>

using namespace vantrel;

// A kind opens only as it is registered, letter case and blanks included.
TEST(DocumentsTest, OpensByTheKindExactlyAndNothingForAnyOther) {
    Documents::resetForTests();
    qint64 opened = 0;
    Documents::registerOpener(QStringLiteral("OPD Entry"), [&](qint64 id) { opened = id; });
    for (const char* other : {"opd entry", "OPD ENTRY", "OPD Entry ", "Payment", ""}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(Documents::open(QLatin1String(other), 7));
        EXPECT_FALSE(Documents::canOpen(QLatin1String(other)));
    }
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(Documents::open(QStringLiteral("OPD Entry"), 42));
    EXPECT_EQ(opened, 42);
    Documents::resetForTests();
}

TEST(MasterRefreshTest, RunsListenersOfTheTagUntilTheirOwnerIsGone) {
    MasterRefresh::resetForTests();
    int admissions = 0, visits = 0;
    auto owner = std::make_unique<QObject>();
    QObject other;
    MasterRefresh::listen(QStringLiteral("PatientReg"), owner.get(), [&] { ++admissions; });
    MasterRefresh::listen(QStringLiteral("OPD"), &other, [&] { ++visits; });
    EXPECT_EQ(MasterRefresh::notify(QStringLiteral("patientreg")), 0);  // another tag
    EXPECT_EQ(MasterRefresh::notify(QStringLiteral("PatientReg ")), 0);
    EXPECT_EQ(MasterRefresh::notify(QStringLiteral("PatientReg")), 1);
    EXPECT_EQ(admissions, 1);
    EXPECT_EQ(visits, 0);
    owner.reset();
    EXPECT_EQ(MasterRefresh::notify(QStringLiteral("PatientReg")), 0);
    EXPECT_EQ(admissions, 1);
    MasterRefresh::resetForTests();
}
