/*
 * Turns an OPD visit into the row its printed slip is made from, gets the slip out, and stages the
 * lines of the OPD register. A slip is staged before it is put out: direct print and preview are
 * given only the report file and rely on what Printing holds, while the design chooser loads the
 * visit by its id. The print choice is read beforehand by opdSlipChoice and handed to the output
 * functions.
 */
#include "opd/OpdVisitSlip.h"

#include "clinic/Doctors.h"
#include "common/Dialogs.h"
#include "common/Screens.h"
#include "platform/Dates.h"
#include "platform/Log.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "printing/AmountInWords.h"
#include "printing/BillValues.h"
#include "printing/Designs.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "printing/frmPrintBill.h"
#include "users/Rights.h"


#include <algorithm>

namespace vantrel {

QVariantMap opdSlipRow(Database& companyDb, const OpdVisit& v, const QString& userName) {
    const QVariantMap company = readCompanyRow(companyDb);
    // A slip without its clinic is not printed as if it had one.
    if (company.isEmpty()) throw DbError(3021, QStringLiteral("No current record."));
    // The company header is the base of the row; a later insert under the same key replaces its
    // value.
    QVariantMap row = companyHeader(company);
    row.insert(QStringLiteral("C9"), company.value(QStringLiteral("DlNo1")).toString());
    row.insert(QStringLiteral("C10"), company.value(QStringLiteral("DlNo2")).toString());
    // Both amounts are rounded once here, so the texts (T17, T18, T50) and the numbers (N2, N5)
    // come from the same values.
    const double fee = money::round(Val(v.fee));
    const double discount = money::round(Val(v.discount));
    const QList<std::pair<const char*, QString>> texts = {
        {"T1", v.patientName}, {"T2", v.title}, {"T3", v.guardianTitle}, {"T4", v.fatherName}, {"T5", v.address}, {"T6", v.city},
        {"T7", v.mobile}, {"T8", v.age}, {"T9", v.ageUnit}, {"T10", v.gender}, {"T11", v.marital},
        {"T12", v.patientNoText}, {"T13", v.doctorName}, {"T14", v.patientType}, {"T15", v.refBy}, {"OM1", v.remarks},
        {"T16", typedDate(v.dob)}, {"T17", numberText(fee)}, {"T18", numberText(fee)}, {"T50", numberText(discount)},
        {"T19", v.paymentMode}, {"T30", v.bloodGroup}, {"T31", v.vchNo}, {"T32", v.opdNo}, {"T37", typedDate(v.date)},
        {"T38", typedDate(v.nextVisitDate)}, {"T36", v.patientId1}, {"T61", userName}, {"OT3", v.bloodPressure}, {"OT4", v.pulse},
        {"OT5", v.temperature}, {"OT6", v.weight}, {"OT7", v.oxygen}, {"OT8", v.department}};
    for (const auto& [column, text] : texts) row.insert(QLatin1String(column), text);
    // Fills T20 to T29; a visit with fewer entries leaves the rest empty. The count must stay at
    // ten, since T30 already holds the blood group.
    for (int i = 0; i < 10; ++i) row.insert(QStringLiteral("T%1").arg(20 + i), v.additional.value(i));
    row.insert(QStringLiteral("N2"), fee);
    // Rounded again because the difference of two rounded doubles can carry a tiny binary
    // remainder. A fee of 500 with a discount of 50 gives 450.
    row.insert(QStringLiteral("N5"), money::round(fee - discount));
    // The words are those of the fee before discount; for a zero fee no words are inserted.
    if (fee > 0) row.insert(QStringLiteral("M7"), AmountInWords(fee));
    // The doctor's degree and telephone, from the account the screen's doctor id names.
    Recordset doctor = companyDb.query(QStringLiteral("SELECT OM1, phone FROM Account WHERE AccountID = ?"), {v.doctor.id});
    // Both stay empty when no account has the doctor's id, and are inserted all the same.
    QString degree, phone;
    if (doctor.next()) {
        degree = doctor.text(0);
        phone = doctor.text(1);
    }
    row.insert(QStringLiteral("T34"), degree);
    row.insert(QStringLiteral("T35"), phone);
    return row;
}

void stageOpdSlip(Database& registerDb, const QVariantMap& row) { stagePrintingRows(registerDb, {row}); }

void stageOpdSlip(Database& companyDb, Database& registerDb, const OpdVisit& shown, const QString& userName) {
    try {
        // The row is built before anything is staged, so a failure in opdSlipRow would leave an
        // earlier slip in Printing; the handler below therefore empties it.
        stageOpdSlip(registerDb, opdSlipRow(companyDb, shown, userName));
    } catch (...) {
        // Printing was emptied first: the slip output that follows never prints an earlier slip.
        try {
            stagePrintingRows(registerDb, {});
        } catch (const std::exception&) {
            // Only logged, so that the caller hears the first failure and not this one.
            logCaught(QStringLiteral("OPD slip: emptying Printing"));
        }
        // The inner handler has ended here, so this passes on the original exception.
        throw;
    }
}

QString opdSlipFile() { return programFile(kOpdSlipReport); }

SlipChoice opdSlipChoice(Database& companyDb, Database& registerDb) {
    SlipChoice c;
    c.askForBillPrinting = companyDb.scalar(QStringLiteral("SELECT AskForBillPrinting FROM Options LIMIT 1")).toString();
    // The open check comes first, so a closed register database is not asked for designs and
    // counts as having none.
    c.designFound = registerDb.isOpen() && !designsOfKind(registerDb, QStringLiteral("OPD")).empty();
    return c;
}

// The right is checked before any output. Every choice but the exact "Ask then Preview" prints at
// once, even "Dont Print" or an empty one; offerOpdSlip is what stops those two after a save.
void runOpdSlipOutput(Database& companyDb, const LoginUser& by, const SlipChoice& choice, qint64 voucherId) {
    requireRight(companyDb, RightArea::Sales, by, RightAction::Print, QStringLiteral("print OPD slips"));
    if (choice.askForBillPrinting != QLatin1String("Ask then Preview")) {
        printReportNow(opdSlipFile());
    } else if (choice.designFound) {
        showPrintBill(storedBill(companyDb, QStringLiteral("OPD"), voucherId));
    } else {
        previewReport(opdSlipFile(), frmPrint1::ZoomDefault);
    }
}

bool offerOpdSlip(Database& companyDb, const LoginUser& by, const SlipChoice& choice, qint64 voucherId) {
    // Returns before the question, so the desk is not asked at all.
    if (choice.askForBillPrinting.isEmpty() || choice.askForBillPrinting == QLatin1String("Dont Print")) return false;
    if (askQuestion(QMessageBox::Question, QStringLiteral("Receipt Preview"), QStringLiteral("Do you want to Print")) != QMessageBox::Yes)
        return false;
    runOpdSlipOutput(companyDb, by, choice, voucherId);
    return true;
}

int stageOpdRegister(Database& companyDb, Database& registerDb, const std::vector<OpdVisitRegisterLine>& lines, const QDate& from,
                     const QDate& to) {
    // Unlike the slip, the register goes on without a company row: C1 and C2 are then empty.
    const QVariantMap company = readCompanyRow(companyDb);
    // The company and the period are staged once for the whole print.
    const QVariantMap header{{QStringLiteral("C1"), company.value(QStringLiteral("CompanyName")).toString()},
                             {QStringLiteral("C2"), company.value(QStringLiteral("address")).toString()},
                             {QStringLiteral("T16"), QStringLiteral("From : ") + typedDate(from) + QStringLiteral(" To ") + typedDate(to)}};
    // Each listed visit's city and mobile, by its id alone (whatever its date or kind now), read a few
    // hundred ids at a time as the lines reach them: the engine takes at most 999 parameters a
    // statement, and a long register reads them within its staging's wait.
    QHash<qint64, std::pair<QString, QString>> contact;
    constexpr size_t kIdsARead = 500;
    stagePrintingRows(registerDb, header, lines.size(), [&](size_t i) {
        // Relies on the lines being asked for in order from 0. With 1200 lines it reads at 0, 500
        // and 1000, the last time for 200 ids; contact holds the current block only.
        if (i % kIdsARead == 0) {
            contact.clear();
            QStringList marks;
            Params ids;
            for (size_t k = i; k < std::min(lines.size(), i + kIdsARead); ++k) {
                marks << QStringLiteral("?");
                ids.push_back(lines[k].voucherId);
            }
            Recordset rs = companyDb.query(
                QStringLiteral("SELECT VoucherID, city, ContactNo1 FROM Voucher WHERE VoucherID IN (%1)").arg(marks.join(QLatin1Char(','))), ids);
            while (rs.next()) contact.insert(rs.integer(0), {rs.text(1), rs.text(2)});
        }
        const OpdVisitRegisterLine& l = lines[i];
        QVariantMap r;
        r.insert(QStringLiteral("T1"), l.date);
        r.insert(QStringLiteral("T2"), l.vchNo);
        r.insert(QStringLiteral("T3"), l.series);
        r.insert(QStringLiteral("T4"), l.patientName);
        r.insert(QStringLiteral("T5"), l.address);
        r.insert(QStringLiteral("T6"), l.mobile);
        r.insert(QStringLiteral("T7"), l.genderAge);
        r.insert(QStringLiteral("T8"), l.refBy);
        r.insert(QStringLiteral("T9"), l.doctor);
        r.insert(QStringLiteral("N2"), l.amount.value());
        // A visit no longer in Voucher has no entry, so its line is staged without T10 and T11.
        if (const auto c = contact.constFind(l.voucherId); c != contact.constEnd()) {
            r.insert(QStringLiteral("T10"), c->first);
            r.insert(QStringLiteral("T11"), c->second);
        }
        r.insert(QStringLiteral("OM1"), l.remarks);
        r.insert(QStringLiteral("T12"), l.mode);
        // The serial number counts from 1.
        r.insert(QStringLiteral("N1"), static_cast<qint64>(i + 1));
        return r;
    });
    return static_cast<int>(lines.size());
}

} // namespace vantrel
