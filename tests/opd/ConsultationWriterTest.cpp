// The consultation writer and deleter: postings over every way of paying, refusals that leave nothing
// written, and the StockID link between a consultation and its OPD visit.
#include "ConsultationFixture.h"
#include "Refusal.h"

#include "opd/ConsultationAttachments.h"
#include "opd/ConsultationPrescription.h"
#include "opd/ConsultationRegister.h"
#include "opd/ConsultationVisits.h"
#include "opd/OpdVisit.h"

#include <QFile>
#include <QImage>

#include <map>
#include <tuple>

using namespace vantrel;

namespace {

// Signed posting per account of one voucher.
std::map<qint64, double> postings(Database& db, qint64 voucherId) {
    // Lines on the same account are added together, so the map tells what an account received but
    // not in how many lines; callers count the lines separately. The sums are rounded because the
    // maps are later compared for exact equality. An account whose lines add up to 0 still has its
    // entry, as the lab account does when its service is charged at nothing.
    std::map<qint64, double> out;
    Recordset rs = db.query(QStringLiteral("SELECT AccountID, SUM(Amount1) AS A FROM Ledger WHERE VoucherID = ? GROUP BY AccountID"),
                            {voucherId});
    while (rs.next()) out[rs.integer(QStringLiteral("AccountID"))] = money::round(rs.number(QStringLiteral("A")));
    return out;
}

} // namespace

// The tests build a Consultation in memory, pass it to saveConsultation, and then check the stored
// rows by SQL or through loadConsultation. A save without a HeldRow writes a new consultation, and
// one with a HeldRow updates that consultation under its old id. A visit is linked through its
// StockID, which stockOf reads: it holds the consultation's id, or 0 while the visit is pending.
class ConsultationWriterTest : public ConsultationFixture {};

// The balance is the charges less the discount less the five payments. A positive balance is added
// to the credit account, and a negative one is taken off the cash line as change. With 150 charged
// and 200 paid in cash, the balance is -50 and the cash account gets 150. In each case the signed
// amounts of the accounts must add up to 0.
TEST_F(ConsultationWriterTest, PostsEverySplitBalanced) {
    const ServiceLine consult{0, QStringLiteral("Consultation"), 100};
    const ServiceLine dressing{0, QStringLiteral("dressing"), 30};  // letter case ignored
    const ServiceLine blood{0, QStringLiteral("Blood Test"), 50};
    // The expected amounts are summed per account while lines counts Ledger rows, and the two can
    // differ. A card part of 50 and a cheque of 60 both go to the bank account, giving one sum of
    // 110 but two rows. Services that share an income account are merged into one row.
    struct Case {
        const char* name;
        std::vector<ServiceLine> services;
        PaymentSplit split;
        double discount;
        double balance;                             // ON20 stored
        std::map<QString, double> expected;         // account -> signed amount
        int lines;
    };
    // An account is named only where its amount is above zero, so a negative card amount arrives
    // without one. The credit account has a flag of its own, because a positive balance needs that
    // account even when the credit amount is 0. The wallet's name is typed in small letters to
    // show that accounts, too, are found whatever the letter case.
    auto split = [](double cash, double card = 0, double wallet = 0, double cheque = 0, double credit = 0, bool creditAcc = false) {
        PaymentSplit s;
        s.cash = cash;
        s.card = card;
        s.cardAccount = RowPick{0, card > 0 ? QStringLiteral("City Bank") : QString()};
        s.eWallet = wallet;
        s.eWalletAccount = RowPick{0, wallet > 0 ? QStringLiteral("wallet pay") : QString()};
        s.cheque = cheque;
        s.bankAccount = RowPick{0, cheque > 0 ? QStringLiteral("City Bank") : QString()};
        s.credit = credit;
        s.creditAccount = RowPick{0, creditAcc ? QStringLiteral("Ravi Traders") : QString()};
        return s;
    };
    // The case with everything in it traces the rule through: services of 100, 30 and 50 make 180,
    // less 18 discount and 150 paid leaves 12. The debtor gets the 40 credit and that 12 in one
    // line of 52. In the last case, the card part of -50 has no account to stand on, so it comes
    // off the cash: 150 becomes 100.
    const std::vector<Case> cases = {
        {"cash, balance 0", {consult, blood}, split(150), 0, 0, {{"cash", 150}, {"consult", -100}, {"lab", -50}}, 3},
        {"card, e-wallet, bank", {consult, blood}, split(0, 50, 40, 60), 0, 0,
         {{"bank", 110}, {"wallet", 40}, {"consult", -100}, {"lab", -50}}, 5},
        {"discount", {consult, blood}, split(135), 15, 0, {{"cash", 135}, {"discount", 15}, {"consult", -100}, {"lab", -50}}, 4},
        {"credit amount", {consult, blood}, split(100, 0, 0, 0, 50, true), 0, 0,
         {{"cash", 100}, {"debtor", 50}, {"consult", -100}, {"lab", -50}}, 4},
        {"positive balance to the credit account", {consult, blood}, split(120, 0, 0, 0, 0, true), 0, 30,
         {{"cash", 120}, {"debtor", 30}, {"consult", -100}, {"lab", -50}}, 4},
        {"change given back", {consult, blood}, split(200), 0, -50, {{"cash", 150}, {"consult", -100}, {"lab", -50}}, 3},
        {"change with a card part", {consult, blood}, split(100, 60), 0, -10,
         {{"cash", 90}, {"bank", 60}, {"consult", -100}, {"lab", -50}}, 4},
        {"one income account for two services", {consult, dressing}, split(130), 0, 0, {{"cash", 130}, {"consult", -130}}, 2},
        {"a service at nothing beside a charged one", {consult, {0, QStringLiteral("Blood Test"), 0}}, split(100), 0, 0,
         {{"cash", 100}, {"consult", -100}, {"lab", 0}}, 3},
        {"all of it", {consult, dressing, blood}, split(50, 20, 20, 20, 40, true), 18, 12,
         {{"cash", 50}, {"bank", 40}, {"wallet", 20}, {"debtor", 52}, {"discount", 18}, {"consult", -130}, {"lab", -50}}, 8},
        // Nothing typed is refused: change beyond the cash received is paid out of the till, and a
        // negative amount stands on the other side of its account.
        {"card above the bill", {consult}, split(0, 110), 0, -10, {{"cash", -10}, {"bank", 110}, {"consult", -100}}, 3},
        {"credit above the bill", {consult}, split(0, 0, 0, 0, 130, true), 0, -30, {{"cash", -30}, {"debtor", 130}, {"consult", -100}}, 3},
        {"discount above the charges", {consult}, split(0), 150, -50, {{"cash", -50}, {"discount", 150}, {"consult", -100}}, 3},
        {"a negative discount", {consult}, split(120), -20, 0, {{"cash", 120}, {"discount", -20}, {"consult", -100}}, 3},
        {"a negative service", {consult, {0, QStringLiteral("Blood Test"), -40}}, split(60), 0, 0,
         {{"cash", 60}, {"consult", -100}, {"lab", 40}}, 3},
        {"a negative cash amount", {consult}, split(-20, 120), 0, 0, {{"cash", -20}, {"bank", 120}, {"consult", -100}}, 3},
        {"a negative card amount without its account", {consult}, split(150, -50), 0, 0, {{"cash", 100}, {"consult", -100}}, 2},
    };
    // Cash and discount stand under the fixed account numbers 1 and 42; the other numbers come
    // from the fixture. The lookup below uses at(), so a misspelt account name in a case throws
    // instead of quietly counting as account 0.
    const std::map<QString, qint64> ids{{"cash", 1}, {"discount", 42}, {"bank", bank}, {"wallet", wallet},
                                        {"debtor", debtor}, {"consult", consultIncome}, {"lab", labIncome}};
    // Each case takes a visit of its own, since a visit already held by another consultation would
    // be refused. The vouchers of earlier cases stay in the database, so the balance check after
    // the loop covers them together.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const qint64 v = visit(QStringLiteral("Asha"), 1);
        const qint64 id = saveConsultation(db(), consultation(v, k.services, k.split, k.discount));
        std::map<qint64, double> want;
        for (const auto& [name, amount] : k.expected) want[ids.at(name)] += amount;
        EXPECT_EQ(postings(db(), id), want);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ?"), {id}), k.lines);
        // ON20 and ON14 keep the figures of the charges panel, not those posted. When 200 is paid
        // on a bill of 150, ON14 holds 200 and ON20 holds -50, while the Ledger's cash line is
        // 150. Deriving either column from the Ledger would lose the change given.
        EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT ON20 FROM Voucher WHERE VoucherID = ?"), {id}), k.balance);
        EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT ON14 FROM Voucher WHERE VoucherID = ?"), {id}), k.split.cash);
        EXPECT_EQ(stockOf(v), id);
    }
    expectBooksBalanced(db());
}

