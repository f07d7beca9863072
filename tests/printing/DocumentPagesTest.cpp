// The bills and slips as the paper shows them, read back from the PDF word by word: every line of a
// document on the paper and clear of the blocks around it, the other charges in their own room, and a
// name in any script of India printed as its letters.
#include "PdfWords.h"
#include "PrintingFixture.h"

#include "ipd/AdmissionPrint.h"
#include "ipd/DischargePrint.h"
#include "ipd/TreatmentPrint.h"
#include "opd/ConsultationPrint.h"
#include "opd/OpdBillPrint.h"
#include "opd/OpdVisitSlip.h"
#include "platform/Money.h"
#include "printing/ReportEngine.h"
#include "printing/ReportViewer.h"
#include "printing/Staging.h"

#include <QApplication>
#include <QFontDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QTextLayout>

#include <functional>
#include <set>

using namespace vantrel;

namespace documentPages {

using namespace pdfWords;

class DocumentPagesTest : public PrintingTest {
protected:
    void SetUp() override {
        PrintingTest::SetUp();
        CompanyDb.exec(QStringLiteral("INSERT INTO Company (CompanyName, address, city, phone, mobile) "
                                      "VALUES ('Sunrise Clinic', 'Station Road', 'Nashik', '0253-222', '98220')"));
    }
    // The staged rows rendered by the layout to a PDF; the pages as read back.
    std::vector<PdfPage> rendered(const QString& layout, Report* keep = nullptr) {
        Report report = Report::open(layout);
        report.readStagedRows(RegisterDb);
        const QString pdf = home.file(QStringLiteral("doc.pdf"));
        report.exportPdf(pdf);
        if (keep) *keep = report;
        return pdfPages(pdf);
    }
    static BillLine longLine(int n) {
        BillLine l;
        l.itemName = QStringLiteral("Physiotherapy session with ultrasound and traction, lumbar %1").arg(n);
        l.description = QStringLiteral("Lower back, twenty minutes of each, done in the ward");
        l.qty = 1;
        l.price = 450;
        l.basic = l.net = 450;
        return l;
    }
    static BillCharge charge(const QString& name, double amount, const char* type = "+") {
        BillCharge c;
        c.name = name;
        c.amount = amount;
        c.type = QLatin1String(type);
        return c;
    }
    static OpdBillInput opdBill(int lines, std::vector<BillCharge> charges = {}) {
        OpdBillInput b;
        b.date = QDate(2025, 6, 12);
        b.billNo = QStringLiteral("B-7");
        b.patientName = QStringLiteral("Asha Verma");
        b.address = QStringLiteral("12 Station Road");
        for (int i = 1; i <= lines; ++i) b.lines.push_back(longLine(i));
        b.charges = std::move(charges);
        return b;
    }
    static TreatmentBillInput treatmentBill(int lines, std::vector<BillCharge> charges = {}) {
        TreatmentBillInput b;
        b.date = QDate(2025, 6, 12);
        b.billNo = QStringLiteral("T-7");
        b.patientName = QStringLiteral("Asha Verma");
        for (int i = 1; i <= lines; ++i) b.lines.push_back(longLine(i));
        b.charges = std::move(charges);
        return b;
    }
    static DischargeInput dischargeSlip(int lines) {
        DischargeInput d;
        d.date = QDate(2025, 6, 12);
        d.vchNo = 3;
        d.patientName = QStringLiteral("Asha Verma");
        d.receipt = 1000;
        for (int i = 1; i <= lines; ++i)
            d.lines.push_back({0, QDate(2025, 6, 1), i, QStringLiteral("Physiotherapy session with ultrasound and traction, lumbar %1").arg(i),
                               QStringLiteral("Lower back, twenty minutes of each"), 1, 450, 450});
        return d;
    }
};

// A bill whose line names wrap to three text lines: every line stands once on the paper, inside its
// table (between the headings and the table's bottom), never over the totals below, on every page of
// every document with a lines table.
TEST_F(DocumentPagesTest, EveryLineOfADocumentStandsOnThePaperAboveItsTotals) {
    struct Case {
        const char* what;
        std::function<void(int)> stage;
        QString layout;
        const char* totals;  // a word of the block under the table
    };
    const Case cases[] = {
        {"OPD bill", [](int n) { stagePrintingRows(RegisterDb, opdBillPrintRows(CompanyDb, opdBill(n), QStringLiteral("admin"))); },
         opdBillReportPath(), "Basic"},
        {"treatment bill", [](int n) { stagePrintingRows(RegisterDb, treatmentBillRows(CompanyDb, treatmentBill(n), QStringLiteral("admin"))); },
         treatmentBillFile(), "Rupees"},
        {"discharge slip", [](int n) { stagePrintingRows(RegisterDb, dischargeSlipRows(CompanyDb, dischargeSlip(n), 4)); },
         dischargeSlipFile(), "Rupees"},
    };
    for (const Case& c : cases) {
        for (const int lines : {9, 40}) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(lines) + " lines");
            c.stage(lines);
            Report report = Report::open(c.layout);
            const std::vector<PdfPage> pages = rendered(c.layout, &report);
            const ReportLayout& l = report.layout();
            ASSERT_EQ(int(pages.size()), report.pageCount());
            const double tableTop = l.margins.top() + l.rows.y, tableBottom = l.margins.top() + l.rows.bottom;
            std::multiset<int> numbers;
            for (size_t p = 0; p < pages.size(); ++p) {
                const PdfPage& page = pages[p];
                expectNoWordOverAnother(page, int(p));
                const Word* totals = page.find(QLatin1String(c.totals));
                ASSERT_NE(totals, nullptr) << "page " << p + 1;
                EXPECT_GE(totals->top, tableBottom - 0.5);
                for (const Word& w : page.words) {
                    EXPECT_LE(w.bottom, page.height - l.margins.bottom() + 0.5) << w.text.toStdString() << " off the paper";
                    if (w.text.startsWith(QLatin1String("Physiotherapy")) || w.text == QLatin1String("lumbar") || w.text == QLatin1String("minutes")) {
                        EXPECT_GE(w.top, tableTop) << "page " << p + 1;
                        EXPECT_LE(w.bottom, tableBottom + 0.5) << "page " << p + 1 << ": a line's text under the table's bottom";
                    }
                    // The serial numbers stand in the first column.
                    if (w.right < l.margins.left() + 12.5 && w.top > tableTop && w.bottom < tableBottom + 0.5 &&
                        w.text.contains(QRegularExpression(QStringLiteral("^\\d+$"))))
                        numbers.insert(w.text.toInt());
                }
            }
            std::multiset<int> want;
            for (int i = 1; i <= lines; ++i) want.insert(i);
            EXPECT_EQ(numbers, want) << "every line once on the paper";
            if (lines == 9) EXPECT_GT(report.pageCount(), 1) << "a bill line of three text lines takes their room";
        }
    }
}

