/*
 * Keeps wards and beds, two tables of the same form, and builds the report of admitted patients by
 * ward. roomShape derives a whole MasterShape from the word Ward or Bed, and the paired functions
 * differ only in which shape they pass on. The report reads one sorted result and turns each
 * change of ward into a group line.
 */
#include "clinic/Wards.h"

#include "common/VoucherColumns.h"
#include "platform/Names.h"
#include "platform/SearchPatterns.h"
#include "platform/Numbers.h"

namespace vantrel {

namespace {

// The kind is used as table name, column prefix and wording at once: Ward gives the key WardID,
// the name column WardName and the box txtWardName. It goes into the SQL as text, so it must be a
// fixed word and never user input.
MasterShape roomShape(const QString& kind) {
    MasterShape s;
    s.table = kind;
    s.key = kind + QStringLiteral("ID");
    s.name = kind + QStringLiteral("Name");
    s.nameBox = QStringLiteral("txt%1Name").arg(kind);
    s.field = kind + QStringLiteral(" Name");
    s.required = QStringLiteral("Fill Up %1 No.").arg(kind);
    s.duplicate = QStringLiteral("%1 Name Already Exits").arg(kind);
    // One arg call fills both %1 markers; the two question marks stay for the new name and the
    // key, in that order.
    s.cascades = {QStringLiteral("UPDATE Account SET %1Name = ? WHERE %1ID = ?").arg(kind)};
    s.inUse = {{QStringLiteral("SELECT 1 FROM Account WHERE %1ID = ? LIMIT 1").arg(kind),
                QStringLiteral("This %1 has been used in Voucher and can't be deleted").arg(kind)}};
    return s;
}

std::optional<IdName> pickedRoom(Database& db, const MasterShape& s, const RowPick& pick, const QString& focus) {
    // The lower-case table name supplies the singular and plural for the lookup's wording, such as
    // ward and wards.
    const QString one = s.table.toLower();
    const std::optional<NamedRow> found = pickedRow(db, {s.table, s.key, s.name}, pick, {one, one + QStringLiteral("s")}, focus);
    if (!found) return std::nullopt;
    return IdName{found->key, found->name};
}

} // namespace

const MasterShape& wardShape() {
    static const MasterShape s = roomShape(QStringLiteral("Ward"));
    return s;
}

const MasterShape& bedShape() {
    static const MasterShape s = roomShape(QStringLiteral("Bed"));
    return s;
}

qint64 saveWard(Database& db, const HeldRow& row, const QString& name) { return saveMasterRow(db, wardShape(), row, name, {}); }
qint64 saveBed(Database& db, const HeldRow& row, const QString& name) { return saveMasterRow(db, bedShape(), row, name, {}); }
void deleteWard(Database& db, const HeldRow& row) { deleteMasterRow(db, wardShape(), row); }
void deleteBed(Database& db, const HeldRow& row) { deleteMasterRow(db, bedShape(), row); }
std::vector<IdName> wardList(Database& db) { return masterList(db, wardShape()); }
std::vector<IdName> bedList(Database& db) { return masterList(db, bedShape()); }
std::optional<IdName> pickedWard(Database& db, const RowPick& pick, const QString& focus) { return pickedRoom(db, wardShape(), pick, focus); }
std::optional<IdName> pickedBed(Database& db, const RowPick& pick, const QString& focus) { return pickedRoom(db, bedShape(), pick, focus); }

// The inner join leaves out wards with no active patient, so such a ward gets no group line, and
// with no active patients at all the list is empty.
std::vector<WardReportLine> wardReport(Database& db) {
    // One statement: the admitted patients with their ward, wards in name order.
    Recordset rs = db.query(QStringLiteral(
        "SELECT w.WardID AS wid, w.WardName AS wname, a.AccountName, a.%1 AS Admitted, a.RegdNo, a.WardName AS pward, a.BedName,"
        " a.ServiceName FROM Ward w JOIN Account a ON a.WardID = w.WardID AND a.AccountsGroupID = 56 AND a.Status = 'Active'"
        " ORDER BY w.WardName COLLATE NOCASE, w.WardID, a.RegdNo, a.AccountID").arg(voucherColumns::admittedPatient::AdmitDate));
    std::vector<WardReportLine> out;
    qint64 lastWard = -1;
    bool first = true;
    while (rs.next()) {
        const qint64 wid = rs.integer(QStringLiteral("wid"));
        // This works only because the rows are sorted by ward key within the name. If wards 3 and
        // 5 are both called General, all of ward 3's patients come first and then ward 5's; sorted
        // by name alone they could alternate and open a group each time. The first flag opens the
        // first group whatever its key.
        if (first || wid != lastWard) {
            WardReportLine g;
            g.group = true;
            g.wardId = wid;
            g.wardName = rs.text(QStringLiteral("wname"));
            out.push_back(g);
            lastWard = wid;
            first = false;
        }
        WardReportLine p;
        p.wardId = wid;
        p.patient = rs.text(QStringLiteral("AccountName"));
        p.admitted = rs.date(QStringLiteral("Admitted"));
        // A missing registration number is shown as blank, not as a number.
        p.regdNo = rs.isNull(QStringLiteral("RegdNo")) ? QString() : numberText(rs.number(QStringLiteral("RegdNo")));
        // Both tables have a WardName, so the query names the patient's copy pward and the ward's
        // own wname.
        p.wardName = rs.text(QStringLiteral("pward"));
        p.bedName = rs.text(QStringLiteral("BedName"));
        p.treatment = rs.text(QStringLiteral("ServiceName"));
        out.push_back(p);
    }
    return out;
}

} // namespace vantrel
