// A field that points at a row saves the row picked, by its id: another desk's rename, rename with a
// new namesake, or delete since is refused in words (never moved to the namesake); the row chosen again
// under its name now is saved; an older file's twins are each saved by their own id; only text typed
// (no pick) is looked up by name.
#include "SettlementFixture.h"
#include "../clinic/PickFields.h"
#include "../opd/OpdFixture.h"

#include "clinic/Medicines.h"
#include "clinic/Series.h"
#include "opd/OpdBill.h"
#include "common/VoucherColumns.h"

using namespace vantrel;

// Builds a table of fields that take a picked row and hands it to the shared check, which tries
// them all alike. An entry names the picked row's table, its id and name columns and the extra
// values a new row needs, and holds a function that saves a real document with the pick and
// returns the key read back from the database. The saves share one fixture database and one
// counter for their numbers. A second test follows a treatment bill through renames and a delete
// of the masters its rows point at.
class PickedRowsTest : public PickFieldsTest<SettlementFixture> {
protected:
    qint64 visitSeries = 0;  // the series the visits of the payment-mode row are saved under
    // A new patient admitted with the pick set; the key the patient's `column` holds.
    qint64 admitted(const std::function<void(AdmissionEntry&)>& pick, const char* column) {
        // The pick function runs after the defaults are filled in, so it replaces just the one
        // field under test and leaves the rest of a valid admission alone.
        AdmissionEntry e = entry(1000, 0);
        // The counter goes up before it is used, so the first admission is numbered 101 if the
        // counter starts at 0. The discharges below draw on the same counter, which keeps the
        // numbers of repeated saves apart.
        e.regdNoText = QString::number(100 + ++saves);
        pick(e);
        // The column name is put into the SQL text because a bound parameter can stand for a value
        // but not for a column; the account id is bound. The key is read from the saved row, not
        // from the entry, so the test sees what the save really wrote.
        return stored(QStringLiteral("SELECT %1 FROM Account WHERE AccountID = ?").arg(QLatin1String(column)), saveAdmission(db(), e, user()).accountId);
    }
    std::vector<PickField> fields() {
        // This runs when the table is built, before any of its functions is called. The payment
        // mode entry reads visitSeries through this at call time, so it finds the id saved here.
        // The income account is given as id 0 with a name, the form for text typed without a pick.
        visitSeries = saveSeries(db(), HeldRow(), SeriesEntry{QStringLiteral("Visits"), RowPick{0, QStringLiteral("IPD Income")}, QStringLiteral("100"), true, true});
        return {
            {"discharge's card bank", "Account", "AccountID", "AccountName", "AccountsGroupID = 28",
             [this](const RowPick& p) {
                 // The picked account goes into the first card only; the other values are the
                 // fixture's ordinary discharge.
                 DischargeInput in = discharge(0, 0, 500);
                 in.pay.card1Account = p;
                 const SavedDischarge s = saveDischarge(db(), in, user());
                 const qint64 id = stored(QStringLiteral("SELECT %1 FROM Voucher WHERE VoucherID = ?").arg(voucherColumns::discharge::Card1Account),
                                          s.voucherId);
                 // The key is already read by now, while the discharge was still there. Deleting
                 // it keeps this settlement out of the way of the next call, which discharges the
                 // same fixture patient again.
                 deleteDischarge(db(), s.held, user());
                 return id;
             }},
            {"package's income account", "Account", "AccountID", "AccountName", "AccountsGroupID = 25",
             [this](const RowPick& p) {
                 // The pick is the account the new head posts to, not the head itself. The head
                 // gets a name from next(), so that one call's head is not taken for another's.
                 const qint64 head = saveServiceHead(db(), HeldRow(), next("Package"), p, QStringLiteral("100"));
                 return stored(QStringLiteral("SELECT ON1 FROM ServiceHead WHERE ServiceHeadID = ?"), head);
             }},
            {"series' income account", "Account", "AccountID", "AccountName", "AccountsGroupID = 25",
             [this](const RowPick& p) {
                 // As with the package, the series is only the carrier: what is read back is the
                 // account it was saved with.
                 const qint64 series = saveSeries(db(), HeldRow(), SeriesEntry{next("Series"), p, QStringLiteral("100"), true, true});
                 return stored(QStringLiteral("SELECT AccountID FROM SaleType WHERE SaleTypeID = ?"), series);
             }},
            {"admission's ward", "Ward", "WardID", "WardName", "",
             [this](const RowPick& p) { return admitted([&](AdmissionEntry& e) { e.ward = p; }, "WardID"); }},
            {"admission's bed", "Bed", "BedID", "BedName", "",
             [this](const RowPick& p) { return admitted([&](AdmissionEntry& e) { e.bed = p; }, "BedID"); }},
            {"admission's doctor", "Account", "AccountID", "AccountName", "AccountsGroupID = 55",
             [this](const RowPick& p) { return admitted([&](AdmissionEntry& e) { e.doctor = p; }, "DoctorID"); }},
            {"admission's treatment by", "Account", "AccountID", "AccountName", "AccountsGroupID = 99",
             [this](const RowPick& p) { return admitted([&](AdmissionEntry& e) { e.treatmentBy = p; }, "PayeeID"); }},
            {"admission's package", "ServiceHead", "ServiceHeadID", "ServiceHeadName",
             "ON1 = (SELECT AccountID FROM Account WHERE AccountName = 'IPD Income'), Price = 100",
             [this](const RowPick& p) { return admitted([&](AdmissionEntry& e) { e.package = p; }, "ServiceID"); }},
            {"treatment bill's patient", "Account", "AccountID", "AccountName", "AccountsGroupID = 56, Status = 'Active'",
             [this](const RowPick& p) {
                 TreatmentBillInput b = bill({line(QStringLiteral("Dressing"), 1, 200)});
                 // This input has no single pick field for the patient, so name and id are copied
                 // separately. Both must come from the same pick, or the save would be checking
                 // one patient's id against another's name.
                 b.patientName = p.name;
                 b.patientId = p.id;
                 return stored(QStringLiteral("SELECT AccountID FROM Voucher WHERE VoucherID = ?"), saveTreatmentBill(db(), b, user()).voucherId);
             }},
            {"discharge's patient", "Account", "AccountID", "AccountName", "AccountsGroupID = 56, Status = 'Active'",
             [this](const RowPick& p) {
                 DischargeInput in = discharge(0, 0);
                 in.patientName = p.name;
                 in.patientId = p.id;
                 // The picked patient is a bare account row made for the test, with no bills or
                 // receipts behind it, so the sums the fixture fills in for its own patient would
                 // not fit him.
                 in.debit = in.credit = in.balance = in.net = in.finalBalance = 0;  // his own balance
                 in.slipNo = QString::number(100 + ++saves);
                 return stored(QStringLiteral("SELECT AccountID FROM Voucher WHERE VoucherID = ?"), saveDischarge(db(), in, user()).voucherId);
             }},
            {"OPD bill's series", "SaleType", "SaleTypeID", "SaleTypeName",
             "AccountID = (SELECT AccountID FROM Account WHERE AccountName = 'IPD Income'), ON1 = 200, OT1 = 'Both'",
             [this](const RowPick& p) {
                 OpdBillInput b;
                 b.date = QDate(2025, 6, 6);
                 // Only the series is picked here. The patient and payment mode are plain text, so
                 // a refusal can be put down to the series.
                 b.series = p;
                 b.patientName = QStringLiteral("Asha Devi");
                 b.paymentMode = QStringLiteral("Cash");
                 b.lines.push_back(line(QStringLiteral("Dressing"), 1, 200));
                 return stored(QStringLiteral("SELECT SaleTypeID FROM Voucher WHERE VoucherID = ?"), saveOpdBill(db(), b, user()).voucherId);
             }},
            {"OPD visit's payment mode", "Account", "AccountID", "AccountName", "AccountsGroupID = 11",
             [this](const RowPick& p) {
                 OpdVisit v = visitAsADeskFillsIt();
                 v.doctorName = QStringLiteral("Dr Rao");
                 // The visit needs a series of its own besides the pick under test; it is named by
                 // the id saved when the table was built, so that it stays fixed while payment
                 // accounts are renamed or deleted.
                 v.series = {visitSeries, QStringLiteral("Visits")};
                 // The mode is held twice, as the text shown and as the pick with its id. Setting
                 // only one would leave the visit with the text of one account and the id of
                 // another.
                 v.paymentMode = p.name;
                 v.payment = {p.id, p.name};
                 return stored(QStringLiteral("SELECT AccountID FROM Voucher WHERE VoucherID = ?"), saveOpdVisit(db(), v, user()).voucherId);
             }},
            {"OPD visit's series", "SaleType", "SaleTypeID", "SaleTypeName",
             "AccountID = (SELECT AccountID FROM Account WHERE AccountName = 'IPD Income'), ON1 = 200, OT1 = 'Both'",
             [this](const RowPick& p) {
                 OpdVisit v = visitAsADeskFillsIt();
                 v.doctorName = QStringLiteral("Dr Rao");
                 // The payment mode stays as the helper filled it, so this entry varies the series
                 // alone.
                 v.series = p;
                 return stored(QStringLiteral("SELECT SaleTypeID FROM Voucher WHERE VoucherID = ?"), saveOpdVisit(db(), v, user()).voucherId);
             }},
            {"treatment bill's service line", "ServiceHead", "ServiceHeadID", "ServiceHeadName",
             "ON1 = (SELECT AccountID FROM Account WHERE AccountName = 'IPD Income'), Price = 100",
             [this](const RowPick& p) {
                 // The line is built from the name and then given the id, which is what makes it a
                 // pick and not typed text. Its rate of 100 matches the price in the entry's extra
                 // values.
                 BillLine l = line(p.name, 1, 100);
                 l.itemId = p.id;
                 // The bill has this one line, so the query by voucher can only meet the row under
                 // test.
                 return stored(QStringLiteral("SELECT MasterPlanID FROM Inventory WHERE VoucherID = ?"), saveTreatmentBill(db(), bill({l}), user()).voucherId);
             }},
            {"treatment bill's charge", "BillSundry", "BillSundryID", "BillSundryName",
             "BillSundryType = '+', AccountID = (SELECT AccountID FROM Account WHERE AccountName = 'IPD Income'), AccountName = 'IPD Income'",
             [this](const RowPick& p) {
                 BillCharge c = charge(p.name, QStringLiteral("+"), 10);
                 c.sundryId = p.id;
                 // The dressing line gives the bill something to charge for; the picked charge is
                 // its only sundry, so one sundry row is expected for the voucher.
                 const qint64 id = saveTreatmentBill(db(), bill({line(QStringLiteral("Dressing"), 1, 200)}, {c}), user()).voucherId;
                 return stored(QStringLiteral("SELECT BillSundryID FROM BillSundryTransaction WHERE VoucherID = ?"), id);
             }},
            {"medicine's company", "ItemCompany", "ItemCompanyID", "ItemCompanyName", "",
             [this](const RowPick& p) {
                 MedicineEntry m;
                 m.name = next("Medicine");
                 m.medicineType = QStringLiteral("Tablet");
                 m.company = p;
                 return stored(QStringLiteral("SELECT ItemCompanyID FROM Items WHERE ItemID = ?"), saveMedicine(db(), HeldRow(), m));
             }},
        };
    }
};

