#pragma once
// The consultation register: consultations of a date range, printed through PatientRegister.rpt and
// opened again on the consultation screen by a double-click.

#include <QWidget>

class QDateEdit;
class QLineEdit;
class QTreeWidget;

namespace vantrel {

class FaceButton;

class frmPatientEntryRegister : public QWidget {
    Q_OBJECT
public:
    explicit frmPatientEntryRegister(QWidget* parent = nullptr);

public slots:
    void Lv1Load();
    void cmdPrint_Click();
    void LV1_DblClick();

private:
    QDateEdit* dtpFromDate;
    QDateEdit* dtpToDate;
    QTreeWidget* LV1;
    QLineEdit* txtTotal;
    FaceButton* cmdOK;
    FaceButton* cmdPrint;
    FaceButton* cmdClose;
};

// The patient book: registered patients filtered by the start of name, guardian, city and mobile.
class frmPatientBook : public QWidget {
    Q_OBJECT
public:
    explicit frmPatientBook(QWidget* parent = nullptr);

public slots:
    void LvLoad();
    void cmdExport_Click();

private:
    QLineEdit* txtSearch[4];
    QTreeWidget* LV1;
    QLineEdit* txtTotal;
};

} // namespace vantrel