// One consultation is saved with something in each part, then checked twice: first column by
// column in the tables, then through loadConsultation. The column checks matter on their own,
// because a writer and a reader that agreed on a wrong column would still pass the round trip.
TEST_F(ConsultationWriterTest, StoresTheLayoutAndReadsItBack) {
    const qint64 v = visit(QStringLiteral("Asha"), 7);
    Consultation c = consultation(v, {{0, QStringLiteral("Consultation"), 100}}, {}, 0);
    c.charges.split.cash = 100;
    c.vitals = {QStringLiteral("130/85"), QStringLiteral("72"), {}, QStringLiteral("60"), {}};
    c.nextVisit = QDate(2025, 6, 12);
    // The name differs from the master in letter case only, so the line must find the medicine's
    // ID and company and still keep the typed spelling. The total of 6 agrees with the doses and
    // days, (0.5 + 0 + 1) x 4. Days are stored in Cases, the total in OurPrice and the morning
    // dose in ON2.
    c.prescription.push_back(prescriptionLine(0, QStringLiteral("paracetamol 500"), QStringLiteral("0.5"), QStringLiteral("0"),
                                              QStringLiteral("1"), {}, QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("after food")));
    // The middle attachment has a path but no title, and it is expected to be left out.
    c.attachments = {{0, QStringLiteral("X-ray"), QStringLiteral("/tmp/x.png")}, {1, {}, QStringLiteral("/tmp/y.png")},
                     {2, QStringLiteral("Report"), QStringLiteral("/tmp/r.pdf")}};
    const qint64 id = saveConsultation(db(), c);

    EXPECT_EQ(text(QStringLiteral("SELECT PatientName || '|' || OT1 || '|' || FatherName || '|' || city || '|' || DoctorName"
                                  " FROM Voucher WHERE VoucherID = ?"), {id}),
              QStringLiteral("Asha|Mr.|Mohan|Pune|Dr. Rao"));
    EXPECT_EQ(text(QStringLiteral("SELECT OT3 FROM Voucher WHERE VoucherID = ?"), {id}), QStringLiteral("130/85"));
    EXPECT_EQ(text(QStringLiteral("SELECT ShortNarration FROM Ledger WHERE VoucherID = ? LIMIT 1"), {id}),
              QStringLiteral("Bill No. = 1 Value: 100"));
    // The medicine is stored under the ID of its name, with its company, and with its name as the
    // list held it (not the master's "Paracetamol 500").
    EXPECT_EQ(text(QStringLiteral("SELECT ItemName || '|' || ItemCompanyName || '|' || Specification || '|' || Cases || '|' ||"
                                  " OurPrice || '|' || ON2 FROM Inventory WHERE VoucherID = ?"), {id}),
              QStringLiteral("paracetamol 500|Acme Pharma|0.5-0-1-0|4.0|6.0|0.5"));
    EXPECT_EQ(text(QStringLiteral("SELECT ItemID FROM Inventory WHERE VoucherID = ?"), {id}),
              text(QStringLiteral("SELECT ItemID FROM Items WHERE ItemName = 'Paracetamol 500'")));
    // ON1 holds the place of each attachment. Places 0 and 2 are stored as they were given: the
    // gap left by the untitled one is not closed up, and that is also why two attachments come
    // back below instead of three.
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(ON1) FROM Barcode WHERE ItemID = ? AND OT2 = 'Patient Entry'"), {id}),
              QStringLiteral("0.0,2.0"));

    // The loader returns an optional, so the ASSERT has to come before the value is used. The
    // prescription and the services are compared by count only here; their contents are checked in
    // the tests that follow.
    const auto back = loadConsultation(db(), id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->c.visitId, v);
    EXPECT_EQ(back->c.visitLine, c.visitLine);
    EXPECT_EQ(back->c.prescription.size(), 1u);
    EXPECT_EQ(back->c.charges.services.size(), 1u);
    EXPECT_EQ(back->c.attachments.size(), 2u);
    EXPECT_EQ(back->c.nextVisit, QDate(2025, 6, 12));
    EXPECT_DOUBLE_EQ(back->totals.total, 100);
    expectBooksBalanced(db());
}

