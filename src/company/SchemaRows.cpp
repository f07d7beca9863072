/*
 * Builds the rows a new database file starts with and writes them through an open database. The
 * company's chart is kept as two small tables, groups and accounts, and the names and parents that
 * the stored rows repeat are looked up from them, so an id and its name cannot disagree. Each
 * kind's rows are built once and shared. Inserting needs the tables to exist already and opens no
 * transaction, so the caller decides what is undone when a row fails.
 */
#include "company/SchemaRows.h"

namespace vantrel {

namespace {

using Row = std::vector<QVariant>;

QString S(const char* s) { return QString::fromUtf8(s); }

// The group tree: id, name, primary, parent, side. Group 0 is no row: it is the parent of every
// primary group. Every group here is a fixed one ("N"), which the group master never deletes.
struct Group { int id; const char* name; bool primary; int parent; const char* dc; };
// A parent other than 0 must be the id of a group in this list, or groupOf throws. The tree is two
// levels deep: each group that is not primary sits directly under a primary one, and accountRows
// relies on that by climbing a single step. Lookup is by id, so gaps in the numbers do no harm.
const Group kGroups[] = {
    {1, "Capital Account", true, 0, "C"},
    {2, "Current Assets", true, 0, "D"},
    {3, "Current Liabilities", true, 0, "C"},
    {4, "Fixed Assets", true, 0, "D"},
    {5, "Investments", true, 0, "D"},
    {6, "Loans (Liability)", true, 0, "C"},
    {7, "Suspense Account", true, 0, "C"},
    {8, "Misc. Expenses (Asset)", true, 0, "D"},
    {9, "Profit & Loss", true, 0, "D"},
    {10, "Reserves & Surplus", false, 1, "C"},
    {11, "Cash-in-hand", false, 2, "D"},
    {12, "Bank Accounts", false, 2, "D"},
    {13, "Deposits (Asset)", false, 2, "D"},
    {14, "Loans & Advances (Asset)", false, 2, "D"},
    {15, "Stock-in-hand", false, 2, "D"},
    {16, "CUSTOMERS", false, 2, "D"},
    {17, "SUPPLIERS", false, 3, "C"},
    {18, "Duties & Taxes", false, 3, "C"},
    {19, "Provisions", false, 3, "C"},
    {20, "Bank OD A/c", false, 6, "C"},
    {21, "Secured Loans", false, 6, "C"},
    {22, "Purchase Accounts", false, 9, "D"},
    {23, "Sales Accounts", false, 9, "C"},
    {24, "Direct Expenses", false, 9, "D"},
    {25, "Indirect Incomes", false, 9, "C"},
    {26, "Direct Incomes", false, 9, "C"},
    {27, "Indirect Expenses", false, 9, "D"},
    {28, "Bank OCC A/c", false, 6, "C"},
    {29, "Unsecured Loans", false, 6, "C"},
    {31, "Closing Stock", false, 2, "D"},
    {50, "Agents", false, 3, "C"},
    {55, "Doctors", false, 3, "C"},
    {56, "Patient", false, 2, "D"},
    {99, "Treating Staff", true, 0, "C"},
};

// Accounts the code posts to by number, and the heads a clinic starts with. The series and service
// masters propose the first income account by name, so the clinic's own incomes sort first.
struct Acc { int id; const char* name; int group; };
const Acc kAccounts[] = {
    {1, "Cash", 11},
    {2, "Capital Account", 1},
    {3, "OPD Fees", 23},
    {4, "IPD Charges", 23},
    {5, "Salary", 27},
    {6, "Rent", 27},
    {7, "Bank Charges", 27},
    {14, "Doctor Sharing Expenses", 24},
    {18, "Depreciation", 27},
    {42, "Discount", 27},
    {990, "Party Interest Received", 25},
    {991, "Interest Paid", 27},
};

// Id 0 has no entry and throws like any unknown id, so callers must deal with a primary group's
// parent before asking.
const Group& groupOf(int id) {
    for (const Group& g : kGroups)
        if (g.id == id) return g;
    throw ProgramError(QStringLiteral("unknown group in the template chart"));
}

FixedRows groupRows() {
    FixedRows f{S("AccountsGroup"),
                {S("AccountsGroupID"), S("AccountsGroupName"), S("PrimaryGroup"), S("UnderGroupID"), S("UnderGroup"),
                 S("DC"), S("Tag"), S("OT1")},
                {}};
    for (const Group& g : kGroups) {
        // Cash-in-hand has parent 2 and gets "Current Assets"; a primary group has parent 0 and
        // gets "N.A." without a lookup.
        const QString parent = g.parent ? S(groupOf(g.parent).name) : S("N.A.");
        f.rows.push_back({g.id, S(g.name), S(g.primary ? "Y" : "N"), g.parent, parent, S(g.dc), S("N"), S("Detailed")});
    }
    return f;
}

FixedRows accountRows() {
    FixedRows f{S("Account"),
                {S("AccountID"), S("AccountName"), S("AccountsGroupID"), S("AccountsGroupName"), S("UnderGroupID"),
                 S("UnderGroupName"), S("OpBal"), S("DC"), S("OpBal1"), S("Amount1"), S("MyOpBal1"), S("Tag")},
                {}};
    for (const Acc& a : kAccounts) {
        // Cash is in group 11, whose parent 2 becomes its head, Current Assets. Capital Account is
        // in group 1, which is primary and so is its own head; testing that first also keeps
        // parent 0 away from groupOf.
        const Group& g = groupOf(a.group);
        // The primary group above the account's group; debtors and creditors head their own accounts.
        const Group& head = (g.primary || g.id == 16 || g.id == 17) ? g : groupOf(g.parent);
        f.rows.push_back({a.id, S(a.name), g.id, S(g.name), head.id, S(head.name), 0.0, S("D"), 0.0, 0.0, 0.0, S("N")});
    }
    return f;
}

std::vector<FixedRows> companyRows() {
    std::vector<FixedRows> out{groupRows(), accountRows()};
    // A new company asks before it previews a slip, keeps quick entries to cash and bank, and sends no
    // message until its gateway is set up.
    out.push_back({S("Options"),
                   {S("OT15"), S("AskForBillPrinting"), S("OT13"), S("ON2"), S("ON30"), S("OT5"), S("OT9"), S("OT10"),
                    S("OM1"), S("OT11"), S("YN1"), S("YN3"), S("ON7"), S("ON13"), S("ON19"), S("OT33"), S("OT78"),
                    S("AllowRestrictedEntries"), S("BillFooter1"), S("ClosingStockValuation"), S("ItemValuationPrice")},
                   {{S("Show Max Date"), S("Ask then Preview"), S("0"), 0, 0, S("N"), QString(), QString(), QString(),
                     QString(), 0, 0, 0, 0, 0, S("N"), S("N"), S("Y"), S("Manual"), S("Manual"),
                     S("Average Purchase Price")}}});
    // The round brackets matter: they make nine copies of "Automatic", one for each column, where
    // braces would make a row of two values, 9 and "Automatic". A column added here needs the
    // count raised with it.
    out.push_back({S("VoucherNumbering"),
                   {S("Purchase"), S("Sale"), S("PurchaseReturn"), S("SaleReturn"), S("SaleChallan"), S("Payment"),
                    S("Receipt"), S("Journal"), S("CashPayment")},
                   {Row(9, S("Automatic"))}});
    // The names in braces are stored as written; nothing here fills them in. One text serves both
    // the cash and the bank entry.
    const QString receipt = S("Dear {Party Name}, received Rs. {Receipt Amount} on {Date} by {Payment Mode}, "
                              "Receipt No. {Receipt No.}. Balance: {Current Ledger Balance}. {Name of Company}");
    const QString payment = S("Dear {Party Name}, paid Rs. {Receipt Amount} on {Date} by {Payment Mode}, "
                              "Voucher No. {Receipt No.}. Balance: {Current Ledger Balance}. {Name of Company}");
    out.push_back({S("Material"),
                   {S("MaterialName"), S("ON2"), S("OM1")},
                   {{S("Cash Payment"), 0, payment},
                    {S("Bank Payment"), 0, payment},
                    {S("Cash Receipt"), 0, receipt},
                    {S("Bank Receipt"), 0, receipt},
                    {S("Outstanding Receivable"), 0,
                     S("Dear {Party Name}, your balance as on {Date} is Rs. {Balance as on Date}. Kindly pay on time.")}}});
    // In each slab SGST and CGST are equal halves that add up to IGST, as 9 + 9 = 18 for GST 18%.
    // Keep the three in step when a rate changes.
    out.push_back({S("VatSlab"),
                   {S("VatSlabID"), S("VatSlabName"), S("TaxCategory"), S("SGSTPercentage"), S("CGSTPercentage"),
                    S("IGSTPercentage"), S("SpecialCess"), S("AsPer")},
                   {{1, S("GST 0%"), S("Exempt"), 0.0, 0.0, 0.0, 0.0, QString()},
                    {2, S("GST 5%"), S("Taxable"), 2.5, 2.5, 5.0, 0.0, QString()},
                    {3, S("GST 12%"), S("Taxable"), 6.0, 6.0, 12.0, 0.0, QString()},
                    {4, S("GST 18%"), S("Taxable"), 9.0, 9.0, 18.0, 0.0, QString()},
                    {5, S("GST 28%"), S("Taxable"), 14.0, 14.0, 28.0, 0.0, QString()}}});
    return out;
}

std::vector<FixedRows> registerRows() {
    // The data root "Data" is the program home's own Data folder; the side bar keeps its own colours.
    return {{S("Path"), {S("DefaultPath"), S("BackupPath"), S("OT1"), S("ON10"), S("ON11")}, {{S("Data"), QString(), S("N"), 0, 0}}}};
}

std::vector<FixedRows> packageRows() {
    return {{S("Develop"), {S("Company"), S("Product")}, {{S("Vantrel"), S("Vantrel")}}}};
}

} // namespace

// The first call builds the rows of every kind, so a bad group in the company chart throws even
// when another kind is asked for.
const std::vector<FixedRows>& fixedRows(DbKind kind) {
    static const std::vector<FixedRows> company = companyRows();
    static const std::vector<FixedRows> reg = registerRows();
    static const std::vector<FixedRows> pkg = packageRows();
    static const std::vector<FixedRows> none;
    switch (kind) {
    case DbKind::Company: return company;
    case DbKind::Register:
    // The info file has the register's tables, Path among them, so it takes the same row.
    case DbKind::Info: return reg;
    case DbKind::Package: return pkg;
    case DbKind::Sms:
    case DbKind::WhatsApp: break;
    }
    return none;
}

void insertFixedRows(Database& db, DbKind kind) {
    for (const FixedRows& f : fixedRows(kind)) {
        for (const auto& row : f.rows) {
            ColumnValues values;
            // Values pair with columns by position and the index is not checked, so a row must
            // hold at least as many values as there are columns; extra ones are ignored.
            for (qsizetype i = 0; i < f.columns.size(); ++i) values.emplace_back(f.columns[i], row[static_cast<size_t>(i)]);
            db.insert(f.table, values);
        }
    }
}

} // namespace vantrel
