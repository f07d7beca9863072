// What the print bill window sends comes from the document printed: its number, date and amount,
// its voucher and its patient's stored mobile, for every kind of document and for one patient after
// another; a list's print leaves nothing of the document before.
#include "EveryDocumentFixture.h"
#include "IpdScreenFixture.h"

#include "ipd/Discharge.h"
#include "opd/OpdVisit.h"
#include "printing/BillSending.h"
#include "printing/BillValues.h"
#include "printing/frmPrintBill.h"

#include <QLineEdit>

#include <functional>

using namespace vantrel;

namespace {

// One document saved for a patient, and what its messages must carry.
struct PrintedBill {
    // Zero until a case has saved its document; the window must show this same id.
    qint64 voucherId = 0;
    // These are texts as the message shows them, not raw values: the date as day-month-year and
    // the amount with two decimals, so a fee of 350.5 is expected as 350.50.
    QString number, date, amount, mobile;
};

// Pairs a kind of document with the function that saves one. The design name is used both to look
// the stored bill up and to check the document type set by the print, so it must match the
// program's spelling exactly.
struct BillKindCase {
    const char* design;
    std::function<PrintedBill(int patient)> save;  // patient 0 or 1
};

// Gives the cases a window to print in and one database for all kinds of document. Documents pile
// up there from case to case, so a print that picked up another document's values would show.
class PrintBillValuesTest : public IpdScreenFixture<EveryDocumentFixture> {
protected:
    // An OPD visit of a patient of his own, with his mobile: what the visit saved.
    SavedVisit visitOf(const QString& name, const QString& mobile, const QString& fee) {
        OpdVisit v = visitAsADeskFillsIt(name, fee);
        v.doctorName = QStringLiteral("Dr Rao");
        v.mobile = mobile;
        return saveOpdVisit(db(), v, user());
    }
    std::vector<BillKindCase> kinds();
};

// Indexed by patient together with the names below: entry 0 of both belongs to the first patient,
// entry 1 to the second.
const QString kBillMobile[] = {QStringLiteral("9811100001"), QStringLiteral("9822200002")};
const QString kBillPatient[] = {QStringLiteral("Asha Verma"), QStringLiteral("Ravi Kumar")};

// Nothing is saved while the list is built; each document is made when its save function is
// called. The functions hold this, so they may only be called while the test object lives.
std::vector<BillKindCase> PrintBillValuesTest::kinds() {
    return {
        {"OPD",
         [this](int p) {
             // The two fees differ, so an amount left over from the first patient is noticed in
             // the second print.
             const SavedVisit s = visitOf(kBillPatient[p], kBillMobile[p], p == 0 ? QStringLiteral("200") : QStringLiteral("350.5"));
             return PrintedBill{s.voucherId, QString::number(s.vchNo), QStringLiteral("01-06-2025"), p == 0 ? QStringLiteral("200.00") : QStringLiteral("350.50"),
                            kBillMobile[p]};
         }},
        {"Patient Entry",
         [this](int p) {
             // The visit's fee of 100 differs from both consultation amounts, 450.5 and 120, so a
             // print that took the visit's amount would fail.
             const SavedVisit s = visitOf(kBillPatient[p], kBillMobile[p], QStringLiteral("100"));
             Consultation c = consultation(user());
             c.visitId = s.voucherId;
             c.patientId = s.patientId;
             c.patientIdText = s.patientId1;
             c.charges.services = {{0, QStringLiteral("Dressing"), p == 0 ? 450.5 : 120}};
             // The cash equals the one service charged, so the consultation is paid in full.
             c.charges.split.cash = p == 0 ? 450.5 : 120;
             const qint64 id = saveConsultation(db(), c);
             // The save returns only the id, so the voucher number is read back from the stored
             // consultation.
             return PrintedBill{id, QString::number(loadConsultation(db(), id)->c.vchNo), QStringLiteral("06-06-2025"),
                            p == 0 ? QStringLiteral("450.50") : QStringLiteral("120.00"), kBillMobile[p]};
         }},
        {"OPD Billing",
         [this](int p) {
             // The visit is saved first because it stores the patient's mobile; the bill below is
             // given none and is tied to the patient by his id.
             const SavedVisit s = visitOf(kBillPatient[p], kBillMobile[p], QStringLiteral("100"));
             OpdBillInput b = opdBill();
             b.patientName = kBillPatient[p];
             b.patientId = s.patientId1;
             // The quantity is p + 1 at a rate of 200: one dressing makes 200.00 for the first
             // patient, two make 400.00 for the second.
             b.lines = {line(QStringLiteral("Dressing"), p + 1, 200)};
             const SavedOpdBill saved = saveOpdBill(db(), b, user());
             // The bill number printed, else its voucher number.
             return PrintedBill{saved.voucherId, saved.billNo.isEmpty() ? QString::number(saved.vchNo) : saved.billNo, QStringLiteral("06-06-2025"), p == 0 ? QStringLiteral("200.00") : QStringLiteral("400.00"),
                            kBillMobile[p]};
         }},
        {"Patient Admission",
         [this](int p) {
             AdmissionEntry e = admission(700 + p, kBillPatient[p]);
             e.mobile = kBillMobile[p];
             e.amount = e.net = p == 0 ? 2000 : 3000;
             // Worked out after net is set, as it is taken from it; the advance is the one the
             // helper filled in.
             e.balance = e.net - e.advance;
             const AdmissionIds ids = saveAdmission(db(), e, user());
             return PrintedBill{ids.voucherId, ids.regdNoText, QStringLiteral("05-06-2025"), p == 0 ? QStringLiteral("2000.00") : QStringLiteral("3000.00"),
                            kBillMobile[p]};
         }},
        {"Discharge Entry",
         [this](int p) {
             AdmissionEntry e = entry(1000, 0);
             // Starts at 720 to keep clear of 700 and 701, which the admission case has already
             // used in this database.
             e.regdNoText = QString::number(720 + p);
             e.name = kBillPatient[p];
             // Both patients get this bed in turn: the first one's discharge is saved before the
             // second is admitted.
             e.bed = RowPick{0, QStringLiteral("B-2")};
             e.mobile = kBillMobile[p];
             saveAdmission(db(), e, user());
             // The discharge finds its patient by the account name, which is made from the
             // registration number and the name, so both must be those just admitted.
             DischargeInput in = settling(admissionAccountName(e.regdNoText, e.name));
             in.slipNo = QStringLiteral("D-%1").arg(p + 1);
             const qint64 id = saveDischarge(db(), in, user()).voucherId;
             return PrintedBill{id, in.slipNo, QStringLiteral("09-06-2025"), QStringLiteral("1000.00"), kBillMobile[p]};
         }},
    };
}

TEST_F(PrintBillValuesTest, EachPrintCarriesItsOwnDocumentOnePatientAfterAnother) {
    for (const BillKindCase& k : kinds()) {
        SCOPED_TRACE(k.design);
        // Both patients are printed before the next kind, so the second print follows one of the
        // same kind with other values.
        for (int p = 0; p < 2; ++p) {
            SCOPED_TRACE(p);
            const PrintedBill doc = k.save(p);
            showPrintBill(storedBill(db(), QString::fromLatin1(k.design), doc.voucherId));
            auto* w = Screens::find<frmPrintBill>();
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->txtMobile->text(), doc.mobile);
            EXPECT_EQ(w->txtVoucherID->text(), QString::number(doc.voucherId));
            EXPECT_EQ(PrintDocumentType, QString::fromLatin1(k.design));
            const BillToSend& b = w->bill();
            EXPECT_EQ(b.billNo, doc.number);
            EXPECT_EQ(b.billDate, doc.date);
            EXPECT_EQ(b.amount, doc.amount);
            EXPECT_EQ(billSmsText(b.billNo, b.billDate, b.amount, QStringLiteral("https://s.example/x"), QStringLiteral("Sunrise Clinic"), {})
                          .section(QStringLiteral(" Download"), 0, 0),
                      QStringLiteral("Bill No. %1 Dated : %2 Amount = %3").arg(doc.number, doc.date, doc.amount));
            // The desk types another number for this patient; the next print brings its own.
            w->txtMobile->setText(QStringLiteral("9999999999"));
        }
    }
    // A list's print is no one document: nothing of the last patient's stays.
    showPrintBill({.kind = QStringLiteral("Discharge Register")});
    // The last print left 9999999999 typed in the mobile box, so an empty box here means the
    // window was really cleared.
    auto* w = Screens::find<frmPrintBill>();
    EXPECT_EQ(w->txtMobile->text(), QString());
    EXPECT_EQ(w->txtVoucherID->text(), QString());
    EXPECT_EQ(w->bill().billNo, QString());
    EXPECT_EQ(w->bill().amount, QString());
}

} // namespace
