/*
 * Checks how an OPD visit is saved, modified, deleted and staged for its slip. A test fills an
 * OpdVisit, passes it to saveOpdVisit and reads back the Voucher row, its Ledger lines, the
 * Patient row and the TimeLine log, which must all agree; a refused save must leave them
 * untouched. Flags on the visit tell the save whether to hand out slip, OPD and patient numbers
 * itself or to take those given. Several tests open a second connection on the same file to act as
 * another desk, and most end by checking that the books still balance.
 */
#include "Books.h"
#include "OpdFixture.h"
#include "Refusal.h"

#include "books/MasterChecks.h"
#include "opd/OpdVisit.h"
#include "opd/OpdVisitSlip.h"

using namespace vantrel;

namespace {

class OpdVisitTest : public OpdFixture {
protected:
    // Every column of the visit's rows: equal dumps mean untouched rows.
    QString dump(qint64 id) {
        // Rows are read in rowid order so that two dumps of the same data compare equal. A Null
        // and an empty text look alike in the dump, since both become an empty string.
        QString out;
        for (const char* table : {"Voucher", "Ledger"}) {
            // A table name can't be bound as a parameter, so it is put into the text; the id is
            // bound.
            Recordset rs = db().query(QStringLiteral("SELECT * FROM %1 WHERE VoucherID = ? ORDER BY rowid").arg(QLatin1String(table)), {id});
            while (rs.next()) {
                for (int i = 0; i < rs.columnCount(); ++i) out += rs.value(i).toString() + QLatin1Char('|');
                out += QLatin1Char('\n');
            }
        }
        return out;
    }
};

// One way of paying for a visit, with the number of Ledger lines it must give: 2 for income and
// payment, 3 when a discount adds its own line.
struct PostingCase {
    const char* mode;
    const char* discount;
    int lines;
};

TEST_F(OpdVisitTest, SaveWritesTheVisitItsFeeLinesPatientAndActivityRow) {
    // An empty discount and a discount of 0 both leave the discount line out. With 199.5 off the
    // fee of 200, the bank is left with 0.5, so fractions are covered as well.
    const PostingCase cases[] = {{"Cash", "", 2}, {"Cash", "50", 3}, {"HDFC Bank", "0", 2}, {"HDFC Bank", "199.5", 3}};
    for (const PostingCase& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " discount " + c.discount);
        // The tables are emptied for each case because the checks below expect slip number 1, OPD
        // number 1 and patient number 1 every time.
        db().exec(QStringLiteral("DELETE FROM Voucher"));
        db().exec(QStringLiteral("DELETE FROM Ledger"));
        db().exec(QStringLiteral("DELETE FROM Patient"));
        db().exec(QStringLiteral("DELETE FROM TimeLine"));
        OpdVisit v = visit(QStringLiteral("O'Brien"));
        v.paymentMode = QLatin1String(c.mode);
        v.discount = QLatin1String(c.discount);
        v.dob = QDate(1990, 2, 3);
        const SavedVisit s = saveOpdVisit(db(), v, desk());
        const double discount = QString::fromLatin1(c.discount).toDouble();
        // Cash is the account with id 1; the other mode is the bank account the fixture made.
        const qint64 payment = QLatin1String(c.mode) == QLatin1String("Cash") ? 1 : bank;

        Recordset vr = db().query(QStringLiteral("SELECT * FROM Voucher"));
        ASSERT_TRUE(vr.next());
        EXPECT_EQ(vr.integer(QStringLiteral("VoucherID")), s.voucherId);
        EXPECT_EQ(vr.text(QStringLiteral("TransactionType")), QStringLiteral("OPD Entry"));
        EXPECT_EQ(vr.integer(QStringLiteral("VchNo")), 1);
        EXPECT_EQ(vr.integer(QStringLiteral("ON1")), 1);
        EXPECT_EQ(vr.text(QStringLiteral("PatientName")), QStringLiteral("O'Brien"));
        EXPECT_EQ(vr.text(QStringLiteral("SaleTypeName")), QStringLiteral("General"));
        EXPECT_EQ(vr.integer(QStringLiteral("DoctorID")), doctor);
        EXPECT_EQ(vr.integer(QStringLiteral("AccountID")), payment);
        EXPECT_EQ(vr.integer(QStringLiteral("StockID")), 0);
        // BasicAmount keeps the fee before the discount and TotalAmount what is left of it: 200
        // and 150 for a discount of 50.
        EXPECT_EQ(vr.number(QStringLiteral("BasicAmount")), 200);
        EXPECT_EQ(vr.number(QStringLiteral("MarginDiscount")), discount);
        EXPECT_EQ(vr.number(QStringLiteral("TotalAmount")), 200 - discount);
        EXPECT_EQ(vr.date(QStringLiteral("DOB")), QDate(1990, 2, 3));
        EXPECT_EQ(vr.date(QStringLiteral("DueDate")), QDate(2025, 6, 1));
        // The visit row keeps the patient number in SupplierID and the patient ID text in
        // SupplierName. Both read 1 here because no ID prefix is in force.
        EXPECT_EQ(vr.integer(QStringLiteral("SupplierID")), 1);
        EXPECT_EQ(vr.text(QStringLiteral("SupplierName")), QStringLiteral("1"));
        EXPECT_FALSE(vr.next());

        struct Line { qint64 account; const char* dc; double amount1; };
        // The credit is stored as a negative amount, so the lines of a visit add up to zero: with
        // a discount of 50 that is -200 + 150 + 50. The income account gets the full fee, and the
        // discount is a debit of its own.
        std::vector<Line> want = {{income, "C", -200}, {payment, "D", 200 - discount}};
        if (c.lines == 3) want.push_back({kDiscountAccount, "D", discount});
        // Rowid order is the order of writing, so the income line must come first, then the
        // payment, then the discount.
        Recordset l = db().query(QStringLiteral("SELECT * FROM Ledger ORDER BY rowid"));
        for (const Line& w : want) {
            ASSERT_TRUE(l.next());
            EXPECT_EQ(l.integer(QStringLiteral("AccountID")), w.account);
            EXPECT_EQ(l.text(QStringLiteral("DC")), QLatin1String(w.dc));
            EXPECT_EQ(l.number(QStringLiteral("Amount1")), w.amount1);
            EXPECT_EQ(l.text(QStringLiteral("TranType")), QStringLiteral("OPD Entry"));
            EXPECT_EQ(l.text(QStringLiteral("ShortNarration")), QStringLiteral("Pt. Name : O'Brien,Slip No.: 1"));
            EXPECT_EQ(l.text(QStringLiteral("OT5")), QStringLiteral("O'Brien"));
        }
        // A line too many would show up here, for example a discount line of 0.
        EXPECT_FALSE(l.next());

        Recordset p = db().query(QStringLiteral("SELECT * FROM Patient"));
        ASSERT_TRUE(p.next());
        EXPECT_EQ(p.integer(QStringLiteral("PatientID")), 1);
        EXPECT_EQ(p.text(QStringLiteral("PatientName")), QStringLiteral("O'Brien"));
        EXPECT_EQ(p.date(QStringLiteral("DOB")), QDate(1990, 2, 3));
        EXPECT_EQ(p.date(QStringLiteral("EntryDate")), QDate(2025, 6, 1));
        EXPECT_FALSE(p.next());

        Recordset t = db().query(QStringLiteral("SELECT * FROM TimeLine"));
        ASSERT_TRUE(t.next());
        EXPECT_EQ(t.integer(QStringLiteral("VoucherID")), s.voucherId);
        EXPECT_EQ(t.text(QStringLiteral("TransactionType")), QStringLiteral("OPD"));
        EXPECT_EQ(t.text(QStringLiteral("ActionTaken")), QStringLiteral("New"));
        EXPECT_EQ(t.text(QStringLiteral("Description")), QStringLiteral("O'Brien,"));
        // The log holds the fee before any discount: 200 in all four cases, even where the visit's
        // total is 0.5.
        EXPECT_EQ(t.number(QStringLiteral("TotalAmount")), 200);
        EXPECT_FALSE(t.next());
        expectBooksBalanced(db());
    }
}

