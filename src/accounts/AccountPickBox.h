#pragma once
// An account box's hidden id box holds the box's pick: the id as its text and, while that id stands,
// the name the desk picked it under from the list. A load or a typed name sets the id with no name.
// An account list is filled with keyed rows: a pick is the entry's key, never a name looked up.
//
//   fillList(cboAccountName, keyedRows(accounts));                      // the list's rows and ids
//   holdPick(txtAccountID, listPick(cboAccountName));                   // a pick from the list
//   in.partyPick = boxPick(CompanyDb, cboAccountName, txtAccountID, 0);  // what the save resolves

#include "accounts/VoucherEntry.h"

class QComboBox;
class QLineEdit;

namespace vantrel {

void holdPick(QLineEdit* idBox, const AccountPick& pick);
AccountPick heldPick(const QLineEdit* idBox);
// The desk typing in `typedIn`, the box `idBox` serves: what it types is a name, no pick, whatever
// the box was picked as before (the last entry's pick, a pick typed over).
void typedIsNoPick(QLineEdit* typedIn, QLineEdit* idBox);

// The keyed entry a list shows, under its name in the list; none (id 0) for text typed over it or an
// entry without a key.
AccountPick listPick(const QComboBox* list);
// The account a list's box holds: the entry shown; a name shown without a key (a loaded name the list
// no longer offers, text typed) is the account `idBox` holds while it still means that name, else
// the account of the name (heldAccountPick). `voucherId` is the reopened document's, 0 for a new one.
AccountPick boxPick(Database& db, const QComboBox* list, const QLineEdit* idBox, qint64 voucherId);

} // namespace vantrel
