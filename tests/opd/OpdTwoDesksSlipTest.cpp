// Two desks on one program home: each saves visits and stages each visit's slip while the other desk
// does the same; each slip a desk prints holds its own patient, whatever the other desk staged
// meanwhile.
#include "Desks.h"
#include "OpdFixture.h"

#include "opd/OpdVisitSlip.h"
#include "platform/SharedFiles.h"

using namespace vantrel;

namespace {

// One desk: saves a visit (waiting meanwhile for the other desk's save, after which that desk stages
// its slip), reads the slip it staged last as its print would, and stages the new visit's slip. Runs
// only when the test below starts it.
TEST(SlipDesk, SavesAndPrintsItsSlips) {
    const auto desk = desks::Desk::here();
    if (!desk) GTEST_SKIP() << "started by OpdTwoDesksSlipTest only";
    Database company = desk->open();
    Database registerDb = openChecked(desk->folder() + QStringLiteral("/Rirurizur12.mdb"), QStringLiteral("k"));
    registerDb.setBusyTimeout(30000);
    const LoginUser user{QStringLiteral("desk %1").arg(desk->number() + 1), QStringLiteral("1"), {}};
    QString staged;
    const auto expectOwnSlip = [&] {
        EXPECT_EQ(registerDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toInt(), 1);
        EXPECT_EQ(registerDb.scalar(QStringLiteral("SELECT T1 FROM Printing")).toString(), staged);
    };
    desk->work([&](int i) {
        OpdVisit v;
        v.date = QDate(2025, 6, 1);
        v.series = RowPick{0, QStringLiteral("General")};
        v.doctorName = QStringLiteral("Dr. Rao");
        v.paymentMode = QStringLiteral("Cash");
        v.patientName = QStringLiteral("Desk %1 patient %2").arg(desk->number() + 1).arg(i);
        v.fee = QStringLiteral("200");
        v.takeNumbers = true;
        v.takePatientId = true;
        const SavedVisit saved = saveOpdVisit(company, v, user);
        if (!staged.isEmpty()) expectOwnSlip();
        stageOpdSlip(registerDb, opdSlipRow(company, v, user.name));
        staged = v.patientName;
        return saved.voucherId;
    });
    expectOwnSlip();
}

class OpdTwoDesksSlipTest : public OpdFixture {};

TEST_F(OpdTwoDesksSlipTest, EachDesksSlipHoldsItsOwnPatient) {
    createDatabase(home.file(QStringLiteral("Rirurizur12.mdb")), QStringLiteral("k"), DbKind::Register);
    db().exec(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Sunrise Clinic')"));  // the slips' header
    const desks::Run run = desks::runTogether(QStringLiteral("SlipDesk.SavesAndPrintsItsSlips"), db().path(), 2, 40);
    desks::expectNumberedApart(
        db(), run, {.numberings = {{"slip number", QStringLiteral("SELECT VchNo FROM Voucher WHERE TransactionType = 'OPD Entry'")}}});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'OPD Entry'")), 80);
}

} // namespace
