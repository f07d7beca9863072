#include "reports/DayBookRegisters.h"

#include "accounts/BankEntry.h"
#include "platform/Dates.h"
#include "platform/JetLike.h"
#include "platform/Money.h"
#include "printing/Staging.h"

namespace vantrel {

namespace {

const std::pair<const char*, const char*> kVoucherKinds[] = {
    {"Payment", "PAYMENT REGISTER"}, {"Receipt", "RECEIPT REGISTER"},
    {"Journal", "JOURNAL REGISTER"}, {"Contra", "CONTRA REGISTER"}};

Params period(const QDate& from, const QDate& to) { return {isoDate(from), isoDate(to.addDays(1))}; }

} // namespace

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

VoucherRegisterResult loadVoucherRegister(Database& db, const QString& kind, const QDate& from, const QDate& to) {
    VoucherRegisterResult out;
    Params p{kind};
    const Params d = period(from, to);
    p.insert(p.end(), d.begin(), d.end());
    Recordset rs = db.query(QStringLiteral("SELECT VoucherID, EntryDate, TranType, AccountName, Amount, DC FROM Ledger"
                                           " WHERE TranType = ? AND EntryDate >= ? AND EntryDate < ?"
                                           " ORDER BY EntryDate, VoucherID, DC, rowid"), p);
    qint64 previous = -1;
    double dr = 0, cr = 0;
    while (rs.next()) {
        RegisterLine l;
        l.voucherId = rs.integer(QStringLiteral("VoucherID"));
        l.first = l.voucherId != previous;
        previous = l.voucherId;
        l.date = rs.date(QStringLiteral("EntryDate"));
        l.kind = rs.text(QStringLiteral("TranType"));
        l.account = rs.text(QStringLiteral("AccountName"));
        l.amount = money::round(rs.number(QStringLiteral("Amount")));
        l.debit = rs.text(QStringLiteral("DC")) == QLatin1String("D");
        (l.debit ? dr : cr) += l.amount;
        out.lines.push_back(std::move(l));
    }
    out.totalDr = money::round(dr);
    out.totalCr = money::round(cr);
    return out;
}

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
    prefix(QStringLiteral("CAST(VchNo AS TEXT)"), f.number);
    prefix(QStringLiteral("IFNULL(BrokerName, '0')"), f.agent);
    const LikeCondition g = prefixCondition(QStringLiteral("AccountsGroupName"), f.group);
    where << QStringLiteral("PartyID IN (SELECT AccountID FROM Account WHERE %1)").arg(g.sql);
    p.push_back(g.param);
    Recordset rs = db.query(QStringLiteral("SELECT VoucherID, EntryDate, AccountName, VchNo, PartyName, ChequeNo, ChequeDate,"
                                           " BankName, TotalAmount, BillSundryAmount, BasicAmount, LongNarration, BrokerName"
                                           " FROM Voucher WHERE %1 ORDER BY EntryDate, VchNo, VoucherID")
                                .arg(where.join(QStringLiteral(" AND "))),
                            p);
    double total = 0, discount = 0, cash = 0;
    while (rs.next()) {
        QuickRow r;
        r.voucherId = rs.integer(QStringLiteral("VoucherID"));
        r.date = rs.date(QStringLiteral("EntryDate"));
        r.mode = rs.text(QStringLiteral("AccountName"));
        r.number = rs.text(QStringLiteral("VchNo"));
        r.party = rs.text(QStringLiteral("PartyName"));
        r.chequeNo = rs.text(QStringLiteral("ChequeNo"));
        r.chequeDate = rs.text(QStringLiteral("ChequeDate"));
        r.bank = rs.text(QStringLiteral("BankName"));
        r.remarks = rs.text(QStringLiteral("LongNarration"));
        r.agent = rs.text(QStringLiteral("BrokerName"));
        r.total = money::round(rs.number(QStringLiteral("TotalAmount")));
        r.discount = money::round(rs.number(QStringLiteral("BillSundryAmount")));
        r.cash = money::round(rs.number(QStringLiteral("BasicAmount")));
        total += r.total;
        discount += r.discount;
        cash += r.cash;
        out.rows.push_back(std::move(r));
    }
    out.total = money::round(total);
    out.discount = money::round(discount);
    out.cash = money::round(cash);
    return out;
}

void stageQuickRegister(Database& companyDb, Database& registerDb, const QuickRegisterResult& list) {
    QVariantMap header = companyHeader(readCompanyRow(companyDb));
    header.insert(QStringLiteral("T16"), list.title);
    header.insert(QStringLiteral("T17"), QStringLiteral(" FROM DATE : ") + typedDate(list.from) + QStringLiteral(" TO : ") +
                                             typedDate(list.to));
    std::vector<QVariantMap> rows;
    for (const QuickRow& r : list.rows) {
        QVariantMap m = header;
        m.insert(QStringLiteral("T1"), typedDate(r.date));
        m.insert(QStringLiteral("T2"), r.mode);
        m.insert(QStringLiteral("T4"), r.party);
        m.insert(QStringLiteral("T5"), r.chequeNo);
        m.insert(QStringLiteral("T6"), r.chequeDate);
        m.insert(QStringLiteral("T7"), r.bank);
        m.insert(QStringLiteral("N2"), r.total);
        m.insert(QStringLiteral("N3"), r.discount);
        m.insert(QStringLiteral("N4"), r.cash);
        rows.push_back(std::move(m));
    }
    stagePrintingRows(registerDb, rows);
}

