// Printing through a real print scheduler: what each queue wrote is read back and compared with the
// program's own PDF of the same report, page by page.

#include "DialogScript.h"
#include "PdfWords.h"
#include "PrintScheduler.h"
#include "PrintingFixture.h"
#include "ShippedRows.h"
#include "common/Screens.h"
#include "printing/PrintJob.h"
#include "printing/ReportViewer.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"

#include <QComboBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cups/raster.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <set>
#include <utility>

using namespace vantrel;

namespace {


// A landscape list whose last column and page footer stand beyond a portrait sheet's width.
const char* kWideListLayout = R"({
  "kind": "list",
  "page": {"size": "A4", "orientation": "landscape", "margins": [10, 10, 10, 10]},
  "pageHeader": {"height": 10, "items": [{"type": "text", "x": 0, "y": 0, "w": 277, "h": 8, "text": "{C1}", "align": "center"}]},
  "pageFooter": {"height": 8, "items": [{"type": "text", "x": 0, "y": 2, "w": 277, "h": 5, "text": "Page {Page} of {Pages}", "align": "right"}]},
  "rowHeight": 6,
  "columns": [
    {"field": "T2", "title": "Particulars", "width": 200},
    {"field": "N2", "title": "Amount", "width": 77, "align": "right", "format": "0.00"}
  ]
})";

// An A5 receipt with texts near each corner of its margins.
const char* kReceiptLayout = R"({
  "kind": "document",
  "page": {"size": "A5", "orientation": "landscape", "margins": [10, 8, 10, 8]},
  "body": {"height": 120, "items": [
    {"type": "text", "x": 0, "y": 0, "w": 60, "h": 6, "text": "Receipt {OT1}"},
    {"type": "text", "x": 130, "y": 0, "w": 60, "h": 6, "text": "Dated {OT2}", "align": "right"},
    {"type": "text", "x": 0, "y": 120, "w": 60, "h": 6, "text": "Received {OT3}"},
    {"type": "text", "x": 130, "y": 120, "w": 60, "h": 6, "text": "Signatory", "align": "right"}
  ]}
})";

// A form laid out to its paper's edge, wider than any printer's printable area.
const char* kEdgeFormLayout = R"({
  "kind": "document",
  "page": {"size": "A5", "orientation": "portrait", "margins": [0, 0, 0, 0]},
  "body": {"height": 200, "items": [
    {"type": "text", "x": 1, "y": 1, "w": 40, "h": 6, "text": "Leftmost"},
    {"type": "text", "x": 107, "y": 1, "w": 40, "h": 6, "text": "Rightmost", "align": "right"},
    {"type": "text", "x": 1, "y": 200, "w": 40, "h": 6, "text": "Lowest"}
  ]}
})";

constexpr double kDriverMargin = 18;  // points a driver cannot print on, every side
constexpr double kDriverMarginMm = kDriverMargin / pdfWords::kPt;

// The word of `own` as the queue's sheet shows it: the same place, or turned a quarter onto a
// sheet fed the other way (a landscape page on its portrait paper), whichever way the driver turns it.
struct SheetTurn {
    int quarter = 0;  // 0: as laid out; 1 or 3: turned
    pdfWords::Word map(const pdfWords::Word& w, const pdfWords::PdfPage& own) const {
        switch (quarter) {
        case 1: return {w.top, own.width - w.right, w.bottom, own.width - w.left, w.text};
        case 3: return {own.height - w.bottom, w.left, own.height - w.top, w.right, w.text};
        default: return w;
        }
    }
};

bool nearWord(const pdfWords::Word& a, const pdfWords::Word& b, double mm) {
    return std::abs(a.left - b.left) < mm && std::abs(a.top - b.top) < mm && std::abs(a.right - b.right) < mm &&
           std::abs(a.bottom - b.bottom) < mm;
}

// Every page of the queue's output is the program's own page: its paper, and each word where the
// program's PDF has it.
void expectSamePages(const QString& queued, const QString& own) {
    const std::vector<pdfWords::PdfPage> got = pdfWords::pdfPages(queued), want = pdfWords::pdfPages(own);
    ASSERT_EQ(got.size(), want.size()) << "pages printed";
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "page " << i + 1);
        const pdfWords::PdfPage& g = got[i];
        const pdfWords::PdfPage& w = want[i];
        EXPECT_NEAR(std::min(g.width, g.height), std::min(w.width, w.height), 1.0) << "the sheet's paper";
        EXPECT_NEAR(std::max(g.width, g.height), std::max(w.width, w.height), 1.0) << "the sheet's paper";
        ASSERT_FALSE(w.words.empty());
        const bool turned = (g.width > g.height) != (w.width > w.height);
        std::optional<SheetTurn> turn;
        for (const int q : turned ? std::vector<int>{1, 3} : std::vector<int>{0})
            if (const pdfWords::Word* first = g.find(w.words.front().text); first && nearWord(*first, SheetTurn{q}.map(w.words.front(), w), 1.5)) turn = SheetTurn{q};
        ASSERT_TRUE(turn) << "\"" << w.words.front().text.toStdString() << "\" is not where the program's page has it";
        for (const pdfWords::Word& word : w.words) {
            const pdfWords::Word at = turn->map(word, w);
            const bool found = std::any_of(g.words.begin(), g.words.end(), [&](const pdfWords::Word& x) { return x.text == word.text && nearWord(x, at, 1.5); });
            EXPECT_TRUE(found) << "\"" << word.text.toStdString() << "\" at " << word.left << "," << word.top << " mm";
        }
    }
}

