#include "reports/LedgerQuery.h"

#include "accounts/AccountMaster.h"
#include "books/BalanceService.h"
#include "books/CarriedAccounts.h"
#include "books/MonthTotals.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "platform/RowChunks.h"
#include "platform/SharedFiles.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace vantrel {

namespace {

using money::Amount;

// EntryDate may carry a time of day: "on or before To" is "before the day after To".
QString dayAfter(const QDate& d) { return isoDate(d.addDays(1)); }

// The accounts of one call, in the caller's order, as a temporary table the statements join to:
// any number of ids, each a bound value. It is filled without a lock on the company file: a report
// never holds up a save, and another desk's reading never makes it fail.
void loadIds(Database& db, const std::vector<qint64>& ids) {
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS books_ids (pos INTEGER PRIMARY KEY, AccountID INTEGER)"));
    TempTablesWork tx(db);
    db.exec(QStringLiteral("DELETE FROM temp.books_ids"));
    qint64 pos = 0;
    for (qint64 id : ids) db.exec(QStringLiteral("INSERT INTO temp.books_ids (pos, AccountID) VALUES (?, ?)"), {++pos, id});
    tx.commit();
}

// The Ledger lines the period counts: its book's, and of its kinds.
QString countedLines(const LedgerPeriod& p, const QString& alias = QStringLiteral("l")) {
    const QString book = ledgerBookCondition(p.book, alias);
    return p.kinds == LineKinds::Trial ? book + QStringLiteral(" AND ") + trialKindCondition(alias) : book;
}

bool reachesBack(const LedgerPeriod& p) {
    return p.previousYear && p.yearStart.isValid() && p.from.isValid() && p.from < p.yearStart;
}

// What a call of totalsIn reads: the openings at From alone (a caller that reads the period's lines
// itself, or needs only the opening), or the period's sums as well.
enum class Figures { Opening, OpeningAndPeriod };

std::vector<AccountTotals> totalsIn(Database& db, const std::vector<qint64>& ids, const LedgerPeriod& period,
                                    Figures figures = Figures::OpeningAndPeriod) {
    loadIds(db, ids);
    // Before From: the month totals of the months before From's and the lines of its month before
    // it, where the file keeps them; the period: its own lines.
    LinesBefore before;
    before.book = period.book;
    before.trialKinds = period.kinds == LineKinds::Trial;
    before.accountsIn = QStringLiteral("SELECT AccountID FROM temp.books_ids");
    Params params;
    const QString beforeSql = paiseBeforeSql(keepsMonthTotals(db), before, isoDate(period.from), params);
    // The period's sums, when asked for: its own lines.
    QString sums = QStringLiteral("NULL AS dr, NULL AS cr, 0 AS n"), periodJoin;
    if (figures == Figures::OpeningAndPeriod) {
        params.push_back(isoDate(period.from));
        params.push_back(dayAfter(period.to));
        sums = QStringLiteral("p.dr, p.cr, IFNULL(p.n, 0) AS n");
        periodJoin = QStringLiteral(" LEFT JOIN (SELECT l.AccountID, %1 AS dr, %2 AS cr, COUNT(*) AS n FROM Ledger l"
                                    " WHERE l.AccountID IN (SELECT AccountID FROM temp.books_ids) AND %3 AND l.EntryDate >= ? AND l.EntryDate < ?"
                                    " GROUP BY l.AccountID) p ON p.AccountID = a.AccountID")
                         .arg(paiseSumSql(QStringLiteral("CASE WHEN %1 THEN l.Amount1 END").arg(debitSideSql(QStringLiteral("l.DC")))),
                              paiseSumSql(QStringLiteral("CASE WHEN NOT %1 THEN -l.Amount1 END").arg(debitSideSql(QStringLiteral("l.DC")))),
                              countedLines(period));
    }
    // The book's own opening (both books: OpBal1, else the typed one), as the balance service reads it.
    const QString sql = QStringLiteral(
        "SELECT a.AccountID, a.AccountName, a.AccountsGroupID, a.AccountsGroupName, %1 AS op, b.Paise AS before, %2"
        " FROM temp.books_ids t JOIN Account a ON a.AccountID = t.AccountID"
        " LEFT JOIN (%3) b ON b.AccountID = a.AccountID%4"
        " ORDER BY t.pos")
                            .arg(openingPaiseSql(kBookOpening, period.book, QStringLiteral("a")), sums, beforeSql, periodJoin);
    Recordset rs = db.query(sql, params);
    const int cId = rs.columnIndex(QStringLiteral("AccountID")), cName = rs.columnIndex(QStringLiteral("AccountName")),
              cGroup = rs.columnIndex(QStringLiteral("AccountsGroupID")), cGroupName = rs.columnIndex(QStringLiteral("AccountsGroupName")),
              cOp = rs.columnIndex(QStringLiteral("op")), cBefore = rs.columnIndex(QStringLiteral("before")),
              cDr = rs.columnIndex(QStringLiteral("dr")), cCr = rs.columnIndex(QStringLiteral("cr")), cN = rs.columnIndex(QStringLiteral("n"));
    std::vector<AccountTotals> out;
    out.reserve(ids.size());
    while (rs.next()) {
        AccountTotals t;
        t.accountId = rs.integer(cId);
        t.accountName = rs.text(cName);
        t.groupId = rs.integer(cGroup);
        t.groupName = rs.text(cGroupName);
        const Amount opening = paiseAt(rs, cOp) + paiseAt(rs, cBefore), debit = paiseAt(rs, cDr), credit = paiseAt(rs, cCr);
        t.opening = opening.value();
        t.debit = debit.value();
        t.credit = credit.value();
        t.closing = (opening + debit - credit).value();
        t.hasEntries = rs.integer(cN) > 0;
        out.push_back(std::move(t));
    }
    return out;
}

std::vector<AccountLedger> ledgersIn(Database& db, const std::vector<qint64>& ids, const LedgerPeriod& period) {
    // The period's sums come from its lines below: only the openings are read here.
    std::vector<AccountTotals> totals = totalsIn(db, ids, period, Figures::Opening);
    std::vector<AccountLedger> out;
    out.reserve(totals.size());
    std::unordered_map<qint64, size_t> at;
    at.reserve(totals.size());
    for (size_t k = 0; k < totals.size(); ++k) {
        AccountTotals& t = totals[k];
        AccountLedger l;
        l.accountId = t.accountId;
        l.accountName = std::move(t.accountName);
        l.opening = t.opening;
        l.closing = t.opening;
        at.emplace(t.accountId, out.size());
        out.push_back(std::move(l));
    }
    if (out.empty() || period.to < period.from) return out;
    // In the order of the account's book index, which needs no sort by the engine; the lines of one
    // voucher on one day are put in the order they were written (rowid) here, as they are read.
    const QString sql = QStringLiteral(
        "SELECT l.AccountID, l.AccountName, l.EntryDate, l.TranType, l.VoucherID, l.OT5, l.OM6, l.ShortNarration, l.DC, l.Amount1,"
        " l.rowid AS line FROM temp.books_ids t JOIN Ledger l ON l.AccountID = t.AccountID"
        " WHERE %1 AND l.EntryDate >= ? AND l.EntryDate < ?"
        " ORDER BY t.pos, l.EntryDate, l.VoucherID")
                            .arg(countedLines(period));
    Recordset rs = db.query(sql, {isoDate(period.from), dayAfter(period.to)});
    std::vector<money::Total> running(out.size()), dr(out.size()), cr(out.size());
    for (size_t i = 0; i < out.size(); ++i) running[i] += out[i].opening;
    const int cId = rs.columnIndex(QStringLiteral("AccountID")), cDate = rs.columnIndex(QStringLiteral("EntryDate")),
              cType = rs.columnIndex(QStringLiteral("TranType")), cVoucher = rs.columnIndex(QStringLiteral("VoucherID")),
              cName = rs.columnIndex(QStringLiteral("OT5")), cRemarks = rs.columnIndex(QStringLiteral("OM6")),
              cNarration = rs.columnIndex(QStringLiteral("ShortNarration")), cDc = rs.columnIndex(QStringLiteral("DC")),
              cAmount = rs.columnIndex(QStringLiteral("Amount1")), cPostedAs = rs.columnIndex(QStringLiteral("AccountName")),
              cLine = rs.columnIndex(QStringLiteral("line"));
    qint64 lastId = 0;
    size_t i = out.size();
    // Each line goes straight into its account's list as it is read: no count read first, no list
    // regrown or copied.
    LedgerLines* lines = nullptr;
    // The lines of one day and voucher in the order they were written, and the balance before them.
    WrittenOrder<std::pair<QString, qint64>> order;
    money::Total before;
    const auto settle = [&] {
        if (!lines) return;
        if (const auto first = order.settle(*lines)) {
            money::Total balance = before;
            for (std::size_t g = *first; g < lines->size(); ++g) {
                LedgerLine& line = (*lines)[g];
                balance += line.isDebit ? line.amount : -line.amount;
                line.balance = balance.value();
            }
        }
    };
    while (rs.next()) {
        // Rows come account by account, so the map is asked once per account, not per row.
        const qint64 id = rs.integer(cId);
        if (i == out.size() || id != lastId) {
            settle();
            const auto it = at.find(id);
            lastId = id;
            i = it == at.end() ? out.size() : it->second;
            lines = i == out.size() ? nullptr : &out[i].lines;
        }
        if (!lines) continue;
        const qint64 voucher = rs.integer(cVoucher);
        const std::pair<QString, qint64> run{rs.text(cDate), voucher};
        if (order.startsRun(run)) {
            settle();
            before = running[i];
        }
        LedgerLine& line = lines->add();
        TextPool& texts = lines->texts();
        line.accountId = id;
        line.date = rs.date(cDate);
        line.tranType = rs.text(cType, texts);
        line.voucherId = voucher;
        line.name = rs.text(cName, texts);
        line.remarks = rs.text(cRemarks, texts);
        line.narration = rs.text(cNarration, texts);
        line.postedAs = rs.text(cPostedAs, texts);
        line.isDebit = isDebitSide(rs.text(cDc));
        const Amount signedAmount = Amount::rounded(rs.number(cAmount));
        const Amount amount = line.isDebit ? signedAmount : -signedAmount;
        line.amount = amount.value();
        running[i] += signedAmount;
        (line.isDebit ? dr[i] : cr[i]) += amount;
        line.balance = running[i].value();
        order.place(*lines, run, rs.integer(cLine));
    }
    settle();
    for (size_t i = 0; i < out.size(); ++i) {
        out[i].totalDebit = dr[i].value();
        out[i].totalCredit = cr[i].value();
        out[i].closing = running[i].value();
    }
    return out;
}

QString outOfDateWords(bool carried, double lastYearClosing) {
    return (carried ? QStringLiteral("Openings out of date: last year closed at %1") : QStringLiteral("Not carried: last year closed at %1"))
        .arg(balanceText(lastYearClosing));
}

// The previous year's file gives the opening at From and the lines before the open year of each
// account it held as that account; the open file the rest, from its own opening at yearStart.
std::vector<AccountLedger> ledgersAcrossYears(Database& db, const std::vector<qint64>& ids, const LedgerPeriod& period) {
    LedgerPeriod earlier{period.from, std::min(period.to, period.yearStart.addDays(-1)), period.book, nullptr, {}};
    LedgerPeriod later{period.yearStart, period.to, period.book, nullptr, {}};
    earlier.kinds = later.kinds = period.kinds;
    std::vector<AccountLedger> current = ledgersIn(db, ids, later);
    LastYearPairs pairs;
    const auto& lastYear = pairs.paired;
    std::vector<AccountLedger> previous;
    try {
        pairs = lastYearPairs(db, *period.previousYear, ids);
        std::vector<qint64> lastIds;
        lastIds.reserve(lastYear.size());
        for (qint64 id : ids)
            if (const auto it = lastYear.find(id); it != lastYear.end()) lastIds.push_back(it->second.id);
        previous = ledgersIn(*period.previousYear, lastIds, earlier);
    } catch (const DbError& e) {
        throw LedgerError(QStringLiteral("The previous year's books cannot be read: %1").arg(e.description()));
    }
    std::unordered_map<qint64, const AccountLedger*> prev;
    for (const AccountLedger& p : previous) prev.emplace(p.accountId, &p);
    for (AccountLedger& cur : current) {
        const auto carried = lastYear.find(cur.accountId);
        const AccountLedger* p = nullptr;
        if (carried != lastYear.end())
            if (const auto it = prev.find(carried->second.id); it != prev.end()) p = it->second;
        const Amount openingHere = Amount::rounded(cur.opening);  // at yearStart, as this year's books hold it
        LedgerLines lines;
        // This year's lines keep their texts where they are read: the list takes over their pool.
        lines.texts() = std::move(cur.lines.texts());
        money::Total running, dr, cr;
        if (p) {
            for (LedgerLine line : p->lines) {
                line.accountId = cur.accountId;
                line.lastYear = true;
                lines.push_back(line);
            }
            running += p->opening;
        } else {
            running += cur.opening;  // an account new this year: its own opening, nothing of last year
            if (const auto lost = pairs.lost.find(cur.accountId); lost != pairs.lost.end())
                lines.push_back(openingWords(cur.accountId, period.from, lost->second));
        }
        cur.opening = running.value();
        if (period.to >= period.yearStart) {
            if (p) {
                money::Total closing = running;
                for (const LedgerLine& line : lines) closing += line.isDebit ? line.amount : -line.amount;
                const Amount gap = openingHere - Amount::rounded(closing.value());
                if (gap != Amount{}) {
                    // Last year's books changed after the roll-over (or the opening was typed over):
                    // the open year's days show its own figures, and the line says where they part.
                    const QString words = outOfDateWords(carried->second.balanceCarried, closing.value());
                    LedgerLine bridge = openingWords(cur.accountId, period.yearStart, words);
                    bridge.isDebit = gap > Amount{};
                    bridge.amount = gap.abs().value();
                    lines.push_back(bridge);
                }
            }
            for (const LedgerLine& line : cur.lines) lines.add() = line;  // its texts already in this pool
        }
        for (std::size_t k = 0; k < lines.size(); ++k) {
            LedgerLine& line = lines[k];
            running += line.isDebit ? line.amount : -line.amount;
            if (!line.step) (line.isDebit ? dr : cr) += line.amount;
            line.balance = running.value();
        }
        cur.lines = std::move(lines);
        cur.totalDebit = dr.value();
        cur.totalCredit = cr.value();
        cur.closing = running.value();
    }
    return current;
}

// From inside the open year with last year's file at hand: a line of words opens the ledger of an
// account whose opening is not last year's closing, or that cannot be paired with last year.
void sayOpeningsOutOfDate(Database& db, std::vector<AccountLedger>& ledgers, const LedgerPeriod& period) {
    std::vector<qint64> ids;
    for (const AccountLedger& l : ledgers) ids.push_back(l.accountId);
    const auto words = openingWordsBesideLastYear(db, *period.previousYear, ids, period.yearStart, period.book);
    for (AccountLedger& l : ledgers)
        if (const auto said = words.find(l.accountId); said != words.end()) sayOfTheOpening(l, period.from, said->second);
}

bool inOpenYearBesideLastYear(const LedgerPeriod& p) {
    return p.previousYear && p.yearStart.isValid() && p.from.isValid() && p.from >= p.yearStart;
}

} // namespace

