/*
 * Runs the clinic's master functions (save, delete, load, list) against the fixture's database and
 * reads the result back, through the same functions or by plain SQL. The first five tests, plus
 * the one on name patterns, loop over one table of master cases, so a rule common to the masters
 * is written once and each master supplies only its calls, its messages and its shape. The cases
 * of one test share one database: names therefore carry the case's label, and rows that would
 * disturb the next case are deleted at the end of the loop. The later tests cover what belongs to
 * a single master: doctor accounts and rates, service heads, typed amounts and doses, searches,
 * the ward report and additional fields. A refused save or delete is compared by its message,
 * usually followed by a count showing that nothing was written.
 */
#include "ClinicFixture.h"

#include "clinic/AdditionalFields.h"
#include "clinic/Doctors.h"
#include "clinic/Doses.h"
#include "clinic/Medicines.h"
#include "clinic/Series.h"
#include "clinic/ServiceHeads.h"
#include "clinic/ShortCodes.h"
#include "clinic/Wards.h"

#include <functional>

using namespace vantrel;

namespace {

// Fills in the name alone, for tests where a doctor only has to exist and be found by key or name.
DoctorEntry doctor(const QString& name) {
    DoctorEntry e;
    e.name = name;
    return e;
}

// Both kinds default to on and account and charges to blank, so a test names only the parts it is
// about.
SeriesEntry series(const QString& name, const QString& account = {}, const QString& charges = {}, bool opd = true, bool ipd = true) {
    SeriesEntry e;
    e.name = name;
    // A pick with id 0 carries only typed text, so the save has to find the account by its name.
    e.account = {0, account};
    e.charges = charges;
    e.opd = opd;
    e.ipd = ipd;
    return e;
}

// One master as the suite drives it: how to add or rename a row, how to mark it used, where a rename
// must show.
struct MasterCase {
    // Shown in the failure trace and also appended to row names by named(). One test compares it
    // with "medicine" to pick out that master's exception, so changing a label can change what is
    // tested.
    const char* label;
    // Gives the master's table, key column, name column, name box and messages. The loops build
    // their SQL and expected texts from it instead of repeating them per case.
    const MasterShape& (*shape)();
    // Id 0 adds a row, another id renames that row. The key of the saved row comes back either
    // way, which is how the tests see that a rename kept it.
    std::function<qint64(Database&, qint64 id, const QString& name)> save;
    std::function<void(Database&, qint64)> remove;
    std::function<void(Database&, qint64)> use;                 // makes the row in use; empty: never in use
    // Compared as a whole with the refusal, so the wording is fixed to the letter.
    const char* usedMessage;
    const char* copySql;                                        // reads the copied name by key; empty: no copy
    // Has a default so that a case needing no other rows can leave it out. An empty std::function
    // tests false, and each loop checks for that before calling it.
    std::function<void(Database&)> prepare = {};                // rows the master needs first
};

// A column name cannot be a bound value, so it is put into the SQL text, while the key and the
// kind are bound. The voucher number is drawn from the database, so repeated calls do not reuse a
// fixed key.
void voucherWith(Database& db, const char* column, qint64 id, const QString& kind = QStringLiteral("OPD")) {
    db.exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, %1) VALUES (?, ?, ?)").arg(QLatin1String(column)),
            {db.nextNumber(QStringLiteral("Voucher"), QStringLiteral("VoucherID")), kind, id});
}

// Built once, on the first call, and shared by the tests. That works because the lambdas capture
// nothing and get the database as a parameter, so no case holds on to the database of an earlier
// test. The order matters to tests that run cases in one database: "medicine" comes before "test",
// and both add rows to the same table.
const std::vector<MasterCase>& masterCases() {
    static const std::vector<MasterCase> cases = {
        {"ward", wardShape,
         [](Database& db, qint64 id, const QString& n) { return saveWard(db, HeldRow::asItStands(id), n); },
         [](Database& db, qint64 id) { deleteWard(db, HeldRow::asItStands(id)); },
         [](Database& db, qint64 id) { db.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, WardID, Status) VALUES (9000, 'P', 56, ?, 'Close')"), {id}); },
         "This Ward has been used in Voucher and can't be deleted", "SELECT WardName FROM Account WHERE WardID = ?"},
        {"bed", bedShape,
         [](Database& db, qint64 id, const QString& n) { return saveBed(db, HeldRow::asItStands(id), n); },
         [](Database& db, qint64 id) { deleteBed(db, HeldRow::asItStands(id)); },
         [](Database& db, qint64 id) { db.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, BedID, Status) VALUES (9000, 'P', 56, ?, 'Active')"), {id}); },
         "This Bed has been used in Voucher and can't be deleted", "SELECT BedName FROM Account WHERE BedID = ?"},
        {"series", seriesShape,
         [](Database& db, qint64 id, const QString& n) { return saveSeries(db, HeldRow::asItStands(id), series(n, {}, QStringLiteral("150"), true, true)); },
         [](Database& db, qint64 id) { deleteSeries(db, HeldRow::asItStands(id)); }, [](Database& db, qint64 id) { voucherWith(db, "SaleTypeID", id); },
         "This Series has been use in Transaction Can't be Deleted", "SELECT SaleTypeName FROM Voucher WHERE SaleTypeID = ?"},
        {"doctor", doctorShape,
         [](Database& db, qint64 id, const QString& n) { return saveDoctor(db, HeldRow::asItStands(id), DoctorEntry{n, QStringLiteral("MBBS"), {}, {}, {}, {}, {}, QStringLiteral("10")}); },
         [](Database& db, qint64 id) { deleteDoctor(db, HeldRow::asItStands(id)); }, [](Database& db, qint64 id) { voucherWith(db, "DoctorID", id); },
         "This Series has been use in Transaction Can't be Deleted", "SELECT DoctorName FROM Voucher WHERE DoctorID = ?"},
        {"service head", serviceHeadShape,
         [](Database& db, qint64 id, const QString& n) { return saveServiceHead(db, HeldRow::asItStands(id), n, {}, QStringLiteral("500")); },
         [](Database& db, qint64 id) { deleteServiceHead(db, HeldRow::asItStands(id)); },
         [](Database& db, qint64 id) { db.exec(QStringLiteral("INSERT INTO Inventory (VoucherID, ItemID, MasterPlanID) VALUES (1, 77, ?)"), {id}); },
         "This Series has been use in Transaction Can't be Deleted", "SELECT MasterPlanName FROM Inventory WHERE MasterPlanID = ?"},
        {"medicine company", itemCompanyShape,
         [](Database& db, qint64 id, const QString& n) { return saveItemCompany(db, HeldRow::asItStands(id), n); },
         [](Database& db, qint64 id) { deleteItemCompany(db, HeldRow::asItStands(id)); },
         [](Database& db, qint64 id) { db.exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, ItemCompanyID, DivisionID) VALUES (500, 'X', ?, 1)"), {id}); },
         "This ItemCompany has been used in Items and can't be deleted", "SELECT ItemCompanyName FROM Batch WHERE ItemCompanyID = ?"},
        {"medicine", medicineShape,
         [](Database& db, qint64 id, const QString& n) {
             // The company is given by name only, so the row that this case's prepare step adds
             // must already be there when the medicine is saved.
             MedicineEntry e;
             e.name = n;
             e.company = RowPick{0, QStringLiteral("Acme Pharma")};
             return saveMedicine(db, HeldRow::asItStands(id), e);
         },
         [](Database& db, qint64 id) { deleteMedicine(db, HeldRow::asItStands(id)); },
         [](Database& db, qint64 id) { db.exec(QStringLiteral("INSERT INTO Inventory (VoucherID, ItemID) VALUES (1, ?)"), {id}); },
         "This Master has been use in Inventory Can't be Deleted", "SELECT ItemName FROM Inventory WHERE ItemID = ?",
         [](Database& db) { saveItemCompany(db, HeldRow(), QStringLiteral("Acme Pharma")); }},
        {"test", testShape,
         [](Database& db, qint64 id, const QString& n) { return saveTest(db, HeldRow::asItStands(id), n, QStringLiteral("1"), QStringLiteral("250")); },
         [](Database& db, qint64 id) { deleteTest(db, HeldRow::asItStands(id)); },
         [](Database& db, qint64 id) { db.exec(QStringLiteral("INSERT INTO Inventory (VoucherID, ItemID) VALUES (1, ?)"), {id}); },
         "This Test has been use in Transaction Can't be Deleted", ""},
        {"short code", shortCodeShape,
         [](Database& db, qint64 id, const QString& n) { return saveShortCode(db, HeldRow::asItStands(id), n, QStringLiteral("Take after food")); },
         [](Database& db, qint64 id) { deleteShortCode(db, HeldRow::asItStands(id)); }, {}, "", ""},
    };
    return cases;
}

