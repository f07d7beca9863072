/*
 * Lets the desk pick a design for one bill and print it, preview it, mail it as a PDF or send a
 * link to that PDF by SMS or WhatsApp. showBill stores the bill, then loadformat copies the staged
 * rows into rows_ and lists the designs of the kind in the global PrintDocumentType, so the kind
 * must be set first. formatlocation turns the picked design into a report path kept in a label,
 * and keptReport joins that path with rows_ for the outputs. The copies printed from saved
 * settings take rows_ directly instead. Link sending also needs PartnerInfo to have run, which
 * preparedBillLink sees to.
 */
#include "printing/frmPrintBill.h"
#include "ui/FaceButton.h"
#include "ui/InputHold.h"

#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "common/Worker.h"
#include "common/SmsGateway.h"
#include "platform/Desktop.h"
#include "platform/Http.h"
#include "platform/Numbers.h"
#include "platform/ProgramHome.h"
#include "printing/BillSending.h"
#include "printing/BillValues.h"
#include "printing/Designs.h"
#include "printing/EwayBill.h"
#include "printing/Mail.h"
#include "printing/PdfFiles.h"
#include "printing/Prompts.h"
#include "printing/ReportEngine.h"
#include "printing/frmDesign.h"
#include "printing/frmPrint1.h"
#include "ui/KeyPreview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QSettings>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace vantrel {

namespace {
// Exactly 13 characters with the trailing space: reportFilePath cuts the path out of the label by
// that number, so the two must change together.
const QString kReportFilePrefix = QStringLiteral("Report File: ");

// Shaped for the failure handlers of preview and the direct prints; it differs from errorFailure
// only in which routine words the text.
void infoFailure(int number, const QString& description) {
    showMessageBox(QMessageBox::Information, QString(), infoText(number, description));
}
void errorFailure(int number, const QString& description) {
    showMessageBox(QMessageBox::Information, QString(), errorBoxText(number, description));
}
} // namespace

// The base class handles the release before the signal goes out, so QLabel has finished with the
// event when a connected slot opens a box or a file.
void ClickLabel::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    emit clicked();
}