std::unordered_map<qint64, QString> openingWordsBesideLastYear(Database& db, Database& lastYear, const std::vector<qint64>& ids,
                                                               const QDate& yearStart, Book book) {
    const LedgerPeriod atStart{yearStart, yearStart.addDays(-1), book};
    LastYearPairs pairs;
    std::unordered_map<qint64, double> closing;
    try {
        pairs = lastYearPairs(db, lastYear, ids);
        std::vector<qint64> lastIds;
        for (qint64 id : ids)
            if (const auto it = pairs.paired.find(id); it != pairs.paired.end() && it->second.balanceCarried) lastIds.push_back(it->second.id);
        for (const AccountTotals& t : totalsIn(lastYear, lastIds, atStart, Figures::Opening)) closing.emplace(t.accountId, t.opening);
    } catch (const DbError& e) {
        throw LedgerError(QStringLiteral("The previous year's books cannot be read: %1").arg(e.description()));
    }
    std::unordered_map<qint64, QString> out;
    for (const AccountTotals& t : totalsIn(db, ids, atStart, Figures::Opening)) {
        if (const auto lost = pairs.lost.find(t.accountId); lost != pairs.lost.end()) {
            out.emplace(t.accountId, lost->second);
        } else if (const auto it = pairs.paired.find(t.accountId); it != pairs.paired.end()) {
            const auto last = closing.find(it->second.id);
            if (last != closing.end() && Amount::rounded(last->second) != Amount::rounded(t.opening))
                out.emplace(t.accountId, outOfDateWords(true, last->second));
        }
    }
    return out;
}