// Three counters are followed at once. The slip number runs on within a series from day to day,
// the OPD number starts again at 1 for each series on each day, and the patient number runs on
// over all series.
TEST_F(OpdVisitTest, NumbersRunPerSeriesPerDayAndPatientIdsCarryThePrefix) {
    db().exec(QStringLiteral("UPDATE Options SET OT9 = 'P-'"));
    // An UPDATE on an empty Options table changes nothing, so the prefix is inserted when there is
    // no row to carry it.
    if (count(QStringLiteral("SELECT COUNT(*) FROM Options")) == 0) db().exec(QStringLiteral("INSERT INTO Options (OT9) VALUES ('P-')"));
    struct Case { const char* series; QDate date; qint64 vch; qint64 opd; const char* patient; };
    // The fourth case shows the difference: General on 2 June gets slip number 3, following 1 and
    // 2 of the day before, but OPD number 1, while the patient is the fourth overall, P-4.
    const Case cases[] = {
        {"General", {2025, 6, 1}, 1, 1, "P-1"}, {"General", {2025, 6, 1}, 2, 2, "P-2"}, {"Special", {2025, 6, 1}, 1, 1, "P-3"},
        {"General", {2025, 6, 2}, 3, 1, "P-4"}, {"Special", {2025, 6, 2}, 2, 1, "P-5"}, {"General", {2025, 6, 2}, 4, 2, "P-6"},
    };
    for (const Case& c : cases) {
        OpdVisit v = visit();
        v.series = RowPick{0, QLatin1String(c.series)};
        v.date = c.date;
        const SavedVisit s = saveOpdVisit(db(), v, desk());
        EXPECT_EQ(s.vchNo, c.vch) << c.series;
        EXPECT_EQ(s.opdNo, c.opd) << c.series;
        EXPECT_EQ(s.patientId1, QLatin1String(c.patient));
        // ON1 is the column that holds the OPD number.
        EXPECT_EQ(count(QStringLiteral("SELECT ON1 FROM Voucher WHERE VoucherID = ?"), {s.voucherId}), c.opd);
    }
    // A recalled patient keeps the ID and gets no second Patient row.
    OpdVisit again = visit();
    again.takePatientId = false;
    again.patientId = 2;
    again.patientId1 = QStringLiteral("P-2");
    const SavedVisit s = saveOpdVisit(db(), again, desk());
    EXPECT_EQ(s.patientId1, QStringLiteral("P-2"));
    // The six cases made one Patient row each, and the visit of the recalled P-2 must not add a
    // seventh.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Patient")), 6);
    EXPECT_EQ(count(QStringLiteral("SELECT SupplierID FROM Voucher WHERE VoucherID = ?"), {s.voucherId}), 2);
    // Typed numbers are kept as typed.
    OpdVisit typed = visit();
    typed.takeNumbers = false;
    typed.takePatientId = false;
    typed.vchNo = QStringLiteral("007");
    typed.opdNo = QStringLiteral("40");
    typed.patientId1 = QStringLiteral("X-9");
    const SavedVisit t = saveOpdVisit(db(), typed, desk());
    // Slip and OPD numbers are kept as integers, so 007 comes back as 7 and the narration reads
    // Slip No.: 7. The patient ID is text and stays X-9.
    EXPECT_EQ(t.vchNo, 7);
    EXPECT_EQ(t.opdNo, 40);
    EXPECT_EQ(text(QStringLiteral("SELECT ShortNarration FROM Ledger WHERE VoucherID = ? LIMIT 1"), {t.voucherId}),
              QStringLiteral("Pt. Name : Asha,Slip No.: 7"));
    EXPECT_EQ(text(QStringLiteral("SELECT PatientID1 FROM Patient WHERE PatientID = ?"), {t.patientId}), QStringLiteral("X-9"));
    expectBooksBalanced(db());
}

