/*
 * Sets up the books that consultation tests start from and builds the records they work on. SetUp
 * writes the masters before each test in order of dependence: accounts before the service heads
 * that name them, the company before its medicines. A test then usually posts a pending visit with
 * visit(), passes the voucher id it returns to consultation(), changes the result as it needs and
 * saves it itself, since nothing here saves a consultation. The visit voucher's StockID links the
 * two, and stockOf() reads it back.
 */
#pragma once
// A company with what a consultation names: two income accounts, a bank and a wallet account, a
// debtor, services, medicines, and OPD visits written through the posting service.
#include "../clinic/ClinicFixture.h"
#include "Books.h"

#include "books/Posting.h"
#include "clinic/Medicines.h"
#include "clinic/ServiceHeads.h"
#include "opd/ConsultationWriter.h"

#include "QtPrint.h"

class ConsultationFixture : public ClinicFixture {
protected:
    // Account ids, 0 until SetUp has run; tests compare them with the accounts stored in the
    // ledger and on service lines.
    qint64 consultIncome = 0, labIncome = 0, bank = 0, wallet = 0, debtor = 0;

    void SetUp() override {
        using namespace vantrel;
        // Has to come first, as everything below writes through db().
        ClinicFixture::SetUp();
        consultIncome = incomeAccount(QStringLiteral("Consultation Income"));
        labIncome = incomeAccount(QStringLiteral("Lab Income"));
        // Each number is used by the account() call right after it, before the next one is asked
        // for; taking all three first could give the same number three times.
        bank = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
        // 12, 28 and 16 are the account groups from which the payment tests pick bank, card or
        // e-wallet, and credit accounts.
        account(bank, QStringLiteral("City Bank"), 12, 0, QStringLiteral("D"), 0);
        wallet = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
        account(wallet, QStringLiteral("Wallet Pay"), 28, 0, QStringLiteral("D"), 0);
        debtor = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
        account(debtor, QStringLiteral("Ravi Traders"), 16, 0, QStringLiteral("D"), 0);
        // A pick with id 0 carries only a name, so the income account of that name must already
        // exist.
        saveServiceHead(db(), HeldRow(), QStringLiteral("Consultation"), vantrel::RowPick{0, QStringLiteral("Consultation Income")}, QStringLiteral("100"));
        saveServiceHead(db(), HeldRow(), QStringLiteral("Dressing"), vantrel::RowPick{0, QStringLiteral("Consultation Income")}, QStringLiteral("30"));
        saveServiceHead(db(), HeldRow(), QStringLiteral("Blood Test"), vantrel::RowPick{0, QStringLiteral("Lab Income")}, QStringLiteral("50"));
        // The one head with no income account, at a price of 0.
        saveServiceHead(db(), HeldRow(), QStringLiteral("Free Advice"), {}, QStringLiteral("0"));
        saveItemCompany(db(), HeldRow(), QStringLiteral("Acme Pharma"));
        for (const char* name : {"Paracetamol 500", "Amoxicillin 250", "Cetirizine 10", "Pantoprazole 40", "Vitamin C"}) {
            MedicineEntry m;
            m.name = QString::fromLatin1(name);
            m.medicineType = QStringLiteral("Tablet");
            m.company = vantrel::RowPick{0, QStringLiteral("Acme Pharma")};
            m.saltName = QStringLiteral("Salt of ") + m.name;
            // One in the morning and one at night for five days makes a total of (1 + 1) x 5 = 10.
            m.morning = QStringLiteral("1");
            m.night = QStringLiteral("1");
            m.days = QStringLiteral("5");
            saveMedicine(db(), HeldRow(), m);
        }
    }

    // An OPD visit as the visit screen posts it: fee to the cash account, pending (StockID 0).
    qint64 visit(const QString& patient, qint64 opdNo, const QString& patientId = QStringLiteral("P-1"),
                 const QDate& date = QDate(2025, 6, 5)) {
        using namespace vantrel;
        VoucherDocument doc;
        doc.header = {QStringLiteral("OPD Entry"), opdNo, date, {}, {}, {}};
        // SupplierID 1 matches the PatientID inserted below and the patientId that consultation()
        // sets. StockID 0 marks the visit as pending until a saved consultation puts its own
        // voucher id there.
        doc.header.extra = {{QStringLiteral("PatientName"), patient}, {QStringLiteral("ON1"), opdNo},
                            {QStringLiteral("OT1"), QStringLiteral("Mr.")}, {QStringLiteral("FatherName"), QStringLiteral("Mohan")},
                            {QStringLiteral("city"), QStringLiteral("Pune")}, {QStringLiteral("Age"), QStringLiteral("34")},
                            {QStringLiteral("Gender"), QStringLiteral("Male")}, {QStringLiteral("DoctorName"), QStringLiteral("Dr. Rao")},
                            {QStringLiteral("PatientType"), QStringLiteral("New")}, {QStringLiteral("OT3"), QStringLiteral("120/80")}, {QStringLiteral("SupplierID"), 1},
                            {QStringLiteral("SupplierName"), patientId}, {QStringLiteral("StockID"), 0}};
        // Debit and credit must stay equal for the books to balance; the 200 is the visit's own
        // fee, apart from what a consultation charges.
        doc.lines.push_back(PostingLine::debit(1, 200));
        doc.lines.push_back(PostingLine::credit(consultIncome, 200));
        // The visit screen registers the patient with his first visit.
        db().exec(QStringLiteral("INSERT INTO Patient (PatientID, PatientID1, PatientName, FName, City, Age, Gender)"
                                 " SELECT 1, ?, ?, 'Mohan', 'Pune', '34', 'Male' WHERE NOT EXISTS (SELECT 1 FROM Patient WHERE PatientID1 = ?)"),
                  {patientId, patient, patientId});
        // The insert above adds nothing when the patient id is already registered, so later visits
        // under P-1 keep the first visit's patient name in the master.
        return postVoucher(db(), doc);
    }

    // 0 while the visit is pending, otherwise the voucher id of the consultation that took it.
    qint64 stockOf(qint64 voucherId) {
        return count(QStringLiteral("SELECT StockID FROM Voucher WHERE VoucherID = ?"), {voucherId});
    }

    // A consultation of patient P-1 with the given services and split, no prescription.
    vantrel::Consultation consultation(qint64 visitId, std::vector<vantrel::ServiceLine> services = {},
                                       vantrel::PaymentSplit split = {}, double discount = 0) {
        vantrel::Consultation c;
        // Fixed, so a test that saves several consultations sets its own number on each.
        c.vchNo = 1;
        c.date = QDate(2025, 6, 5);
        c.visitId = visitId;
        // Fixed text that names Asha whichever visit is passed; visitId is what identifies the
        // visit.
        c.visitLine = QStringLiteral("1 ( Vch No 1 Dt : 05-06) Asha");
        c.patientId = 1;
        c.patientIdText = QStringLiteral("P-1");
        c.history = {QStringLiteral("Fever 3 days"), {}, {}, {}, {}, QStringLiteral("Viral fever")};
        c.charges.services = std::move(services);
        c.charges.discount = discount;
        // Taken as given, with no check against the services less the discount: services of 80 and
        // 100 need a split of 180 from the caller.
        c.charges.split = std::move(split);
        return c;
    }
};