void LedgerLine::keepTextsIn(TextPool& pool) {
    for (QStringView* text : {&tranType, &name, &remarks, &narration, &postedAs}) *text = pool.add(*text);
}

LedgerLine openingWords(qint64 accountId, const QDate& date, const QString& words) {
    LedgerLine line;
    line.accountId = accountId;
    line.date = date;
    line.name = u"Opening Balance";
    line.remarks = words;
    line.step = true;
    return line;
}

void sayOfTheOpening(AccountLedger& ledger, const QDate& from, const QString& words) {
    LedgerLine line = openingWords(ledger.accountId, from, words);
    line.balance = ledger.opening;
    ledger.lines.insert(ledger.lines.begin(), line);
}

std::optional<qint64> accountIdByName(Database& db, const QString& name) {
    const std::optional<NamedRow> a = namedAccount(db, name);
    if (!a) return std::nullopt;
    return a->key;
}

QString unknownAccountText(const QString& name) {
    return QStringLiteral("Account \"%1\" does not exist.").arg(name.trimmed());
}

LedgerError missingAccount(qint64 accountId) { return LedgerError(QStringLiteral("Account %1 does not exist.").arg(accountId)); }

AccountLedger accountLedger(Database& db, qint64 accountId, const LedgerPeriod& period) {
    std::vector<AccountLedger> one = accountLedgers(db, {accountId}, period);
    if (one.empty()) throw missingAccount(accountId);
    return std::move(one.front());
}

