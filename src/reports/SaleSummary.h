#pragma once
// Item-wise sale (or purchase) summary: the Inventory lines of the header's kinds between two dates,
// summed per item in one GROUP BY, with the item's company and group names from Items (empty where
// the item has no row). The filter columns and the sort orders are fixed tables; typed texts are
// bound prefixes.

#include "platform/Database.h"
#include "platform/Errors.h"
#include "platform/Money.h"
#include "platform/Numbers.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace vantrel {

// A choice outside the fixed lists.
class SaleSummaryRefused : public Error {
public:
    explicit SaleSummaryRefused(const QString& text) : Error(0, text) {}
};

// The six header captions; F9 moves within the sale three or within the purchase three.
const QStringList& saleSummaryViews();
QString nextSaleSummaryView(const QString& view);
// The TransactionType values of a view; empty for a caption that is no view.
QStringList saleSummaryKinds(const QString& view);

const QStringList& saleSummarySorts();         // "Itemname Wise (A-Z)" first
const QStringList& saleSummaryValuations();    // "Actual Amount (Basic)" first
const QStringList& saleSummaryFilterColumns(); // "ItemName", "ItemCompanyName", "VatSlabName", "VatPercentage", "SaltName"

struct SaleSummaryFilter {
    QString column;  // one of saleSummaryFilterColumns()
    QString text;    // prefix; empty: any value (a line whose column is empty is left out)
};

struct SaleSummaryQuery {
    QString view;
    QDate from;
    QDate to;
    SaleSummaryFilter first;
    SaleSummaryFilter second;
    QString sort;
    QString valuation;
};

struct SaleSummaryRow {
    qint64 itemId = 0;
    QString itemName;
    double qty = 0;       // Qty and Free together, summed at their six decimals
    double value = 0;     // summed Subtotal for "Net Amount", BasicAmount for the other valuations, in paise
    QString companyName;  // empty when the item has no Items row
    QString groupName;
};

// The exact sums of the rows' figures as the list shows them.
struct SaleSummaryTotals {
    QuantityTotal qty;
    money::Amount value;
};

std::vector<SaleSummaryRow> saleSummary(Database& db, const SaleSummaryQuery& q);
SaleSummaryTotals saleSummaryTotals(const std::vector<SaleSummaryRow>& rows);

// "SALE SUMMARY From Date : 01-04-2024 To : 31-03-2025"
QString saleSummaryTitle(const QString& view, const QDate& from, const QDate& to);

// SaleSummaryItemWise.rpt: one row per item with the title and totals of that load.
std::vector<QVariantMap> saleSummaryPrintRows(const QVariantMap& header, const QString& title, const std::vector<SaleSummaryRow>& rows);

} // namespace vantrel
