#include "printing/frmPrint1.h"

#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/SharedRoutines.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "common/Worker.h"
#include "platform/Desktop.h"
#include "platform/OwnFiles.h"
#include "platform/ProgramHome.h"
#include "printing/BillSending.h"
#include "printing/Mail.h"
#include "printing/PdfFiles.h"
#include "printing/PrintJob.h"
#include "printing/Prompts.h"
#include "printing/ReportViewer.h"
#include "printing/ScreenHost.h"
#include "printing/Staging.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QThread>
#include <QVBoxLayout>

namespace vantrel {

namespace {
const QString kPrefix = QStringLiteral("RPT File :");
} // namespace

void FileNameLabel::mouseDoubleClickEvent(QMouseEvent* e) {
    QLabel::mouseDoubleClickEvent(e);
    emit doubleClicked();
}

std::function<std::unique_ptr<QPrinter>()>& frmPrint1::printerFactory() {
    static std::function<std::unique_ptr<QPrinter>()> factory = [] { return std::make_unique<QPrinter>(QPrinter::HighResolution); };
    return factory;
}

frmPrint1::frmPrint1() {
    setObjectName(QStringLiteral("frmPrint1"));
    setWindowTitle(QStringLiteral("PRINT PREVIEW"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* top = new QHBoxLayout;
    lblRPTFileName = new FileNameLabel(kPrefix);
    lblRPTFileName->setObjectName(QStringLiteral("lblRPTFileName"));
    top->addWidget(lblRPTFileName, 1);
    auto button = [&](const char* name, const QString& caption) {
        auto* b = newScreenButton(caption, nullptr);
        b->setObjectName(QLatin1String(name));
        top->addWidget(b);
        return b;
    };
    cmdPrint = button("cmdPrint", QStringLiteral("&Print"));
    cmdPrinterSetup = button("cmdPrinterSetup", QStringLiteral("Printer Setup"));
    cmdPDF = button("cmdPDF", QStringLiteral("PDF &File"));
    cmdEmail = button("cmdEmail", QStringLiteral("&Email"));
    cmdWhatsapp = button("cmdWhatsapp", QStringLiteral("&Whatsapp"));
    cmdClose = button("cmdClose", QStringLiteral("&Close"));

    fraHidden = new QFrame(this);
    fraHidden->setObjectName(QStringLiteral("fraHidden"));
    fraHidden->hide();
    auto box = [&](const char* name) {
        auto* e = new QLineEdit(fraHidden);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    txtToEmail = box("txtToEmail");
    txtMobile = box("txtMobile");
    txtFromPartyMessage = box("txtFromPartyMessage");
    txtDetails = box("txtDetails");
    txtBrandingWebsite = box("txtBrandingWebsite");
    txtBrandingMobile = box("txtBrandingMobile");

    // What the desk is told of the last print here: its page made smaller to fit the printer.
    lblPrintNote = new QLabel(this);
    lblPrintNote->setObjectName(QStringLiteral("lblPrintNote"));
    lblPrintNote->hide();

    CRViewer1 = new ReportViewer;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(lblPrintNote);
    layout->addWidget(CRViewer1, 1);

    connect(cmdPrint, &QAbstractButton::clicked, this, &frmPrint1::Print);
    connect(cmdPrinterSetup, &QAbstractButton::clicked, this, &frmPrint1::PrinterSetup);
    connect(cmdPDF, &QAbstractButton::clicked, this, &frmPrint1::PDF);
    connect(cmdEmail, &QAbstractButton::clicked, this, &frmPrint1::GetSendToEmail);
    connect(cmdWhatsapp, &QAbstractButton::clicked, this, &frmPrint1::GetSendDirectWhatsapp);
    connect(cmdClose, &QAbstractButton::clicked, this, &QWidget::close);
    connect(lblRPTFileName, &FileNameLabel::doubleClicked, this, &frmPrint1::openReportFile);
    (new KeyPreview(this))->setEscape([this] { close(); });
}

void frmPrint1::showReport(const Report& report, int zoomPercent) {
    // The address typed at Email, and the number at WhatsApp, belong to the report they went with:
    // the next report asks again (a caller that knows the party's number gives it after the show).
    txtToEmail->clear();
    txtMobile->clear();
    lblPrintNote->clear();
    lblPrintNote->hide();
    CRViewer1->setReportSource(report);
    lblRPTFileName->setText(kPrefix + report.path());
    CRViewer1->Zoom(zoomPercent);
    printingHost().showChild(this);
    if (!placed_) {
        // On loading the preview takes the main window's whole client area; from then on its height
        // follows the main window's (see keepHeight).
        QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
        frame->move(0, 0);
        frame->resize(printingHost().clientSize());
        placed_ = true;
        keepHeight(frame);
        frame->installEventFilter(this);
    }
}

// At every resize the window is as high as the main window less 1350 twips (90 pixels); a main
// window too low for that leaves the height alone.
void frmPrint1::keepHeight(QWidget* frame) {
    const int height = printingHost().mainOuterHeight() - 90;
    if (height > 0 && frame->height() != height) frame->resize(frame->width(), height);
}

bool frmPrint1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched->isWidgetType()) keepHeight(static_cast<QWidget*>(watched));
    return QWidget::eventFilter(watched, event);
}

QString frmPrint1::reportFilePath() const {
    QString path = lblRPTFileName->text();
    path.remove(kPrefix);
    return path;
}

const Report& frmPrint1::shownReport() const {
    // The rows rendered, never the staging table again: this desk may have staged the next paper since.
    if (!CRViewer1->hasReport()) throw ProgramError(QStringLiteral("the preview shows no report"));
    return CRViewer1->report();
}

void frmPrint1::printStaged(bool withDialog) {
    runGuarded([&] {
        const Report& report = shownReport();
        std::unique_ptr<QPrinter> printer = printerFactory()();
        report.preparePrinter(*printer);
        bool deskPaper = false;
        if (withDialog) {
            QPrintDialog dialog(printer.get(), nullptr);
            // A range is of the report's own pages; no current page is offered, for none is printed.
            dialog.setMinMax(1, report.pageCount());
            dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
            const PageSettingsWatch settings(dialog, report);
            if (dialog.exec() != QDialog::Accepted) return;
            deskPaper = settings.deskChosePaper();
            // The dialog puts the printer's own paper back unless the desk chose one in it.
            if (!deskPaper) report.givePaper(*printer);
            else if (const QString other = otherPaperNote(report, *printer); !other.isEmpty())
                showMessageBox(QMessageBox::Information, QString(), other);
        }
        sayPrinted(printJob(report, *printer, 0, deskPaper));
    });
}

void frmPrint1::sayPrinted(const PrintedJob& job) {
    const QString scale = scaleNote(job);
    lblPrintNote->setText(scale);
    lblPrintNote->setVisible(!scale.isEmpty());
    if (const QString waits = waitingNote(job); !waits.isEmpty()) showMessageBox(QMessageBox::Information, QString(), waits);
}

void frmPrint1::Print() { printStaged(false); }
void frmPrint1::PrinterSetup() { printStaged(true); }

QString frmPrint1::exportPdf(PdfsFolder folder, const QString& suffix) {
    const QString path = newPdfPath(QDateTime::currentDateTime(), suffix, folder);
    shownReport().exportPdf(path);
    return path;
}

void frmPrint1::PDF() {
    QString path;
    if (!runGuarded([&] { path = exportPdf(PdfsFolder::Make); })) return;
    // With no program to show it, the desk is told where the file is (at once, or when the desktop says so).
    const auto tell = [said = QStringLiteral("The PDF file could not be opened. It is saved as:\r") + QDir::toNativeSeparators(path)] {
        showMessageBox(QMessageBox::Information, QString(), said);
    };
    if (!openExternal(path, false, tell)) tell();
}

void frmPrint1::GetSendToEmail() {
    const bool ran = runGuarded([&] {
        AttachmentPath = exportPdf(PdfsFolder::Make);
    });
    if (!ran) return;
    if (txtToEmail->text().isEmpty()) {
        const auto answer = inputBox(QStringLiteral("Enter Email ID"), QStringLiteral("Email ID"), QString());
        if (answer && !answer->isEmpty()) txtToEmail->setText(*answer);
    }
    SendMailmod(reportMail(txtToEmail->text(), Session.CurrentCompanyName, Session.MailSender, AttachmentPath),
                companyMailTransport(Session.MailSender, Session.MailPassword));
}

void frmPrint1::PartnerInfo() {
    const Branding b = readBranding(PackageDb, true);
    txtBrandingMobile->setText(b.mobileLine);
    txtBrandingWebsite->setText(b.website);
    txtDetails->setText(b.details);
}

void frmPrint1::GetSendDirectWhatsapp() {
    if (!whatsappQueueFileExists()) {
        showMessageBox(QMessageBox::Information, QString(),
                            QStringLiteral("Wa Folder doesn't exist in your application Folder\r\rConsult your software vendor for more details"));
        return;
    }
    const auto answer = inputBox(QStringLiteral("Enter Whatsapp Without CountryCode"), QStringLiteral("Whatsapp No."),
                                                txtMobile->text());
    if (!answer || answer->isEmpty()) return;
    runGuarded([&] {
        txtMobile->setText(*answer);
        PartnerInfo();
        if (!WhatsAppDb.isOpen()) throw DbError(91, QStringLiteral("The WhatsApp queue database is not open."));
        const QString pdf = exportPdf(PdfsFolder::MustExist, *answer);
        const QVariantMap company = CompanyDb.isOpen() ? readCompanyRow(CompanyDb) : QVariantMap();
        const QString message =
            whatsappQueueMessage(company, txtFromPartyMessage->text(), txtDetails->text(), txtBrandingWebsite->text(),
                                 QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
        queueWhatsapp(WhatsAppDb, *answer, pdf, message);
        // The sender starts a second after the row is saved, within this action: a start left pending
        // would outlive the window and fire into whatever company or screen comes next.
        QThread::msleep(1000);
        // The sender is told where the queue is: it runs from a checked copy, not beside the queue.
        const QString queue = WhatsAppDb.path();
        if (!startOwnTool(QStringLiteral("wa"), QStringLiteral("wa.exe"), {QStringLiteral("--db"), queue}, QFileInfo(queue).absolutePath()))
            throw AppError(53, QStringLiteral("The WhatsApp sender could not be started: %1").arg(toolsFolder() + QStringLiteral("/wa/wa.exe")));
    }, {.icon = QMessageBox::NoIcon, .title = applicationTitle()});
}

void frmPrint1::openReportFile() {
    const auto answer = passwordBox(QStringLiteral("Enter Password"));
    if (!answer || *answer != reportAccessWord()) return;
    openExternal(reportFilePath());
}

namespace {

// The report over the staged rows; a long list's rows are read and its pages laid out in the shared
// wait (Escape gives it up), the layout on a worker.
Report stagedReport(const QString& reportPath) {
    Report report = Report::open(reportPath);
    if (RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toLongLong() < static_cast<qint64>(kLongPrintLines)) {
        report.readStagedRows(RegisterDb);
        return report;
    }
    WaitingWork wait(QStringLiteral("Preparing the print..."), QStringLiteral("The print"));
    std::vector<ReportRow> rows = report.stagedRows(RegisterDb, [&] { wait.step(); });
    return wait.run<Report>([report, rows = std::move(rows)](const std::function<void()>& step) mutable {
        report.setRows(std::move(rows), step);
        return std::move(report);
    });
}

} // namespace

void previewReport(const QString& reportPath, int zoomPercent) {
    const Report report = stagedReport(reportPath);
    Screens::get<frmPrint1>()->showReport(report, zoomPercent);
}

void printReportNow(const QString& reportPath) { printReportNow(stagedReport(reportPath)); }

void printReportNow(const Report& report) {
    std::unique_ptr<QPrinter> printer = frmPrint1::printerFactory()();
    report.preparePrinter(*printer);
    sayPrintedAtOnce(printJob(report, *printer));
}

void sayPrintedAtOnce(const PrintedJob& job) {
    // With no preview to carry it, a page made smaller is said in the box too.
    QStringList said;
    for (const QString& note : {waitingNote(job), scaleNote(job)})
        if (!note.isEmpty()) said << note;
    if (!said.isEmpty()) showMessageBox(QMessageBox::Information, QString(), said.join(QLatin1Char('\r')));
}

} // namespace vantrel