// Reading back takes what the masters hold now: the credit account by its number, the medicine's
// type and company from its master row (empty once it is gone), and a service line's Price.
TEST_F(ConsultationWriterTest, ReadsBackWhatTheMastersHoldNow) {
    // The masters are changed only after the save, so a value read from the stored lines and one
    // read from the master now differ and the checks can tell them apart.
    const qint64 v = visit(QStringLiteral("Asha"), 7);
    PaymentSplit split;
    split.credit = 100;
    split.creditAccount = RowPick{0, QStringLiteral("Ravi Traders")};
    Consultation c = consultation(v, {{0, QStringLiteral("Consultation"), 100}}, split);
    for (const char* name : {"Paracetamol 500", "Vitamin C"})
        c.prescription.push_back(prescriptionLine(0, QString::fromLatin1(name), QStringLiteral("1"), {}, {}, {}, QStringLiteral("2"), {}, {}));
    const qint64 id = saveConsultation(db(), c);
    db().exec(QStringLiteral("UPDATE Account SET AccountName = 'Ravi Traders & Sons' WHERE AccountID = ?"), {debtor});
    db().exec(QStringLiteral("UPDATE Items SET UnitName = 'Syrup', ItemCompanyName = 'Beta Labs' WHERE ItemName = 'Paracetamol 500'"));
    // With the master row gone, the line must still come back with its name and dosage, which it
    // stores itself, while type and company turn empty. A loader that dropped lines without a
    // master row would lose a prescribed medicine here.
    db().exec(QStringLiteral("DELETE FROM Items WHERE ItemName = 'Vitamin C'"));
    // Subtotal is set to 90 while Price stays 100, so the amount of 100 read back below can only
    // come from Price.
    db().exec(QStringLiteral("UPDATE \"Transaction\" SET Subtotal = 90 WHERE VoucherID = ?"), {id});

    const auto back = loadConsultation(db(), id);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->c.charges.split.creditAccount.name, QStringLiteral("Ravi Traders & Sons"));
    ASSERT_EQ(back->c.prescription.size(), 2u);
    EXPECT_EQ(back->c.prescription[0].type + QLatin1Char('|') + back->c.prescription[0].company, QStringLiteral("Syrup|Beta Labs"));
    EXPECT_EQ(back->c.prescription[1].medicine, QStringLiteral("Vitamin C"));
    EXPECT_EQ(back->c.prescription[1].type + QLatin1Char('|') + back->c.prescription[1].company, QStringLiteral("|"));
    EXPECT_EQ(back->c.prescription[1].dosage(), QStringLiteral("1-0-0-0"));
    ASSERT_EQ(back->c.charges.services.size(), 1u);
    EXPECT_DOUBLE_EQ(back->c.charges.services[0].amount, 100);
    // Subtotal goes back to the saved figure, so the closing balance check runs on the
    // consultation as it was written.
    db().exec(QStringLiteral("UPDATE \"Transaction\" SET Subtotal = 100 WHERE VoucherID = ?"), {id});
    expectBooksBalanced(db());
}

