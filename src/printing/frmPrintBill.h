#pragma once
// The print bill window: the designs of the bill's kind, the copies, preview, print, mail, bill
// links by SMS and WhatsApp, and the e-way bill file.

#include "ui/FaceButton.h"
#include "printing/BillValues.h"
#include "printing/PrintBill.h"

#include <QLabel>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QAbstractButton;

namespace vantrel {

class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

class frmPrintBill : public QWidget {
    Q_OBJECT
public:
    // The one bill window is got through Screens::get<frmPrintBill>(); it loads the designs of
    // PrintDocumentType when it is made.
    frmPrintBill();

    void loadformat();
    // The document to print and send: its designs, voucher, mobile and the values its messages carry.
    void showBill(const BillToSend& bill);
    const BillToSend& bill() const { return bill_; }
    void GetEwayBillStatus();
    void formatlocation();
    void GetDirectPrint();
    void GetContinueBillDirectPrint();
    void preview();
    void email();
    void PartnerInfo();
    void sendPdfSms();
    void sendPdfWhatsapp();
    void createEwayBill();
    void SendMySMS(const QString& myMob, const QString& myMsg, bool IsTest, const QString& UserDeveloperAPI,
                   const QString& MobText, const QString& MsgText, bool AskToSend, bool ShowStatus, const QString& FullAPI);

    QString reportFilePath() const;   // the label from its 14th character
    QString printMode() const { return printMode_; }
    CopyChoice copies() const;

    QComboBox* cboFormat;
    QLabel* lblReportFileName;
    QLineEdit *txtRPTName, *txtVoucherID, *txtMobile, *txtBrandingMobile, *txtBrandingWebsite;
    QLabel* lblAttachment;
    QCheckBox *chkOriginalCopy, *chkTransporterCopy, *chkDuplicatecopy, *chkBlankCopy;
    FaceButton *cmdPrint, *cmdpreview, *cmdEdit0, *cmdEdit1, *cmdClose, *cmdEmail, *cmdPDFSMS, *imgWhatsapp, *cmdExcel;
    QFrame *fraPDFSMS, *fraEBill, *fraInvoiceApp;
    ClickLabel* lblJSON;
    QString VendorSmsUrlPart1, VendorSmsUrlPart2, VendorSmsUrlPart3;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString billPdf(QString* error);
    QString billLink(QString* error);
    QString preparedBillLink();
    QString printMode_;
    // The bill as staged when the window was opened for it: every action prints, mails or sends these
    // rows, never what this desk staged since.
    std::vector<ReportRow> rows_;
    Report keptReport() const;
    void takeCopyTitle(const QString& title);
    BillToSend bill_;
};

} // namespace vantrel