// A driver that cannot print on sides of unequal width (points, each side of the sheet as fed).
const QMarginsF kUnevenMargins(14, 30, 22, 54);

// The printable area of the sheet as the queue's output shows it, mm from each side: the driver's
// margins, turned where the output lies as the landscape page it printed rather than as the sheet
// was fed (a quarter anticlockwise, as a landscape page is printed on an upright sheet). A paper
// wider than tall laid out upright is fed as it is.
QMarginsF sheetMargins(const QMarginsF& pt, QPageLayout::Orientation laidOut, double width, double height) {
    const QMarginsF mm = pt / pdfWords::kPt;
    return laidOut == QPageLayout::Portrait || width <= height ? mm : QMarginsF(mm.bottom(), mm.left(), mm.top(), mm.right());
}

// A raster page as a printer gets it: its sheet, the part of the sheet the raster covers (what the
// printer prints; a driver may leave out what it cannot print) and where it has ink, mm on the sheet.
struct RasterPage {
    double width = 0, height = 0;
    QRectF covered, ink;
};
std::vector<RasterPage> rasterPages(const QString& file) {
    std::vector<RasterPage> pages;
    const int fd = ::open(file.toLocal8Bit().constData(), O_RDONLY);
    if (fd < 0) return pages;
    cups_raster_t* raster = cupsRasterOpen(fd, CUPS_RASTER_READ);
    cups_page_header2_t h;
    while (raster && cupsRasterReadHeader2(raster, &h)) {
        const double dotsPerMm = h.HWResolution[0] / 25.4;
        RasterPage page{h.PageSize[0] / pdfWords::kPt, h.PageSize[1] / pdfWords::kPt, {}, {}};
        // The raster's corner on the sheet: its imaged box, counted from the sheet's foot.
        const QPointF corner(h.ImagingBoundingBox[0] / pdfWords::kPt, page.height - h.ImagingBoundingBox[3] / pdfWords::kPt);
        page.covered = QRectF(corner, QSizeF(h.cupsWidth / dotsPerMm, h.cupsHeight / dotsPerMm));
        std::vector<unsigned char> line(h.cupsBytesPerLine);
        int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
        for (unsigned y = 0; y < h.cupsHeight; ++y) {
            if (cupsRasterReadPixels(raster, line.data(), h.cupsBytesPerLine) == 0) break;
            for (unsigned x = 0; x < h.cupsWidth; ++x)
                if (line[x] < 250) {
                    left = std::min(left, int(x));
                    right = std::max(right, int(x));
                    top = std::min(top, int(y));
                    bottom = std::max(bottom, int(y));
                }
        }
        if (right >= 0)
            page.ink = QRectF(left / dotsPerMm, top / dotsPerMm, (right - left + 1) / dotsPerMm, (bottom - top + 1) / dotsPerMm).translated(corner);
        pages.push_back(page);
    }
    if (raster) cupsRasterClose(raster);
    ::close(fd);
    return pages;
}

