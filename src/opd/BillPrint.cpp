/*
 * Builds the staging rows a bill is printed from. The values shared by the whole bill are gathered
 * once in a map, and each line then takes a copy of it and adds its own, so any single row carries
 * the full heading, totals and charges.
 */
#include "opd/BillPrint.h"

#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "printing/AmountInWords.h"
#include "printing/Staging.h"


namespace vantrel {

std::vector<QVariantMap> billPrintRows(Database& companyDb, const QVariantMap& header, const QDate& date,
                                       const std::vector<BillLine>& lines, const std::vector<BillCharge>& charges,
                                       const QString& userName, const BillLineColumns& columns) {
    const BillTotals t = billTotals(lines, charges);
    QVariantMap common = header;
    common[QStringLiteral("FromDate")] = isoDate(date);
    common[QStringLiteral("T9")] = typedDate(date);
    common[QStringLiteral("T30")] = amountText(t.bill);
    common[QStringLiteral("M7")] = AmountInWords(t.bill);
    common[QStringLiteral("N8")] = t.charges;  // the charges' net, for a layout that sums them on one line
    const QVariantMap company = readCompanyRow(companyDb);
    const QStringList companyCols{QStringLiteral("CompanyName"), QStringLiteral("address"),  QStringLiteral("Address2"),
                                  QStringLiteral("city"),        QStringLiteral("phone"),    QStringLiteral("mobile"),
                                  QStringLiteral("EnableSED"),   QStringLiteral("DutyType"), QStringLiteral("ITPAN"),
                                  QStringLiteral("email")};
    // The position in companyCols fixes the column: CompanyName goes to C1, email to C10.
    // Reordering the list would move values on the layout.
    for (int i = 0; i < companyCols.size(); ++i) common[QStringLiteral("C%1").arg(i + 1)] = company.value(companyCols.at(i)).toString();
    common[QStringLiteral("C11")] = userName;
    QString names, amounts;
    for (const BillCharge& c : charges) {
        // Both memos start each entry with a carriage return so that names and amounts stay level.
        // A "+" charge of 50 and a "-" charge of 20 give amounts "50.00" and "20.00", while N8
        // holds 30.
        names += QStringLiteral("\r(%1) %2").arg(c.type, c.name);
        amounts += QLatin1Char('\r') + amountText(c.amount);
    }
    // Without charges M2 and M3 keep whatever the header put there.
    if (!charges.empty()) {
        common[QStringLiteral("M2")] = names;
        common[QStringLiteral("M3")] = amounts;
    }

    std::vector<QVariantMap> rows;
    int n = 0;
    for (const BillLine& l : lines) {
        QVariantMap r = common;
        r[columns.number] = ++n;
        r[columns.item] = l.itemName;
        r[columns.description] = l.description;
        r[columns.qty] = numberText(l.qty);
        r[columns.price] = numberText(l.price);
        r[columns.basic] = numberText(l.basic);
        r[columns.discountRate] = numberText(l.discountRate);
        r[columns.discountAmt] = numberText(l.discountAmt);
        r[columns.net] = numberText(l.net);
        rows.push_back(r);
    }
    return rows;
}

QString billLayoutFile(const QString& name) { return programFile(name); }

} // namespace vantrel
