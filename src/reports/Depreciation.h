#pragma once
// The depreciation chart of the fixed assets (accounts of group 4 itself) as on a date, and its
// posting as journal vouchers through the posting service.
//
// Each asset: opening O (OpBal signed by DC), additions B (debits before the check date), A (debits
// from it on, at half the rate), sales S (credits up to the as-on date). Total = O + B + A, Net =
// Total − S, Dep. Amt = r·O/100 + r·B/100 + (r/2)·A/100, each part rounded to paise.
#include "common/LoginUser.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>

#include <vector>

namespace vantrel {

struct DepreciationRow {
    qint64 accountId = 0;
    QString account;
    double opBal = 0;          // as stored, unsigned
    bool debitOpening = true;  // DC is "D"
    double before = 0;         // "Purchase Bef."
    double after = 0;          // "Purchase Aft."
    double total = 0;
    double sold = 0;
    double net = 0;
    double rate = 0;           // "Dep. @"
    double depreciation = 0;   // "Dep. Amt"
    double balance = 0;        // Net − Dep. Amt
    QString opText() const;    // "125000 Dr."
};

// 1 October of the financial year's first year.
QDate depreciationCheckDate(Database& db);
std::vector<DepreciationRow> depreciationChart(Database& db, const QDate& asOn, const QDate& checkDate);

// Posts one journal voucher per row, all in one transaction, dated `asOn` (the date the chart was
// computed for): Dr Depreciation (account 18), Cr the asset. Rows with Dep. Amt 0 are skipped. Refused
// with PostingRefused and nothing written when account 18 is missing, a row's Dep. Amt is negative, or
// an asset already has a depreciation posted for that date. Returns the number of vouchers written.
int postDepreciation(Database& db, const std::vector<DepreciationRow>& rows, const QDate& asOn, const LoginUser& user);

inline const QString kDepreciationPosted = QStringLiteral(" Entries Posted Sucessfully");

} // namespace vantrel
