/*
 * Saves, deletes, lists and looks up the rows of the SaleType table. Saving and deleting go
 * through the shared master functions, which take the table, its columns and the refusal texts
 * from seriesShape. Reads of a series end in readSeries, so a row has the same form whichever way
 * it was found. pickedSeries and findSeries settle on a key first and then load the row, while
 * shownSeries loads a picked row by its key at once.
 */
#include "clinic/Series.h"

#include "accounts/AccountMaster.h"
#include "books/CopiedNames.h"
#include "platform/SearchPatterns.h"

namespace vantrel {

namespace {

// The values follow the field order of SeriesRow, so a change of that order has to be made here
// too. ON1 holds the charges and OT1 the kind.
SeriesRow readSeries(Recordset& rs) {
    return {rs.integer(QStringLiteral("SaleTypeID")), rs.text(QStringLiteral("SaleTypeName")), rs.integer(QStringLiteral("AccountID")),
            rs.text(QStringLiteral("AccountName")), rs.number(QStringLiteral("ON1")), rs.text(QStringLiteral("OT1"))};
}

} // namespace

const MasterShape& seriesShape() {
    static const MasterShape s = [] {
        MasterShape m;
        m.table = QStringLiteral("SaleType");
        m.key = QStringLiteral("SaleTypeID");
        m.name = QStringLiteral("SaleTypeName");
        m.nameBox = QStringLiteral("txtSeriesName");
        m.field = QStringLiteral("Series Name");
        m.required = QStringLiteral("Enter Series Name");
        m.requiredTitled = true;
        m.duplicate = QStringLiteral("Series already Exits");
        m.keepCopies = keepSeriesOnVouchers;
        const QString used = QStringLiteral("This Series has been use in Transaction Can't be Deleted");
        // Both queries compare with the series key and stop at the first match. PartyRates keeps
        // that key in ItemCOmpanyID, whatever the column's name suggests.
        m.inUse = {{QStringLiteral("SELECT 1 FROM Voucher WHERE SaleTypeID = ? LIMIT 1"), used},
                   {QStringLiteral("SELECT 1 FROM PartyRates WHERE ItemCOmpanyID = ? LIMIT 1"), used}};
        return m;
    }();
    return s;
}

QString seriesKind(bool opd, bool ipd) {
    if (opd && !ipd) return QStringLiteral("OPD");
    if (ipd && !opd) return QStringLiteral("IPD");
    // Neither tick also ends here, so a series saved with both boxes clear is offered in the OPD
    // and the IPD list alike.
    return QStringLiteral("Both");
}

std::vector<IdName> seriesAccounts(Database& db) {
    std::vector<IdName> out;
    Recordset rs = db.query(QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID IN (25, 23)"
                                           " ORDER BY AccountName COLLATE NOCASE"));
    while (rs.next()) out.push_back({rs.integer(QStringLiteral("AccountID")), rs.text(QStringLiteral("AccountName"))});
    return out;
}

qint64 saveSeries(Database& db, const HeldRow& row, const SeriesEntry& e) {
    const qint64 id = row.id;
    const double charges = typedAmount(e.charges, QStringLiteral("Charges"), QStringLiteral("txtCharges"));
    qint64 accountId = 0;
    QString accountName;
    // The name decides: a blank one stores account 0 and an empty name, even if the pick carries
    // an id.
    if (!e.account.name.isEmpty()) {
        const std::optional<NamedRow> a = pickedRow(db, accountNames(), e.account, accountRows(), QStringLiteral("cboAccountName"));
        if (!a) throw MasterRefused(QStringLiteral("Select Account Name"), {}, Refused::Information, QStringLiteral("cboAccountName"));
        accountId = a->key;
        accountName = a->name;
    }
    // The account's name is stored beside its key, both from the row pickedRow found, so
    // readSeries needs no join to Account.
    return saveMasterRow(db, seriesShape(), row, e.name,
                         {{QStringLiteral("ON1"), charges},
                          {QStringLiteral("AccountID"), accountId},
                          {QStringLiteral("AccountName"), accountName},
                          {QStringLiteral("OT1"), seriesKind(e.opd, e.ipd)}});
}

void checkSeriesDeletable(Database& db, qint64 id) { checkMasterDeletable(db, seriesShape(), id); }
void deleteSeries(Database& db, const HeldRow& row) { deleteMasterRow(db, seriesShape(), row); }

std::optional<SeriesRow> loadSeries(Database& db, qint64 id) {
    Recordset rs = db.query(QStringLiteral("SELECT * FROM SaleType WHERE SaleTypeID = ?"), {id});
    if (!rs.next()) return std::nullopt;
    return readSeries(rs);
}

std::vector<SeriesRow> seriesList(Database& db, SeriesUse use) {
    QString where;
    if (use == SeriesUse::Opd) where = QStringLiteral("WHERE OT1 IN ('Both', 'OPD')");
    if (use == SeriesUse::Ipd) where = QStringLiteral("WHERE OT1 IN ('Both', 'IPD')");
    // For All the WHERE text stays empty. The key as second sort column keeps series of the same
    // name in a fixed order.
    Recordset rs = db.query(QStringLiteral("SELECT * FROM SaleType %1 ORDER BY SaleTypeName COLLATE NOCASE, SaleTypeID").arg(where));
    std::vector<SeriesRow> out;
    while (rs.next()) out.push_back(readSeries(rs));
    return out;
}

namespace {
const NameLookup kSeriesNames{QStringLiteral("SaleType"), QStringLiteral("SaleTypeID"), QStringLiteral("SaleTypeName")};
} // namespace

std::optional<SeriesRow> findSeries(Database& db, const QString& name, const QString& focus) {
    return pickedSeries(db, {0, name}, focus);
}

std::optional<SeriesRow> pickedSeries(Database& db, const RowPick& pick, const QString& focus) {
    const std::optional<NamedRow> found = pickedRow(db, kSeriesNames, pick, {QStringLiteral("series"), QStringLiteral("series")}, focus);
    return found ? loadSeries(db, found->key) : std::nullopt;
}

std::optional<SeriesRow> shownSeries(Database& db, const RowPick& pick, const QString& focus) {
    // A picked row is loaded without comparing names, so one renamed since still shows, and one
    // deleted gives nullopt instead of a refusal.
    if (pick.picked()) return loadSeries(db, pick.id);
    return findSeries(db, pick.name, focus);
}

} // namespace vantrel