// A modify is a save of a visit that loadOpdVisit filled, so it carries its voucher id. The first
// half makes one that succeeds, the second half one that is refused and must change nothing.
TEST_F(OpdVisitTest, ModifyKeepsTheKeyAndAFailedModifyLeavesTheVisitAsItWas) {
    const SavedVisit s = saveOpdVisit(db(), visit(), desk());
    // The screen's visit doesn't set StockID, so a modify that rewrote the whole row would lose
    // the 77.
    db().exec(QStringLiteral("UPDATE Voucher SET StockID = 77 WHERE VoucherID = ?"), {s.voucherId});
    std::optional<OpdVisit> v = loadOpdVisit(db(), s.voucherId);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->fee, QStringLiteral("200"));
    EXPECT_EQ(v->vchNo, QStringLiteral("1"));
    v->patientName = QStringLiteral("Asha K");
    v->fee = QStringLiteral("300");
    v->discount = QStringLiteral("20");
    v->paymentMode = QStringLiteral("HDFC Bank");
    v->payment = {};  // a mode given as text, with no pick
    const SavedVisit m = saveOpdVisit(db(), *v, desk());
    EXPECT_EQ(m.voucherId, s.voucherId);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
    // The new fee of 300 less the discount of 20.
    EXPECT_EQ(number(QStringLiteral("SELECT TotalAmount FROM Voucher WHERE VoucherID = ?"), {s.voucherId}), 280);
    EXPECT_EQ(count(QStringLiteral("SELECT StockID FROM Voucher WHERE VoucherID = ?"), {s.voucherId}), 77);
    // The two lines of the first save must be replaced and not added to: income, bank and discount
    // make three, where adding would give five.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ?"), {s.voucherId}), 3);
    // Changing the name on a visit doesn't rename the registered patient.
    EXPECT_EQ(text(QStringLiteral("SELECT PatientName FROM Patient")), QStringLiteral("Asha"));
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(ActionTaken) FROM TimeLine")), QStringLiteral("New,Modify"));

    // Taken after the good modify, so it is the state the refused one has to leave behind, in
    // Voucher and Ledger alike.
    const QString before = dump(s.voucherId);
    v->paymentMode = QStringLiteral("Nobody");
    EXPECT_EQ(refusal([&] { saveOpdVisit(db(), *v, desk()); }), QStringLiteral("Select a Payment Mode from the list"));
    EXPECT_EQ(dump(s.voucherId), before);
    // Still New and Modify only: a refused save leaves no line in the log.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TimeLine")), 2);
    expectBooksBalanced(db());
}

TEST_F(OpdVisitTest, BadInputIsRefusedWithItsMessageAndNothingWritten) {
    // Each case starts from a visit that could be saved and spoils it with one change, so the
    // message can come from that change alone. The message is compared word for word.
    struct Case { const char* what; std::function<void(OpdVisit&)> change; QString message; };
    // A comma, a currency word or a line break in the fee refuses it as a whole; reading up to the
    // odd character would quietly save 1 for 1,200 or 1500 for two pasted fees. Turning
    // takeNumbers off makes both the slip and the OPD number required, and a missing one of either
    // gives the same message. Numbers written as 1e25 or in hexadecimal with &H are still read as
    // numbers, and so are refused for their size and not for their form.
    const std::vector<Case> cases = {
        {"empty name", [](OpdVisit& v) { v.patientName.clear(); }, QStringLiteral("Fill Up PatientName")},
        {"empty fee", [](OpdVisit& v) { v.fee.clear(); }, QStringLiteral("Fill Up Charges")},
        {"no OPD number", [](OpdVisit& v) { v.takeNumbers = false; v.vchNo = "3"; }, QStringLiteral("Enter OPD No.")},
        {"no slip number", [](OpdVisit& v) { v.takeNumbers = false; v.opdNo = "3"; }, QStringLiteral("Enter OPD No.")},
        {"blank patient ID", [](OpdVisit& v) { v.takePatientId = false; v.patientId1 = "  "; }, QStringLiteral("Enter Patient ID")},
        {"fee 1,200", [](OpdVisit& v) { v.fee = "1,200"; }, QStringLiteral("Enter Valid Charges")},
        {"fee Rs 200", [](OpdVisit& v) { v.fee = "Rs 200"; }, QStringLiteral("Enter Valid Charges")},
        {"two fees pasted", [](OpdVisit& v) { v.fee = "1500\n300"; }, QStringLiteral("Enter Valid Charges")},
        {"slip number beyond range", [](OpdVisit& v) { v.takeNumbers = false; v.vchNo = "99999999999999999999"; v.opdNo = "3"; },
         QStringLiteral("Vch No. is too large (999999999999999 at most)")},
        {"slip number 1e25", [](OpdVisit& v) { v.takeNumbers = false; v.vchNo = "1e25"; v.opdNo = "3"; },
         QStringLiteral("Vch No. is too large (999999999999999 at most)")},
        {"OPD number beyond range", [](OpdVisit& v) { v.takeNumbers = false; v.vchNo = "3"; v.opdNo = "&H10000000000000064"; },
         QStringLiteral("OPD No. is too large (999999999999999 at most)")},
        {"negative discount", [](OpdVisit& v) { v.discount = "-5"; }, QStringLiteral("Enter Valid Discount")},
        {"500 character name", [](OpdVisit& v) { v.patientName = QString(500, QLatin1Char('a')); }, QStringLiteral("Patient Name is too long (255 characters at most)")},
        {"unknown doctor", [](OpdVisit& v) { v.doctorName = "Dr. Who"; }, QStringLiteral("Select a Doctor from the list")},
        {"unknown series", [](OpdVisit& v) { v.series = RowPick{0, QStringLiteral("Gold")}; }, QStringLiteral("Select a Series from the list")},
        {"unknown payment mode", [](OpdVisit& v) { v.paymentMode = "Card"; }, QStringLiteral("Select a Payment Mode from the list")},
        {"date outside the year", [](OpdVisit& v) { v.date = QDate(2027, 1, 1); }, QStringLiteral("Date 01-01-2027 is outside the financial year")},
    };
    for (const Case& c : cases) {
        OpdVisit v = visit();
        c.change(v);
        EXPECT_EQ(refusal([&] { saveOpdVisit(db(), v, desk()); }), c.message) << c.what;
        // Nothing is saved by any case, so the count must stay at 0 throughout and a single
        // leftover row is noticed at once.
        EXPECT_EQ(rows(), 0) << c.what;
    }
}

