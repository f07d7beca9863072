/*
 * Tests how a hospital admission is saved, loaded, changed, deleted and browsed, by running the
 * real calls on a database and reading the rows back with SQL. An entry goes through
 * saveAdmission, which writes a patient row in Account and a Voucher whose Ledger rows carry the
 * package amount and the advance; the returned ids are what the checks query with. A change starts
 * from loadAdmission, because the loaded entry carries the ids that the next save works on.
 * Refusals are read as message text, where an empty string means that the call went through. Tests
 * that save admissions and end with expectBooksBalanced also check that the postings still agree
 * as a whole.
 */
#include "Books.h"
#include "Refusal.h"
#include "IpdFixture.h"

#include "books/Posting.h"
#include "common/Documents.h"
#include "accounts/AccountMaster.h"

#include <QStringList>

using namespace vantrel;

namespace {

// Adds short readers to the fixture, so that a test can compare a voucher's postings as plain text
// and a refusal as its message.
class AdmissionTest : public IpdFixture {
protected:
    // The voucher's ledger rows as "account DC amount narration", in the order written.
    QStringList ledger(qint64 voucherId) {
        QStringList out;
        Recordset rs = db().query(QStringLiteral("SELECT AccountID, DC, Amount, ShortNarration, OT5 FROM Ledger WHERE VoucherID = ?"
                                                 " ORDER BY rowid"),
                                  {voucherId});
        // The four texts go in through one arg call, so a percent sign inside a narration isn't
        // taken for a placeholder. QString::number keeps six significant digits by default: 15000
        // reads "15000", but 1234567 would read "1.23457e+06", so test amounts should stay short.
        while (rs.next())
            out << QStringLiteral("%1 %2 %3 %4").arg(rs.text(QStringLiteral("AccountID")), rs.text(QStringLiteral("DC")),
                                                      QString::number(rs.number(QStringLiteral("Amount"))),
                                                      rs.text(QStringLiteral("ShortNarration")));
        return out;
    }
    // Runs a real save: when the result is empty, the entry has been written and later counts
    // include it.
    QString refusedWith(const AdmissionEntry& e) {
        return refusal([&] { saveAdmission(db(), e, user()); });
    }
    // The text is pasted straight after FROM, so a caller can add a condition, as in "Account
    // WHERE AccountsGroupID = 56". This suits fixed text from the tests, as nothing is bound or
    // quoted.
    qint64 rows(const QString& table) { return count(QStringLiteral("SELECT COUNT(*) FROM ") + table); }
};

// One mix of amounts and the number of ledger rows it must give: two for an amount above 0, none
// for an amount of 0.
struct PostingCase {
    const char* name;
    double net;
    double advance;
    int lines;
};

TEST_F(AdmissionTest, PostsPackageAndAdvanceRowsAsEachAmountAllows) {
    const PostingCase cases[] = {
        {"net only", 15000, 0, 2},
        {"advance only", 0, 5000, 2},
        {"both", 13500, 5000, 4},
        {"neither", 0, 0, 0},
    };
    // The four cases share one database, so they take the numbers 1 to 4; a number that an account
    // already has would be refused.
    int regd = 1;
    for (const PostingCase& c : cases) {
        SCOPED_TRACE(c.name);
        AdmissionEntry e = entry(c.net, c.advance);
        e.regdNoText = QString::number(regd++);
        const AdmissionIds ids = saveAdmission(db(), e, user());
        const QString patient = QString::number(ids.accountId);
        const QString inc = QString::number(income);
        QStringList expected;
        // The rows are compared in the order written: package first, patient debited and income
        // credited, then the advance the other way round. With 13500 and 5000 that is patient D
        // 13500, income C 13500, patient C 5000, account 1 D 5000, so swapping the two blocks in
        // the save fails the "both" case.
        if (c.net > 0)
            expected << patient + QStringLiteral(" D %1 Delivery,Nurse Mary").arg(c.net)
                     << inc + QStringLiteral(" C %1 Adm. No. %2,Asha Devi").arg(c.net).arg(e.regdNoText);
        if (c.advance > 0)
            expected << patient + QStringLiteral(" C %1 By Advance Deposit").arg(c.advance)
                     << QStringLiteral("1 D %1 By Advance Deposit").arg(c.advance);
        EXPECT_EQ(ledger(ids.voucherId), expected);
        // Pins the row count from the table apart from the list built above, so a slip in the
        // conditions that build the list can't go unnoticed.
        EXPECT_EQ(ledger(ids.voucherId).size(), c.lines);
        // The voucher exists in every case, points at the patient, and the account points back at it.
        EXPECT_EQ(text(QStringLiteral("SELECT TransactionType FROM Voucher WHERE VoucherID = ? AND PartyID = ?"),
                       {ids.voucherId, ids.accountId}),
                  QStringLiteral("Admission"));
        EXPECT_EQ(count(QStringLiteral("SELECT ON7 FROM Account WHERE AccountID = ?"), {ids.accountId}), ids.voucherId);
        EXPECT_EQ(text(QStringLiteral("SELECT Status FROM Account WHERE AccountID = ?"), {ids.accountId}), QStringLiteral("Active"));
        EXPECT_EQ(admissionOfVoucher(db(), ids.voucherId), ids.accountId);
        // The rows are tagged with number and name, "1 - Asha Devi" in the first case. The
        // "neither" case has no ledger row to read, so an empty text is expected there.
        EXPECT_EQ(text(QStringLiteral("SELECT DISTINCT OT5 FROM Ledger WHERE VoucherID = ?"), {ids.voucherId}),
                  c.lines ? e.regdNoText + QStringLiteral(" - Asha Devi") : QString());
    }
    expectBooksBalanced(db());
}

TEST_F(AdmissionTest, RecordKeepsTypedRegistrationTextAndResolvedMasters) {
    // The fixture's entry has the registration text "007". Text columns must keep the zeros
    // (AccountName "007 - Asha Devi", PurchaseBillNo "007"), while RegdNo and VchNo hold the
    // number 7.
    AdmissionEntry e = entry(15000, 0);
    // The second attachment has a path but no description, and it is dropped at the save. The
    // other two keep their numbers 0 and 2, so the gap stays and the list isn't renumbered.
    e.attachments = {{0, QStringLiteral("X-ray"), QStringLiteral("/tmp/x.png")}, {1, QString(), QStringLiteral("/tmp/y")},
                     {2, QStringLiteral("Report"), QStringLiteral("/tmp/r.pdf")}};
    e.additional = {QStringLiteral("Insured")};
    const AdmissionIds ids = saveAdmission(db(), e, user());
    Recordset a = db().query(QStringLiteral("SELECT * FROM Account WHERE AccountID = ?"), {ids.accountId});
    ASSERT_TRUE(a.next());
    EXPECT_EQ(a.text(QStringLiteral("AccountName")), QStringLiteral("007 - Asha Devi"));
    EXPECT_EQ(a.number(QStringLiteral("RegdNo")), 7);
    EXPECT_EQ(a.integer(QStringLiteral("DoctorID")), doctorId);
    EXPECT_EQ(a.integer(QStringLiteral("PayeeID")), staffId);
    EXPECT_EQ(a.text(QStringLiteral("BedName")), QStringLiteral("B-1"));
    EXPECT_EQ(a.integer(QStringLiteral("AccountsGroupID")), 56);
    EXPECT_EQ(text(QStringLiteral("SELECT PurchaseBillNo FROM Voucher WHERE VoucherID = ?"), {ids.voucherId}), QStringLiteral("007"));
    EXPECT_EQ(count(QStringLiteral("SELECT VchNo FROM Voucher WHERE VoucherID = ?"), {ids.voucherId}), 7);
    EXPECT_EQ(text(QStringLiteral("SELECT OT11 FROM Voucher WHERE VoucherID = ?"), {ids.voucherId}), QStringLiteral("Insured"));
    // ON1 comes back as a real number, hence "0.0" and "2.0" in the joined text.
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(OT1 || ':' || ON1, ',') FROM Barcode WHERE ItemID = ? AND OT2 = 'Admission'"),
                   {ids.accountId}),
              QStringLiteral("X-ray:0.0,Report:2.0"));
    // With 7 as the sole number in use, the next proposal is 8, and 7 counts as taken although it
    // was typed as "007".
    EXPECT_EQ(nextRegdNo(db()), 8);
    EXPECT_TRUE(regdNoTaken(db(), 7));
    const auto back = loadAdmission(db(), ids.accountId);
    // ASSERT and not EXPECT, because the optional is dereferenced below and an empty one must end
    // the test here.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->regdNoText, QStringLiteral("007"));
    EXPECT_EQ(back->attachments.size(), 2u);
    expectBooksBalanced(db());
}

