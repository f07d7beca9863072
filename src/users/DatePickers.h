#pragma once
// Date pickers kept inside the open company's financial year. Screens call datepickaa() with their
// pickers while they open. QDateEdit would pull a date set outside its range to the nearest bound
// without a word; setPickerDate() refuses it instead and keeps the old date.

#include "books/FinancialYear.h"
#include "platform/Database.h"

#include <QDate>
#include <QList>
#include <optional>

class QDateEdit;
class QLineEdit;

namespace vantrel {

enum class BoundFailures {
    Skip,   // no message, the picker keeps the bound it had
    Raise,  // the first failure throws DbError to the screen
};

// Bounds every picker to the year, in the order given. Without a row nothing is bounded.
void datepickaa(Database& db, const QList<QDateEdit*>& pickers, BoundFailures failures = BoundFailures::Skip);

// Sets the picker's date when it lies within the picker's bounds; otherwise changes nothing and
// returns false.
bool setPickerDate(QDateEdit* picker, const QDate& date);

// A saved document's date into its picker and, when given, its date box ("dd-MM-yyyy"). A date the
// picker's bounds refuse (a document of another year) throws AppError 380 "Invalid property value"
// and changes neither, so the loader stops in its error box instead of showing another date.
void showSavedDate(QDateEdit* picker, const QDate& date, QLineEdit* box = nullptr);

// The latest day a voucher of any kind was saved; an invalid date when there is none. A read failure
// throws.
QDate latestVoucherDay(Database& db);
// The same, today when there is none.
QDate latestVoucherDayOrToday(Database& db);

// A register's opening period: every picker takes the latest day a voucher of any kind was saved,
// today when there is none or it cannot be read (a read failure is only logged, never shown); a day
// outside a picker's bounds leaves that picker as it is.
void pickLatestVoucherDay(Database& db, const QList<QDateEdit*>& pickers);

} // namespace vantrel