// What the desk types is saved as typed: an age as text, a birth date of any day, a discount above
// the fee (the payment line then goes below nothing and the lines still balance).
TEST_F(OpdVisitTest, AgeBirthDateAndADiscountAboveTheFeeAreSavedAsTyped) {
    OpdVisit v = visit();
    v.age = QStringLiteral("2 1/2");
    // Tomorrow is a birth date that can't be right, and it must still not stop the save.
    v.dob = QDate::currentDate().addDays(1);
    // 200 less 250 is -50, the total expected below.
    v.discount = QStringLiteral("250");
    const SavedVisit s = saveOpdVisit(db(), v, desk());
    EXPECT_EQ(text(QStringLiteral("SELECT Age || '|' || TotalAmount FROM Voucher WHERE VoucherID = ?"), {s.voucherId}),
              QStringLiteral("2 1/2|-50.0"));
    // The payment and the discount are both debits; leaving out account 42 gives the payment line.
    // The lines are then -200 for income, -50 for the payment and 250 for the discount, which
    // still add up to zero.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Amount1 FROM Ledger WHERE VoucherID = ? AND DC = 'D' AND AccountID <> 42"), {s.voucherId}), -50);
    expectBooksBalanced(db());
}

TEST_F(OpdVisitTest, RightsGuardSaveModifyAndDelete) {
    // Saved while the rights still allow it, so there is a visit to modify and delete once they
    // are gone.
    const SavedVisit s = saveOpdVisit(db(), visit(), desk());
    rights(QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"));
    const QString refusedText = QStringLiteral("You are not allowed to do this");
    EXPECT_EQ(refusal([&] { saveOpdVisit(db(), visit(), desk()); }), refusedText);
    // Loading isn't refused. The loaded visit carries its voucher id, so the next save is a
    // modify, while the one above was a new visit.
    OpdVisit v = *loadOpdVisit(db(), s.voucherId);
    EXPECT_EQ(refusal([&] { saveOpdVisit(db(), v, desk()); }), refusedText);
    EXPECT_EQ(refusal([&] { deleteOpdVisit(db(), HeldRow::asItStands(s.voucherId), v, desk()); }), refusedText);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
}

TEST_F(OpdVisitTest, DeleteTakesTheVisitAConsultationHoldsTooAndLogsWhatTheScreenShows) {
    const SavedVisit s = saveOpdVisit(db(), visit(), desk());
    // A StockID other than 0 marks a visit a consultation holds; it must not stop the delete.
    db().exec(QStringLiteral("UPDATE Voucher SET StockID = 9 WHERE VoucherID = ?"), {s.voucherId});
    // The question and the log name the visit as the boxes show it at the click.
    OpdVisit shown = *loadOpdVisit(db(), s.voucherId);
    // Changed only in memory and never saved, so the name found in the log can have come only from
    // the visit passed to the delete.
    shown.patientName = QStringLiteral("Asha Typed");
    deleteOpdVisit(db(), HeldRow::asItStands(s.voucherId), shown, desk());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger")), 0);
    // The Patient row outlives the visit, as the patient may have others.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Patient")), 1);
    Recordset t = db().query(QStringLiteral("SELECT * FROM TimeLine WHERE ActionTaken = 'Delete'"));
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.integer(QStringLiteral("VoucherID")), s.voucherId);
    EXPECT_EQ(t.integer(QStringLiteral("VchNo")), 1);
    EXPECT_EQ(t.text(QStringLiteral("Description")), QStringLiteral("Asha Typed,"));
    EXPECT_EQ(t.number(QStringLiteral("TotalAmount")), 200);
    // The visit is gone, so the same delete again must end in a message and not pass as done.
    EXPECT_EQ(refusal([&] { deleteOpdVisit(db(), HeldRow::asItStands(s.voucherId), shown, desk()); }), QStringLiteral("This visit no longer exists"));
    expectBooksBalanced(db());
}

