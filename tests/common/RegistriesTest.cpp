/*
 * Checks two registries: Documents, which opens a saved document by its kind and id, and
 * MasterRefresh, which runs the listeners of a tag. Both keep state beyond a single test, so a
 * test resets the registry it uses at its start and again at its end; callbacks that refer to
 * local variables must not outlive it. Kinds and tags match exactly.
 */
#include "common/Documents.h"
#include "common/MasterRefresh.h"
#include "platform/Errors.h"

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
    // Still 0, so none of the refused kinds reached the opener.
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(Documents::open(QStringLiteral("OPD Entry"), 42));
    EXPECT_EQ(opened, 42);
    Documents::resetForTests();
}

// Only the kinds of saved documents with an entry screen take an opener: another kind would open a
// screen on a Voucher row that is not its document.
TEST(DocumentsTest, OnlyTheKindsOfSavedDocumentsTakeAnOpener) {
    Documents::resetForTests();
    const QStringList listed{"Chq Issd",      "Chq Recd",       "Deposit",       "Withdrawl", "Bank Exp.",     "Online Trf",
                             "DD Issd",       "Journal",        "Payment",       "Receipt",   "Contra",        "Quick Payment",
                             "Simple Payment", "Quick Receipt", "Simple Receipt", "OPD Entry", "Patient Entry", "Treatment",
                             "Discharge",     "OPD Billing",    "Admission"};
    for (const QString& kind : listed) EXPECT_NO_THROW(Documents::registerOpener(kind, [](qint64) {})) << kind.toStdString();
    // Two of these differ from a listed kind only by letter case or a trailing blank and are
    // refused like the unknown ones.
    for (const char* other : {"Appointment", "Sale", "Purchase", "payment", "Admission "}) {
        SCOPED_TRACE(other);
        EXPECT_THROW(Documents::registerOpener(QLatin1String(other), [](qint64) {}), ProgramError);
        // A refused registration must leave nothing behind that could open.
        EXPECT_FALSE(Documents::open(QLatin1String(other), 1));
    }
    QStringList registered = Documents::kinds();
    // Both lists are sorted, so the order in which kinds() returns them does not matter.
    registered.sort();
    QStringList expected = listed;
    expected.sort();
    EXPECT_EQ(registered, expected);
    Documents::resetForTests();
}

TEST(MasterRefreshTest, RunsListenersOfTheTagUntilTheirOwnerIsGone) {
    MasterRefresh::resetForTests();
    int admissions = 0, visits = 0;
    // Held by pointer so that it can be destroyed in mid-test, while `other` lives to the end.
    auto owner = std::make_unique<QObject>();
    QObject other;
    MasterRefresh::listen(QStringLiteral("PatientReg"), owner.get(), [&] { ++admissions; });
    MasterRefresh::listen(QStringLiteral("OPD"), &other, [&] { ++visits; });
    EXPECT_EQ(MasterRefresh::notify(QStringLiteral("patientreg")), 0);  // another tag
    EXPECT_EQ(MasterRefresh::notify(QStringLiteral("PatientReg ")), 0);
    // The result is the number of listeners run: one for this tag, with the OPD listener left
    // alone.
    EXPECT_EQ(MasterRefresh::notify(QStringLiteral("PatientReg")), 1);
    EXPECT_EQ(admissions, 1);
    EXPECT_EQ(visits, 0);
    // Destroying the owner has to drop its listener, so the next call finds none and `admissions`
    // stays at 1.
    owner.reset();
    EXPECT_EQ(MasterRefresh::notify(QStringLiteral("PatientReg")), 0);
    EXPECT_EQ(admissions, 1);
    MasterRefresh::resetForTests();
}
