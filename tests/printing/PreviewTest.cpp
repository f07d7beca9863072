#include "PrintingFixture.h"
#include "UrlCatcher.h"
#include "app/MDIForm1.h"
#include "common/GuardedAction.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "platform/OwnFiles.h"
#include "platform/Settings.h"
#include "printing/AmountInWords.h"
#include "printing/Prompts.h"
#include "printing/ReportViewer.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QAbstractButton>
#include <QTest>

using namespace vantrel;

namespace {

const char* kRegister = R"({
  "kind": "list",
  "page": {"size": "A4", "orientation": "landscape", "margins": [10, 10, 10, 10]},
  "pageHeader": {"height": 24, "items": [
    {"type": "text", "x": 0, "y": 0, "w": 277, "h": 8, "text": "{C1}", "align": "center", "font": {"size": 15, "bold": true}},
    {"type": "text", "x": 0, "y": 8, "w": 277, "h": 5, "text": "{C2}, {C4}  Phone: {C5}", "align": "center"},
    {"type": "text", "x": 0, "y": 15, "w": 277, "h": 6, "text": "{T16}  {T17}", "align": "center", "font": {"size": 11, "bold": true}},
    {"type": "line", "x": 0, "y": 23, "x2": 277, "y2": 23, "pen": 0.4}
  ]},
  "pageFooter": {"height": 8, "items": [{"type": "text", "x": 0, "y": 2, "w": 277, "h": 5, "text": "Page {Page} of {Pages}", "align": "right"}]},
  "rowHeight": 6,
  "columns": [
    {"field": "N1", "title": "S.No.", "width": 15, "align": "right"},
    {"field": "FromDate", "title": "Date", "width": 30, "format": "dd-MMM-yy"},
    {"field": "T2", "title": "Patient", "width": 90},
    {"field": "T3", "title": "Doctor", "width": 70},
    {"field": "N2", "title": "Fee", "width": 40, "align": "right", "format": "indian"}
  ],
  "groups": [{"field": "T3", "header": "{T3}", "footer": "Total of {T3}", "totals": ["N2"]}],
  "totals": {"label": "Grand Total", "fields": ["N2"]}
})";

class PreviewTest : public PrintingTest {
protected:
    void SetUp() override {
        PrintingTest::SetUp();
        saved_ = setDialogHandler([this](const DialogCall& c) {
            if (c.kind == DialogCall::Kind::Input) {
                asked << c.text + QLatin1Char('|') + c.proposed;
                return DialogAnswer{answer ? QMessageBox::Ok : QMessageBox::Cancel, answer};
            }
            shown << c.title + QLatin1Char('|') + c.text;
            return DialogAnswer{};
        });
        layout = writeFile(QStringLiteral("Reports/OPDRegister.rpt"), kRegister);
        stage(QStringLiteral("Dr. Mehta"), 6);
    }
    void TearDown() override {
        delete Screens::find<frmPrint1>();
        setDialogHandler(saved_);
        PrintingTest::TearDown();
    }
    void stage(const QString& doctor, int count) {
        std::vector<QVariantMap> rows;
        for (int i = 1; i <= count; ++i)
            rows.push_back({{QStringLiteral("C1"), QStringLiteral("Sunrise Clinic")}, {QStringLiteral("C2"), QStringLiteral("12 Park Road")},
                            {QStringLiteral("C4"), QStringLiteral("Noida")}, {QStringLiteral("C5"), QStringLiteral("0120-445566")},
                            {QStringLiteral("T16"), QStringLiteral("OPD Register")},
                            {QStringLiteral("T17"), QStringLiteral("From 01-04-2026 To 30-04-2026")},
                            {QStringLiteral("N1"), i}, {QStringLiteral("FromDate"), QStringLiteral("2026-04-%1").arg(i, 2, 10, QLatin1Char('0'))},
                            {QStringLiteral("T2"), QStringLiteral("Patient %1").arg(i)}, {QStringLiteral("T3"), doctor},
                            {QStringLiteral("N2"), 250.0 * i}});
        stagePrintingRows(RegisterDb, rows);
    }

    QString layout;
    QStringList shown, asked;
    std::optional<QString> answer;

private:
    DialogHandler saved_;
};