// A visit deleted since it was picked: the consultation is saved all the same, without the patient's
// columns and linked to no visit.
TEST_F(ConsultationWriterTest, AVisitGoneSinceItWasPickedSavesWithoutIt) {
    // The visit's rows are removed directly, which leaves the consultation below holding the id of
    // a visit that is no longer there. The writer has to cope with finding no row for it.
    const qint64 v = visit(QStringLiteral("Asha"), 7);
    db().exec(QStringLiteral("DELETE FROM Ledger WHERE VoucherID = ?"), {v});
    db().exec(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {v});
    PaymentSplit split;
    split.cash = 100;
    const qint64 id = saveConsultation(db(), consultation(v, {{0, QStringLiteral("Consultation"), 100}}, split));
    // The nulls are turned into "-" because joining text with a null in SQL gives null, which
    // would blank the whole line. StockID is 0, so the dead id is not kept as a link, and the
    // consultation's own text in OM1 is still stored.
    EXPECT_EQ(text(QStringLiteral("SELECT IFNULL(PatientName, '-') || '|' || IFNULL(DoctorName, '-') || '|' || StockID || '|' || OM1"
                                  " FROM Voucher WHERE VoucherID = ?"),
                   {id}),
              QStringLiteral("-|-|0|Fever 3 days"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ?"), {id}), 2);
    expectBooksBalanced(db());
}

// The patient ID is the first layout's own check: the second saves a visit whose patient has none.
TEST_F(ConsultationWriterTest, AConsultationWithoutAPatientIdTextIsStored) {
    // Three spaces are used rather than an empty text, and they must come back as three spaces:
    // the writer neither refuses nor trims the patient ID, which it keeps in SupplierName. A check
    // for a missing ID therefore belongs to the screen that wants it.
    Consultation c = consultation(visit(QStringLiteral("Asha"), 1));
    c.patientIdText = QStringLiteral("   ");
    const qint64 id = saveConsultation(db(), c);
    EXPECT_EQ(text(QStringLiteral("SELECT SupplierName FROM Voucher WHERE VoucherID = ?"), {id}), QStringLiteral("   "));
    expectBooksBalanced(db());
}

// A prescribed name that is no medicine is stored as typed, with no medicine's ID or columns.
TEST_F(ConsultationWriterTest, ANameThatIsNoMedicineIsStoredAsTyped) {
    // The typed name is close to the stored "Paracetamol 500" but is not the same, so a search by
    // likeness would wrongly give it that medicine's ID.
    const qint64 v = visit(QStringLiteral("Asha"), 1);
    Consultation c = consultation(v);
    PrescriptionLine l = prescriptionLine(0, QStringLiteral("Paracetamol 650"), QStringLiteral("1"), {}, {}, QStringLiteral("1"),
                                          QStringLiteral("3"), QStringLiteral("6"), {});
    c.prescription.push_back(l);
    // A line holding the id of a medicine of another name is no pick of it: refused in words.
    Consultation held = c;
    // Only the copy gets an id, so the same consultation without one can be saved right after the
    // refusal. A line with id 0 is looked up by its name and may find nothing; a line with an id
    // must agree with the name stored under it.
    held.prescription.back().itemId = 1;
    EXPECT_THROW(saveConsultation(db(), held), PickChangedElsewhere);
    const qint64 id = saveConsultation(db(), c);
    // ItemID 0 marks the line as belonging to no medicine and the company stays null, shown here
    // as "-". The typed total of 6 is kept all the same, so an unknown name loses nothing the desk
    // entered.
    EXPECT_EQ(text(QStringLiteral("SELECT ItemID || '|' || ItemName || '|' || IFNULL(ItemCompanyName, '-') || '|' || OurPrice FROM Inventory"
                                  " WHERE VoucherID = ?"),
                   {id}),
              QStringLiteral("0|Paracetamol 650|-|6.0"));
    expectBooksBalanced(db());
}

// The prescription finds an item by its name whatever its kind: a test typed in the medicine box
// gives its own ID, no defaults of its own, and is stored under that ID.
TEST_F(ConsultationWriterTest, ATestNamedInThePrescriptionIsFoundByItsName) {
    // The test is saved as "CBC" and looked up as "cbc", so this also covers letter case. What
    // comes back must have a real id with zero doses and empty texts, which is a different answer
    // from the empty optional of a name not found.
    const qint64 cbc = saveTest(db(), HeldRow(), QStringLiteral("CBC"), QStringLiteral("1"), QStringLiteral("150"));
    const auto found = medicineDefaults(db(), {0, QStringLiteral("cbc")});
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->itemId, cbc);
    EXPECT_EQ(std::tuple(found->morning, found->afternoon, found->evening, found->night, found->days), std::tuple(0.0, 0.0, 0.0, 0.0, 0.0));
    EXPECT_EQ(found->type + found->company + found->remarks, QString());
    const qint64 v = visit(QStringLiteral("Asha"), 1);
    Consultation c = consultation(v);
    // The found id and the name are passed together, as a picked line would hold them. They agree,
    // so the save goes through and keeps the test's id.
    c.prescription.push_back(prescriptionLine(found->itemId, QStringLiteral("CBC"), {}, {}, {}, {}, QStringLiteral("1"), {}, {}));
    const qint64 id = saveConsultation(db(), c);
    EXPECT_EQ(text(QStringLiteral("SELECT ItemID || '|' || ItemName FROM Inventory WHERE VoucherID = ?"), {id}),
              QStringLiteral("%1|CBC").arg(cbc));
    expectBooksBalanced(db());
}

// The dosage text is read back as stored; rows of older files kept it in Dosage, and rows older
// still only in their doses.
TEST_F(ConsultationWriterTest, DosageTextComesBackFromWhereItWasKept) {
    // The column is added here to make the table look like that of an older file; the loader has
    // to read the file with it as well as without it.
    db().exec(QStringLiteral("ALTER TABLE Inventory ADD COLUMN Dosage TEXT"));
    const qint64 v = visit(QStringLiteral("Asha"), 7);
    Consultation c = consultation(v);
    c.prescription.push_back(prescriptionLine(0, QStringLiteral("Paracetamol 500"), QStringLiteral("0.5"), {}, QStringLiteral("1"), {},
                                              QStringLiteral("4"), {}, {}));
    const qint64 id = saveConsultation(db(), c);
    struct Case {
        const char* name;
        QVariant specification, dosage;
        const char* shown;
    };
    // The order is Specification first, then Dosage, then the doses. Each step uses texts that
    // differ, so the source is plain: the second case fills both columns and must show the first,
    // and the third shows "1-1-1-0" although the doses stored by the save would give "0.5-0-1-0".
    const Case cases[] = {
        {"as saved", QStringLiteral("0.5-0-1-0"), QVariant(), "0.5-0-1-0"},
        {"a text of its own", QStringLiteral("1 tab twice a day"), QStringLiteral("1-0-1-0"), "1 tab twice a day"},
        {"an older row", QVariant(), QStringLiteral("1-1-1-0"), "1-1-1-0"},
        {"older still", QVariant(), QVariant(), "0.5-0-1-0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Both columns are written in each case, a null where the case has none, so nothing of the
        // case before is left on the single line they share.
        db().exec(QStringLiteral("UPDATE Inventory SET Specification = ?, Dosage = ? WHERE VoucherID = ?"), {k.specification, k.dosage, id});
        const auto back = loadConsultation(db(), id);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->c.prescription.size(), 1u);
        EXPECT_EQ(back->c.prescription[0].dosage().toStdString(), k.shown);
    }
    expectBooksBalanced(db());
}

// Nothing charged: the consultation is its Voucher row alone (medicines only) or its one income line
// of 0 (a service charged at nothing alone on its account), written by the posting service like any
// other, still linked, loaded and listed; an update moves it between such postings and others.
TEST_F(ConsultationWriterTest, NothingChargedStandsWithoutPostings) {
    // The four steps act on one consultation in turn, so their order matters: it goes from no
    // Ledger lines to two, then to one and back to two. Each change must remove the earlier lines
    // entirely, or the expected text of the next step would not match.
    const qint64 v = visit(QStringLiteral("Asha"), 1);
    const PaymentSplit cash100 = [] { PaymentSplit s; s.cash = 100; return s; }();
    struct Step {
        const char* name;
        std::vector<ServiceLine> services;
        PaymentSplit split;
        QString lines;  // account:DC:Amount1 of each Ledger line, in the order written
    };
    const QString cash = QStringLiteral("1:D:100.0,");
    const QString consult = QString::number(consultIncome), lab = QString::number(labIncome);
    // A service at nothing still gets its income line, a credit of 0, so its account can be seen
    // in the Ledger, while a cash amount of 0 gets no line. The last step also changes the
    // service, so the credit has to move from the consultation account to the lab account.
    const std::vector<Step> steps = {
        {"medicines only", {}, {}, {}},
        {"a service paid in cash", {{0, QStringLiteral("Consultation"), 100}}, cash100, cash + consult + QStringLiteral(":C:-100.0")},
        {"the service charged at nothing", {{0, QStringLiteral("Consultation"), 0}}, {}, consult + QStringLiteral(":C:0.0")},
        {"charged again", {{0, QStringLiteral("Blood Test"), 100}}, cash100, cash + lab + QStringLiteral(":C:-100.0")},
    };
    qint64 id = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Consultation c = consultation(v, s.services, s.split);
        c.user = {QStringLiteral("Meena"), QStringLiteral("3"), {}};
        c.prescription.push_back(prescriptionLine(0, QStringLiteral("Vitamin C"), QStringLiteral("1"), {}, {}, {}, QStringLiteral("10"), {}, {}));
        // The first step creates the consultation and the later ones update it. The update must
        // return the same id, since the visit's link and the checks below go by it.
        if (id == 0) id = saveConsultation(db(), c);
        else EXPECT_EQ(saveConsultation(db(), c, HeldRow::asItStands(id)), id);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ? AND UserName = 'Meena'"), {id}), 1);
        // The inner query sorts by rowid so the lines are joined in the order they were written.
        // Joining no rows gives null in SQL, which IFNULL turns into the empty text expected for
        // medicines only.
        EXPECT_EQ(text(QStringLiteral("SELECT IFNULL(group_concat(AccountID || ':' || DC || ':' || Amount1, ','), '') FROM"
                                      " (SELECT * FROM Ledger WHERE VoucherID = ? ORDER BY rowid)"),
                       {id}),
                  s.lines);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Inventory WHERE VoucherID = ?"), {id}), 1);
        EXPECT_EQ(stockOf(v), id);
        const auto back = loadConsultation(db(), id);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->c.charges.services.size(), s.services.size());
        const auto listed = consultationRegister(db(), QDate(2025, 6, 1), QDate(2025, 6, 30));
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].voucherId, id);
        expectBooksBalanced(db());
    }
    // Its date is checked all the same.
    Consultation late = consultation(v);
    // This consultation has no charges and so no lines to post, which is the case where a date
    // check tied to the lines would be skipped.
    late.date = QDate(2027, 1, 1);
    EXPECT_EQ(refusal<PostingRefused>([&] { saveConsultation(db(), late, HeldRow::asItStands(id)); }), QStringLiteral("Date 01-01-2027 is outside the financial year"));

    // Only a document that says so stands without lines; one line never does.
    VoucherDocument doc;
    // The same document is tried twice. Without the flag and without lines it is refused as empty;
    // with the flag set and a single debit of 10 it is refused as one-sided. The flag permits zero
    // lines but does not relax the rule of at least two for a voucher that has some.
    doc.header = {QStringLiteral("Journal"), 1, QDate(2025, 6, 5), {}, {}, {}};
    EXPECT_EQ(refusal<PostingRefused>([&] { postVoucher(db(), doc); }), QStringLiteral("No Entry To Save"));
    doc.mayCarryNoLines = true;
    doc.lines = {PostingLine::debit(1, 10)};
    EXPECT_EQ(refusal<PostingRefused>([&] { postVoucher(db(), doc); }), QStringLiteral("A voucher needs at least two lines"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Journal'")), 0);
}

// Each case spoils one thing in a consultation that would otherwise save, so the message names the
// fault under test. It is tried both as a new consultation and as an update of one already stored,
// because an update that removed the old rows before refusing would lose them.
TEST_F(ConsultationWriterTest, RefusesAndWritesNothing) {
    struct Case {
        const char* name;
        std::function<void(Consultation&)> change;
        QString message;
    };
    const QString noCard = QStringLiteral(
        "No Account has been Selected against Card Payment\r\nSelect Your Bank Account in which card Payment will be deposited");
    // The 60 in cash leaves 40 of the bill open with nobody to owe it. "City%" would match City
    // Bank if names were compared as patterns, so it shows that they are taken literally; the
    // payment is moved to the card in full there, leaving the name as the only fault. The added
    // services cost 0, so they leave the balance alone.
    const std::vector<Case> cases = {
        {"card without account", [](Consultation& c) { c.charges.split.card = 100; }, noCard},
        {"positive balance without credit account", [](Consultation& c) { c.charges.split.cash = 60; },
         QStringLiteral("No Account has been Selected against credit amount")},
        {"unknown service", [](Consultation& c) { c.charges.services.push_back({0, QStringLiteral("X-Ray"), 0}); },
         QStringLiteral("Service not found: X-Ray")},
        {"service without income account", [](Consultation& c) { c.charges.services.push_back({0, QStringLiteral("Free Advice"), 0}); },
         QStringLiteral("Service Free Advice has no income account")},
        {"unknown account", [](Consultation& c) { c.charges.split.cash = 0; c.charges.split.card = 100; c.charges.split.cardAccount = RowPick{0, QStringLiteral("City%")}; },
         QStringLiteral("Account not found: City%")},
        {"date outside the year", [](Consultation& c) { c.date = QDate(2027, 1, 1); },
         QStringLiteral("Date 01-01-2027 is outside the financial year")},
    };
    const qint64 v = visit(QStringLiteral("Asha"), 1);
    // The first consultation holds the first visit and stays stored throughout; the second visit
    // stays pending. The update attempts try to move the first consultation to the second visit,
    // so a half-done update would show in either link.
    const qint64 first = saveConsultation(db(), consultation(v, {{0, QStringLiteral("Consultation"), 100}}, [] { PaymentSplit s; s.cash = 100; return s; }()));
    const qint64 v2 = visit(QStringLiteral("Bina"), 2);
    // Counted after both visits and the stored consultation are in place, so any increase in the
    // loop comes from a refused save.
    const qint64 vouchers = count(QStringLiteral("SELECT COUNT(*) FROM Voucher"));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Consultation c = consultation(v2, {{0, QStringLiteral("Consultation"), 100}}, [] { PaymentSplit s; s.cash = 100; return s; }());
        k.change(c);
        EXPECT_EQ(refusal<PostingRefused>([&] { saveConsultation(db(), c); }), k.message);
        // An update refused the same way leaves the stored consultation and both links as they were.
        EXPECT_EQ(refusal<PostingRefused>([&] { saveConsultation(db(), c, HeldRow::asItStands(first)); }), k.message);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), vouchers);
        EXPECT_EQ(stockOf(v), first);
        EXPECT_EQ(stockOf(v2), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ?"), {first}), 2);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"Transaction\" WHERE VoucherID = ?"), {first}), 1);
    }
    expectBooksBalanced(db());
}

