/*
 * Gives OPD tests a company whose masters are already saved, a ready bill to post, and text
 * readings of what a save wrote. SetUp stores the series, service heads, doctors and charges
 * through the program's own save functions. bill() refers to those rows by name, so a name changed
 * in one place has to change in the other. After a save, rows() and ledger() turn one voucher's
 * rows into a string a test can compare whole, and written() counts rows across several tables.
 */
#pragma once
// A company with what an OPD bill needs: a series crediting "OPD Fees", two service heads, two
// doctors, a "+" and a "-" other charge, and "Cash" (account 1) as the payment mode.
#include "../clinic/ClinicFixture.h"
#include "BillMakers.h"

#include "accounts/BillSundries.h"
#include "clinic/Doctors.h"
#include "clinic/Series.h"
#include "clinic/ServiceHeads.h"
#include "opd/OpdBill.h"
#include "users/Rights.h"

class OpdBillFixture : public ClinicFixture, public BillMakers {
protected:
    // The bill makers, not the accounts fixture's ledger-line writer, answer to line().
    using BillMakers::line;

    void SetUp() override {
        using namespace vantrel;
        // The base set-up runs first because the saves below write through db().
        ClinicFixture::SetUp();
        seriesId = saveSeries(db(), HeldRow(), SeriesEntry{QStringLiteral("General"), vantrel::RowPick{0, QStringLiteral("OPD Fees")}, QStringLiteral("100"), true, true});
        saveServiceHead(db(), HeldRow(), QStringLiteral("Consultation"), vantrel::RowPick{0, QStringLiteral("OPD Fees")}, QStringLiteral("500"));
        saveServiceHead(db(), HeldRow(), QStringLiteral("Dressing"), vantrel::RowPick{0, QStringLiteral("OPD Fees")}, QStringLiteral("150.5"));
        rao = saveDoctor(db(), HeldRow(), DoctorEntry{QStringLiteral("Dr. Rao"), {}, {}, {}, {}, {}, {}, QStringLiteral("10")});
        sen = saveDoctor(db(), HeldRow(), DoctorEntry{QStringLiteral("Dr. Sen"), {}, {}, {}, {}, {}, {}, QStringLiteral("20")});
        BillSundryEntry plus;
        plus.name = QStringLiteral("Service Charge");
        plus.account.name = QStringLiteral("Party Interest Received");
        plusId = saveBillSundry(db(), HeldRow(), plus);
        BillSundryEntry minus;
        minus.name = QStringLiteral("Rebate");
        minus.account.name = QStringLiteral("Discount");
        // The sign is the one setting that tells the two charges apart in kind: plus keeps the
        // default. A bill with 100 of "Service Charge" and 30 of "Rebate" therefore carries
        // charges of 100 - 30 = 70.
        minus.additive = false;
        minusId = saveBillSundry(db(), HeldRow(), minus);
    }

    // Returns a new value on each call, so a test can change its copy before saving it. The single
    // line is 2 x 500 = 1000, less 10 % (100), which leaves 900.
    static vantrel::OpdBillInput bill() {
        vantrel::OpdBillInput b;
        b.date = QDate(2025, 6, 1);
        b.series = vantrel::RowPick{0, QStringLiteral("General")};
        b.patientId = QStringLiteral("P-1");
        b.patientName = QStringLiteral("Asha Devi");
        b.guardian = QStringLiteral("Ram");
        b.address = QStringLiteral("Pune");
        b.age = QStringLiteral("34");
        b.gender = QStringLiteral("Female");
        b.doctorName = QStringLiteral("Dr. Rao");
        b.paymentMode = QStringLiteral("Cash");
        b.lines.push_back(line(QStringLiteral("Consultation"), 2, 500, 10));
        return b;
    }
    static vantrel::LoginUser user() { return {QStringLiteral("admin"), QStringLiteral("1"), vantrel::SuperUserPosition}; }

    // Rows of a table for one voucher, every column but rowid, in written order.
    QString rows(const QString& table, qint64 voucherId, const QString& columns = QStringLiteral("*")) {
        QStringList out;
        // The table and column names become part of the SQL text, while the voucher id is bound as
        // a parameter.
        vantrel::Recordset rs = db().query(QStringLiteral("SELECT %1 FROM %2 WHERE VoucherID = ? ORDER BY rowid").arg(columns, table), {voucherId});
        while (rs.next()) {
            QStringList cells;
            // A save stamps its Voucher row anew (HeldRows): the stamp is no content.
            for (int i = 0; i < rs.columnCount(); ++i)
                if (rs.columnName(i) != QLatin1String("RowStamp")) cells << rs.value(i).toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char('\n'));
    }
    // Puts a voucher's postings on one line in the order they were written. A cash bill of 900
    // reads like "1 D 900 900 ravi kumar [Vch : 1]; 3 C 900 -900 Cash [Vch : 1]": Amount has no
    // sign, Amount1 is negative on the credit side.
    QString ledger(qint64 voucherId) {
        QStringList out;
        vantrel::Recordset rs = db().query(QStringLiteral("SELECT AccountID, DC, Amount, Amount1, OT5, ShortNarration FROM Ledger"
                                                          " WHERE VoucherID = ? ORDER BY rowid"),
                                           {voucherId});
        while (rs.next())
            out << QStringLiteral("%1 %2 %3 %4 %5 [%6]")
                       .arg(rs.text(QStringLiteral("AccountID")), rs.text(QStringLiteral("DC")), rs.text(QStringLiteral("Amount")),
                            rs.text(QStringLiteral("Amount1")), rs.text(QStringLiteral("OT5")), rs.text(QStringLiteral("ShortNarration")));
        return out.join(QStringLiteral("; "));
    }
    // Adds up the row counts of five tables, so an equal sum before and after a call shows that no
    // rows were added on balance. A row changed in place does not move it.
    qint64 written() {
        return count(QStringLiteral("SELECT (SELECT COUNT(*) FROM Voucher) + (SELECT COUNT(*) FROM Ledger) + (SELECT COUNT(*) FROM Inventory)"
                                    " + (SELECT COUNT(*) FROM BillSundryTransaction) + (SELECT COUNT(*) FROM TimeLine)"));
    }

    // Ids of the rows saved by SetUp, 0 until it has run.
    qint64 seriesId = 0;
    qint64 rao = 0;
    qint64 sen = 0;
    qint64 plusId = 0;
    qint64 minusId = 0;
};
