#include "company/RepairActions.h"

#include "books/BookRules.h"
#include "books/MonthTotals.h"
#include "common/VoucherColumns.h"

#include <vector>

namespace vantrel {

void repairUpdateGroups(Database& db) {
    Transaction tx(db);
    // The lines are rewritten in one pass without the month totals' triggers; the totals are then
    // made again from the lines, with their triggers, whatever became of them before (where a line
    // no integer of paise holds keeps the file from them, the rest of the repair still stands).
    dropMonthTotals(db);
    // Each account key once (an account without a number answers to lines of account 0, its first row
    // winning), keyed so that every ledger line finds its account by one lookup.
    db.exec(QStringLiteral("DROP TABLE IF EXISTS temp.RepairGroups"));
    db.exec(QStringLiteral("CREATE TEMP TABLE RepairGroups (AccountID INTEGER PRIMARY KEY, UnderGroupID, UnderGroupName, "
                           "AccountsGroupID, AccountsGroupName)"));
    db.exec(QStringLiteral(
        "INSERT INTO temp.RepairGroups SELECT IFNULL(AccountID, 0), IFNULL(UnderGroupID, 0), UnderGroupName, AccountsGroupID, "
        "AccountsGroupName FROM Account WHERE rowid IN (SELECT MIN(rowid) FROM Account GROUP BY IFNULL(AccountID, 0))"));
    // One pass over the ledger: the groups, and the signed amounts re-signed from the typed ones.
    auto group = [](const char* column) {
        return QStringLiteral("%1 = CASE WHEN AccountID IN (SELECT AccountID FROM temp.RepairGroups) THEN "
                              "(SELECT g.%1 FROM temp.RepairGroups g WHERE g.AccountID = Ledger.AccountID) ELSE %1 END")
            .arg(QLatin1String(column));
    };
    resignLedgerLines(db, {group("UnderGroupID"), group("UnderGroupName"), group("AccountsGroupID"), group("AccountsGroupName")});
    db.exec(QStringLiteral("DROP TABLE temp.RepairGroups"));
    resignOpenings(db);
    tryBuildMonthTotals(db);
    tx.commit();
}

int repairDeleteZeroAccount(Database& db) {
    Transaction tx(db);
    const int removed = db.exec(QStringLiteral("DELETE FROM Account WHERE AccountID IN (0)"));
    tx.commit();
    return removed;
}

void repairUpdateStates(Database& db) {
    static const char* const states[][2] = {
        {"Jammu & Kashmir", "01"},  {"Himachal Pradesh", "02"},  {"Punjab", "03"},
        {"Chandigarh", "04"},       {"Uttarakhand", "05"},       {"Haryana", "06"},
        {"Delhi", "07"},            {"Rajasthan", "08"},         {"Uttar Pradesh", "09"},
        {"Bihar", "10"},            {"Sikkim", "11"},            {"Arunachal Pradesh", "12"},
        {"Nagaland", "13"},         {"Manipur", "14"},           {"Mizoram", "15"},
        {"Tripura", "16"},          {"Meghalaya", "17"},         {"Assam", "18"},
        {"West Bengal", "19"},      {"Jharkhand", "20"},         {"Odisha", "21"},
        {"Chhattisgarh", "22"},     {"Madhya Pradesh", "23"},    {"Gujarat", "24"},
        {"Daman & Diu", "25"},      {"Dadra & Nagar Haveli", "26"}, {"Maharashtra", "27"},
        {"Andhra Pradesh", "37"},   {"Karnataka", "29"},         {"Goa", "30"},
        {"Lakshadweep", "31"},      {"Kerala", "32"},            {"Tamil Nadu", "33"},
        {"Puducherry", "34"},       {"Andaman & Nicobar Islands", "35"}, {"Telengana", "36"},
        {"Andhra Pradesh (New)", "37"}};
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM State"));
    int id = 0;
    for (const auto& s : states)
        db.exec(QStringLiteral("INSERT INTO State (StateID, StateName, StateType, StateCode) VALUES (?, ?, 'O', ?)"),
                {++id, QString::fromUtf8(s[0]), QString::fromLatin1(s[1])});
    tx.commit();
}

void repairUpdateItems(Database& db) {
    Transaction tx(db);
    struct Item {
        qint64 id;
        QVariant slab;
    };
    std::vector<Item> items;
    Recordset rs = db.query(QStringLiteral("SELECT ItemID, VatSlabID FROM Items ORDER BY ItemID"));
    while (rs.next()) items.push_back({rs.integer(QStringLiteral("ItemID")), rs.value(QStringLiteral("VatSlabID"))});
    for (const Item& it : items) {
        Recordset s = db.query(QStringLiteral("SELECT SGSTPercentage, CGSTPercentage, IGSTPercentage FROM VatSlab WHERE VatSlabID = ?"),
                               {it.slab});
        if (!s.next()) throw DbError(3021, QStringLiteral("No current record."));
        db.exec(QStringLiteral("UPDATE Items SET SaleAccountName = 'Sales', SaleAccountID = 4, PurchaseAccountID = 5, "
                               "PurchaseAccountName = 'Purchase', SGSTPercentage = ?, CGSTPercentage = ?, IGSTPercentage = ? "
                               "WHERE ItemID = ?"),
                {s.number(QStringLiteral("SGSTPercentage")), s.number(QStringLiteral("CGSTPercentage")),
                 s.number(QStringLiteral("IGSTPercentage")), it.id});
    }
    tx.commit();
}

void repairOldPatientIds(Database& db) {
    Transaction tx(db);
    // The visits in voucher order, numbered by the table's own counter; a voucher without a number
    // counts as 0, and where several share a number the last one's count stands.
    db.exec(QStringLiteral("DROP TABLE IF EXISTS temp.RepairPatients"));
    db.exec(QStringLiteral("CREATE TEMP TABLE RepairPatients (n INTEGER PRIMARY KEY, VoucherID INTEGER)"));
    db.exec(QStringLiteral("INSERT INTO temp.RepairPatients (VoucherID) SELECT IFNULL(VoucherID, 0) FROM Voucher "
                           "WHERE TransactionType = ? ORDER BY VoucherID"),
            {QStringLiteral("OPD Entry")});
    db.exec(QStringLiteral("CREATE INDEX temp.RepairPatientsVoucher ON RepairPatients (VoucherID, n)"));
    const QString number = QStringLiteral("(SELECT MAX(n) FROM temp.RepairPatients p WHERE p.VoucherID = IFNULL(Voucher.VoucherID, 0))");
    db.exec(QStringLiteral("UPDATE Voucher SET %2 = %1, %3 = CAST(%1 AS TEXT) "
                           "WHERE VoucherID IN (SELECT VoucherID FROM temp.RepairPatients) "
                           "OR (VoucherID IS NULL AND EXISTS (SELECT 1 FROM temp.RepairPatients WHERE VoucherID = 0))")
                .arg(number, voucherColumns::patient::Id, voucherColumns::patient::IdText));
    db.exec(QStringLiteral("DROP TABLE temp.RepairPatients"));
    tx.commit();
}

} // namespace vantrel
