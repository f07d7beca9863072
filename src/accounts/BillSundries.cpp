/*
 * Keeps the table of extra charges and deductions: supplies the pick lists for the entry screen,
 * reads rows into entries, and adds, rewrites or deletes them. The list and the single load share
 * one row reader, so both show a row the same way. Save and delete each run in one transaction and
 * take the row as the caller loaded it, so that a row changed since is caught before anything is
 * written. A refusal is thrown before the commit, and the save's refusals name the box to go back
 * to.
 */
#include "accounts/BillSundries.h"

#include "accounts/AccountMaster.h"
#include "books/MasterChecks.h"
#include "books/RowLinks.h"
#include "common/SharedRoutines.h"

namespace vantrel {

namespace {
const StampedTable kSundryRows{QStringLiteral("BillSundry"), QStringLiteral("BillSundryID"), QStringLiteral("record")};
// Shared by the refusals about the name in the save: empty, too long, or already taken.
const QString kSundryNameBox = QStringLiteral("txtBillSundryName");
} // namespace

NameLookup billSundryNames() { return {QStringLiteral("BillSundry"), QStringLiteral("BillSundryID"), QStringLiteral("BillSundryName")}; }
NameLookup vatSlabNamesLookup() { return {QStringLiteral("VatSlab"), QStringLiteral("VatSlabID"), QStringLiteral("VatSlabName")}; }

std::optional<NamedRow> namedBillSundry(Database& db, const QString& name, const QString& focus) {
    return namedRow(db, billSundryNames(), name, QStringLiteral("other charges"), focus);
}

// Built on the first call and kept for the program's life, so the returned reference stays valid.
// The save stores the chosen text itself in ApplyOn, not its position, so rewording an entry here
// would no longer match rows already saved.
const QStringList& applyOnChoices() {
    static const QStringList c = {QStringLiteral("Net"), QStringLiteral("Basic Amount"), QStringLiteral("ItemsTotal"),
                                  QStringLiteral("Previous Bill Sundry Item"), QStringLiteral("1 Before Previous Item"),
                                  QStringLiteral("2 Before Previous Item"), QStringLiteral("Taxable Amount"),
                                  QStringLiteral("Tax Amount"), QStringLiteral("Tax + Surcharge"), QStringLiteral("Service Charges"),
                                  QStringLiteral("Auto Round Off"), QStringLiteral("Same as Previous"),
                                  QStringLiteral("Net - 1 Previous"), QStringLiteral("Net - 2 Previous")};
    return c;
}

// Sorting ignores case, so "cash" and "Cash" compare equal; the AccountID then settles which comes
// first and keeps the order steady between calls.
std::vector<AccountRef> postingAccounts(Database& db) {
    return accountRows(db, QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID IN (11, 24, 25, 27, 18)"
                                          " ORDER BY AccountName COLLATE NOCASE, AccountID"));
}

std::vector<AccountRef> vatSlabs(Database& db) {
    std::vector<AccountRef> out;
    Recordset rs = db.query(QStringLiteral("SELECT VatSlabID, VatSlabName FROM VatSlab ORDER BY VatSlabName COLLATE NOCASE, VatSlabID"));
    while (rs.next()) out.push_back({rs.integer(0), rs.text(1)});
    return out;
}

namespace {
// Columns are fetched by name, so the query must supply each one read here; both callers select
// the whole row. The account and slab names come from the copies held in the row itself, with no
// join to their own tables.
BillSundryRow readSundryRow(Recordset& rs) {
    BillSundryRow r;
    r.id = rs.integer(QStringLiteral("BillSundryID"));
    BillSundryEntry& e = r.entry;
    e.name = rs.text(QStringLiteral("BillSundryName"));
    e.printName = rs.text(QStringLiteral("PrintName"));
    e.account = {rs.integer(QStringLiteral("AccountID")), rs.text(QStringLiteral("AccountName"))};
    e.type = rs.text(QStringLiteral("BillSundryType"));
    // Just "+" counts as additive; "-" and an empty type both read as false, which is why the
    // stored text is kept in `type` as well.
    e.additive = e.type == QLatin1String("+");
    e.symbol = rs.text(QStringLiteral("Symbol"));
    // A null default value shows as an empty box, distinct from a stored 0, which shows as "0".
    e.percentage = rs.isNull(QStringLiteral("Percentage")) ? QString() : QString::number(rs.number(QStringLiteral("Percentage")));
    e.applyOnPercentage = QString::number(rs.number(QStringLiteral("ON1")));
    e.applyOn = rs.text(QStringLiteral("ApplyOn"));
    e.gst = rs.number(QStringLiteral("GSTApplicable")) == 1;
    e.vatSlab = {rs.integer(QStringLiteral("VatSlabID")), rs.text(QStringLiteral("VatSlabName"))};
    e.hsnCode = rs.text(QStringLiteral("HSNCode"));
    e.costing = rs.text(QStringLiteral("OT1"));
    return r;
}
} // namespace

