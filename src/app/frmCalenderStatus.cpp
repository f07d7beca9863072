/*
 * Reads the dashboard's texts from the databases passed in and turns them into display strings.
 * The entry and backup texts catch database errors, log them and return what they have, so the
 * status line can still be shown when a read fails. The receivables and the support link let such
 * errors through to their caller. isWebLink touches no database and judges an address before it is
 * opened.
 */
#include "app/frmCalenderStatus.h"

#include "books/BookRules.h"
#include "platform/Money.h"
#include "platform/Dates.h"
#include "platform/Database.h"
#include "platform/Numbers.h"

#include <QLocale>
#include <QUrl>

namespace vantrel {

QString dashboardEntryText(Database& company) {
    QString text;
    try {
        Recordset rs = company.query(QStringLiteral("SELECT EntryDate FROM Voucher ORDER BY EntryDate DESC"));
        // Without a voucher the whole text stays empty, so no lone count of 0 is shown.
        if (!rs.next()) return {};
        text = QStringLiteral("Entry Upto: ") + typedDate(rs.date(QStringLiteral("EntryDate")));
    } catch (const DbError&) {
        logCaught(QStringLiteral("dashboard: the last entry's date"));
        return text;
    }
    // A separate try, so that a failed count still leaves the date: the result is then "Entry
    // Upto: 31-03-2024" without the comma and number.
    try {
        // The rows with a voucher id: all rows, counted from the smallest index's pages without
        // reading its entries, less any without one (found at the start of the id's index).
        const qint64 rows = company.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toLongLong();
        const qint64 withoutId = company.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID IS NULL")).toLongLong();
        text += QLatin1Char(',') + QString::number(rows - withoutId);
    } catch (const DbError&) {
        logCaught(QStringLiteral("dashboard: the count of entries"));
    }
    return text;
}

QString dashboardBackupText(Database& registerDb) {
    try {
        Recordset rs = registerDb.query(QStringLiteral("SELECT * FROM Path"));
        if (!rs.next() || rs.isNull(QStringLiteral("OD1"))) return {};
        const QDateTime when = rs.dateTime(QStringLiteral("OD1"));
        // A stored value that cannot be read as a date and time is shown as it stands.
        if (!when.isValid()) return rs.text(QStringLiteral("OD1"));
        // The date alone when no time of day is kept, as dates turn into text everywhere.
        if (when.time() == QTime(0, 0)) return shortDate(when.date());
        // With AP in the format the hours run from 01 to 12: 18:05:09 becomes "06:05:09 PM".
        return shortDate(when.date()) + QLatin1Char(' ') +
               QLocale(QLocale::English).toString(when.time(), QStringLiteral("hh:mm:ss AP"));
    } catch (const DbError&) {
        logCaught(QStringLiteral("dashboard: the last backup"));
        return {};
    }
}

QString dashboardStatusText(const QString& backupText, const QString& entryText) {
    const QString five(5, QLatin1Char(' '));
    return QStringLiteral("|") + five + QStringLiteral("Last Bkp: ") + backupText + five + QStringLiteral("|") + five + entryText;
}

QString dashboardReceivablesText(Database& company) {
    QString text;
    // The typed opening and the typed lines, in whole paise.
    Recordset rs = company.query(QStringLiteral(
        "SELECT Account.AccountID, Account.AccountName, %1 AS Opening, Account.City, s.Debit, s.Amount "
        "FROM Account LEFT JOIN ("
        "  SELECT AccountID, %2 AS Debit, %3 AS Amount "
        "  FROM Ledger WHERE AccountID IN (SELECT AccountID FROM Account WHERE AccountsGroupID IN (16, 17, 100, 99)) "
        "  GROUP BY AccountID) s ON s.AccountID = Account.AccountID "
        "WHERE Account.AccountsGroupID IN (16, 17, 100, 99) ORDER BY AccountName")
                                     .arg(openingPaiseSql(Opening::Typed, Book::Main, QStringLiteral("Account")),
                                          paiseSumSql(sideAmountSql(true, QStringLiteral("DC"), QStringLiteral("Amount"))),
                                          paiseSumSql(sideAmountSql(false, QStringLiteral("DC"), QStringLiteral("Amount")))));
    while (rs.next()) {
        // The numbers are column positions in the SELECT: 2 is the opening, 4 the debit sum, 5 the
        // credit sum. An opening of 10000 paise with debits of 20000 and credits of 5000 leaves
        // 25000, shown as 250.00. Zero and credit balances are left out. Changing the column list
        // means changing these positions.
        const money::Amount balance = paiseAt(rs, 2) + paiseAt(rs, 4) - paiseAt(rs, 5);
        if (balance > money::Amount{})
            text += QStringLiteral(" , ") + rs.text(QStringLiteral("AccountName")) + QLatin1Char('-') +
                    rs.text(QStringLiteral("City")) + QStringLiteral(" Bal :-") +
                    money::text(balance);
    }
    return text;
}

QString developLink(Database& package, const QString& column) {
    Recordset rs = package.query(QStringLiteral("SELECT * FROM Develop"));
    if (!rs.next()) return {};
    return rs.text(column).trimmed();
}

bool isWebLink(const QString& link) {
    // Trimmed first, because strict parsing does not accept stray spaces. The host test below
    // refuses an address that has a scheme but names no server, and text without a scheme fails as
    // well.
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace vantrel
