/*
 * Fills the patient register with the admissions of a period and links its rows to the admission
 * screen, the printed list and the workbook. The shape built here gives the base class its columns
 * and admissionCell supplies their texts by index, so the two have to change together. The
 * constructor passes the shape up, adds the two order buttons and then calls start(). listRows
 * reads the period from the date boxes, while print and export use loadedFrom_ and loadedTo_.
 */
#include "ipd/frmAdmissionList.h"

#include "common/ImportWork.h"
#include "common/Globals.h"
#include "common/EntryBehaviours.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "ipd/AdmissionPrint.h"
#include "ipd/frmAdmission.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>

namespace vantrel {

namespace {

// Place of the patient account id in a row. openRow reads the id back from this cell and printRows
// removes it, so moving the column means changing this index as well.
constexpr int kIdColumn = 1;

RegisterShape admissionRegisterShape() {
    return {"frmAdmissionList",
            QStringLiteral("PATIENT BOOK"),
            {{"Date", 900, Qt::AlignLeft},
             {"ID", 0},
             {"No.", 700, Qt::AlignHCenter},
             {"Name", 3000, Qt::AlignLeft},
             {"City", 1500},
             {"Mobile", 1500, Qt::AlignLeft},
             {"Package", 1800},
             {"Ward", 1000, Qt::AlignHCenter},
             {"Bed", 1000, Qt::AlignHCenter},
             {"Amount", 1200, Qt::AlignRight},
             {"Advance", 1200, Qt::AlignRight},
             {"Balance", 1200, Qt::AlignRight}},
            kIdColumn,
            admissionSearchFields(),
            {"txtV6", "txtV8", "txtV9", "txtV10"},
            {QStringLiteral("Count #"), QStringLiteral("Total Amount"), QStringLiteral("Advance"), QStringLiteral("Balance Amt")},
            /*headerFirst=*/true,
            /*stripedFirst=*/true,
            640,
            /*searchNarrows=*/false};
}

// The cases follow the column order of the shape: r.net stands under Amount, and an index past 11
// gives an empty text. An admission of 5 March 2024 shows as 05-03-24.
QString admissionCell(const AdmissionListRow& r, int column) {
    switch (column) {
    case 0: return r.date.toString(QStringLiteral("dd-MM-yy"));
    case kIdColumn: return QString::number(r.accountId);
    case 2: return numberText(r.regdNo);
    case 3: return r.name;
    case 4: return r.city;
    case 5: return r.mobile;
    case 6: return r.package;
    case 7: return r.ward;
    case 8: return r.bed;
    case 9: return money::text(r.net);
    case 10: return money::text(r.advance);
    case 11: return money::text(r.balance);
    default: return {};
    }
}

} // namespace

frmAdmissionList::frmAdmissionList(QWidget* parent) : PatientRegister(admissionRegisterShape(), parent) {
    // The total boxes are bound by position, in the order of the names given in the shape.
    txtV6 = totals[0];
    txtV8 = totals[1];
    txtV9 = totals[2];
    txtV10 = totals[3];
    QWidget* frame3 = txtV6->parentWidget();
    // Both buttons get the same parent, which makes Qt treat them as an exclusive pair.
    optOrderDate = named(new QRadioButton(QStringLiteral("Order By Date"), frame3), "optOrderDate");
    optOrderNo = named(new QRadioButton(QStringLiteral("Order By Regd No."), frame3), "optOrderNo");
    optOrderNo->setChecked(true);
    // Only the first field list opens on an entry.
    cboSearch1->setCurrentIndex(-1);
    totalsBar->insertWidget(0, optOrderDate);
    totalsBar->insertWidget(1, optOrderNo);
    start();
}

RegisterRows frmAdmissionList::listRows() {
    // Dates and order are copied out of the widgets here and captured by value, so the query
    // itself touches no widget.
    const QDate from = dtpFromDate->date(), to = dtpToDate->date();
    const AdmissionOrder order = optOrderNo->isChecked() ? AdmissionOrder::ByRegdNo : AdmissionOrder::ByDate;
    return registerRows(readCompany<std::vector<AdmissionListRow>>(
                            this, [from, to, order](Database& company) { return admissionRegister(company, from, to, order); }),
                        &admissionCell);
}

void frmAdmissionList::openRow(int row) {
    Screens::get<frmAdmission>()->LoadAdmissionForEdit(Lv1->text(row, kIdColumn).toLongLong());
}

void frmAdmissionList::beginNew() { masterForNew<frmAdmission>(); }

void frmAdmissionList::printRows(const std::vector<QStringList>& shown) {
    // The hidden account column is not printed.
    std::vector<QStringList> texts = shown;
    // Later cells move one place left: No. goes from index 2 to 1, in step with the printed
    // columns.
    for (QStringList& t : texts) t.removeAt(kIdColumn);
    // Every staged row carries the company: an empty list needs none and previews no rows.
    const QVariantMap company = texts.empty() ? QVariantMap() : companyRowToPrint(RegisterDb, CompanyDb);
    // Staging has to come first, because the preview is given the report file and no rows.
    stageAdmissionRegister(RegisterDb, texts, loadedFrom_, loadedTo_, companyHeader(company));
    previewReport(admissionRegisterFile(), 115);
}

// The export is handed the period, not the rows on screen, so the chosen order does not reach it.
void frmAdmissionList::writeWorkbook(const QString& path) {
    exportAdmissionSheet(CompanyDb, loadedFrom_, loadedTo_, Session.CurrentCompanyName, path);
}

} // namespace vantrel
