#pragma once
// The list of one group's account balances at a date, read from the books (the main book, as the
// trial balance counts it). Reads only.
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <vector>

namespace vantrel {

// One account's balance in a list of balances; debit positive.
struct BalanceLine {
    qint64 accountId = 0;
    QString name;
    double balance = 0;
};

// The accounts of the group `groupName` names (spelt as given, else the one group of the name by the
// rule; several are refused in words), by account name, with their balances up to and including
// `upTo`; an account whose balance is 0 is left out. No such group: no lines.
std::vector<BalanceLine> groupNameBalances(Database& db, const QString& groupName, const QDate& upTo);

// What a printed list of balances ("Trial Balance.rpt") stages, one row per line with a balance, each
// with the company header: T1 the name, N2 the debit, N3 the credit, N1 the row's number and T17
// the heading followed by " AS ON Date : " and the date of the balances.
std::vector<QVariantMap> balanceListPrintRows(const QVariantMap& header, const std::vector<BalanceLine>& lines, const QString& heading,
                                              const QDate& asOn);

} // namespace vantrel