// What the fee and discount boxes hold goes into the books in whole paise, as the boxes show it.
TEST_F(OpdVisitTest, AmountsAreTakenInWholePaiseSoTheLinesBalance) {
    // Each box is rounded to whole paise first, halves going up, and only then is the discount
    // taken off. For 10 less 2.345 that is 10.00 - 2.35 = 7.65. Taking it off first would give
    // 7.655, rounded to 7.66, and 2.35 + 7.66 is 10.01, one paisa more than the income line.
    const struct {
        const char* fee;
        const char* discount;
        double basic, margin, total;
    } cases[] = {
        {"10", "2.345", 10, 2.35, 7.65},
        {"12.345", "", 12.35, 0, 12.35},
        {"0.005", "", 0.01, 0, 0.01},
        {"99999999.99", "0.005", 99999999.99, 0.01, 99999999.98},
        // Digits of other scripts are digits.
        {"५००", "", 500, 0, 500},
        {"5००", "१०", 500, 10, 490},
        {"５００", "", 500, 0, 500},
        {"٥٠٠", "٥", 500, 5, 495},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fee) + " less " + c.discount);
        // The digits of other scripts are stored in UTF-8, so fromUtf8 is needed; read as Latin-1
        // they would turn into other characters.
        OpdVisit v = visit(QStringLiteral("Paise"), QString::fromUtf8(c.fee));
        v.discount = QString::fromUtf8(c.discount);
        const SavedVisit s = saveOpdVisit(db(), v, desk());
        EXPECT_EQ(number(QStringLiteral("SELECT BasicAmount FROM Voucher WHERE VoucherID = ?"), {s.voucherId}), c.basic);
        EXPECT_EQ(number(QStringLiteral("SELECT MarginDiscount FROM Voucher WHERE VoucherID = ?"), {s.voucherId}), c.margin);
        EXPECT_EQ(number(QStringLiteral("SELECT TotalAmount FROM Voucher WHERE VoucherID = ?"), {s.voucherId}), c.total);
    }
    // A fee too large to be a number is refused, not saved as an endless amount.
    const qint64 before = rows();
    // A 1 with 309 zeros is beyond the largest double, about 1.8e308, and would become infinity.
    // The message names the limit for an amount.
    EXPECT_EQ(refusal([&] { saveOpdVisit(db(), visit(QStringLiteral("Huge"), QStringLiteral("1") + QString(309, QLatin1Char('0'))), desk()); }),
              QStringLiteral("Charges is too large (999999999999.99 at most)"));
    // The visits of the cases above are still there, so the count is compared with the one taken
    // before and not with 0.
    EXPECT_EQ(rows(), before);
    expectBooksBalanced(db());
}

// Here takePatientId is off and no patient 500 exists yet, so the save must register a new patient
// under exactly this number and ID instead of taking the next free number.
TEST_F(OpdVisitTest, APatientNumberSetByHandIsTheOneSaved) {
    OpdVisit v = visit(QStringLiteral("Hand Set"));
    v.takePatientId = false;  // the box no longer holds the proposal
    v.patientId = 500;
    v.patientId1 = QStringLiteral("P-7");
    const SavedVisit s = saveOpdVisit(db(), v, desk());
    EXPECT_EQ(s.patientId, 500);
    // The visit and the Patient row must carry the same number, or the visit could not be traced
    // to its patient.
    EXPECT_EQ(count(QStringLiteral("SELECT SupplierID FROM Voucher WHERE VoucherID = ?"), {s.voucherId}), 500);
    EXPECT_EQ(text(QStringLiteral("SELECT PatientID1 FROM Patient WHERE PatientID = 500")), QStringLiteral("P-7"));
    expectBooksBalanced(db());
}

