/*
 * Checks what a doctor earns from his visits, either a fixed amount per visit or a percentage of
 * the visit's amount, first through the report functions and then through the windows that list,
 * print, export and post the result. SetUp seeds visits of two doctors inside and outside June
 * 2025, and the expected figures are worked out from those rows, so a change there moves totals
 * further down. Voucher rows become a ShareReport, its total becomes a journal, and the journal
 * becomes Ledger lines that must leave the books balanced. Tests that print or post from a window
 * open RegisterDb first, and reset the screens before closing it.
 */
#include "OpdBillFixture.h"

#include "Books.h"
#include "ListCells.h"
#include "DialogScript.h"
#include "ScreenDriver.h"
#include "UrlCatcher.h"

#include "accounts/VoucherEntry.h"
#include "books/CopiedNames.h"
#include "books/HeldRows.h"
#include "opd/BillLines.h"
#include "opd/DoctorSharing.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "company/SchemaCatalogue.h"
#include "accounts/frmPayment.h"
#include "opd/frmDoctorCommissionSummary.h"
#include "opd/frmShareReports.h"
#include "platform/Dates.h"
#include "platform/SheetReader.h"
#include "printing/ReportEngine.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>

using namespace vantrel;

namespace {

// Holds the seeded visits and two helpers. document() writes one visit and listed() flattens a
// report into one string, so a single comparison checks which rows came back, their order and
// their two-decimal figures.
class DoctorSharingTest : public OpdBillFixture {
protected:
    // The base fixture must be set up first, since everything below uses its database and doctors.
    // The rows differ so that each report's filter shows: the sharing report counts OPD Entry rows
    // and the two bills, the commission report counts OPD Entry and Patient Entry rows but no
    // bills, and neither takes the July row.
    void SetUp() override {
        OpdBillFixture::SetUp();
        // These shares are amounts, not percentages: Dr. Rao gets 50 for a visit whether it came
        // to 300 or 900. They are kept under General, the same sale type that document() writes on
        // its rows.
        saveDoctorRate(db(), HeldRow(), {0, QStringLiteral("Dr. Rao")}, {0, QStringLiteral("General")}, QString(), QStringLiteral("50"));
        saveDoctorRate(db(), HeldRow(), {0, QStringLiteral("Dr. Sen")}, {0, QStringLiteral("General")}, QString(), QStringLiteral("75"));
        document(QStringLiteral("OPD Entry"), rao, QStringLiteral("Dr. Rao"), QStringLiteral("2025-06-02"), 1, 300);
        // A tenth of 333.33 is 33.333, so this amount shows where rounding happens: two such
        // shares rounded first give 66.66, while rounding their sum gives 66.67. The row is also
        // dated before the one inserted above it, so a report listing in insertion order would
        // fail.
        document(QStringLiteral("OPD Entry"), rao, QStringLiteral("Dr. Rao"), QStringLiteral("2025-06-01"), 2, 333.33);
        document(QStringLiteral("Patient Entry"), rao, QStringLiteral("Dr. Rao"), QStringLiteral("2025-06-03"), 1, 333.33);
        document(QStringLiteral("OPD Entry"), rao, QStringLiteral("Dr. Rao"), QStringLiteral("2025-07-01"), 3, 1000);  // outside
        document(QStringLiteral("OPD Entry"), sen, QStringLiteral("Dr. Sen"), QStringLiteral("2025-06-05"), 4, 200);
        saveOpdBill(db(), bill(), user());  // Dr. Rao, 900, 1 June
        // Only the doctor and the charges differ from the first bill, and with the one charge of
        // 50 it comes to 950. The name is in lower case, yet the sharing report lists the bill
        // under sen, so the doctor has to be found without regard to case.
        OpdBillInput senBill = bill();
        senBill.doctorName = QStringLiteral("dr. sen");
        senBill.charges = {charge(QStringLiteral("Service Charge"), {}, 50)};
        saveOpdBill(db(), senBill, user());  // Dr. Sen, 950
    }
    // Writes a visit straight into Voucher with no ledger lines, which is why the balance checks
    // hold whatever amounts are seeded. A doctor of 0 gives a row that knows its doctor by name
    // alone. The patient is named after the number, so visit 2 is Patient 2, and the summary test
    // relies on that.
    void document(const QString& kind, qint64 doctor, const QString& name, const QString& date, qint64 vchNo, double amount) {
        const qint64 id = db().nextNumber(QStringLiteral("Voucher"), QStringLiteral("VoucherID"));
        db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, EntryDate, DoctorID, DoctorName, PatientName,"
                                 " TotalAmount, SaleTypeName) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'General')"),
                  {id, kind, vchNo, date, doctor, name, QStringLiteral("Patient %1").arg(vchNo), amount});
    }
    // A row without a share prints a dash, which keeps a missing rate apart from a share of 0.00.
    // A report with no rows gives an empty string, so a comparison with QString() means that
    // nothing was listed.
    static QString listed(const ShareReport& r) {
        QStringList out;
        for (const ShareRow& s : r.rows)
            out << QStringLiteral("%1 %2 %3 %4").arg(typedDate(s.date)).arg(s.vchNo).arg(amountText(s.amount),
                                                                               s.share ? amountText(*s.share) : QStringLiteral("-"));
        return out.join(QStringLiteral("; "));
    }
    // Both ends belong to the period: visits of 1 June are listed, and the summary test lists one
    // of 30 June.
    const QDate from{2025, 6, 1};
    const QDate to{2025, 6, 30};
};

