#pragma once
// Opening balances of the accounts: the editor's list, its save (all rows in one transaction, every
// typed amount checked before anything is written) and the carry-forward of last year's closing
// balances to the accounts carried from last year.

#include "books/HeldRows.h"
#include "platform/Database.h"

#include <QHash>
#include <QString>
#include <vector>

namespace vantrel {

// The filter columns a user can choose: "AccountName", "Group", "Address", "City", "OpBal", "DC".
struct OpeningFilter {
    QString column;
    QString start;  // the text the column must begin with
};

struct OpeningRow {
    qint64 accountId = 0;
    QString name;
    QString group;
    QString city;
    QString mobile;
    QString debit;   // "0.00" style text; the side by the one rule: "D" exactly a debit, any other a credit
    QString credit;
    HeldRow held;    // the account as listed
};

// Every account matching all three filters, by name. An empty city or address reads "0" for the
// third filter, as the list always has.
std::vector<OpeningRow> openingRows(Database& db, const OpeningFilter& f1, const OpeningFilter& f2, const OpeningFilter& f3);

struct OpeningEntry {
    HeldRow account;  // as listed (books/HeldRows.h)
    QString debit;    // as typed
    QString credit;
    QString name;     // as listed, for a refusal
};
// Debit above 0 wins, else credit above 0, else both 0 writes 0 "C"; a negative amount leaves the
// account as it is. Returns the number of accounts written. An account is written only as the list
// read it: when one was deleted meanwhile (its id perhaps given to a new account), saved again at
// another desk, or its id holds another account, the save is refused naming it and nothing is written.
// Into `saved`, by id, each account written as the screen now holds it.
int saveOpeningBalances(Database& db, const std::vector<OpeningEntry>& rows, QHash<qint64, HeldRow>* saved = nullptr);

// Closing balances of last year's main book for the accounts outside the trading and profit-and-loss
// heads (books/CarriedAccounts.h), by AccountID (debit positive). `previousDb` is last year's company
// database.
QHash<qint64, double> previousYearClosing(Database& previousDb);

struct CarriedClosing {
    // The same closings by the open year's AccountID, for the accounts that are last year's own
    // (books/CarriedAccounts.h): an account made this year has none, and keeps the opening it has.
    QHash<qint64, double> closing;
    // The accounts whose pairing with last year is lost or cannot be made, with the words that say
    // why: they keep the opening they have, never another account's closing.
    QHash<qint64, QString> unpaired;
};
CarriedClosing carriedClosing(Database& db, Database& previousDb);

} // namespace vantrel
