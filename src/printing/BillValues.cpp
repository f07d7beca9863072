#include "printing/BillValues.h"

#include "common/VoucherColumns.h"
#include "platform/Database.h"
#include "platform/Money.h"

namespace vantrel {

BillToSend storedBill(Database& companyDb, const QString& kind, qint64 voucherId) {
    BillToSend b;
    b.kind = kind;
    if (voucherId <= 0) return b;
    namespace discharge = voucherColumns::discharge;
    Recordset rs = companyDb.query(
        QStringLiteral("SELECT v.VchNo, v.PurchaseBillNo, v.EntryDate, v.TransactionType, v.TotalAmount, v.%1 AS DischargeNet,"
                       " v.ContactNo1, a.mobile AS PartyMobile, a.email AS PartyEmail, a.AccountsGroupID AS PartyGroup,"
                       " CASE WHEN v.TransactionType = 'OPD Billing' THEN (SELECT p.Mobile FROM Patient p"
                       "   WHERE p.PatientID1 = v.%2 AND IFNULL(v.%2, '') <> '' ORDER BY p.rowid LIMIT 1) END AS BilledMobile"
                       " FROM Voucher v LEFT JOIN Account a ON a.AccountID = v.PartyID WHERE v.VoucherID = ?")
            .arg(discharge::Net, voucherColumns::opdBill::PatientId),
        {voucherId});
    if (!rs.next()) return b;
    b.voucherId = voucherId;
    const QString number = rs.text(QStringLiteral("PurchaseBillNo")).trimmed();
    b.billNo = number.isEmpty() ? QString::number(rs.integer(QStringLiteral("VchNo"))) : number;
    b.billDate = rs.date(QStringLiteral("EntryDate")).toString(QStringLiteral("dd-MM-yyyy"));
    // A discharge keeps what the patient pays in its net; every other document in its total.
    const bool discharged = rs.text(QStringLiteral("TransactionType")) == QLatin1String("Discharge");
    b.amount = money::text(rs.number(discharged ? QStringLiteral("DischargeNet") : QStringLiteral("TotalAmount")));
    // An admitted patient's account keeps the number; its `email` column holds the marital status.
    const bool admitted = rs.integer(QStringLiteral("PartyGroup")) == voucherColumns::admittedPatient::Group;
    // The document's own number (a visit's, or a consultation's copied from its visit), else its
    // patient's: an OPD bill's by the patient ID typed, an admitted patient's on the account.
    for (const char* column : {"ContactNo1", "BilledMobile", "PartyMobile"}) {
        b.mobile = rs.text(QLatin1String(column)).trimmed();
        if (!b.mobile.isEmpty()) break;
    }
    if (!admitted) b.email = rs.text(QStringLiteral("PartyEmail")).trimmed();
    return b;
}

} // namespace vantrel
