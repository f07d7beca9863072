#pragma once
// The day book and the day book cum cash book: what the two windows list, read with one ordered
// statement each, and what their prints stage. Every typed value is bound; the boxes are only read.

#include "platform/Database.h"
#include "platform/TextPool.h"

#include <QDate>
#include <QString>

#include <vector>

namespace vantrel {

// "Enter Valid Amount Range" with the title "e.g 1000-10005": the answer to a range with an empty end.
inline const QString kAmountRangeMessage = QStringLiteral("Enter Valid Amount Range");
inline const QString kAmountRangeTitle = QStringLiteral("e.g 1000-10005");
// The number of the failure a text that reads as no condition gives (the error box shows it).
inline constexpr int kAmountNoConditionError = 3075;

// The amount box read as a condition on Ledger.Amount, by the first rule that fits: empty (any amount
// present), a-b (to the second "-"), a,b,c, <>x, any ">" (every ">" dropped from the box itself, the
// rest compared with ">"), <x or <=x, else the start of the amount's digits. `error` is set for a range
// with an empty end; `noCondition` for a text these rules leave no condition the database can read
// (">=500" becomes "Amount > =500"), `unread` then holding that condition, and `sql` is empty. `box`
// is what the amount box holds after the reading. Values are parameters.
struct AmountCondition {
    QString sql;
    Params params;
    QString error;
    bool noCondition = false;
    QString unread;
    QString box;
};
AmountCondition dayBookAmountCondition(const QString& box);

struct DayBookFilter {
    QDate from, to;
    QString account;    // start of the account name
    QString kind;       // start of the stored kind
    QString narration;  // start of the line's narration (OM6)
    QString amount;     // the amount box as typed
};

struct DayBookLine {
    qint64 voucherId = 0;
    bool first = false;  // the voucher's first line: date and kind shown
    QDate date;
    QString kind;        // stored TranType
    QString account;
    QString narration;
    double amount = 0;
    bool debit = false;
};

struct DayBookResult {
    QDate from, to;
    std::vector<DayBookLine> lines;
    double totalDr = 0, totalCr = 0;
};

// Reads a statement's Ledger lines in list order (it selects VoucherID, EntryDate, TranType,
// AccountName, Amount, DC and, where the list shows it, OM6): each voucher's first line marked, both
// sides summed. A selected `Hit` column keeps only the vouchers with a line where it holds, all their
// lines.
void readDayBookLines(Recordset& rs, std::vector<DayBookLine>& lines, double& totalDr, double& totalCr);

// The vouchers of the period with a line meeting every filter, all their lines, ordered by date,
// voucher and side (credits first). A range with an empty end throws MasterRefused (kAmountRangeMessage,
// focus "txtSearch3"), a text that is no condition an Error (kAmountNoConditionError) naming the
// condition, before anything is read.
DayBookResult loadDayBook(Database& db, const DayBookFilter& filter);

// Stages the day book for DayBook.rpt under the title "DAY BOOK" and the period of the load.
void stageDayBook(Database& companyDb, Database& registerDb, const DayBookResult& book);

// ---- day book cum cash book ----------------------------------------------------------------------

inline constexpr int kDetailedColumns = 14;

// One row of the day book cum cash book, kept as what it stands for (a day's heading, an opening, a
// line of receipts and payments, a total, ...): its cells are made when shown, so a year's book is
// neither a dozen texts a row nor a dozen allocations. Column 5 is the separator of the two sides.
struct DetailedRow {
    enum class Kind : quint8 { Blank, Head, Opening, Entries, Total, Closing, Rule, DoubleRule, SalePurchase };
    // One side of a line of entries: receipts (columns 1-4, items 10-11) or payments (6-9, items 12-13).
    struct Side {
        QStringView account, type, itemNames, itemFigures;
        double cash = 0, other = 0;
        bool shown = false, showCash = false, showOther = false;
    };
    Kind kind = Kind::Blank;
    QDate day;                  // Head
    double amount[4] = {};      // Opening and Closing: the balance; Total: its four sums; SalePurchase: sales, purchases
    Side side[2];               // Entries

    QString operator[](int column) const;  // the cell as the list shows it (empty beyond the columns)
};
using DetailedRows = PooledRows<DetailedRow>;

struct CashDay {
    QDate day;
    double opening = 0, cashReceipts = 0, otherReceipts = 0, cashPayments = 0, otherPayments = 0, closing = 0;
};

struct DayBookDetailedResult {
    QDate from, to;
    DetailedRows rows;               // the list as the window shows it
    std::vector<CashDay> days;
};

struct DetailedOptions {
    bool itemDetails = false;        // "Print Item Details"
    bool dailySalePurchase = false;  // "Print Daily Sale and Purchase Summary"
};

// One block per day with ledger rows. The cash account's balance is read once (main book, before
// the From date) and carried by the main-book cash lines; each listed line's Cash share comes out
// of its voucher's net cash line, taken in list order and never beyond it, the rest under Amount.
DayBookDetailedResult loadDayBookDetailed(Database& db, const QDate& from, const QDate& to,
                                          const DetailedOptions& options = {});

void stageDayBookDetailed(Database& companyDb, Database& registerDb, const DayBookDetailedResult& book);

} // namespace vantrel
