#pragma once
// The OPD register: the visits of a period, narrowed by two searches on chosen columns, with their
// total; a visit opens through the document dispatcher; the list printed and exported as it shows.

#include <QDate>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTreeWidget;

namespace vantrel {

class FaceButton;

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
    QTreeWidget* LV1;
    QProgressBar* ProgressBar1;
    QLineEdit* txtTotal;
    QString DesignFound;
    QDate loadedFrom_, loadedTo_;  // the period the list holds: its print and export say it
};

} // namespace vantrel