class PrintSchedulerTest : public PrintingTest {
protected:
    void SetUp() override {
        PrintingTest::SetUp();
        if (!scheduler.running()) GTEST_SKIP() << "no print scheduler here: " << scheduler.why().toStdString();
        // The office printer: margins it cannot print on, and only the papers its driver lists.
        ASSERT_TRUE(scheduler.addQueue(QStringLiteral("plain"))) << scheduler.lastAdmin().toStdString();
        ASSERT_TRUE(scheduler.addQueue(QStringLiteral("office"), kDriverMargin, true)) << scheduler.lastAdmin().toStdString();
        CompanyDb.exec(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Sunrise Clinic')"));
    }
    void TearDown() override {
        if (Screens::find<frmPrint1>()) Screens::find<frmPrint1>()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A test that gave the preview its own printer leaves the desk's printer to the next.
        frmPrint1::printerFactory() = [] { return std::make_unique<QPrinter>(QPrinter::HighResolution); };
        PrintingTest::TearDown();
    }

    QString layout(const char* name, const char* text) { return writeFile(QStringLiteral("Reports/%1.rpt").arg(QLatin1String(name)), text); }
    QString ownPdf(const Report& report, const QString& name) {
        const QString pdf = home.file(name + QStringLiteral(".pdf"));
        report.exportPdf(pdf);
        return pdf;
    }
    void stageList(int lines) {
        stagePrintingRows(RegisterDb, companyHeader(readCompanyRow(CompanyDb)), static_cast<size_t>(lines), [](size_t i) {
            return QVariantMap{{QStringLiteral("T2"), QStringLiteral("Line %1").arg(i + 1)}, {QStringLiteral("N2"), 1000.0 + static_cast<double>(i)}};
        });
    }
    void stageReceipt() {
        stagePrintingRows(RegisterDb, {{{QStringLiteral("OT1"), QStringLiteral("R-17")}, {QStringLiteral("OT2"), QStringLiteral("12-Apr-24")},
                                        {QStringLiteral("OT3"), QStringLiteral("Asha")}}});
    }

    // The report printed on `queue` as a print with no dialog makes it: the job the desk is told of.
    PrintedJob printOn(const Report& report, const QString& queue, const std::function<void(QPrinter&)>& set = {}) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(queue);
        report.preparePrinter(printer);
        if (set) set(printer);
        return printJob(report, printer);
    }

    PrintScheduler scheduler;
    DialogScript boxes;
};

// The landscape list and the A5 receipt come out on their own paper, turned where the sheet is fed
// the other way, every word where the preview has it, on a printer without margins and on an office
// printer with 18 pt it cannot print on. Through the preview's Print and a print at once.
TEST_F(PrintSchedulerTest, EveryPageComesOutOnItsPaperAsPreviewed) {
    const QString list = layout("Wide", kWideListLayout), receipt = layout("Receipt", kReceiptLayout);
    for (const QString& queue : {QStringLiteral("plain"), QStringLiteral("office")}) {
        SCOPED_TRACE(queue.toStdString());
        ASSERT_TRUE(scheduler.setDefault(queue));
        int jobs = 1;

        stageList(60);
        previewReport(list);
        frmPrint1* w = Screens::find<frmPrint1>();
        ASSERT_TRUE(w);
        QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
        const QString printed = scheduler.printed(queue, jobs);
        ASSERT_FALSE(printed.isEmpty()) << scheduler.log().toStdString() << boxes.texts().join(QLatin1Char(';')).toStdString();
        expectSamePages(printed, ownPdf(w->CRViewer1->report(), queue + QStringLiteral("-list")));

        ++jobs;
        stageReceipt();
        Report slip = Report::open(receipt);
        slip.readStagedRows(RegisterDb);
        printReportNow(slip);
        const QString printedSlip = scheduler.printed(queue, jobs);
        ASSERT_FALSE(printedSlip.isEmpty()) << scheduler.log().toStdString() << boxes.texts().join(QLatin1Char(';')).toStdString();
        expectSamePages(printedSlip, ownPdf(slip, queue + QStringLiteral("-receipt")));
    }
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char(';')).toStdString();
}

// A form laid out to its paper's edge keeps every word on the office printer's printable area, made
// smaller only as much as it must be, and the preview says so; a paper the printer cannot take is
// said before anything prints.
TEST_F(PrintSchedulerTest, APageStaysWithinThePrintableAreaAndAPaperNotTakenIsSaid) {
    ASSERT_TRUE(scheduler.setDefault(QStringLiteral("office")));
    stageReceipt();
    previewReport(layout("Edge", kEdgeFormLayout));
    frmPrint1* w = Screens::find<frmPrint1>();
    QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
    const QString printed = scheduler.printed(QStringLiteral("office"));
    ASSERT_FALSE(printed.isEmpty()) << boxes.texts().join(QLatin1Char(';')).toStdString();
    const std::vector<pdfWords::PdfPage> pages = pdfWords::pdfPages(printed);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width, 148, 1);
    EXPECT_NEAR(pages[0].height, 210, 1);
    for (const QString& text : {QStringLiteral("Leftmost"), QStringLiteral("Rightmost"), QStringLiteral("Lowest")}) {
        const pdfWords::Word* word = pages[0].find(text);
        ASSERT_TRUE(word) << text.toStdString();
        EXPECT_GE(word->left, kDriverMarginMm - 0.2) << text.toStdString();
        EXPECT_GE(word->top, kDriverMarginMm - 0.2) << text.toStdString();
        EXPECT_LE(word->right, pages[0].width - kDriverMarginMm + 0.2) << text.toStdString();
        EXPECT_LE(word->bottom, pages[0].height - kDriverMarginMm + 0.2) << text.toStdString();
    }
    EXPECT_TRUE(w->lblPrintNote->isVisibleTo(w));
    EXPECT_TRUE(w->lblPrintNote->text().startsWith(QStringLiteral("Printed at 9"))) << w->lblPrintNote->text().toStdString();

    // An office printer whose driver lists no A5 and takes no paper of its own size.
    ASSERT_TRUE(scheduler.addQueue(QStringLiteral("a4only"), kDriverMargin, true, {QStringLiteral("A5")}));
    ASSERT_TRUE(scheduler.setDefault(QStringLiteral("a4only")));
    previewReport(layout("Receipt", kReceiptLayout));
    boxes.shown.clear();
    QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Error 482\r The printer \"a4only\" cannot take the paper of this report, "
                                               "A5 landscape (210 x 148 mm): nothing was printed."));
    EXPECT_EQ(scheduler.pending(QStringLiteral("a4only")) + scheduler.completed(QStringLiteral("a4only")), 0);
}

