#pragma once
// One of each document a desk saves, filled as its screen fills it, for tests whose tables go over
// every document kind: the settlement fixture's patient and masters, and a "General" series.
#include "SettlementFixture.h"
#include "../opd/OpdFixture.h"

#include "accounts/QuickEntry.h"
#include "clinic/Series.h"
#include "opd/ConsultationWriter.h"
#include "opd/OpdBill.h"

class EveryDocumentFixture : public SettlementFixture {
protected:
    void SetUp() override {
        using namespace vantrel;
        SettlementFixture::SetUp();
        saveSeries(db(), HeldRow(), SeriesEntry{QStringLiteral("General"), vantrel::RowPick{0, QStringLiteral("IPD Income")}, QStringLiteral("200"), true, true});
    }

    // A cash receipt of 500 from `party`, numbered 1.
    static vantrel::QuickEntryInput quickReceipt(const QString& party) {
        vantrel::QuickEntryInput in;
        in.kind = vantrel::QuickReceiptKind;
        in.date = QDate(2025, 6, 6);
        in.vchNo = QStringLiteral("1");
        in.cashName = QStringLiteral("Cash");
        in.partyName = party;
        in.amount = QStringLiteral("500");
        return in;
    }
    // Patient 1's dressing of 200, paid in cash, entered by `by`.
    static vantrel::Consultation consultation(const vantrel::LoginUser& by) {
        vantrel::Consultation c;
        c.takeNumber = true;
        c.date = QDate(2025, 6, 6);
        c.patientId = 1;
        c.patientIdText = QStringLiteral("P-1");
        c.charges.services = {{0, QStringLiteral("Dressing"), 200}};
        c.charges.split.cash = 200;
        c.user = by;
        return c;
    }
    // Ravi Kumar's OPD visit to Dr Rao (a visit as a desk fills it), numbered at the save.
    static vantrel::OpdVisit opdVisit() {
        vantrel::OpdVisit v = visitAsADeskFillsIt(QStringLiteral("Ravi Kumar"));
        v.doctorName = QStringLiteral("Dr Rao");
        return v;
    }
    // Asha Devi's dressing of 200 by Dr Rao, paid in cash.
    vantrel::OpdBillInput opdBill() const {
        vantrel::OpdBillInput b;
        b.date = QDate(2025, 6, 6);
        b.series = vantrel::RowPick{0, QStringLiteral("General")};
        b.patientName = QStringLiteral("Asha Devi");
        b.doctorName = QStringLiteral("Dr Rao");
        b.paymentMode = QStringLiteral("Cash");
        b.lines = {line(QStringLiteral("Dressing"), 1, 200)};
        return b;
    }
    // A new admission (package 2000, advance 500) under `regdNo` and `name`.
    vantrel::AdmissionEntry admission(int regdNo, const QString& name) {
        vantrel::AdmissionEntry e = entry(2000, 500);
        e.regdNoText = QString::number(regdNo);
        e.name = name;
        e.bed = vantrel::RowPick{0, QStringLiteral("B-2")};
        return e;
    }
    // A patient of his own (package 1000, no advance), admitted by the SUPER USER: his account name.
    QString admitted(int regdNo, const QString& name) {
        vantrel::AdmissionEntry e = entry(1000, 0);
        e.regdNoText = QString::number(regdNo);
        e.name = name;
        e.bed = vantrel::RowPick{0, QStringLiteral("B-2")};
        saveAdmission(db(), e, user());
        return vantrel::admissionAccountName(e.regdNoText, e.name);
    }
    // The discharge of such a patient: his 1000 settled in cash.
    static vantrel::DischargeInput settling(const QString& patientName) {
        vantrel::DischargeInput in;
        in.date = QDate(2025, 6, 9);
        in.time = QStringLiteral("11:30:00");
        in.slipNo = QStringLiteral("1");
        in.patientName = patientName;
        in.debit = in.balance = in.net = 1000;
        in.pay.cash = in.receipt = 1000;
        return in;
    }
};