// A desk reopens an admission; meanwhile its doctor, treating staff and package are renamed in their
// masters and a new doctor takes the old name. The admission shows the present names, its save keeps
// each master by id, and none of them can be deleted while the patient is in bed; once he is
// discharged the package can go, and the admission keeps its name.
TEST_F(AdmissionTest, AnAdmissionKeepsItsMastersByIdThroughRenamesAndWhileThePatientIsIn) {
    const AdmissionIds ids = saveAdmission(db(), entry(15000, 0), user());
    // Loaded before the renames on purpose: it still holds the old names beside the ids, as a
    // screen left open would.
    AdmissionEntry open = *loadAdmission(db(), ids.accountId);
    // Tells heldRow which table and key column to read for a service head; accounts use the
    // ready-made kAccountRows.
    const StampedTable heads{QStringLiteral("ServiceHead"), QStringLiteral("ServiceHeadID"), QStringLiteral("service")};
    const qint64 packageId = count(QStringLiteral("SELECT ServiceHeadID FROM ServiceHead WHERE ServiceHeadName = 'Delivery'"));
    saveDoctor(db(), heldRow(db(), kAccountRows, doctorId), DoctorEntry{QStringLiteral("Dr Rao K")});
    // The group is given with id 0 and the name read from its row, so the test doesn't depend on
    // how group 99 is spelt.
    updateAccount(db(), heldRow(db(), kAccountRows, staffId),
                  AccountEntry{QStringLiteral("Sister Mary"), {0, text(QStringLiteral("SELECT AccountsGroupName FROM AccountsGroup WHERE AccountsGroupID = 99"))},
                               {}, QStringLiteral("D"), {}, {}, {}});
    saveServiceHead(db(), heldRow(db(), heads, packageId), QStringLiteral("Normal Delivery"), RowPick{0, QStringLiteral("IPD Income")}, QStringLiteral("15000"));
    // Must come after the doctor's rename, which frees the name "Dr Rao". From here on the open
    // entry's doctor name belongs to this new row while its id belongs to the old one, so a save
    // that looked the doctor up by name would store the wrong doctor.
    const qint64 newcomer = saveDoctor(db(), HeldRow(), DoctorEntry{QStringLiteral("Dr Rao")});

    // In SQL, joining with || gives NULL as soon as one part is NULL, so a lost id or name spoils
    // the whole text and can't slip through.
    const QString names = QStringLiteral("SELECT DoctorID || '|' || DoctorName || '|' || PayeeID || '|' || PayeeName || '|' || ServiceID"
                                         " || '|' || ServiceName FROM Account WHERE AccountID = ?");
    const QString kept = QStringLiteral("%1|Dr Rao K|%2|Sister Mary|%3|Normal Delivery").arg(doctorId).arg(staffId).arg(packageId);
    // Read before the save, so it shows that the renames themselves already carried the new names
    // to the admission's row.
    EXPECT_EQ(text(names, {ids.accountId}), kept);
    open.notes = QStringLiteral("changed notes only");
    // The entry still says "Dr Rao" and the other old names. The save must accept it and write the
    // present names found by id, which the next check confirms.
    EXPECT_EQ(refusal([&] { saveAdmission(db(), open, user()); }), QString());
    EXPECT_EQ(text(names, {ids.accountId}), kept);
    EXPECT_NE(count(QStringLiteral("SELECT DoctorID FROM Account WHERE AccountID = ?"), {ids.accountId}), newcomer);
    const AdmissionEntry again = *loadAdmission(db(), ids.accountId);
    EXPECT_EQ(QStringList({again.doctor.name, again.treatmentBy.name, again.package.name}),
              QStringList({QStringLiteral("Dr Rao K"), QStringLiteral("Sister Mary"), QStringLiteral("Normal Delivery")}));

    // Pairs a delete with the words that must refuse it. heldRow is read inside the lambda, when
    // the delete runs, so it sees the rows as the renames left them. The nurse goes through
    // deleteAccount, hence "This account" in her message.
    const std::pair<const char*, std::function<void()>> deletes[] = {
        {"This doctor is used by an admitted patient and can't be deleted", [&] { deleteDoctor(db(), heldRow(db(), kAccountRows, doctorId)); }},
        {"This account is used by an admitted patient and can't be deleted", [&] { deleteAccount(db(), heldRow(db(), kAccountRows, staffId)); }},
        {"This package is used by an admitted patient and can't be deleted", [&] { deleteServiceHead(db(), heldRow(db(), heads, packageId)); }},
    };
    for (const auto& [words, remove] : deletes) EXPECT_EQ(refusal([&] { remove(); }), QLatin1String(words));
    EXPECT_EQ(text(names, {ids.accountId}), kept);

    // The status is set directly, as the delete's check on admitted patients is what matters here
    // and not the discharge itself.
    db().exec(QStringLiteral("UPDATE Account SET Status = ? WHERE AccountID = ?"), {kDischargedStatus, ids.accountId});
    EXPECT_EQ(refusal([&] { deleteServiceHead(db(), heldRow(db(), heads, packageId)); }), QString());
    // IFNULL lets a cleared ServiceID pass whether it is stored as NULL or as 0; the name must
    // still be there.
    EXPECT_EQ(text(QStringLiteral("SELECT IFNULL(ServiceID, 0) || '|' || ServiceName FROM Account WHERE AccountID = ?"), {ids.accountId}),
              QStringLiteral("0|Normal Delivery"));
    expectBooksBalanced(db());
}