// Rows come back by date and then by number, so the bill numbered 1 stands before visit 2 of the
// same day. Dr. Rao's cost is 900 + 333.33 + 300 = 1533.33 and his share 3 x 50 = 150; the Patient
// Entry row of 3 June is not among them.
TEST_F(DoctorSharingTest, SharingGivesEachDoctorHisFixedShare) {
    const ShareReport r = doctorSharingReport(db(), rao, from, to);
    EXPECT_EQ(listed(r), QStringLiteral("01-06-2025 1 900.00 50.00; 01-06-2025 2 333.33 50.00; 02-06-2025 1 300.00 50.00"));
    EXPECT_DOUBLE_EQ(r.totalCost, 1533.33);
    EXPECT_DOUBLE_EQ(r.totalShare, 150);
    // Dr. Sen's share is also 150, as 2 x 75, so the row list and the cost are what tell the two
    // doctors' reports apart.
    const ShareReport s = doctorSharingReport(db(), sen, from, to);
    EXPECT_EQ(listed(s), QStringLiteral("01-06-2025 2 950.00 75.00; 05-06-2025 4 200.00 75.00"));
    EXPECT_DOUBLE_EQ(s.totalCost, 1150);
    EXPECT_DOUBLE_EQ(s.totalShare, 150);
    // The share follows the doctor's key: renamed, he keeps it.
    saveDoctor(db(), HeldRow::asItStands(sen), DoctorEntry{QStringLiteral("Dr. A. Sen"), {}, {}, {}, {}, {}, {}, QStringLiteral("20")});
    EXPECT_DOUBLE_EQ(doctorSharingReport(db(), sen, from, to).totalShare, 150);
    // No rate row: the share is empty and adds nothing.
    const qint64 other = saveDoctor(db(), HeldRow(), DoctorEntry{QStringLiteral("Dr. New"), {}, {}, {}, {}, {}, {}, {}});
    document(QStringLiteral("OPD Entry"), other, QStringLiteral("Dr. New"), QStringLiteral("2025-06-09"), 9, 120);
    // The visit stays in the list with its cost even though there is no share to pay on it.
    EXPECT_EQ(listed(doctorSharingReport(db(), other, from, to)), QStringLiteral("09-06-2025 9 120.00 -"));
}

// The percentage is an argument here, so the fixed rates from SetUp play no part. Each share is
// rounded before the sum is taken: 33.33 + 30.00 + 33.33 = 96.66, whereas 10 percent of the whole
// 966.66 would round to 96.67.
TEST_F(DoctorSharingTest, CommissionRoundsEachShareAndSumsThem) {
    const ShareReport r = doctorCommissionReport(db(), rao, 10, from, to);
    EXPECT_EQ(listed(r), QStringLiteral("01-06-2025 2 333.33 33.33; 02-06-2025 1 300.00 30.00; 03-06-2025 1 333.33 33.33"));
    EXPECT_DOUBLE_EQ(r.totalCost, 966.66);
    EXPECT_DOUBLE_EQ(r.totalShare, 96.66);
    // Of Dr. Sen's rows only the OPD Entry of 200 counts, and 20 percent of it is 40. His bill of
    // 950 earns no commission.
    const ShareReport s = doctorCommissionReport(db(), sen, 20, from, to);
    EXPECT_DOUBLE_EQ(s.totalCost, 200);
    EXPECT_DOUBLE_EQ(s.totalShare, 40);
}

