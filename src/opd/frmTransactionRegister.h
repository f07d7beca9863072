#pragma once
// The OPD register: the visits of a period, narrowed by two prefix searches on chosen columns, with
// their total; a visit opens through the document dispatcher; print and export of the list.

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTreeWidget;

namespace vantrel {

class FaceButton;
struct OpdListFilter;

class frmTransactionRegister : public QWidget {
    Q_OBJECT
public:
    explicit frmTransactionRegister(QWidget* parent = nullptr);

public slots:
    void cmdOK_Click();
    void cmdPrint_Click();
    void cmdExport_Click();
    void LV1_DblClick();

private:
    OpdListFilter filter() const;
    QDateEdit* dtpFromDate;
    QDateEdit* dtpToDate;
    QComboBox* cboSearch;
    QLineEdit* txtSearch;
    QComboBox* cboSearch1;
    QLineEdit* txtSearch1;
    FaceButton* cmdOK;
    FaceButton* cmdPrint;
    FaceButton* cmdExport;
    FaceButton* cmdClose;
    QTreeWidget* LV1;
    QLineEdit* txtTotal;
};

} // namespace vantrel