// The other charges stand one under the other in their own room, clear of Discount above and Bill
// Amt below; more than the room holds print as one line of their net.
TEST_F(DocumentPagesTest, OtherChargesPrintInTheirOwnRoomAboveTheBillAmount) {
    const std::vector<BillCharge> four{charge(QStringLiteral("Registration"), 10), charge(QStringLiteral("Dressing kit"), 20),
                                       charge(QStringLiteral("Syringes"), 30), charge(QStringLiteral("Ambulance"), 40)};
    std::vector<BillCharge> five = four;
    five.push_back(charge(QStringLiteral("Concession"), 5, "-"));
    std::vector<BillCharge> seven = five;
    seven.push_back(charge(QStringLiteral("Oxygen"), 60));
    seven.push_back(charge(QStringLiteral("Attendant"), 70));
    struct Case {
        const char* what;
        bool opd;
        std::vector<BillCharge> charges;
        bool folded;
        const char* net;  // the net of the charges, when folded
    } const cases[] = {
        {"OPD bill, four charges", true, four, false, ""},
        {"OPD bill, five charges", true, five, true, "95.00"},
        {"treatment bill, five charges", false, five, false, ""},
        {"treatment bill, seven charges", false, seven, true, "225.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.opd) stagePrintingRows(RegisterDb, opdBillPrintRows(CompanyDb, opdBill(2, c.charges), QStringLiteral("admin")));
        else stagePrintingRows(RegisterDb, treatmentBillRows(CompanyDb, treatmentBill(2, c.charges), QStringLiteral("admin")));
        const std::vector<PdfPage> pages = rendered(c.opd ? opdBillReportPath() : treatmentBillFile());
        ASSERT_EQ(pages.size(), 1u);
        const PdfPage& page = pages.front();
        expectNoWordOverAnother(page, 0);
        const Word* billAmt = page.find(QStringLiteral("Bill"), 60);  // "Bill Amt", not "Bill No."
        ASSERT_NE(billAmt, nullptr);
        const Word* above = page.find(c.opd ? QStringLiteral("Discount") : QStringLiteral("Net"));  // the totals above, or the table's heading
        ASSERT_NE(above, nullptr);
        double lastTop = above->top;
        if (c.folded) {
            for (const BillCharge& ch : c.charges) EXPECT_EQ(page.find(ch.name.section(QLatin1Char(' '), 0, 0)), nullptr) << ch.name.toStdString();
            const Word* label = page.find(QStringLiteral("Other"));
            const Word* net = page.find(QLatin1String(c.net));
            ASSERT_NE(label, nullptr);
            ASSERT_NE(net, nullptr);
            EXPECT_NEAR(label->top, net->top, 0.5);
            EXPECT_LT(net->bottom, billAmt->top + 0.3);
            continue;
        }
        for (const BillCharge& ch : c.charges) {
            const Word* name = page.find(ch.name.section(QLatin1Char(' '), 0, 0));
            const Word* amount = page.find(QString::number(ch.amount, 'f', 2));
            ASSERT_NE(name, nullptr) << ch.name.toStdString();
            ASSERT_NE(amount, nullptr) << ch.amount;
            EXPECT_NEAR(name->top, amount->top, 0.5) << ch.name.toStdString() << " beside its amount";
            EXPECT_GT(name->top, lastTop + 2) << ch.name.toStdString() << " on a line of its own";
            EXPECT_LT(name->bottom, billAmt->top + 0.3) << ch.name.toStdString() << " above Bill Amt";
            lastTop = name->top;
        }
    }
}

// A bill of the largest amounts keeps its one sheet: the amount in words takes its third line from
// the empty room under its box, and the signatures stay where the layout puts them, on the bill's page.
TEST_F(DocumentPagesTest, ABillOfTheLargestAmountKeepsItsSignaturesOnItsSheet) {
    auto largest = [](auto bill, double amount) {
        BillLine& l = bill.lines.front();
        l.price = l.basic = l.net = amount;
        return bill;
    };
    struct Case {
        const char* what;
        std::function<void(double)> stage;
        QString layout;
    };
    const Case cases[] = {
        {"OPD bill", [&](double a) { stagePrintingRows(RegisterDb, opdBillPrintRows(CompanyDb, largest(opdBill(1), a), QStringLiteral("admin"))); },
         opdBillReportPath()},
        {"treatment bill", [&](double a) { stagePrintingRows(RegisterDb, treatmentBillRows(CompanyDb, largest(treatmentBill(1), a), QStringLiteral("admin"))); },
         treatmentBillFile()},
    };
    for (const Case& c : cases)
        for (const double amount : {999999999.99, money::kMaxAmount}) {
            SCOPED_TRACE(std::string(c.what) + ", " + money::indian(amount, 2).toStdString());
            c.stage(amount);
            Report report = Report::open(c.layout);
            const std::vector<PdfPage> pages = rendered(c.layout, &report);
            ASSERT_EQ(pages.size(), 1u) << "the bill keeps its one sheet";
            const PdfPage& page = pages.front();
            expectNoWordOverAnother(page, 0);
            expectInsideMargins(page, 0, report.layout().margins);
            const Word* rupees = page.find(QStringLiteral("Rupees"));
            const Word* only = page.find(QStringLiteral("Only"));
            const Word* signatory = page.find(QStringLiteral("Signatory"));
            ASSERT_TRUE(rupees && only && signatory);
            EXPECT_GT(only->top, rupees->top + 7) << "the words take three lines";
            EXPECT_NEAR(signatory->top, report.layout().margins.top() + 126 + 1, 1.5) << "the signature keeps its place";
            ASSERT_NE(page.find(QStringLiteral("Prepared")), nullptr);
        }
}

// A name in each script of India: every letter has a glyph in the layouts' font and in the windows'
// font (each falls back to the installed font of the script), and the PDF keeps it as text in that font.
TEST_F(DocumentPagesTest, NamesInTheScriptsOfIndiaPrintAsTheirLetters) {
    const struct {
        const char* script;
        const char* name;    // as typed
        const char* word;    // a word of it that reads back whole from the PDF
        const char* font;    // the family embedded for it
        QFontDatabase::WritingSystem system;
    } cases[] = {
        {"Devanagari", "रमेश कुमार", "कुमार", "Devanagari", QFontDatabase::Devanagari},
        {"Tamil", "முருகன் செல்வம்", nullptr, "Tamil", QFontDatabase::Tamil},
        {"Bengali", "সুমন দাস", "দাস", "Bengali", QFontDatabase::Bengali},
        {"Gujarati", "ગુજરાતી નામ", "નામ", "Gujarati", QFontDatabase::Gujarati},
        {"Gurmukhi", "ਹਰਮਨ ਸਿੰਘ", "ਹਰਮਨ", "Gurmukhi", QFontDatabase::Gurmukhi},
        {"Kannada", "ಕನ್ನಡ ಹೆಸರು", nullptr, "Kannada", QFontDatabase::Kannada},
        {"Malayalam", "മലയാളം പേര്", "മലയാളം", "Malayalam", QFontDatabase::Malayalam},
        {"Telugu", "తెలుగు పేరు", nullptr, "Telugu", QFontDatabase::Telugu},
        {"Odia", "ଓଡ଼ିଆ ନାମ", "ନାମ", "Odia", QFontDatabase::Oriya},
    };
    auto glyphsMissing = [](const QFont& font, const QString& text) {
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        int missing = 0;
        for (const QGlyphRun& run : layout.glyphRuns())
            for (quint32 g : run.glyphIndexes()) missing += g == 0;
        return missing;
    };
    QFont layoutFont(QStringLiteral("DejaVu Sans"));
    layoutFont.setPointSizeF(9);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const QString name = QString::fromUtf8(c.name);
        EXPECT_FALSE(QFontDatabase::families(c.system).isEmpty()) << "the set-up installs a font of the script";
        EXPECT_EQ(glyphsMissing(layoutFont, name), 0) << "on the page";
        EXPECT_EQ(glyphsMissing(QApplication::font(), name), 0) << "on the screen";

        OpdBillInput b = opdBill(1);
        b.patientName = name;
        b.address = QStringLiteral("12 Station Road");
        stagePrintingRows(RegisterDb, opdBillPrintRows(CompanyDb, b, QStringLiteral("admin")));
        const std::vector<PdfPage> pages = rendered(opdBillReportPath());
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_TRUE(tool(QStringLiteral("pdffonts"), {home.file(QStringLiteral("doc.pdf"))}).contains(QLatin1String(c.font)))
            << "the name's own font is embedded";
        const Word* caption = pages.front().find(QStringLiteral("Name"));
        ASSERT_NE(caption, nullptr);
        int onTheLine = 0;
        for (const Word& w : pages.front().words)
            if (std::abs(w.top - caption->top) < 1.5 && w.left > caption->right && w.right < caption->left + 100) ++onTheLine;
        EXPECT_GE(onTheLine, 1) << "the name stands as text after \"Name :\"";
        if (c.word) {
            const Word* word = pages.front().find(QString::fromUtf8(c.word));
            ASSERT_NE(word, nullptr) << "the name reads back from the PDF";
            EXPECT_NEAR(word->top, caption->top, 1.5);
        }
    }
}

