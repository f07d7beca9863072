#include "books/BalanceService.h"

#include "books/MasterChecks.h"
#include "books/MonthTotals.h"

#include "platform/Names.h"
#include "platform/SearchPatterns.h"
#include "platform/Money.h"
#include "platform/Numbers.h"

#include <cmath>

namespace vantrel {

namespace {

// Dates are ISO text; "up to and including a day" is "before the following day", so a line that
// carries a time of day still counts and the (AccountID, EntryDate) index bounds the range.
QString dateBound(const QDate& date, BalanceSpan span) {
    return (span == BalanceSpan::AsOf ? date.addDays(1) : date).toString(Qt::ISODate);
}

std::optional<double> figure(const std::optional<money::Amount>& a) {
    if (!a) return std::nullopt;
    return a->value();
}

std::optional<double> balance(Database& db, const QString& accountId, const QString& mode, const QDate& date, BalanceSpan span) {
    const std::optional<Book> book = bookFromMode(mode);
    if (!book) return std::nullopt;
    return figure(accountBalance(db, accountIdFromText(accountId), *book, span, date));
}

} // namespace

std::optional<money::Amount> accountBalance(Database& db, qint64 accountId, Book book, BalanceSpan span, const QDate& date,
                                            qint64 exceptVoucherId) {
    Params p;
    QString lines;
    if (span == BalanceSpan::All) {
        lines = QStringLiteral("(SELECT %1 FROM Ledger l WHERE l.AccountID = a.AccountID AND %2)").arg(linesPaiseSql(QStringLiteral("l")), ledgerBookCondition(book));
    } else {
        // Up to a day: the month totals of the months before the bound's and that month's own lines,
        // where the file keeps them.
        LinesBefore which;
        which.book = book;
        which.account = accountId;
        lines = QStringLiteral("(SELECT Paise FROM (%1))").arg(paiseBeforeSql(keepsMonthTotals(db), which, dateBound(date, span), p));
    }
    // The left-out voucher's own lines of the span, taken away again.
    if (exceptVoucherId) {
        lines = QStringLiteral("(IFNULL(%1, 0) - IFNULL((SELECT %2 FROM Ledger l WHERE l.VoucherID = ? AND l.AccountID = ? AND %3%4), 0))")
                    .arg(lines, linesPaiseSql(QStringLiteral("l")), ledgerBookCondition(book),
                         span == BalanceSpan::All ? QString() : QStringLiteral(" AND l.EntryDate < ?"));
        p.push_back(exceptVoucherId);
        p.push_back(accountId);
        if (span != BalanceSpan::All) p.push_back(dateBound(date, span));
    }
    const QString sql = QStringLiteral("SELECT %1 AS op, %2 AS bal FROM Account a WHERE a.AccountID = ?")
                            .arg(openingPaiseSql(kBookOpening, book, QStringLiteral("a")), lines);
    p.push_back(accountId);
    Recordset rs = db.query(sql, p);
    if (!rs.next()) return std::nullopt;
    return paiseAt(rs, 0) + paiseAt(rs, 1);
}

qint64 accountIdFromText(const QString& id) {
    const double v = Val(id);
    // A fractional or huge identifier names no account; keep it out of the integer range used by keys.
    if (!std::isfinite(v) || v != std::floor(v) || std::fabs(v) > 9e15) return -1;
    return static_cast<qint64>(v);
}

std::optional<double> GetBalanceAsOf(Database& db, const QString& accountId, const QString& mode, const QDate& date) {
    return balance(db, accountId, mode, date, BalanceSpan::AsOf);
}

std::optional<double> GetBalanceBefore(Database& db, const QString& accountId, const QString& mode, const QDate& date) {
    return balance(db, accountId, mode, date, BalanceSpan::Before);
}

std::optional<double> GetBalance(Database& db, const QString& accountId, const QString& mode) {
    return balance(db, accountId, mode, QDate(), BalanceSpan::All);
}

std::optional<double> GetPartyBalance(Database& db, qint64 accountId, Book book, const QDate& date, qint64 exceptVoucherId) {
    return figure(accountBalance(db, accountId, book, BalanceSpan::AsOf, date, exceptVoucherId));
}

QString partyBalanceText(Database& db, const QString& accountName) {
    // The one account the name names (twins are refused, never added together): its typed opening
    // by its side and its lines by theirs, all dates, both books, the entry open in a screen
    // included. Lines are found by the account's id, so a renamed account keeps its balance.
    const std::optional<NamedRow> a =
        namedRow(db, {QStringLiteral("Account"), QStringLiteral("AccountID"), QStringLiteral("AccountName")}, accountName, QStringLiteral("accounts"));
    if (!a) return balanceText(money::Amount{}, QStringLiteral("(Bal = "), QStringLiteral(")"));
    const QString sql = QStringLiteral("SELECT IFNULL((SELECT %1 FROM Account a WHERE a.AccountID = ?), 0)"
                                       " + IFNULL((SELECT %2 FROM Ledger l WHERE l.AccountID = ?), 0)")
                            .arg(paiseSumSql(openingSql(Opening::Typed, Book::Both, QStringLiteral("a"))),
                                 paiseSumSql(typedLineSql(QStringLiteral("l"))));
    const money::Amount b = money::Amount::fromPaise(db.scalar(sql, {a->key, a->key}).toLongLong());
    return balanceText(b, QStringLiteral("(Bal = "), QStringLiteral(")"));
}

QString balanceText(money::Amount balance, const QString& before, const QString& after) {
    return before + money::text(balance.abs()) + (balance > money::Amount{} ? QStringLiteral(" Dr.") : QStringLiteral(" Cr.")) + after;
}

QString balanceText(double balance, const QString& before, const QString& after) {
    return balanceText(money::Amount::rounded(balance), before, after);
}

int UpdateAllAccountBalances(Database& db, const QDate& date) {
    Transaction tx(db);
    // The typed opening, as the accounts' list shows it beside this balance.
    const int n = db.exec(QStringLiteral("UPDATE Account SET Amount1 = (%1 + IFNULL((SELECT %2 FROM Ledger l WHERE l.AccountID = Account.AccountID"
                                         " AND %3 AND l.EntryDate < ?), 0)) / 100.0")
                              .arg(openingPaiseSql(Opening::Typed, Book::Main, {}), linesPaiseSql(QStringLiteral("l")),
                                   ledgerBookCondition(Book::Main)),
                          {dateBound(date, BalanceSpan::AsOf)});
    tx.commit();
    return n;
}

bool UpdateAccountBalance(Database& db, const QVariant& accountId) {
    const qint64 id = accountIdFromText(accountId.toString());
    Transaction tx(db);
    const int n = db.exec(QStringLiteral("UPDATE Account SET Amount1 = (%1 + IFNULL((SELECT %2 FROM Ledger l"
                                         " WHERE l.AccountID = Account.AccountID AND %3), 0)) / 100.0 WHERE AccountID = ?")
                              .arg(openingPaiseSql(kBookOpening, Book::Main, {}), linesPaiseSql(QStringLiteral("l")),
                                   ledgerBookCondition(Book::Main)),
                          {id});
    tx.commit();
    return n > 0;
}

} // namespace vantrel

