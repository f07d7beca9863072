// A visit is found by its patient id, and earlier values are offered, without regard to case.
#include "OpdFixture.h"

#include "opd/OpdBillPrint.h"
#include "opd/OpdVisitLists.h"

using namespace vantrel;

namespace {
class OpdTextOrderTest : public OpdFixture {};
} // namespace

// A bill whose box holds the id in other letters still prints the visit's mobile and titles.
TEST_F(OpdTextOrderTest, TheBillPrintFindsTheVisitWhateverTheCaseOfItsId) {
    db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, SupplierName, ContactNo1) VALUES (50, 'OPD Entry', 'P-1', '98160 00001')"));
    for (const char* typed : {"P-1", "p-1"}) {
        SCOPED_TRACE(typed);
        OpdBillInput b;
        b.patientId = QString::fromLatin1(typed);
        BillLine line;
        line.itemName = QStringLiteral("Dressing");
        line.qty = 1;
        line.price = line.basic = line.net = 50;
        b.lines.push_back(line);
        const std::vector<QVariantMap> rows = opdBillPrintRows(db(), b, QStringLiteral("admin"));
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front().value(QStringLiteral("OT2")).toString(), QStringLiteral("98160 00001"));
    }
}

// Values typed in other letters are offered once, in order without regard to case.
TEST_F(OpdTextOrderTest, EarlierValuesAreOfferedOnceWhateverTheirCase) {
    int id = 60;
    for (const char* group : {"b+", "A+", "B+", "ab+"})
        db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, BloodGroup) VALUES (?, 'OPD Entry', ?)"),
                  {id++, QString::fromLatin1(group)});
    QStringList offered;
    for (const QString& v : opdEarlierValues(db(), QStringLiteral("BloodGroup"), true)) offered << v.toUpper();
    EXPECT_EQ(offered, (QStringList{"A+", "AB+", "B+"}));
}
