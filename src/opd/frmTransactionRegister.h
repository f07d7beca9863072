#pragma once
// The OPD register: the visits of a period, narrowed by two searches on chosen columns, with their
// total; a visit opens through the document dispatcher; the list printed and exported as it shows.

#include "opd/OpdVisitLists.h"

#include <QDate>
#include <QWidget>

#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace vantrel {

class FaceButton;
class RowsList;

class frmTransactionRegister : public QWidget {
    Q_OBJECT
public:
    explicit frmTransactionRegister(QWidget* parent = nullptr);

public slots:
    void Lv1Load();
    void cmdOK_Click() { Lv1Load(); }
    void cmdPrint_Click();
    void cmdExport_Click();
    void LV1_DblClick();

private:
    QLabel* lblHeader;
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
    RowsList* LV1;
    QProgressBar* ProgressBar1;
    QLineEdit* txtTotal;
    QString DesignFound;
    // The visits listed, held once: the list shows them and the print and the export read them.
    std::shared_ptr<const OpdVisitList> rows_ = std::make_shared<const OpdVisitList>();
    QDate loadedFrom_, loadedTo_;  // the period the list holds: its print and export say it
};

} // namespace vantrel
