#include "opd/OpdVisitSearch.h"

#include "opd/OpdVisit.h"

namespace vantrel {

PatientSource opdVisitsForBill() {
    return {QStringLiteral("Voucher"),
            QStringLiteral("TransactionType = ?"),
            kOpdKind,
            QStringLiteral("VoucherID"),
            {{QStringLiteral("EntryDate"), SearchCell::Date},
             {QStringLiteral("SupplierName")},
             {QStringLiteral("PatientName")},
             {QStringLiteral("city")},
             {QStringLiteral("Age")},
             {QStringLiteral("ContactNo1")},
             {QStringLiteral("DoctorName")}},
            {QStringLiteral("SupplierName"), QStringLiteral("PatientName"), QStringLiteral("FatherName"), QStringLiteral("ContactNo1")},
            QStringLiteral("EntryDate, VchNo, VoucherID"),
            kOpdKind};
}

PatientSource opdVisitsForAdmission() {
    return {QStringLiteral("Voucher"),
            QStringLiteral("TransactionType = ?"),
            kOpdKind,
            QStringLiteral("VoucherID"),
            {{QStringLiteral("EntryDate"), SearchCell::Date},
             {QStringLiteral("VchNo"), SearchCell::ZeroWhenEmpty},
             {QStringLiteral("PatientName")},
             {QStringLiteral("city")},
             {QStringLiteral("Age")},
             {QStringLiteral("ContactNo1")},
             {QString(), SearchCell::Fixed, kOpdKind}},
            {QStringLiteral("PatientName"), QStringLiteral("VchNo"), QStringLiteral("city"), QStringLiteral("ContactNo1"),
             QStringLiteral("SupplierName")},
            QStringLiteral("EntryDate, VchNo, VoucherID"),
            kOpdKind};
}

} // namespace vantrel
