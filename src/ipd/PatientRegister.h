#pragma once
// What the admission register and the discharge book share as windows: the typed period with OK,
// New, Print, Export, Search and Close; the list of the period; the clicked row's patient panel; the
// progress bar; four totals (the count, then the sums of the list's last three columns); the search
// panel of two conditions.
//
//   class frmBook : public PatientRegister {
//       RegisterRows listRows() override;     // the rows read for the period, held once
//       void openRow(int row) override;       // Enter or a double click on a row
//       ...
//   };

#include "common/PeriodBoxes.h"
#include "common/RowsList.h"
#include "ipd/PatientLists.h"

#include <QDate>
#include <QWidget>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class QBoxLayout;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace vantrel {

class FaceButton;

struct RegisterShape {
    const char* objectName;
    QString title;                        // the window's title and its header
    std::vector<RegisterColumn> columns;  // the last three are the amounts the totals sum
    int patientColumn;                    // the hidden column with the patient's account
    QStringList searchFields;             // what the two search lists offer
    std::array<const char*, 4> totalNames;
    std::array<QString, 4> totalCaptions;
    bool headerFirst = false;             // the header left of the period, else between it and the buttons
    bool stripedFirst = false;            // the first row takes the stripe colour
    int height = 620;
    bool searchNarrows = true;            // the search panel's button reloads the list by its conditions
};

// The rows a register read, held once by its list: `cell` gives a column's text as the list shows it.
struct RegisterRows {
    std::size_t count = 0;
    RowsModel::Cell cell;
    std::shared_ptr<const void> keep;  // what `cell` reads
};
template <class Row>
RegisterRows registerRows(std::vector<Row> rows, QString (*cell)(const Row& row, int column)) {
    auto held = std::make_shared<const std::vector<Row>>(std::move(rows));
    const std::vector<Row>* at = held.get();
    return {at->size(), [at, cell](std::size_t r, int c) { return cell((*at)[r], c); }, std::move(held)};
}

class PatientRegister : public QWidget {
    Q_OBJECT
public:
    // Reloads the list and the totals from the pickers and the search.
    void LvLoad1();
    void TotAmt();
    void cmdPrint_Click();
    void cmdSendtoExcel_Click();

    QLabel* lblHeader;
    PeriodBoxes period;
    QDateEdit *dtpFromDate, *dtpToDate;
    QLineEdit *txtFromDate, *txtToDate;
    RowsList* Lv1;
    PatientPanel* Frame2;
    QProgressBar* ProgressBar1;
    std::array<QLineEdit*, 4> totals;
    QFrame* fraSearch;
    QComboBox *cboSearch, *cboSearch1;
    QLineEdit *txtSearch, *txtSearch1;
    FaceButton *cmdOK, *cmdNew, *cmdPrint, *cmdSendtoExcel, *cmdSearch, *cmdSearch1, *cmdClose;

protected:
    PatientRegister(const RegisterShape& shape, QWidget* parent);
    // Ends the construction once the window's own widgets are in place: the period and the list.
    void start();

    // The list's rows for the period, the search and any order.
    virtual RegisterRows listRows() = 0;
    virtual void openRow(int row) = 0;
    virtual void beginNew() = 0;
    // Stages the rows the list shows (every column's text) and shows them.
    virtual void printRows(const std::vector<QStringList>& shown) = 0;
    // Writes the register's workbook of the period loaded to `path`.
    virtual void writeWorkbook(const QString& path) = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

    QBoxLayout* totalsBar = nullptr;  // the totals' row, for a window's own options before them
    QDate loadedFrom_, loadedTo_;      // the period of the rows listed: the print and the workbook say it

private:
    void openSelected();
    RegisterShape shape_;
};

} // namespace vantrel