// There is no filter on the type, so rows with an empty BillSundryType are listed too.
std::vector<BillSundryRow> listBillSundries(Database& db) {
    std::vector<BillSundryRow> out;
    Recordset rs = db.query(QStringLiteral("SELECT * FROM BillSundry ORDER BY BillSundryName COLLATE NOCASE"));
    while (rs.next()) out.push_back(readSundryRow(rs));
    return out;
}

std::optional<BillSundryRow> loadBillSundry(Database& db, qint64 id) {
    Recordset rs = db.query(QStringLiteral("SELECT * FROM BillSundry WHERE BillSundryID = ?"), {id});
    if (!rs.next()) return std::nullopt;
    return readSundryRow(rs);
}

// Checks that need just the typed text run first, before the transaction opens. The lookups, the
// held-row check and the twin check follow inside it, so what they found still holds when the row
// is written.
qint64 saveBillSundry(Database& db, const HeldRow& row, const BillSundryEntry& e, HeldRow* saved) {
    const qint64 id = row.id;
    const QString& focus = kSundryNameBox;
    if (e.name.isEmpty()) throw MasterRefused(QStringLiteral("Enter Charges Name"), {}, Refused::Information, focus);
    checkLength(e.name, QStringLiteral("Charges Heading"), focus);
    checkLength(e.printName, QStringLiteral("Print As"), QStringLiteral("txtPrintName"));
    checkLength(e.hsnCode, QStringLiteral("HSN / SAC Code"), QStringLiteral("txtHSNCode"));
    // The two boxes' figures with every decimal typed: "12.125" stays 12.125, "5%" is 5.
    const double percentage = typedAmount(e.percentage, QStringLiteral("Default Value"), QStringLiteral("txtPercentage"), Figure::Rate);
    const double applyOnPct = typedAmount(e.applyOnPercentage, QStringLiteral("Percentage"), QStringLiteral("txtApplyOnPercentage"), Figure::Rate);
    // Both lookups before any write, under the save's hold: a missing account or slab leaves the table
    // as it was, and one renamed or deleted at another desk a moment before is not written.
    Transaction tx(db);
    const std::optional<NamedRow> acc = pickedRow(db, accountNames(), e.account, accountRows(), QStringLiteral("cboAccountName"));
    if (!acc) throw MasterRefused(QStringLiteral("Select Account Head to Post"), {}, Refused::Information, QStringLiteral("cboAccountName"));
    const qint64 accountId = acc->key;
    const QString accountName = acc->name;
    // These stay null when GST is off, so a save without it clears the slab, rates, category and
    // HSN code the row had before, even if a code is still typed in the box.
    QVariant slabId, slabName, sgst, cgst, igst, category, hsn;
    if (e.gst) {
        const QString slabBox = QStringLiteral("cboVatSlabName");
        const std::optional<NamedRow> slab =
            pickedRow(db, vatSlabNamesLookup(), e.vatSlab, {QStringLiteral("tax slab"), QStringLiteral("tax slabs")}, slabBox);
        // With no slab picked the key is bound as null, and an SQL comparison with null matches no
        // row, so that case ends in the same refusal as a slab that is not there.
        Recordset s = db.query(QStringLiteral("SELECT * FROM VatSlab WHERE VatSlabID = ?"), {slab ? QVariant(slab->key) : QVariant()});
        if (!s.next())
            throw MasterRefused(QStringLiteral("Select Tax Slab"), {}, Refused::Information, slabBox);
        slabId = s.integer(QStringLiteral("VatSlabID"));
        slabName = s.text(QStringLiteral("VatSlabName"));
        // The rates are copied into the charge's own row as they stand in the slab at this save.
        sgst = s.number(QStringLiteral("SGSTPercentage"));
        cgst = s.number(QStringLiteral("CGSTPercentage"));
        igst = s.number(QStringLiteral("IGSTPercentage"));
        category = s.value(QStringLiteral("TaxCategory"));
        hsn = e.hsnCode;
    }
    // The order must match the placeholders in `set` below, 18 of each; IE is a literal there and
    // takes no value. The sign is written from `additive`, not from `type`. The key for the WHERE
    // clause is appended last by each branch.
    const Params values{e.name, percentage, e.additive ? "+" : "-", e.applyOn, accountId, accountName, e.costing, applyOnPct,
                        e.gst ? 1 : 0, slabId, slabName, sgst, cgst, igst, category, hsn, e.printName, e.symbol};
    const QString set = QStringLiteral("BillSundryName = ?, Percentage = ?, BillSundryType = ?, IE = 'E', ApplyOn = ?, AccountID = ?,"
                                       " AccountName = ?, OT1 = ?, ON1 = ?, GSTApplicable = ?, VatSlabID = ?, VatSlabName = ?,"
                                       " SGSTPercentage = ?, CGSTPercentage = ?, IGSTPercentage = ?, TaxCategory = ?, HSNCode = ?,"
                                       " PrintName = ?, Symbol = ?");
    if (id > 0) requireHeld(db, kSundryRows, row, RowUse::Save);
    // The row's own id goes along so that keeping its name is no clash; for a new row it is 0.
    refuseTwin(db, billSundryNames(), e.name, id, QStringLiteral("Charges Name Already Exits"), focus);
    if (id > 0) {
        Params p = values;
        p.push_back(id);
        db.exec(QStringLiteral("UPDATE BillSundry SET ") + set + QStringLiteral(" WHERE BillSundryID = ?"), p);
        // The new stamp is taken inside the transaction but handed to the caller after the commit,
        // so a failed commit leaves the caller's held row as it was.
        const HeldRow held = restampHeld(db, kSundryRows, row);
        tx.commit();
        if (saved) *saved = held;
        return id;
    }
    const qint64 key = db.nextNumber(QStringLiteral("BillSundry"), QStringLiteral("BillSundryID"));
    // The new row starts with its key alone and is then filled by the same column list as a
    // rewrite, so a column added to `set` and `values` serves both paths.
    db.exec(QStringLiteral("INSERT INTO BillSundry (BillSundryID) VALUES (?)"), {key});
    Params p = values;
    p.push_back(key);
    db.exec(QStringLiteral("UPDATE BillSundry SET ") + set + QStringLiteral(" WHERE BillSundryID = ?"), p);
    if (saved) *saved = heldRow(db, kSundryRows, key);
    tx.commit();
    return key;
}

void checkBillSundryDeletable(Database& db, qint64 id) {
    const QString used = QStringLiteral("This Master has been use in Transaction Can't be Deleted");
    // One matching transaction row is enough to refuse, hence the LIMIT 1.
    refuseWhenUsed(db, QStringLiteral("SELECT 1 FROM BillSundryTransaction WHERE BillSundryID = ? LIMIT 1"), {id}, used);
    refuseWhileLinked(db, QStringLiteral("BillSundry"), id, used);
}

bool deleteBillSundry(Database& db, const HeldRow& row) {
    const qint64 id = row.id;
    Transaction tx(db);
    // A row already gone ends here with false, before the usage checks and with nothing written.
    if (!requireHeldUnlessGone(db, kSundryRows, row)) return false;
    checkBillSundryDeletable(db, id);
    // Comes after the usage checks and shares the delete's transaction, so the links are released
    // and the row removed together or not at all.
    releaseLinks(db, QStringLiteral("BillSundry"), id);
    const int n = db.exec(QStringLiteral("DELETE FROM BillSundry WHERE BillSundryID = ?"), {id});
    tx.commit();
    return n > 0;
}

} // namespace vantrel