// Adds nothing to the fixture; it gives these tests their own suite name.
class ClinicMastersTest : public ClinicFixture {};


// Medicines and tests share one table and one name check: each case names its rows apart.
QString named(const MasterCase& c, const char* base) { return QLatin1String(base) + QLatin1Char(' ') + QLatin1String(c.label); }

// Checks two rules of the key sequence: a new row gets the highest key in its table, and the next
// one gets exactly one more. Key 1 is expected only where the table starts empty. The "test" case
// is not such a case, since the medicines saved just before it are in the same table.
TEST_F(ClinicMastersTest, EveryMasterGivesKeyOneInAnEmptyTableAndTheNextAfterIt) {
    for (const MasterCase& c : masterCases()) {
        SCOPED_TRACE(c.label);
        if (c.prepare) c.prepare(db());
        const MasterShape& s = c.shape();
        // Doctors share the account key sequence with the template's fixed accounts.
        const bool empty = count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(s.table)) == 0;
        // The emptiness had to be read before this save, because afterwards the table always holds
        // at least this row.
        const qint64 first = c.save(db(), 0, named(c, "First"));
        if (empty) {
            EXPECT_EQ(first, 1);
        }
        // Must stand before the second save, which raises the maximum by one.
        EXPECT_EQ(first, count(QStringLiteral("SELECT MAX(%1) FROM %2").arg(s.key, s.table)));
        EXPECT_EQ(c.save(db(), 0, named(c, "Second")), first + 1);
    }
}

// Adds two rows, then tries the first name again in capitals as a new row and in small letters as
// a rename of the second row. Both must be refused, while the second row may take its own name in
// capitals.
TEST_F(ClinicMastersTest, NewNameThatDiffersOnlyInCaseIsRefusedAndARenameMayOnlyChangeItsOwnCase) {
    for (const MasterCase& c : masterCases()) {
        SCOPED_TRACE(c.label);
        if (c.prepare) c.prepare(db());
        const MasterShape& s = c.shape();
        // The apostrophe would end a string in SQL put together from text, and the percent sign is
        // a wildcard in LIKE, so the name fails if either is not handled. It also sets up the last
        // check: as a LIKE pattern "1_%" would match "10%", yet that name has to be accepted.
        const qint64 a = c.save(db(), 0, named(c, "General Ward's 10%"));
        const qint64 b = c.save(db(), 0, named(c, "Other"));
        // Counted after both good saves, so the refused one must leave exactly this number.
        const qint64 rows = count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(s.table));
        const QString refused = refusal([&] { c.save(db(), 0, named(c, "General Ward's 10%").toUpper()); });
        // An empty duplicate message marks a master without a name check. The repeated name was
        // saved, and the rest of the loop has nothing to check for it.
        if (s.duplicate.isEmpty()) {
            EXPECT_EQ(refused, QString());  // the medicine master keeps repeated names
            continue;
        }
        EXPECT_EQ(refused, s.duplicate);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(s.table)), rows);
        // Row b would take the name of row a, so the case-blind check has to reach renames too,
        // not only new rows.
        EXPECT_EQ(refusal([&] { c.save(db(), b, named(c, "General Ward's 10%").toLower()); }), s.duplicate);
        // The only row with this name, whatever its case, is b itself, so the check must leave out
        // the row being renamed.
        EXPECT_EQ(c.save(db(), b, named(c, "Other").toUpper()), b);
        EXPECT_NE(a, b);
        // The patterns of a name are letters: "%" and "_" match only themselves.
        EXPECT_EQ(refusal([&] { c.save(db(), 0, named(c, "General Ward's 1_%")); }), QString());
    }
}

// Tries the wildcards against one taken name: a star stands for a run of characters, "?" for one,
// "#" for one digit and brackets for one character of a set, or outside it after "!". So "1[0-3]"
// covers the 12 and is refused, "1[!2]" shuts out the 2 and is accepted, and "General Ward #" has
// room for one digit where the name has two.
TEST_F(ClinicMastersTest, ANewNameIsAPatternOverTheTakenNames) {
    struct Typed {
        const char* name;
        // True where the typed name, read as a pattern, covers the taken one.
        bool refused;
    };
    // "General Ward 12" is taken; each new name is read as a search pattern over the taken names.
    const Typed typed[] = {
        {"General*", true},          {"general ward 1?", true}, {"General Ward ##", true}, {"General Ward 1[0-3]", true},
        {"General Ward 1[!2]", false}, {"Gen*x", false},          {"General Ward 1", false}, {"General Ward #", false},
    };
    for (const MasterCase& c : masterCases()) {
        SCOPED_TRACE(c.label);
        const MasterShape& s = c.shape();
        if (s.duplicate.isEmpty()) continue;  // the medicine master keeps repeated names
        if (c.prepare) c.prepare(db());
        const QString taken = named(c, "General Ward 12");
        const qint64 id = c.save(db(), 0, taken);
        const QString suffix = QLatin1Char(' ') + QLatin1String(c.label);
        for (const Typed& t : typed) {
            SCOPED_TRACE(t.name);
            // The pattern reaches past the master's label where it ends in a star.
            QString name = QLatin1String(t.name);
            // The pattern has to cover the whole taken name, label included. "General*" already
            // does, but "general ward 1?" covers only "General Ward 12" and needs " ward" after it
            // to match "General Ward 12 ward".
            if (!name.endsWith(QLatin1Char('*'))) name += suffix;
            // Calls the check on its own, so the patterns that are accepted add no rows that a
            // later pattern could run into. The last argument says that the row is new.
            const QString refused = refusal([&] { checkMasterName(db(), s, name, true); });
            EXPECT_EQ(refused, t.refused ? s.duplicate : QString());
            // A modify is never checked.
            EXPECT_EQ(refusal([&] { checkMasterName(db(), s, name, false); }), QString());
        }
        // The save runs the same check before it writes anything.
        const qint64 rows = count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(s.table));
        // Uses one pattern known to be refused, because an accepted one would add a row and upset
        // the count that follows.
        EXPECT_EQ(refusal([&] { c.save(db(), 0, QStringLiteral("General Ward 1?") + suffix); }), s.duplicate);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(s.table)), rows);
        c.remove(db(), id);
    }
}

