#include "LocalHttpServer.h"
#include "PrintingFixture.h"
#include "ScreenDriver.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "platform/Settings.h"
#include "printing/BillValues.h"
#include "printing/Designs.h"
#include "printing/Prompts.h"
#include "printing/ReportViewer.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "printing/frmPrintBill.h"
#include "ui/FaceButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QAbstractButton>
#include <QAbstractItemView>

using namespace vantrel;

namespace {

class PrintBillTest : public PrintingTest {
protected:
    void SetUp() override {
        PrintingTest::SetUp();
        saved_ = setDialogHandler([this](const DialogCall& c) {
            shown << c.title + QLatin1Char('|') + c.text;
            return DialogAnswer{};
        });
        writeFile(QStringLiteral("Bill A5.rpt"), R"({"kind": "document", "page": {"size": "A5"},
            "body": {"items": [{"type": "text", "x": 0, "y": 0, "w": 120, "h": 8, "text": "{T33}"},
                               {"type": "text", "x": 0, "y": 10, "w": 120, "h": 8, "text": "Bill {OT1} of {C1}"}]}})");
        saveDesign(RegisterDb, {0, QStringLiteral("Zeta"), QStringLiteral("OPD Billing"), QStringLiteral("Y"), QStringLiteral("Other.rpt")});
        saveDesign(RegisterDb, {0, QStringLiteral("alpha"), QStringLiteral("OPD Billing"), QStringLiteral("N"), QStringLiteral("Bill A5.rpt")});
        saveDesign(RegisterDb, {0, QStringLiteral("Slip"), QStringLiteral("OPD"), QStringLiteral("N"), QStringLiteral("Slip.rpt")});
        stagePrintingRows(RegisterDb, {{{QStringLiteral("C1"), QStringLiteral("Sunrise Clinic")}, {QStringLiteral("OT1"), QStringLiteral("B-17")},
                                        {QStringLiteral("T33"), QStringLiteral("as staged")}}});
        if (CompanyDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Options")).toInt() == 0)
            CompanyDb.exec(QStringLiteral("INSERT INTO Options (ON13) VALUES (0)"));
        printed_ = 0;
        frmPrint1::printerFactory() = [this] {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(home.file(QStringLiteral("copy%1.pdf").arg(++printed_)));
            return p;
        };
    }
    void TearDown() override {
        frmPrint1::printerFactory() = [] { return std::make_unique<QPrinter>(QPrinter::HighResolution); };
        delete Screens::find<frmPrintBill>();
        delete Screens::find<frmPrint1>();
        setDialogHandler(saved_);
        PrintingTest::TearDown();
    }
    frmPrintBill* open(int preset) {
        CompanyDb.exec(QStringLiteral("UPDATE Options SET ON13 = ?"), {preset});
        PrintDocumentType = QStringLiteral("OPD Billing");
        frmPrintBill* w = Screens::get<frmPrintBill>();
        w->loadformat();
        return w;
    }
    QStringList copyTitles() {
        QStringList titles;
        for (int i = 1; i <= printed_; ++i) {
            QProcess p;
            p.start(QStringLiteral("pdftotext"), {home.file(QStringLiteral("copy%1.pdf").arg(i)), QStringLiteral("-")});
            p.waitForFinished();
            titles << QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')).value(0);
        }
        return titles;
    }
    QString staged(const char* sql) { return RegisterDb.scalar(QString::fromLatin1(sql)).toString(); }

    QStringList shown;
    int printed_ = 0;

private:
    DialogHandler saved_;
};

TEST_F(PrintBillTest, DesignsOfTheKindInTitleOrderAndTheFirstFile) {
    frmPrintBill* w = open(0);
    ASSERT_EQ(w->cboFormat->count(), 2);
    EXPECT_EQ(w->cboFormat->itemText(0), QStringLiteral("alpha"));
    EXPECT_EQ(w->cboFormat->currentText(), QStringLiteral("alpha"));
    EXPECT_EQ(w->lblReportFileName->text(), QStringLiteral("Report File: ") + home.file(QStringLiteral("Bill A5.rpt")));
    EXPECT_EQ(w->txtRPTName->text(), QStringLiteral("Bill A5.rpt"));
    EXPECT_TRUE(w->grab().save(QStringLiteral(VANTREL_BINARY_DIR "/frmPrintBill.png")));
    // The two edit buttons under "Edit" are pictures without a caption.
    for (const char* name : {"cmdEdit(0)", "cmdEdit(1)"}) {
        auto* b = w->findChild<FaceButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->text(), QString()) << name;
        EXPECT_FALSE(b->Picture().isNull()) << name;
    }
}