// A discharged patient's package, doctor and treating staff deleted in their masters (no patient in
// bed holds them), a namesake of each made since or not, his admission reopened and updated with its
// notes changed: left as loaded, each stays as stored (no id, its name, never the namesake) and the
// package's income posts where the voucher posted it; gone too, refused in words. A package the desk
// picks instead is saved by its id, and refused in words once renamed at another desk.
TEST_F(AdmissionTest, ADischargedAdmissionKeepsMastersDeletedSinceAsStored) {
    const StampedTable heads{QStringLiteral("ServiceHead"), QStringLiteral("ServiceHeadID"), QStringLiteral("service")};
    struct Made {
        QString package, doctor, nurse;
        // What one case has made: the income account its package posts to, the later head of the
        // same name (0 when the case makes none) and the live head that the desk may pick.
        qint64 income = 0, namesake = 0, live = 0;
    };
    // The state expected after the save. Kept: the deleted masters stay by name and the notes
    // change. Live: the package is now Physio. Unchanged: the save was refused, so not even the
    // notes were written.
    enum class Then { Kept, Live, Unchanged };
    const struct {
        const char* what;
        bool namesakes;    // a head, doctor and staff of the deleted ones' names made since
        bool incomeGone;   // the account the voucher credits removed as well (by hand: its lines hold it from a delete)
        // Empty when the desk leaves the masters as loaded; it is tested before it is called.
        std::function<void(AdmissionEntry&, const Made&)> desk;
        const char* refused;  // %1 the package's name
        Then then;
    } cases[] = {
        {"deleted, updated unchanged", false, false, {}, "", Then::Kept},
        {"deleted, namesakes made since", true, false, {}, "", Then::Kept},
        {"its income account gone too", false, true, {}, "Package %1 has no income account", Then::Unchanged},
        {"changed by the desk to a live package", true, false,
         [](AdmissionEntry& e, const Made& m) { e.package = {m.live, QStringLiteral("Physio")}; }, "", Then::Live},
        {"changed to the namesake, renamed at another desk before the save", true, false,
         [this](AdmissionEntry& e, const Made& m) {
             // The pick pairs the namesake's id with its name, and the rename then makes the two
             // disagree. It runs after the load and before the save, which is the moment when
             // another desk could step in.
             e.package = {m.namesake, m.package};
             db().exec(QStringLiteral("UPDATE ServiceHead SET ServiceHeadName = 'Renamed' WHERE ServiceHeadID = ?"), {m.namesake});
         },
         "The service head \"%1\" was deleted or renamed at another desk. Nothing was saved: choose the service head again.", Then::Unchanged},
    };
    // Made once for all cases, with a price of 900 that differs from the 20000 admitted at. A save
    // that took the price from the head instead of the amount in the entry would show in the
    // ledger lines.
    const qint64 physio = saveServiceHead(db(), HeldRow(), QStringLiteral("Physio"), RowPick{0, QStringLiteral("IPD Income")}, QStringLiteral("900"));
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Numbers the case's own masters, such as "Surgery 1" and "Dr Sen 1", so that the cases
        // don't meet each other's names. It also gives the registration numbers 21 to 25.
        ++n;
        Made m{QStringLiteral("Surgery %1").arg(n), QStringLiteral("Dr Sen %1").arg(n), QStringLiteral("Nurse Lata %1").arg(n)};
        m.live = physio;
        m.income = incomeAccount(QStringLiteral("Ward Income %1").arg(n));
        const qint64 head = saveServiceHead(db(), HeldRow(), m.package, RowPick{m.income, QStringLiteral("Ward Income %1").arg(n)}, QStringLiteral("20000"));
        const qint64 doctor = saveDoctor(db(), HeldRow(), DoctorEntry{m.doctor});
        // The number must be used for the account row at once, before another account is made, or
        // both could get the same id.
        const qint64 nurse = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
        account(nurse, m.nurse, kTreatmentStaffGroup, 0, QStringLiteral("D"), 0);
        AdmissionEntry e = entry(20000, 5000);
        e.regdNoText = QString::number(20 + n);
        e.doctor = {doctor, m.doctor};
        e.treatmentBy = {nurse, m.nurse};
        e.package = {head, m.package};
        const AdmissionIds ids = saveAdmission(db(), e, user());
        // The discharge has to come before the three deletes, which are refused while the patient
        // is admitted.
        db().exec(QStringLiteral("UPDATE Account SET Status = ? WHERE AccountID = ?"), {kDischargedStatus, ids.accountId});
        EXPECT_EQ(refusal([&] { deleteServiceHead(db(), heldRow(db(), heads, head)); }), QString());
        EXPECT_EQ(refusal([&] { deleteDoctor(db(), heldRow(db(), kAccountRows, doctor)); }), QString());
        EXPECT_EQ(refusal([&] { deleteAccount(db(), heldRow(db(), kAccountRows, nurse)); }), QString());
        if (c.namesakes) {
            // The namesake posts to IPD Income and not to this case's ward income account. If the
            // save matched the deleted package by name, the credit line would move to another
            // account and the comparison would fail.
            m.namesake = saveServiceHead(db(), HeldRow(), m.package, RowPick{0, QStringLiteral("IPD Income")}, QStringLiteral("20000"));
            saveDoctor(db(), HeldRow(), DoctorEntry{m.doctor});
            account(db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID")), m.nurse, kTreatmentStaffGroup, 0, QStringLiteral("D"), 0);
        }
        if (c.incomeGone) db().exec(QStringLiteral("DELETE FROM Account WHERE AccountID = ?"), {m.income});

        // The masters as the account and the voucher hold them, and the account the package posts to.
        const auto held = [&] {
            return text(QStringLiteral("SELECT IFNULL(a.ServiceID, '-') || '|' || a.ServiceName || '|' || IFNULL(a.DoctorID, '-') || '|' ||"
                                       " a.DoctorName || '|' || IFNULL(a.PayeeID, '-') || '|' || a.PayeeName || '|' || IFNULL(v.ItemId, '-') ||"
                                       " '|' || v.ItemName || '|' || (SELECT GROUP_CONCAT(l.AccountID || ' ' || l.DC || ' ' || CAST(l.Amount AS INTEGER), ', ')"
                                       " FROM Ledger l WHERE l.VoucherID = v.VoucherID) || '|' || IFNULL(a.%1, '')"
                                       " FROM Account a JOIN Voucher v ON v.VoucherID = ? WHERE a.AccountID = ?")
                            .arg(voucherColumns::admittedPatient::Notes),
                        {ids.voucherId, ids.accountId});
        };
        // Builds the text that held() should give. A packageId of 0 stands for a deleted package
        // and prints "-"; doctor and nurse are deleted in every case, so their ids are fixed as
        // "-". The first arg call fills %1 to %4, with %1 and %2 used twice for account and
        // voucher, and the later calls fill %5 to %7 in turn: patient, income, cash.
        const auto posting = [&](const QString& package, qint64 packageId, qint64 incomeId) {
            return QStringLiteral("%1|%2|-|%3|-|%4|%1|%2|%5 D 20000, %6 C 20000, %5 C 5000, %7 D 5000|notes only")
                .arg(packageId ? QString::number(packageId) : QStringLiteral("-"), package, m.doctor, m.nurse)
                .arg(ids.accountId)
                .arg(incomeId)
                .arg(kCashAccount);
        };
        // Taken after the deletes and namesakes but before the desk's change, so a difference
        // found later comes from the save and not from the preparation.
        const QString before = held();
        AdmissionEntry open = *loadAdmission(db(), ids.accountId);
        open.notes = QStringLiteral("notes only");
        if (c.desk) c.desk(open, m);
        // An empty refused text means that the save must go through. Otherwise %1 becomes the
        // package, as in "Package Surgery 3 has no income account" for the third case.
        EXPECT_EQ(refusal([&] { saveAdmission(db(), open, user()); }), *c.refused ? QString::fromUtf8(c.refused).arg(m.package) : QString());
        switch (c.then) {
        case Then::Kept: EXPECT_EQ(held(), posting(m.package, 0, m.income)); break;
        // The package and its income line move to Physio and the fixture's income account, but the
        // amount stays 20000, and the deleted doctor and nurse stay by name.
        case Then::Live: EXPECT_EQ(held(), posting(QStringLiteral("Physio"), physio, income)); break;
        case Then::Unchanged: EXPECT_EQ(held(), before); break;
        }
        // Put back: the books' check below reads every account a voucher posts to.
        if (c.incomeGone) account(m.income, QStringLiteral("Ward Income %1").arg(n), 25, 0, QStringLiteral("C"), 0);
    }
    expectBooksBalanced(db());
}

