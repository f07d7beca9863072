#pragma once
// The depreciation journal: one Journal voucher per asset, Dr Depreciation (account 18), Cr the asset,
// all in one transaction through the posting service, dated the day the chart was computed for.

#include "common/LoginUser.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>

#include <vector>

namespace vantrel {

struct DepreciationEntry {
    qint64 assetId = 0;
    QString asset;      // the asset's name: the other side of the depreciation line, and messages
    double rate = 0;    // "Dep. @", written into the narration
    double amount = 0;  // "Dep. Amt"
};

// Every entry is posted with its amount as given, 0.00 and negative ones too; no entry writes nothing
// and returns 0. Refused with
// PostingRefused and nothing written when account 18 is missing or an asset already has a
// depreciation posted for `asOn`. Returns the number of vouchers written; `last`, when given, takes
// the VoucherID and VchNo of the last one.
struct PostedVoucher {
    qint64 voucherId = 0, vchNo = 0;
};
int postDepreciation(Database& db, const std::vector<DepreciationEntry>& entries, const QDate& asOn, const LoginUser& user,
                     PostedVoucher* last = nullptr);

inline const QString kDepreciationPosted = QStringLiteral(" Entries Posted Sucessfully");

} // namespace vantrel
