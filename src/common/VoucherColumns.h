#pragma once
// What each clinic document keeps in the voucher's generic columns (OT text, ON number, OM memo,
// OD date) and in the columns it borrows under another name (SupplierID, FarmerName, ...), and the
// same for the rows that go with a document: the admitted patient's Account row, a bill's
// Inventory lines, the quick and bank entries' Ledger rows. Every writer and reader uses these
// names, so a column means one thing per kind wherever it is read; docs/VOUCHER_COLUMNS.md is the
// same as tables. Columns used for what their name says (PatientName, Age, DoctorName,
// TotalAmount, ...) are not repeated here.

#include <QString>

namespace vantrel::voucherColumns {

// The patient on an OPD visit and on its consultation (which copies it from the visit).
namespace patient {
inline const QString Id = QStringLiteral("SupplierID");        // the patient's number
inline const QString IdText = QStringLiteral("SupplierName");  // the patient ID as typed
inline const QString Title = QStringLiteral("OT1");            // "Mr.", "Baby", ...
inline const QString GuardianTitle = QStringLiteral("OT2");    // "S/O", "W/O", ...
// Typed on the visit and copied onto the consultation; the doctor's sharing lists show it under
// "Guardian". An OPD bill leaves it empty.
inline const QString BloodPressure = QStringLiteral("OT3");
} // namespace patient

// The ten additional fields of the OPD visit, the OPD bill and the admission, index 0 to 9.
inline QString additional(int index) { return QStringLiteral("OT%1").arg(11 + index); }

// "OPD Entry"
namespace opdVisit {
inline const QString OpdNo = QStringLiteral("ON1");            // the day's OPD number
inline const QString Consultation = QStringLiteral("StockID"); // the consultation that took the visit, 0 while none
inline const QString RefBy = QStringLiteral("OM1");
inline const QString Remarks = QStringLiteral("OM2");
inline const QString Photo = QStringLiteral("OM3");
inline const QString Pulse = QStringLiteral("OT4");
inline const QString Temperature = QStringLiteral("OT5");
inline const QString Weight = QStringLiteral("OT6");
inline const QString Oxygen = QStringLiteral("OT7");
inline const QString Department = QStringLiteral("OT8");
} // namespace opdVisit

// "Patient Entry": the consultation.
namespace consultation {
inline const QString Visit = QStringLiteral("StockID");        // the OPD visit's VoucherID
inline QString history(int index) { return QStringLiteral("OM%1").arg(index + 1); }  // six boxes, 0 to 5
inline const QString VisitLine = QStringLiteral("OM7");
inline const QString Photo = QStringLiteral("OM8");
inline QString vital(int index) { return QStringLiteral("OT%1").arg(index + 3); }    // five, 0 to 4, from patient::BloodPressure
inline const QString EWalletReference = QStringLiteral("OT8");
inline const QString BankReference = QStringLiteral("OT9");
inline const QString CardReference = QStringLiteral("OT10");
inline const QString EWallet = QStringLiteral("ON8");
inline const QString EWalletAccount = QStringLiteral("ON10");
inline const QString BankAccount = QStringLiteral("ON11");
inline const QString Cash = QStringLiteral("ON14");
inline const QString Card = QStringLiteral("ON15");
inline const QString Cheque = QStringLiteral("ON16");
inline const QString Credit = QStringLiteral("ON17");
inline const QString CardAccount = QStringLiteral("ON18");
inline const QString Adjusted = QStringLiteral("ON19");
inline const QString Balance = QStringLiteral("ON20");
inline const QString AdmissionDate = QStringLiteral("OD1");
inline const QString Admission = QStringLiteral("OD2");        // date and time
inline const QString DischargeDate = QStringLiteral("OD3");
inline const QString Discharge = QStringLiteral("OD4");        // date and time
} // namespace consultation

// "OPD Billing"; the treatment bill keeps its bill number and charges the same way.
namespace opdBill {
inline const QString BillNo = QStringLiteral("PurchaseBillNo");
inline const QString Charges = QStringLiteral("ON2");          // the bill sundries' total
inline const QString PatientId = QStringLiteral("OT1");        // as typed
inline const QString Guardian = QStringLiteral("FarmerName");
inline const QString Address = QStringLiteral("city");
} // namespace opdBill

// "Admission"
namespace admission {
inline const QString RegdNo = QStringLiteral("PurchaseBillNo");
inline const QString Amount = QStringLiteral("ON1");
inline const QString DiscountPercent = QStringLiteral("ON2");
inline const QString DiscountAmount = QStringLiteral("ON3");
inline const QString Net = QStringLiteral("ON4");
inline const QString Advance = QStringLiteral("ON5");
inline const QString Balance = QStringLiteral("ON6");
inline const QString Photo = QStringLiteral("OM3");
} // namespace admission

// "Discharge"
namespace discharge {
inline const QString SlipNo = QStringLiteral("PurchaseBillNo");
inline const QString Debit = QStringLiteral("ValueOfGoods");   // the stay's charges
inline const QString Credit = QStringLiteral("CommittedAmt");  // what was paid before
inline const QString Balance = QStringLiteral("NetCommittedAmt");
inline const QString Net = QStringLiteral("ON1");              // balance less discount
inline const QString Receipt = QStringLiteral("ON2");
inline const QString AdmissionDate = QStringLiteral("OD1");
inline const QString Time = QStringLiteral("OD2");
inline const QString Card2 = QStringLiteral("ON7");
inline const QString EWallet = QStringLiteral("ON8");
inline const QString Card2Account = QStringLiteral("ON9");
inline const QString EWalletAccount = QStringLiteral("ON10");
inline const QString BankAccount = QStringLiteral("ON11");
inline const QString FinalBalance = QStringLiteral("ON12");
inline const QString ReceiptTotal = QStringLiteral("ON13");    // the receipt once more
inline const QString Cash = QStringLiteral("ON14");
inline const QString Card1 = QStringLiteral("ON15");
inline const QString Cheque = QStringLiteral("ON16");
inline const QString Card1Account = QStringLiteral("ON18");
} // namespace discharge

// The admitted patient's Account row (group 56), written by the admission and read by the
// treatment bill, the discharge and the lists.
namespace admittedPatient {
inline constexpr qint64 Group = 56;                              // the accounts group of admitted patients
inline const QString AdmitDate = QStringLiteral("OD1");
inline const QString AdmitTime = QStringLiteral("OD2");          // the time of day only
inline const QString Mother = QStringLiteral("Address2");
inline const QString Father = QStringLiteral("CSTNo");
inline const QString MaritalStatus = QStringLiteral("email");
inline const QString RefBy = QStringLiteral("OT1");
inline const QString BloodGroup = QStringLiteral("OT2");
inline const QString BloodPressure = QStringLiteral("OT3");
inline const QString AdharCardNo = QStringLiteral("OT4");
inline const QString CardNo = QStringLiteral("OT5");
inline const QString Gender = QStringLiteral("OT6");
inline const QString Age = QStringLiteral("OT7");                // as typed
inline const QString Weight = QStringLiteral("OT8");             // as typed
inline const QString Amount = QStringLiteral("ON1");             // the package's
inline const QString DiscountPercent = QStringLiteral("ON2");
inline const QString DiscountAmount = QStringLiteral("ON3");
inline const QString Net = QStringLiteral("ON4");
inline const QString Advance = QStringLiteral("ON5");
inline const QString Balance = QStringLiteral("ON6");            // net less advance
inline const QString Admission = QStringLiteral("ON7");          // the admission voucher's VoucherID
inline const QString Notes = QStringLiteral("OM1");
} // namespace admittedPatient

// The Inventory rows of an itemised bill (the OPD bill, the treatment bill), one per service line.
namespace billLine {
inline const QString LineNo = QStringLiteral("ON1");             // 1, 2, ... in the bill's order
inline const QString Description = QStringLiteral("OT1");        // an OPD bill's line
inline const QString TreatmentDescription = QStringLiteral("OM1");  // a treatment bill's line
inline const QString BillNo = QStringLiteral("PurchaseBillNo");  // the bill's number as typed
} // namespace billLine

// "Quick Payment", "Quick Receipt" and their second-book twins "Simple Payment", "Simple Receipt".
namespace quickEntry {
inline const QString ReceiptNo = QStringLiteral("PurchaseBillNo");  // as typed
inline const QString Book = QStringLiteral("SupplierID");        // 0 the main book, 1 the second
} // namespace quickEntry

// Every Ledger row of a quick entry (party, cash or bank, discount).
namespace quickEntryLedger {
inline const QString ChequeNo = QStringLiteral("OT1");
inline const QString ChequeDate = QStringLiteral("OT2");         // "dd-MM-yyyy", as the screen shows it
inline const QString BankName = QStringLiteral("OT3");
inline const QString ReceiptNo = QStringLiteral("OT4");          // as typed
// As the voucher's quickEntry::Book; the books read it as kLedgerBookColumn (books/BookRules.h).
inline const QString Book = QStringLiteral("ON5");
inline const QString Remarks = QStringLiteral("OM2");            // only when there are some
inline const QString Bills = QStringLiteral("OM7");              // the party row only: the bills it settles
} // namespace quickEntryLedger

// Every Ledger row of a bank entry ("Chq Issd", "Chq Recd", "Deposit", ...).
namespace bankEntryLedger {
inline const QString ChequeNo = QStringLiteral("OT1");
inline const QString ChequeDate = QStringLiteral("OT2");         // "dd-MM-yyyy", as the screen shows it
} // namespace bankEntryLedger

} // namespace vantrel::voucherColumns
