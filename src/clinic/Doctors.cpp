/*
 * Keeps doctors and their per-series rates. A doctor is an Account row in the group kDoctorsGroup,
 * so saving and deleting go through the general master routines with doctorShape, while lists and
 * searches filter on that group. Rates live in PartyRates, where a row ties a doctor and a series
 * to a fee and a share, and have their own save and delete with the same held-row checks. Names
 * typed or picked on screens are turned into a key by pickedDoctor or documentDoctor.
 * proposedVisitFee and doctorShare read the rates back, each with its own fallback.
 */
#include "clinic/Doctors.h"

#include "accounts/AccountMaster.h"
#include "books/CopiedNames.h"
#include "books/RowLinks.h"
#include "clinic/Series.h"
#include "platform/Numbers.h"
#include "platform/SearchPatterns.h"

namespace vantrel {

namespace {

// Fields are filled by position, so the order must match DoctorRow. Two columns are named
// otherwise than they are used: OM1 holds the degree and InterestRate the commission, as
// saveDoctor writes them.
DoctorRow readDoctor(Recordset& rs) {
    return {rs.integer(QStringLiteral("AccountID")), rs.text(QStringLiteral("AccountName")), rs.text(QStringLiteral("OM1")),
            rs.text(QStringLiteral("address")),      rs.text(QStringLiteral("Address2")),    rs.text(QStringLiteral("city")),
            rs.text(QStringLiteral("email")),        rs.text(QStringLiteral("phone")),       rs.number(QStringLiteral("InterestRate"))};
}

const StampedTable kRateRows{QStringLiteral("PartyRates"), QStringLiteral("ON1"), QStringLiteral("record")};

// The held state is taken from the same record as the values, so a later save or delete is checked
// against exactly what was read.
DoctorRateRow readRate(Recordset& rs) {
    return {rs.integer(QStringLiteral("ON1")),           rs.integer(QStringLiteral("PartyID")),
            rs.text(QStringLiteral("PartyName")),        rs.integer(QStringLiteral("ItemCOmpanyID")),
            rs.text(QStringLiteral("ItemCOmpanyName")),  rs.number(QStringLiteral("SpecialRate")),
            rs.number(QStringLiteral("ON2")),            heldFrom(rs, kRateRows)};
}

} // namespace

const MasterShape& doctorShape() {
    static const MasterShape s = [] {
        MasterShape m;
        m.table = QStringLiteral("Account");
        m.key = QStringLiteral("AccountID");
        m.name = QStringLiteral("AccountName");
        m.nameBox = QStringLiteral("txtDoctorName");
        m.field = QStringLiteral("Doctor Name");
        m.required = QStringLiteral("Enter Doctor Name");
        m.requiredTitled = true;
        m.duplicate = QStringLiteral("Account already Exits");
        m.cascades = {QStringLiteral("UPDATE Appointment SET DoctorName = ? WHERE DoctorID = ?")};
        m.keepCopies = keepDoctorOnVouchers;
        const QString used = QStringLiteral("This Series has been use in Transaction Can't be Deleted");
        const QString admitted = usedByAdmittedMessage(QStringLiteral("This doctor"));
        // Order counts: the first check that finds a row supplies the message, and
        // checkMasterDeletable also uses the first entry's words for links found elsewhere.
        m.inUse = {{QStringLiteral("SELECT 1 FROM Voucher WHERE DoctorID = ? LIMIT 1"), used},
                   {QStringLiteral("SELECT 1 FROM Ledger WHERE AccountID = ? LIMIT 1"), used},
                   {QStringLiteral("SELECT 1 FROM PartyRates WHERE PartyID = ? LIMIT 1"), used},
                   {usedByAdmittedSql(QStringLiteral("DoctorID")), admitted},
                   {usedByAdmittedSql(QStringLiteral("PayeeID")), admitted}};
        return m;
    }();
    return s;
}

qint64 saveDoctor(Database& db, const HeldRow& row, const DoctorEntry& e, NewDoctorColumns extra) {
    const qint64 id = row.id;
    // Commission and lengths are checked before any query, so a bad text is refused without
    // touching the database.
    const double commission = typedAmount(e.commission, QStringLiteral("Comm. %"), QStringLiteral("txtCommissionRate"), Figure::Rate);
    const QString focusFor[] = {QStringLiteral("txtDegree"), QStringLiteral("txtAddress"), QStringLiteral("txtAddress2"),
                                QStringLiteral("txtCity"), QStringLiteral("txtEmail"), QStringLiteral("txtContactNo")};
    const QString fields[] = {QStringLiteral("Degree"), QStringLiteral("Address 1"), QStringLiteral("Address 2"),
                              QStringLiteral("City"), QStringLiteral("Email ID"), QStringLiteral("Contact No.")};
    const QString values[] = {e.degree, e.address, e.address2, e.city, e.email, e.contactNo};
    for (int i = 0; i < 6; ++i) checkLength(values[i], fields[i], focusFor[i]);
    if (id > 0) {
        const QVariant group = db.scalar(QStringLiteral("SELECT AccountsGroupID FROM Account WHERE AccountID = ?"), {id});
        // The key belongs to the whole Account table, so a row from another group is refused
        // rather than turned into a doctor. A key with no row passes here and is left to the
        // held-row check in saveMasterRow.
        if (group.isValid() && group.toLongLong() != kDoctorsGroup)
            throw MasterRefused(QStringLiteral("Select Doctor First"), {}, Refused::Information, doctorShape().nameBox);
    }
    const QVariant groupName =
        db.scalar(QStringLiteral("SELECT AccountsGroupName FROM AccountsGroup WHERE AccountsGroupID = ?"), {kDoctorsGroup});
    ColumnValues columns{{QStringLiteral("AccountsGroupID"), kDoctorsGroup},
                         {QStringLiteral("AccountsGroupName"), groupName.toString()},
                         {QStringLiteral("OM1"), e.degree},
                         {QStringLiteral("address"), e.address},
                         {QStringLiteral("Address2"), e.address2},
                         {QStringLiteral("city"), e.city},
                         {QStringLiteral("email"), e.email},
                         {QStringLiteral("phone"), e.contactNo},
                         {QStringLiteral("InterestRate"), commission}};
    // With TableDefaults both columns are left out of the INSERT, so the table's own defaults
    // decide.
    if (id <= 0 && extra == NewDoctorColumns::Master) {
        // A new doctor starts as a debit account with no opening balance; a change keeps what it has.
        columns.push_back({QStringLiteral("DC"), QStringLiteral("D")});
        columns.push_back({QStringLiteral("Tag"), QStringLiteral("Y")});
    }
    return saveMasterRow(db, doctorShape(), row, e.name, columns);
}

void checkDoctorDeletable(Database& db, qint64 id) { checkMasterDeletable(db, doctorShape(), id); }
void deleteDoctor(Database& db, const HeldRow& row) { deleteMasterRow(db, doctorShape(), row); }

std::optional<DoctorRow> loadDoctor(Database& db, qint64 id) {
    // The key alone decides: an account outside the doctors' group is returned too, so a result is
    // no proof of a doctor.
    Recordset rs = db.query(QStringLiteral("SELECT * FROM Account WHERE AccountID = ?"), {id});
    if (!rs.next()) return std::nullopt;
    return readDoctor(rs);
}

std::vector<IdName> doctorList(Database& db) {
    return masterList(db, doctorShape(), QStringLiteral("AccountsGroupID = %1").arg(kDoctorsGroup));
}

std::optional<IdName> findDoctor(Database& db, const QString& name, const QString& focus) { return pickedDoctor(db, {0, name}, focus); }

std::optional<IdName> pickedDoctor(Database& db, const RowPick& pick, const QString& focus) {
    const std::optional<NamedRow> d = pickedRow(db, accountNames(QStringLiteral("AccountsGroupID = ?"), {kDoctorsGroup}), pick,
                                                {QStringLiteral("doctor"), QStringLiteral("doctors")}, focus);
    if (!d) return std::nullopt;
    return IdName{d->key, d->name};
}

// Tries the sources in turn: a name picked in the box, the box's key while the account still has
// exactly the shown name, the doctor saved on the voucher under that name, and last a search by
// name. The first three return the name as shown, so a document can keep its wording after a
// rename.
std::optional<IdName> documentDoctor(Database& db, qint64 voucherId, const QString& name, const AccountPick& box, const QString& focus) {
    // The doctor the box holds, while it shows his name: a pick is the doctor picked, while he bears
    // the name he was picked under.
    const auto bears = [&](const QString& shown) {
        return db.scalar(QStringLiteral("SELECT 1 FROM Account WHERE AccountID = ? AND AccountsGroupID = ? AND AccountName = ? COLLATE BINARY"),
                         {box.id, kDoctorsGroup, shown})
            .isValid();
    };
    if (box.id > 0 && !box.pickedAs.isEmpty() && name == box.pickedAs) {
        // Renamed in letter case only, he still bears that name by the rule.
        const QVariant now = db.scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ? AND AccountsGroupID = ?"),
                                       {box.id, kDoctorsGroup});
        // A pick is binding: if the account is gone, has left the group or bears a different name
        // by the rule, this throws instead of trying the later steps, which could settle on
        // another doctor.
        if (!now.isValid() || !sameName(now.toString(), box.pickedAs)) throw AccountChangedElsewhere(box.pickedAs, focus);
        return IdName{box.id, name};
    }
    if (box.id > 0 && bears(name)) return IdName{box.id, name};
    if (voucherId != 0) {
        // Compares the name stored on the voucher, not the account's present one. A voucher
        // holding doctor 12 as "Dr A" resolves to 12 for a document showing "Dr A", even if the
        // account now reads "Dr B".
        const QVariant saved = db.scalar(QStringLiteral("SELECT a.AccountID FROM Voucher v JOIN Account a ON a.AccountID = v.DoctorID"
                                                        " WHERE v.VoucherID = ? AND v.DoctorName = ? COLLATE BINARY AND a.AccountsGroupID = ?"),
                                         {voucherId, name, kDoctorsGroup});
        if (saved.isValid()) return IdName{saved.toLongLong(), name};
    }
    return findDoctor(db, name, focus);
}