// Printer Setup, Print by keys: the receipt keeps its A5 paper. A paper chosen in the dialog's page
// settings is said before it prints, and the sheet is that paper.
TEST_F(PrintSchedulerTest, PrinterSetupKeepsTheReportsPaperUnlessTheDeskChoseOne) {
    ASSERT_TRUE(scheduler.setDefault(QStringLiteral("plain")));
    stageReceipt();
    previewReport(layout("Receipt", kReceiptLayout));
    frmPrint1* w = Screens::find<frmPrint1>();
    // Runs `act` on the dialog once it is the window that takes the keys.
    const auto onDialog = [](std::function<void(QPrintDialog*)> act) {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
            if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()); d && d->isVisible()) {
                poll->deleteLater();
                act(d);
            }
        });
        poll->start(20);
    };

    onDialog([](QPrintDialog* d) { QTest::keyClick(d, Qt::Key_Return); });
    QTest::mouseClick(w->cmdPrinterSetup, Qt::LeftButton);
    QString printed = scheduler.printed(QStringLiteral("plain"));
    ASSERT_FALSE(printed.isEmpty()) << boxes.texts().join(QLatin1Char(';')).toStdString();
    expectSamePages(printed, ownPdf(w->CRViewer1->report(), QStringLiteral("receipt")));
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char(';')).toStdString();

    onDialog([](QPrintDialog* d) {
        QTimer::singleShot(200, [] {
            QWidget* settings = QApplication::activeModalWidget();
            auto* sizes = settings ? settings->findChild<QComboBox*>(QStringLiteral("pageSizeCombo")) : nullptr;
            if (!sizes) return;
            EXPECT_EQ(sizes->currentData().value<QPageSize>().id(), QPageSize::A5) << "shown at the report's paper";
            for (int i = 0; i < sizes->count(); ++i)
                if (sizes->itemData(i).value<QPageSize>().id() == QPageSize::Letter) sizes->setCurrentIndex(i);
            settings->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        d->findChild<QPushButton*>(QStringLiteral("properties"))->click();
        QTest::keyClick(d, Qt::Key_Return);
    });
    QTest::mouseClick(w->cmdPrinterSetup, Qt::LeftButton);
    printed = scheduler.printed(QStringLiteral("plain"), 2);
    ASSERT_FALSE(printed.isEmpty());
    const std::vector<pdfWords::PdfPage> pages = pdfWords::pdfPages(printed);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(std::min(pages[0].width, pages[0].height), 215.9, 1) << "Letter";
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("This report is laid out on A5 landscape (210 x 148 mm); it prints on "
                                                        "US Letter landscape (279 x 216 mm), the paper chosen in Printer Setup.")});
}

// A queue that refuses prints, one removed after it was chosen, and the job the service refuses are
// said in the error box, with nothing printed; a print handed to a stopped queue says it waits there.
TEST_F(PrintSchedulerTest, APrintThatDidNotHappenIsSaid) {
    ASSERT_TRUE(scheduler.addQueue(QStringLiteral("closed")));
    ASSERT_TRUE(scheduler.reject(QStringLiteral("closed"), QStringLiteral("out of toner")));
    ASSERT_TRUE(scheduler.addQueue(QStringLiteral("paused")));
    ASSERT_TRUE(scheduler.stop(QStringLiteral("paused"), QStringLiteral("paper jam")));
    ASSERT_TRUE(scheduler.addQueue(QStringLiteral("goner")));
    stageReceipt();
    previewReport(layout("Receipt", kReceiptLayout));
    frmPrint1* w = Screens::find<frmPrint1>();

    struct Case {
        const char* queue;
        std::function<void()> before;  // after the printer was chosen, before Print
        QString said;
        int waiting;
    };
    const Case cases[] = {
        {"closed", {}, QStringLiteral("Error 482\r The printer \"closed\" is not accepting prints (out of toner): nothing was printed."), 0},
        {"goner", [&] { ASSERT_TRUE(scheduler.remove(QStringLiteral("goner"))); },
         QStringLiteral("Error 482\r The printer \"goner\" is not installed: nothing was printed."), 0},
        {"paused", {}, QStringLiteral("The printer \"paused\" is stopped (paper jam): the print waits in its queue until the printer is started again."), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queue);
        boxes.shown.clear();
        const QString queue = QLatin1String(c.queue);
        frmPrint1::printerFactory() = [queue, &c] {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setPrinterName(queue);
            if (c.before) c.before();
            return p;
        };
        QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
        EXPECT_EQ(boxes.texts(), QStringList{c.said});
        if (queue != QLatin1String("goner")) EXPECT_EQ(scheduler.pending(queue), c.waiting);
        EXPECT_EQ(scheduler.completed(queue), 0);
    }
}

