#include "accounts/BalanceService.h"

#include "platform/SearchPatterns.h"
#include "platform/Money.h"
#include "platform/Numbers.h"

#include <cmath>

namespace vantrel {

namespace {

enum class Span { AsOf, Before, All };

// Dates are ISO text; "up to and including a day" is "before the following day", so a line that
// carries a time of day still counts and the (AccountID, EntryDate) index bounds the range.
QString dateBound(const QDate& date, Span span) {
    return (span == Span::AsOf ? date.addDays(1) : date).toString(Qt::ISODate);
}

// Opening column + SUM(Amount1) of the book's lines in the span, leaving out one voucher's lines
// (0 leaves none out), rounded once.
std::optional<double> balance(Database& db, qint64 accountId, Book book, const QString& opening, const QDate& date, Span span,
                              qint64 exceptVoucherId = 0) {
    QString sql = QStringLiteral("SELECT %1 AS op, (SELECT SUM(l.Amount1) FROM Ledger l WHERE l.AccountID = a.AccountID AND %2%3%4)"
                                 " AS bal FROM Account a WHERE a.AccountID = ?")
                      .arg(opening, ledgerBookCondition(book),
                           span == Span::All ? QString() : QStringLiteral(" AND l.EntryDate < ?"),
                           exceptVoucherId ? QStringLiteral(" AND l.VoucherID <> ?") : QString());
    Params p;
    if (span != Span::All) p.push_back(dateBound(date, span));
    if (exceptVoucherId) p.push_back(exceptVoucherId);
    p.push_back(accountId);
    Recordset rs = db.query(sql, p);
    if (!rs.next()) return std::nullopt;
    return money::sum({rs.number(QStringLiteral("op")), rs.number(QStringLiteral("bal"))});
}

std::optional<double> balance(Database& db, const QString& accountId, const QString& mode, const QDate& date, Span span) {
    const std::optional<Book> book = bookFromMode(mode);
    if (!book) return std::nullopt;
    return balance(db, accountIdFromText(accountId), *book,
                   *book == Book::Second ? QStringLiteral("a.MyOpBal1") : QStringLiteral("a.OpBal1"), date, span);
}

} // namespace

QString ledgerBookCondition(Book book, const QString& alias) {
    const QString c = alias.isEmpty() ? kLedgerBookColumn : alias + QLatin1Char('.') + kLedgerBookColumn;
    return book == Book::Second ? c + QStringLiteral(" = 1") : QStringLiteral("(%1 = 0 OR %1 IS NULL)").arg(c);
}

std::optional<Book> bookFromMode(const QString& mode) {
    if (mode == QLatin1String("1") || mode == QLatin1String("0")) return Book::Main;
    if (mode == QLatin1String("2")) return Book::Second;
    return std::nullopt;
}

qint64 accountIdFromText(const QString& id) {
    const double v = Val(id);
    // A fractional or huge identifier names no account; keep it out of the integer range used by keys.
    if (!std::isfinite(v) || v != std::floor(v) || std::fabs(v) > 9e15) return -1;
    return static_cast<qint64>(v);
}

std::optional<double> GetBalanceAsOf(Database& db, const QString& accountId, const QString& mode, const QDate& date) {
    return balance(db, accountId, mode, date, Span::AsOf);
}

std::optional<double> GetBalanceBefore(Database& db, const QString& accountId, const QString& mode, const QDate& date) {
    return balance(db, accountId, mode, date, Span::Before);
}

std::optional<double> GetBalance(Database& db, const QString& accountId, const QString& mode) {
    return balance(db, accountId, mode, QDate(), Span::All);
}

std::optional<double> GetPartyBalance(Database& db, qint64 accountId, Book book, const QDate& date, qint64 exceptVoucherId) {
    return balance(db, accountId, book, book == Book::Second ? QStringLiteral("a.MyOpBal1") : QStringLiteral("a.OpBal1"), date, Span::AsOf,
                   exceptVoucherId);
}

QString partyBalanceText(Database& db, const QString& accountName) {
    // Every account of the name: its typed opening by its side and its lines by theirs, all dates,
    // both books, the entry open in a screen included. Lines are found by the accounts' ids, so a
    // renamed account keeps its balance.
    const QString named = QStringLiteral("SELECT AccountID FROM Account WHERE ") + exactNameCondition(QStringLiteral("AccountName"));
    const QString sql =
        QStringLiteral("SELECT IFNULL((SELECT SUM(%1) FROM Account WHERE AccountID IN (%3)), 0)"
                       " + IFNULL((SELECT SUM(%2) FROM Ledger WHERE AccountID IN (%3)), 0)")
            .arg(money::paiseSql(QStringLiteral("(CASE WHEN DC = 'D' THEN IFNULL(OpBal, 0) ELSE -IFNULL(OpBal, 0) END)")),
                 money::paiseSql(QStringLiteral("(CASE WHEN DC = 'D' THEN IFNULL(Amount, 0) ELSE -IFNULL(Amount, 0) END)")), named);
    const qint64 paise = db.scalar(sql, {accountName, accountName}).toLongLong();
    return balanceText(money::fromPaise(paise), QStringLiteral("(Bal = "), QStringLiteral(")"));
}

QString balanceText(double balance, const QString& before, const QString& after) {
    const double b = money::round(balance);
    return before + money::text(qAbs(b)) + (b > 0 ? QStringLiteral(" Dr.") : QStringLiteral(" Cr.")) + after;
}

int UpdateAllAccountBalances(Database& db, const QDate& date) {
    Transaction tx(db);
    const int n = db.exec(
        QStringLiteral("UPDATE Account SET Amount1 = vround(CASE WHEN DC = 'D' THEN IFNULL(OpBal, 0) ELSE -IFNULL(OpBal, 0) END"
                       " + IFNULL((SELECT SUM(l.Amount1) FROM Ledger l WHERE l.AccountID = Account.AccountID"
                       " AND %1 AND l.EntryDate < ?), 0), 2)")
            .arg(ledgerBookCondition(Book::Main)),
        {dateBound(date, Span::AsOf)});
    tx.commit();
    return n;
}

bool UpdateAccountBalance(Database& db, const QVariant& accountId) {
    const qint64 id = accountIdFromText(accountId.toString());
    Transaction tx(db);
    const int n = db.exec(QStringLiteral("UPDATE Account SET Amount1 = vround(IFNULL(OpBal1, 0) + IFNULL((SELECT SUM(l.Amount1) FROM Ledger l"
                                         " WHERE l.AccountID = Account.AccountID AND %1), 0), 2)"
                                         " WHERE AccountID = ?")
                              .arg(ledgerBookCondition(Book::Main)),
                          {id});
    tx.commit();
    return n > 0;
}

} // namespace vantrel