TEST_F(PreviewTest, ShowsTheRenderedPageAndKeepsItsRows) {
    // The preview opens inside the main window here, as in the program.
    Screens::setMainArea([](bool create) -> QMdiArea* {
        MDIForm1* main = create ? MDIForm1::instance() : MDIForm1::existing();
        return main ? main->mdiArea() : nullptr;
    });
    MDIForm1::instance()->resize(1280, 900);
    MDIForm1::instance()->show();
    QApplication::processEvents();
    previewReport(layout, frmPrint1::ZoomRegister);
    frmPrint1* w = Screens::find<frmPrint1>();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("PRINT PREVIEW"));
    EXPECT_EQ(w->lblRPTFileName->text(), QStringLiteral("RPT File :") + layout);
    EXPECT_EQ(w->CRViewer1->zoom(), 100);
    EXPECT_EQ(w->CRViewer1->shownPages(), 1);

    QApplication::processEvents();
    EXPECT_GT(w->width(), 1000);
    const QString png = QStringLiteral(VANTREL_BINARY_DIR "/frmPrint1.png");
    ASSERT_TRUE(w->grab().save(png));
    // Its height is the main window's less 90 pixels, also after the user resizes it.
    QWidget* frame = w->parentWidget();
    ASSERT_TRUE(qobject_cast<QMdiSubWindow*>(frame));
    const int height = MDIForm1::instance()->frameGeometry().height() - 90;
    EXPECT_EQ(frame->height(), height);
    frame->resize(700, 300);
    EXPECT_EQ(frame->size(), QSize(700, height));

    // A later staging does not change what the preview shows; a second preview replaces it.
    stage(QStringLiteral("Dr. Rao"), 3);
    EXPECT_EQ(w->CRViewer1->report().rows().size(), 6u);
    previewReport(layout);
    EXPECT_EQ(Screens::find<frmPrint1>(), w);
    EXPECT_EQ(w->CRViewer1->report().rows().size(), 3u);
    EXPECT_EQ(w->CRViewer1->zoom(), 115);

    // Escape closes the window and leaves the staged rows.
    QTest::keyClick(w, Qt::Key_Escape);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Screens::find<frmPrint1>(), nullptr);
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toInt(), 3);
}

// The preview is left open while this desk stages the next paper: its Print and its PDF (which its
// Email and WhatsApp attach) give the rows it shows, never the staging table's rows of the moment.
TEST_F(PreviewTest, EveryActionUsesTheRowsThePreviewRendered) {
    previewReport(layout);
    stage(QStringLiteral("Dr. Rao"), 2);
    frmPrint1* w = Screens::find<frmPrint1>();
    const QString printed = home.file(QStringLiteral("printed.pdf"));
    frmPrint1::printerFactory() = [printed] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(printed);
        return p;
    };
    QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
    frmPrint1::printerFactory() = [] { return std::make_unique<QPrinter>(QPrinter::HighResolution); };
    const std::pair<const char*, QString> outputs[] = {{"Print", printed}, {"PDF", w->exportPdf(PdfsFolder::Make)}};
    for (const auto& [action, pdf] : outputs) {
        SCOPED_TRACE(action);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        p.waitForFinished();
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(text.contains(QStringLiteral("Total of Dr. Mehta"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Dr. Rao")));
    }
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char(';')).toStdString();
}

// "PDF File" makes the file and hands it to the desktop; with no program there to show it, the desk
// is told where the file is.
TEST_F(PreviewTest, PdfFileWithoutAViewerSaysWhereTheFileIs) {
    previewReport(layout);
    frmPrint1* w = Screens::find<frmPrint1>();
    const QDir pdfs(home.file(QStringLiteral("PDFs")));
    for (const bool viewer : {true, false}) {
        SCOPED_TRACE(viewer ? "a viewer" : "no viewer");
        shown.clear();
        const QStringList before = pdfs.entryList({QStringLiteral("*.pdf")}, QDir::Files);
        std::optional<UrlCatcher> desktop;
        if (viewer) desktop.emplace();
        QTest::mouseClick(w->cmdPDF, Qt::LeftButton);
        QStringList made = pdfs.entryList({QStringLiteral("*.pdf")}, QDir::Files);
        for (const QString& f : before) made.removeAll(f);
        ASSERT_EQ(made.size(), 1);
        const QString pdf = pdfs.filePath(made[0]);
        if (viewer) {
            EXPECT_EQ(desktop->opened, QList<QUrl>{QUrl::fromLocalFile(pdf)});
            EXPECT_EQ(shown, QStringList());
        } else {
            EXPECT_EQ(shown, QStringList{QStringLiteral("|The PDF file could not be opened. It is saved as:\r") + QDir::toNativeSeparators(pdf)});
        }
        QTest::qWait(1100);  // the next file is named by the next second
    }
}

// A layout gone before its preview is reported with its number; once shown, the preview prints what
// it rendered.
TEST_F(PreviewTest, MissingReportFileIsReportedWithItsNumber) {
    QFile::remove(layout);
    runGuarded([&] { previewReport(layout); });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringLiteral("|Error 53\r Report file not found: ") + layout);
    EXPECT_THROW(previewReport(home.file(QStringLiteral("Reports/Cash Book.rpt"))), ReportError);

    // A printer that cannot be used is reported the same way, and nothing else changes.
    writeFile(QStringLiteral("Reports/OPDRegister.rpt"), kRegister);
    previewReport(layout);
    frmPrint1::printerFactory() = [] {
        auto p = std::make_unique<QPrinter>();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(QStringLiteral("/nonexistent-folder/x.pdf"));
        return p;
    };
    shown.clear();
    QTest::mouseClick(Screens::find<frmPrint1>()->cmdPrint, Qt::LeftButton);
    frmPrint1::printerFactory() = [] { return std::make_unique<QPrinter>(QPrinter::HighResolution); };
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("|Error 482\r ")));
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toInt(), 6);
}

