#pragma once
// The check every document test ends with: the books the document left behind still hold together.
// Each voucher's Ledger rows sum (Amount1) to 0 after rounding to paise, every Ledger row has its
// Voucher row, and every account a Ledger row names exists. Each fault found is a test failure
// naming the voucher or account.
#include <gtest/gtest.h>

#include "platform/Database.h"
#include "platform/Money.h"

#include <QString>

inline void expectBooksBalanced(vantrel::Database& db) {
    using vantrel::Recordset;
    Recordset sums = db.query(QStringLiteral("SELECT VoucherID, SUM(Amount1) AS Total FROM Ledger GROUP BY VoucherID"));
    while (sums.next()) {
        const double total = vantrel::money::round(sums.number(QStringLiteral("Total")));
        EXPECT_EQ(total, 0.0) << "Ledger rows of voucher " << sums.integer(QStringLiteral("VoucherID"))
                              << " sum to " << total;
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
}