// Saves two rows, marks one as used by the case's own insert, and deletes both. The used one must
// be refused and still be there; the free one must go, which shows that the check looks at the
// row's key and not at the table as a whole.
TEST_F(ClinicMastersTest, ARowInUseIsNotDeletedAndAFreeOneIs) {
    for (const MasterCase& c : masterCases()) {
        SCOPED_TRACE(c.label);
        if (c.prepare) c.prepare(db());
        const MasterShape& s = c.shape();
        const qint64 used = c.save(db(), 0, named(c, "Used"));
        const qint64 free = c.save(db(), 0, named(c, "Free"));
        // Short codes have no way to be in use, so for them only the deletion of the free row is
        // checked.
        if (c.use) {
            c.use(db(), used);
            EXPECT_EQ(refusal([&] { c.remove(db(), used); }), QLatin1String(c.usedMessage));
            // The focus goes back to the name box, but stays where it was in the medicine master.
            QString focus = QStringLiteral("(none)");
            // Deletes a second time because refusal() hands back only the message, while the focus
            // has to be read from the exception. The starting text "(none)" keeps a delete that
            // was not refused apart from one refused with an empty focus.
            try {
                c.remove(db(), used);
            } catch (const Refused& r) {
                focus = r.focus();
            }
            EXPECT_EQ(focus, QLatin1String(c.label) == QLatin1String("medicine") ? QString() : s.nameBox);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(s.table, s.key), {used}), 1);
        }
        c.remove(db(), free);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(s.table, s.key), {free}), 0);
        // Ward and bed both mark their row through account 9000, and other cases through Inventory
        // and Voucher rows that hold small keys. Left in place, these could clash with the next
        // case or make its free row look used.
        db().exec(QStringLiteral("DELETE FROM Account WHERE AccountID = 9000"));
        db().exec(QStringLiteral("DELETE FROM Inventory"));
        db().exec(QStringLiteral("DELETE FROM Voucher"));
    }
}

// Puts the same old name into the copies of two rows, renames one row and checks that only its own
// copy changed. An update that went by the old name instead of the key would change both.
TEST_F(ClinicMastersTest, ARenameKeepsTheKeyAndReachesEveryCopyByKey) {
    for (const MasterCase& c : masterCases()) {
        // Tests and short codes have an empty query here, as they have no copied name to check.
        // That is also why the plain names below need no label: medicine and test never both run.
        if (!*c.copySql) continue;
        SCOPED_TRACE(c.label);
        if (c.prepare) c.prepare(db());
        const MasterShape& s = c.shape();
        const qint64 id = c.save(db(), 0, QStringLiteral("Old Name"));
        const qint64 other = c.save(db(), 0, QStringLiteral("Neighbour"));
        // Copies of both rows where documents keep them.
        for (qint64 k : {id, other}) {
            // The copy is stored under 1000 plus the key, away from the row itself. This matters
            // for doctors, whose own rows are in Account: doctor 60 would have its copy in account
            // 1060.
            db().exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, WardID, WardName, BedID, BedName) VALUES (?, 'Copy', ?, 'Old Name', ?, 'Old Name')"),
                      {1000 + k, k, k});
            db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, SaleTypeID, SaleTypeName, DoctorID, DoctorName) VALUES (?, ?, 'Old Name', ?, 'Old Name')"),
                      {1000 + k, k, k});
            db().exec(QStringLiteral("INSERT INTO Inventory (VoucherID, ItemID, ItemName, MasterPlanID, MasterPlanName) VALUES (?, ?, 'Old Name', ?, 'Old Name')"),
                      {1000 + k, k, k});
            db().exec(QStringLiteral("INSERT INTO Batch (ItemCompanyID, ItemCompanyName) VALUES (?, 'Old Name')"), {k});
        }
        // The new name again holds an apostrophe and a percent sign, this time to test the updates
        // that carry it into the copies.
        EXPECT_EQ(c.save(db(), id, QStringLiteral("O'Brien 100%")), id);
        EXPECT_EQ(text(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(s.name, s.table, s.key), {id}), QStringLiteral("O'Brien 100%"));
        EXPECT_EQ(text(QLatin1String(c.copySql), {id}), QStringLiteral("O'Brien 100%"));
        // The neighbour's copy had the same old name and must still have it.
        EXPECT_EQ(text(QLatin1String(c.copySql), {other}), QStringLiteral("Old Name"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(s.table, s.name), {QStringLiteral("O'Brien 100%")}), 1);
        // Each text is a table with an optional condition, pasted after DELETE FROM. Account is
        // cleared only from 1000 up, where the copies are, so accounts with lower keys stay for
        // the next case.
        for (const char* t : {"Account WHERE AccountID >= 1000", "Voucher", "Inventory", "Batch"})
            db().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }
}

// The prepare step gives the medicine its company, so the name is the one thing missing and the
// refusal must be about it.
TEST_F(ClinicMastersTest, AnEmptyNameIsRefusedWithTheMastersOwnMessage) {
    for (const MasterCase& c : masterCases()) {
        SCOPED_TRACE(c.label);
        if (c.prepare) c.prepare(db());
        EXPECT_EQ(refusal([&] { c.save(db(), 0, QString()); }), c.shape().required);
    }
}

// Sets columns straight in the table that the doctor entry does not carry, then saves the doctor
// again. They survive only if the modify updates the entry's own columns and does not write the
// whole row anew.
TEST_F(ClinicMastersTest, DoctorModifyKeepsTheAccountColumnsTheScreenDoesNotShow) {
    const qint64 id = saveDoctor(db(), HeldRow(), DoctorEntry{QStringLiteral("Dr. Rao"), QStringLiteral("MD"), {}, {}, QStringLiteral("Pune"), {}, {}, {}});
    db().exec(QStringLiteral("UPDATE Account SET OpBal = 1500, OpBal1 = 1500, mobile = '98' WHERE AccountID = ?"), {id});
    saveDoctor(db(), HeldRow::asItStands(id), DoctorEntry{QStringLiteral("Dr. K. Rao"), QStringLiteral("MD, DM"), {}, {}, QStringLiteral("Pune"), {}, {}, QStringLiteral("12.5")});
    Recordset rs = db().query(QStringLiteral("SELECT * FROM Account WHERE AccountID = ?"), {id});
    ASSERT_TRUE(rs.next());
    EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("OpBal")), 1500);
    EXPECT_EQ(rs.text(QStringLiteral("mobile")), QStringLiteral("98"));
    EXPECT_EQ(rs.text(QStringLiteral("DC")), QStringLiteral("D"));
    // The group and its name are not passed in by the test: the save itself has to put the
    // doctor's account in the doctors' group and copy the group's name from its table.
    EXPECT_EQ(rs.integer(QStringLiteral("AccountsGroupID")), kDoctorsGroup);
    EXPECT_EQ(rs.text(QStringLiteral("AccountsGroupName")), text(QStringLiteral("SELECT AccountsGroupName FROM AccountsGroup WHERE AccountsGroupID = 55")));
    // The commission is the entry's last field. It was blank on the first save, so 12.5 can only
    // have come from the modify.
    EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("InterestRate")), 12.5);
    EXPECT_EQ(rs.text(QStringLiteral("OM1")), QStringLiteral("MD, DM"));
}

TEST_F(ClinicMastersTest, DoctorWithLedgerRowsOrARateIsInUseButOneWithOnlyAppointmentsIsNot) {
    // Each of the three doctors gets just one kind of reference, so a wrong answer points to the
    // reference that was misjudged.
    const qint64 ledger = saveDoctor(db(), HeldRow(), doctor(QStringLiteral("Ledger Doc")));
    const qint64 rated = saveDoctor(db(), HeldRow(), doctor(QStringLiteral("Rated Doc")));
    const qint64 booked = saveDoctor(db(), HeldRow(), doctor(QStringLiteral("Booked Doc")));
    line(1, ledger, QStringLiteral("2025-05-01"), -200);
    saveSeries(db(), HeldRow(), series(QStringLiteral("General")));
    // The rate names its doctor and series by text only, so both must be saved before it.
    saveDoctorRate(db(), HeldRow(), {0, QStringLiteral("Rated Doc")}, {0, QStringLiteral("General")}, QStringLiteral("300"), {});
    db().exec(QStringLiteral("INSERT INTO Appointment (AppointmentID, DoctorID, DoctorName) VALUES (1, ?, 'Booked Doc')"), {booked});
    const QString used = QStringLiteral("This Series has been use in Transaction Can't be Deleted");
    EXPECT_EQ(refusal([&] { deleteDoctor(db(), HeldRow::asItStands(ledger)); }), used);
    EXPECT_EQ(refusal([&] { deleteDoctor(db(), HeldRow::asItStands(rated)); }), used);
    EXPECT_EQ(refusal([&] { deleteDoctor(db(), HeldRow::asItStands(booked)); }), QString());
}