// An older file's twins by blanks ("General" and "General ", "B-1" and " B-1", "Delivery" and
// "Delivery "): the ward, bed and package picked from their lists are the rows spelt so, blanks and all.
TEST_F(AdmissionTest, AWardBedOrPackagePickedIsTheTwinSpeltSo) {
    // Written with plain INSERTs so that the blanks reach the tables exactly as spelt here,
    // whatever the masters' own saves do with them.
    db().exec(QStringLiteral("INSERT INTO Ward (WardID, WardName) VALUES (901, 'General ')"));
    db().exec(QStringLiteral("INSERT INTO Bed (BedID, BedName) VALUES (902, ' B-1')"));
    db().exec(QStringLiteral("INSERT INTO ServiceHead (ServiceHeadID, ServiceHeadName, Price, ON1) VALUES (903, 'Delivery ', 9000, ?)"),
              {income});
    const QString picked = QStringLiteral("SELECT WardID || '|' || WardName || '|' || BedID || '|' || BedName || '|' || ServiceID || '|' ||"
                                          " ServiceName FROM Account WHERE AccountID = ?");
    // Finds the id by exact spelling, so the expected text doesn't need the ids of the fixture's
    // own rows. For "General " with its blank it gives 901.
    const auto idOf = [&](const char* table, const char* key, const char* column, const char* name) {
        return count(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(QLatin1String(key), QLatin1String(table), QLatin1String(column)),
                     {QLatin1String(name)});
    };
    const struct {
        const char* ward;
        const char* bed;
        const char* package;
    } cases[] = {{"General ", " B-1", "Delivery "}, {"General", "B-1", "Delivery"}};
    int regd = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ward);
        AdmissionEntry e = entry(9000, 0);
        e.regdNoText = QString::number(++regd);
        // An id of 0 leaves the name as the sole guide to the row, so trimming it before the
        // lookup would find the other ward.
        e.ward = RowPick{0, QLatin1String(c.ward)};
        e.bed = RowPick{0, QLatin1String(c.bed)};
        e.package.name = QLatin1String(c.package);
        const AdmissionIds ids = saveAdmission(db(), e, user());
        EXPECT_EQ(text(picked, {ids.accountId}), QStringLiteral("%1|%2|%3|%4|%5|%6")
                                                     .arg(idOf("Ward", "WardID", "WardName", c.ward)).arg(QLatin1String(c.ward))
                                                     .arg(idOf("Bed", "BedID", "BedName", c.bed)).arg(QLatin1String(c.bed))
                                                     .arg(idOf("ServiceHead", "ServiceHeadID", "ServiceHeadName", c.package))
                                                     .arg(QLatin1String(c.package)));
    }
    expectBooksBalanced(db());
}

