/*
 * Shows saved discharges between two dates as a register, and opens, prints or exports them. The
 * PatientRegister base is given a column shape and a cell function; listRows reads the dates and
 * two search conditions and turns the query's rows into grid text. Opening a row takes the voucher
 * id back out of that text and hands it to the discharge screen. Printing works from the rows as
 * shown, while the export goes back to the company database.
 */
#include "ipd/frmDischargeList.h"

#include "accounts/AccountScreens.h"
#include "common/ImportWork.h"
#include "common/Globals.h"
#include "common/EntryBehaviours.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "ipd/DischargePrint.h"
#include "ipd/frmDischarge.h"
#include "platform/Money.h"
#include "printing/BillValues.h"
#include "printing/Designs.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "printing/frmPrintBill.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace vantrel {

namespace {

// Positions in the column list of dischargeBookShape; dischargeCell and openRow rely on them, so
// moving a column means changing all of these together.
constexpr int kVoucherColumn = 1;
constexpr int kAccountColumn = 3;
const QString kBookDesignKind = QStringLiteral("Discharge Book");

// The ID and AccountID columns have width 0: they carry keys for the code, not text for the user.
RegisterShape dischargeBookShape() {
    return {"frmDischargeList",
            QStringLiteral("DISCHARGE BOOK"),
            {{"Date", 1000, Qt::AlignLeft},
             {"ID", 0},
             {"No.", 900, Qt::AlignHCenter},
             {"AccountID", 0},
             {"Pat.ID", 1000, Qt::AlignHCenter},
             {"Name", 3000, Qt::AlignLeft},
             {"City", 2000},
             {"Mobile", 1500, Qt::AlignLeft},
             {"DoctorName", 2000},
             {"Balance", 1200, Qt::AlignRight},
             {"Receipt", 1200, Qt::AlignRight},
             {"Net Bal.", 1200, Qt::AlignRight}},
            kAccountColumn,
            {QStringLiteral("PatientName"), QStringLiteral("VchNo"), QStringLiteral("DoctorName")},
            {"txtV1", "txtV2", "txtV3", "txtV4"},
            {QStringLiteral("Count #"), QStringLiteral("Total Amount"), QStringLiteral("Receipt Amt"), QStringLiteral("Balance Amt")},
            /*headerFirst=*/false,
            /*stripedFirst=*/false,
            620};
}

// The case numbers follow the heading order, so column 9 fills "Balance" and 11 "Net Bal."; a
// column without a case comes out empty.
QString dischargeCell(const DischargeBookRow& r, int column) {
    switch (column) {
    case 0: return r.date.toString(QStringLiteral("dd-MM-yy"));
    case kVoucherColumn: return QString::number(r.voucherId);
    case 2: return QString::number(r.vchNo);
    case kAccountColumn: return QString::number(r.accountId);
    case 4: return r.regdNo;
    case 5: return r.name;
    case 6: return r.city;
    case 7: return r.mobile;
    case 8: return r.doctor;
    case 9: return money::text(r.balance);
    case 10: return money::text(r.receipt);
    case 11: return money::text(r.net());
    default: return {};
    }
}

} // namespace

frmDischargeList::frmDischargeList(QWidget* parent) : PatientRegister(dischargeBookShape(), parent) {
    txtV1 = totals[0];
    txtV2 = totals[1];
    txtV3 = totals[2];
    txtV4 = totals[3];
    runGuarded(this, [this] {
        // Looked up while the screen is built; printRows reads only the flag.
        if (RegisterDb.isOpen()) designed_ = !designsOfKind(RegisterDb, kBookDesignKind).empty();
    });
    // Called here, not in the base constructor, where virtual calls would not yet reach this
    // class's overrides.
    start();
}

RegisterRows frmDischargeList::listRows() {
    const QDate from = dtpFromDate->date(), to = dtpToDate->date();
    const DischargeBookCondition first{cboSearch->currentText(), txtSearch->text()}, second{cboSearch1->currentText(), txtSearch1->text()};
    // The lambda holds copies of the dates and conditions, so the query itself touches no widget.
    return registerRows(readCompany<std::vector<DischargeBookRow>>(
                            this, [from, to, first, second](Database& company) { return dischargeBook(company, from, to, first, second); }),
                        &dischargeCell);
}

void frmDischargeList::openRow(int row) {
    Screens::get<frmDischarge>()->LoadDischargeForEdit(Lv1->text(row, kVoucherColumn).toLongLong());
}

void frmDischargeList::beginNew() { masterForNew<frmDischarge>(); }

void frmDischargeList::printRows(const std::vector<QStringList>& shown) {
    // An empty list skips this check but is still staged and printed.
    if (!shown.empty()) requireCompanyRow(RegisterDb, CompanyDb);
    // Staging comes before either way of printing, and takes the loaded dates, not the pickers'
    // present ones.
    stagePrintingRows(RegisterDb, dischargeBookRows(shown, loadedFrom_, loadedTo_, companyHeader(readCompanyRow(CompanyDb))));
    if (designed_) {
        showPrintBill({.kind = kBookDesignKind});
    } else {
        previewReport(dischargeBookFile(), 115);
    }
}

void frmDischargeList::writeWorkbook(const QString& path) {
    // Only the loaded dates are passed, so the search conditions do not narrow the sheet.
    exportDischargeSheet(CompanyDb, loadedFrom_, loadedTo_, Session.CurrentCompanyName, path);
}

} // namespace vantrel