// A printer whose painting starts only after `starting` ran: the queue changes after the program
// asked the service about it and before the job reaches it.
class LatePrinter : public QPrinter {
public:
    explicit LatePrinter(std::function<void()> starting) : QPrinter(QPrinter::HighResolution), starting_(std::move(starting)) {}
    QPaintEngine* paintEngine() const override {
        if (starting_) std::exchange(starting_, nullptr)();
        return QPrinter::paintEngine();
    }

private:
    mutable std::function<void()> starting_;
};

// A queue removed, or closed to prints, between the program's question and the job: the service's
// refusal of the job is said, and nothing printed looks like a print.
TEST_F(PrintSchedulerTest, AQueueThatGoesWhileThePrintIsMadeIsSaid) {
    stageReceipt();
    previewReport(layout("Receipt", kReceiptLayout));
    frmPrint1* w = Screens::find<frmPrint1>();
    struct Case {
        const char* queue;
        std::function<bool(const QString&)> meanwhile;
    };
    const Case cases[] = {
        {"removed", [&](const QString& q) { return scheduler.remove(q); }},
        {"closing", [&](const QString& q) { return scheduler.reject(q, QStringLiteral("service visit")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queue);
        const QString queue = QLatin1String(c.queue);
        ASSERT_TRUE(scheduler.addQueue(queue));
        boxes.shown.clear();
        bool changed = false;
        frmPrint1::printerFactory() = [&] {
            auto p = std::make_unique<LatePrinter>([&] { changed = c.meanwhile(queue); });
            p->setPrinterName(queue);
            return p;
        };
        QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
        ASSERT_TRUE(changed) << scheduler.lastAdmin().toStdString();
        ASSERT_EQ(boxes.shown.size(), 1) << boxes.texts().join(QLatin1Char(';')).toStdString();
        EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Error 482\r The printer \"%1\" refused the print (").arg(queue)))
            << boxes.lastText().toStdString();
        EXPECT_TRUE(boxes.lastText().endsWith(QStringLiteral("): nothing was printed."))) << boxes.lastText().toStdString();
        EXPECT_EQ(scheduler.completed(queue) + scheduler.pending(queue), 0);
    }
}

// A long list's Print from its preview: the window keeps painting while the pages go to the
// printer, and every page goes.
TEST_F(PrintSchedulerTest, ALongListPrintsWhileTheWindowPaints) {
    stageList(12000);
    previewReport(layout("Wide", kWideListLayout));
    frmPrint1* w = Screens::find<frmPrint1>();
    ASSERT_TRUE(w);
    const int pages = w->CRViewer1->report().pageCount();
    ASSERT_GT(pages, 300);
    const QString file = home.file(QStringLiteral("long.pdf"));
    frmPrint1::printerFactory() = [file] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFileName(file);
        return p;
    };
    // Counted, not timed: a print painted in one go lets the window's timer run not once.
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(5);
    QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
    const int ticksWhilePrinting = ticks;
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char(';')).toStdString();
    EXPECT_EQ(pdfWords::pdfPages(file).size(), static_cast<size_t>(pages));
    EXPECT_GE(ticksWhilePrinting, 5) << "the window's thread ran nothing while " << pages << " pages printed";
}