// Three things are told apart here: what the boxes read as, what lineTotal works out from doses
// and days, and what the total box itself holds. The line keeps the typed total and does not
// replace it with the worked one.
TEST_F(ConsultationWriterTest, PrescriptionLinesFromTypedBoxes) {
    // Each dose and the days read exactly, whatever script their digits are in; the total box works
    // the doses and days out as the desk enters it, and the line's dosage text shows the doses read.
    struct Case {
        const char* m;
        const char* days;
        double worked;  // what the total box works out (the night dose is 1)
        const char* dosage;
    };
    // The worked figure is the sum of the doses times the days: "1 1/2" in the morning and 1 at
    // night over 5 days gives 2.5 x 5 = 12.5. The escaped characters are the one-half sign and the
    // Devanagari digits 1 and 5. An empty dose counts as 0, and 0 days are taken and give 0.
    const Case cases[] = {
        {"1", "5", 10, "1-0-0-1"},
        {"0.5", "4", 6, "0.5-0-0-1"},
        {"1/2", "4", 6, "0.5-0-0-1"},
        {"1 1/2", "5", 12.5, "1.5-0-0-1"},
        {"\u00BD", "10", 15, "0.5-0-0-1"},
        {"\u0967", "\u096B", 10, "1-0-0-1"},
        {"", "3", 3, "0-0-0-1"},
        {"1", "0", 0, "1-0-0-1"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.m) + " x " + k.days);
        const PrescriptionLine l = prescriptionLine(1, QStringLiteral("Vitamin C"), QString::fromUtf8(k.m), {}, {}, QStringLiteral("1"),
                                                    QString::fromUtf8(k.days), {}, {});
        EXPECT_DOUBLE_EQ(lineTotal(l.morning, l.afternoon, l.evening, l.night, l.days), k.worked);
        EXPECT_EQ(l.dosage(), QLatin1String(k.dosage));
    }
    // A box that does not read exactly is refused naming it, whichever box it is.
    struct Bad {
        int box;  // M, A, E, N, days, total
        const char* typed;
        const char* field;
        const char* focus;
    };
    // A comma is not read as a decimal point, two whole numbers side by side are not joined into
    // one, and a third is refused because it cannot be held exactly. Days may be 0 but not
    // negative. The focus names must match the screen's boxes; the night dose belongs to txtNoon.
    const Bad refused[] = {{0, "1,5", "Morning Dose", "txtMorning"},  {1, "1 0", "Afternoon Dose", "txtAfternoon"},
                               {2, "1/3", "Evening Dose", "txtEvening"},  {3, "1 tab", "Night Dose", "txtNoon"},
                               {4, "-2", "Days", "txtDuration"},          {5, "7.5 tabs", "Total", "txtTotal"},
                               {0, "one", "Morning Dose", "txtMorning"}};
    for (const Bad& r : refused) {
        SCOPED_TRACE(r.typed);
        // The boxes start out valid and only one is spoiled, so the refusal must name that one.
        QString boxes[6] = {QStringLiteral("1"), {}, {}, QStringLiteral("1"), QStringLiteral("5"), {}};
        boxes[r.box] = QString::fromUtf8(r.typed);
        // The exception is caught by hand because the box to return to is checked as well as the
        // text. ADD_FAILURE stands for the case where nothing is thrown, which would otherwise
        // pass unnoticed.
        try {
            prescriptionLine(1, QStringLiteral("Vitamin C"), boxes[0], boxes[1], boxes[2], boxes[3], boxes[4], boxes[5], {});
            ADD_FAILURE() << "taken";
        } catch (const Refused& e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("Enter Valid %1\r\n").arg(QLatin1String(r.field)))) << e.text().toStdString();
            EXPECT_EQ(e.focus(), QLatin1String(r.focus));
        }
    }
    // The total box as it stands: a box never entered is empty, and 0; a total of half tablets reads exactly.
    for (const auto& [typed, want] : {std::pair{"12", 12.0}, std::pair{"7 1/2", 7.5}, std::pair{"", 0.0}}) {
        SCOPED_TRACE(typed);
        // The empty total comes out as 0 although the doses and days here would work out to (1 +
        // 1) x 5 = 10, so the function does not fill in a missing total.
        EXPECT_DOUBLE_EQ(prescriptionLine(1, QStringLiteral("Vitamin C"), QStringLiteral("1"), {}, {}, QStringLiteral("1"), QStringLiteral("5"),
                                          QLatin1String(typed), {})
                             .total,
                         want);
    }
    EXPECT_EQ(refusal<PostingRefused>([] { prescriptionLine(0, {}, {}, {}, {}, {}, {}, {}, {}); }), QStringLiteral("Fill Up Medicine Name"));
    // A long prescription is stored whole.
    const qint64 v = visit(QStringLiteral("Asha"), 1);
    // The medicine is repeated 200 times on purpose: equal lines must be stored as separate rows,
    // neither merged nor cut off at some limit.
    Consultation c = consultation(v);
    for (int i = 0; i < 200; ++i)
        c.prescription.push_back(prescriptionLine(0, QStringLiteral("Vitamin C"), QStringLiteral("1"), {}, {}, {}, QStringLiteral("30"), {}, {}));
    const qint64 id = saveConsultation(db(), c);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Inventory WHERE VoucherID = ?"), {id}), 200);
    EXPECT_EQ(stockOf(v), id);  // saved without postings, still linked
    expectBooksBalanced(db());
}