// Only OPD bill and treatment lines hold a service head. A head named only by an admission or a
// consultation follows renames there while it lives, can be deleted, and its documents keep the name
// they show: a head added later under the same key renames none of them.
// A patient in bed holds his package (AdmissionTest); a discharged one keeps only its name.
TEST_F(ClinicMastersTest, ServiceHeadNamedOnlyByADischargedAdmissionOrAConsultationIsDeletedAndTheyKeepItsName) {
    // The three heads get consecutive keys, billed first. The end of the test relies on this: once
    // the two higher keys are deleted, billed is again the highest.
    const qint64 billed = saveServiceHead(db(), HeldRow(), QStringLiteral("X-Ray"), {}, QStringLiteral("300"));
    const qint64 package = saveServiceHead(db(), HeldRow(), QStringLiteral("Delivery Package"), {}, QStringLiteral("20000"));
    const qint64 consult = saveServiceHead(db(), HeldRow(), QStringLiteral("Dressing"), {}, QStringLiteral("100"));
    db().exec(QStringLiteral("INSERT INTO Inventory (VoucherID, MasterPlanID, MasterPlanName) VALUES (4, ?, 'X-Ray')"), {billed});
    // The status "Close" is what makes this a discharged patient; the admission voucher below
    // points to the same account.
    db().exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, ServiceID, ServiceName, Status) VALUES (9000, 'P', 56, ?, 'Delivery Package', 'Close')"), {package});
    db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, AccountID, ItemId, ItemName) VALUES (7, 'Admission', 9000, ?, 'Delivery Package')"), {package});
    // Transaction is a keyword in SQL, so the table name has to stand in quotes.
    db().exec(QStringLiteral("INSERT INTO \"Transaction\" (VoucherID, ItemId, ItemName) VALUES (5, ?, 'Dressing')"), {consult});
    // The renames come before the deletions, while the heads still exist, so the documents are
    // expected to take the new names.
    saveServiceHead(db(), HeldRow::asItStands(consult), QStringLiteral("Dressing (small)"), {}, QStringLiteral("120"));
    saveServiceHead(db(), HeldRow::asItStands(package), QStringLiteral("Delivery"), {}, QStringLiteral("20000"));
    // Joins the three copied names into one text, so each stage is checked by a single comparison.
    // A null makes the whole || chain null in SQL, so a lost row fails the check as well.
    const auto shown = [&] {
        return text(QStringLiteral("SELECT (SELECT ServiceName FROM Account WHERE AccountID = 9000) || '|' ||"
                                   " (SELECT ItemName FROM Voucher WHERE VoucherID = 7) || '|' ||"
                                   " (SELECT ItemName FROM \"Transaction\" WHERE VoucherID = 5)"));
    };
    EXPECT_EQ(shown(), QStringLiteral("Delivery|Delivery|Dressing (small)"));

    EXPECT_EQ(refusal([&] { deleteServiceHead(db(), HeldRow::asItStands(billed)); }), QStringLiteral("This Series has been use in Transaction Can't be Deleted"));
    EXPECT_EQ(refusal([&] { deleteServiceHead(db(), HeldRow::asItStands(consult)); }), QString());
    EXPECT_EQ(refusal([&] { deleteServiceHead(db(), HeldRow::asItStands(package)); }), QString());
    EXPECT_FALSE(loadServiceHead(db(), package).has_value());
    // The same text as before the deletions: removing a head neither blanks nor changes the names
    // on its documents.
    EXPECT_EQ(shown(), QStringLiteral("Delivery|Delivery|Dressing (small)"));

    // New heads take the highest key + 1 again: the deleted heads' keys.
    const qint64 ecg = saveServiceHead(db(), HeldRow(), QStringLiteral("ECG"), {}, QStringLiteral("200"));
    // With billed as key n, the deletions left n as the highest, so ECG took n + 1, the package's
    // old key, and this one takes n + 2, the key of the dressing.
    const qint64 scan = saveServiceHead(db(), HeldRow(), QStringLiteral("Scan"), {}, QStringLiteral("900"));
    // These two stop the test if they fail, because without reused keys the renames below could
    // not reach the old documents in any case and the last check would prove nothing.
    ASSERT_EQ(ecg, package);
    ASSERT_EQ(scan, consult);
    // The old admission and consultation still carry these keys, so a rename that went by key
    // alone would write "ECG (12 lead)" over "Delivery".
    saveServiceHead(db(), HeldRow::asItStands(ecg), QStringLiteral("ECG (12 lead)"), {}, QStringLiteral("250"));
    saveServiceHead(db(), HeldRow::asItStands(scan), QStringLiteral("Scan (USG)"), {}, QStringLiteral("950"));
    EXPECT_EQ(shown(), QStringLiteral("Delivery|Delivery|Dressing (small)"));
}

// Service heads and tests are numbered separately, so one number can stand for a head and a test.
// The test makes them equal on purpose and checks that a line written for the head does not hold
// the test back.
TEST_F(ClinicMastersTest, TestIsNotInUseBecauseAServiceLineCarriesTheSameKey) {
    const qint64 head = saveServiceHead(db(), HeldRow(), QStringLiteral("X-Ray service"), {}, QStringLiteral("100"));
    const qint64 test = saveTest(db(), HeldRow(), QStringLiteral("Blood Sugar"), QStringLiteral("1"), QStringLiteral("80"));
    ASSERT_EQ(head, test);  // both first in their tables
    db().exec(QStringLiteral("INSERT INTO \"Transaction\" (VoucherID, ItemId, ItemName) VALUES (5, ?, 'X-Ray service')"), {head});
    EXPECT_EQ(refusal([&] { deleteTest(db(), HeldRow::asItStands(test)); }), QString());
    EXPECT_FALSE(loadTest(db(), test).has_value());
}

// Follows one key sequence through both masters: medicine 1, test 2, a refused test that uses up
// no key, then medicine 3. The name check is one-sided: a test may not take a medicine's name, but
// a medicine may repeat one.
TEST_F(ClinicMastersTest, TestsAndMedicinesShareOneKeyRangeAndOneNameCheck) {
    saveItemCompany(db(), HeldRow(), QStringLiteral("Acme"));
    MedicineEntry m;
    m.name = QStringLiteral("Paracetamol");
    // Written in small letters to show that the company is found whatever the case. The list at
    // the end must show the stored spelling, "Acme".
    m.company = RowPick{0, QStringLiteral("acme")};
    EXPECT_EQ(saveMedicine(db(), HeldRow(), m), 1);
    EXPECT_EQ(saveTest(db(), HeldRow(), QStringLiteral("CBC"), QStringLiteral("2"), {}), 2);
    EXPECT_EQ(refusal([&] { saveTest(db(), HeldRow(), QStringLiteral("paracetamol"), {}, {}); }), QStringLiteral("Test already Exits"));
    EXPECT_EQ(saveMedicine(db(), HeldRow(), m), 3);  // medicines may repeat a name
    // Both masters read the same table, so each list has to leave out the other's rows: two
    // medicines and one test from three rows.
    EXPECT_EQ(medicineList(db()).size(), 2u);
    EXPECT_EQ(testList(db()).size(), 1u);
    EXPECT_EQ(medicineList(db()).front().companyName, QStringLiteral("Acme"));
}

