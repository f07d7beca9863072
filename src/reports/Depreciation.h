#pragma once
// The depreciation chart of the fixed assets (accounts of group 4 itself) as on a date, and the
// entries the accounts' depreciation journal posts from it.
//
// Each asset: opening O (OpBal signed by DC), additions B (debits before the check date), A (debits
// from it on, at half the rate), sales S (credits up to the as-on date). Total = O + B + A, Net =
// Total − S, Dep. Amt = r·O/100 + r·B/100 + (r/2)·A/100, each part rounded to paise.
#include "accounts/DepreciationPosting.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>

#include <vector>

namespace vantrel {

struct DepreciationRow {
    qint64 accountId = 0;
    QString account;
    double opBal = 0;          // as stored, unsigned
    bool opBalEmpty = false;   // no opening stored: "Op Bal" shows the side alone
    bool debitOpening = true;  // DC is "D"
    double before = 0;         // "Purchase Bef."
    double after = 0;          // "Purchase Aft."
    double total = 0;
    double sold = 0;
    double net = 0;
    double rate = 0;           // "Dep. @"
    double depreciation = 0;   // "Dep. Amt"
    double balance = 0;        // Net − Dep. Amt
    QString opText() const;    // "125000 Dr."; " Cr." without an opening
};

// 1 October of the financial year's first year.
QDate depreciationCheckDate(Database& db);
std::vector<DepreciationRow> depreciationChart(Database& db, const QDate& asOn, const QDate& checkDate);

// The rows as the depreciation journal takes them (postDepreciation).
std::vector<DepreciationEntry> depreciationEntries(const std::vector<DepreciationRow>& rows);

} // namespace vantrel
