#pragma once
// The OPD bill register window: the bill lines of a period with two searches, six totals, opening a
// bill, printing and the Excel copy.

#include "opd/OpdBillRegister.h"

#include <QDate>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTreeWidget;

namespace vantrel {

class FaceButton;

class frmOPDBillRegister : public QWidget {
    Q_OBJECT
public:
    explicit frmOPDBillRegister(QWidget* parent = nullptr);

public slots:
    void Lv1Load();
    void cmdPrint_Click();
    void cmdExcel_Click();
    void openSelected();

private:
    QLineEdit *txtFromDate, *txtToDate;
    QDateEdit *dtpFromDate, *dtpToDate;
    QComboBox *cboSearch, *cboSearch1;
    QLineEdit *txtSearch, *txtSearch1;
    QTreeWidget* lv1;
    QList<QLineEdit*> txtV;
    FaceButton *cmdOK, *cmdPrint, *cmdExcel, *cmdClose;
    std::vector<OpdRegisterLine> lines_;
    QDate loadedFrom_, loadedTo_;  // the period of lines_: the print and the sheet say it
    bool designed_ = false;
};

} // namespace vantrel