// Every master's amount is the leading number of its box, to paise: what follows it is dropped.
// Text whose leading number leaves digits out ("1,500" would be 1, "Rs 50" 0) and an amount the
// books cannot hold are refused, and nothing is written.
TEST_F(ClinicMastersTest, AmountsAreTheirBoxesLeadingNumberUnlessThatDropsDigits) {
    incomeAccount();
    // The two rate cases below name this doctor and the series after it by text, so both must
    // exist before the loop starts.
    saveDoctor(db(), HeldRow(), doctor(QStringLiteral("Dr. Rao")));
    saveSeries(db(), HeldRow(), series(QStringLiteral("General")));
    struct Master {
        const char* name;
        std::function<void(const QString&)> save;
        // Reads the newest row by sorting on the key or row number, so it is right only directly
        // after a save that went through.
        const char* stored;  // the SQL that reads the amount back
        const char* field;   // as its refusal names it
    };
    // The typed amount goes into the name as well ("Dressing 150"), so repeated saves do not fail
    // on the duplicate name check. Rates have no name and may be saved again for the same doctor
    // and series.
    const Master masters[] = {
        {"service head", [&](const QString& t) { saveServiceHead(db(), HeldRow(), QStringLiteral("Dressing %1").arg(t), {}, t); },
         "SELECT Price FROM ServiceHead ORDER BY ServiceHeadID DESC LIMIT 1", "Charges"},
        {"series", [&](const QString& t) { saveSeries(db(), HeldRow(), series(QStringLiteral("Series %1").arg(t), {}, t)); },
         "SELECT ON1 FROM SaleType ORDER BY SaleTypeID DESC LIMIT 1", "Charges"},
        {"test", [&](const QString& t) { saveTest(db(), HeldRow(), QStringLiteral("Test %1").arg(t), {}, t); },
         "SELECT SalePrice FROM Items ORDER BY ItemID DESC LIMIT 1", "Cost"},
        {"doctor's charges", [&](const QString& t) { saveDoctorRate(db(), HeldRow(), {0, QStringLiteral("Dr. Rao")}, {0, QStringLiteral("General")}, t, {}); },
         "SELECT SpecialRate FROM PartyRates ORDER BY ON1 DESC LIMIT 1", "Charges"},
        {"doctor's share", [&](const QString& t) { saveDoctorRate(db(), HeldRow(), {0, QStringLiteral("Dr. Rao")}, {0, QStringLiteral("General")}, {}, t); },
         "SELECT ON2 FROM PartyRates ORDER BY ON1 DESC LIMIT 1", "Share Amt"},
    };
    // "2.345" comes back as 2.35 because amounts are rounded to two decimals. "abc" counts as 0
    // and is accepted since no digit is lost, unlike "Rs 50" further down, where reading 0 would
    // drop the 50.
    const struct { const char* typed; double stored; } cases[] = {
        {"", 0}, {"150", 150}, {"150abc", 150}, {"12.5", 12.5}, {"-10", -10}, {"abc", 0}, {"1500/-", 1500}, {"2.345", 2.35}};
    // Adds up the rows of the four tables the masters write to, so one number shows whether any of
    // them gained a row.
    const auto rows = [&] {
        return count(QStringLiteral("SELECT (SELECT COUNT(*) FROM ServiceHead) + (SELECT COUNT(*) FROM SaleType) +"
                                    " (SELECT COUNT(*) FROM Items) + (SELECT COUNT(*) FROM PartyRates)"));
    };
    for (const Master& m : masters) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(m.name) + ": " + c.typed);
            EXPECT_EQ(refusal([&] { m.save(QLatin1String(c.typed)); }), QString());
            EXPECT_DOUBLE_EQ(number(QLatin1String(m.stored)), c.stored);
        }
        // Taken after the accepted amounts, which did add rows, so it covers only the refusals
        // that follow.
        const qint64 before = rows();
        // In "1.500.00" the leading number is 1.500, which would leave the last two zeros out, so
        // it is refused like the amounts with commas.
        for (const char* typed : {"1,500", "1,00,000.50", "Rs 50", "1.500.00"}) {
            SCOPED_TRACE(std::string(m.name) + ": " + typed);
            EXPECT_EQ(refusal([&] { m.save(QLatin1String(typed)); }), QStringLiteral("Enter Valid ") + QLatin1String(m.field));
        }
        // This text is read in full, exponent included, as ten million million. It is therefore
        // refused for its size and with other words than text that cannot be read.
        EXPECT_TRUE(refusal([&] { m.save(QStringLiteral("1e13")); }).contains(QStringLiteral(" is too large (")));
        EXPECT_EQ(rows(), before);
    }
    // The doctor's commission is a percentage, kept as its leading number with every decimal.
    DoctorEntry sen = doctor(QStringLiteral("Dr. Sen"));
    // Three decimals, so rounding to paise as for the amounts would show up at once.
    sen.commission = QStringLiteral("12.125abc");
    const qint64 id = saveDoctor(db(), HeldRow(), sen);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT InterestRate FROM Account WHERE AccountID = ?"), {id}), 12.125);
    DoctorEntry das = doctor(QStringLiteral("Dr. Das"));
    // The leading number would be 12 and the 5 would be lost, the same rule as for amounts.
    das.commission = QStringLiteral("12,5");
    EXPECT_EQ(refusal([&] { saveDoctor(db(), HeldRow(), das); }), QStringLiteral("Enter Valid Comm. %"));
    // The row count used above leaves out the Account table, so the refused doctor is looked up by
    // name.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountName = 'Dr. Das'")), 0);
}

// Saves one series for IPD only and one for OPD only, so the two lists must differ. The account is
// given by name, once in small letters, and its key is read back from the OPD list.
TEST_F(ClinicMastersTest, SeriesKindListsAndAccount) {
    const qint64 income = incomeAccount();
    struct Case {
        bool opd, ipd;
        const char* kind;
    } kinds[] = {{true, true, "Both"}, {true, false, "OPD"}, {false, true, "IPD"}, {false, false, "Both"}};
    // A series with neither box ticked counts as "Both", the same as one with both ticked.
    for (const Case& k : kinds) EXPECT_EQ(seriesKind(k.opd, k.ipd), QLatin1String(k.kind));
    saveSeries(db(), HeldRow(), series(QStringLiteral("Ipd only"), QStringLiteral("opd income"), QStringLiteral("10"), false, true));
    saveSeries(db(), HeldRow(), series(QStringLiteral("General"), QStringLiteral("OPD Income"), QStringLiteral("150.5"), true, false));
    const std::vector<SeriesRow> opd = seriesList(db(), SeriesUse::Opd);
    ASSERT_EQ(opd.size(), 1u);
    EXPECT_EQ(opd[0].name, QStringLiteral("General"));
    EXPECT_EQ(opd[0].accountId, income);
    EXPECT_DOUBLE_EQ(opd[0].charges, 150.5);
    EXPECT_EQ(seriesList(db(), SeriesUse::All).size(), 2u);
    // An account name that matches nothing is refused and not stored as plain text.
    EXPECT_EQ(refusal([&] { saveSeries(db(), HeldRow(), series(QStringLiteral("X"), QStringLiteral("No Such Account"))); }),
              QStringLiteral("Select Account Name"));
}