// Rows of an older file that name their doctor with no id take the id of the one doctor of that name
// when the file is opened; renamed, he keeps their figures, and a new doctor given his old name has
// none of them. A name of no doctor, or of several with none spelt as given, stays without an id.
TEST_F(DoctorSharingTest, RowsWithoutADoctorIdStayWithTheirDoctorThroughARenameAndANewNamesake) {
    // Only the first id comes from nextNumber and the twin simply takes the one after it, so both
    // accounts have to be written before anything else asks for an account number.
    const qint64 roy = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
    account(roy, QStringLiteral("Dr. Roy"), kDoctorsGroup, 0, QStringLiteral("C"), 0);
    account(roy + 1, QStringLiteral("DR. ROY"), kDoctorsGroup, 0, QStringLiteral("C"), 0);  // an older file's twin
    // Where one doctor fits, case and surrounding blanks do not matter, so the first two names
    // both find rao. Where two doctors differ only in case, the exact spelling decides: "DR. ROY"
    // takes roy + 1, while "dr. roy" is spelt like neither and gets no id.
    const struct {
        const char* name;
        qint64 vchNo;
        qint64 doctor;  // the id it takes; 0 none
    } rows[] = {{"dr. rao", 11, rao}, {" Dr. Rao ", 12, rao}, {"Dr. Nobody", 13, 0}, {"dr. roy", 14, 0}, {"DR. ROY", 15, roy + 1}};
    for (const auto& r : rows) document(QStringLiteral("OPD Entry"), 0, QString::fromUtf8(r.name), QStringLiteral("2025-06-10"), r.vchNo, 100);
    ASSERT_TRUE(doctorIdsWaiting(db(), kDoctorsGroup));
    EXPECT_EQ(fillDoctorIds(db(), kDoctorsGroup), 3);
    // Two rows still have no doctor at this point, yet the check turns false: names that cannot be
    // placed do not keep it true.
    EXPECT_FALSE(doctorIdsWaiting(db(), kDoctorsGroup));
    // IFNULL makes a row left at NULL and one left at 0 both read as having no doctor. The name is
    // streamed so that a failure tells which spelling went wrong.
    for (const auto& r : rows)
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT IFNULL(DoctorID, 0) FROM Voucher WHERE VchNo = ? AND EntryDate = '2025-06-10'"), {r.vchNo})
                      .toLongLong(),
                  r.doctor)
            << r.name;

    // The held row is read from rao's account, so this save changes that account, while the plain
    // HeldRow() in the next save adds a new one. The rename has to come first, as it frees the old
    // name for the namesake.
    saveDoctor(db(), heldRow(db(), kAccountRows, rao), DoctorEntry{QStringLiteral("Dr. R. Rao"), {}, {}, {}, {}, {}, {}, QStringLiteral("10")});
    const qint64 namesake = saveDoctor(db(), HeldRow(), DoctorEntry{QStringLiteral("Dr. Rao"), {}, {}, {}, {}, {}, {}, QStringLiteral("10")});
    // Visits 11 and 12 now count at 10.00 each, and they do so after the rename because the id
    // stored by the fill ties them to rao, not the name.
    EXPECT_EQ(listed(doctorCommissionReport(db(), rao, 10, from, to)),
              QStringLiteral("01-06-2025 2 333.33 33.33; 02-06-2025 1 300.00 30.00; 03-06-2025 1 333.33 33.33; "
                             "10-06-2025 11 100.00 10.00; 10-06-2025 12 100.00 10.00"));
    // The namesake bears the name those visits were entered under, so a report that matched by
    // name would list them here.
    EXPECT_EQ(listed(doctorCommissionReport(db(), namesake, 10, from, to)), QString());
    EXPECT_EQ(listed(doctorSharingReport(db(), namesake, from, to)), QString());
    // A row its name cannot place is nobody's: neither twin counts it.
    EXPECT_EQ(listed(doctorCommissionReport(db(), roy, 10, from, to)), QString());
    EXPECT_EQ(listed(doctorCommissionReport(db(), roy + 1, 10, from, to)), QStringLiteral("10-06-2025 15 100.00 10.00"));
}

// The sign of the total decides the outcome: 0 gives no journal, a negative total gives a dated
// journal without lines, and a positive one gives a credit to the doctor and an equal debit to the
// share account.
TEST_F(DoctorSharingTest, CommissionJournalCreditsTheDoctorByKeyAndPostsBalanced) {
    EXPECT_FALSE(commissionJournal(db(), rao, 0, to).has_value());
    // Below nothing: a journal of that date with no line.
    const auto negative = commissionJournal(db(), rao, -5, to);
    ASSERT_TRUE(negative.has_value());
    EXPECT_EQ(negative->date, to);
    EXPECT_TRUE(negative->lines.empty());
    const auto j = commissionJournal(db(), rao, 96.66, to);
    ASSERT_TRUE(j.has_value());
    EXPECT_EQ(j->kind, QStringLiteral("Journal"));
    EXPECT_EQ(j->date, to);
    // This has to stop the test on failure, because the indexing below would otherwise read past
    // the end of the lines.
    ASSERT_EQ(j->lines.size(), 2u);
    EXPECT_EQ(j->lines[0].accountId, rao);
    EXPECT_EQ(j->lines[0].dc, QStringLiteral("C"));
    EXPECT_EQ(j->lines[1].accountId, kDoctorShareAccount);
    EXPECT_EQ(j->lines[1].dc, QStringLiteral("D"));
    // A copy is taken because the journal is const here and still has to be given its voucher
    // number before it is saved.
    VoucherEntry e = *j;
    e.vchNo = 1;
    const qint64 id = saveVoucherEntry(db(), e, user());
    // Ledger amounts are signed: the doctor's credit is stored as -96.66 and the debit as 96.66,
    // so the voucher sums to nothing. Account 14 is the one kDoctorShareAccount stands for, the
    // journal having only these two lines.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Amount1 FROM Ledger WHERE VoucherID = ? AND AccountID = ?"), {id, rao}), -96.66);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Amount1 FROM Ledger WHERE VoucherID = ? AND AccountID = 14"), {id}), 96.66);
    expectBooksBalanced(db());
}

