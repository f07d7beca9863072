/*
 * Turns column descriptions into list headings and widths, an AdmittedPatient into the panel's
 * labels, and a query row into workbook cells. The sheet helpers work as a set: addSheetColumns
 * and addSheetValues walk the same SheetField vector in the same order, which keeps each value
 * under its heading, and writeRegisterSheet puts both into the file. The panel finds its labels by
 * object name, so the names given in its constructor and those used in fill must agree. Nothing
 * here runs a query; callers bring the rows.
 */
#include "ipd/PatientLists.h"

#include "common/ColumnWidths.h"
#include "common/Globals.h"
#include "common/VoucherColumns.h"
#include "ipd/Treatment.h"
#include "platform/Dates.h"
#include "platform/Money.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>
#include <QLabel>

namespace vantrel {

namespace {

// The frame's own style sheet in the constructor spells out the same colour. Change the two
// together, or the values stand out from the panel.
const QString kPanelColour = QStringLiteral("background: rgb(225,245,253);");

} // namespace

void setListColumns(QTreeWidget* list, const std::vector<RegisterColumn>& columns) {
    QStringList heads;
    for (const RegisterColumn& c : columns) heads << QLatin1String(c.caption);
    list->setHeaderLabels(heads);
    std::vector<int> twips;
    for (const RegisterColumn& c : columns) twips.push_back(c.twips);
    setDesignedWidths(list, twips);
    // Measured in the list's own font, so a larger font widens the amount columns with it.
    const int amountWidth = list->fontMetrics().horizontalAdvance(QStringLiteral("999999999999.99")) + 14;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        const RegisterColumn& c = columns[i];
        list->headerItem()->setTextAlignment(i, c.align | Qt::AlignVCenter);
        // At 15 twips to the pixel, 1500 twips is 100 pixels; an amount column takes that or the
        // measured width, whichever is larger. A column of 0 twips is hidden and is left alone.
        if (c.twips > 0 && c.holds == Holds::Amount) list->setColumnWidth(i, std::max(c.twips / 15, amountWidth));
    }
}

int listWidth(const QTreeView* list) {
    int w = 0;
    for (int i = 0; i < list->header()->count(); ++i)
        if (!list->isColumnHidden(i)) w += list->columnWidth(i);
    // Room for the frame on both sides and for a vertical scroll bar, so that the last column is
    // not covered once the rows overflow the height.
    return w + 2 * list->frameWidth() + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
}

// The row must already be in its list, since treeWidget() is null before that, and the headings
// must have their alignment from setListColumns.
void alignRow(QTreeWidgetItem* row) {
    const QTreeWidgetItem* head = row->treeWidget()->headerItem();
    for (int i = 0; i < row->columnCount(); ++i) row->setTextAlignment(i, Qt::Alignment(head->textAlignment(i)));
}

PatientPanel::PatientPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("Frame2"));
    setStyleSheet(QStringLiteral("#Frame2, #Frame2 QLabel { background: rgb(225,245,253); }"));
    setAutoFillBackground(true);
    auto* g = new QGridLayout(this);
    g->setVerticalSpacing(2);
    struct Field {
        const char* caption;
        const char* name;
    };
    // Row by row, three fields each; the name takes the first two.
    const Field rows[5][3] = {
        {{"Account Name :", "lblAccountName"}, {nullptr, nullptr}, {"Patient No. : ", "lblRegdNo"}},
        {{"Address : ", "lblAddress"}, {"City :", "lblCity"}, {"Gender :", "lblGender"}},
        {{"Ref By  :", "lblRefBy"}, {"Mobile No. :", "lblMobile"}, {"Blood Group ", "lblBloodGroup"}},
        {{"Ward / Bed", "lblWard"}, {"Treatment By ", "lblTreatment"}, {"Card No. :", "lblCardNo"}},
        {{"Total Amount ", "lblTotalDebit"}, {"Advance : ", "lblTotalCredit"}, {"Balance Amt : ", "lblBalAmt"}}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c) {
            const Field& f = rows[r][c];
            // A null name marks the slot the account name spreads over: it gets neither caption
            // nor value.
            if (!f.name) continue;
            g->addWidget(new QLabel(QString::fromLatin1(f.caption), this), r, c * 2);
            auto* v = named(new QLabel(this), f.name);
            v->setStyleSheet(kPanelColour);
            v->setWordWrap(true);
            // An ignored width keeps a long address from widening the panel; the text wraps
            // instead.
            v->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            // Field c has its caption in grid column c * 2 and its value in the next one. The
            // account name spans columns 1 to 3, its own value and the empty slot's pair.
            g->addWidget(v, r, c * 2 + 1, 1, r == 0 && c == 0 ? 3 : 1);
        }
    for (int c : {1, 3, 5}) g->setColumnStretch(c, 1);
}