TEST_F(PreviewTest, WhatsappQueuesOneRowWithThePdf) {
    CompanyDb.exec(QStringLiteral("INSERT INTO Company (CompanyName, address, Address2, mobile, DutyType) "
                                  "VALUES ('Sunrise Clinic', '12 Park Road', 'Sector 5', '', '09AAACS1234F1Z5')"));
    PackageDb.exec(QStringLiteral("INSERT INTO Develop (mobile, Website, OM3) VALUES ('98100 00000', 'https://vendor.example', 'Thanks')"));
    WhatsAppDb.exec(QStringLiteral("INSERT INTO wa (t1, wanumber) VALUES ('N/A', '91000')"));
    previewReport(layout);
    frmPrint1* w = Screens::find<frmPrint1>();
    ASSERT_TRUE(w);
    w->txtMobile->setText(QStringLiteral("98111"));

    answer = QString();  // an empty answer changes nothing
    w->GetSendDirectWhatsapp();
    EXPECT_EQ(WhatsAppDb.scalar(QStringLiteral("SELECT wanumber FROM wa")).toString(), QStringLiteral("91000"));

    // The queue needs the PDFs folder: without it the PDF fails, the folder is not made and the
    // queued row stays.
    answer = QStringLiteral("98111");
    w->GetSendDirectWhatsapp();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.takeFirst().startsWith(applicationTitle() + QStringLiteral("|Error 75\r The PDF file could not be written: ")));
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("PDFs"))));
    EXPECT_EQ(WhatsAppDb.scalar(QStringLiteral("SELECT wanumber FROM wa")).toString(), QStringLiteral("91000"));
    QDir().mkpath(home.file(QStringLiteral("PDFs")));

    // A program planted at the sender's name, that anyone may write, is never run.
    const QString marker = home.file(QStringLiteral("planted-ran"));
    QFile planted(home.file(QStringLiteral("wa/wa.exe")));
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.write("#!/bin/sh\ntouch '" + QFile::encodeName(marker) + "'\n");
    planted.close();
    QFile::setPermissions(planted.fileName(), QFileDevice::Permissions(0x7777));

    answer = QStringLiteral("98111 22/33");
    w->GetSendDirectWhatsapp();
    EXPECT_EQ(asked.last(), QStringLiteral("Enter Whatsapp Without CountryCode|98111"));
    Recordset rs = WhatsAppDb.query(QStringLiteral("SELECT * FROM wa"));
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.text(QStringLiteral("wanumber")), QStringLiteral("9198111 22/33"));
    const QString pdf = rs.text(QStringLiteral("M1"));
    EXPECT_TRUE(QFileInfo(pdf).isFile());
    EXPECT_EQ(QFileInfo(pdf).absolutePath(), home.file(QStringLiteral("PDFs")));
    EXPECT_TRUE(QFileInfo(pdf).fileName().endsWith(QStringLiteral("_98111_22_33.pdf")));
    EXPECT_EQ(rs.text(QStringLiteral("Msg")),
              QStringLiteral("File has been Generated To\\n\\nFrom :-\\n*Sunrise Clinic*\\n12 Park Road\\nSector 5\\n"
                             "GSTIN : *09AAACS1234F1Z5*\\nThanks\\n\\nWhatsapp Send Through : test_printing\\nhttps://vendor.example"));
    EXPECT_FALSE(rs.next());
    EXPECT_EQ(w->txtBrandingMobile->text(), QStringLiteral("Mobile :  98100 00000"));
    // The sender is started within the action (this home has none of the program's own, and says
    // so); nothing is left pending to fire after the window has gone.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], applicationTitle() + QStringLiteral("|Error 53\r The WhatsApp sender could not be started: ") +
                            toolsFolder() + QStringLiteral("/wa/wa.exe"));
    w->close();
    QTest::qWait(1500);
    EXPECT_EQ(shown.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(marker));

    // With the program's own sender installed, a checked copy of it starts, told where the queue is,
    // in the queue's folder; the home's planted file still never runs.
    const auto readAll = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QTemporaryDir installed;
    ASSERT_TRUE(QDir().mkpath(installed.filePath(QStringLiteral("wa"))));
    QFile sender(installed.filePath(QStringLiteral("wa/wa.exe")));
    ASSERT_TRUE(sender.open(QIODevice::WriteOnly));
    sender.write("#!/bin/sh\npwd > sent.txt\necho \"$@\" >> sent.txt\n");
    sender.close();
    QFile::setPermissions(sender.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString noTools = toolsFolder();
    setToolsFolder(installed.path());
    const auto back = qScopeGuard([noTools] {
        setToolsFolder(noTools);
        removeTemporaryFiles();
    });
    previewReport(layout);
    shown.clear();
    Screens::find<frmPrint1>()->GetSendDirectWhatsapp();
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char(';')).toStdString();
    const QString sent = home.file(QStringLiteral("wa/sent.txt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return readAll(sent).count('\n') == 2; }, 10000));
    EXPECT_EQ(readAll(sent), QFile::encodeName(QDir(home.file(QStringLiteral("wa"))).canonicalPath()) + "\n--db " +
                                 QFile::encodeName(home.file(QStringLiteral("wa/waDB.mdb"))) + "\n");
    EXPECT_FALSE(QFileInfo::exists(marker));
    Screens::find<frmPrint1>()->close();

    // Without the queue database's file nothing is asked or queued.
    WhatsAppDb.close();
    ASSERT_TRUE(QFile::remove(home.file(QStringLiteral("wa/waDB.mdb"))));
    previewReport(layout);
    shown.clear();
    asked.clear();
    Screens::find<frmPrint1>()->GetSendDirectWhatsapp();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(shown, QStringList{QStringLiteral("|Wa Folder doesn't exist in your application Folder\r\r"
                                                "Consult your software vendor for more details")});
}

TEST_F(PreviewTest, EmailAsksOnceForTheRecipientAndKeepsTheAnswer) {
    Session.MailSender = QStringLiteral("clinic@gmail.com");
    previewReport(layout);
    frmPrint1* w = Screens::find<frmPrint1>();
    ASSERT_TRUE(w);

    answer = std::nullopt;  // cancelled: the PDF is made, the checks say what is missing
    w->GetSendToEmail();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Enter Email ID|")});
    EXPECT_TRUE(QFileInfo(w->AttachmentPath).isFile());
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("No Email ID given for ")));
    EXPECT_TRUE(shown[1].contains(QStringLiteral("Receiver's email address is not a valid email address.")));

    answer = QStringLiteral("no-at-sign");
    w->GetSendToEmail();
    const QString first = w->AttachmentPath;
    w->GetSendToEmail();  // the answer is kept: no second question
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(w->txtToEmail->text(), QStringLiteral("no-at-sign"));
    EXPECT_NE(w->AttachmentPath, first);
    EXPECT_TRUE(shown.last().contains(QStringLiteral("Receiver's email address is not a valid email address.")));
    Session.MailSender.clear();
}

