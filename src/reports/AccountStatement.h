#pragma once
// Two more readers of one account's books, by AccountID: the statement (every posting of both books
// with the detail of its document: item lines, tax and bill sundries, and the party's cash bills) and
// the bill-wise list (the account's debit bills with what was adjusted against them). Each is a few
// set-based statements per period, never one per posting or per bill. Nothing here writes.
#include "platform/Database.h"
#include "reports/LedgerQuery.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vantrel {

// The statement's own kind labels: "Quick Receipt" reads "Rect", "Payment" stays as stored.
QString statementTypeLabel(const QString& tranType);

struct StatementLine {
    enum Kind { Opening, Posting, CashBill };
    Kind kind = Posting;
    qint64 voucherId = 0;     // 0 on the opening line
    QDate date;
    QString type;             // the kind label; a cash bill's TransactionType as stored
    QString name;             // "OT5 [OM6]", "Opening Balance", "Cash  [Bill No.: n]"
    QString items;            // the document's item names, each ended by a line break
    QString quantities;       // "AltQty Unit(Qty x Price = Amount)", each ended by a line break
    QString narration;        // "(+) Tax = n", then one line per bill sundry
    double cashBill = 0;      // a cash bill's total
    bool isDebit = false;
    double amount = 0;        // positive; its side is isDebit (not on cash bills)
    double balance = 0;       // running balance after this line (not on cash bills)
    QStringList saleFields;   // the document's OT11..OT18 when its kind reads exactly "Sale"
};

struct AccountStatement {
    qint64 accountId = 0;
    QString accountName;
    double opening = 0;
    std::vector<StatementLine> lines;  // the opening line first; the period's cash bills after the first posting
    double totalDebit = 0;             // the opening line included, so Dr − Cr = closing
    double totalCredit = 0;
    double totalCash = 0;
    double closing = 0;
};

// Both books, opening at From. A cash bill whose document already stands as a posting of the
// account is not listed again. Throws LedgerError when the account does not exist.
AccountStatement accountStatement(Database& db, qint64 accountId, const QDate& from, const QDate& to);
// The same over a period that may reach back into the previous year's file (the book is always
// both): the part before the open year, with its documents' detail and cash bills, comes from there.
AccountStatement accountStatement(Database& db, qint64 accountId, const LedgerPeriod& period);

// The Debit, Credit and Balance cells of a statement line: the opening line shows a zero balance
// under Credit; a cash bill shows none of the three.
QString statementDebitText(const StatementLine& line);
QString statementCreditText(const StatementLine& line);
QString statementBalanceText(const StatementLine& line);

struct BillWiseLine {
    qint64 refId = 0;
    QDate date;
    QString type;
    QString billNo;
    qint64 voucherId = 0;
    double amount = 0;
    double adjusted = 0;
    double pending = 0;
    QDate dueDate;
    std::optional<qint64> days;  // To less the due date; none without a due date
};

// The account's "New Ref" debit bills of every date, by VoucherID and RefNo, each with the "Adjustment"
// credits carrying its RefID and RefNo, in one statement.
std::vector<BillWiseLine> billWiseLedger(Database& db, qint64 accountId, const QDate& to);

} // namespace vantrel
