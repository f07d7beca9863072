#pragma once
// The values of the bill about to be printed and sent, set by the screen that hands it to the print
// bill window.

#include <QString>

namespace vantrel {

inline QString PrintDocumentType;  // one of the design kinds
inline QString SendBillNo;
inline QString SendBillDate;
inline QString SendBillAmount;
inline QString SendBillEmail;      // the e-mail address kept on the party's account

} // namespace vantrel