// The slip's staged number texts are the numbers' own texts; the patient number is the box's text as
// it reads; the doctor's degree and telephone come from the account the screen's doctor id names.
TEST_F(OpdVisitTest, TheSlipStagesTheScreensNumbersAndTheDoctorOfItsId) {
    db().exec(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Sunrise Clinic')"));  // the slip's header
    // Dr. Sen is the doctor with a degree and a telephone to find; MS and 98220 must come out in
    // T34 and T35.
    const qint64 sen = saveDoctor(db(), HeldRow(), DoctorEntry{QStringLiteral("Dr. Sen"), QStringLiteral("MS"), {}, {}, {}, {}, QStringLiteral("98220"), {}});
    struct Case {
        const char* what;
        const char* fee;
        const char* discount;
        const char* patientNo;
        // 0 means no doctor id and -1 picks Dr. Sen, whose id is known only once he is saved.
        qint64 doctorId;
        const char* row;  // T17|T18|T50|N5|T12|T34|T35
    };
    // T17 and T18 both show the fee, T50 the discount, N5 what is left, and T12 the patient
    // number. Empty amounts are staged as 0, but an empty patient number stays empty, so that it
    // can be told from a typed 0.
    const Case cases[] = {
        {"whole numbers", "250", "50", "7", 0, "250|250|50|200|7||"},
        {"paise", "250.5", "", "", 0, "250.5|250.5|0|250.5|||"},
        {"nothing typed", "", "", "", 0, "0|0|0|0|||"},
        {"a discount above the fee", "100", "150", "3", 0, "100|100|150|-50|3||"},
        {"a patient number with leading zeros", "100", "", "0012", 0, "100|100|0|100|0012||"},
        {"patient number 0", "100", "", "0", 0, "100|100|0|100|0||"},
        {"the doctor of the id, whatever the name says", "200", "", "1", -1, "200|200|0|200|1|MS|98220"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpdVisit v = visit(QStringLiteral("Asha"), QLatin1String(c.fee));
        v.discount = QLatin1String(c.discount);
        // The number read from 0012 is 12, while the text keeps its zeros. The slip must show the
        // text, so staging the number would fail that case.
        v.patientId = qint64(Val(QLatin1String(c.patientNo)));
        v.patientNoText = QLatin1String(c.patientNo);
        v.doctor.id = c.doctorId < 0 ? sen : c.doctorId;
        // The row is made from the visit as the screen holds it; nothing is saved first.
        const QVariantMap row = opdSlipRow(db(), v, QStringLiteral("desk"));
        QStringList got;
        // A column missing from the map would give an empty text here, the same as a column staged
        // empty.
        for (const char* column : {"T17", "T18", "T50", "N5", "T12", "T34", "T35"}) got << row.value(QLatin1String(column)).toString();
        EXPECT_EQ(got.join(QLatin1Char('|')), QLatin1String(c.row));
    }
}

// A series renamed onto another's name in an older file (letter case apart): the visit takes the one
// spelt as typed, its id and the income account it credits, never the one stored last.
TEST_F(OpdVisitTest, OfTwoSeriesOfOneNameTheVisitTakesTheOneSpeltAsTyped) {
    // The account comes first because the series below names it as its income account. Having an
    // account other than the fixture's lets the credit line show which series was taken.
    incomeAccount(QStringLiteral("Lab Income"));
    const qint64 later = saveSeries(db(), HeldRow(), SeriesEntry{QStringLiteral("Late"), RowPick{0, QStringLiteral("Lab Income")}, QStringLiteral("350"), true, false});
    // The series is saved under another name and then renamed by SQL, which gets round the
    // master's check for twin names.
    db().exec(QStringLiteral("UPDATE SaleType SET SaleTypeName = 'general' WHERE SaleTypeID = ?"), {later});
    // COLLATE BINARY compares letter by letter with case, so this finds General and not the
    // renamed general, whatever collation the column has.
    const qint64 spelt = number(QStringLiteral("SELECT SaleTypeID FROM SaleType WHERE SaleTypeName = 'General' COLLATE BINARY"));
    // If both ids were the same, the checks below would prove nothing.
    ASSERT_NE(spelt, later);
    const SavedVisit s = saveOpdVisit(db(), visit(), desk());
    EXPECT_EQ(number(QStringLiteral("SELECT SaleTypeID FROM Voucher WHERE VoucherID = ?"), {s.voucherId}), spelt);
    // Had the renamed series been taken, the credit would be on Lab Income.
    EXPECT_EQ(number(QStringLiteral("SELECT AccountID FROM Ledger WHERE VoucherID = ? AND DC = 'C'"), {s.voucherId}), income);
    expectBooksBalanced(db());
}

// Another desk (a second connection on the file) has saved a visit. A number typed at this desk that
// the other visit holds in its series (the OPD number: on its day) is refused in words, naming its
// box, and nothing is written; a modify keeps its own numbers.
TEST_F(OpdVisitTest, ATypedNumberAnotherVisitOfTheSeriesHoldsIsRefusedAtTheSave) {
    Database other = Database::open(db().path(), QStringLiteral("k"));
    OpdVisit theirs = visit(QStringLiteral("Other Desk"));
    theirs.takeNumbers = false;
    // The other desk holds slip number 5 in General and OPD number 5 on the day of the visit, 1
    // June.
    theirs.vchNo = theirs.opdNo = QStringLiteral("5");
    const SavedVisit held = saveOpdVisit(other, theirs, desk());
    // A case with an empty refusal must be saved. The focus is the name of the box the refusal
    // points to.
    struct Case {
        const char* what;
        const char* series;
        QDate date;
        const char* vchNo;
        const char* opdNo;
        QString refusal;
        const char* focus;
    };
    // The order matters, as accepted visits stay for the cases after them. Typed 05 is the number
    // 5, and the message says 5. Slip number 9 is free in the third case because the refused cases
    // wrote nothing, so only the OPD number can clash there. The last case puts slip number 10
    // into General, which the modify further down runs into.
    const Case cases[] = {
        {"the slip number of the series", "General", {2025, 6, 1}, "5", "9", QStringLiteral("Vch No. 5 is already used in the series General"), "txtVchNo"},
        {"the slip number typed with a zero", "General", {2025, 6, 1}, "05", "9", QStringLiteral("Vch No. 5 is already used in the series General"), "txtVchNo"},
        {"the OPD number of the day", "General", {2025, 6, 1}, "9", "5", QStringLiteral("OPD No. 5 is already used on 01-06-2025"), "txtOPDNo"},
        {"both in another series", "Special", {2025, 6, 1}, "5", "5", {}, ""},
        {"the OPD number on another day", "General", {2025, 6, 2}, "10", "5", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpdVisit v = visit(QStringLiteral("This Desk"));
        v.takeNumbers = false;
        v.series = RowPick{0, QLatin1String(c.series)};
        v.date = c.date;
        v.vchNo = QLatin1String(c.vchNo);
        v.opdNo = QLatin1String(c.opdNo);
        const qint64 before = rows();
        QString focus;
        // Caught here and not through refusal(), because the box name is needed besides the text.
        // If a save that should be refused goes through, focus stays empty and the comparison
        // below fails; if a save that should go through is refused, its text doesn't match the
        // empty one.
        try {
            saveOpdVisit(db(), v, desk());
        } catch (const Refused& r) {
            EXPECT_EQ(r.text(), c.refusal);
            focus = r.focus();
        }
        EXPECT_EQ(focus, QLatin1String(c.focus));
        if (!c.refusal.isEmpty()) EXPECT_EQ(rows(), before);
    }
    // Reopened, the other desk's visit keeps its numbers; changed to a slip number another visit
    // holds, it is refused.
    OpdVisit reopened = *loadOpdVisit(db(), held.voucherId);
    reopened.fee = QStringLiteral("250");
    EXPECT_EQ(refusal([&] { saveOpdVisit(db(), reopened, desk()); }), QString());
    // Loaded afresh, so the slip number is the one change against what is now stored.
    reopened = *loadOpdVisit(db(), held.voucherId);
    reopened.vchNo = QStringLiteral("10");
    EXPECT_EQ(refusal([&] { saveOpdVisit(db(), reopened, desk()); }), QStringLiteral("Vch No. 10 is already used in the series General"));
    // Looks over the whole table: no slip number twice in a series, and in the next line no OPD
    // number twice in a series on one day.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM Voucher GROUP BY SaleTypeName, VchNo HAVING COUNT(*) > 1)")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM Voucher GROUP BY SaleTypeName, EntryDate, ON1 HAVING COUNT(*) > 1)")), 0);
    expectBooksBalanced(db());
}

// This desk proposed patient P-1; another desk (a second connection) has since registered its own
// new patient under it. The number box still holding the proposal takes the next number; a number
// or ID typed names a patient only as that patient's own, else the save is refused in words.
TEST_F(OpdVisitTest, APatientNumberIsNeverGivenToASecondPerson) {
    db().exec(QStringLiteral("UPDATE Options SET OT9 = 'P-'"));
    if (count(QStringLiteral("SELECT COUNT(*) FROM Options")) == 0) db().exec(QStringLiteral("INSERT INTO Options (OT9) VALUES ('P-')"));
    // Asked for before the other desk saves, so the proposal is out of date by the time this desk
    // uses it.
    const qint64 proposed = nextPatientId(db());
    Database other = Database::open(db().path(), QStringLiteral("k"));
    // The other desk has taken number 1, the very number held in proposed.
    ASSERT_EQ(saveOpdVisit(other, visit(QStringLiteral("Other Desk")), desk()).patientId1, QStringLiteral("P-1"));
    struct Case {
        const char* what;
        // Each tells whether that box, the number or the ID text, still holds what the screen
        // proposed; if so, the save may replace it.
        bool takeNo, takeText;
        qint64 patientId;
        const char* patientId1;
        QString refusal;
        const char* saved;  // PatientID/PatientID1 of the visit
    };
    // In the first case the proposed number 1 is taken by now, so the visit gets 2 and keeps the
    // typed C-77. In the second the number 500 is fixed and the ID follows it as P-500. The fourth
    // needs the first to have registered C-77, and finds it though typed c-77, so IDs are compared
    // without regard to case. The last names patient 1 by his own ID and is let through, the ID
    // saved as typed.
    const Case cases[] = {
        {"a card ID typed over the proposed ID", true, false, proposed, "C-77", {}, "2/C-77"},
        {"a number set by hand, the ID left as proposed", false, true, 500, "P-1", {}, "500/P-500"},
        {"a registered number with another ID", false, false, 1, "C-78", QStringLiteral("Patient No. 1 is already used by Patient ID P-1"), ""},
        {"an ID another patient holds, under a new number", false, false, 600, "c-77",
         QStringLiteral("Patient ID c-77 is already used by Patient No. 2"), ""},
        {"a recalled patient", false, false, 1, "p-1", {}, "1/p-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpdVisit v = visit(QLatin1String(c.what));
        v.takePatientId = false;
        v.takePatientNo = c.takeNo;
        v.takePatientIdText = c.takeText;
        v.patientId = c.patientId;
        v.patientId1 = QLatin1String(c.patientId1);
        const qint64 before = rows();
        // Declared outside the lambda so that the saved ids are still at hand after refusal()
        // returns.
        SavedVisit s;
        EXPECT_EQ(refusal([&] { s = saveOpdVisit(db(), v, desk()); }), c.refusal);
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(rows(), before);
            // A refused case has no voucher to look up.
            continue;
        }
        EXPECT_EQ(text(QStringLiteral("SELECT SupplierID || '/' || SupplierName FROM Voucher WHERE VoucherID = ?"), {s.voucherId}),
                  QLatin1String(c.saved));
    }
    // One row a person: the other desk's patient is still his own, the card holder has his.
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(PatientID || '/' || PatientID1 || '/' || PatientName, ', ') FROM"
                                  " (SELECT * FROM Patient ORDER BY PatientID)")),
              QStringLiteral("1/P-1/Other Desk, 2/C-77/a card ID typed over the proposed ID, 500/P-500/a number set by hand, the ID left as proposed"));
    expectBooksBalanced(db());
}

} // namespace