// The steps form one story, and each relies on the links the step before it left, so a step cannot
// be moved or removed without working out the ones after it. After each, both visits are checked,
// because moving a consultation has to set one link and clear another.
TEST_F(ConsultationWriterTest, UpdateAndDeleteKeepTheVisitLinks) {
    const qint64 v1 = visit(QStringLiteral("Asha"), 1);
    const qint64 v2 = visit(QStringLiteral("Bina"), 2);
    std::map<char, qint64> ids;  // consultations by letter
    struct Step {
        const char* name;
        char action;  // 'n' new, 'c' a copy of `from` saved anew, 'u' update, 'd' delete
        char which;
        int visit;    // 0 none, 1 or 2
        char v1;      // who holds visit 1 after the step: a letter, or '0'
        char v2;
        char from = 0;
        bool refused = false;  // "This visit was taken by another consultation", nothing written
    };
    // A visit that is held is refused to a new consultation and to an update, but not to a copy of
    // the holder. Once B has taken the visit over, A no longer holds it although it still exists,
    // so deleting A must clear the link only where it still points to A.
    const Step steps[] = {
        {"new A on visit 1", 'n', 'A', 1, 'A', '0'},
        {"update A on the same visit", 'u', 'A', 1, 'A', '0'},
        {"update A to visit 2 frees visit 1", 'u', 'A', 2, '0', 'A'},
        {"update A to no visit frees visit 2", 'u', 'A', 0, '0', '0'},
        {"update A back to visit 1", 'u', 'A', 1, 'A', '0'},
        {"a new consultation on the visit A holds is refused", 'n', 'X', 1, 'A', '0', 0, true},
        {"a copy B of A on the visit A holds takes it", 'c', 'B', 1, 'B', '0', 'A'},
        {"deleting A leaves the visit B holds", 'd', 'A', 0, 'B', '0'},
        {"new C on visit 2", 'n', 'C', 2, 'B', 'C'},
        {"update B to the visit C holds is refused", 'u', 'B', 2, 'B', 'C', 0, true},
        {"delete C frees visit 2", 'd', 'C', 0, 'B', '0'},
        {"update B to visit 2 now pending moves it and frees visit 1", 'u', 'B', 2, '0', 'B'},
        {"delete B frees visit 2", 'd', 'B', 0, '0', '0'},
    };
    const PaymentSplit cash100 = [] { PaymentSplit s; s.cash = 100; return s; }();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const qint64 visitId = s.visit == 1 ? v1 : s.visit == 2 ? v2 : 0;
        Consultation c = consultation(visitId, {{0, QStringLiteral("Consultation"), 100}}, cash100);
        // Naming the original is what lets the copy take its visit; the same save without it is
        // the refused step just before.
        if (s.from) c.copiedFrom = ids[s.from];
        // Vouchers and Ledger lines are counted as one sum, which is enough to show that a refused
        // step added or removed nothing.
        const qint64 before = count(QStringLiteral("SELECT (SELECT COUNT(*) FROM Voucher) + (SELECT COUNT(*) FROM Ledger)"));
        // The text is empty when nothing was refused, so one comparison serves both outcomes.
        // Deleted consultations keep their id in the map, but no later step names them as a
        // holder.
        const QString refused = refusal([&] {
            if (s.action == 'n' || s.action == 'c') ids[s.which] = saveConsultation(db(), c);
            else if (s.action == 'u') EXPECT_EQ(saveConsultation(db(), c, HeldRow::asItStands(ids[s.which])), ids[s.which]);
            else deleteConsultation(db(), HeldRow::asItStands(ids[s.which]));
        });
        EXPECT_EQ(refused, s.refused ? QStringLiteral("This visit was taken by another consultation (Vch No. 1)") : QString());
        if (s.refused) EXPECT_EQ(count(QStringLiteral("SELECT (SELECT COUNT(*) FROM Voucher) + (SELECT COUNT(*) FROM Ledger)")), before);
        // The digit '0' stands for a pending visit and is turned into the number 0 that stockOf
        // gives for one.
        auto holder = [&](char who) { return who == '0' ? 0 : ids[who]; };
        EXPECT_EQ(stockOf(v1), holder(s.v1));
        EXPECT_EQ(stockOf(v2), holder(s.v2));
        expectBooksBalanced(db());
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Patient Entry'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE TranType = 'Patient Entry'")), 0);
}