// Null when no label carries the name; fill uses the result directly.
QLabel* PatientPanel::value(const QString& name) const { return findChild<QLabel*>(name); }

// Captions are told from values by having no object name, so a caption given one would be emptied
// too.
void PatientPanel::clear() {
    for (QLabel* l : findChildren<QLabel*>())
        if (!l->objectName().isEmpty()) l->clear();
}

// Writes every value label, so nothing of the patient shown before remains. The number and the
// admission date share one label: number 57 without a valid date shows as "57/".
void PatientPanel::fill(const AdmittedPatient& p) {
    const auto set = [this](const char* name, const QString& text) { value(QLatin1String(name))->setText(text); };
    set("lblAccountName", p.name);
    set("lblRegdNo", p.regdNo + QLatin1Char('/') + (p.admitted.isValid() ? typedDate(p.admitted) : QString()));
    set("lblAddress", p.address);
    set("lblCity", p.city);
    set("lblGender", p.gender + QLatin1Char('-') + p.age);
    set("lblRefBy", p.refBy);
    set("lblMobile", p.mobile);
    set("lblBloodGroup", p.bloodGroup);
    set("lblWard", p.ward + QLatin1Char('-') + p.bed);
    set("lblTreatment", p.treatmentBy);
    set("lblCardNo", p.cardNo);
    // The admission's own figures, so the row is not left blank.
    set("lblTotalDebit", money::text(p.net));
    set("lblTotalCredit", money::text(p.advance));
    set("lblBalAmt", money::text(p.balance));
}

const std::vector<SheetField>& patientSheetFields() {
    namespace sheetPatientCol = voucherColumns::admittedPatient;
    // Built once and then shared by reference. The order here is the order of the columns in the
    // sheet.
    static const std::vector<SheetField> fields{
        {"Regd No.", QStringLiteral("RegdNo"), SheetCellKind::Number},
        {"Name", QStringLiteral("PrintName")},
        {"Father Name", sheetPatientCol::Father},
        {"Mother Name", sheetPatientCol::Mother},
        {"Address", QStringLiteral("address")},
        {"City", QStringLiteral("city")},
        {"State", QStringLiteral("State")},
        {"Gender", sheetPatientCol::Gender},
        {"Age", sheetPatientCol::Age},
        {"Mobile", QStringLiteral("mobile")},
        {"Ref By", sheetPatientCol::RefBy},
        {"Doctor Name", QStringLiteral("DoctorName")},
        {"BloodGroup", sheetPatientCol::BloodGroup},
        {"B.P", sheetPatientCol::BloodPressure},
        {"Adhar CardNo", sheetPatientCol::AdharCardNo},
        {"Ward No.", QStringLiteral("WardName")},
        {"Bed No.", QStringLiteral("BedName")},
        {"Treatment", QStringLiteral("PayeeName")},
        {"Card No.", sheetPatientCol::CardNo},
        {"Package Name", QStringLiteral("ServiceName")},
        {"Package Amount", sheetPatientCol::Amount, SheetCellKind::Number, true}};
    return fields;
}

void addSheetColumns(std::vector<SheetColumn>& columns, const std::vector<SheetField>& fields) {
    for (const SheetField& f : fields) columns.push_back({QLatin1String(f.caption), f.kind, {}});
}

// Appends exactly one value per field, empty ones included, so later columns never shift.
// `present` is tested first, so the row is not read when it is false. `money` is tested before the
// kind because the package amount is both money and Number.
void addSheetValues(QVariantList& values, const Recordset& row, const std::vector<SheetField>& fields, bool present) {
    for (const SheetField& f : fields) {
        const QString& c = f.field;
        if (!present || row.isNull(c)) values << QVariant();
        else if (f.money) values << row.amount(c).value();
        else values << (f.kind == SheetCellKind::Number ? QVariant(row.number(c)) : QVariant(row.text(c)));
    }
}

void writeRegisterSheet(const QString& path, const QString& company, const QString& heading, const QDate& from, const QDate& to,
                        const std::vector<SheetColumn>& columns, const std::vector<QVariantList>& rows) {
    // 17 columns are A to Q, the span the titles are merged over.
    const SheetTitles titles{company, heading + QStringLiteral(" FROM ") + typedDate(from) + QStringLiteral(" To ") + typedDate(to), 17};
    SheetStyle style;
    style.headerFill = QColor(255, 255, 192);
    // Columns count from 0 here, so 1 is column B.
    style.widths = {{1, 11}};
    writeSheet(path, columns, rows, titles, style);
}

} // namespace vantrel
