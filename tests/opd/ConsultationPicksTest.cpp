// A consultation's medicine and service lines save the rows picked, by id: two medicines or heads of
// one name each saved as picked, another desk's rename or delete since refused in words.
#include "ConsultationFixture.h"
#include "../clinic/PickFields.h"

#include "opd/ConsultationPrescription.h"

using namespace vantrel;

class ConsultationPicksTest : public PickFieldsTest<ConsultationFixture> {
protected:
    qint64 consult(std::vector<ServiceLine> services, std::vector<PrescriptionLine> lines) {
        const int n = ++saves;
        Consultation c = consultation(visit(QStringLiteral("Asha"), n), std::move(services));
        c.vchNo = n;
        c.prescription = std::move(lines);
        return saveConsultation(db(), c);
    }
};

TEST_F(ConsultationPicksTest, ALineSavesTheMedicineOrServicePicked) {
    expectPicksHold({
        {"prescription's medicine", "Items", "ItemID", "ItemName", "DivisionID = 1",
         [this](const RowPick& p) {
             const qint64 id = consult({}, {prescriptionLine(p.id, p.name, QStringLiteral("1"), {}, {}, {}, QStringLiteral("2"), {}, {})});
             return stored(QStringLiteral("SELECT ItemID FROM Inventory WHERE VoucherID = ?"), id);
         }},
        {"service line", "ServiceHead", "ServiceHeadID", "ServiceHeadName",
         "ON1 = (SELECT AccountID FROM Account WHERE AccountName = 'Consultation Income'), Price = 100",
         [this](const RowPick& p) {
             const qint64 id = consult({{p.id, p.name, 0}}, {});
             return stored(QStringLiteral("SELECT ItemId FROM \"Transaction\" WHERE VoucherID = ?"), id);
         }},
    });
}