// Numbered words, so that the paper shows whether each stands once and in its place in the order.
QString numberedWords(const QString& prefix, int count) {
    QStringList words;
    for (int i = 1; i <= count; ++i) words << prefix + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
    return words.join(QLatin1Char(' '));
}

// A text that needs more room than its box or its table has: the document grows under it and goes
// on to further pages (the page header on each), every word printed once and in order, nothing
// printed over anything else or off the paper, and what stands under the text (the totals, the
// signature) still under it. The same document with a short text keeps its one page and its places.
TEST_F(DocumentPagesTest, ATextLongerThanItsRoomGoesOnToTheNextPageWhole) {
    struct Case {
        const char* what;
        std::function<void(const QString&)> stage;  // the document with this text in its growing place
        QString layout;
        std::vector<const char*> heading;  // words of the page header, on every page
        const char* under;       // a word laid out under the text: on the last page, under its last word
        double underAt;          // where the layout puts that word's box (mm from the margin); 0: at the page's foot
        std::vector<const char*> over = {};  // words the text stays under, wherever they print
        bool inHeading = false;  // the text is the page header's: whole on every page
    };
    auto opd = [](const QString& text) {
        OpdBillInput b = opdBill(1);
        b.lines.front().description = text;
        stagePrintingRows(RegisterDb, opdBillPrintRows(CompanyDb, b, QStringLiteral("admin")));
    };
    auto treatment = [](const QString& text) {
        TreatmentBillInput b = treatmentBill(1);
        b.lines.front().description = text;
        stagePrintingRows(RegisterDb, treatmentBillRows(CompanyDb, b, QStringLiteral("admin")));
    };
    auto dischargeLine = [](const QString& text) {
        DischargeInput d = dischargeSlip(2);
        d.lines.back().description = text;
        stagePrintingRows(RegisterDb, dischargeSlipRows(CompanyDb, d, 4));
    };
    auto dischargeTreatment = [](const QString& text) {
        DischargeInput d = dischargeSlip(2);
        d.narration = text;
        stagePrintingRows(RegisterDb, dischargeSlipRows(CompanyDb, d, 4));
    };
    auto consultation = [](const QString& text) {
        ConsultationReceipt r;
        r.c.date = QDate(2025, 6, 12);
        r.c.vchNo = 5;
        r.c.nextVisit = QDate(2025, 6, 19);
        for (const QString& name : text.split(QLatin1Char(' '))) {
            PrescriptionLine l;
            l.medicine = name;
            l.type = QStringLiteral("Tab");
            l.morning = l.night = 1;
            l.days = 5;
            l.total = 10;
            l.remarks = QStringLiteral("after food");
            r.c.prescription.push_back(l);
        }
        stageConsultationReceipt(CompanyDb, RegisterDb, r);
    };
    auto opdSlip = [](const QString& text) {
        OpdVisit v;
        v.date = v.nextVisitDate = QDate(2025, 6, 12);
        v.patientName = QStringLiteral("Asha Verma");
        v.fee = QStringLiteral("200");
        v.remarks = text;
        stageOpdSlip(RegisterDb, opdSlipRow(CompanyDb, v, QStringLiteral("admin")));
    };
    // A quick receipt or payment of one line: its remarks, and the bills it settles in the footer.
    auto voucher = [](const QString& mode, const QString& remarks, const QString& bills, const QString& address = QString(),
                      const QString& address2 = QString()) {
        stagePrintingRows(RegisterDb, {{{QStringLiteral("C1"), QStringLiteral("Sunrise Clinic")}, {QStringLiteral("T10"), QStringLiteral("R-1")},
                                        {QStringLiteral("T9"), QStringLiteral("12-06-2025")},
                                        {QStringLiteral("T11"), QStringLiteral("Received With Thanks from : ")},
                                        {QStringLiteral("T15"), QStringLiteral("Asha Verma")}, {QStringLiteral("T27"), address}, {QStringLiteral("T28"), address2},
                                        {QStringLiteral("T32"), QStringLiteral("RECEIPT")},
                                        {QStringLiteral("T34"), mode}, {QStringLiteral("N1"), 1}, {QStringLiteral("N2"), 500.0},
                                        {QStringLiteral("N4"), 500.0}, {QStringLiteral("M1"), QStringLiteral("Five Hundred Only")},
                                        {QStringLiteral("M2"), remarks}, {QStringLiteral("M5"), bills},
                                        {QStringLiteral("M15"), QStringLiteral("Balance : 0.00")},
                                        {QStringLiteral("T18"), QStringLiteral("Cheques Subject to realisation")},
                                        {QStringLiteral("T69"), QStringLiteral("admin")}}});
    };
    const QString oneBill = QStringLiteral("Against Bills :  (Amt = 500 #B001 Dt. 12-06-2025)");
    auto voucherRemarks = [voucher, oneBill](const QString& text) { voucher(QStringLiteral("Cash"), text, oneBill); };
    auto voucherLine = [voucher, oneBill](const QString& text) { voucher(text, QStringLiteral("Paid in full"), oneBill); };
    auto voucherBills = [voucher](const QString& text) {
        voucher(QStringLiteral("Cash"), QStringLiteral("Paid in full"), QStringLiteral("Against Bills : ") + text);
    };
    // A party's long address (its second line as long) grows the page header until the footer as laid
    // out leaves the line no room.
    auto voucherAddress = [voucher, oneBill](const QString& text) {
        voucher(QStringLiteral("Cash"), QStringLiteral("Paid in full"), oneBill, text, QString(text).replace(QStringLiteral("qz"), QStringLiteral("ln")));
    };
    auto admission = [](const QString& address, const QString& notes) {
        AdmissionEntry e;
        e.date = QDate(2025, 6, 12);
        e.time = QStringLiteral("10:15:00 AM");
        e.regdNoText = QStringLiteral("17");
        e.name = QStringLiteral("Asha Verma");
        e.address = address;
        e.notes = notes;
        e.doctor.name = QStringLiteral("Dr. Rao");
        stageAdmissionSlip(RegisterDb, CompanyDb, e);
    };
    auto admissionAddress = [admission](const QString& text) { admission(text, QStringLiteral("Diet as advised")); };
    auto admissionNotes = [admission](const QString& text) { admission(QStringLiteral("12 Station Road"), text); };
    const QString receiptFile = reportsFile(QStringLiteral("Receipt.rpt")), paymentFile = reportsFile(QStringLiteral("Payment.rpt"));
    const Case cases[] = {
        {"OPD bill, a line's description", opd, opdBillReportPath(), {"Sunrise"}, "Authorised", 126},
        {"treatment bill, a line's description", treatment, treatmentBillFile(), {"Sunrise"}, "Authorised", 126},
        {"discharge slip, a line's description", dischargeLine, dischargeSlipFile(), {"Sunrise"}, "Authorised", 262},
        {"discharge slip, the treatment details", dischargeTreatment, dischargeSlipFile(), {"Sunrise"}, "Authorised", 262},
        {"consultation, the medicines", consultation, consultationReceiptFile(), {"Sunrise"}, "Signature", 260},
        {"OPD slip, the remarks", opdSlip, opdSlipFile(), {"Sunrise"}, "For", 104},
        {"receipt, the remarks", voucherRemarks, receiptFile, {"Sunrise", "Verma"}, "Authorised", 0, {"Verma", "500.00"}},
        {"receipt, against many bills", voucherBills, receiptFile, {"Sunrise", "Verma"}, "Authorised", 0, {"Verma", "500.00"}},
        {"receipt, a line's mode", voucherLine, receiptFile, {"Sunrise", "Verma"}, "Authorised", 0, {"Verma"}},
        {"receipt, the party's address", voucherAddress, receiptFile, {"Sunrise", "Verma"}, "Authorised", 0, {"Verma"}, true},
        {"payment, the party's address", voucherAddress, paymentFile, {"Sunrise", "Verma"}, "Authorised", 0, {"Verma"}, true},
        {"payment, the remarks", voucherRemarks, paymentFile, {"Sunrise", "Verma"}, "Authorised", 0, {"Verma", "500.00"}},
        {"payment, against many bills", voucherBills, paymentFile, {"Sunrise", "Verma"}, "Authorised", 0, {"Verma", "500.00"}},
        {"admission slip, the address", admissionAddress, admissionSlipFile(), {"Sunrise", "ADMISSION", "Verma", "17"}, "Authorised", 124},
        {"admission slip, the notes", admissionNotes, admissionSlipFile(), {"Sunrise", "ADMISSION", "Verma", "17"}, "Authorised", 124},
    };
    for (const Case& c : cases) {
        for (const int words : {3, 160}) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(words) + " words");
            const QString prefix = QStringLiteral("qz");
            c.stage(numberedWords(prefix, words));
            Report report = Report::open(c.layout);
            const std::vector<PdfPage> pages = rendered(c.layout, &report);
            ASSERT_EQ(int(pages.size()), report.pageCount());
            ASSERT_FALSE(pages.empty());
            const ReportLayout& l = report.layout();
            QStringList read;
            const Word* lastWord = nullptr;  // of the last page that has one
            size_t lastWordPage = 0;
            for (size_t p = 0; p < pages.size(); ++p) {
                const PdfPage& page = pages[p];
                expectNoWordOverAnother(page, int(p));
                for (const char* heading : c.heading)
                    EXPECT_NE(page.find(QLatin1String(heading)), nullptr) << "the page header's " << heading << " on page " << p + 1;
                expectInsideMargins(page, int(p), l.margins);
                std::vector<const Word*> numbered;
                for (const Word& w : page.words)
                    if (w.text.startsWith(prefix)) numbered.push_back(&w);
                for (const char* word : c.over) {
                    const Word* above = page.find(QLatin1String(word));
                    for (const Word* w : above ? numbered : std::vector<const Word*>{})
                        EXPECT_GT(w->top, above->bottom - 0.3) << w->text.toStdString() << " printed over " << word << ", page " << p + 1;
                }
                numbered = readingOrder(numbered);
                QStringList onPage;
                for (const Word* w : numbered) onPage << w->text;
                read += onPage;
                if (c.inHeading) EXPECT_EQ(onPage.join(QLatin1Char(' ')), numberedWords(prefix, words)) << "the heading whole on page " << p + 1;
                if (!numbered.empty()) {
                    lastWord = numbered.back();
                    lastWordPage = p;
                }
            }
            if (!c.inHeading) EXPECT_EQ(read.join(QLatin1Char(' ')), numberedWords(prefix, words)) << "every word once, in order";
            const PdfPage& last = pages.back();
            const Word* under = last.find(QLatin1String(c.under));
            ASSERT_NE(under, nullptr) << "what stands under the text is on its last page";
            if (lastWord && lastWordPage + 1 == pages.size())
                EXPECT_GT(under->top, lastWord->bottom) << c.under << " under the text's last word";
            if (words == 3) {
                EXPECT_EQ(pages.size(), 1u) << "a short text keeps its one page";
                if (c.underAt > 0) EXPECT_NEAR(under->top, l.margins.top() + c.underAt + 1, 1.5) << c.under << " in its place";
            } else if (c.underAt > 0) {
                EXPECT_GT(pages.size(), 1u) << "the long text goes on to a further page";
            }
            // The preview shows the pages the paper has.
            ReportViewer viewer;
            viewer.setReportSource(report);
            viewer.viewReport();
            EXPECT_EQ(viewer.shownPages(), int(pages.size()));
        }
    }
}

