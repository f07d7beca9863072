/*
 * Loads three registers for a period: one from Ledger lines, read through readDayBookLines, and
 * two from Voucher rows, one row a voucher. The two Voucher registers share a path: a constant
 * VoucherListing names the columns for the SELECT, tells readListing which member takes which
 * column, and gives stageListing the amounts to print. Staging works on a result loaded earlier
 * and reads no vouchers again, so the print matches the list as loaded. The company database
 * supplies the print header, and the register database takes the rows.
 */
#include "reports/DayBookRegisters.h"

#include "accounts/BankEntry.h"
#include "accounts/ChequeDates.h"
#include "platform/Dates.h"
#include "platform/SearchPatterns.h"
#include "platform/Money.h"
#include "printing/Staging.h"

#include <array>
#include <utility>
#include <vector>

namespace vantrel {

namespace {

// Pairs a stored kind with its register's title. Both lookups below walk this table and compare
// exactly, case included, so a title must stay unique to be turned back into its kind.
const std::pair<const char*, const char*> kVoucherKinds[] = {
    {"Payment", "PAYMENT REGISTER"}, {"Receipt", "RECEIPT REGISTER"},
    {"Journal", "JOURNAL REGISTER"}, {"Contra", "CONTRA REGISTER"}};

// The two bounds of a half-open range, to be used with >= and <. For 1 to 31 March it gives 1
// March and 1 April, so entries of the 31st are kept even if the stored value carries a time.
Params period(const QDate& from, const QDate& to) { return {isoDate(from), isoDate(to.addDays(1))}; }

// What a one-row-per-voucher register reads of a Voucher row besides its id and date: text columns
// into their members, and TotalAmount, BillSundryAmount, BasicAmount into the three amounts.
template <class Row>
struct VoucherListing {
    // Pointers to members let one reader fill different row types. The order here sets the order
    // of the SELECT, but reading goes by column name.
    std::vector<std::pair<const char*, QString Row::*>> texts;
    // Matched by position with kListingAmounts: the first member takes TotalAmount, the second
    // BillSundryAmount, the third BasicAmount.
    std::array<double Row::*, 3> amounts;
};

// This order also fixes the order of the totals from readListing and of the print fields N2, N3
// and N4. Changing it means changing the amounts in both listings and the names the loaders
// unpack.
const char* const kListingAmounts[] = {"TotalAmount", "BillSundryAmount", "BasicAmount"};

// The names go into the SQL text as they are, so a listing may hold only fixed column names, never
// typed text.
template <class Row>
QString listingColumns(const VoucherListing<Row>& listing) {
    QStringList out{QStringLiteral("VoucherID"), QStringLiteral("EntryDate")};
    for (const auto& text : listing.texts) out << QLatin1String(text.first);
    for (const char* amount : kListingAmounts) out << QLatin1String(amount);
    return out.join(QStringLiteral(", "));
}

// Reads the rows in order, the amounts to the paisa, and their totals in paise.
template <class Row>
std::array<double, 3> readListing(Recordset& rs, const VoucherListing<Row>& listing, std::vector<Row>& rows) {
    // Column positions are looked up once before the loop, so a long register does not search by
    // name for each row.
    const int id = rs.columnIndex(QStringLiteral("VoucherID")), date = rs.columnIndex(QStringLiteral("EntryDate"));
    std::vector<std::pair<int, QString Row::*>> texts;
    for (const auto& [column, member] : listing.texts) texts.emplace_back(rs.columnIndex(QLatin1String(column)), member);
    std::array<int, 3> amountAt{};
    for (size_t k = 0; k < amountAt.size(); ++k) amountAt[k] = rs.columnIndex(QLatin1String(kListingAmounts[k]));
    std::array<money::Total, 3> sums{};
    while (rs.next()) {
        Row r;
        r.voucherId = rs.integer(id);
        r.date = rs.date(date);
        for (const auto& [at, member] : texts) r.*member = rs.text(at);
        for (size_t k = 0; k < amountAt.size(); ++k) {
            // Each amount is rounded before it is added, so the total agrees with the rows shown:
            // two amounts of 10.004 show as 10.00 each and sum to 20.00, where adding first would
            // give 20.01.
            const money::Amount amount = money::Amount::rounded(rs.number(amountAt[k]));
            r.*listing.amounts[k] = amount.value();
            sums[k] += amount;
        }
        rows.push_back(std::move(r));
    }
    return {sums[0].value(), sums[1].value(), sums[2].value()};
}

// The voucher number, remarks and agent are read for the list only; stageQuickRegister does not
// print them.
const VoucherListing<QuickRow> kQuickListing{{{"AccountName", &QuickRow::mode},
                                              {"VchNo", &QuickRow::number},
                                              {"PartyName", &QuickRow::party},
                                              {"ChequeNo", &QuickRow::chequeNo},
                                              {"ChequeDate", &QuickRow::chequeDate},
                                              {"BankName", &QuickRow::bank},
                                              {"LongNarration", &QuickRow::remarks},
                                              {"BrokerName", &QuickRow::agent}},
                                             {&QuickRow::total, &QuickRow::discount, &QuickRow::cash}};

const VoucherListing<BankRow> kBankListing{{{"AccountName", &BankRow::bank},
                                            {"TransactionType", &BankRow::kind},
                                            {"PartyName", &BankRow::party},
                                            {"ChequeNo", &BankRow::chequeNo},
                                            {"ChequeDate", &BankRow::chequeDate},
                                            {"LongNarration", &BankRow::remarks}},
                                           {&BankRow::amount, &BankRow::expenses, &BankRow::net}};

// Stages a register's rows under the company header and `titles` (T16, and T17 where the register
// prints its period): the date in T1, the chosen texts in their fields and the three amounts in N2 to N4.
template <class Row>
void stageListing(Database& companyDb, Database& registerDb, const QVariantMap& titles, const std::vector<Row>& list,
                  const VoucherListing<Row>& listing, const std::vector<std::pair<const char*, QString Row::*>>& printed) {
    // The titles go in after the company's fields, so a title replaces a company value under the
    // same key.
    QVariantMap header = companyHeader(readCompanyRow(companyDb));
    header.insert(titles);
    static const char* const amountFields[] = {"N2", "N3", "N4"};
    stagePrintingRows(registerDb, header, list.size(), [&](size_t i) {
        const Row& r = list[i];
        QVariantMap m;
        m.insert(QStringLiteral("T1"), typedDate(r.date));
        // Here the first of the pair is the print field, not a Voucher column as in the listing.
        for (const auto& [field, member] : printed) m.insert(QLatin1String(field), r.*member);
        for (size_t k = 0; k < listing.amounts.size(); ++k) m.insert(QLatin1String(amountFields[k]), r.*listing.amounts[k]);
        return m;
    });
}

} // namespace

// Gives an empty text for a kind that has no register in the table.
QString voucherRegisterHeader(const QString& kind) {
    for (const auto& [k, h] : kVoucherKinds)
        if (kind == QLatin1String(k)) return QLatin1String(h);
    return {};
}

QString voucherRegisterKind(const QString& header) {
    for (const auto& [k, h] : kVoucherKinds)
        if (header == QLatin1String(h)) return QLatin1String(k);
    return {};
}

// The order by date and then voucher keeps a voucher's lines together, which readDayBookLines
// needs to mark the first one; rowid settles ties, so the list comes out the same each time.
VoucherRegisterResult loadVoucherRegister(Database& db, const QString& kind, const QDate& from, const QDate& to) {
    VoucherRegisterResult out;
    Params p{kind};
    const Params d = period(from, to);
    p.insert(p.end(), d.begin(), d.end());
    Recordset rs = db.query(QStringLiteral("SELECT VoucherID, EntryDate, TranType, AccountName, Amount, DC FROM Ledger"
                                           " WHERE TranType = ? AND EntryDate >= ? AND EntryDate < ?"
                                           " ORDER BY EntryDate, VoucherID, DC, rowid"), p);
    readDayBookLines(rs, out.lines, out.totalDr, out.totalCr);
    return out;
}

// Swaps the Quick and Simple names in either direction, so applying it twice gives back the start.
// Any other kind is returned unchanged.
QString quickTwinKind(const QString& kind) {
    static const std::pair<const char*, const char*> twins[] = {{"Quick Payment", "Simple Payment"},
                                                                {"Quick Receipt", "Simple Receipt"}};
    for (const auto& [a, b] : twins) {
        if (kind == QLatin1String(a)) return QLatin1String(b);
        if (kind == QLatin1String(b)) return QLatin1String(a);
    }
    return kind;
}

QString quickRegisterHeader(const QString& kind) { return kind.toUpper() + QStringLiteral(" REGISTER"); }

QuickRegisterResult loadQuickRegister(Database& db, const QuickFilter& f) {
    QuickRegisterResult out;
    out.title = quickRegisterHeader(f.kind);
    out.from = f.from;
    out.to = f.to;
    // The parameters are matched to the question marks by position, so each condition added below
    // must push its value at the same step.
    QStringList where{QStringLiteral("TransactionType = ?"), QStringLiteral("EntryDate >= ?"), QStringLiteral("EntryDate < ?")};
    Params p{f.kind};
    const Params d = period(f.from, f.to);
    p.insert(p.end(), d.begin(), d.end());
    auto prefix = [&](const QString& column, const QString& text) {
        const LikeCondition c = prefixCondition(column, text);
        where << c.sql;
        p.push_back(c.param);
    };
    // As in the register's own rule: an empty filter keeps every voucher whose value is present.
    prefix(QStringLiteral("AccountName"), f.mode);
    prefix(QStringLiteral("PartyName"), f.party);
    // Compared as text, the number is filtered by its leading digits: 12 finds 12, 120 and 1254.
    prefix(QStringLiteral("CAST(VchNo AS TEXT)"), f.number);
    // A missing broker counts as '0', so an empty filter also keeps vouchers without one. A filter
    // of 0 finds them too.
    prefix(QStringLiteral("IFNULL(BrokerName, '0')"), f.agent);
    // The group belongs to the party's account, not to the voucher, hence the subquery. A voucher
    // whose PartyID is null or matches no account is left out, even with an empty group filter.
    const LikeCondition g = prefixCondition(QStringLiteral("AccountsGroupName"), f.group);
    where << QStringLiteral("PartyID IN (SELECT AccountID FROM Account WHERE %1)").arg(g.sql);
    p.push_back(g.param);
    Recordset rs = db.query(QStringLiteral("SELECT %1 FROM Voucher WHERE %2 ORDER BY EntryDate, VchNo, VoucherID")
                                .arg(listingColumns(kQuickListing), where.join(QStringLiteral(" AND "))),
                            p);
    // Unpacked by position, in the order of kListingAmounts.
    const auto [total, discount, cash] = readListing(rs, kQuickListing, out.rows);
    // The stored text is replaced in the row itself, so the list and the print show the same
    // cheque date.
    for (QuickRow& r : out.rows) r.chequeDate = shownChequeDate(r.chequeDate);
    out.total = total;
    out.discount = discount;
    out.cash = cash;
    return out;
}

void stageQuickRegister(Database& companyDb, Database& registerDb, const QuickRegisterResult& list) {
    stageListing(companyDb, registerDb, {{QStringLiteral("T16"), list.title}}, list.rows, kQuickListing,
                 {{"T2", &QuickRow::mode},
                  {"T4", &QuickRow::party},
                  {"T5", &QuickRow::chequeNo},
                  {"T6", &QuickRow::chequeDate},
                  {"T7", &QuickRow::bank}});
}

// The "DD Issd" kind is left out here and in bankRegisterKinds; the two must agree, or a choice
// would list nothing or "all" would list a kind not offered.
QStringList bankRegisterEntryChoices() {
    QStringList out{kAllEntries};
    for (const BankEntryKind& k : bankEntryKinds())
        if (k.code != QLatin1String("DD Issd")) out << k.caption;
    return out;
}

// AccountID settles the order of banks whose names differ only in case or not at all.
std::vector<AccountChoice> bankRegisterBanks(Database& db) {
    std::vector<AccountChoice> out;
    Recordset rs = db.query(QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID = 12"
                                           " ORDER BY AccountName COLLATE NOCASE, AccountID"));
    while (rs.next()) out.push_back({rs.integer(QStringLiteral("AccountID")), rs.text(QStringLiteral("AccountName"))});
    return out;
}