TEST_F(AdmissionTest, ModifyKeepsIdsOpeningBalancesAndOtherScreensColumns) {
    const AdmissionIds ids = saveAdmission(db(), entry(15000, 5000), user());
    // Sets columns that the admission entry doesn't fill, besides a discharged status. A modify
    // that rewrote the whole row would wipe these values.
    db().exec(QStringLiteral("UPDATE Account SET OpBal = 250, DC = 'D', OpBal1 = 250, OT20 = 'kept', Status = 'Close' WHERE AccountID = ?"),
              {ids.accountId});
    // A treatment bill of the patient, whose voucher takes the new name.
    VoucherDocument bill;
    // The bill names the patient through its AccountID header field, and its lines add 700 to his
    // debit side.
    bill.header = {QStringLiteral("Treatment Bill"), 1, QDate(2025, 6, 8), {}, {}, {{QStringLiteral("AccountID"), ids.accountId}}};
    bill.lines = {PostingLine::debit(ids.accountId, 700), PostingLine::credit(income, 700)};
    const qint64 billId = postVoucher(db(), bill);

    AdmissionEntry e = *loadAdmission(db(), ids.accountId);
    EXPECT_EQ(e.status, QStringLiteral("Close"));
    e.name = QStringLiteral("Asha D'Souza");
    // A discharged patient's package and advance stand as they were settled.
    AdmissionEntry repriced = e;
    // The copy has both a new name and a new net. The refusal names the patient as stored, "Asha
    // Devi", and the check after it shows that the new name wasn't written either: the save is
    // refused as a whole.
    repriced.net = 12000;
    EXPECT_EQ(refusal([&] { saveAdmission(db(), repriced, user()); }),
              QStringLiteral("Patient already Discharged : 007 - Asha Devi\r\nNet Amount and Advance can't be changed"));
    EXPECT_EQ(text(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {ids.accountId}), QStringLiteral("007 - Asha Devi"));
    // The same discharged patient with amounts untouched: the new name alone is accepted.
    const AdmissionIds again = saveAdmission(db(), e, user());
    EXPECT_EQ(again.accountId, ids.accountId);
    EXPECT_EQ(again.voucherId, ids.voucherId);
    Recordset a = db().query(QStringLiteral("SELECT * FROM Account WHERE AccountID = ?"), {ids.accountId});
    ASSERT_TRUE(a.next());
    EXPECT_EQ(a.number(QStringLiteral("OpBal")), 250);
    EXPECT_EQ(a.number(QStringLiteral("OpBal1")), 250);
    EXPECT_EQ(a.text(QStringLiteral("OT20")), QStringLiteral("kept"));
    EXPECT_EQ(a.text(QStringLiteral("Status")), QStringLiteral("Close"));
    EXPECT_EQ(a.text(QStringLiteral("AccountName")), QStringLiteral("007 - Asha D'Souza"));
    EXPECT_EQ(ledger(ids.voucherId).size(), 4);
    // Amount1 is signed, debits positive: 15000 - 5000 + 700 from the bill gives 10700. The
    // opening balance of 250 isn't part of it.
    EXPECT_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE AccountID = ?"), {ids.accountId}), 10700);
    EXPECT_EQ(text(QStringLiteral("SELECT AccountName FROM Voucher WHERE VoucherID = ?"), {billId}), QStringLiteral("007 - Asha D'Souza"));
    // Still one patient account, so the modify updated the row and added none.
    EXPECT_EQ(rows(QStringLiteral("Account WHERE AccountsGroupID = 56")), 1);
    // Still admitted, the amounts are posted again as the screen has them.
    db().exec(QStringLiteral("UPDATE Account SET Status = 'Active' WHERE AccountID = ?"), {ids.accountId});
    // Loaded again because the status was changed behind the entry, which still says "Close".
    e = *loadAdmission(db(), ids.accountId);
    e.net = 12000;
    e.advance = 0;
    saveAdmission(db(), e, user());
    // With the advance at 0 its two rows must go, leaving the package pair. The patient's sum is
    // then 12000 + 700 = 12700.
    EXPECT_EQ(ledger(ids.voucherId).size(), 2);
    EXPECT_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE AccountID = ?"), {ids.accountId}), 12700);
    expectBooksBalanced(db());
}