std::vector<AccountLedger> accountLedgers(Database& db, const std::vector<qint64>& accountIds, const LedgerPeriod& period) {
    if (reachesBack(period)) return ledgersAcrossYears(db, accountIds, period);
    std::vector<AccountLedger> out = ledgersIn(db, accountIds, period);
    if (inOpenYearBesideLastYear(period)) sayOpeningsOutOfDate(db, out, period);
    return out;
}

std::vector<AccountTotals> accountTotals(Database& db, const std::vector<qint64>& accountIds, const LedgerPeriod& period) {
    if (!reachesBack(period)) return totalsIn(db, accountIds, period);
    std::vector<AccountTotals> out = totalsIn(db, accountIds, period);
    std::unordered_map<qint64, AccountTotals*> at;
    for (AccountTotals& t : out) at.emplace(t.accountId, &t);
    for (const AccountLedger& l : ledgersAcrossYears(db, accountIds, period)) {
        AccountTotals* t = at[l.accountId];
        t->opening = l.opening;
        t->debit = l.totalDebit;
        t->credit = l.totalCredit;
        t->closing = l.closing;
        t->hasEntries = std::any_of(l.lines.begin(), l.lines.end(), [](const LedgerLine& line) { return !line.step; });
    }
    return out;
}

AccountLedger dayWiseLedger(Database& db, qint64 accountId, const LedgerPeriod& period) {
    LedgerPeriod open = period;
    open.previousYear = nullptr;
    std::vector<AccountTotals> t = totalsIn(db, {accountId}, open, Figures::Opening);
    if (t.empty()) throw missingAccount(accountId);
    AccountLedger out;
    out.accountId = accountId;
    out.accountName = t.front().accountName;
    out.opening = t.front().opening;
    out.closing = out.opening;
    if (period.to < period.from) return out;
    const QString sql = QStringLiteral(
        "SELECT substr(l.EntryDate, 1, 10) AS d, l.TranType AS tt, CASE WHEN %3 THEN 'D' ELSE 'C' END AS side,"
        " %1 AS s FROM Ledger l WHERE l.AccountID = ? AND %2 AND l.EntryDate >= ? AND l.EntryDate < ?"
        " GROUP BY d, tt, side ORDER BY d, tt, side")
                            .arg(linesPaiseSql(QStringLiteral("l")), countedLines(period), debitSideSql(QStringLiteral("l.DC")));
    Recordset rs = db.query(sql, {accountId, isoDate(period.from), dayAfter(period.to)});
    money::Total running, dr, cr;
    running += out.opening;
    const int cDate = rs.columnIndex(QStringLiteral("d")), cType = rs.columnIndex(QStringLiteral("tt")),
              cSide = rs.columnIndex(QStringLiteral("side")), cSum = rs.columnIndex(QStringLiteral("s"));
    while (rs.next()) {
        LedgerLine& line = out.lines.add();
        line.accountId = accountId;
        line.date = rs.date(cDate);
        line.tranType = rs.text(cType, out.lines.texts());
        line.isDebit = rs.text(cSide) == QLatin1String("D");
        const Amount s = paiseAt(rs, cSum);
        const Amount amount = line.isDebit ? s : -s;
        line.amount = amount.value();
        running += s;
        (line.isDebit ? dr : cr) += amount;
        line.balance = running.value();
    }
    out.totalDebit = dr.value();
    out.totalCredit = cr.value();
    out.closing = running.value();
    return out;
}

