// Doctors' desks taking visits from one pending list on one company file: each visit is consulted
// (and its fee charged) once; a desk whose visit another desk took meanwhile is refused in words.
#include "ConsultationFixture.h"
#include "Desks.h"
#include "Refusal.h"

#include "opd/ConsultationVisits.h"
#include "opd/ConsultationWriter.h"

#include <cstdio>

using namespace vantrel;

namespace {

const QString kTaken = QStringLiteral("This visit was taken by another consultation");

// A doctor's consultation of a visit of patient P-1: the consultation fee of 100 paid in cash.
Consultation consulting(qint64 visitId, const LoginUser& by) {
    Consultation c;
    c.takeNumber = true;
    c.date = QDate(2025, 6, 5);
    c.visitId = visitId;
    c.patientId = 1;
    c.patientIdText = QStringLiteral("P-1");
    c.history = {QStringLiteral("Fever"), {}, {}, {}, {}, {}};
    c.charges.services = {{0, QStringLiteral("Consultation"), 100}};
    c.charges.split.cash = 100;
    c.user = by;
    return c;
}

// A doctor's desk: again and again the first visit of the pending list, read as the screen reads it
// (outside the save), then saved; a visit taken meanwhile is refused and the desk goes on.
TEST(ConsultationDesk, TakesPendingVisits) {
    const auto desk = desks::Desk::here();
    if (!desk) GTEST_SKIP() << "started by ConsultationDesksTest only";
    Database db = desk->open();
    const LoginUser doctor{QStringLiteral("desk %1").arg(desk->number() + 1), QStringLiteral("1"), {}};
    desk->workInBatches([&](int) -> std::vector<qint64> {
        const std::vector<VisitEntry> pending = visitEntries(db, std::nullopt);
        if (pending.empty()) return {};
        try {
            return {saveConsultation(db, consulting(pending.front().voucherId, doctor))};
        } catch (const PostingRefused& r) {
            if (!r.description().startsWith(kTaken)) throw;
            std::puts("refused");
            return {};
        }
    });
}

class ConsultationDesksTest : public ConsultationFixture {
protected:
    // Visits consulted by more than one consultation, and consultations whose visit does not name them back.
    qint64 consultedTwice() {
        return count(QStringLiteral("SELECT COUNT(*) FROM (SELECT StockID FROM Voucher WHERE TransactionType = 'Patient Entry' AND StockID <> 0"
                                    " GROUP BY StockID HAVING COUNT(*) > 1)"));
    }
    qint64 unnamed() {
        return count(QStringLiteral("SELECT COUNT(*) FROM Voucher c JOIN Voucher v ON v.VoucherID = c.StockID WHERE c.TransactionType = 'Patient Entry'"
                                    " AND v.StockID <> c.VoucherID"));
    }
};

// Two desks list the same pending visit; the first save takes it, the second is refused with nothing
// written; once the first is deleted the visit is pending again and the second desk takes it.
TEST_F(ConsultationDesksTest, TwoDesksTakingOnePendingVisitConsultItOnce) {
    const qint64 v = visit(QStringLiteral("Asha"), 1);
    Database other = Database::open(db().path(), QStringLiteral("k"));
    const LoginUser one{QStringLiteral("doctor 1"), QStringLiteral("1"), {}}, two{QStringLiteral("doctor 2"), QStringLiteral("1"), {}};
    ASSERT_EQ(visitEntries(db(), std::nullopt).size(), 1u);
    ASSERT_EQ(visitEntries(other, std::nullopt).size(), 1u);
    const qint64 first = saveConsultation(db(), consulting(v, one));
    const auto written = [&] { return count(QStringLiteral("SELECT (SELECT COUNT(*) FROM Voucher) + (SELECT COUNT(*) FROM Ledger)")); };
    const qint64 before = written();
    EXPECT_EQ(refusal<PostingRefused>([&] { saveConsultation(other, consulting(v, two)); }), kTaken + QStringLiteral(" (Vch No. 1)"));
    EXPECT_EQ(written(), before);
    EXPECT_EQ(stockOf(v), first);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE TranType = 'Patient Entry' AND AccountID = 1")), 100);

    deleteConsultation(db(), HeldRow::asItStands(first), one);
    const qint64 second = saveConsultation(other, consulting(v, two));
    EXPECT_EQ(stockOf(v), second);
    EXPECT_EQ(consultedTwice(), 0);
    EXPECT_EQ(unnamed(), 0);
    expectBooksBalanced(db());
    other.close();
}

// Four desks take from one pending list at once: every visit is consulted once, each consultation
// names its visit and its visit names it back, and the desks were refused where they collided.
TEST_F(ConsultationDesksTest, ManyDesksTakingFromOnePendingListConsultEachVisitOnce) {
    for (int i = 1; i <= 100; ++i) visit(QStringLiteral("Patient %1").arg(i), i);
    const desks::Run run = desks::runTogether(QStringLiteral("ConsultationDesk.TakesPendingVisits"), db().path(), 4, 40);
    desks::expectNumberedApart(
        db(), run, {.numberings = {{"consultation number", QStringLiteral("SELECT VchNo FROM Voucher WHERE TransactionType = 'Patient Entry'")}}});
    qint64 saved = 0, refused = 0;
    for (const desks::DeskReport& d : run.desks) {
        saved += qint64(d.keys.size());
        refused += d.output.count("refused\n");
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Patient Entry'")), saved);
    EXPECT_EQ(consultedTwice(), 0) << "visits consulted more than once";
    EXPECT_EQ(unnamed(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'OPD Entry' AND StockID <> 0")), saved);
    RecordProperty("refused", int(refused));
    EXPECT_GT(refused, 0) << "the desks never collided: the race was not run";
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE TranType = 'Patient Entry' AND AccountID = 1")), 100.0 * saved);
}

} // namespace