// The table is built inside the test body because fields() writes a series and needs the fixture's
// database open.
TEST_F(PickedRowsTest, APickIsSavedByItsIdAndRefusedInWordsOnceChangedAtAnotherDesk) { expectPicksHold(fields()); }

// Reopened and saved unchanged, a treatment bill keeps the service heads and charges its lines hold
// though the masters renamed them since, even with a new namesake of the old name: the desk changed
// nothing. Gone since, refused in words.
TEST_F(PickedRowsTest, AReopenedTreatmentBillKeepsItsServiceHeadsAndChargesRenamedSince) {
    const qint64 id = saveTreatmentBill(db(), bill({line(QStringLiteral("Dressing"), 1, 200)}, {charge(QStringLiteral("Room Rent"), QStringLiteral("+"), 10)}), user()).voucherId;
    // The keys are read before anything is renamed; they are what the later saves must still hold.
    const qint64 head = stored(QStringLiteral("SELECT MasterPlanID FROM Inventory WHERE VoucherID = ?"), id);
    const qint64 sundry = stored(QStringLiteral("SELECT BillSundryID FROM BillSundryTransaction WHERE VoucherID = ?"), id);
    // The bill is loaded afresh on each call, since a rewrite needs the held state of the row as
    // it now stands, and the first round's save changes that row. The helper gives "saved" when
    // nothing was refused, else the words of the refusal.
    const auto saveAsLoaded = [&] {
        const auto b = loadTreatmentBill(db(), id);
        return refusal([&] { rewriteTreatmentBill(db(), b->held, *b, user()); });
    };
    // Renamed at another desk, and new rows made under the old names.
    db().exec(QStringLiteral("UPDATE ServiceHead SET ServiceHeadName = 'Dressing (Old)' WHERE ServiceHeadID = ?"), {head});
    // The old names must be free before the namesakes are saved below, so both renames come first.
    db().exec(QStringLiteral("UPDATE BillSundry SET BillSundryName = 'Room Rent (Old)' WHERE BillSundryID = ?"), {sundry});
    // The new head has the same name and the price of 200 that the bill's line has, so only the id
    // can tell the two heads apart.
    saveServiceHead(db(), HeldRow(), QStringLiteral("Dressing"), RowPick{0, QStringLiteral("IPD Income")}, QStringLiteral("200"));
    BillSundryEntry namesake;
    namesake.name = QStringLiteral("Room Rent");
    namesake.account = RowPick{0, QStringLiteral("Party Interest Received")};
    saveBillSundry(db(), HeldRow(), namesake);
    // The second round loads what the first one wrote. A rewrite that dropped the id but kept the
    // name would be sent to the namesake here.
    for (int again = 0; again < 2; ++again) {
        SCOPED_TRACE(again);
        EXPECT_EQ(saveAsLoaded(), QStringLiteral("saved"));
        EXPECT_EQ(stored(QStringLiteral("SELECT MasterPlanID FROM Inventory WHERE VoucherID = ?"), id), head);
        EXPECT_EQ(stored(QStringLiteral("SELECT BillSundryID FROM BillSundryTransaction WHERE VoucherID = ?"), id), sundry);
    }
    // Only the head the bill points at goes; the namesake called Dressing is still there. A save
    // that fell back to the name would succeed, so the refusal shows that it does not.
    db().exec(QStringLiteral("DELETE FROM ServiceHead WHERE ServiceHeadID = ?"), {head});
    EXPECT_TRUE(saveAsLoaded().contains(QStringLiteral("deleted or renamed at another desk")));
}
