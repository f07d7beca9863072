#include "OpdBillFixture.h"

#include "Books.h"

#include "accounts/VoucherEntry.h"
#include "opd/BillLines.h"
#include "opd/DoctorSharing.h"
#include "platform/Dates.h"

using namespace vantrel;

namespace {

class DoctorSharingTest : public OpdBillFixture {
protected:
    void SetUp() override {
        OpdBillFixture::SetUp();
        saveDoctorRate(db(), 0, QStringLiteral("Dr. Rao"), QStringLiteral("General"), QString(), QStringLiteral("50"));
        saveDoctorRate(db(), 0, QStringLiteral("Dr. Sen"), QStringLiteral("General"), QString(), QStringLiteral("75"));
        document(QStringLiteral("OPD Entry"), rao, QStringLiteral("Dr. Rao"), QStringLiteral("2025-06-02"), 1, 300);
        document(QStringLiteral("OPD Entry"), rao, QStringLiteral("Dr. Rao"), QStringLiteral("2025-06-01"), 2, 333.33);
        document(QStringLiteral("Patient Entry"), rao, QStringLiteral("Dr. Rao"), QStringLiteral("2025-06-03"), 1, 333.33);
        document(QStringLiteral("OPD Entry"), rao, QStringLiteral("Dr. Rao"), QStringLiteral("2025-07-01"), 3, 1000);  // outside
        document(QStringLiteral("OPD Entry"), sen, QStringLiteral("Dr. Sen"), QStringLiteral("2025-06-05"), 4, 200);
        saveOpdBill(db(), bill(), user());  // Dr. Rao, 900, 1 June
        OpdBillInput senBill = bill();
        senBill.doctorName = QStringLiteral("dr. sen");
        senBill.charges = {charge(QStringLiteral("Service Charge"), {}, 50)};
        saveOpdBill(db(), senBill, user());  // Dr. Sen, 950
    }
    void document(const QString& kind, qint64 doctor, const QString& name, const QString& date, qint64 vchNo, double amount) {
        const qint64 id = db().nextNumber(QStringLiteral("Voucher"), QStringLiteral("VoucherID"));
        db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, EntryDate, DoctorID, DoctorName, PatientName,"
                                 " TotalAmount, SaleTypeName) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'General')"),
                  {id, kind, vchNo, date, doctor, name, QStringLiteral("Patient %1").arg(vchNo), amount});
    }
    static QString listed(const ShareReport& r) {
        QStringList out;
        for (const ShareRow& s : r.rows)
            out << QStringLiteral("%1 %2 %3 %4").arg(typedDate(s.date)).arg(s.vchNo).arg(amountText(s.amount),
                                                                               s.share ? amountText(*s.share) : QStringLiteral("-"));
        return out.join(QStringLiteral("; "));
    }
    const QDate from{2025, 6, 1};
    const QDate to{2025, 6, 30};
};

TEST_F(DoctorSharingTest, SharingGivesEachDoctorHisFixedShare) {
    const ShareReport r = doctorSharingReport(db(), rao, from, to);
    EXPECT_EQ(listed(r), QStringLiteral("01-06-2025 1 900.00 50.00; 01-06-2025 2 333.33 50.00; 02-06-2025 1 300.00 50.00"));
    EXPECT_DOUBLE_EQ(r.totalCost, 1533.33);
    EXPECT_DOUBLE_EQ(r.totalShare, 150);
    const ShareReport s = doctorSharingReport(db(), sen, from, to);
    EXPECT_EQ(listed(s), QStringLiteral("01-06-2025 2 950.00 75.00; 05-06-2025 4 200.00 75.00"));
    EXPECT_DOUBLE_EQ(s.totalCost, 1150);
    EXPECT_DOUBLE_EQ(s.totalShare, 150);
    // The share follows the doctor's key: renamed, he keeps it.
    saveDoctor(db(), sen, DoctorEntry{QStringLiteral("Dr. A. Sen"), {}, {}, {}, {}, {}, {}, QStringLiteral("20")});
    EXPECT_DOUBLE_EQ(doctorSharingReport(db(), sen, from, to).totalShare, 150);
    // No rate row: the share is empty and adds nothing.
    const qint64 other = saveDoctor(db(), 0, DoctorEntry{QStringLiteral("Dr. New"), {}, {}, {}, {}, {}, {}, {}});
    document(QStringLiteral("OPD Entry"), other, QStringLiteral("Dr. New"), QStringLiteral("2025-06-09"), 9, 120);
    EXPECT_EQ(listed(doctorSharingReport(db(), other, from, to)), QStringLiteral("09-06-2025 9 120.00 -"));
}

TEST_F(DoctorSharingTest, CommissionRoundsEachShareAndSumsThem) {
    const ShareReport r = doctorCommissionReport(db(), rao, 10, from, to);
    EXPECT_EQ(listed(r), QStringLiteral("01-06-2025 2 333.33 33.33; 02-06-2025 1 300.00 30.00; 03-06-2025 1 333.33 33.33"));
    EXPECT_DOUBLE_EQ(r.totalCost, 966.66);
    EXPECT_DOUBLE_EQ(r.totalShare, 96.66);
    const ShareReport s = doctorCommissionReport(db(), sen, 20, from, to);
    EXPECT_DOUBLE_EQ(s.totalCost, 200);
    EXPECT_DOUBLE_EQ(s.totalShare, 40);
}

TEST_F(DoctorSharingTest, CommissionJournalCreditsTheDoctorByKeyAndPostsBalanced) {
    EXPECT_FALSE(commissionJournal(db(), rao, 0, to).has_value());
    EXPECT_FALSE(commissionJournal(db(), rao, -5, to).has_value());
    const auto j = commissionJournal(db(), rao, 96.66, to);
    ASSERT_TRUE(j.has_value());
    EXPECT_EQ(j->kind, QStringLiteral("Journal"));
    EXPECT_EQ(j->date, to);
    ASSERT_EQ(j->lines.size(), 2u);
    EXPECT_EQ(j->lines[0].accountId, rao);
    EXPECT_EQ(j->lines[0].dc, QStringLiteral("C"));
    EXPECT_EQ(j->lines[1].accountId, kDoctorShareAccount);
    EXPECT_EQ(j->lines[1].dc, QStringLiteral("D"));
    VoucherEntry e = *j;
    e.vchNo = 1;
    const qint64 id = saveVoucherEntry(db(), e, user());
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Amount1 FROM Ledger WHERE VoucherID = ? AND AccountID = ?"), {id, rao}), -96.66);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Amount1 FROM Ledger WHERE VoucherID = ? AND AccountID = 14"), {id}), 96.66);
    expectBooksBalanced(db());
}

TEST_F(DoctorSharingTest, PrintRowsCarryTheListAndHeader) {
    const ShareReport r = doctorSharingReport(db(), rao, from, to);
    const auto rows = shareReportPrintRows(db(), r, QStringLiteral("Dr. Rao"), from, to);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].value(QStringLiteral("T1")).toString(), QStringLiteral("02-06-2025"));
    EXPECT_DOUBLE_EQ(rows[0].value(QStringLiteral("N8")).toDouble(), 900);
    EXPECT_DOUBLE_EQ(rows[0].value(QStringLiteral("N9")).toDouble(), 50);
    EXPECT_EQ(rows[0].value(QStringLiteral("M1")).toString(), QStringLiteral("Doctor Name : Dr. Rao"));
    EXPECT_EQ(rows[0].value(QStringLiteral("T17")).toString(), QStringLiteral("From 01-06-2025 To 30-06-2025"));
}

} // namespace