// Attachments of consultations and admissions share the Barcode table and may carry the same
// ItemID, so OT2 is what keeps them apart. The admission's row is given the consultation's id on
// purpose, then goes through an update and a delete. One row left means that the scan is gone and
// the admission form is not; clearing by ItemID alone would leave none.
TEST_F(ConsultationWriterTest, DeleteLeavesAnAdmissionsAttachmentsAlone) {
    const qint64 v = visit(QStringLiteral("Asha"), 1);
    Consultation c = consultation(v);
    c.attachments = {{0, QStringLiteral("Scan"), QStringLiteral("/tmp/s.png")}};
    const qint64 id = saveConsultation(db(), c);
    db().exec(QStringLiteral("INSERT INTO Barcode (ItemID, OT1, ON1, OM1, OT2) VALUES (?, 'Admission form', 0, '/tmp/a.pdf', 'Admission')"), {id});
    saveConsultation(db(), c, HeldRow::asItStands(id));
    deleteConsultation(db(), HeldRow::asItStands(id));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Barcode WHERE ItemID = ?"), {id}), 1);
    EXPECT_EQ(stockOf(v), 0);
    expectBooksBalanced(db());
}

// These are plain calculations with nothing stored. A discount is rounded to two places with the
// half going up: 12.5 percent of 1 is 0.125, which becomes 0.13. Of 500 charged, 300 in cash and
// 100 by card leave 100 open; raising the cash to 600 makes 700 paid and the balance -200, the
// change due.
TEST_F(ConsultationWriterTest, ChargeTotalsOfThePanel) {
    EXPECT_DOUBLE_EQ(discountForPercentage(255, 10), 25.5);
    EXPECT_DOUBLE_EQ(discountForPercentage(1, 12.5), 0.13);
    ChargesEntry e;
    e.services = {{0, {}, 300}, {0, {}, 200}};
    e.split.cash = 300;
    e.split.card = 100;
    ChargeTotals t = chargeTotals(e);
    EXPECT_DOUBLE_EQ(t.adjusted, 400);
    EXPECT_DOUBLE_EQ(t.balance, 100);
    e.split.cash = 600;
    t = chargeTotals(e);
    EXPECT_DOUBLE_EQ(t.balance, -200);
    // The two texts differ in their decimals: numberText gives only the places needed, amountText
    // two.
    EXPECT_EQ(numberText(450.5), QStringLiteral("450.5"));
    EXPECT_EQ(amountText(-25.5), QStringLiteral("-25.50"));
}

