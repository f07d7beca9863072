#pragma once
// The cash and bank book of one account, the cash book summary by day and an account's months: each
// found by AccountID, both books and every kind counted, one statement per list.

#include "books/Posting.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>

#include <utility>
#include <vector>

namespace vantrel {


// "0.00 Dr." above zero, otherwise the negation's "0.00 Cr." (a zero balance reads as a credit).
QString balanceWithSide(double balance);

struct AccountChoice {
    qint64 id = 0;
    QString name;
};
// Accounts of groups 11 and 12 and of their direct sub-groups, by name.
std::vector<AccountChoice> cashBankAccounts(Database& db);
// Every account, by name.
std::vector<AccountChoice> allAccounts(Database& db);

// The account's stored opening (OpBal signed by DC: "D" debit, anything else credit); 0 when absent.
double storedOpening(Database& db, qint64 accountId);

struct CashBookLine {
    qint64 voucherId = 0;
    QDate date;
    QString type;       // the book's short type
    QString name;       // OT5, the other side
    QString narration;  // OM6
    double receipt = 0, payment = 0;
    bool debit = false;
    double before = 0, after = 0;
};

struct CashBankBookResult {
    qint64 accountId = 0;
    QString account;
    QDate from, to;
    double opening = 0, totalReceipt = 0, totalPayment = 0, closing = 0;
    std::vector<CashBookLine> lines;
};

// The book's short type: "Quick Receipt" "Rect", "Quick Payment" "Pmnt", "Purchase" "Prch",
// "Credit.Note" "Cr. Note", "Purchase Return" "Pr Rt", "Sale Return" "Sl Rt", others unchanged.
QString cashBookShortType(const QString& kind);

// Throws MasterRefused when no account has the id.
CashBankBookResult loadCashBankBook(Database& db, qint64 accountId, const QDate& from, const QDate& to);
void stageCashBankBook(Database& companyDb, Database& registerDb, const CashBankBookResult& book);

struct SummaryDay {
    QDate day;
    double opening = 0, receipt = 0, payment = 0, closing = 0;
};
struct CashSummaryResult {
    QDate from, to;
    double opening = 0, totalReceipt = 0, totalPayment = 0, closing = 0;
    std::vector<SummaryDay> days;
};
// The cash account day by day: one GROUP BY over its lines of the period.
CashSummaryResult loadCashSummary(Database& db, const QDate& from, const QDate& to);
void stageCashSummary(Database& companyDb, Database& registerDb, const CashSummaryResult& summary);

struct SummaryMonth {
    QString caption;  // "April - 2025"
    double debit = 0, credit = 0, balance = 0;
};
struct MonthlySummaryResult {
    qint64 accountId = 0;
    QString account;
    double opening = 0, totalDr = 0, totalCr = 0, closing = 0;
    QString openingText;  // the stored opening and the side its DC names ("0.00 Dr."); empty without the account
    std::vector<SummaryMonth> months;  // one per month of the year, from its first
};
// The account's twelve months, April to March of the financial year `start` to `end`, each summing
// the lines of that month whatever their year; no account gives an opening of 0 and no name.
MonthlySummaryResult loadMonthlySummary(Database& db, qint64 accountId, const QDate& start, const QDate& end);
void stageMonthlySummary(Database& companyDb, Database& registerDb, const MonthlySummaryResult& summary);

} // namespace vantrel