// The page settings chosen and accepted, then looked at again and closed with Cancel: the paper the
// desk chose stands, and is said.
TEST_F(PrintSchedulerTest, PrinterSetupKeepsAPaperChosenBeforeACancelledLook) {
    ASSERT_TRUE(scheduler.setDefault(QStringLiteral("plain")));
    stageReceipt();
    previewReport(layout("Receipt", kReceiptLayout));
    frmPrint1* w = Screens::find<frmPrint1>();
    auto* poll = new QTimer;
    int looks = 0;
    QObject::connect(poll, &QTimer::timeout, poll, [&looks, poll] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (auto* d = qobject_cast<QPrintDialog*>(modal)) {
            if (looks == 2) {
                poll->deleteLater();
                QTest::keyClick(d, Qt::Key_Return);
            } else {
                QMetaObject::invokeMethod(d->findChild<QPushButton*>(QStringLiteral("properties")), "click", Qt::QueuedConnection);
            }
            return;
        }
        auto* sizes = modal->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
        if (!sizes) return;
        ++looks;
        if (looks == 1) {
            for (int i = 0; i < sizes->count(); ++i)
                if (sizes->itemData(i).value<QPageSize>().id() == QPageSize::Letter) sizes->setCurrentIndex(i);
            modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        } else {
            modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        }
    });
    poll->start(50);
    QTest::mouseClick(w->cmdPrinterSetup, Qt::LeftButton);
    ASSERT_EQ(looks, 2);
    const QString printed = scheduler.printed(QStringLiteral("plain"));
    ASSERT_FALSE(printed.isEmpty()) << boxes.texts().join(QLatin1Char(';')).toStdString();
    const std::vector<pdfWords::PdfPage> pages = pdfWords::pdfPages(printed);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(std::min(pages[0].width, pages[0].height), 215.9, 1) << "Letter";
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("This report is laid out on A5 landscape (210 x 148 mm); it prints on "
                                                        "US Letter landscape (279 x 216 mm), the paper chosen in Printer Setup.")});
}

// Every layout the program ships, portrait and landscape, on a printer whose driver cannot print on
// sides of unequal width: every word of the PDF it writes and every mark of the raster a printer gets
// stands inside the sheet's printable area, and a page made smaller is said.
TEST_F(PrintSchedulerTest, EveryLayoutStaysWithinAPrintableAreaOfUnequalSides) {
    ASSERT_TRUE(scheduler.addQueue(QStringLiteral("uneven"), PrintScheduler::Driver{kUnevenMargins})) << scheduler.lastAdmin().toStdString();
    PrintScheduler::Driver raster{kUnevenMargins};
    raster.raster = true;
    ASSERT_TRUE(scheduler.addQueue(QStringLiteral("uneven-raster"), raster)) << scheduler.lastAdmin().toStdString();
    const QDir dir(QStringLiteral(VANTREL_SOURCE_DIR "/resources/Reports"));
    const QStringList files = dir.entryList({QStringLiteral("*.rpt")}, QDir::Files);
    ASSERT_GT(files.size(), 40);
    std::set<QPageLayout::Orientation> turns;
    int jobs = 0;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        Report report = Report::open(dir.filePath(file));
        report.setRows(shippedPages::Layout(report.layout()).rows(false));
        turns.insert(report.layout().orientation);
        ++jobs;

        const PrintedJob job = printOn(report, QStringLiteral("uneven"));
        const QString printed = scheduler.printed(QStringLiteral("uneven"), jobs);
        ASSERT_FALSE(printed.isEmpty()) << scheduler.log().toStdString();
        const std::vector<pdfWords::PdfPage> pages = pdfWords::pdfPages(printed);
        ASSERT_EQ(int(pages.size()), report.pageCount());
        for (size_t i = 0; i < pages.size(); ++i)
            pdfWords::expectInsideMargins(pages[i], int(i), sheetMargins(kUnevenMargins, report.layout().orientation, pages[i].width, pages[i].height));
        // What the desk is told: made smaller only when it was.
        EXPECT_EQ(scaleNote(job).isEmpty(), job.scale >= 1) << scaleNote(job).toStdString();

        printOn(report, QStringLiteral("uneven-raster"));
        const QString rastered = scheduler.printed(QStringLiteral("uneven-raster"), jobs);
        ASSERT_FALSE(rastered.isEmpty()) << scheduler.log().toStdString();
        const std::vector<RasterPage> sheets = rasterPages(rastered);
        ASSERT_EQ(int(sheets.size()), report.pageCount());
        for (size_t i = 0; i < sheets.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "sheet " << i + 1);
            const RasterPage& sheet = sheets[i];
            ASSERT_FALSE(sheet.ink.isEmpty()) << "nothing printed";
            const QRectF printable = QRectF(0, 0, sheet.width, sheet.height).marginsRemoved(sheetMargins(kUnevenMargins, report.layout().orientation, sheet.width, sheet.height));
            const auto box = [](const QRectF& r) {
                return testing::Message() << r.left() << "," << r.top() << " to " << r.right() << "," << r.bottom() << " mm";
            };
            constexpr double kDot = 0.3;  // a dot of the raster, and a little
            EXPECT_TRUE(printable.adjusted(-kDot, -kDot, kDot, kDot).contains(sheet.ink)) << "ink " << box(sheet.ink) << "; printable " << box(printable);
            // Ink on the raster's edge went on beyond it, where the printer prints nothing.
            EXPECT_TRUE(sheet.covered.adjusted(kDot, kDot, -kDot, -kDot).contains(sheet.ink)) << "ink " << box(sheet.ink) << " cut at " << box(sheet.covered);
        }
    }
    EXPECT_EQ(turns.size(), 2u) << "portrait and landscape layouts both printed";
}