// Follows the choice of fee through three cases. Dr. Rao has 500 for General, so the series' 200
// is passed over. He has no rate for Review, which leaves its 100. Dr. Sen has a rate with blank
// charges, stored as 0, so General's 200 applies.
TEST_F(ClinicMastersTest, VisitFeeComesFromTheDoctorsOwnRateElseTheSeries) {
    incomeAccount();
    const qint64 general = saveSeries(db(), HeldRow(), series(QStringLiteral("General"), {}, QStringLiteral("200")));
    const qint64 review = saveSeries(db(), HeldRow(), series(QStringLiteral("Review"), {}, QStringLiteral("100")));
    const qint64 rao = saveDoctor(db(), HeldRow(), doctor(QStringLiteral("Dr. Rao")));
    const qint64 sen = saveDoctor(db(), HeldRow(), doctor(QStringLiteral("Dr. Sen")));
    // The doctor is typed in small letters and must still be found.
    saveDoctorRate(db(), HeldRow(), {0, QStringLiteral("dr. rao")}, {0, QStringLiteral("General")}, QStringLiteral("500"), QStringLiteral("150"));
    saveDoctorRate(db(), HeldRow(), {0, QStringLiteral("Dr. Sen")}, {0, QStringLiteral("General")}, QString(), QStringLiteral("40"));
    EXPECT_DOUBLE_EQ(proposedVisitFee(db(), rao, general), 500);
    EXPECT_DOUBLE_EQ(proposedVisitFee(db(), rao, review), 100);   // no rate for that series
    EXPECT_DOUBLE_EQ(proposedVisitFee(db(), sen, general), 200);  // a rate of 0 leaves the series' charges
    // Asked without a series, the share is that of the one rate Dr. Rao has.
    EXPECT_EQ(doctorShare(db(), rao), std::optional<double>(150));
    // A renamed doctor keeps his rate: it is matched by key.
    saveDoctor(db(), HeldRow::asItStands(rao), doctor(QStringLiteral("Dr. K. Rao")));
    EXPECT_DOUBLE_EQ(proposedVisitFee(db(), rao, general), 500);
    EXPECT_EQ(doctorShare(db(), rao, general), std::optional<double>(150));
    // No rate at all gives no value, which keeps "nothing agreed" apart from a share of 0.
    EXPECT_FALSE(doctorShare(db(), 12345).has_value());
    EXPECT_EQ(refusal([&] { saveDoctorRate(db(), HeldRow(), {0, QStringLiteral("Nobody")}, {0, QStringLiteral("General")}, {}, {}); }),
              QStringLiteral("Select Doctor Name"));
    const qint64 rows = count(QStringLiteral("SELECT COUNT(*) FROM PartyRates"));
    // A modify keeps the row's id and takes the new doctor.
    const qint64 first = doctorRates(db()).front().id;
    // Doctor, series and charges all change in this modify, yet the id must come back the same and
    // the row count must not grow.
    EXPECT_EQ(saveDoctorRate(db(), HeldRow::asItStands(first), {0, QStringLiteral("Dr. Sen")}, {0, QStringLiteral("Review")}, QStringLiteral("90"), {}), first);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PartyRates")), rows);
    EXPECT_EQ(loadDoctorRate(db(), first)->doctorId, sen);
}

// A doctor-wise rate's doctor and series are the rows picked, by id: an older file's twins each as
// picked, typed text of a twin's name asked, a row renamed (a namesake made) or deleted at another
// desk between the pick and the save refused in words and nothing written.
TEST_F(ClinicMastersTest, ADoctorRateSavesTheDoctorAndSeriesPickedByTheirIds) {
    incomeAccount();
    const qint64 general = saveSeries(db(), HeldRow(), series(QStringLiteral("General")));
    // Saved under another name because a second "General" would be refused. The direct updates
    // below then make the names equal, which the save function does not allow.
    const qint64 generalTwin = saveSeries(db(), HeldRow(), series(QStringLiteral("General 2")));
    const qint64 rao = saveDoctor(db(), HeldRow(), doctor(QStringLiteral("Dr. Rao")));
    const qint64 raoTwin = saveDoctor(db(), HeldRow(), doctor(QStringLiteral("Dr. Rao 2")));
    const qint64 sen = saveDoctor(db(), HeldRow(), doctor(QStringLiteral("Dr. Sen")));
    // Twins an earlier build left.
    db().exec(QStringLiteral("UPDATE SaleType SET SaleTypeName = 'General' WHERE SaleTypeID = ?"), {generalTwin});
    db().exec(QStringLiteral("UPDATE Account SET AccountName = 'Dr. Rao' WHERE AccountID = ?"), {raoTwin});
    // A pick holds the row's id and the name it had when it was picked. The save compares the two,
    // so it can tell twins apart and notice a later change.
    const RowPick raoPick{rao, QStringLiteral("Dr. Rao")}, twinPick{raoTwin, QStringLiteral("Dr. Rao")};
    const RowPick generalPick{general, QStringLiteral("General")}, generalTwinPick{generalTwin, QStringLiteral("General")};
    // Crosses the pairs, the first doctor with the twin series and the twin doctor with the first
    // series. A save that went by name and took the first match would get one of the two ids wrong
    // each time.
    for (const auto& [doctorPick, seriesPick] : {std::pair{raoPick, generalTwinPick}, std::pair{twinPick, generalPick}}) {
        const qint64 id = saveDoctorRate(db(), HeldRow(), doctorPick, seriesPick, QStringLiteral("300"), {});
        EXPECT_EQ(loadDoctorRate(db(), id)->doctorId, doctorPick.id);
        EXPECT_EQ(loadDoctorRate(db(), id)->seriesId, seriesPick.id);
    }
    const qint64 rows = count(QStringLiteral("SELECT COUNT(*) FROM PartyRates"));
    // Builds the expected message. Both values are put in by one arg call, so %1 is filled in both
    // places and a percent sign in a name would not be taken for a place marker.
    const auto changed = [](const char* kind, const char* name) {
        return QStringLiteral("The %1 \"%2\" was deleted or renamed at another desk. Nothing was saved: choose the %1 again.")
            .arg(QLatin1String(kind), QLatin1String(name));
    };
    // With id 0 there is only the name, which now fits two rows. The save must say so and not
    // choose one itself.
    EXPECT_TRUE(refusal([&] { saveDoctorRate(db(), HeldRow(), {0, QStringLiteral("dr. rao")}, generalPick, {}, {}); }).contains(QStringLiteral("matches 2")));
    EXPECT_TRUE(refusal([&] { saveDoctorRate(db(), HeldRow(), raoPick, {0, QStringLiteral("General")}, {}, {}); }).contains(QStringLiteral("matches 2")));
    // Dr. Sen renamed at another desk and a new Dr. Sen made; then deleted.
    db().exec(QStringLiteral("UPDATE Account SET AccountName = 'Dr. Sen (Old)' WHERE AccountID = ?"), {sen});
    // Possible only because the earlier Dr. Sen was renamed just before. The name now belongs to a
    // different key.
    saveDoctor(db(), HeldRow(), doctor(QStringLiteral("Dr. Sen")));
    // The old key with the old name, as a screen would still hold it. The key leads to a row with
    // another name and the name leads to another row, so neither may be used.
    const RowPick senPick{sen, QStringLiteral("Dr. Sen")};
    EXPECT_EQ(refusal([&] { saveDoctorRate(db(), HeldRow(), senPick, generalPick, {}, {}); }), changed("doctor", "Dr. Sen"));
    // Now the key leads nowhere, while a doctor of that name still exists. The save must not fall
    // back on the namesake.
    db().exec(QStringLiteral("DELETE FROM Account WHERE AccountID = ?"), {sen});
    EXPECT_EQ(refusal([&] { saveDoctorRate(db(), HeldRow(), senPick, generalPick, {}, {}); }), changed("doctor", "Dr. Sen"));
    db().exec(QStringLiteral("UPDATE SaleType SET SaleTypeName = 'General (Old)' WHERE SaleTypeID = ?"), {general});
    EXPECT_EQ(refusal([&] { saveDoctorRate(db(), HeldRow(), raoPick, generalPick, {}, {}); }), changed("series", "General"));
    // Taken against the count before the refusals, so it covers all five of them at once.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PartyRates")), rows);
}

