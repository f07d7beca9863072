#pragma once
// The doctor sharing report (fixed share per document) and the doctor commission report (a
// percentage of each amount, with the commission journal): one window class for both.

#include "opd/DoctorSharing.h"

#include <QDate>
#include <QWidget>
#include <memory>
#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace vantrel {

class FaceButton;
class RowsList;

class ShareReportWindow : public QWidget {
    Q_OBJECT
public:
    ShareReportWindow(const QString& name, const QString& heading, bool commission, QWidget* parent = nullptr);

public slots:
    void cmdOK_Click();
    void cmdPrint_Click();
    void cmdExcel_Click();
    // Adds the commission journal of the listed doctor and period to the voucher screen.
    void lblPost_Click();

protected:
    // Enter: doctor (his percentage looked up on the commission report), percentage, From, To, OK.
    bool onKey(QObject* target, int key);
    bool commission_;
    QComboBox* cboDoctorName;
    QLineEdit* txtCommissionRate = nullptr;
    QDateEdit *dtpFromDate, *dtpToDate;
    RowsList* LV1;
    QLineEdit *txtV1, *txtV2;
    FaceButton *cmdOK, *cmdPrint, *cmdExcel = nullptr, *cmdClose;
    std::shared_ptr<const ShareReport> report_ = std::make_shared<const ShareReport>();
    // What report_ was loaded for: its print, sheet and journal say it, whatever the boxes hold now.
    struct {
        qint64 doctorId = 0;
        QString doctor;
        QDate from, to;
        std::optional<QString> rate;
        bool read = false;  // a list was read; before one, nothing is listed for the journal to name
    } loaded_;
};

class frmCommissionReport : public ShareReportWindow {
    Q_OBJECT
public:
    explicit frmCommissionReport(QWidget* parent = nullptr);
};

class frmProfitReport : public ShareReportWindow {
    Q_OBJECT
public:
    explicit frmProfitReport(QWidget* parent = nullptr);
};

} // namespace vantrel