// The address typed at Email belongs to the report it mailed: the same report mails there again
// without asking, the next report shown in the same window asks afresh.
TEST_F(PreviewTest, EmailAsksAgainForTheNextReportShownInTheWindow) {
    Session.MailSender = QStringLiteral("clinic@other.example");  // stops at the sender check: nothing goes out
    struct Step {
        const char* doctor;       // staged and previewed anew; empty: the same report again
        const char* answer;       // typed at the prompt
        bool asked;
        const char* recipient;    // the address the press mails to
    };
    const Step steps[] = {
        {"Dr. Mehta", "asha@example.com", true, "asha@example.com"},
        {"", "", false, "asha@example.com"},
        {"Dr. Iyer", "ravi@example.com", true, "ravi@example.com"},
        {"Dr. Rao", "", true, ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.doctor) + " " + s.answer);
        if (*s.doctor) {
            stage(QLatin1String(s.doctor), 2);
            previewReport(layout);
        }
        frmPrint1* w = Screens::find<frmPrint1>();
        ASSERT_TRUE(w);
        asked.clear();
        answer = *s.answer ? std::optional<QString>(QLatin1String(s.answer)) : std::nullopt;
        w->GetSendToEmail();
        EXPECT_EQ(asked, s.asked ? QStringList{QStringLiteral("Enter Email ID|")} : QStringList());
        EXPECT_EQ(w->txtToEmail->text(), QLatin1String(s.recipient));
    }
    Session.MailSender.clear();
}