// Designs of one title for two kinds, and an older file's twins of one kind: each design its own file.
TEST_F(PrintBillTest, EachDesignPickedGivesItsOwnFileWhateverItsTitle) {
    saveDesign(RegisterDb, {0, QStringLiteral("Standard"), QStringLiteral("OPD Billing"), QStringLiteral("N"), QStringLiteral("Bill Std.rpt")});
    saveDesign(RegisterDb, {0, QStringLiteral("Standard"), QStringLiteral("Patient Admission"), QStringLiteral("N"), QStringLiteral("Slip Std.rpt")});
    RegisterDb.exec(QStringLiteral("INSERT INTO Design (DesignID, DesignName, TransactionType, SetDefault, path) VALUES (?, 'Standard', 'Patient Admission', 'N', 'Slip Old.rpt')"),
                    {nextDesignId(RegisterDb)});
    const struct {
        const char* kind;
        QStringList files;  // of the designs titled "Standard", in the list's order
    } cases[] = {{"OPD Billing", {QStringLiteral("Bill Std.rpt")}}, {"Patient Admission", {QStringLiteral("Slip Std.rpt"), QStringLiteral("Slip Old.rpt")}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        PrintDocumentType = QString::fromLatin1(c.kind);
        frmPrintBill* w = Screens::get<frmPrintBill>();
        w->loadformat();
        QStringList files;
        for (int i = 0; i < w->cboFormat->count(); ++i) {
            if (w->cboFormat->itemText(i) != QLatin1String("Standard")) continue;
            w->cboFormat->setCurrentIndex(i);
            files << w->txtRPTName->text();
            EXPECT_EQ(w->lblReportFileName->text(), QStringLiteral("Report File: ") + home.file(w->txtRPTName->text()));
        }
        EXPECT_EQ(files, c.files);
    }
}

TEST_F(PrintBillTest, PresetCopiesArePrintedInTheProgramEachWithItsTitle) {
    frmPrintBill* w = open(3);
    EXPECT_TRUE(w->chkOriginalCopy->isChecked() && w->chkTransporterCopy->isChecked() && w->chkDuplicatecopy->isChecked());
    EXPECT_FALSE(w->chkBlankCopy->isChecked());
    EXPECT_EQ(w->printMode(), QStringLiteral("N"));
    w->cmdPrint->click();
    EXPECT_EQ(staged("SELECT OT7 || OT11 || OT12 || OT13 FROM Path"), QStringLiteral("Bill A5.rptYYY"));
    EXPECT_EQ(copyTitles(), (QStringList{QStringLiteral("Original For Buyer"), QStringLiteral("Transpoter Copy"), QStringLiteral("Duplicate Copy")}));
    EXPECT_EQ(staged("SELECT T33 FROM Printing"), QStringLiteral("as staged"));

    printed_ = 0;
    w->chkTransporterCopy->setChecked(false);
    w->cmdPrint->click();
    EXPECT_EQ(staged("SELECT OT11 || OT12 || OT13 FROM Path"), QStringLiteral("YNY"));
    EXPECT_EQ(copyTitles(), (QStringList{QStringLiteral("Original For Buyer"), QStringLiteral("Duplicate Copy")}));
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char(';')).toStdString();
}

// The window is left open while this desk stages the next bill: its Print (every preset) and its
// Preview give the bill it was opened for.
TEST_F(PrintBillTest, EveryActionUsesTheBillTheWindowWasOpenedFor) {
    for (const int preset : {3, 0}) {
        SCOPED_TRACE(preset);
        frmPrintBill* w = open(preset);
        stagePrintingRows(RegisterDb, {{{QStringLiteral("C1"), QStringLiteral("Sunrise Clinic")}, {QStringLiteral("OT1"), QStringLiteral("B-18")}}});
        printed_ = 0;
        w->cmdPrint->click();
        ASSERT_GT(printed_, 0);
        for (int i = 1; i <= printed_; ++i) {
            QProcess p;
            p.start(QStringLiteral("pdftotext"), {home.file(QStringLiteral("copy%1.pdf").arg(i)), QStringLiteral("-")});
            p.waitForFinished();
            const QString text = QString::fromUtf8(p.readAllStandardOutput());
            EXPECT_TRUE(text.contains(QStringLiteral("Bill B-17 of Sunrise Clinic"))) << text.toStdString();
        }
        w->cmdpreview->click();
        const Report& shownBill = Screens::find<frmPrint1>()->CRViewer1->report();
        ASSERT_EQ(shownBill.rows().size(), 1u);
        EXPECT_EQ(shownBill.rows()[0].value(QStringLiteral("OT1")).toString(), QStringLiteral("B-17"));
        stagePrintingRows(RegisterDb, {{{QStringLiteral("C1"), QStringLiteral("Sunrise Clinic")}, {QStringLiteral("OT1"), QStringLiteral("B-17")},
                                        {QStringLiteral("T33"), QStringLiteral("as staged")}}});
        delete w;
    }
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char(';')).toStdString();
}

