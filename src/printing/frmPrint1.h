#pragma once
// The one print-preview window every screen shows its reports in.

#include "ui/FaceButton.h"
#include "printing/PdfFiles.h"
#include "printing/PrintJob.h"
#include "printing/ReportEngine.h"

#include <QLabel>
#include <QWidget>
#include <functional>
#include <memory>

class QLineEdit;
class QAbstractButton;
class QFrame;
class QPrinter;

namespace vantrel {

class ReportViewer;

class FileNameLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

class frmPrint1 : public QWidget {
    Q_OBJECT
public:
    // The one preview window is got through Screens::get<frmPrint1>().
    frmPrint1();

    static constexpr int ZoomDocument = 110;  // cheques, vouchers, admission and OPD bills, designed bills
    static constexpr int ZoomRegister = 100;  // OPD and patient registers
    static constexpr int ZoomDefault = 115;   // every other report and document

    // The printer the Print buttons use; tests point it at a file.
    static std::function<std::unique_ptr<QPrinter>()>& printerFactory();

    // Hands the viewer a report, sets the file label and the zoom, and shows the window.
    void showReport(const Report& report, int zoomPercent);

    QString reportFilePath() const;   // the label without its "RPT File :" prefix
    // The rows the preview rendered, as a new file of the PDFs folder; throws.
    QString exportPdf(PdfsFolder folder, const QString& suffix = {});
    void Print();
    void PrinterSetup();
    void PDF();
    void GetSendToEmail();
    void GetSendDirectWhatsapp();
    void PartnerInfo();
    void openReportFile();

    ReportViewer* CRViewer1;
    FileNameLabel* lblRPTFileName;
    FaceButton *cmdPrint, *cmdPrinterSetup, *cmdPDF, *cmdEmail, *cmdWhatsapp, *cmdClose;
    QLabel* lblPrintNote;
    QFrame* fraHidden;
    QLineEdit *txtToEmail, *txtMobile, *txtFromPartyMessage, *txtDetails, *txtBrandingWebsite, *txtBrandingMobile;
    QString AttachmentPath;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What every action of the window uses: the report with the rows it rendered.
    const Report& shownReport() const;
    void printStaged(bool withDialog);
    void sayPrinted(const PrintedJob& job);
    void keepHeight(QWidget* frame);
    bool placed_ = false;
};

// What a printing screen calls once its rows are staged: the report over "SELECT * FROM Printing"
// in the preview, or printed at once (one copy, no dialog). Both throw ReportError or DbError.
void previewReport(const QString& reportPath, int zoomPercent = frmPrint1::ZoomDefault);
void printReportNow(const QString& reportPath);
// A report with its rows, printed at once.
void printReportNow(const Report& report);
// Tells the desk, after a print with no preview, what it must know of it (a stopped queue keeps it).
void sayPrintedAtOnce(const PrintedJob& job);

} // namespace vantrel
