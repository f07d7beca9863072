// The OPD registers and lists read their period off the window's thread: while the read waits the
// window takes no input and stands through a closing, then it lists the visits as ever. The patient
// book searches at each keystroke without holding the desk: every key typed meanwhile reaches its
// box, and the latest search's rows are shown.
#include "FailedReads.h"
#include "ListReads.h"
#include "OpdFixture.h"
#include "ScreenDriver.h"

#include "common/Screens.h"
#include "company/SchemaCatalogue.h"
#include "opd/frmDoctorCommissionSummary.h"
#include "opd/frmOPDBillRegister.h"
#include "opd/frmPatientEntryRegister.h"
#include "opd/frmShareReports.h"
#include "opd/frmTransactionRegister.h"
#include "opd/frmVisitRegister1.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>

#include <functional>

using namespace vantrel;

namespace opdlistreads_test {

class OpdListReadsTest : public OpdFixture {
protected:
    void SetUp() override {
        OpdFixture::SetUp();
        saveOpdVisit(db(), visit(QStringLiteral("Asha")), desk());
        saveOpdVisit(db(), visit(QStringLiteral("Ravi"), QStringLiteral("350.50")), desk());
        // A consultation as its screen saves it, due back on 20 June.
        db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, EntryDate, DueDate, VchNo, TransactionType, PatientName, Age, Gender)"
                                 " VALUES (900, '2025-06-02', '2025-06-20', 900, 'Patient Entry', 'Meena', '41', 'Female')"));
    }
};

TEST_F(OpdListReadsTest, EveryRegisterReadsOffTheWindowsThreadStandsThroughAClosingAndShowsItsRows) {
    checkListReads({
        {"OPD register", openForJune2025<frmTransactionRegister>, "LV1",
         {"1|01-06-2025|1|General|Asha|||Female - 34||Dr. Rao|200||Cash||||||||||",
          "2|01-06-2025|2|General|Ravi|||Female - 34||Dr. Rao|350.5||Cash||||||||||"}},
        {"consultation register", openForJune2025<frmPatientEntryRegister>, "LV1", {"900|02-06-2025|900|Meena|||||20-06-2025"}},
        {"visit register", openForJune2025<frmVisitRegister1>, "LV1", {"900|20-06-2025|02-06-2025|900|Meena||||41/Female|"}},
        {"OPD bill register", openForJune2025<frmOPDBillRegister>, "lv1", {}},
        {"doctor sharing", openForJune2025<frmProfitReport>, "LV1",
         {"1|01-06-2025|1|Asha|Female|General|||200.00|0.00", "2|01-06-2025|2|Ravi|Female|General|||350.50|0.00"}},
        {"doctor commission", openForJune2025<frmCommissionReport>, "LV1",
         {"1|01-06-2025|1|Asha|Female|General|||200.00|", "2|01-06-2025|2|Ravi|Female|General|||350.50|"}},
        {"doctor profit summary", openForJune2025<frmDoctorCommissionSummary>, "Grid",
         {QStringLiteral("Dr. Rao|%1|||||||").arg(doctor), "          01-06-2025|1|1|Asha|General|200|0.00|Dr. Rao|Details",
          "          01-06-2025|2|2|Ravi|General|350.5|0.00|Dr. Rao|Details"}},
    });
}

TEST_F(OpdListReadsTest, PatientBookTakesEveryKeyWhileItSearchesAndShowsTheLatestSearch) {
    auto* book = Screens::get<frmPatientBook>(false);
    ScreenDriver s(book);
    ASSERT_TRUE(s.active());
    const auto names = [&] {
        QStringList out;
        for (const QString& row : listedRows(book, "LV1")) out << row.section(QLatin1Char('|'), 2, 2);
        return out;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return names() == QStringList{"Asha", "Ravi"}; })) << names().join(QLatin1Char(',')).toStdString();
    {
        // Every search waits for a worker while the desk types on.
        StalledWorkers stall;
        ASSERT_TRUE(stall.full());
        ASSERT_TRUE(s.focus(QStringLiteral("txtSearch1")));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("rav"));
        EXPECT_EQ(book->findChild<QLineEdit*>(QStringLiteral("txtSearch1"))->text(), QStringLiteral("rav"));
        EXPECT_EQ(names(), (QStringList{"Asha", "Ravi"}));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return names() == QStringList{"Ravi"}; })) << names().join(QLatin1Char(',')).toStdString();
    // An answer that comes back after the window has gone is dropped.
    QPointer<QWidget> gone;
    {
        StalledWorkers stall;
        ASSERT_TRUE(stall.full());
        book->findChild<QLineEdit*>(QStringLiteral("txtSearch1"))->setText(QStringLiteral("a"));
        gone = book;
        delete book;
    }
    QTest::qWait(100);
    EXPECT_TRUE(gone.isNull());
}

// A read that fails after a good one (the period moved, the documents out of reach) leaves each
// register on its last read: rows, totals, labels and print.
TEST_F(OpdListReadsTest, AReadThatFailsLeavesEveryRegisterOnItsLastRead) {
    createDatabase(home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword(), DbKind::Register);
    RegisterDb = Database::open(home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword());
    const struct RegisterCloser {
        ~RegisterCloser() { RegisterDb = Database(); }
    } closer;
    const auto later = [](QWidget* w) { w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(QDate(2025, 6, 2)); };
    const FailedReadCase cases[] = {
        {"OPD register", openForJune2025<frmTransactionRegister>, "cmdOK", later, "cmdPrint"},
        {"consultation register", openForJune2025<frmPatientEntryRegister>, "cmdOK", later, "cmdPrint"},
        {"visit register", openForJune2025<frmVisitRegister1>, "cmdOK", later},
        {"OPD bill register", openForJune2025<frmOPDBillRegister>, "cmdOK", later, "cmdPrint"},
        {"doctor sharing", openForJune2025<frmProfitReport>, "cmdOK", later, "cmdPrint"},
        {"doctor commission", openForJune2025<frmCommissionReport>, "cmdOK", later, "cmdPrint"},
        {"doctor profit summary", openForJune2025<frmDoctorCommissionSummary>, "cmdOK", later, "cmdPrint"},
    };
    for (const FailedReadCase& c : cases) expectFailedReadKeepsTheLastRead(db(), c);
}

} // namespace opdlistreads_test