TEST_F(PrintBillTest, PresetZeroPrintsOneOriginalWhateverIsTicked) {
    frmPrintBill* w = open(0);
    EXPECT_EQ(w->printMode(), QStringLiteral("Y"));
    for (QCheckBox* c : {w->chkOriginalCopy, w->chkTransporterCopy, w->chkDuplicatecopy, w->chkBlankCopy}) c->setChecked(true);
    w->cmdPrint->click();
    EXPECT_EQ(copyTitles(), QStringList{QStringLiteral("Original For Buyer")});
    EXPECT_EQ(staged("SELECT T33 FROM Printing"), QStringLiteral("Original For Buyer"));
}

TEST_F(PrintBillTest, PreviewWritesTheFirstTickedTitle) {
    frmPrintBill* w = open(0);
    struct Case {
        bool o, t, d, b;
        const char* t33;
    };
    for (const Case& c : {Case{false, true, true, false, "Transpoter Copy"}, Case{false, false, false, true, ""}}) {
        w->chkOriginalCopy->setChecked(c.o);
        w->chkTransporterCopy->setChecked(c.t);
        w->chkDuplicatecopy->setChecked(c.d);
        w->chkBlankCopy->setChecked(c.b);
        w->cmdpreview->click();
        EXPECT_EQ(staged("SELECT T33 FROM Printing"), QString::fromLatin1(c.t33));
    }
    // With no box ticked the title stays as the screen staged it.
    RegisterDb.exec(QStringLiteral("UPDATE Printing SET T33 = 'kept'"));
    w->chkBlankCopy->setChecked(false);
    w->cmdpreview->click();
    EXPECT_EQ(staged("SELECT T33 FROM Printing"), QStringLiteral("kept"));
    EXPECT_EQ(Screens::find<frmPrint1>()->lblRPTFileName->text(), QStringLiteral("RPT File :") + home.file(QStringLiteral("Bill A5.rpt")));
    EXPECT_TRUE(shown.isEmpty());

    // A design whose file is missing is reported in the window's own form.
    w->cboFormat->setCurrentIndex(1);
    w->cmdpreview->click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringLiteral("|Info No.: 53\nReport file not found: ") + home.file(QStringLiteral("Other.rpt")));
}

TEST_F(PrintBillTest, WithoutThePdfsFolderTheBillIsNotSent) {
    frmPrintBill* w = open(0);
    w->txtMobile->setText(QStringLiteral("98111"));
    const QString pdfs = home.file(QStringLiteral("PDFs"));
    for (QAbstractButton* b : {w->cmdPDFSMS, w->imgWhatsapp}) {
        shown.clear();
        b->click();
        ASSERT_EQ(shown.size(), 1) << b->objectName().toStdString();
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("|Error 75\r The PDF file could not be written: ") + pdfs + QLatin1Char('/')))
            << shown[0].toStdString();
    }
    // The mail goes on to its checks with an attachment that was never written.
    shown.clear();
    BillToSend bill;
    bill.kind = QStringLiteral("OPD Billing");
    bill.email = QStringLiteral("party@example.com");
    w->showBill(bill);
    Session.MailSender = QStringLiteral("clinic@gmail.com");
    Settings::set(QStringLiteral("Mail/SmtpServer"), QString());
    w->cmdEmail->click();
    EXPECT_TRUE(w->lblAttachment->text().startsWith(pdfs + QLatin1Char('/')));
    EXPECT_FALSE(QFileInfo::exists(w->lblAttachment->text()));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Error|An error occoured when sending email."))) << shown[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdfs));
    Settings::remove(QStringLiteral("Mail/SmtpServer"));
    Session.MailSender.clear();
}

TEST_F(PrintBillTest, SidePanelsLieAtOnePlaceWithTheBillLinkPanelOnTop) {
    frmPrintBill* w = open(0);
    w->show();
    QApplication::processEvents();
    for (QFrame* f : {w->fraEBill, w->fraInvoiceApp}) {
        EXPECT_TRUE(f->isVisible()) << f->objectName().toStdString();
        EXPECT_EQ(f->geometry(), w->fraPDFSMS->geometry()) << f->objectName().toStdString();
    }
    QStringList texts;
    for (QLabel* l : w->fraEBill->findChildren<QLabel*>()) texts << l->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Send E-Bill to parties using same software")));
    texts.clear();
    for (QLabel* l : w->fraInvoiceApp->findChildren<QLabel*>()) texts << l->text();
    for (const char* text : {"Send Invoice Copy on", "Send complete Invoice on customer's Mobile No. as PDF File",
                             "Save Trees,  Save Water, Save Money, Save Environment", "Balance", "Open in Google Playstore"})
        EXPECT_TRUE(texts.contains(QLatin1String(text))) << text;
    // What the user sees there is the bill-link panel.
    QWidget* panels = w->fraPDFSMS->parentWidget();
    QWidget* seen = panels->childAt(w->fraPDFSMS->geometry().center());
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(seen == w->fraPDFSMS || w->fraPDFSMS->isAncestorOf(seen)) << seen->objectName().toStdString();
}

