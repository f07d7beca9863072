/*
 * Describes, without running a query, where two patient search panels find OPD visits. Both
 * sources share the table, condition, key and order, and differ in their cells and search boxes.
 * The values are positional, so their order must be kept.
 */
#include "opd/OpdVisitSearch.h"

#include "common/VoucherColumns.h"
#include "opd/OpdVisit.h"

namespace vantrel {

// The guardian box searches FatherName, which no cell shows.
PatientSource opdVisitsForBill() {
    return {QStringLiteral("Voucher"),
            QStringLiteral("TransactionType = ?"),
            kOpdKind,
            QStringLiteral("VoucherID"),
            {{QStringLiteral("EntryDate"), SearchCell::Date},
             {voucherColumns::patient::IdText},
             {QStringLiteral("PatientName")},
             {QStringLiteral("city")},
             {QStringLiteral("Age")},
             {QStringLiteral("ContactNo1")},
             {QStringLiteral("DoctorName")}},
            {voucherColumns::patient::IdText, QStringLiteral("PatientName"), QStringLiteral("FatherName"), QStringLiteral("ContactNo1")},
            QStringLiteral("EntryDate, VchNo, VoucherID"),
            kOpdKind,
            true};
}

// The last cell has no column: it shows the fixed kind. The third box searches city, and the
// patient ID can be searched though no cell shows it.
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
             voucherColumns::patient::IdText},
            QStringLiteral("EntryDate, VchNo, VoucherID"),
            kOpdKind};
}

} // namespace vantrel
