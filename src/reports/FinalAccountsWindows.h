#pragma once
// What the final-accounts windows (trial balance, trading, profit and loss, balance sheet) share:
// their From and To boxes, their total boxes, their side-by-side prints and their drill-downs.
#include <QDate>
#include <QString>
#include <QVariantMap>

#include <utility>
#include <vector>

class QDateEdit;
class QLineEdit;
class QTreeWidget;
class QWidget;

namespace vantrel {

// Opens `screen` by name for a drill-down: its dynamic properties take `values` and its slot
// loadFromDrillDown() runs when it has one. A screen not registered yet gets a clear message.
void openDrillDown(const QString& screen, const QVariantMap& values);

namespace finals {

// The typed From and To boxes, each beside its picker ("dd-MM-yyyy").
struct PeriodBoxes {
    QLineEdit* txtFromDate = nullptr;
    QDateEdit* dtpFromDate = nullptr;
    QLineEdit* txtToDate = nullptr;
    QDateEdit* dtpToDate = nullptr;
};
PeriodBoxes newPeriodBoxes(QWidget* parent);
// Bounds the pickers to the year, puts From on its first day and To on `to` (else on `orElse`), and
// makes Enter complete a typed date and move on: From to To, To to `ok`. With `pickerWritesBox` a
// date chosen in a picker is written into its box when the picker is left. "Date not valid!!!" bears
// `messageTitle`.
void startPeriod(const PeriodBoxes& boxes, QWidget* ok, const QDate& to, const QDate& orElse = {}, bool pickerWritesBox = true,
                 const QString& messageTitle = {});
// The date of the latest voucher, or today when there is none.
QDate lastVoucherOrToday();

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