std::vector<DoctorRow> doctorRows(Database& db, const QString& name, const QString& city, const QString& phone) {
    // Without IFNULL a row with NULL in one of these columns would fail the AND whatever the
    // pattern, since a comparison with NULL is not true.
    const LikeCondition n = patternStartCondition(QStringLiteral("IFNULL(AccountName, '')"), name);
    const LikeCondition c = patternStartCondition(QStringLiteral("IFNULL(city, '')"), city);
    const LikeCondition p = patternStartCondition(QStringLiteral("IFNULL(phone, '')"), phone);
    Recordset rs = db.query(QStringLiteral("SELECT * FROM Account WHERE AccountsGroupID = ? AND %1 AND %2 AND %3"
                                           " ORDER BY AccountName COLLATE NOCASE, AccountID")
                                .arg(n.sql, c.sql, p.sql),
                            {kDoctorsGroup, n.param, c.param, p.param});
    std::vector<DoctorRow> out;
    while (rs.next()) out.push_back(readDoctor(rs));
    return out;
}

qint64 saveDoctorRate(Database& db, const HeldRow& row, const RowPick& doctorPick, const RowPick& seriesPick, const QString& fee,
                      const QString& share) {
    // Both picks and both amounts are settled before the transaction opens, so a refusal among
    // them leaves nothing begun.
    const std::optional<IdName> doctor = pickedDoctor(db, doctorPick, QStringLiteral("cboAccountName"));
    if (!doctor) throw MasterRefused(QStringLiteral("Select Doctor Name"), {}, Refused::Information, QStringLiteral("cboAccountName"));
    const std::optional<SeriesRow> series = pickedSeries(db, seriesPick, QStringLiteral("cboSaleTypeName"));
    if (!series)
        throw MasterRefused(QStringLiteral("Select Series Name"), {}, Refused::Information, QStringLiteral("cboSaleTypeName"));
    const double rate = typedAmount(fee, QStringLiteral("Charges"), QStringLiteral("txtCost"));
    const double shareAmount = typedAmount(share, QStringLiteral("Share Amt"), QStringLiteral("txtShareAmt"));
    qint64 id = row.id;
    Transaction tx(db);
    const Params values{doctor->id, doctor->name, series->id, series->name, rate, shareAmount};
    if (id > 0) {
        requireHeld(db, kRateRows, row, RowUse::Save);
        db.exec(QStringLiteral("UPDATE PartyRates SET PartyID = ?, PartyName = ?, ItemCOmpanyID = ?, ItemCOmpanyName = ?,"
                               " SpecialRate = ?, ON2 = ? WHERE ON1 = ?"),
                {doctor->id, doctor->name, series->id, series->name, rate, shareAmount, id});
        restampHeld(db, kRateRows, row);
    } else {
        id = db.nextNumber(QStringLiteral("PartyRates"), QStringLiteral("ON1"));
        db.exec(QStringLiteral("INSERT INTO PartyRates (ON1, PartyID, PartyName, ItemCOmpanyID, ItemCOmpanyName, SpecialRate, ON2)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {id, values[0], values[1], values[2], values[3], values[4], values[5]});
    }
    tx.commit();
    return id;
}

void deleteDoctorRate(Database& db, const HeldRow& row) {
    Transaction tx(db);
    // A row already gone counts as deleted, and the method returns with nothing to commit.
    if (!requireHeldUnlessGone(db, kRateRows, row)) return;
    db.exec(QStringLiteral("DELETE FROM PartyRates WHERE ON1 = ?"), {row.id});
    tx.commit();
}

std::vector<DoctorRateRow> doctorRates(Database& db) {
    Recordset rs = db.query(QStringLiteral("SELECT * FROM PartyRates ORDER BY PartyName COLLATE NOCASE, ON1"));
    std::vector<DoctorRateRow> out;
    while (rs.next()) out.push_back(readRate(rs));
    return out;
}

std::optional<DoctorRateRow> loadDoctorRate(Database& db, qint64 id) {
    Recordset rs = db.query(QStringLiteral("SELECT * FROM PartyRates WHERE ON1 = ?"), {id});
    if (!rs.next()) return std::nullopt;
    return readRate(rs);
}

double proposedVisitFee(Database& db, qint64 doctorId, qint64 seriesId) {
    // A rate of 0 or NULL counts as no rate, and the series' own charge in SaleType.ON1 is
    // proposed instead. A row at 300 gives 300; a row at 0 with a series charge of 200 gives 200;
    // with no such series either, the result is 0. Of several rows the lowest ON1 wins.
    const QVariant own = db.scalar(QStringLiteral("SELECT SpecialRate FROM PartyRates WHERE PartyID = ? AND ItemCOmpanyID = ?"
                                                  " AND SpecialRate <> 0 ORDER BY ON1 LIMIT 1"),
                                   {doctorId, seriesId});
    if (own.isValid()) return own.toDouble();
    return db.scalar(QStringLiteral("SELECT ON1 FROM SaleType WHERE SaleTypeID = ?"), {seriesId}).toDouble();
}

std::optional<double> doctorShare(Database& db, qint64 doctorId, qint64 seriesId) {
    // The comparison gives 1 for the asked series and 0 for others, so DESC puts that row first
    // and the doctor's other rows serve as fallback, lowest ON1 first. With ON1 3 for series 1 at
    // share 50 and ON1 5 for series 2 at 80, series 2 gives 80 and series 9 gives 50.
    const QVariant v = db.scalar(QStringLiteral("SELECT IFNULL(ON2, 0) FROM PartyRates WHERE PartyID = ?"
                                                " ORDER BY (ItemCOmpanyID = ?) DESC, ON1 LIMIT 1"),
                                 {doctorId, seriesId});
    // No row means the doctor has no rates at all. IFNULL has turned a NULL share into 0, so 0 is
    // an answer in its own right and differs from nullopt.
    if (!v.isValid()) return std::nullopt;
    return v.toDouble();
}

} // namespace vantrel
