#pragma once
// Two years' company files made by the real roll-over, open side by side, and a journal line
// written straight into either.
#include "../company/CompanyFixture.h"

class TwoYearsTest : public CompanyHomeTest {
protected:
    vantrel::Database lastYear, thisYear;

    void TearDown() override {
        lastYear.close();
        thisYear.close();
        CompanyHomeTest::TearDown();
    }
    static void line(vantrel::Database& db, qint64 voucher, qint64 account, const QString& date, double signedAmount) {
        db.exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, TranType, AccountID, Amount, DC, Amount1, ON5)"
                               " VALUES (?, ?, 'Journal', ?, ?, ?, ?, 0)"),
                {voucher, date, account, qAbs(signedAmount), signedAmount >= 0 ? "D" : "C", signedAmount});
    }
};