// Two-sided, last page first: each sheet keeps its two pages, front and back, the sheets last
// first; a sheet of one page has a blank back. Printed one-sided on the same printer: the pages
// last first.
TEST_F(PrintSchedulerTest, TwoSidedLastPageFirstKeepsEachSheetsSides) {
    PrintScheduler::Driver twoSided;
    twoSided.twoSided = true;
    ASSERT_TRUE(scheduler.addQueue(QStringLiteral("duplex"), twoSided)) << scheduler.lastAdmin().toStdString();
    const QString list = layout("Wide", kWideListLayout);
    struct Case {
        int pages;
        QPrinter::DuplexMode sides;
        const char* sheets;  // the pages printed in order, "-" a blank one
        int copies = 1;
    } const cases[] = {
        {1, QPrinter::DuplexLongSide, "1 -"},
        {2, QPrinter::DuplexLongSide, "1 2"},
        {3, QPrinter::DuplexLongSide, "3 - 1 2"},
        {4, QPrinter::DuplexLongSide, "3 4 1 2"},
        {5, QPrinter::DuplexLongSide, "5 - 3 4 1 2"},
        {3, QPrinter::DuplexAuto, "3 - 1 2"},  // the printer's own default: two-sided
        {3, QPrinter::DuplexNone, "3 2 1"},
        {3, QPrinter::DuplexLongSide, "3 - 1 2", 2},  // the service makes the copies, whole ones
    };
    // Lines enough for each count of pages.
    std::map<int, int> linesFor;
    for (int lines = 10; linesFor.size() < 5 && lines < 600; lines += 10) {
        stageList(lines);
        Report probe = Report::open(list);
        probe.readStagedRows(RegisterDb);
        if (probe.pageCount() <= 5 && !linesFor.count(probe.pageCount())) linesFor[probe.pageCount()] = lines;
    }
    int jobs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheets);
        ASSERT_TRUE(linesFor.count(c.pages));
        stageList(linesFor[c.pages]);
        Report report = Report::open(list);
        report.readStagedRows(RegisterDb);
        ASSERT_EQ(report.pageCount(), c.pages);
        printOn(report, QStringLiteral("duplex"), [&](QPrinter& p) {
            p.setDuplex(c.sides);
            p.setPageOrder(QPrinter::LastPageFirst);
            p.setCopyCount(c.copies);
            p.setCollateCopies(true);
        });
        const QString printed = scheduler.printed(QStringLiteral("duplex"), ++jobs);
        ASSERT_FALSE(printed.isEmpty()) << scheduler.log().toStdString();
        QStringList got;
        for (const pdfWords::PdfPage& page : pdfWords::pdfPages(printed)) {
            // A blank back bears nothing at all, no heading or footer; a page with words yet no number is "?".
            QString number = page.words.empty() ? QStringLiteral("-") : QStringLiteral("?");
            for (size_t i = 0; i + 2 < page.words.size(); ++i)
                if (page.words[i].text == QLatin1String("Page") && page.words[i + 2].text == QLatin1String("of")) number = page.words[i + 1].text;
            got << number;
        }
        EXPECT_EQ(got.join(QLatin1Char(' ')).toStdString(), c.sheets);
    }
}