// Another desk renames the visit's doctor and makes a new doctor of his old name: the visit, reopened
// and saved as it shows, stays with its own doctor; a doctor picked anew is the one of that name.
TEST_F(OpdVisitTest, AReopenedVisitKeepsItsDoctorThroughARenameAndANamesake) {
    // Two visits of the same doctor: the first is saved unchanged and then with a retyped name,
    // the second gets its doctor by id.
    const SavedVisit s = saveOpdVisit(db(), visit(), desk());
    const SavedVisit other = saveOpdVisit(db(), visit(QStringLiteral("Meena")), desk());
    db().exec(QStringLiteral("UPDATE Account SET AccountName = 'Dr. Rao Kulkarni' WHERE AccountID = ?"), {doctor});
    const qint64 namesake = saveDoctor(db(), HeldRow(), DoctorEntry{QStringLiteral("Dr. Rao"), {}, {}, {}, {}, {}, {}, {}});
    OpdVisit again = *loadOpdVisit(db(), s.voucherId);
    // The visit still shows the name it was saved with, which by now belongs to another doctor.
    // Looking that name up at the save would move the visit to the namesake.
    ASSERT_EQ(again.doctorName, QStringLiteral("Dr. Rao"));
    saveOpdVisit(db(), again, desk());
    EXPECT_EQ(number(QStringLiteral("SELECT DoctorID FROM Voucher WHERE VoucherID = ?"), {s.voucherId}), doctor);
    OpdVisit moved = *loadOpdVisit(db(), s.voucherId);
    // Differs from the saved name only in case, yet counts as a name typed anew: it is looked up
    // and finds the doctor now called Dr. Rao.
    moved.doctorName = QStringLiteral("DR. RAO");
    saveOpdVisit(db(), moved, desk());
    EXPECT_EQ(number(QStringLiteral("SELECT DoctorID FROM Voucher WHERE VoucherID = ?"), {s.voucherId}), namesake);
    // Picked from the list, whose box then shows the name the visit saved, the namesake is taken too.
    OpdVisit picked = *loadOpdVisit(db(), other.voucherId);
    ASSERT_EQ(picked.doctor.id, doctor);
    ASSERT_EQ(picked.doctorName, QStringLiteral("Dr. Rao"));
    // The name is the same before and after, so the changed id is the only sign that another
    // doctor was picked. A save that compared names alone would miss it.
    picked.doctor.id = namesake;
    saveOpdVisit(db(), picked, desk());
    EXPECT_EQ(number(QStringLiteral("SELECT DoctorID FROM Voucher WHERE VoucherID = ?"), {other.voucherId}), namesake);
    expectBooksBalanced(db());
}