// The number typed at WhatsApp belongs to the report it went with, as an e-mail address does: the
// same report offers it again, the next report shown in the same window offers none.
TEST_F(PreviewTest, WhatsAppOffersNoNumberOfTheReportShownBefore) {
    const QString prompt = QStringLiteral("Enter Whatsapp Without CountryCode|");
    const struct {
        const char* doctor;   // staged and previewed anew; empty: the same report again
        const char* answer;   // typed at the prompt; empty: the prompt cancelled
        const char* offered;  // the number the prompt offers
    } steps[] = {{"Dr. Mehta", "98111", ""}, {"", "", "98111"}, {"Dr. Iyer", "", ""}};
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.doctor) + " " + s.answer);
        if (*s.doctor) {
            stage(QLatin1String(s.doctor), 2);
            previewReport(layout);
        }
        frmPrint1* w = Screens::find<frmPrint1>();
        ASSERT_TRUE(w);
        asked.clear();
        shown.clear();
        answer = *s.answer ? std::optional<QString>(QLatin1String(s.answer)) : std::nullopt;
        w->GetSendDirectWhatsapp();  // no PDFs folder: the send stops at its PDF, the number typed stays
        EXPECT_EQ(asked, QStringList{prompt + QLatin1String(s.offered)});
    }
}

TEST_F(PreviewTest, SenderProgramMarksWhatItOpened) {
    const QString sender = QStringLiteral(VANTREL_BINARY_DIR "/tools/wa/wa.exe");
    if (!QFileInfo(sender).isFile()) GTEST_SKIP() << "wa.exe not built";
    // A chat address the desktop refuses: the row stays queued and the program says so.
    Settings::set(QStringLiteral("WhatsApp/ChatAddress"), QStringLiteral("file:///etc/passwd"));
    WhatsAppDb.exec(QStringLiteral("INSERT INTO wa (t1, wanumber, Msg) VALUES ('N/A', '9198111', 'hi')"));
    QProcess p;
    p.start(sender, {QStringLiteral("--db"), home.file(QStringLiteral("wa/waDB.mdb"))});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("wa: 0 message(s) opened"));
    EXPECT_EQ(WhatsAppDb.scalar(QStringLiteral("SELECT t1 FROM wa")).toString(), QStringLiteral("N/A"));
    Settings::remove(QStringLiteral("WhatsApp/ChatAddress"));

    QProcess missing;
    missing.start(sender, {QStringLiteral("--db"), home.file(QStringLiteral("nowhere.mdb"))});
    ASSERT_TRUE(missing.waitForFinished(30000));
    EXPECT_EQ(missing.exitCode(), 2);
}