// The doctor line in M1 and the period in T17 travel on the list row itself, next to its amount in
// N8 and share in N9. The rows keep the report's order, so the last of the three is the visit of 2
// June.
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

// The commission window posts the total its box shows for the doctor whose rows it lists, dated the
// To date they were listed for, as a new journal, whatever the boxes were moved to since; a negative
// total makes an empty journal of that date.
TEST_F(DoctorSharingTest, CommissionPostCreditsTheListedDoctorInANewJournal) {
    // The window's print stages its rows through the global RegisterDb, so that has to be open on
    // a fresh file before the window is used.
    createDatabase(home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword(), DbKind::Register);
    RegisterDb = Database::open(home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword());
    DialogScript dialogs;
    {
        auto* w = Screens::get<frmProfitReport>();
        ScreenDriver d(w);
        ASSERT_TRUE(d.active());
        auto* doctor = w->findChild<QComboBox*>(QStringLiteral("cboDoctorName"));
        // Picks by the account id held as item data, so the name's spelling does not matter. An id
        // that is not in the box gives index -1, which leaves no doctor chosen.
        auto choose = [doctor](qint64 id) { doctor->setCurrentIndex(doctor->findData(id)); };
        auto* rate = w->findChild<QLineEdit*>(QStringLiteral("txtCommissionRate"));
        auto click = [&](const char* name) {
            // The post is a label's link; the others are buttons.
            if (auto* label = w->findChild<QLabel*>(QLatin1String(name))) emit label->linkActivated(QStringLiteral("#"));
            else w->findChild<QAbstractButton*>(QLatin1String(name))->click();
        };
        choose(rao);
        // Only the leading number of the box counts: "10abc" lists at 10 percent, hence 96.66
        // below, and is staged for print as 10.
        rate->setText(QStringLiteral("10abc"));
        w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(from);
        w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(to);
        click("cmdOK");
        EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtV2"))->text(), QStringLiteral("96.66"));
        // The print stages the box's number as the percentage.
        click("cmdPrint");
        EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT DISTINCT T18 FROM Printing")).toString(), QStringLiteral("10"));

        // Another doctor and another To date chosen after the listing: the post stays with the list.
        choose(sen);
        // This date only sits in the box for now. It becomes the date of a list when cmdOK runs
        // again for the negative total, and that is why the last journal is expected to carry it.
        const QDate posted(2025, 6, 20);
        w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(posted);
        click("lblPost");
        auto* pay = Screens::find<frmPayment>();
        ASSERT_NE(pay, nullptr);
        auto* grid = pay->findChild<EditGrid*>(QStringLiteral("Lvw1"));
        // Shows account, side, debit and credit from columns 0, 1, 3 and 4. The doctor's line has
        // a blank debit, which gives the double bar in "C||96.66", and the share account's line
        // ends in a bar because its credit is blank.
        auto rows = [grid] {
            QStringList out;
            for (int r = 0; r < grid->Rows(); ++r)
                out << grid->CellText(r, 0) + QLatin1Char('|') + grid->CellText(r, 1) + QLatin1Char('|') + grid->CellText(r, 3) +
                           QLatin1Char('|') + grid->CellText(r, 4);
            return out.join(QLatin1Char(';'));
        };
        const QString journal = QStringLiteral("%1|C||96.66;14|D|96.66|").arg(rao);
        EXPECT_EQ(rows(), journal);
        EXPECT_EQ(pay->findChild<QDateEdit*>(QStringLiteral("dtpDate"))->date(), to);
        EXPECT_EQ(pay->windowTitle(), QStringLiteral("JOURNAL"));
        // Posted again with nothing typed since: a new journal of the same lines, not the lines twice.
        click("lblPost");
        EXPECT_EQ(rows(), journal);
        pay->findChild<QAbstractButton*>(QStringLiteral("cmdSave"))->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Journal Entry Saved"));
        // The highest journal id is taken as the one just saved, and the ledger checks after it
        // depend on that.
        const qint64 v = count(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher WHERE TransactionType = 'Journal'"));
        EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Amount1 FROM Ledger WHERE VoucherID = ? AND AccountID = ?"), {v, rao}), -96.66);
        // Dr. Sen was the doctor in the box when the post was made, so a line for him would mean
        // the post had read the box instead of the list.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ? AND AccountID = ?"), {v, sen}), 0);
        EXPECT_EQ(text(QStringLiteral("SELECT EntryDate FROM Voucher WHERE VoucherID = ?"), {v}), QStringLiteral("2025-06-30"));
        expectBooksBalanced(db());

        // A negative total: the voucher screen becomes a journal dated the listed To, and no line is added.
        pay->Clear();
        // The boxes now hold Dr. Sen and 20 June, so this list covers his one visit of 200 on 5
        // June, and -10 percent of it is -20.00.
        rate->setText(QStringLiteral("-10"));
        click("cmdOK");
        EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtV2"))->text(), QStringLiteral("-20.00"));
        // The To date is moved once more after the listing, so that the listed 20 June and the
        // box's 25 June cannot be mistaken for each other in the journal's date.
        w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(QDate(2025, 6, 25));
        click("lblPost");
        EXPECT_EQ(rows(), QString());
        EXPECT_EQ(pay->findChild<QDateEdit*>(QStringLiteral("dtpDate"))->date(), posted);
        EXPECT_EQ(pay->windowTitle(), QStringLiteral("JOURNAL"));
    }
    // The driver went out of scope with the block above, so it no longer refers to a window when
    // the screens are reset. The register database is closed after them.
    Screens::resetForTests();
    RegisterDb.close();
    expectBooksBalanced(db());
}

// The Post opens the voucher window as its New does: a saved journal being changed there (its
// narration typed on) is asked about, No keeps it as it stands, Yes gives it up; the commission
// journal starts with every box empty, so its save carries no other voucher's narration, and the
// voucher the window held keeps its own.
TEST_F(DoctorSharingTest, ThePostStartsANewJournalAskingBeforeTypingIsGivenUp) {
    createDatabase(home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword(), DbKind::Register);
    RegisterDb = Database::open(home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword());
    // This stored journal credits the doctor with 800 against account 14. It is the voucher the
    // window holds when the post comes, and both passes must leave it as it is.
    VoucherEntry fee;
    fee.kind = QStringLiteral("Journal");
    fee.vchNo = 1;
    fee.date = QDate(2025, 6, 15);
    fee.longNarration = QStringLiteral("Visiting fee for June");
    fee.lines = {{rao, QStringLiteral("C"), QStringLiteral("Dr. Rao"), 800, {}}, {14, QStringLiteral("D"), {}, 800, {}}};
    const qint64 feeId = saveVoucherEntry(db(), fee, user());
    const QString kCancelEntry = QStringLiteral("Do You Want to Cancel Entry?");
    // The typed pass runs first. The second pass loads the same journal again, so its check of the
    // narration also proves that the typing given up in the first pass never reached the database.
    for (const bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "the saved journal's narration typed on" : "the saved journal only looked at");
        DialogScript dialogs;
        auto* pay = masterForEdit<frmPayment>();
        pay->LoadJournalVoucherForEdit(feeId);
        auto* narration = pay->findChild<QLineEdit*>(QStringLiteral("txtLongNarration"));
        auto* lines = pay->findChild<EditGrid*>(QStringLiteral("Lvw1"));
        ASSERT_EQ(narration->text(), fee.longNarration);
        if (typed) {
            // Real key events are used because setText does not count as an edit by the user in a
            // QLineEdit. end(false) puts the cursor behind the stored text without selecting it,
            // so the keys add to the narration instead of replacing it.
            narration->setFocus();
            narration->end(false);
            QTest::keyClicks(narration, QStringLiteral(" (paid late)"));
            QTest::keyClick(narration, Qt::Key_Return);
        }
        const QString shown = narration->text();
        auto* w = Screens::get<frmProfitReport>();
        auto* doctor = w->findChild<QComboBox*>(QStringLiteral("cboDoctorName"));
        doctor->setCurrentIndex(doctor->findData(rao));
        // No list is read in this test, so the total is typed by hand and goes to the doctor the
        // box shows.
        w->findChild<QLineEdit*>(QStringLiteral("txtV2"))->setText(QStringLiteral("500"));
        const auto post = [w] { emit w->findChild<QLabel*>(QStringLiteral("lblPost"))->linkActivated(QStringLiteral("#")); };
        if (typed) {
            // The answer is scripted before the post because the question is raised, and has to be
            // answered, while post() is still running.
            dialogs.answer(QMessageBox::No);
            post();
            EXPECT_EQ(dialogs.texts(), QStringList{kCancelEntry});
            EXPECT_EQ(narration->text(), shown);
            EXPECT_EQ(lines->Rows(), 2);
            // One of the two amount columns is blank, so the joined text is "800.00" and shows
            // that the line was neither doubled nor replaced by the 500.
            EXPECT_EQ(lines->CellText(0, 3) + lines->CellText(0, 4), QStringLiteral("800.00"));
            // Forgetting the first question lets the check below count only what the second post
            // asked, which must be one box.
            dialogs.shown.clear();
            dialogs.answer(QMessageBox::Yes);
        }
        post();
        EXPECT_EQ(dialogs.texts(), typed ? QStringList{kCancelEntry} : QStringList());
        // The post reuses the voucher window that is already open, so the pointers to its
        // narration and lines stay good for the checks that follow.
        EXPECT_EQ(Screens::find<frmPayment>(), pay);
        EXPECT_TRUE(narration->text().isEmpty()) << narration->text().toStdString();
        ASSERT_EQ(lines->Rows(), 2);
        EXPECT_EQ(lines->CellText(0, 0), QString::number(rao));
        EXPECT_EQ(lines->CellText(0, 4), QStringLiteral("500.00"));
        pay->findChild<QAbstractButton*>(QStringLiteral("cmdSave"))->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Journal Entry Saved"));
        const qint64 journal = count(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher WHERE TransactionType = 'Journal'"));
        // A new id shows that the save added a voucher. Had the window still been changing the fee
        // journal, the 500 would have gone over its 800.
        EXPECT_NE(journal, feeId);
        // COALESCE lets a narration stored as NULL pass as empty too.
        EXPECT_EQ(text(QStringLiteral("SELECT COALESCE(LongNarration, '') FROM Voucher WHERE VoucherID = ?"), {journal}), QString());
        EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Amount1 FROM Ledger WHERE VoucherID = ? AND AccountID = ?"), {journal, rao}), -500);
        EXPECT_EQ(text(QStringLiteral("SELECT LongNarration FROM Voucher WHERE VoucherID = ?"), {feeId}), fee.longNarration);
        EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Amount1 FROM Ledger WHERE VoucherID = ? AND AccountID = ?"), {feeId, rao}), -800);
    }
    Screens::resetForTests();
    RegisterDb.close();
    expectBooksBalanced(db());
}

// Before any list is read, a total typed and posted is credited to the doctor the box shows then,
// dated its To date: never to the doctor or date the boxes held when the window opened.
TEST_F(DoctorSharingTest, CommissionPostBeforeAnyListNamesTheDoctorChosen) {
    createDatabase(home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword(), DbKind::Register);
    RegisterDb = Database::open(home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword());
    DialogScript dialogs;
    {
        auto* w = Screens::get<frmProfitReport>();
        ScreenDriver d(w);
        ASSERT_TRUE(d.active());
        auto* doctor = w->findChild<QComboBox*>(QStringLiteral("cboDoctorName"));
        // The doctor shown at opening is read first so that a different one can be chosen: Dr. Sen
        // if it opened on Dr. Rao, otherwise Dr. Rao. A post that kept the opening doctor would
        // then credit the wrong account and fail.
        const qint64 opened = doctor->currentData().toLongLong();
        const qint64 chosen = opened == rao ? sen : rao;
        doctor->setCurrentIndex(doctor->findData(chosen));
        const QDate day(2025, 6, 12);
        w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(day);
        w->findChild<QLineEdit*>(QStringLiteral("txtV2"))->setText(QStringLiteral("50"));
        // cmdOK is never clicked in this test, so the post has no listed doctor or date to use and
        // must read the boxes.
        emit w->findChild<QLabel*>(QStringLiteral("lblPost"))->linkActivated(QStringLiteral("#"));
        auto* pay = Screens::find<frmPayment>();
        ASSERT_NE(pay, nullptr);
        auto* grid = pay->findChild<EditGrid*>(QStringLiteral("Lvw1"));
        ASSERT_GE(grid->Rows(), 2);
        EXPECT_EQ(grid->CellText(0, 0), QString::number(chosen));
        EXPECT_EQ(grid->CellText(0, 1), QStringLiteral("C"));
        EXPECT_EQ(pay->findChild<QDateEdit*>(QStringLiteral("dtpDate"))->date(), day);
    }
    Screens::resetForTests();
    RegisterDb.close();
}

// The summary screen: one group row per doctor (two of one name stay apart), his visits of the
// period under it by date and number, a click on a doctor folding and unfolding only his visits,
// and the print staging every visit, folded or not.
TEST_F(DoctorSharingTest, SharingWindowWalksByEnterTotalsAsListedAndExportsUnderTheOpenCompany) {
    DialogScript dialogs;
    // The session's company name and the one in the Company table are made to differ, so that the
    // title of the exported workbook tells which of them it came from.
    Session.CurrentCompanyName = QStringLiteral("City Clinic (Main Desk)");
    db().exec(QStringLiteral("UPDATE Company SET CompanyName = 'Another Name'"));
    // This window is created directly and not through Screens, so the test has to close and delete
    // it itself at the end.
    auto* w = new frmCommissionReport;
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("PROFIT REPORT"));
    // This local hides the fixture's date of the same name, which is why the period is later set
    // through this->from.
    auto* from = w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"));
    auto* toDate = w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"));
    EXPECT_EQ(from->date(), QDate::currentDate());
    EXPECT_EQ(toDate->date(), QDate::currentDate());
    const auto box = [&](const char* name) { return w->findChild<QLineEdit*>(QLatin1String(name))->text(); };
    // Doctor, From, To, OK by Enter; nothing listed today gives plain noughts.
    ASSERT_TRUE(d.focus(QStringLiteral("cboDoctorName")));
    for (const char* next : {"dtpFromDate", "dtpToDate", "cmdOK"}) {
        d.press(Qt::Key_Return);
        ASSERT_TRUE(d.waitForFocus(QLatin1String(next))) << next << " focus in " << d.focused().toStdString();
    }
    // Space clicks whichever button has the focus, so the list is only read if the walk by Enter
    // really ended on cmdOK.
    d.press(Qt::Key_Space);
    EXPECT_EQ(box("txtV1"), QStringLiteral("0"));
    EXPECT_EQ(box("txtV2"), QStringLiteral("0"));
    // June for Dr. Rao: amounts and totals with two decimals.
    from->setDate(this->from);
    toDate->setDate(to);
    w->findChild<QComboBox*>(QStringLiteral("cboDoctorName"))->setCurrentText(QStringLiteral("Dr. Rao"));
    w->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
    auto* list = w->findChild<QTreeView*>(QStringLiteral("LV1"));
    // The same three visits as in the report test: columns 8 and 9 hold the amount and share of
    // the first of them, the bill of 900.
    ASSERT_EQ(listRows(list), 3);
    EXPECT_EQ(listCell(list, 0, 8), QStringLiteral("900.00"));
    EXPECT_EQ(listCell(list, 0, 9), QStringLiteral("50.00"));
    EXPECT_EQ(box("txtV1"), QStringLiteral("1533.33"));
    EXPECT_EQ(box("txtV2"), QStringLiteral("150.00"));
    // The workbook's title is the open company's name.
    UrlCatcher urls;
    w->findChild<QAbstractButton*>(QStringLiteral("cmdExcel"))->click();
    // The export asks for its workbook to be opened as a URL. The catcher records that request,
    // and its path is used to read the file back.
    ASSERT_EQ(urls.opened.size(), 1);
    const Sheet sheet = readFirstSheet(urls.opened.last().toLocalFile());
    // The first two cells are joined so that the check holds whichever of them carries the title.
    EXPECT_EQ(sheet.text(0, 0) + sheet.text(0, 1), QStringLiteral("City Clinic (Main Desk)"));
    EXPECT_EQ(sheet.text(1, 0) + sheet.text(1, 1), QStringLiteral("Dr. Rao PROFIT SHARE REPORT FROM 01-06-2025 To 30-06-2025"));
    w->close();
    delete w;
}