// A print that will wait is said: to a class none of whose printers prints (one stopped; one that
// sends to a switched-off scheduler), to a queue that sends to another scheduler which is switched
// off, before and after it tried, and to one whose far printer is stopped. A class with one printer
// running prints at once, unsaid.
TEST_F(PrintSchedulerTest, APrintThatWillWaitInAClassOrForAFarPrinterIsSaid) {
    ASSERT_TRUE(scheduler.addQueue(QStringLiteral("jammed")));
    ASSERT_TRUE(scheduler.stop(QStringLiteral("jammed"), QStringLiteral("paper jam")));
    ASSERT_TRUE(scheduler.addClass(QStringLiteral("ward"), {QStringLiteral("jammed")})) << scheduler.lastAdmin().toStdString();
    ASSERT_TRUE(scheduler.addClass(QStringLiteral("front"), {QStringLiteral("jammed"), QStringLiteral("office")})) << scheduler.lastAdmin().toStdString();
    const int offPort = PrintScheduler::freePort();
    ASSERT_GT(offPort, 0);
    {
        PrintScheduler off(offPort, false);
        ASSERT_TRUE(off.running()) << off.why().toStdString();
        ASSERT_TRUE(off.addQueue(QStringLiteral("desk")));
        off.shutDown();
    }
    ASSERT_TRUE(scheduler.addNetworkQueue(QStringLiteral("far"), QStringLiteral("ipp://127.0.0.1:%1/printers/desk").arg(offPort)))
        << scheduler.lastAdmin().toStdString();
    // A class whose one printer sends to the switched-off scheduler.
    ASSERT_TRUE(scheduler.addClass(QStringLiteral("annex"), {QStringLiteral("far")})) << scheduler.lastAdmin().toStdString();
    const int upPort = PrintScheduler::freePort();
    PrintScheduler up(upPort, false);
    ASSERT_TRUE(up.running()) << up.why().toStdString();
    ASSERT_TRUE(up.addQueue(QStringLiteral("desk")));
    ASSERT_TRUE(up.stop(QStringLiteral("desk"), QStringLiteral("paper jam")));
    ASSERT_TRUE(scheduler.addNetworkQueue(QStringLiteral("near"), QStringLiteral("ipp://127.0.0.1:%1/printers/desk").arg(upPort)))
        << scheduler.lastAdmin().toStdString();
    stageReceipt();
    Report receipt = Report::open(layout("Receipt", kReceiptLayout));
    receipt.readStagedRows(RegisterDb);
    const auto farWords = [](const char* queue, const QString& why) {
        return QStringLiteral("The printer \"%1\" sends its prints to a printer that does not print now (%2): the print waits until that printer prints again.")
            .arg(QLatin1String(queue), why);
    };
    struct Case {
        const char* queue;
        QString said;
        int waiting;
    };
    const QString off = QStringLiteral("nothing answers at 127.0.0.1:%1").arg(offPort);
    const Case cases[] = {
        {"ward", QStringLiteral("No printer of the printer class \"ward\" can print now (\"jammed\" is stopped (paper jam)): the print waits in its "
                                "queue until one is started again."),
         1},
        {"front", QString(), 0},
        {"annex", QStringLiteral("No printer of the printer class \"annex\" can print now (\"far\" sends to a printer that does not print now (%1)): the "
                                 "print waits in its queue until one is started again.").arg(off),
         1},
        {"far", farWords("far", off), 1},
        {"far", farWords("far", off), 2},  // once the queue tried its first job
        {"near", farWords("near", QStringLiteral("the printer at 127.0.0.1:%1 is stopped: paper jam").arg(upPort)), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queue);
        const QString queue = QLatin1String(c.queue);
        if (c.waiting == 2) QThread::msleep(1500);
        const PrintedJob job = printOn(receipt, queue);
        EXPECT_EQ(waitingNote(job), c.said);
        if (c.waiting) {
            EXPECT_EQ(scheduler.pending(queue), c.waiting);
        } else {
            EXPECT_FALSE(scheduler.printed(queue, 1, QStringLiteral("office")).isEmpty()) << "the class's running printer printed it";
        }
    }
}

// A queue whose far printer takes the connection and never answers: the print is said to wait,
// and the window's thread runs on while the far end is asked.
TEST_F(PrintSchedulerTest, AFarPrinterThatNeverAnswersIsAskedOffTheWindowAndSaid) {
    const int mute = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    ASSERT_EQ(::bind(mute, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::getsockname(mute, reinterpret_cast<sockaddr*>(&a), &size), 0);
    ASSERT_EQ(::listen(mute, 8), 0);
    const auto closeMute = qScopeGuard([mute] { ::close(mute); });
    const int port = ntohs(a.sin_port);
    ASSERT_TRUE(scheduler.addNetworkQueue(QStringLiteral("mute"), QStringLiteral("ipp://desk:s3cretWord@127.0.0.1:%1/printers/desk").arg(port)))
        << scheduler.lastAdmin().toStdString();
    stageReceipt();
    Report receipt = Report::open(layout("Receipt", kReceiptLayout));
    receipt.readStagedRows(RegisterDb);
    // Counted, not timed: an ask on the window's thread lets its timer run not once.
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(5);
    const PrintedJob job = printOn(receipt, QStringLiteral("mute"));
    tick.stop();
    EXPECT_EQ(waitingNote(job).toStdString(),
              QStringLiteral("The printer \"mute\" sends its prints to a printer that does not print now (nothing answers at 127.0.0.1:%1): the print "
                             "waits until that printer prints again.")
                  .arg(port)
                  .toStdString());
    EXPECT_GE(ticks, 5) << "the window's thread ran nothing while the far printer was asked";
    // The far end was asked, not passed over.
    ::fcntl(mute, F_SETFL, O_NONBLOCK);
    QByteArray heard;
    for (int c; (c = ::accept(mute, nullptr, nullptr)) >= 0; ::close(c)) {
        char buf[4096];
        for (ssize_t n; (n = ::read(c, buf, sizeof buf)) > 0;) heard.append(buf, n);
    }
    EXPECT_FALSE(heard.isEmpty()) << "the far printer was asked";
}

} // namespace
