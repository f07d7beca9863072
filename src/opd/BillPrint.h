#pragma once
// Staging an itemised bill for its print: one Printing row per line. Every row carries the
// document's own header columns, the date (FromDate, T9), the bill amount in figures (T30) and in
// words (M7), the company (C1..C10 from the company row, C11 the user) and the other charges as two
// memo columns (M2 "(+) name" lines, M3 their amounts) with their net in N8. The OPD bill and the treatment bill stage
// the same line values under other columns, so the caller names them.
//
//   BillLineColumns cols{.description = "OM1", .discountAmt = "T20", .net = "T21"};
//   stagePrintingRows(RegisterDb, billPrintRows(CompanyDb, header, bill.date, bill.lines, bill.charges, user, cols));

#include "opd/BillLines.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <vector>

namespace vantrel {

// The staging column of each value of a line; every one must name a Printing column.
struct BillLineColumns {
    QString number = QStringLiteral("N1");  // 1, 2, ... in the bill's order
    QString item = QStringLiteral("T15");
    QString description;
    QString qty = QStringLiteral("T16");
    QString price = QStringLiteral("T17");
    QString basic = QStringLiteral("T18");
    QString discountRate = QStringLiteral("T19");
    QString discountAmt;
    QString net;
};

// The rows of a bill: `header` first, then the common columns above, then the line's own values
// (a line column wins over a header column of the same name). None for a bill without lines.
std::vector<QVariantMap> billPrintRows(Database& companyDb, const QVariantMap& header, const QDate& date,
                                       const std::vector<BillLine>& lines, const std::vector<BillCharge>& charges,
                                       const QString& userName, const BillLineColumns& columns);

// The layout `name` ("OPD Bill.rpt") of the program folder, else the one the program carries.
QString billLayoutFile(const QString& name);

} // namespace vantrel
