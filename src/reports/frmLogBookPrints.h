#pragma once
// What the account book's prints stage: the last load with its own account, dates and rates (never
// the boxes' current text), each row with the company header. No limit on the number of rows.

#include "reports/AccountStatement.h"
#include "reports/Interest.h"
#include "reports/LedgerQuery.h"

#include <QString>
#include <QVariantMap>

#include <vector>

namespace vantrel {

// The T-ledger's rows: the k-th debit entry beside the k-th credit entry. A line that is no entry (the
// opening's step between the years, words about the opening) is a row of its own before them, with
// neither side.
struct TLedgerRow {
    const LedgerLine* debit = nullptr;
    const LedgerLine* credit = nullptr;
    const LedgerLine* step = nullptr;
};
std::vector<TLedgerRow> tLedgerRows(const AccountLedger& ledger);
// A line's amount in its side's column; a line of words alone shows none.
QString ledgerSideText(const LedgerLine& line, bool debit);

QString periodText(const QString& lead, const QDate& from, const QDate& to);  // lead + "dd-MM-yyyy To dd-MM-yyyy"

// The company header of a book's print: C1 to C6 as every report (name, address, Address2, city,
// phone, mobile), then the company columns `more` in C7, C8 ... (the tax number when none given).
QVariantMap bookHeader(const QVariantMap& company, const QStringList& more = {QStringLiteral("TINNo")});

// LogBook.rpt
std::vector<QVariantMap> ledgerPrintRows(const QVariantMap& header, const AccountLedger& ledger, const LedgerPeriod& period);
// AccountStatement.rpt: one row per statement line, the opening line first; T20..T27 the additional
// fields of a sale document.
std::vector<QVariantMap> statementPrintRows(const QVariantMap& header, const AccountStatement& statement, const LedgerPeriod& period);
// TLedger.rpt
std::vector<QVariantMap> tLedgerPrintRows(const QVariantMap& header, const AccountLedger& ledger, const LedgerPeriod& period);
// SimpleInterest.rpt: T15 the net interest, T20 its side.
std::vector<QVariantMap> interestPrintRows(const QVariantMap& header, const AccountLedger& ledger, const InterestSheet& sheet,
                                           const InterestTerms& terms, const LedgerPeriod& period);

} // namespace vantrel