TEST_F(PrintBillTest, BillLinksSayTheMakersServicesAreNotConfigured) {
    QDir().mkpath(home.file(QStringLiteral("PDFs")));
    frmPrintBill* w = open(0);
    w->txtMobile->setText(QStringLiteral("98111"));
    for (QAbstractButton* b : {w->cmdPDFSMS, w->imgWhatsapp}) {
        shown.clear();
        b->click();
        ASSERT_EQ(shown.size(), 1) << b->objectName().toStdString() << shown.join(QLatin1Char(';')).toStdString();
        EXPECT_EQ(shown[0], QStringLiteral("|Error 5\r The file space for bill PDFs is not configured."));
    }
    // The bill was made as a PDF each time all the same.
    EXPECT_EQ(QDir(home.file(QStringLiteral("PDFs"))).entryList(QDir::Files).size(), 2);
}

TEST_F(PrintBillTest, MailWithoutThePartysAddressStopsAtTheChecksAfterThePdf) {
    QDir().mkpath(home.file(QStringLiteral("PDFs")));
    frmPrintBill* w = open(0);
    BillToSend bill;
    bill.kind = QStringLiteral("OPD Billing");
    bill.billNo = QStringLiteral("B-17");
    w->showBill(bill);
    Session.MailSender = QStringLiteral("clinic@gmail.com");
    w->cmdEmail->click();
    EXPECT_TRUE(QFileInfo(w->lblAttachment->text()).isFile());
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("No Email ID given for \rWould you like to define Email ID in Account master....?")));
    EXPECT_TRUE(shown[1].contains(QStringLiteral("Receiver's email address is not a valid email address.")));
    Session.MailSender.clear();
}


TEST_F(PrintBillTest, SmsRequestCarriesEncodedNumbersAndMessage) {
    const int port = freeLocalPort();
    QProcess server;
    server.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(VANTREL_SOURCE_DIR "/tests/printing/data/echo_server.py"), QString::number(port)});
    ASSERT_TRUE(server.waitForReadyRead(10000));
    const QString api = QStringLiteral("http://127.0.0.1:%1/api?key=k").arg(port);
    frmPrintBill* w = open(0);
    struct Case {
        QString numbers, mobText, fullApi, echoed;
    };
    const Case cases[] = {
        // The key is blanked as the value of its name; "api", a word of the address, stays.
        {QStringLiteral("98111,98222,98333"), QStringLiteral("to=91"), QString(),
         QStringLiteral("/api?key=****&to=9198111,9198222,9198333&msg=Bill%20No.%207%20%26%20more")},
        {QStringLiteral("98111,98222"), QStringLiteral("to"), QStringLiteral("x"),
         QStringLiteral("/api?key=****&to98111%2C98222&msg=Bill%20No.%207%20%26%20more")},
    };
    for (const Case& c : cases) {
        shown.clear();
        w->SendMySMS(c.numbers, QStringLiteral("Bill No. 7 & more"), false, api, c.mobText, QStringLiteral("msg="), false, true, c.fullApi);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].section(QLatin1Char('|'), 1).toStdString(), (QStringLiteral("SMS Status = ") + c.echoed).toStdString());
    }
    shown.clear();
    w->SendMySMS({}, {}, false, {}, {}, {}, false, true, QStringLiteral("http://127.0.0.1:%1/full?a=1").arg(port));
    EXPECT_EQ(shown.value(0).section(QLatin1Char('|'), 1), QStringLiteral("SMS Status = /full?a=****"));
    server.kill();
    server.waitForFinished();
}

} // namespace

TEST_F(PrintBillTest, EnterInTheFormatListGoesToPrintAndEscapeCloses) {
    frmPrintBill* w = open(0);
    QPointer<frmPrintBill> alive(w);
    ScreenDriver screen(w);
    ASSERT_TRUE(screen.active());
    ASSERT_TRUE(screen.focus(QStringLiteral("cboFormat")));
    screen.press(Qt::Key_Return);
    EXPECT_TRUE(screen.waitForFocus(QStringLiteral("cmdPrint"))) << screen.focused().toStdString();
    // The list drops as the box is entered; Escape there closes the window, as from the box.
    ASSERT_TRUE(screen.focus(QStringLiteral("cboFormat")));
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->cboFormat->view()->isVisible(); }));
    QTest::keyClick(w->cboFormat->view(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}
