#pragma once
// What the in-patient registers share (the admission register, the treatment register, the
// discharge book): the patient panel under the list and the look and the patient's columns of
// their workbooks.

#include "common/SharedRoutinesExport.h"
#include "ipd/IpdDates.h"
#include "platform/Database.h"
#include "ui/Named.h"

#include <QFrame>
#include <QString>

#include <vector>

class QLabel;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace vantrel {

struct AdmittedPatient;

// A column of a report list: its heading, its width in twips (0 hides it), its alignment. A column
// keeps its width whatever it holds; only a list designed without widths of its own marks its amount
// columns, which open wide enough for a 12-digit amount with paise.
enum class Holds { Text, Amount };
struct RegisterColumn {
    const char* caption;
    int twips;
    Qt::Alignment align = Qt::AlignLeft;
    Holds holds = Holds::Text;
};
void setListColumns(QTreeWidget* list, const std::vector<RegisterColumn>& columns);
// The width the list needs to show every shown column.
int listWidth(const QTreeView* list);
// Aligns a row's cells as the list's headings are aligned.
void alignRow(QTreeWidgetItem* row);

// The patient panel of the registers: five rows of captions and value labels (lblAccountName,
// lblRegdNo, lblAddress, lblCity, lblGender, lblRefBy, lblMobile, lblBloodGroup, lblWard,
// lblTreatment, lblCardNo, lblTotalDebit, lblTotalCredit, lblBalAmt) on the panel's colour.
class PatientPanel : public QFrame {
public:
    explicit PatientPanel(QWidget* parent);
    void fill(const AdmittedPatient& p);
    // Every value empty, the captions kept.
    void clear();
    QLabel* value(const QString& name) const;
};

// A column of a register's workbook read from a row: its caption, its column in the row, and how the
// sheet takes it (numbers as numbers).
struct SheetField {
    const char* caption;
    QString field;
    SheetCellKind kind = SheetCellKind::Text;
    bool money = false;  // a money figure: its paise, as the lists show it
};
// The patient's own columns both workbooks carry, "Regd No." to "Package Amount", of the account.
const std::vector<SheetField>& patientSheetFields();
void addSheetColumns(std::vector<SheetColumn>& columns, const std::vector<SheetField>& fields);
// The row's values of `fields`; a null, or every field when `present` is false, leaves the cell empty.
void addSheetValues(QVariantList& values, const Recordset& row, const std::vector<SheetField>& fields, bool present = true);

// A register's workbook: the company, then "<heading> FROM dd-MM-yyyy To dd-MM-yyyy", each merged over
// A..Q and centred; the headings bold on pale yellow with a border; column B 11 wide; then the rows.
void writeRegisterSheet(const QString& path, const QString& company, const QString& heading, const QDate& from, const QDate& to,
                        const std::vector<SheetColumn>& columns, const std::vector<QVariantList>& rows);


} // namespace vantrel
