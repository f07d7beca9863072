#pragma once
// The consultation register: consultations of a date range typed From and To, printed through
// PatientRegister.rpt as listed and opened again on the consultation screen by a double-click; and
// the patient book of the registered patients, narrowed while typing and copied to a sheet.

#include "opd/ConsultationRegister.h"

#include <QDate>
#include <QWidget>

#include <memory>
#include <vector>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QProgressBar;

namespace vantrel {

class FaceButton;
class RowsList;

class frmPatientEntryRegister : public QWidget {
    Q_OBJECT
public:
    explicit frmPatientEntryRegister(QWidget* parent = nullptr);

public slots:
    void Lv1Load();
    void cmdPrint_Click();
    void LV1_DblClick();

private:
    bool onKey(QObject* target, int key);

    QLineEdit* txtFromDate;
    QLineEdit* txtToDate;
    QDateEdit* dtpFromDate;
    QDateEdit* dtpToDate;
    RowsList* LV1;
    QLineEdit* txtTotal;
    QProgressBar* ProgressBar1;
    QComboBox* cboSearch;
    QComboBox* cboSearch1;
    QLineEdit* txtSearch;
    QLineEdit* txtSearch1;
    FaceButton* cmdOK;
    FaceButton* cmdPrint;
    FaceButton* cmdClose;
    // The consultations listed, held once: the list shows them and the print stages them.
    std::shared_ptr<const std::vector<RegisterRow>> rows_ = std::make_shared<const std::vector<RegisterRow>>();
    QDate loadedFrom_, loadedTo_;  // the period the list holds: its print says it
};

// The patient book: registered patients whose ID, name, guardian and mobile begin with what is typed.
class frmPatientBook : public QWidget {
    Q_OBJECT
public:
    explicit frmPatientBook(QWidget* parent = nullptr);

public slots:
    void Lv1Load();
    void cmdPrint_Click();

private:
    QLineEdit* txtSearch[4];
    RowsList* LV1;
    quint64 searches_ = 0;
};

} // namespace vantrel
