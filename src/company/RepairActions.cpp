#include "company/RepairActions.h"

#include "platform/Numbers.h"

#include <vector>

namespace vantrel {

void repairUpdateGroups(Database& db) {
    Transaction tx(db);
    db.exec(QStringLiteral(
        "UPDATE Ledger SET "
        "  UnderGroupID = (SELECT IFNULL(a.UnderGroupID, 0) FROM Account a WHERE IFNULL(a.AccountID, 0) = Ledger.AccountID), "
        "  UnderGroupName = (SELECT a.UnderGroupName FROM Account a WHERE IFNULL(a.AccountID, 0) = Ledger.AccountID), "
        "  AccountsGroupID = (SELECT a.AccountsGroupID FROM Account a WHERE IFNULL(a.AccountID, 0) = Ledger.AccountID), "
        "  AccountsGroupName = (SELECT a.AccountsGroupName FROM Account a WHERE IFNULL(a.AccountID, 0) = Ledger.AccountID) "
        "WHERE EXISTS (SELECT 1 FROM Account a WHERE IFNULL(a.AccountID, 0) = Ledger.AccountID)"));
    db.exec(QStringLiteral("UPDATE Account SET OpBal1 = CASE WHEN DC = 'D' THEN IFNULL(OpBal, 0) ELSE -IFNULL(OpBal, 0) END"));
    // Lines with no side or no amount keep their signed amount.
    struct Line {
        qint64 rowid;
        double amount;
    };
    std::vector<Line> lines;
    Recordset rs = db.query(QStringLiteral("SELECT rowid AS r, Amount, DC FROM Ledger WHERE DC IS NOT NULL AND Amount IS NOT NULL"));
    while (rs.next()) {
        const double a = rs.number(QStringLiteral("Amount"));
        lines.push_back({rs.integer(QStringLiteral("r")),
                         roundHalfAway(rs.text(QStringLiteral("DC")) == QLatin1String("D") ? a : -a, 2)});
    }
    for (const Line& l : lines)
        db.exec(QStringLiteral("UPDATE Ledger SET Amount1 = ? WHERE rowid = ?"), {l.amount, l.rowid});
    tx.commit();
}

void repairDeleteZeroAccount(Database& db) {
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM Account WHERE AccountID IN (0)"));
    tx.commit();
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
    std::vector<qint64> vouchers;
    Recordset rs = db.query(QStringLiteral("SELECT IFNULL(VoucherID, 0) AS V FROM Voucher WHERE TransactionType = 'OPD Entry' ORDER BY VoucherID"));
    while (rs.next()) vouchers.push_back(rs.integer(QStringLiteral("V")));
    qint64 n = 0;
    for (qint64 v : vouchers) {
        ++n;
        db.exec(QStringLiteral("UPDATE Voucher SET SupplierID = ?, SupplierName = ? WHERE IFNULL(VoucherID, 0) = ?"),
                {n, QString::number(n), v});
    }
    tx.commit();
}

} // namespace vantrel
