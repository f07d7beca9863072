#pragma once
// What the final-accounts windows (trial balance, trading, profit and loss, balance sheet) share:
// how their From and To boxes start, their total boxes, their side-by-side prints and their drill-downs.
#include "common/PeriodBoxes.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <utility>
#include <vector>

class QTreeWidget;
class QWidget;

namespace vantrel {

// Opens `screen` by name for a drill-down: its dynamic properties take `values` and its slot
// loadFromDrillDown() runs when it has one. A screen not registered yet gets a clear message.
void openDrillDown(const QString& screen, const QVariantMap& values);

namespace finals {

// Bounds the pickers to the year, puts From on its first day and To on `to` (else on `orElse`), and
// makes Enter complete a typed date and move on: From to To, To to `ok`. "Date not valid!!!" bears
// `messageTitle`.
void startPeriod(const PeriodBoxes& boxes, QWidget* ok, const QDate& to, const QDate& orElse = {}, const QString& messageTitle = {});

// Print rows with two lists side by side: row i carries the i-th row of each list, each list's
// cells (list column → staged column) only while it has rows, and `common` on every row.
using CellMap = std::vector<std::pair<int, QString>>;
std::vector<QVariantMap> sideBySideRows(const QVariantMap& common, const QTreeWidget* left, const CellMap& leftCells,
                                        const QTreeWidget* right, const CellMap& rightCells);

// The drill-downs: an account's ledger and a group's details for a period.
void openAccountLedger(qint64 accountId, const QString& name, const QDate& from, const QDate& to);
void openGroupDetails(qint64 groupId, const QString& name, const QDate& from, const QDate& to, const QVariantMap& extra = {});

} // namespace finals
} // namespace vantrel
