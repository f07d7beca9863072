#pragma once
// The charges and payment panel of a consultation: service lines, discount, the receipt split over
// cash, card, e-wallet, cheque/bank and credit, and the totals worked out from them. Both consultation
// layouts fill a ChargesEntry from their boxes and call these; nothing here knows a widget.

#include "clinic/ClinicMaster.h"
#include "clinic/ClinicScreens.h"
#include "opd/BillLines.h"
#include "platform/Database.h"
#include "platform/RowPick.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vantrel {

struct ServiceLine {
    qint64 serviceId = 0;  // as the list showed it; the writer resolves the name again
    QString name;
    double amount = 0;
};

// What the payment panel holds. Account fields are the accounts as picked from the lists, by id (a
// saved consultation's under their names now); an empty name is none.
struct PaymentSplit {
    double cash = 0;
    double card = 0;
    RowPick cardAccount;
    QString cardReference;
    double eWallet = 0;
    RowPick eWalletAccount;
    QString eWalletReference;
    double cheque = 0;  // cheque or bank transfer
    RowPick bankAccount;
    QString bankReference;
    double credit = 0;
    RowPick creditAccount;  // "To Account of"
};

struct ChargesEntry {
    std::vector<ServiceLine> services;
    double discountPercentage = 0;
    double discount = 0;
    PaymentSplit split;
};

struct ChargeTotals {
    double subtotal = 0;  // sum of the service lines
    double total = 0;     // subtotal less discount
    double adjusted = 0;  // cash + card + e-wallet + cheque + credit
    double balance = 0;   // total less adjusted; below 0 is change given back
    int count = 0;
};

// Totals from the lines, the discount amount and the split (each sum rounded once, to paise).
ChargeTotals chargeTotals(const ChargesEntry& entry);
// Discount amount for a percentage of the subtotal (half away from zero, to paise).
double discountForPercentage(double subtotal, double percentage);

// The save command's checks of the split, in their order; the message and the box to focus, or
// nothing when the split may be saved.
struct SplitProblem {
    QString text;
    QString focus;
};
std::optional<SplitProblem> checkSplit(const ChargesEntry& entry);

// The pick lists: bank-type accounts (groups 12 and 28 and their subgroups), and debtor and creditor
// accounts (16 and 17 and their subgroups) for credit; by name, each with its id.
std::vector<IdName> bankTypeAccounts(Database& db);
std::vector<IdName> creditAccounts(Database& db);

} // namespace vantrel