// The caption for all entries gives the codes of the offered kinds, another caption the codes that
// carry it, and an unknown caption an empty list.
QStringList bankRegisterKinds(const QString& caption) {
    QStringList codes;
    for (const BankEntryKind& k : bankEntryKinds()) {
        if (k.code == QLatin1String("DD Issd")) continue;
        if (caption == kAllEntries || caption == k.caption) codes << k.code;
    }
    return codes;
}

BankRegisterResult loadBankRegister(Database& db, const std::optional<qint64>& bankId, const QString& caption, const QDate& from,
                                    const QDate& to) {
    BankRegisterResult out;
    out.from = from;
    out.to = to;
    const QStringList codes = bankRegisterKinds(caption);
    // With no code there is nothing to ask the database; the result keeps its period and has no
    // rows.
    if (codes.isEmpty()) return out;
    QStringList marks;
    Params p;
    for (const QString& c : codes) {
        // One mark for each code: three codes make IN (?, ?, ?).
        marks << QStringLiteral("?");
        p.push_back(c);
    }
    QString sql = QStringLiteral("SELECT %1 FROM Voucher WHERE TransactionType IN (%2) AND EntryDate >= ? AND EntryDate < ?")
                      .arg(listingColumns(kBankListing), marks.join(QStringLiteral(", ")));
    const Params d = period(from, to);
    // The order of the values is codes, From, the day after To, then the bank's id, as the marks
    // stand in the finished statement.
    p.insert(p.end(), d.begin(), d.end());
    // "---All Bank---" lists the entries that name a bank; one bank those it keeps by its id, whatever
    // name the entry copied then, and never a twin bank's.
    sql += QStringLiteral(" AND AccountName IS NOT NULL");
    // No id means all banks, so the condition and its value are added together or not at all.
    if (bankId) {
        sql += QStringLiteral(" AND AccountID = ?");
        p.push_back(*bankId);
    }
    sql += QStringLiteral(" ORDER BY EntryDate, VoucherID");
    Recordset rs = db.query(sql, p);
    const auto [amount, expenses, net] = readListing(rs, kBankListing, out.rows);
    for (BankRow& r : out.rows) r.chequeDate = shownChequeDate(r.chequeDate);
    out.amount = amount;
    out.expenses = expenses;
    out.net = net;
    return out;
}

void stageBankRegister(Database& companyDb, Database& registerDb, const BankRegisterResult& list, const QString& title) {
    // The period comes from the loaded result, so the printed dates are those the rows were read
    // for.
    const QVariantMap titles{{QStringLiteral("T16"), title},
                             {QStringLiteral("T17"), QStringLiteral(" FROM DATE : ") + typedDate(list.from) +
                                                         QStringLiteral(" TO : ") + typedDate(list.to)}};
    // T7 takes the remarks here, while the quick register puts its bank there.
    stageListing(companyDb, registerDb, titles, list.rows, kBankListing,
                 {{"T2", &BankRow::bank},
                  {"T3", &BankRow::kind},
                  {"T4", &BankRow::party},
                  {"T5", &BankRow::chequeNo},
                  {"T6", &BankRow::chequeDate},
                  {"T7", &BankRow::remarks}});
}

} // namespace vantrel