TEST_F(AdmissionTest, ModifyRefusesAVoucherThatIsNotThisPatientsAdmission) {
    const AdmissionIds first = saveAdmission(db(), entry(15000, 0), user());
    AdmissionEntry other = entry(1000, 0);
    other.regdNoText = QStringLiteral("8");
    const AdmissionIds second = saveAdmission(db(), other, user());
    AdmissionEntry e = *loadAdmission(db(), first.accountId);
    e.voucherId = second.voucherId;  // e.g. a carried-over ON7 now naming another document
    // A net that neither voucher has, so a write before the refusal would show: the other voucher
    // must keep its two rows and the first account its 15000.
    e.net = 1;
    EXPECT_TRUE(refusedWith(e).contains(QStringLiteral("is not this patient's admission")));
    EXPECT_EQ(ledger(second.voucherId).size(), 2);
    EXPECT_EQ(number(QStringLiteral("SELECT ON4 FROM Account WHERE AccountID = ?"), {first.accountId}), 15000);
    expectBooksBalanced(db());
}

TEST_F(AdmissionTest, DeleteIsRefusedWhileAnotherVoucherUsesThePatientAccount) {
    AdmissionEntry e = entry(15000, 5000);
    e.attachments = {{0, QStringLiteral("X-ray"), QStringLiteral("/tmp/x.png")}};
    const AdmissionIds ids = saveAdmission(db(), e, user());
    // A consultation's attachment row that happens to carry the same number stays.
    db().exec(QStringLiteral("INSERT INTO Barcode (ItemID, OT1, OT2) VALUES (?, 'scan', 'Patient Entry')"), {ids.accountId});
    // A receipt that credits the patient's account, which is enough to block the delete of the
    // admission.
    VoucherDocument receipt;
    receipt.header = {QStringLiteral("Receipt"), 1, QDate(2025, 6, 9), {}, {}, {}};
    receipt.lines = {PostingLine::debit(1, 300), PostingLine::credit(ids.accountId, 300)};
    const qint64 receiptId = postVoucher(db(), receipt);

    // The refusal must come before anything is removed: the account and all four ledger rows are
    // still counted afterwards.
    EXPECT_EQ(refusal([&] { deleteAdmission(db(), HeldRow::asItStands(ids.accountId), HeldRow::asItStands(ids.voucherId), user()); }),
              QStringLiteral("This Test has been use in Transaction Can't be Deleted"));
    EXPECT_EQ(rows(QStringLiteral("Account WHERE AccountsGroupID = 56")), 1);
    EXPECT_EQ(ledger(ids.voucherId).size(), 4);
    expectBooksBalanced(db());

    // Once the receipt is gone, no other voucher uses the account and the same delete goes
    // through.
    deleteVoucher(db(), HeldRow::asItStands(receiptId));
    deleteAdmission(db(), HeldRow::asItStands(ids.accountId), HeldRow::asItStands(ids.voucherId), user());
    EXPECT_EQ(rows(QStringLiteral("Account WHERE AccountsGroupID = 56")), 0);
    EXPECT_EQ(rows(QStringLiteral("Voucher")), 0);
    EXPECT_EQ(rows(QStringLiteral("Ledger")), 0);
    EXPECT_EQ(rows(QStringLiteral("Barcode WHERE OT2 = 'Admission'")), 0);
    // The row left is the consultation's: attachments are removed by number and kind together, not
    // by number alone.
    EXPECT_EQ(rows(QStringLiteral("Barcode")), 1);
    expectBooksBalanced(db());
}

