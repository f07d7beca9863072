#pragma once
// The OPD bill register window: the bill lines of a period with two searches, six totals, opening a
// bill, printing and the Excel copy.

#include "opd/OpdBillRegister.h"

#include <QDate>
#include <QWidget>

#include <memory>
#include <vector>

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace vantrel {

class FaceButton;
class RowsList;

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
    RowsList* lv1;
    QList<QLineEdit*> txtV;
    FaceButton *cmdOK, *cmdPrint, *cmdExcel, *cmdClose;
    // The lines listed, held once: the list shows them and the print and the sheet read them.
    std::shared_ptr<const std::vector<OpdRegisterLine>> lines_ = std::make_shared<const std::vector<OpdRegisterLine>>();
    QDate loadedFrom_, loadedTo_;  // the period of lines_: the print and the sheet say it
    bool designed_ = false;
};

} // namespace vantrel
