#pragma once
// The check every document test ends with: the books the document left behind still hold together.
// Every Ledger line is a finite amount in whole paise within the books' range, each voucher's lines
// (Amount1) sum to exactly 0 paise, and so does the whole Ledger; every Ledger row has its Voucher
// row, and every account a Ledger row names exists; and the file passes the engine's full check (every
// index agrees with its table). Each fault found is a test failure naming the voucher, account or index.
#include <gtest/gtest.h>

#include "platform/Database.h"
#include "platform/Money.h"

#include <QString>

// A Ledger line the books cannot hold: not whole paise, not a number (NaN reads back as NULL) or
// beyond the range (an infinite amount among them). One bound parameter: money::kMaxAmount.
inline const QString kBadLedgerLine = QStringLiteral("(Amount1 IS NULL OR ABS(Amount1) > ? OR Amount1 <> vround(Amount1, 2))");

// Σ Amount1 over the Ledger's good lines, in paise, summed exactly.
inline qint64 ledgerPaise(vantrel::Database& db) {
    return db.scalar(QStringLiteral("SELECT IFNULL(SUM(%1), 0) FROM Ledger WHERE NOT %2")
                         .arg(vantrel::money::paiseSql(QStringLiteral("Amount1")), kBadLedgerLine),
                     {vantrel::money::kMaxAmount})
        .toLongLong();
}

inline void expectBooksBalanced(vantrel::Database& db) {
    using vantrel::Recordset;
    Recordset lines = db.query(QStringLiteral("SELECT VoucherID, AccountID, Amount1 FROM Ledger WHERE %1").arg(kBadLedgerLine),
                               {vantrel::money::kMaxAmount});
    bool allGood = true;
    while (lines.next()) {
        allGood = false;
        ADD_FAILURE() << "voucher " << lines.integer(0) << " posts "
                      << (lines.isNull(2) ? std::string("no amount") : lines.text(2).toStdString()) << " to account "
                      << lines.integer(1) << ", which is not an amount in whole paise";
    }
    // Vouchers whose lines are all good, summed exactly in paise (the others are named above).
    Recordset sums = db.query(QStringLiteral("SELECT VoucherID, SUM(CASE WHEN %1 THEN 0 ELSE %2 END) AS Total FROM Ledger"
                                             " GROUP BY VoucherID HAVING MAX(%1) = 0 AND Total <> 0")
                                  .arg(kBadLedgerLine, vantrel::money::paiseSql(QStringLiteral("Amount1"))),
                              {vantrel::money::kMaxAmount, vantrel::money::kMaxAmount});
    while (sums.next()) {
        allGood = false;
        ADD_FAILURE() << "Ledger rows of voucher " << sums.integer(0) << " sum to "
                      << vantrel::money::text(vantrel::money::fromPaise(sums.integer(1))).toStdString();
    }
    // Implied by the two checks above; said on its own when they found nothing.
    if (allGood) {
        EXPECT_EQ(ledgerPaise(db), 0) << "the Ledger's lines do not sum to 0.00";
    }
    Recordset orphans = db.query(QStringLiteral(
        "SELECT DISTINCT l.VoucherID FROM Ledger l LEFT JOIN Voucher v ON v.VoucherID = l.VoucherID"
        " WHERE v.VoucherID IS NULL"));
    while (orphans.next())
        ADD_FAILURE() << "Ledger rows of voucher " << orphans.text(QStringLiteral("VoucherID")).toStdString()
                      << " have no Voucher row";
    Recordset missing = db.query(QStringLiteral(
        "SELECT DISTINCT l.VoucherID, l.AccountID FROM Ledger l LEFT JOIN Account a ON a.AccountID = l.AccountID"
        " WHERE a.AccountID IS NULL"));
    while (missing.next())
        ADD_FAILURE() << "voucher " << missing.text(QStringLiteral("VoucherID")).toStdString()
                      << " posts to account '" << missing.text(QStringLiteral("AccountID")).toStdString()
                      << "', which does not exist";
    Recordset check = db.query(QStringLiteral("PRAGMA integrity_check"));
    while (check.next())
        if (const QString verdict = check.text(0); verdict != QLatin1String("ok"))
            ADD_FAILURE() << "the file fails the engine's full check: " << verdict.toStdString();
}
