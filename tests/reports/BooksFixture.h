#pragma once
// The books fixture: account 600 opens 500 Cr; lines before From (1 May 2025), on From, an empty
// DC, a second-book row, on To (31 May, with a time of day) and after To, each against account 601;
// then account 600 is renamed, so its lines keep the old name.
#include "../accounts/AccountsFixture.h"

#include <tuple>

class BooksFixture : public AccountsFixture {
protected:
    void SetUp() override {
        AccountsFixture::SetUp();
        account(600, QStringLiteral("Ram's 100% *Store"), 16, 500, QStringLiteral("C"), -500, 0);
        account(601, QStringLiteral("Other"), 16, 0, QStringLiteral("D"), 0, 0);
        post(1, QStringLiteral("2025-04-20"), 300, QStringLiteral("D"));
        post(2, QStringLiteral("2025-05-01"), 200, QStringLiteral("D"));
        post(3, QStringLiteral("2025-05-10"), -100, QString());  // empty DC reads as a credit
        post(4, QStringLiteral("2025-05-15"), 1000, QStringLiteral("D"), 1);
        post(5, QStringLiteral("2025-05-31 17:00:00"), -50, QStringLiteral("C"));
        post(6, QStringLiteral("2025-06-01"), 999, QStringLiteral("D"));
        db().exec(QStringLiteral("UPDATE Account SET AccountName = 'Renamed & Co' WHERE AccountID = 600"));
    }
    // A two-line voucher: account 600 by `signedAmount` on side `dc`, account 601 the other way.
    void post(qint64 voucher, const QString& date, double signedAmount, const QString& dc, int on5 = 0) {
        using Line = std::tuple<qint64, double, QString>;
        for (const auto& [acc, amt, side] : {Line{600, signedAmount, dc}, Line{601, -signedAmount, QString(signedAmount > 0 ? "C" : "D")}}) {
            db().exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, TranType, AccountID, AccountName, Amount, DC,"
                                     " Amount1, ON5, OT5, OM6) VALUES (?, ?, 'Journal', ?, ?, ?, ?, ?, ?, ?, 'fixture line')"),
                      {voucher, date, acc, acc == 600 ? QStringLiteral("Ram's 100% *Store") : QStringLiteral("Other"), qAbs(amt), side,
                       amt, on5, acc == 600 ? QStringLiteral("Other") : QStringLiteral("Renamed & Co")});
        }
        db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, EntryDate, TransactionType) VALUES (?, ?, 'Journal')"), {voucher, date});
    }
};