// An older file's twin series "General" and "GENERAL" (made before the series master refused twins),
// and twin doctors "Dr. Rao" and "DR. RAO": each series numbers its own visits, by its id, and a visit
// takes the series and the doctor spelt as it names them.
TEST_F(OpdVisitTest, TwinSeriesNumberTheirVisitsApart) {
    const qint64 twin = db().nextNumber(QStringLiteral("SaleType"), QStringLiteral("SaleTypeID"));
    // Copies the account and the other settings of General, so the two series differ only in id
    // and spelling. It is inserted by SQL because the series master refuses twins.
    db().exec(QStringLiteral("INSERT INTO SaleType (SaleTypeID, SaleTypeName, AccountID, AccountName, OT1, ON1)"
                             " SELECT ?, 'GENERAL', AccountID, AccountName, OT1, ON1 FROM SaleType WHERE SaleTypeName = 'General'"),
              {twin});
    const qint64 twinDoctor = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
    account(twinDoctor, QStringLiteral("DR. RAO"), 55, 0, QStringLiteral("C"), 0);
    // These go to General, so its next slip number is 4 while the twin, still without visits,
    // starts at 1.
    for (int i = 0; i < 3; ++i) saveOpdVisit(db(), visit(), desk());
    EXPECT_EQ(nextOpdSlipNo(db(), {0, QStringLiteral("General")}), 4);
    EXPECT_EQ(nextOpdSlipNo(db(), {0, QStringLiteral("GENERAL")}), 1);
    EXPECT_EQ(nextOpdNo(db(), QDate(2025, 6, 1), {0, QStringLiteral("GENERAL")}), 1);

    OpdVisit v = visit(QStringLiteral("Meena"));
    v.series = RowPick{0, QStringLiteral("GENERAL")};
    v.doctorName = QStringLiteral("DR. RAO");
    v.takeNumbers = false;
    v.vchNo = QStringLiteral("2");  // a number "General" holds is the twin's to give too
    v.opdNo = QStringLiteral("2");
    const SavedVisit s = saveOpdVisit(db(), v, desk());
    // The columns are read by position below, in the order of this SELECT.
    Recordset r = db().query(QStringLiteral("SELECT SaleTypeID, VchNo, ON1, DoctorID FROM Voucher WHERE VoucherID = ?"), {s.voucherId});
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.integer(0), twin);
    EXPECT_EQ(r.integer(1), 2);
    EXPECT_EQ(r.integer(2), 2);
    EXPECT_EQ(r.integer(3), twinDoctor);
    // Within its own series a number held is still refused.
    v.patientName = QStringLiteral("Kiran");
    // The same numbers again under another patient name: slip number 2 is now held in GENERAL
    // itself, and the message names the series in its own spelling.
    EXPECT_EQ(refusal([&] { saveOpdVisit(db(), v, desk()); }), QStringLiteral("Vch No. 2 is already used in the series GENERAL"));
    // The twin's visit must not move General's counter, and the refused save must not use up a
    // number: GENERAL holds only slip number 2, so 3 comes next.
    EXPECT_EQ(nextOpdSlipNo(db(), {0, QStringLiteral("General")}), 4);
    EXPECT_EQ(nextOpdSlipNo(db(), {0, QStringLiteral("GENERAL")}), 3);
    expectBooksBalanced(db());
}
