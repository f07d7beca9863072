#pragma once
// An account box's hidden id box holds the box's pick: the id as its text and, while that id stands,
// the name the desk picked it under from the list. A load or a typed name sets the id with no name.
//
//   holdPick(txtAccountID, pickOf(CompanyDb, box->currentText()));   // a pick from the list
//   in.partyPick = heldPick(txtAccountID);                              // what the save resolves

#include "accounts/VoucherEntry.h"

class QLineEdit;

namespace vantrel {

void holdPick(QLineEdit* idBox, const AccountPick& pick);
AccountPick heldPick(const QLineEdit* idBox);
// The desk typing in `typedIn`, the box `idBox` serves: what it types is a name, no pick, whatever
// the box was picked as before (the last entry's pick, a pick typed over).
void typedIsNoPick(QLineEdit* typedIn, QLineEdit* idBox);

} // namespace vantrel