// photoProblem returns no value when the picture can be used and otherwise the message to show.
// The text file is named .png on purpose, so a check of the extension alone would let it through;
// the contents have to be read as an image.
TEST_F(ConsultationWriterTest, PhotoAndAttachmentPathsAreCheckedBeforeUse) {
    const QString picture = home.file(QStringLiteral("face.png"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    const QString notPicture = home.file(QStringLiteral("notes.png"));
    QFile f(notPicture);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture at all");
    // The file is closed first so that its contents are on disk when photoProblem reads them.
    f.close();
    const QString missing = home.file(QStringLiteral("gone.png"));
    EXPECT_EQ(photoProblem(picture), std::nullopt);
    EXPECT_EQ(photoProblem(notPicture), QStringLiteral("Not a picture: ") + notPicture);
    EXPECT_EQ(photoProblem(missing), QStringLiteral("File not found: ") + missing);
    EXPECT_EQ(photoProblem(home.file(QString())), QStringLiteral("File not found: ") + home.file(QString()));
    // A stored path that is gone or a folder is a message; nothing is started.
    EXPECT_EQ(openStoredFile(missing), QStringLiteral("File not found: ") + missing);
    EXPECT_EQ(openStoredFile(home.file(QString())), QStringLiteral("File not found: ") + home.file(QString()));
}

// A consultation moved to a later visit of Asha's, which is then deleted as a wrong entry; the id of
// that visit goes to Bina's new visit. Reopened (and at a desk that loaded it before the delete) and
// saved with only its discount changed, the consultation keeps Asha and leaves Bina's visit pending,
// whether the visit went by the visit screen's delete or, in a file of an older build, its link stayed.
TEST_F(ConsultationWriterTest, AConsultationNeverTakesOverTheVisitGivenItsDeletedVisitsId) {
    // The two flags choose how the visit disappears and which copy of the consultation is saved
    // afterwards: one loaded again, whose link must already be gone, or one loaded earlier that
    // still carries the visit's id.
    struct Case {
        const char* what;
        bool olderBuild;         // the visit's rows went without letting the consultation go
        bool loadedBeforeDelete;  // the desk saves what it loaded before the visit went
    };
    const Case cases[] = {{"the visit screen deletes it", false, false},
                          {"and a desk loaded the consultation before", false, true},
                          {"a file whose delete kept the link", true, false}};
    const LoginUser super{QStringLiteral("admin"), QStringLiteral("1"), QStringLiteral("SUPER USER")};
    const PaymentSplit cash100 = [] { PaymentSplit s; s.cash = 100; return s; }();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The consultation is first saved on an earlier visit and then moved, so the later visit
        // has the highest voucher number. Deleting it frees that number for the next visit, which
        // is how two patients come to share an id over time.
        const qint64 first = visit(QStringLiteral("Asha"), 1);
        const qint64 c = saveConsultation(db(), consultation(first, {{0, QStringLiteral("Consultation"), 100}}, cash100));
        const qint64 later = visit(QStringLiteral("Asha"), 2);
        saveConsultation(db(), consultation(later, {{0, QStringLiteral("Consultation"), 100}}, cash100), HeldRow::asItStands(c));
        ASSERT_EQ(stockOf(later), c);
        const auto loaded = loadConsultation(db(), c);
        ASSERT_TRUE(loaded);
        // Deleting the rows directly leaves the consultation's StockID pointing to an id without a
        // row. The visit screen's delete is used in the other cases.
        if (k.olderBuild) {
            db().exec(QStringLiteral("DELETE FROM Ledger WHERE VoucherID = ?"), {later});
            db().exec(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {later});
        } else {
            deleteOpdVisit(db(), HeldRow::asItStands(later), OpdVisit{}, super);
        }
        const qint64 bina = visit(QStringLiteral("Bina"), 3);
        // The whole test rests on the number being given out again; if numbering ever changed, the
        // checks below would pass without testing anything, so it stops here.
        ASSERT_EQ(bina, later);
        // Bina's details are made different from Asha's in each column read below, so a
        // consultation that took them over would show Ravi and Agra instead of Mohan and Pune.
        db().exec(QStringLiteral("UPDATE Voucher SET SupplierID = 2, SupplierName = 'P-2', FatherName = 'Ravi', city = 'Agra'"
                                 " WHERE VoucherID = ?"),
                  {bina});

        // The copy loaded earlier still names the reused id, so the save itself has to notice that
        // the visit is no longer the same one. A fresh load has to give 0 even where the stored
        // link was left in place.
        Consultation again = k.loadedBeforeDelete ? loaded->c : loadConsultation(db(), c)->c;
        if (!k.loadedBeforeDelete) EXPECT_EQ(again.visitId, 0);
        // The discount is an edit that has nothing to do with the visit. The patient's columns
        // must survive it although there is no visit left to fill them from.
        again.charges.discount = 10;
        saveConsultation(db(), again, HeldRow::asItStands(c));
        EXPECT_EQ(text(QStringLiteral("SELECT PatientName || '|' || FatherName || '|' || city || '|' || StockID FROM Voucher WHERE VoucherID = ?"), {c}),
                  QStringLiteral("Asha|Mohan|Pune|0"));
        EXPECT_EQ(stockOf(bina), 0);
        // The kept patient is read from the consultation itself, so the name and guardian remain
        // available once the visit is gone.
        const auto kept = keptPatient(db(), c);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->patientName + QLatin1Char('|') + kept->guardianName, QStringLiteral("Asha|Mohan"));
        expectBooksBalanced(db());
        // The tables are emptied so that the next case starts without vouchers and its later visit
        // again has the highest number.
        db().execScript(QStringLiteral("DELETE FROM Voucher; DELETE FROM Ledger; DELETE FROM Inventory; DELETE FROM \"Transaction\";"));
    }
}
