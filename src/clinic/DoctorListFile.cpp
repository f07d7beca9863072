#include "clinic/DoctorListFile.h"

#include "books/CellFigures.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesExport.h"
#include "platform/Numbers.h"
#include "platform/SheetReader.h"
#include "platform/TextLength.h"

#include <algorithm>

namespace vantrel {

namespace {

constexpr int kFirstRow = 3;  // sheet row 4

} // namespace

void exportDoctorList(const std::vector<DoctorRow>& doctors, const QString& companyName, const QString& path) {
    std::vector<SheetColumn> columns{{QStringLiteral("Sr. No."), SheetCellKind::Number, QString()}};
    for (const char* h : {"Name", "Degree", "Address 1.", "Address 2.", "City", "Email", "Contact No", "Comission Percentage"})
        columns.push_back({QLatin1String(h), SheetCellKind::Text, QString()});
    std::vector<QVariantList> rows;
    for (const DoctorRow& d : doctors)
        rows.push_back({int(rows.size()) + 1, d.name, d.degree, d.address, d.address2, d.city, d.email, d.contactNo,
                        numberText(d.commission)});
    SheetStyle style;
    style.headerFill = QColor(255, 255, 192);
    style.widths = {{1, 11}};
    writeSheet(path, columns, rows, {companyName, QStringLiteral("DOCTOR LIST"), 17}, style);
}

int usedSheetRows(const QString& path) { return readFirstSheet(path).lastRow() + 1; }

DoctorImportResult importDoctorList(Database& db, const QString& path, int lastRow, const WorkProgress& progress) {
    const Sheet sheet = readFirstSheet(path);
    std::vector<DoctorEntry> good;
    DoctorImportResult result;
    QStringList seen;
    // Only rows that hold a cell are walked; the count typed may run far beyond the sheet's last row.
    const int last = std::max(lastRow, kFirstRow + 1);
    // Each row is checked, then each good one written: twice the rows at most.
    qint64 steps = 0, done = 0;
    for (int r = sheet.nextUsedRow(kFirstRow); r >= 0 && r < last; r = sheet.nextUsedRow(r + 1)) steps += 2;
    const auto step = [&] {
        if (progress) progress(int(done++ * 100 / std::max<qint64>(steps, 1)));
    };
    for (int r = sheet.nextUsedRow(kFirstRow); r >= 0 && r < last; r = sheet.nextUsedRow(r + 1)) {
        step();
        DoctorEntry e;
        QString* fields[] = {&e.name, &e.degree, &e.address, &e.address2, &e.city, &e.email, &e.contactNo, &e.commission};
        bool empty = true;
        for (int c = 0; c < 8; ++c) {
            *fields[c] = sheet.text(r, c + 1);
            if (!fields[c]->trimmed().isEmpty()) empty = false;
        }
        if (empty) continue;
        // The commission cell is one number, or empty (0); any other text ("12,5", "ten") refuses its
        // row rather than pay the doctor another rate.
        QString commissionRefused;
        try {
            e.commission = numberText(cellFigure(e.commission, QStringLiteral("Comm. %"), QStringLiteral("txtCommissionRate"), Figure::Rate));
        } catch (const Refused& refused) {
            commissionRefused = refused.text();
        }
        const QString where = QStringLiteral("Row %1: ").arg(r + 1);
        e.name = e.name.trimmed();
        if (e.name.isEmpty()) {
            result.refused << where + QStringLiteral("Doctor Name is empty");
        } else if (seen.contains(nameFold(e.name)) || masterNameTaken(db, doctorShape(), e.name)) {
            result.refused << where + QStringLiteral("Account already Exits: ") + e.name;
        } else if (visibleLength(e.name) > kMaxNameLength) {
            result.refused << where + QStringLiteral("Doctor Name is too long");
        } else if (!commissionRefused.isEmpty()) {
            result.refused << where + commissionRefused;
        } else {
            seen << nameFold(e.name);
            good.push_back(e);
        }
    }
    if (good.empty() && result.refused.isEmpty()) throw AppError(1004, QStringLiteral("The sheet has no doctors to import."));
    // Refused rows are not written: what is left of the share goes to those that are.
    steps = done + qint64(good.size());
    Transaction tx(db);
    // Unlike the doctor master, the import leaves the side and the tag to the table.
    for (const DoctorEntry& e : good) {
        step();
        saveDoctor(db, HeldRow(), e, NewDoctorColumns::TableDefaults);
    }
    tx.commit();
    if (progress) progress(100);
    result.imported = int(good.size());
    return result;
}

} // namespace vantrel
