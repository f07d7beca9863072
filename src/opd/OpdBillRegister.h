#pragma once
// The OPD bill register: the service lines of the OPD bills of a period, narrowed by two begins-with
// searches; the first line of each bill carries the bill's header and amounts, so each bill counts
// once in the bill totals. One query for the whole list.

#include "common/SharedRoutinesExport.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace vantrel {

// The search choices, as the two lists offer them.
const QStringList& opdRegisterSearchChoices();

struct OpdRegisterSearch {
    QString choice;  // one of opdRegisterSearchChoices()
    QString text;    // begins-with, letter case ignored; empty: any value, none left out
};

struct OpdRegisterLine {
    qint64 voucherId = 0;
    bool firstOfBill = false;  // the bill columns below are filled on it only
    QDate date;
    qint64 vchNo = 0;
    QString patientId, patientName, guardian, doctor;
    QString item;
    double qty = 0, rate = 0;  // as stored: a rate keeps its own decimals
    money::Amount basic, discount, subtotal;
    money::Amount billTotal, charges, net;
    QStringList additional;  // the bill's additional fields 1 to 10 (OT11..OT20)
};

struct OpdRegisterTotals {
    money::Amount basic, discount, subtotal, billTotal, charges, net;
};

std::vector<OpdRegisterLine> opdBillRegister(Database& db, const QDate& from, const QDate& to,
                                             const OpdRegisterSearch& first = {}, const OpdRegisterSearch& second = {});
OpdRegisterTotals opdRegisterTotals(const std::vector<OpdRegisterLine>& lines);

// The staged rows of OPDBillRegister.rpt (and of the "OPD Bill Register" designs).
std::vector<QVariantMap> opdRegisterPrintRows(Database& companyDb, const std::vector<OpdRegisterLine>& lines,
                                              const QDate& from, const QDate& to);
// The list as an .xlsx sheet: company name, title, the column heads, then one row per line.
void exportOpdRegister(const QString& path, const QString& companyName, const std::vector<OpdRegisterLine>& lines,
                       const QDate& from, const QDate& to);

} // namespace vantrel

namespace vantrel {

// A sheet with two title rows (the first bold) merged over columns A to I, a row of column heads (white on blue) and the rows typed as
// their columns say (amounts with two decimals, dates as dates); the OPD reports' Excel copies.
// Throws AppError when the file cannot be written.
void writeTitledXlsx(const QString& path, const QString& title1, const QString& title2, const std::vector<SheetColumn>& columns,
                     const std::vector<QVariantList>& rows);

} // namespace vantrel