std::vector<qint64> groupAccountIds(Database& db, qint64 groupId) {
    // UNION drops repeats, so a group filed under itself cannot loop.
    Recordset rs = db.query(QStringLiteral(
                                "WITH RECURSIVE g(id) AS (SELECT ? UNION SELECT ag.AccountsGroupID FROM AccountsGroup ag"
                                " JOIN g ON ag.UnderGroupID = g.id)"
                                " SELECT a.AccountID FROM Account a WHERE a.AccountsGroupID IN (SELECT id FROM g)"
                                " ORDER BY a.AccountName COLLATE NOCASE, a.AccountID"),
                            {groupId});
    std::vector<qint64> ids;
    while (rs.next()) ids.push_back(rs.integer(QStringLiteral("AccountID")));
    return ids;
}

std::vector<qint64> groupOwnAccountIds(Database& db, qint64 groupId) {
    Recordset rs = db.query(QStringLiteral("SELECT AccountID FROM Account WHERE AccountsGroupID = ?"
                                           " ORDER BY AccountName COLLATE NOCASE, AccountID"),
                            {groupId});
    std::vector<qint64> ids;
    while (rs.next()) ids.push_back(rs.integer(QStringLiteral("AccountID")));
    return ids;
}

std::optional<qint64> groupIdByName(Database& db, const QString& name) {
    const std::optional<NamedRow> found = namedRow(db, groupNames(), name, QStringLiteral("groups"));
    if (!found) return std::nullopt;
    return found->key;
}

std::vector<qint64> allAccountIds(Database& db) {
    Recordset rs = db.query(QStringLiteral("SELECT AccountID FROM Account ORDER BY AccountName COLLATE NOCASE, AccountID"));
    std::vector<qint64> ids;
    while (rs.next()) ids.push_back(rs.integer(QStringLiteral("AccountID")));
    return ids;
}

QString balanceText(double balance) {
    const Amount b = Amount::rounded(balance);
    return money::text(b.abs()) + (b > Amount{} ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."));
}

QString upToThreeDecimals(double amount) {
    // "##0.00#": two decimals, a third when there is one, no grouping.
    const double a = roundHalfAway(amount, 3);
    QString t = QString::number(a == 0 ? 0.0 : a, 'f', 3);
    if (t.endsWith(QLatin1Char('0'))) t.chop(1);
    return t;
}

QString openingBalanceText(double balance) {
    const double b = roundHalfAway(balance, 3);
    return upToThreeDecimals(std::fabs(b)) + (b > 0 ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."));
}

} // namespace vantrel