// Admits the patients out of order, Asha with number 7 before Meena with 3, so the expected list
// comes out only if the report sorts by registration within the ward.
TEST_F(ClinicMastersTest, WardReportListsActiveAdmissionsByWardAndRegistration) {
    const qint64 general = saveWard(db(), HeldRow(), QStringLiteral("General"));
    const qint64 icu = saveWard(db(), HeldRow(), QStringLiteral("ICU"));
    const qint64 empty = saveWard(db(), HeldRow(), QStringLiteral("Annexe"));
    const qint64 bed = saveBed(db(), HeldRow(), QStringLiteral("B-1"));
    admit(901, QStringLiteral("Ravi"), icu, bed, 0, QStringLiteral("Active"), 12);
    admit(902, QStringLiteral("Asha"), general, bed, 0, QStringLiteral("Active"), 7);
    admit(903, QStringLiteral("Meena"), general, bed, 0, QStringLiteral("Active"), 3);
    admit(904, QStringLiteral("Gone"), general, bed, 0, QStringLiteral("Close"), 1);
    // The only patient of this ward has left, so the ward must not appear at all, not even as a
    // heading.
    admit(905, QStringLiteral("Gone too"), empty, bed, 0, QStringLiteral("Close"), 2);
    const std::vector<WardReportLine> lines = wardReport(db());
    QStringList shown;
    // Turns the report into plain text: a group line becomes the ward's name, a patient line is
    // indented and followed by the registration number. Order and grouping can then be checked in
    // one comparison.
    for (const WardReportLine& l : lines) shown << (l.group ? l.wardName : QStringLiteral("  ") + l.patient + QLatin1Char('/') + l.regdNo);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("General"), QStringLiteral("  Meena/3"), QStringLiteral("  Asha/7"), QStringLiteral("ICU"),
                                  QStringLiteral("  Ravi/12")}));
    EXPECT_EQ(lines[1].bedName, QStringLiteral("B-1"));
    EXPECT_EQ(lines[1].admitted, QDate(2025, 6, 1));
}

// Saves the same definition with a count of 5, then 3, then 0. The first two must leave one row,
// as the second replaces the first, and a count of 0 removes it.
TEST_F(ClinicMastersTest, AdditionalFieldsReplaceTheRowAndKeepFormulas) {
    AdditionalDefinition d;
    d.count = 5;
    for (int i = 0; i < 5; ++i) d.captions[size_t(i)] = QStringLiteral("F%1").arg(i + 1);
    // Index 1 is the second field; its formula refers to the first one.
    d.formulas[1] = QStringLiteral("{F01}*2");
    d.numeric[1] = true;
    saveAdditionalFields(db(), QStringLiteral("OPD"), d);
    d.count = 3;
    saveAdditionalFields(db(), QStringLiteral("OPD"), d);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Additional")), 1);
    const AdditionalDefinition back = loadAdditionalFields(db(), QStringLiteral("OPD"));
    EXPECT_EQ(back.count, 3);
    EXPECT_EQ(back.captions[4], QStringLiteral("F5"));  // hidden fields keep their captions
    EXPECT_EQ(back.formulas[1], QStringLiteral("{F01}*2"));
    EXPECT_TRUE(back.numeric[1]);
    d.count = 0;
    saveAdditionalFields(db(), QStringLiteral("OPD"), d);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Additional")), 0);
    // Nothing was ever saved for this kind, and loading it gives a definition with no fields
    // instead of failing.
    EXPECT_EQ(loadAdditionalFields(db(), QStringLiteral("Admission")).count, 0);
}

// The code "o%" is there to show that a percent sign is an ordinary character in a search: as a
// LIKE wildcard it would find "od" as well. "B" finds both "bd" and "bdx", so case does not matter
// and the end is open.
TEST_F(ClinicMastersTest, ShortCodesSearchAndExpandByPrefix) {
    saveShortCode(db(), HeldRow(), QStringLiteral("bd"), QStringLiteral("Twice a day"));
    saveShortCode(db(), HeldRow(), QStringLiteral("bdx"), QStringLiteral("Twice a day for ten days"));
    saveShortCode(db(), HeldRow(), QStringLiteral("od"), QStringLiteral("Once a day"));
    saveShortCode(db(), HeldRow(), QStringLiteral("o%"), QStringLiteral("Odd"));
    EXPECT_EQ(shortCodeList(db(), QStringLiteral("B")).size(), 2u);
    EXPECT_EQ(shortCodeList(db(), QStringLiteral("o%")).size(), 1u);
    EXPECT_EQ(expandShortCode(db(), QStringLiteral("OD")), std::optional<QString>(QStringLiteral("Once a day")));
    EXPECT_FALSE(expandShortCode(db(), QStringLiteral("zz")).has_value());
}

// Checks the patterns on the lists themselves, where the end is left open: "a*5" also finds
// "Amoxicillin 250", because the characters after the 5 may be anything. The names are saved out
// of order and the results compared as lists, so the sorting is checked too.
TEST_F(ClinicMastersTest, TheMedicineDoctorAndShortCodeSearchesReadTheirTextAsAPattern) {
    saveItemCompany(db(), HeldRow(), QStringLiteral("Acme Pharma"));
    for (const char* name : {"Amoxicillin 250", "Amlodipine 5", "Azithromycin 500", "A*Star"}) {
        MedicineEntry e;
        e.name = QLatin1String(name);
        e.saltName = QStringLiteral("Salt ") + QLatin1String(name);
        e.company = RowPick{0, QStringLiteral("Acme Pharma")};
        saveMedicine(db(), HeldRow(), e);
    }
    for (const char* name : {"Dr Anand", "Dr Arora", "Dr Bose", "Dr A%"}) {
        DoctorEntry e;
        e.name = QLatin1String(name);
        // Uses the last letter of the name to give each doctor a different city: "Dr Anand" gets
        // "Pune d" and "Dr Arora" gets "Pune a". That is why "pune [da]" finds these two and not
        // "Dr Bose" with "Pune e".
        e.city = QStringLiteral("Pune ") + QLatin1String(name).right(1);
        saveDoctor(db(), HeldRow(), e);
    }
    for (const char* code : {"bd", "bdx", "od", "o_"}) saveShortCode(db(), HeldRow(), QLatin1String(code), QStringLiteral("text"));
    // Salt and city are the second search text of the medicine and doctor lists. They are called
    // with an empty first text, so only the one being tested narrows the list.
    auto names = [&](const char* list, const QString& typed) {
        QStringList out;
        const QString which = QLatin1String(list);
        if (which == QLatin1String("medicine"))
            for (const MedicineRow& m : medicineList(db(), typed)) out << m.name;
        if (which == QLatin1String("salt"))
            for (const MedicineRow& m : medicineList(db(), {}, typed)) out << m.name;
        if (which == QLatin1String("doctor"))
            for (const DoctorRow& d : doctorRows(db(), typed)) out << d.name;
        if (which == QLatin1String("city"))
            for (const DoctorRow& d : doctorRows(db(), {}, typed)) out << d.name;
        if (which == QLatin1String("code"))
            for (const ShortCodeRow& c : shortCodeList(db(), typed)) out << c.code;
        return out;
    };
    struct Search {
        const char* list;
        const char* typed;
        QStringList shown;
    };
    // "a?o" finds only Amoxicillin, since the third letters of the others differ. "salt a*###"
    // needs three digits in a row, which leaves out "Amlodipine 5". "dr a%" finds one doctor,
    // because the percent sign stands for itself.
    const Search searches[] = {
        {"medicine", "am", {"Amlodipine 5", "Amoxicillin 250"}},
        {"medicine", "a*5", {"Amlodipine 5", "Amoxicillin 250", "Azithromycin 500"}},
        {"medicine", "a?o", {"Amoxicillin 250"}},
        {"medicine", "A*Star", {"A*Star"}},
        {"medicine", "[ab]z", {"Azithromycin 500"}},
        {"salt", "salt a*###", {"Amoxicillin 250", "Azithromycin 500"}},
        {"doctor", "dr a", {"Dr A%", "Dr Anand", "Dr Arora"}},
        {"doctor", "dr a%", {"Dr A%"}},
        {"doctor", "dr ?o", {"Dr Bose"}},
        {"city", "pune [da]", {"Dr Anand", "Dr Arora"}},
        {"code", "b?x", {"bdx"}},
        {"code", "o_", {"o_"}},
        {"code", "o?", {"o_", "od"}},
    };
    for (const Search& t : searches) {
        SCOPED_TRACE(std::string(t.list) + " " + t.typed);
        EXPECT_EQ(names(t.list, QLatin1String(t.typed)), t.shown);
    }
}

