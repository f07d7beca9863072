#include "clinic/DoctorListFile.h"

#include "common/SharedRoutines.h"
#include "common/Workbook.h"
#include "platform/Numbers.h"
#include "platform/SheetReader.h"
#include "platform/TextLength.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace vantrel {

namespace {

constexpr int kFirstRow = 3;  // sheet row 4

void text(lxw_worksheet* sheet, int row, int column, const QString& value, lxw_format* format = nullptr) {
    const QByteArray v = value.toUtf8();
    checkXlsx(worksheet_write_string(sheet, lxw_row_t(row), lxw_col_t(column), v.constData(), format));
}

bool isPlainNumber(const QString& t) {
    static const QRegularExpression plain(QStringLiteral("^[+]?(\\d+\\.?\\d*|\\.\\d+)$"));
    return plain.match(t.trimmed()).hasMatch();
}

} // namespace

void exportDoctorList(const std::vector<DoctorRow>& doctors, const QString& companyName, const QString& path) {
    Workbook workbook(path);
    lxw_workbook* book = workbook.get();
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* title = workbook_add_format(book);
    format_set_font_size(title, 12);
    format_set_bold(title);
    format_set_border(title, LXW_BORDER_THIN);
    format_set_align(title, LXW_ALIGN_CENTER);
    lxw_format* centred = workbook_add_format(book);
    format_set_align(centred, LXW_ALIGN_CENTER);
    lxw_format* head = workbook_add_format(book);
    format_set_font_color(head, LXW_COLOR_BLACK);
    format_set_font_size(head, 11);
    format_set_bold(head);
    format_set_bg_color(head, 0xFFFFC0);
    format_set_border(head, LXW_BORDER_THIN);
    checkXlsx(worksheet_merge_range(sheet, 0, 0, 0, 16, "", title));
    checkXlsx(worksheet_merge_range(sheet, 1, 0, 1, 16, "", centred));
    text(sheet, 0, 0, companyName, title);
    text(sheet, 1, 0, QStringLiteral("DOCTOR LIST"), centred);
    const QStringList headers = {QStringLiteral("Sr. No."), QStringLiteral("Name"), QStringLiteral("Degree"), QStringLiteral("Address 1."),
                                 QStringLiteral("Address 2."), QStringLiteral("City"), QStringLiteral("Email"), QStringLiteral("Contact No"),
                                 QStringLiteral("Comission Percentage")};
    for (int c = 0; c < headers.size(); ++c) text(sheet, 2, c, headers[c], head);
    int row = kFirstRow;
    for (const DoctorRow& d : doctors) {
        checkXlsx(worksheet_write_number(sheet, lxw_row_t(row), 0, row - kFirstRow + 1, nullptr));
        const QString cells[] = {d.name, d.degree, d.address, d.address2, d.city, d.email, d.contactNo,
                                 numberText(d.commission)};
        for (int c = 0; c < 8; ++c) text(sheet, row, c + 1, cells[c]);
        ++row;
    }
    const double widths[] = {8, 30, 15, 25, 25, 15, 25, 15, 20};
    for (int c = 0; c < 9; ++c) checkXlsx(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr));
    workbook.close();
}

int usedSheetRows(const QString& path) { return readFirstSheet(path).lastRow() + 1; }

DoctorImportResult importDoctorList(Database& db, const QString& path, int lastRow) {
    const Sheet sheet = readFirstSheet(path);
    std::vector<DoctorEntry> good;
    DoctorImportResult result;
    QStringList seen;
    // Rows past the sheet's last used row are empty: the count typed may run beyond it.
    const int last = std::min(lastRow, sheet.lastRow() + 1);
    for (int r = kFirstRow; r == kFirstRow || r < last; ++r) {
        DoctorEntry e;
        QString* fields[] = {&e.name, &e.degree, &e.address, &e.address2, &e.city, &e.email, &e.contactNo, &e.commission};
        bool empty = true;
        for (int c = 0; c < 8; ++c) {
            *fields[c] = sheet.text(r, c + 1);
            if (!fields[c]->trimmed().isEmpty()) empty = false;
        }
        if (empty) continue;
        const QString where = QStringLiteral("Row %1: ").arg(r + 1);
        e.name = e.name.trimmed();
        if (e.name.isEmpty()) {
            result.refused << where + QStringLiteral("Doctor Name is empty");
        } else if (seen.contains(e.name, Qt::CaseInsensitive) || masterNameTaken(db, doctorShape(), e.name)) {
            result.refused << where + QStringLiteral("Account already Exits: ") + e.name;
        } else if (!e.commission.trimmed().isEmpty() && !isPlainNumber(e.commission)) {
            result.refused << where + QStringLiteral("Comission Percentage is not a number: ") + e.commission;
        } else if (visibleLength(e.name) > kMaxNameLength) {
            result.refused << where + QStringLiteral("Doctor Name is too long");
        } else {
            seen << e.name;
            good.push_back(e);
        }
    }
    if (good.empty() && result.refused.isEmpty()) throw AppError(1004, QStringLiteral("The sheet has no doctors to import."));
    Transaction tx(db);
    for (const DoctorEntry& e : good) saveDoctor(db, 0, e);
    tx.commit();
    result.imported = int(good.size());
    return result;
}

} // namespace vantrel