// Printer Setup offers the report's own pages and no current page, and the printer gets what was
// chosen there: here pages 2 to 2, two copies.
TEST_F(PreviewTest, PrinterSetupOffersTheReportsPagesAndPrintsTheChosenOnes) {
    stage(QStringLiteral("Dr. Mehta"), 60);
    previewReport(layout);
    frmPrint1* w = Screens::find<frmPrint1>();
    ASSERT_TRUE(w);
    const int pages = w->CRViewer1->report().pageCount();
    ASSERT_GE(pages, 3);
    const QString out = home.file(QStringLiteral("chosen.pdf"));
    frmPrint1::printerFactory() = [out] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(out);
        return p;
    };
    auto restore = qScopeGuard([] { frmPrint1::printerFactory() = [] { return std::make_unique<QPrinter>(QPrinter::HighResolution); }; });
    int minPage = -1, maxPage = -1, spinMax = -1;
    bool currentOffered = true, seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!d || seen) return;
        seen = true;
        minPage = d->minPage();
        maxPage = d->maxPage();
        currentOffered = d->testOption(QAbstractPrintDialog::PrintCurrentPage);
        if (auto* to = d->findChild<QSpinBox*>(QStringLiteral("to"))) spinMax = to->maximum();
        if (auto* copies = d->findChild<QSpinBox*>(QStringLiteral("copies"))) copies->setValue(2);
        if (auto* from = d->findChild<QSpinBox*>(QStringLiteral("from"))) from->setValue(2);
        if (auto* to = d->findChild<QSpinBox*>(QStringLiteral("to"))) to->setValue(2);
        if (auto* range = d->findChild<QAbstractButton*>(QStringLiteral("printRange"))) range->setChecked(true);
        d->accept();
    });
    poll.start(20);
    QTest::mouseClick(w->cmdPrinterSetup, Qt::LeftButton);
    poll.stop();
    ASSERT_TRUE(seen);
    EXPECT_EQ(minPage, 1);
    EXPECT_EQ(maxPage, pages);
    EXPECT_EQ(spinMax, pages);
    EXPECT_FALSE(currentOffered);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char(';')).toStdString();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), out, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QStringList printed = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(printed.size(), 2);
    for (const QString& page : printed) EXPECT_TRUE(page.contains(QStringLiteral("Page 2 of %1").arg(pages))) << page.toStdString();
}

TEST_F(PreviewTest, ChequesPreviewAndPrintOnePerStagedRow) {
    // Rows 2, 3 and 5 of a bank's day list ticked: three cheques.
    std::vector<QVariantMap> rows;
    for (const auto& [n, payee, amount] : {std::tuple{2, "Rent", 1250.5}, std::tuple{3, "Power Board", 880.0}, std::tuple{5, "Medi Supplies", 15000.0}})
        rows.push_back({{QStringLiteral("C1"), QStringLiteral("Sunrise Clinic")}, {QStringLiteral("N1"), n},
                        {QStringLiteral("T16"), QString::fromLatin1(payee)}, {QStringLiteral("T22"), QStringLiteral("05-06-2025")},
                        {QStringLiteral("N5"), amount}, {QStringLiteral("M1"), AmountInWords(amount)}});
    stagePrintingRows(RegisterDb, rows);
    const QString cheque = QStringLiteral(VANTREL_SOURCE_DIR "/resources/Reports/Cheque.rpt");
    previewReport(cheque, frmPrint1::ZoomDocument);
    frmPrint1* w = Screens::find<frmPrint1>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->CRViewer1->report().pageCount(), 3);

    const QString out = home.file(QStringLiteral("cheques.pdf"));
    frmPrint1::printerFactory() = [out] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(out);
        return p;
    };
    QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
    frmPrint1::printerFactory() = [] { return std::make_unique<QPrinter>(QPrinter::HighResolution); };
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char(';')).toStdString();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), out, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    // pdftotext ends every page with a form feed.
    const QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3);
    const char* expected[][2] = {{"Rent", "1250.50"}, {"Power Board", "880.00"}, {"Medi Supplies", "15000.00"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(pages[i].contains(QLatin1String(expected[i][0]))) << pages[i].toStdString();
        EXPECT_TRUE(pages[i].contains(QLatin1String(expected[i][1]))) << pages[i].toStdString();
        EXPECT_TRUE(pages[i].contains(QStringLiteral("For Sunrise Clinic"))) << pages[i].toStdString();
    }
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Fifteen Thousand"))) << pages[2].toStdString();
}

TEST_F(PreviewTest, ReportFileOpensOnlyWithTheAccessWord) {
    previewReport(layout);
    frmPrint1* w = Screens::find<frmPrint1>();
    ASSERT_TRUE(w);
    int opened = 0;
    for (const char* word : {"QUIB", "", "0"}) {
        answer = QString::fromLatin1(word);
        QTest::mouseDClick(w->lblRPTFileName, Qt::LeftButton);
        ++opened;
    }
    EXPECT_EQ(asked.size(), opened);
    EXPECT_EQ(asked.first(), QStringLiteral("Enter Password|"));
}

} // namespace
