/*
 * Turns a finished OPD year into one with consultations: the OPD file is copied, opened with the
 * OPD key, filled and renamed into place. Masters are saved first, then the visits are read back
 * and taken up in order. The position of a visit alone decides its medicines, services and way of
 * paying, so the same OPD year gives the same choices.
 */
#include "ConsultationYear.h"

#include "OpdYear.h"
#include "clinic/Medicines.h"
#include "clinic/ServiceHeads.h"
#include "opd/ConsultationWriter.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vantrel::bench {

namespace {

// Raise whenever the rows written here change, so a stale file is not reused.
constexpr int FixtureVersion = 1;

} // namespace

// Needs the rows of writeOpdYear: the OPD Income and City Bank accounts named here are inserted
// there.
void writeConsultations(Database& db) {
    saveServiceHead(db, HeldRow(), QStringLiteral("Consultation"), RowPick{0, QStringLiteral("OPD Income")}, QStringLiteral("300"));
    saveServiceHead(db, HeldRow(), QStringLiteral("Dressing"), RowPick{0, QStringLiteral("OPD Income")}, QStringLiteral("100"));
    saveItemCompany(db, HeldRow(), QStringLiteral("Acme Pharma"));
    for (int m = 0; m < 20; ++m) {
        MedicineEntry e;
        e.name = QStringLiteral("Medicine %1").arg(m);
        e.medicineType = QStringLiteral("Tablet");
        e.company = RowPick{0, QStringLiteral("Acme Pharma")};
        saveMedicine(db, HeldRow(), e);
    }
    // Read in full before the first consultation is written, so the loop never walks a query over
    // rows it is adding to.
    std::vector<std::pair<qint64, QDate>> visits;
    Recordset rs = db.query(QStringLiteral("SELECT VoucherID, EntryDate FROM Voucher WHERE TransactionType = 'OPD Entry' ORDER BY VoucherID"));
    while (rs.next()) visits.emplace_back(rs.integer(QStringLiteral("VoucherID")), rs.date(QStringLiteral("EntryDate")));
    Transaction t(db);
    // Counts only the visits taken up, so a skipped one leaves no gap: k = 3 gets number 4, k = 5
    // gets number 5.
    qint64 no = 0;
    for (size_t k = 0; k < visits.size(); ++k) {
        if (k % 5 == 4) continue;  // still waiting for the doctor
        Consultation c;
        c.vchNo = ++no;
        c.date = visits[k].second;
        c.visitId = visits[k].first;
        c.patientIdText = QStringLiteral("P-%1").arg(k % 20000);
        c.history = {QStringLiteral("Fever"), {}, {}, {}, {}, QStringLiteral("Viral")};
        for (int m = 0; m < 3; ++m) {
            PrescriptionLine l;
            // Wraps round the 20 medicines saved above: k = 18 prescribes 18, 19 and 0.
            l.medicine = QStringLiteral("Medicine %1").arg((k + m) % 20);
            l.morning = 1;
            l.night = 1;
            l.days = 5;
            // One in the morning and one at night for 5 days: 2 * 5 = 10.
            l.total = 10;
            c.prescription.push_back(l);
        }
        c.charges.services = {{0, QStringLiteral("Consultation"), 300}};
        if (k % 3 == 0) c.charges.services.push_back({0, QStringLiteral("Dressing"), 100});
        // Kept equal to the services charged, 300 plus 100 with a dressing, and paid whole by one
        // means: k = 3 pays 400 in cash, k = 8 pays 300 through the bank.
        const double total = k % 3 == 0 ? 400 : 300;
        if (k % 4 == 0) {
            c.charges.split.cheque = total;
            c.charges.split.bankAccount = RowPick{0, QStringLiteral("City Bank")};
        } else {
            c.charges.split.cash = total;
        }
        saveConsultation(db, c);
    }
    t.commit();
    db.execScript(QStringLiteral("ANALYZE"));
}

QString consultationYearFile() {
    const QString opd = opdYearFile();
    // Named after the OPD year it grows from, so a new OPD year is never paired with a stale copy.
    const QString file = QFileInfo(opd).dir().filePath(QStringLiteral("consultation-year-v%1-%2").arg(FixtureVersion).arg(QFileInfo(opd).fileName()));
    if (QFile::exists(file)) return file;
    const QString building = file + QStringLiteral(".part");
    // A stopped run may have left this file, and QFile::copy does not overwrite.
    QFile::remove(building);
    QFile::copy(opd, building);
    {
        Database db = Database::open(building, opdYearKey());
        writeConsultations(db);
        db.close();
    }
    QFile::rename(building, file);
    return file;
}

} // namespace vantrel::bench