TEST_F(AdmissionTest, BadInputIsRefusedWithAClearMessageAndNothingWritten) {
    // One thing wrong at a time: change spoils an otherwise valid entry, and message is a part of
    // the refusal, compared letter for letter with its spelling as shown.
    struct Case {
        const char* name;
        std::function<void(AdmissionEntry&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"date before the year", [](AdmissionEntry& e) { e.date = QDate(2025, 3, 31); }, "outside the financial year"},
        {"advance of 1e12", [](AdmissionEntry& e) { e.advance = 1e12; }, "Amount too large"},
        {"bed deleted meanwhile",
         [this](AdmissionEntry& e) {
             // The entry picks the bed by name and the bed is then deleted before the save. The
             // delete lasts for the later cases, which is harmless because the fixture's entry
             // uses B-1.
             e.bed = RowPick{0, QStringLiteral("B-2")};
             deleteBed(db(), HeldRow::asItStands(2));
         },
         "Bed No. not found"},
        {"unknown doctor", [](AdmissionEntry& e) { e.doctor.name = QStringLiteral("Dr Nobody"); }, "Doctor not found"},
        {"empty name", [](AdmissionEntry& e) { e.name.clear(); }, "Enter Patitent Name"},
        {"empty package", [](AdmissionEntry& e) { e.package.name.clear(); }, "Select Pacakge"},
        {"net posted to a package without income account",
         [](AdmissionEntry& e) { e.package.name = QStringLiteral("Observation"); }, "has no income account"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdmissionEntry e = entry(15000, 5000);
        c.change(e);
        const QString got = refusedWith(e);
        EXPECT_TRUE(got.contains(QLatin1String(c.message))) << got.toStdString();
        // Accounts are counted by the patients' group, because the fixture has accounts of its
        // own; vouchers and ledger rows start at none, so those tables are counted whole.
        EXPECT_EQ(rows(QStringLiteral("Account WHERE AccountsGroupID = 56")), 0);
        EXPECT_EQ(rows(QStringLiteral("Voucher")), 0);
        EXPECT_EQ(rows(QStringLiteral("Ledger")), 0);
    }
    // Nothing else is tested: a date after today, an advance above the net and a negative net are
    // saved as the boxes stand (only amounts above 0 post).
    AdmissionEntry ahead = entry(1000, 1500);
    ahead.date = today().addDays(3);
    // 1000 - 1500 = -500, as the screen would have it. Both amounts are above 0, so four rows are
    // posted.
    ahead.balance = -500;
    const AdmissionIds a = saveAdmission(db(), ahead, user());
    EXPECT_EQ(ledger(a.voucherId).size(), 4);
    AdmissionEntry negative = entry(0, 0);
    negative.regdNoText = QStringLiteral("8");
    negative.net = -100;
    const AdmissionIds n = saveAdmission(db(), negative, user());
    // The negative net is kept in ON4 but posts no row, so the voucher exists without ledger
    // lines.
    EXPECT_EQ(ledger(n.voucherId).size(), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT ON4 FROM Account WHERE AccountID = ?"), {n.accountId}), -100);
    // A quote in the name is just text; " N.A." names no doctor.
    AdmissionEntry e = entry(0, 0);
    e.regdNoText = QStringLiteral("9");
    e.name = QStringLiteral("O'Brien");
    e.doctor.name = NotApplicable;
    const AdmissionIds ids = saveAdmission(db(), e, user());
    EXPECT_EQ(text(QStringLiteral("SELECT PrintName FROM Account WHERE AccountID = ?"), {ids.accountId}), QStringLiteral("O'Brien"));
    // No doctor is stored as NULL and not as 0, which would look like an id.
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT DoctorID FROM Account WHERE AccountID = ?"), {ids.accountId}).isNull());
    // Only an empty name is refused: one of blanks is saved as typed.
    AdmissionEntry blanks = entry(0, 0);
    blanks.regdNoText = QStringLiteral("10");
    blanks.name = QStringLiteral("   ");
    const AdmissionIds b = saveAdmission(db(), blanks, user());
    EXPECT_EQ(text(QStringLiteral("SELECT PrintName FROM Account WHERE AccountID = ?"), {b.accountId}), QStringLiteral("   "));
    // The prefix "10 - " is followed by the three blanks as typed, so nothing is trimmed on the
    // way.
    EXPECT_EQ(text(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {b.accountId}), QStringLiteral("10 -    "));
    expectBooksBalanced(db());
}

TEST_F(AdmissionTest, EachAmountBoxRecomputesWhatItsKeyRecomputes) {
    // The six values of in are amount, discount per cent, discount amount, net, advance and
    // balance. changed names the box just typed in, and it decides which of the others are worked
    // out again and which stay as they were.
    struct Case {
        const char* name;
        AdmissionAmounts in;
        AmountField changed;
        double discountAmount, net, balance;
    };
    // Typing 10 per cent on 1500 gives 150 and 1350 but leaves the balance at 0, even with an
    // advance of 500. Raising the amount to 2000 keeps the discount at 150 and the net at 1350,
    // and works out just the balance, 1350 - 500 = 850.
    const Case cases[] = {
        {"per cent of 1500: the balance waits", {1500, 10, 0, 0, 500, 0}, AmountField::DiscountPercent, 150, 1350, 0},
        {"per cent rounds to paise", {100, 33.333, 0, 0, 0, 0}, AmountField::DiscountPercent, 33.33, 66.67, 0},
        {"empty amount with a per cent", {0, 10, 0, 0, 0, 0}, AmountField::DiscountPercent, 0, 0, 0},
        {"a key in the amount only rebalances", {2000, 10, 150, 1350, 500, 850}, AmountField::Amount, 150, 1350, 850},
        {"discount amount typed", {1500, 10, 300, 1350, 0, 0}, AmountField::DiscountAmount, 300, 1200, 1200},
        {"advance after the discount", {1500, 10, 150, 1350, 500, 0}, AmountField::Advance, 150, 1350, 850},
        {"advance above net", {1500, 0, 0, 1500, 2000, 0}, AmountField::Advance, 0, 1500, -500},
        {"net that reads as nothing", {1500, 0, 0, 0, 500, 0}, AmountField::Net, 0, 0, -500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AdmissionAmounts out = recomputeAmounts(c.in, c.changed);
        // Compared with a tolerance of a few last bits, since a result such as 100 - 33.33 needn't
        // equal the literal 66.67 exactly.
        EXPECT_DOUBLE_EQ(out.discountAmount, c.discountAmount);
        EXPECT_DOUBLE_EQ(out.net, c.net);
        EXPECT_DOUBLE_EQ(out.balance, c.balance);
    }
}

// Two desks may both have proposed, or typed, the same registration number: the save checks it under
// its write lock. A typed number an account has already is refused with nothing written; a proposal
// left as it is takes the number free at the save; a modify keeps its own number.
TEST_F(AdmissionTest, ARegistrationNumberIsCheckedOrTakenAtTheSave) {
    const AdmissionIds first = saveAdmission(db(), entry(15000, 5000), user());  // "007"
    EXPECT_EQ(first.regdNoText, QStringLiteral("007"));
    // The sum of the three tables, taken after the first save; an equal sum later shows that the
    // refused save left no row behind.
    const qint64 before = rows(QStringLiteral("Account")) + rows(QStringLiteral("Voucher")) + rows(QStringLiteral("Ledger"));

    AdmissionEntry typed = entry(1000, 0);
    typed.name = QStringLiteral("Meena Rao");
    // "7" against the stored "007": the texts differ, so the clash is found by the number.
    typed.regdNoText = QStringLiteral("7");
    // Caught by hand and not through refusal(), because the icon and the box to focus are checked
    // as well as the text. A save that doesn't throw must reach ADD_FAILURE, or the test would
    // pass without checking anything.
    try {
        saveAdmission(db(), typed, user());
        ADD_FAILURE() << "a registration number was saved twice";
    } catch (const Refused& r) {
        EXPECT_EQ(r.text(), QStringLiteral("Patient ID Already Exits"));
        EXPECT_EQ(r.icon(), Refused::Critical);
        EXPECT_EQ(r.focus(), QStringLiteral("txtPatientRegdNo"));
    }
    EXPECT_EQ(rows(QStringLiteral("Account")) + rows(QStringLiteral("Voucher")) + rows(QStringLiteral("Ledger")), before);

    // The screen proposed 7 before the first desk saved it: the save takes 8.
    typed.takeRegdNo = true;
    const AdmissionIds second = saveAdmission(db(), typed, user());
    EXPECT_EQ(second.regdNoText, QStringLiteral("8"));
    EXPECT_EQ(text(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {second.accountId}), QStringLiteral("8 - Meena Rao"));
    EXPECT_EQ(number(QStringLiteral("SELECT RegdNo FROM Account WHERE AccountID = ?"), {second.accountId}), 8);
    EXPECT_EQ(number(QStringLiteral("SELECT VchNo FROM Voucher WHERE VoucherID = ?"), {second.voucherId}), 8);

    AdmissionEntry again = *loadAdmission(db(), first.accountId);
    // 14000 less the advance of 5000 gives the balance of 9000. The number 7 is taken by this very
    // account, which must not count as a clash.
    again.net = again.amount = 14000;
    again.balance = 9000;
    EXPECT_EQ(refusedWith(again), QString());
    again = *loadAdmission(db(), first.accountId);  // as saved: a save acts on the admission as loaded
    EXPECT_EQ(saveAdmission(db(), again, user()).regdNoText, QStringLiteral("007"));
    expectBooksBalanced(db());
}

TEST_F(AdmissionTest, BrowsingStepsByRegistrationNumber) {
    qint64 id[3];
    // Saved from the highest number to the lowest, so the order of saving is the reverse of the
    // browsing order, and stepping by order of entry would give the wrong patient.
    for (int i = 0; i < 3; ++i) {
        AdmissionEntry e = entry(0, 0);
        e.regdNoText = QString::number(10 - 3 * i);  // 10, 7, 4
        id[i] = saveAdmission(db(), e, user()).accountId;
    }
    EXPECT_EQ(browseAdmission(db(), Browse::First, 0), id[2]);
    EXPECT_EQ(browseAdmission(db(), Browse::Last, 0), id[0]);
    // The last argument is a registration number, not an account id: from 7 the next is 10 and the
    // previous is 4.
    EXPECT_EQ(browseAdmission(db(), Browse::Next, 7), id[0]);
    EXPECT_EQ(browseAdmission(db(), Browse::Previous, 7), id[2]);
    // Past the last number the result is empty; browsing doesn't wrap round to the first.
    EXPECT_EQ(browseAdmission(db(), Browse::Next, 10), std::nullopt);
}

} // namespace
