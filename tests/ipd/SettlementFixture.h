#pragma once
// An admitted patient ready for treatment bills and a discharge: the admission fixture's patient
// (package 15000 less nothing, advance 5000), service heads crediting two income accounts, a "+"
// and a "-" other charge, a card account the discharge's payment pickers offer, and the clinic's own row.
#include "IpdFixture.h"
#include "../opd/BillMakers.h"

#include "accounts/BillSundries.h"
#include "ipd/Discharge.h"
#include "ipd/Treatment.h"

class SettlementFixture : public IpdFixture, public BillMakers {
protected:
    // The bill makers, not the accounts fixture's ledger-line writer, answer to line().
    using BillMakers::line;

    void SetUp() override {
        using namespace vantrel;
        IpdFixture::SetUp();
        // The clinic's own row, whose header every slip and list prints.
        db().exec(QStringLiteral("INSERT INTO Company (CompanyName, city, TINNo) VALUES ('Sunrise Clinic', 'Pune', 'TIN-1')"));
        lab = incomeAccount(QStringLiteral("Lab Income"));
        saveServiceHead(db(), HeldRow(), QStringLiteral("Dressing"), vantrel::RowPick{0, QStringLiteral("IPD Income")}, QStringLiteral("200"));
        saveServiceHead(db(), HeldRow(), QStringLiteral("Lab Test"), vantrel::RowPick{0, QStringLiteral("Lab Income")}, QStringLiteral("350"));
        BillSundryEntry plus;
        plus.name = QStringLiteral("Room Rent");
        plus.account.name = QStringLiteral("Party Interest Received");
        saveBillSundry(db(), HeldRow(), plus);
        BillSundryEntry minus;
        minus.name = QStringLiteral("Concession");
        minus.account.name = QStringLiteral("Discount");
        minus.additive = false;
        saveBillSundry(db(), HeldRow(), minus);
        card = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
        account(card, QStringLiteral("Card Bank"), 28, 0, QStringLiteral("D"), 0);
        ids = saveAdmission(db(), entry(15000, 5000), user());
        patient = QStringLiteral("007 - Asha Devi");
    }

    vantrel::TreatmentBillInput bill(std::vector<vantrel::BillLine> lines, std::vector<vantrel::BillCharge> charges = {}) const {
        vantrel::TreatmentBillInput b;
        b.date = QDate(2025, 6, 6);
        b.patientName = patient;
        b.patientId = ids.accountId;
        b.lines = std::move(lines);
        b.charges = std::move(charges);
        return b;
    }
    // A settlement of the patient as the screen proposes it: the ledger balance and the running bill.
    vantrel::DischargeInput discharge(double discount, double cash, double card1 = 0) {
        using namespace vantrel;
        DischargeInput in;
        in.date = QDate(2025, 6, 9);
        in.time = QStringLiteral("11:30:00");
        in.slipNo = QStringLiteral("1");
        in.patientName = patient;
        in.patientId = ids.accountId;
        const PatientBalance b = patientBalance(db(), ids.accountId);
        in.debit = b.debit;
        in.credit = b.credit;
        in.balance = b.balance;
        in.discount = discount;
        in.pay.cash = cash;
        in.pay.card1 = card1;
        if (card1 > 0) in.pay.card1Account = vantrel::RowPick{0, QStringLiteral("Card Bank")};
        in.receipt = in.pay.total();
        in.net = b.balance - discount;
        in.finalBalance = in.net - in.receipt;
        in.lines = runningBill(db(), ids.accountId);
        return in;
    }
    // The voucher's ledger rows as "account DC amount | OT5", in the order written.
    QStringList ledger(qint64 voucherId) {
        QStringList out;
        vantrel::Recordset rs = db().query(QStringLiteral("SELECT AccountID, DC, Amount, OT5 FROM Ledger WHERE VoucherID = ? ORDER BY rowid"),
                                           {voucherId});
        while (rs.next())
            out << QStringLiteral("%1 %2 %3 | %4")
                       .arg(rs.text(QStringLiteral("AccountID")), rs.text(QStringLiteral("DC")), QString::number(rs.number(QStringLiteral("Amount"))),
                            rs.text(QStringLiteral("OT5")));
        return out;
    }
    QString status() { return text(QStringLiteral("SELECT Status FROM Account WHERE AccountID = ?"), {ids.accountId}); }
    qint64 rowsOf(const QString& table) { return count(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)); }

    vantrel::AdmissionIds ids;
    QString patient;
    qint64 lab = 0;
    qint64 card = 0;
};