// A typed dose is read exactly, whatever script its digits are in, or not at all: never as another
// figure ("1 1/2" was eleven, "1/2" one, "½" and "१" nothing).
TEST_F(ClinicMastersTest, DosesAreReadExactlyOrNotAtAll) {
    // Besides plain decimals, the table has fractions, whole numbers with a fraction, single
    // fraction characters, the special fraction slash and digits of other scripts. "2 3/4" must
    // give 2.75, and a Devanagari one followed by a zero must give ten.
    const std::pair<const char*, double> read[] = {
        {"", 0},          {"1", 1},        {" 2 ", 2},           {"0.5", 0.5},      {".5", 0.5},       {"2.", 2},
        {"0.125", 0.125}, {"1.500", 1.5},  {"1/2", 0.5},         {"3/4", 0.75},     {"3/2", 1.5},      {"1 / 2", 0.5},
        {"1 1/2", 1.5},   {"2 3/4", 2.75}, {"\u00BD", 0.5},      {"1\u00BD", 1.5},  {"1 \u00BC", 1.25}, {"\u215B", 0.125},
        {"\u0967", 1},    {"\u0967\u0966", 10}, {"\u0967/\u0968", 0.5}, {"\u0663", 3},     {"\uFF11\uFF12", 12}, {"1\u20442", 0.5},
    };
    for (const auto& [typed, want] : read) {
        SCOPED_TRACE(typed);
        // The non-ASCII entries are several bytes long and have to be decoded as UTF-8. Read as
        // Latin-1, each byte would become a character of its own.
        const std::optional<double> got = readQuantity(QString::fromUtf8(typed));
        // Stops here on failure, because the next line reads the value and an empty optional must
        // not be read.
        ASSERT_TRUE(got.has_value());
        EXPECT_DOUBLE_EQ(*got, want);
    }
    // Digits apart, a decimal comma, words, signs, a value three decimals do not write, nothing to divide by.
    for (const char* typed : {"1 0", "1,5", "1 tab", "tab", "-1", "+1", "1e3", "1.2.3", "1/0", "1/3", "\u2153", "0.3333",
                              "1 3/2", "1/2/3", "1 1", "\u00BD\u00BD", "1234567", "\u0967 \u0966"}) {
        // A fraction is judged by its value: 1/3 never ends in decimals and is refused, while 1/2
        // is fine. "1 0" must not close up to ten, and "1 3/2" is refused although 3/2 alone is
        // read, as the part after a whole number has to be less than one.
        SCOPED_TRACE(typed);
        EXPECT_FALSE(readQuantity(QString::fromUtf8(typed)).has_value());
    }
    // A line's total holds doses times days: six decimals.
    EXPECT_DOUBLE_EQ(readQuantity(QStringLiteral("0.015625"), Quantity::Total).value_or(-1), 0.015625);
    // The same text as above, read as a single dose, where three decimals are the limit.
    EXPECT_FALSE(readQuantity(QStringLiteral("0.015625")).has_value());
    // The four doses of a day are added and multiplied by the days: 1.5 + 0 + 0.5 + 1 is 3, times
    // 5 days is 15.
    EXPECT_DOUBLE_EQ(quantityTotal(1.5, 0, 0.5, 1, 5), 15);
    // Neither 0.1 nor 0.2 is exact in binary; the comparison allows for a difference in the last
    // places.
    EXPECT_DOUBLE_EQ(quantityTotal(0.1, 0.2, 0, 0, 3), 0.9);
}

// The master's default doses and days are read the same way: exactly, or refused naming the box, and
// nothing is written; the dosage remark follows only doses that read.
TEST_F(ClinicMastersTest, DefaultDosesAreReadExactlyOrRefused) {
    saveItemCompany(db(), HeldRow(), QStringLiteral("Acme"));
    MedicineEntry m;
    m.name = QStringLiteral("Paracetamol");
    m.company = RowPick{0, QStringLiteral("Acme")};
    // Each dose is written in a different way, and the afternoon is left blank, which must be
    // stored as 0.
    m.morning = QStringLiteral("1 1/2");
    m.evening = QString::fromUtf8("\u00BD");
    m.night = QString::fromUtf8("\u0967");
    m.days = QStringLiteral("5");
    const qint64 id = saveMedicine(db(), HeldRow(), m);
    const auto stored = loadMedicine(db(), id);
    ASSERT_TRUE(stored.has_value());
    // Compares the five values as text, which also shows that numberText writes 5 and not 5.0.
    EXPECT_EQ(QStringList({numberText(stored->morning), numberText(stored->afternoon), numberText(stored->evening), numberText(stored->night),
                           numberText(stored->days)})
                  .join(QLatin1Char('|')),
              QStringLiteral("1.5|0|0.5|1|5"));
    struct Refusal {
        // A pointer to a member, so that one loop can put the bad text into a different box each
        // time.
        QString MedicineEntry::*box;
        const char* typed;
        const char* field;
    };
    const Refusal refused[] = {{&MedicineEntry::morning, "1,5", "Morning Dose"},
                               {&MedicineEntry::afternoon, "1/3", "Afternoon Dose"},
                               {&MedicineEntry::evening, "1 0", "Evening Dose"},
                               {&MedicineEntry::night, "-1", "Night Dose"},
                               {&MedicineEntry::days, "5 days", "Days"}};
    for (const Refusal& r : refused) {
        SCOPED_TRACE(r.field);
        // Starts from the entry that was saved without trouble and spoils a single box, so the
        // message can only be about that box.
        MedicineEntry bad = m;
        bad.*(r.box) = QLatin1String(r.typed);
        // Only the first line is compared, up to its line break, because more text may follow it.
        // The save is a modify of the stored medicine, which the next check needs.
        EXPECT_TRUE(refusal([&] { saveMedicine(db(), HeldRow::asItStands(id), bad); }).startsWith(QStringLiteral("Enter Valid %1\r\n").arg(QLatin1String(r.field))));
    }
    // The first bad entry had "1,5" in this box, so an unchanged 1.5 shows that the refused modify
    // did not reach the row.
    EXPECT_DOUBLE_EQ(loadMedicine(db(), id)->morning, 1.5);
    // The noon dose is 0 and is left out of the remark. The "?" stands in when there is no remark,
    // so such a failure shows as a wrong text.
    EXPECT_EQ(dosageRemarks(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1")).value_or("?"),
              QStringLiteral("1 Morning - 1 Evening - 1 Night"));
    EXPECT_EQ(dosageRemarks(QStringLiteral("0"), QStringLiteral("1"), {}, {}).value_or("?"), QStringLiteral("- 1 Noon "));
    // The doses are written as their values, not as typed: "1 1/2" appears as 1.5 and the fraction
    // character as 0.5.
    EXPECT_EQ(dosageRemarks(QStringLiteral("1 1/2"), {}, {}, QString::fromUtf8("\u00BD")).value_or("?"), QStringLiteral("1.5 Morning - 0.5 Night"));
    // One dose that cannot be read means no remark at all, not a remark without that dose.
    EXPECT_FALSE(dosageRemarks(QStringLiteral("1 0"), {}, {}, {}).has_value());
}

} // namespace