// A company address too long for one line wraps in each page's header: what the document prints
// under the header moves down with it and no word prints over another.
TEST_F(DocumentPagesTest, ALongCompanyAddressNeverPrintsOverTheDocument) {
    CompanyDb.exec(QStringLiteral("UPDATE Company SET address = ?"),
                   {QStringLiteral("Plot 14, Survey 221, behind the old municipal water tank, near the district court, opposite the "
                                   "railway goods yard, off the old highway, Station Road industrial area, ward 7")});
    struct Case {
        const char* what;
        std::function<void()> stage;
        QString layout;
    };
    const Case cases[] = {
        {"OPD bill", [this] { stagePrintingRows(RegisterDb, opdBillPrintRows(CompanyDb, opdBill(2), QStringLiteral("admin"))); }, opdBillReportPath()},
        {"treatment bill", [this] { stagePrintingRows(RegisterDb, treatmentBillRows(CompanyDb, treatmentBill(2), QStringLiteral("admin"))); },
         treatmentBillFile()},
        {"discharge slip", [this] { stagePrintingRows(RegisterDb, dischargeSlipRows(CompanyDb, dischargeSlip(2), 4)); }, dischargeSlipFile()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.stage();
        const std::vector<PdfPage> pages = rendered(c.layout);
        ASSERT_FALSE(pages.empty());
        for (size_t p = 0; p < pages.size(); ++p) expectNoWordOverAnother(pages[p], int(p));
    }
}

// A footer that grows takes its room from above the paper's foot, and one taller than its page goes
// on to further pages: a document's page footer, a list's report footer and a list's page footer
// print every word once, in order, on the paper and clear of the rest.
TEST_F(DocumentPagesTest, AGrownFooterStaysOnThePaperAndGoesOnWhole) {
    const QString header = QStringLiteral(R"("pageHeader": {"height": 8, "items": [{"type": "text", "x": 0, "y": 0, "w": 130, "h": 6, "text": "Sunrise {C1}"}]})");
    const QString footer = QStringLiteral(R"({"height": 12, "items": [
        {"type": "text", "x": 0, "y": 1, "w": 130, "h": 5, "text": "{M1}", "wrap": true},
        {"type": "text", "x": 0, "y": 6, "w": 130, "h": 5, "text": "Signed"}]})");
    struct Case {
        const char* what;
        QString layout;
        int words;
        bool tallHeader = false;  // the text is the page header's, taller than the page
    } const cases[] = {
        {"a document's page footer",
         QStringLiteral(R"({"kind": "document", "page": {"size": "A5", "margins": [8, 8, 8, 8]}, %1, "pageFooter": %2,
             "body": {"items": [{"type": "text", "x": 0, "y": 10, "w": 130, "h": 5, "text": "Body {T1}"}]}})").arg(header, footer), 60},
        {"a list's report footer",
         QStringLiteral(R"({"kind": "list", "page": {"size": "A5", "margins": [8, 8, 8, 8]}, %1, "reportFooter": %2,
             "columns": [{"field": "T1", "title": "Item", "width": 60}]})").arg(header, footer), 700},
        {"a list's page footer",
         QStringLiteral(R"({"kind": "list", "page": {"size": "A5", "margins": [8, 8, 8, 8]}, %1, "pageFooter": %2,
             "columns": [{"field": "T1", "title": "Item", "width": 60}]})").arg(header, footer), 700},
        // The page header itself taller than its page: it goes on from page to page, the line and
        // the footer under its end.
        {"a list's page header",
         QStringLiteral(R"({"kind": "list", "page": {"size": "A5", "margins": [8, 8, 8, 8]}, "pageHeader": {"height": 14, "items": [
             {"type": "text", "x": 0, "y": 0, "w": 130, "h": 6, "text": "Sunrise {C1}"},
             {"type": "text", "x": 0, "y": 6, "w": 130, "h": 5, "text": "{M1}", "wrap": true}]},
             "pageFooter": {"height": 8, "items": [{"type": "text", "x": 0, "y": 1, "w": 130, "h": 5, "text": "Signed"}]},
             "columns": [{"field": "T1", "title": "Item", "width": 60}]})"), 700, true},
        {"a document's page header",
         QStringLiteral(R"({"kind": "document", "page": {"size": "A5", "margins": [8, 8, 8, 8]}, "pageHeader": {"height": 14, "items": [
             {"type": "text", "x": 0, "y": 0, "w": 130, "h": 6, "text": "Sunrise {C1}"},
             {"type": "text", "x": 0, "y": 6, "w": 130, "h": 5, "text": "{M1}", "wrap": true}]},
             "pageFooter": {"height": 8, "items": [{"type": "text", "x": 0, "y": 1, "w": 130, "h": 5, "text": "Signed"}]},
             "body": {"items": [{"type": "text", "x": 0, "y": 16, "w": 130, "h": 5, "text": "Body {T1}"}]}})"), 700, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString layout = writeFile(QStringLiteral("Reports/Footer.rpt"), c.layout.toUtf8());
        stagePrintingRows(RegisterDb, {{{QStringLiteral("C1"), QStringLiteral("Clinic")}, {QStringLiteral("T1"), QStringLiteral("Dressing")},
                                        {QStringLiteral("M1"), numberedWords(QStringLiteral("qz"), c.words)}}});
        Report report = Report::open(layout);
        const std::vector<PdfPage> pages = rendered(layout, &report);
        QStringList read;
        for (size_t p = 0; p < pages.size(); ++p) {
            expectNoWordOverAnother(pages[p], int(p));
            expectInsideMargins(pages[p], int(p), report.layout().margins);
            if (!c.tallHeader) EXPECT_NE(pages[p].find(QStringLiteral("Sunrise")), nullptr) << "the page header on page " << p + 1;
            std::vector<const Word*> numbered;
            for (const Word& w : pages[p].words)
                if (w.text.startsWith(QLatin1String("qz"))) numbered.push_back(&w);
            for (const Word* w : readingOrder(numbered)) read << w->text;
        }
        EXPECT_EQ(read.join(QLatin1Char(' ')), numberedWords(QStringLiteral("qz"), c.words)) << "every word once, in order";
        EXPECT_NE(pages.back().find(QStringLiteral("Signed")), nullptr) << "the footer's last line on the last page";
        if (!c.tallHeader) {
            EXPECT_NE(pages.front().find(QStringLiteral("Dressing")), nullptr) << "the line on the first page";
            continue;
        }
        // The header from its first page on, the line and the footer under its last word.
        ASSERT_GT(pages.size(), 1u);
        EXPECT_NE(pages.front().find(QStringLiteral("Sunrise")), nullptr);
        const Word* line = pages.back().find(QStringLiteral("Dressing"));
        const Word* last = pages.back().find(numberedWords(QStringLiteral("qz"), c.words).section(QLatin1Char(' '), -1));
        ASSERT_NE(line, nullptr) << "the line under the header's end";
        ASSERT_NE(last, nullptr);
        EXPECT_GT(line->top, last->bottom);
    }
}

} // namespace documentPages