// The widgets are made first, then laid out, then connected, and only then filled, because
// loadformat and GetEwayBillStatus write straight into the format list, the labels and the copy
// boxes. The list is loaded here before any bill is known, from whatever kind PrintDocumentType
// holds; showBill loads it again.
frmPrintBill::frmPrintBill() {
    setObjectName(QStringLiteral("frmPrintBill"));
    setWindowTitle(QStringLiteral("Print Bill"));
    // Closing deletes the window, and with it rows_, the ticked copies and the stored bill.
    setAttribute(Qt::WA_DeleteOnClose);
    // Hands back the same pointer with its own type, so a widget can be made, named and assigned
    // in one expression.
    auto named = [](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    auto* header = new QLabel(QStringLiteral("PRINT BILL"));
    QFont hf = header->font();
    hf.setBold(true);
    hf.setPointSize(hf.pointSize() + 4);
    header->setFont(hf);
    cboFormat = named(new QComboBox, "cboFormat");
    lblReportFileName = named(new QLabel(kReportFilePrefix), "lblReportFileName");
    // The hidden fields carry values between methods and enter no layout, so they get the window
    // as parent here to be owned by it. This one holds the design's path as stored, while
    // lblReportFileName shows the path made from it.
    txtRPTName = named(new QLineEdit(this), "txtRPTName");
    txtRPTName->hide();
    txtVoucherID = named(new QLineEdit(this), "txtVoucherID");
    txtVoucherID->hide();
    lblAttachment = named(new QLabel(this), "lblAttachment");
    lblAttachment->hide();
    txtBrandingMobile = named(new QLineEdit(this), "txtBrandingMobile");
    txtBrandingMobile->hide();
    txtBrandingWebsite = named(new QLineEdit(this), "txtBrandingWebsite");
    txtBrandingWebsite->hide();
    chkOriginalCopy = named(new QCheckBox(QStringLiteral("&Original Copy")), "chkOriginalCopy");
    chkTransporterCopy = named(new QCheckBox(QStringLiteral("&Transporter Copy")), "chkTransporterCopy");
    chkDuplicatecopy = named(new QCheckBox(QStringLiteral("&Duplicate Copy")), "chkDuplicatecopy");
    chkBlankCopy = named(new QCheckBox(QStringLiteral("&Blank Copy")), "chkBlankCopy");
    cmdPrint = named(newScreenButton(QStringLiteral("&Print"), nullptr), "cmdPrint");
    cmdpreview = named(newScreenButton(QStringLiteral("Pre&view"), nullptr), "cmdpreview");
    // Two pictures under the text "Edit": the designs, then the report file.
    cmdEdit0 = named(newPictureButton(ButtonPicture::Edit, QStringLiteral("Designs"), nullptr), "cmdEdit(0)");
    cmdEdit1 = named(newPictureButton(QStyle::SP_FileIcon, QStringLiteral("Report File"), nullptr), "cmdEdit(1)");
    cmdClose = named(newScreenButton(QStringLiteral("X"), nullptr), "cmdClose");
    cmdEmail = named(newScreenButton(QStringLiteral("&Email"), nullptr), "cmdEmail");
    cmdExcel = named(newScreenButton(QStringLiteral("&Excel"), nullptr), "cmdExcel");
    // The underline is only rich text, not an anchor, so the hand cursor and ClickLabel's signal
    // are what make it behave as a link.
    lblJSON = named(new ClickLabel(QStringLiteral("<u>Create E-Way Bill JSON File</u>")), "lblJSON");
    lblJSON->setCursor(Qt::PointingHandCursor);

    fraPDFSMS = named(new QFrame, "fraPDFSMS");
    fraPDFSMS->setFrameShape(QFrame::StyledPanel);
    txtMobile = named(new QLineEdit, "txtMobile");
    cmdPDFSMS = named(newScreenButton(QStringLiteral("Send PDF SMS"), nullptr), "cmdPDFSMS");
    imgWhatsapp = named(newScreenButton(QStringLiteral("WhatsApp"), nullptr), "imgWhatsapp");
    auto* sms = new QGridLayout(fraPDFSMS);
    sms->addWidget(new QLabel(QStringLiteral("Whatsapp Or SMS")), 0, 0, 1, 2);
    sms->addWidget(new QLabel(QStringLiteral("Mobile No. of Customer")), 1, 0);
    sms->addWidget(txtMobile, 1, 1);
    sms->addWidget(cmdPDFSMS, 2, 0);
    sms->addWidget(imgWhatsapp, 2, 1);
    auto* note = new QLabel(QStringLiteral("PDF SMS Service Available only for GST  Regsiterd  Customers (B2B Invoices)"));
    note->setWordWrap(true);
    sms->addWidget(note, 3, 0, 1, 2);
    // The empty fifth row takes the spare height and keeps the fields together at the top of the
    // panel.
    sms->setRowStretch(4, 1);
    // Two information panels lie at the bill-link panel's place, shown like it; nothing switches
    // between them, and the bill-link panel lies on top.
    fraEBill = named(new QFrame, "fraEBill");
    auto* ebill = new QVBoxLayout(fraEBill);
    for (const QString& text : {QStringLiteral("Send E-Bill to parties using same software"),
                                QStringLiteral("Tell E-Bill ID to your customers and  help them input this bill easily as purchase entry  "
                                               "and save their valuable time"),
                                QStringLiteral("For your Customers:  In Purchase Entry Press Alt + x to input this E-Bill  ID and directly "
                                               "input all the items without any data punching")}) {
        auto* l = new QLabel(text);
        l->setWordWrap(true);
        ebill->addWidget(l);
    }
    ebill->addWidget(named(new QLabel, "lblEBillID"));
    fraInvoiceApp = named(new QFrame, "fraInvoiceApp");
    auto* app = new QGridLayout(fraInvoiceApp);
    app->addWidget(named(new QLabel(QStringLiteral("Invoice App")), "lblInvoiceAppTitle"), 0, 0, 1, 2);
    app->addWidget(named(new QLabel(QStringLiteral("Invoice App ID")), "lblInvoiceAppID"), 1, 0, 1, 2);
    app->addWidget(new QLabel(QStringLiteral("Send Invoice Copy on")), 2, 0);
    app->addWidget(named(new QLineEdit, "txtInvoiceAppMobile"), 2, 1);
    app->addWidget(new QLabel(QStringLiteral("Send complete Invoice on customer's Mobile No. as PDF File")), 3, 0, 1, 2);
    app->addWidget(new QLabel(QStringLiteral("Save Trees,  Save Water, Save Money, Save Environment")), 4, 0, 1, 2);
    app->addWidget(new QLabel(QStringLiteral("Balance")), 5, 0);
    app->addWidget(named(new QLineEdit, "txtInvoiceAppBalance"), 5, 1);
    app->addWidget(new QLabel(QStringLiteral("Open in Google Playstore")), 6, 0, 1, 2);
    app->addWidget(named(new QLabel, "lblInvoiceAppMessage1"), 7, 0, 1, 2);
    app->addWidget(named(new QLabel, "lblInvoiceAppMessage2"), 8, 0, 1, 2);
    auto* panels = new QWidget;
    auto* stack = new QStackedLayout(panels);
    // StackAll keeps all three frames visible at once, one over the other; the default mode would
    // hide all but the current one.
    stack->setStackingMode(QStackedLayout::StackAll);
    for (QFrame* f : {fraEBill, fraInvoiceApp, fraPDFSMS}) {
        // Without a filled background the frames underneath would show through the top one.
        f->setAutoFillBackground(true);
        stack->addWidget(f);
    }
    // The first frame added becomes the current one by itself, which would leave fraEBill on top
    // and cover the mobile number and the send buttons.
    stack->setCurrentWidget(fraPDFSMS);

    auto* copies = new QVBoxLayout;
    for (QCheckBox* c : {chkOriginalCopy, chkTransporterCopy, chkDuplicatecopy, chkBlankCopy}) copies->addWidget(c);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Format")), 0, 0);
    grid->addWidget(cboFormat, 0, 1, 1, 3);
    grid->addWidget(lblReportFileName, 1, 0, 1, 4);
    grid->addLayout(copies, 2, 0, 1, 2);
    grid->addWidget(panels, 2, 2, 1, 2);
    auto* edit = new QHBoxLayout;
    edit->addWidget(new QLabel(QStringLiteral("Edit")));
    edit->addWidget(cmdEdit0);
    edit->addWidget(cmdEdit1);
    grid->addLayout(edit, 3, 0, 1, 2);
    grid->addWidget(lblJSON, 3, 2, 1, 2);
    auto* buttons = new QHBoxLayout;
    for (FaceButton* b : {cmdPrint, cmdpreview, cmdEmail, cmdExcel}) buttons->addWidget(b);
    auto* top = new QHBoxLayout;
    top->addWidget(header, 1);
    top->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Runs on a change of pick by the desk; loadformat blocks this signal while it fills the list
    // and calls formatlocation itself.
    connect(cboFormat, &QComboBox::currentIndexChanged, this, &frmPrintBill::formatlocation);
    connect(cmdPrint, &QAbstractButton::clicked, this, &frmPrintBill::GetDirectPrint);
    connect(cmdpreview, &QAbstractButton::clicked, this, &frmPrintBill::preview);
    connect(cmdEmail, &QAbstractButton::clicked, this, &frmPrintBill::email);
    connect(cmdPDFSMS, &QAbstractButton::clicked, this, &frmPrintBill::sendPdfSms);
    connect(imgWhatsapp, &QAbstractButton::clicked, this, &frmPrintBill::sendPdfWhatsapp);
    connect(lblJSON, &ClickLabel::clicked, this, &frmPrintBill::createEwayBill);
    connect(cmdClose, &QAbstractButton::clicked, this, &QWidget::close);
    connect(cmdEdit0, &QAbstractButton::clicked, this, [] { Screens::get<frmDesign>(); });
    // The path is read at the click, not at connection, so it is that of the design picked at that
    // moment.
    connect(cmdEdit1, &QAbstractButton::clicked, this, [this] { openExternal(reportFilePath()); });

    // Twips to pixels at 15 to the pixel, in whole numbers: 1100 / 15 gives 73 and 3300 / 15 gives
    // 220.
    move(1100 / 15, 3300 / 15);
    loadformat();
    GetEwayBillStatus();
    (new KeyPreview(this))->setEscape([this] { close(); });
    dropListOnFocus(cboFormat);
    // Starting in the format list lets Enter lead on to Print, see keyPressEvent.
    cboFormat->setFocus();
}

// Takes the rows into memory once; later prints and sends work from rows_, so another paper staged
// in the table meanwhile does not change this bill. A failure is shown by runGuarded and does not
// leave this method.
void frmPrintBill::loadformat() {
    rows_.clear();  // a read that fails leaves nothing of the last document to print or send
    runGuarded([&] {
        rows_ = keptStagedRows(RegisterDb);
        const auto designs = designsOfKind(RegisterDb, PrintDocumentType);
        // Filling the list and setting its index could each fire formatlocation, with a database
        // read every time. The block ends with this lambda, so later picks are heard again.
        QSignalBlocker block(cboFormat);
        // Each bill starts on the first design of its kind; a design is its id (two kinds may share a title).
        fillList(cboFormat, keyedRows(designs));
        // With no design of this kind nothing is picked, and formatlocation then empties the
        // report path.
        if (!designs.empty()) cboFormat->setCurrentIndex(0);
    }, {.icon = QMessageBox::NoIcon, .title = applicationTitle()});
    // Stands outside the guard so that the path is worked out again even when the read above
    // failed, and once only when it succeeded.
    formatlocation();
}

// Everything bill-specific is set before loadformat, which picks its designs by PrintDocumentType.
// The copy boxes and the print mode are not read again here, so a window that is already open
// keeps its ticks from one bill to the next.
void frmPrintBill::showBill(const BillToSend& bill) {
    bill_ = bill;
    PrintDocumentType = bill.kind;
    // An id of zero or less means no voucher and leaves the box empty, not "0".
    txtVoucherID->setText(bill.voucherId > 0 ? QString::number(bill.voucherId) : QString());
    txtMobile->setText(bill.mobile);
    lblAttachment->clear();
    loadformat();
}

void showPrintBill(const BillToSend& bill) {
    // Set before the window is fetched, because a window made by that call already runs loadformat
    // in its constructor. showBill sets it once more for its own callers.
    PrintDocumentType = bill.kind;
    if (auto* w = Screens::get<frmPrintBill>()) w->showBill(bill);
}

// Brings the company's settings into the window: whether the e-way link shows, which copies start
// ticked, and the print mode GetDirectPrint branches on.
void frmPrintBill::GetEwayBillStatus() {
    BillPrintSettings s;
    try {
        s = billPrintSettings(CompanyDb);
    } catch (const DbError&) {
        logCaught(QStringLiteral("print bill: the company's print settings"));
        // The failed read assigned nothing, so s still has its defaults; ticking the original
        // leaves the desk one copy to print.
        s.copies.original = true;
    }
    lblJSON->setVisible(s.ewayLink);
    chkOriginalCopy->setChecked(s.copies.original);
    chkTransporterCopy->setChecked(s.copies.transporter);
    chkDuplicatecopy->setChecked(s.copies.duplicate);
    // Has no counterpart in the settings: a blank copy is ticked by hand each time the window is
    // made.
    chkBlankCopy->setChecked(false);
    printMode_ = s.printMode;
}

// Keeps the label and txtRPTName in step with the picked design. The label gets the path resolved
// by designReportPath, which is what keptReport opens; txtRPTName gets the stored one, which goes
// into the copy settings.
void frmPrintBill::formatlocation() {
    try {
        // The design picked, by its id; none picked leaves no other design's file to print.
        const RowPick pick = shownPick(cboFormat);
        // No pick, or an id without a design, both give an empty optional; the label is then the
        // bare prefix and reportFilePath returns an empty string.
        const std::optional<DesignRow> d = pick.picked() ? loadDesign(RegisterDb, pick.id) : std::nullopt;
        lblReportFileName->setText(kReportFilePrefix + (d ? designReportPath(d->path) : QString()));
        txtRPTName->setText(d ? d->path : QString());
    } catch (const DbError&) {
        logCaught(QStringLiteral("print bill: the design '%1'").arg(cboFormat->currentText()));
    }
}

// Skips the 13 characters of kReportFilePrefix and takes at most 500 after them: "Report File:
// D:/rpt/a.rpt" gives "D:/rpt/a.rpt", and the bare prefix gives an empty string.
QString frmPrintBill::reportFilePath() const { return lblReportFileName->text().mid(13, 500); }

// The values fill CopyChoice by position, so their order must follow the order of its members.
CopyChoice frmPrintBill::copies() const {
    return {chkOriginalCopy->isChecked(), chkTransporterCopy->isChecked(), chkDuplicatecopy->isChecked(), chkBlankCopy->isChecked()};
}

// Opens the report file afresh at each call, so an edit made to it through the Report File button
// counts at the next output. It may throw, and its callers here run it inside a guard or a try.
Report frmPrintBill::keptReport() const {
    Report report = Report::open(reportFilePath());
    report.setRows(rows_);
    return report;
}

// The table is written first: if that throws, rows_ still has its old title and memory does not
// run ahead of the table.
void frmPrintBill::takeCopyTitle(const QString& title) {
    setStagedCopyTitle(RegisterDb, title);
    rows_ = withCopyTitle(std::move(rows_), title);
}

void frmPrintBill::preview() {
    runGuarded([&] {
        // When the ticks yield no title, the rows keep the one they have.
        if (const auto title = copyTitle(copies())) takeCopyTitle(*title);
        Screens::get<frmPrint1>()->showReport(keptReport(), frmPrint1::ZoomDocument);
    }, [](const Failure& f) { infoFailure(f.number, f.description); });
}

// The design is looked up again first, since it may have been changed in the designs window after
// it was picked here. Print mode "Y" then prints one paper and ignores the ticks; any other mode,
// an empty one included, prints the ticked copies.
void frmPrintBill::GetDirectPrint() {
    formatlocation();
    runGuarded([&] {
        if (printMode_ == QLatin1String("Y")) {
            takeCopyTitle(copyTitleOf(0));
            printReportNow(keptReport());
        } else {
            // Must come before printCopiesFromSettings, which takes the design and the copies from
            // these saved settings and not from the window.
            writeCopySettings(RegisterDb, txtRPTName->text(), copies());
            PrintedJob last;
            // A count of zero means no job was made, so last describes nothing and the desk is
            // told nothing.
            if (printCopiesFromSettings(RegisterDb, rows_, last) > 0) sayPrintedAtOnce(last);
        }
    }, [](const Failure& f) { infoFailure(f.number, f.description); });
}

// Prints the kept rows once with the title they already have, whatever the print mode or the
// ticks, and leaves the saved copy settings alone. loadformat must have taken the bill's rows
// before.
void frmPrintBill::GetContinueBillDirectPrint() {
    formatlocation();
    runGuarded([&] {
        printReportNow(keptReport());
    }, [](const Failure& f) { infoFailure(f.number, f.description); });
}

// A PDF that fails does not stop the mail: its path is passed on all the same, and the failure
// goes to the log.
void frmPrintBill::email() {
    const QString path = newPdfPath();
    try {
        keptReport().exportPdf(path);
    } catch (const std::exception&) {
        // The mail below reports the missing attachment; the name made for it goes, not a part of a page.
        QFile::remove(path);
        logCaught(QStringLiteral("print bill: the PDF for the mail"));
    }
    lblAttachment->setText(path);
    SendMailmod(billMail(bill_.billNo, bill_.email, Session.CurrentCompanyName, Session.MailSender, lblAttachment->text(), makerWebsite()),
                companyMailTransport(Session.MailSender, Session.MailPassword));
}

// Fills what the message texts and the SMS gateway are built from, so it must run before
// sendPdfSms and sendPdfWhatsapp read those values.
void frmPrintBill::PartnerInfo() {
    const Branding b = readBranding(PackageDb, false);
    txtBrandingMobile->setText(b.mobileLine);
    txtBrandingWebsite->setText(b.website);
    VendorSmsUrlPart1 = b.smsPart1;
    VendorSmsUrlPart2 = b.smsPart2;
    VendorSmsUrlPart3 = b.smsPart3;
}

// Returns the path of the finished PDF, or an empty string with the reason in error; nothing is
// thrown to the caller.
QString frmPrintBill::billPdf(QString* error) {
    QString path;
    try {
        // Its name is the one the file space keeps, and the patient's link names.
        path = newSharedPdfPath();
        keptReport().exportPdf(path);
        return path;
    } catch (...) {
        *error = errorBoxText(currentFailure(), ErrorBoxStyle::Text::Standard);
    }
    // path is declared outside the try so that it can be tested here: it is empty when making the
    // name itself failed, and otherwise names a file that may be half written.
    if (!path.isEmpty()) QFile::remove(path);
    return {};
}

// The bill as a PDF on the maker's file space, by a short public link.
QString frmPrintBill::billLink(QString* error) {
    // Held from the click on: the PDF is made on this thread before the upload's wait begins.
    const InputHold hold;
    // Qt stacks override cursors, so each one set needs exactly one restore; the Restore object
    // gives it on every way out, the early returns included. Being declared after hold, it runs
    // before the hold is released.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    InputHold::pulse();
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    const QString pdf = billPdf(error);
    // billPdf has already put the reason into error.
    if (pdf.isEmpty()) return {};
    // Carries the worker's outcome back by value: a short link on success, the reason otherwise.
    // The service settings are read from RegisterDb while the worker's function is being built, on
    // this thread, so the worker itself does not touch the database.
    struct Published {
        QString link, error;
    };
    // The upload and the shortener are network calls: on a worker, the window keeps painting.
    const auto published = Worker::wait<Published>(
        [pdf, services = vendorServices(RegisterDb)] {
            QString link, shortLink, why;
            // The shortener is asked only after the upload has succeeded, as it needs the link the
            // upload returned; either failure leaves its reason in why.
            if (!uploadBillPdf(pdf, &link, &why, services) || !shortenLink(link, &shortLink, &why, services)) return Published{{}, why};
            return Published{shortLink, {}};
        },
        WorkOptions{QStringLiteral("Uploading the bill..."), 90000, true, this});
    // There are two ways to fail: the wait itself ended without a result, or the worker finished
    // and reports its own reason. The value is read only in the second case, where it exists.
    const QString why = published.ok() ? published.value->error : published.error;
    if (!why.isEmpty()) {
        *error = errorBoxText(5, why);
        return {};
    }
    return published.value->link;
}

// The bill's short link, with the party's details read; empty, after saying why, when either fails.
QString frmPrintBill::preparedBillLink() {
    // Shared first step of both senders. The two failures are told differently: billLink returns
    // its text for the box here, while runGuarded shows PartnerInfo's failure itself.
    QString error;
    const QString link = billLink(&error);
    if (link.isEmpty()) {
        showMessageBox(QMessageBox::Information, QString(), error);
        return {};
    }
    const bool ran = runGuarded([&] {
        PartnerInfo();
    });
    if (!ran) return {};
    return link;
}

// The link must be prepared before anything else is read, because that step also fills the website
// and the three gateway parts used below.
void frmPrintBill::sendPdfSms() {
    const QString link = preparedBillLink();
    if (link.isEmpty()) return;
    const QString text = billSmsText(bill_.billNo, bill_.billDate, bill_.amount, link, Session.CurrentCompanyName, txtBrandingWebsite->text());
    const SmsGateway vendor{VendorSmsUrlPart1, VendorSmsUrlPart2, VendorSmsUrlPart3};
    // Can be asked only now, since the gateway parts are read during preparedBillLink.
    if (!vendor.configured()) {
        errorFailure(5, QStringLiteral("The SMS gateway is not configured."));
        return;
    }
    const SmsResult r = sendSmsWaiting(this, vendor, txtMobile->text(), text);
    // What the gateway answered is shown, said as sent or not; only a request without an answer fails.
    if (r.status == 0) {
        errorFailure(5, r.message);
        return;
    }
    showMessageBox(QMessageBox::NoIcon, applicationTitle(), r.message);
}

// Sends nothing by itself: it opens a chat address with the text filled in, and the desk sends it
// from there. No gateway is involved, so none is checked.
void frmPrintBill::sendPdfWhatsapp() {
    const QString link = preparedBillLink();
    if (link.isEmpty()) return;
    const QString text = billWhatsappText(bill_.billNo, bill_.billDate, bill_.amount, link, Session.CurrentCompanyName,
                                          txtBrandingWebsite->text(), txtBrandingMobile->text());
    openExternal(whatsappChatUrl(whatsappPhone(Session.CurrentCompanyCountry, txtMobile->text()), text));
}

// The voucher id comes from the hidden box showBill filled, which is empty for a bill without a
// voucher.
void frmPrintBill::createEwayBill() {
    exportEwayBill(CompanyDb, wholeValue(txtVoucherID->text()), Session.CurrentCompanySubName);
}

// A FullAPI of two or more characters is used as the whole address and the number and text are
// ignored; otherwise the address is put together from the parts. The two unnamed flags have no
// effect. A request without an answer is thrown as DbError, so the caller must catch it.
void frmPrintBill::SendMySMS(const QString& myMob, const QString& myMsg, bool, const QString& UserDeveloperAPI, const QString& MobText,
                             const QString& MsgText, bool, bool ShowStatus, const QString& FullAPI) {
    QString url;
    if (FullAPI.size() >= 2) {
        url = FullAPI;
    } else {
        // What follows the "=" in MobText is a prefix each number needs. MobText itself supplies
        // it for the first number, so the loop adds it from the second on: "to=91" with "98,97"
        // joins to "98,9197" and the address carries "to=9198,9197". With no prefix, or a single
        // number, the text is encoded in one piece.
        const QStringList eq = MobText.split(QLatin1Char('='));
        const QString prefix = eq.size() >= 2 ? eq.at(1) : QString();
        const QStringList numbers = myMob.split(QLatin1Char(','));
        QString joined;
        if (!prefix.isEmpty() && numbers.size() >= 2) {
            for (int i = 0; i < numbers.size(); ++i)
                joined += (i == 0 ? QString() : QStringLiteral(",") + prefix) + percentEncode(numbers.at(i));
        } else {
            joined = percentEncode(myMob);
        }
        url = UserDeveloperAPI + QLatin1Char('&') + MobText + joined + QLatin1Char('&') + MsgText + percentEncode(myMsg);
    }
    const SmsResult r = sendSmsUrlWaiting(this, url, FullAPI.size() >= 2 ? FullAPI : UserDeveloperAPI);
    if (r.status == 0) throw DbError(5, r.message);
    if (ShowStatus) showMessageBox(QMessageBox::NoIcon, applicationTitle(), QStringLiteral("SMS Status = ") + r.message);
    unsetCursor();
}

// Enter in the format list only moves the focus to Print, so printing takes a further key press.
// Both the main and the keypad key count, and the return keeps the base class from handling the
// key as well.
void frmPrintBill::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && cboFormat->hasFocus()) {
        cmdPrint->setFocus();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace vantrel