QStringList bankRegisterEntryChoices() {
    QStringList out{kAllEntries};
    for (const BankEntryKind& k : bankEntryKinds()) out << k.caption;
    return out;
}

std::vector<AccountChoice> bankRegisterBanks(Database& db) {
    std::vector<AccountChoice> out;
    Recordset rs = db.query(QStringLiteral(
        "WITH RECURSIVE g(id) AS (VALUES (12), (20), (28) UNION SELECT a.AccountsGroupID FROM AccountsGroup a JOIN g ON"
        " a.UnderGroupID = g.id) SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID IN (SELECT id FROM g)"
        " ORDER BY AccountName"));
    while (rs.next()) out.push_back({rs.integer(QStringLiteral("AccountID")), rs.text(QStringLiteral("AccountName"))});
    return out;
}

BankRegisterResult loadBankRegister(Database& db, std::optional<qint64> bankId, const QString& caption, const QDate& from,
                                    const QDate& to) {
    BankRegisterResult out;
    out.from = from;
    out.to = to;
    QStringList codes;
    if (caption == kAllEntries) codes = bankEntryCodes();
    else if (const BankEntryKind* k = bankKindByCaption(caption)) codes << k->code;
    if (codes.isEmpty()) return out;
    QStringList marks;
    Params p;
    for (const QString& c : codes) {
        marks << QStringLiteral("?");
        p.push_back(c);
    }
    QString sql = QStringLiteral("SELECT VoucherID, EntryDate, AccountName, TransactionType, PartyName, ChequeNo, ChequeDate,"
                                 " LongNarration, TotalAmount, BillSundryAmount, BasicAmount FROM Voucher"
                                 " WHERE TransactionType IN (%1) AND EntryDate >= ? AND EntryDate < ?")
                      .arg(marks.join(QStringLiteral(", ")));
    const Params d = period(from, to);
    p.insert(p.end(), d.begin(), d.end());
    if (bankId) {
        sql += QStringLiteral(" AND AccountID = ?");
        p.push_back(*bankId);
    }
    sql += QStringLiteral(" ORDER BY EntryDate, VoucherID");
    Recordset rs = db.query(sql, p);
    double amount = 0, expenses = 0, net = 0;
    while (rs.next()) {
        BankRow r;
        r.voucherId = rs.integer(QStringLiteral("VoucherID"));
        r.date = rs.date(QStringLiteral("EntryDate"));
        r.bank = rs.text(QStringLiteral("AccountName"));
        r.kind = rs.text(QStringLiteral("TransactionType"));
        r.party = rs.text(QStringLiteral("PartyName"));
        r.chequeNo = rs.text(QStringLiteral("ChequeNo"));
        r.chequeDate = rs.text(QStringLiteral("ChequeDate"));
        r.remarks = rs.text(QStringLiteral("LongNarration"));
        r.amount = money::round(rs.number(QStringLiteral("TotalAmount")));
        r.expenses = money::round(rs.number(QStringLiteral("BillSundryAmount")));
        r.net = money::round(rs.number(QStringLiteral("BasicAmount")));
        amount += r.amount;
        expenses += r.expenses;
        net += r.net;
        out.rows.push_back(std::move(r));
    }
    out.amount = money::round(amount);
    out.expenses = money::round(expenses);
    out.net = money::round(net);
    return out;
}

void stageBankRegister(Database& companyDb, Database& registerDb, const BankRegisterResult& list, const QString& title) {
    QVariantMap header = companyHeader(readCompanyRow(companyDb));
    header.insert(QStringLiteral("T16"), title);
    header.insert(QStringLiteral("T17"), QStringLiteral(" FROM DATE : ") + typedDate(list.from) + QStringLiteral(" TO : ") +
                                             typedDate(list.to));
    std::vector<QVariantMap> rows;
    for (const BankRow& r : list.rows) {
        QVariantMap m = header;
        m.insert(QStringLiteral("T1"), typedDate(r.date));
        m.insert(QStringLiteral("T2"), r.bank);
        m.insert(QStringLiteral("T3"), r.kind);
        m.insert(QStringLiteral("T4"), r.party);
        m.insert(QStringLiteral("T5"), r.chequeNo);
        m.insert(QStringLiteral("T6"), r.chequeDate);
        m.insert(QStringLiteral("T7"), r.remarks);
        m.insert(QStringLiteral("N2"), r.amount);
        m.insert(QStringLiteral("N3"), r.expenses);
        m.insert(QStringLiteral("N4"), r.net);
        rows.push_back(std::move(m));
    }
    stagePrintingRows(registerDb, rows);
}

} // namespace vantrel