TEST_F(DoctorSharingTest, SummaryGroupsEachDoctorsVisitsFoldsAndPrintsThemAll) {
    createDatabase(home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword(), DbKind::Register);
    RegisterDb = Database::open(home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword());
    // A second account with the very same name and no percentage of its own. Only the id can keep
    // its visit out of the first Dr. Rao's group.
    const qint64 twin = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
    db().exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (?, 'Dr. Rao', 55)"), {twin});
    document(QStringLiteral("OPD Entry"), twin, QStringLiteral("Dr. Rao"), QStringLiteral("2025-06-10"), 5, 99);
    // Dr. Sen's 200 of 5 June loses its amount, so his group must show a 0 for it and take nothing
    // from it into his total.
    db().exec(QStringLiteral("UPDATE Voucher SET TotalAmount = NULL WHERE TransactionType = 'OPD Entry' AND VchNo = 4"));
    document(QStringLiteral("OPD Entry"), sen, QStringLiteral("Dr. Sen"), QStringLiteral("2025-06-30"), 6, 150);
    DialogScript dialogs;
    {
        auto* w = Screens::get<frmDoctorCommissionSummary>();
        ScreenDriver d(w);
        ASSERT_TRUE(d.active());
        auto* grid = w->findChild<EditGrid*>(QStringLiteral("Grid"));
        w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(from);
        w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(to);
        EXPECT_EQ(grid->ItemCount(), 0);  // empty until OK
        // Enter walks From, To, OK; Enter on OK fills the grid.
        ASSERT_TRUE(d.focus(QStringLiteral("dtpFromDate")));
        d.press(Qt::Key_Return);
        ASSERT_TRUE(d.waitForFocus(QStringLiteral("dtpToDate")));
        d.press(Qt::Key_Return);
        ASSERT_TRUE(d.waitForFocus(QStringLiteral("cmdOK")));
        qobject_cast<FaceButton*>(d.control(QStringLiteral("cmdOK")))->click();
        auto rowText = [grid](int r) {
            QStringList cells;
            for (int c = 0; c < 9; ++c) cells << grid->CellText(r, c);
            return cells.join(QLatin1Char('|'));
        };
        const QString ten = QStringLiteral("          ");
        // The shares follow each doctor's own percentage, not the fixed rates of SetUp: 33.33 is
        // 10 percent of 333.33 and 30.00 is 20 percent of 150. Only OPD Entry visits appear, so
        // the Patient Entry row and the two bills are missing. Visit rows still hold an open %1
        // for the voucher id, which the loop below fills in.
        const QStringList expected = {
            QStringLiteral("Dr. Rao|%1|||||||").arg(rao),
            ten + QStringLiteral("01-06-2025|%1|2|Patient 2|General|333.33|33.33|Dr. Rao|Details"),
            ten + QStringLiteral("02-06-2025|%1|1|Patient 1|General|300|30.00|Dr. Rao|Details"),
            QStringLiteral("Dr. Rao|%1|||||||").arg(twin),
            ten + QStringLiteral("10-06-2025|%1|5|Patient 5|General|99|0.00|Dr. Rao|Details"),  // no rate: 0.00
            QStringLiteral("Dr. Sen|%1|||||||").arg(sen),
            ten + QStringLiteral("05-06-2025|%1|4|Patient 4|General|0|0.00|Dr. Sen|Details"),  // no amount: 0
            ten + QStringLiteral("30-06-2025|%1|6|Patient 6|General|150|30.00|Dr. Sen|Details"),
        };
        ASSERT_EQ(grid->ItemCount(), expected.size());
        for (int r = 0; r < grid->ItemCount(); ++r) {
            // The id is looked up by the number shown in the grid. The search stays within OPD
            // Entry because number 1 is also used by a Patient Entry.
            QString want = expected[r];
            if (want.contains(QLatin1String("Details")))
                want = want.arg(db().scalar(QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = 'OPD Entry' AND VchNo = ?"),
                                            {grid->CellText(r, 2).toLongLong()})
                                    .toLongLong());
            EXPECT_EQ(rowText(r), want) << "row " << r;
            EXPECT_EQ(grid->RowGroupHeader(r), !want.contains(QLatin1String("Details"))) << "row " << r;
        }
        // The Click signal carries no row, so the current row has to be set before it is emitted.
        // A failed ASSERT in here leaves only the lambda, not the test.
        auto click = [grid](int row) {
            grid->setRow(row);
            ASSERT_EQ(grid->Row(), row);
            emit grid->Click();
        };
        // Gives one sign per row, plus for shown and minus for hidden, so one string compares the
        // folding of the whole grid.
        auto visible = [grid] {
            QString v;
            for (int r = 0; r < grid->ItemCount(); ++r) v += grid->RowVisible(r) ? QLatin1Char('+') : QLatin1Char('-');
            return v;
        };
        // First click only turns the picture; the second folds, the third unfolds; the twin stays open.
        click(0);
        EXPECT_EQ(visible(), QStringLiteral("++++++++"));
        EXPECT_EQ(grid->RowImage(0).toInt(), 2);
        click(0);
        // Rows 1 and 2 are the first Dr. Rao's visits. The twin's visit at row 4 stays in sight
        // although its doctor has the same name, so folding cannot go by name.
        EXPECT_EQ(visible(), QStringLiteral("+--+++++"));
        EXPECT_EQ(grid->RowImage(0).toInt(), 1);
        click(4);  // a visit row changes nothing
        EXPECT_EQ(visible(), QStringLiteral("+--+++++"));
        // Printed while folded: every visit, no doctor row.
        qobject_cast<FaceButton*>(d.control(QStringLiteral("cmdPrint")))->click();
        EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT group_concat(T3 || '/' || T6 || '/' || T7, ';') FROM Printing")).toString(),
                  QStringLiteral("Patient 2/33.33/Dr. Rao;Patient 1/30.00/Dr. Rao;Patient 5/0.00/Dr. Rao;Patient 4/0.00/Dr. Sen;"
                                 "Patient 6/30.00/Dr. Sen"));
        EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT DISTINCT T16 || ' ' || T17 FROM Printing")).toString(),
                  QStringLiteral("DOCTOR PROFIT SUMMARY From : 01-06-2025 To 30-06-2025"));
        {
            // The print totals each doctor apart, as the list holds them: the twin's visit is no part
            // of the first Dr. Rao's total.
            Report report = Report::open(QStringLiteral(VANTREL_SOURCE_DIR "/resources/Reports/DoctorCommission.rpt"));
            // Reads what cmdPrint has just staged in RegisterDb, so it has to come after that
            // print and before anything stages other rows.
            report.readStagedRows(RegisterDb);
            const QString pdf = home.file(QStringLiteral("summary.pdf"));
            report.exportPdf(pdf);
            QProcess text;
            // Needs the pdftotext program on the path; if it cannot be started, the wait returns
            // false and the test stops. The layout option keeps a name and its figures together on
            // a line, and the dash sends the text to standard output.
            text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            ASSERT_TRUE(text.waitForFinished(60000));
            QStringList totals;
            const QRegularExpression total(QStringLiteral("Total of (Dr\\. \\w+)\\s+(\\S+)\\s+(\\S+)"));
            for (auto it = total.globalMatch(QString::fromUtf8(text.readAllStandardOutput())); it.hasNext();) {
                const auto m = it.next();
                totals << m.captured(1) + QLatin1Char(' ') + m.captured(2) + QLatin1Char(' ') + m.captured(3);
            }
            // The first total is 333.33 + 300 with 33.33 + 30.00 as its share. The twin's 99.00
            // has a line of its own, and Dr. Sen's 150.00 takes his visit without an amount as 0.
            EXPECT_EQ(totals, (QStringList{"Dr. Rao 633.33 63.33", "Dr. Rao 99.00 0.00", "Dr. Sen 150.00 30.00"}));
        }
        click(0);
        EXPECT_EQ(visible(), QStringLiteral("++++++++"));
        // A period without visits leaves the grid empty.
        w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(QDate(2025, 5, 1));
        w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(QDate(2025, 5, 31));
        qobject_cast<FaceButton*>(d.control(QStringLiteral("cmdOK")))->click();
        // The doctor rows must go as well, since ItemCount counts them along with the visits.
        EXPECT_EQ(grid->ItemCount(), 0);
    }
    Screens::resetForTests();
    RegisterDb.close();
    expectBooksBalanced(db());
}

} // namespace
