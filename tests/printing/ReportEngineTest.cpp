/*
 * Drives the report engine from a JSON layout and a set of rows to finished pages, then reads
 * those pages back to compare texts, sums, positions and page counts. The usual path writes a
 * layout into the temporary home, puts rows into the register database with stagePrintingRows,
 * opens the Report, reads the rows back and exports a PDF, which pdftotext and pdfinfo turn into
 * text. Rows have to be staged before readStagedRows, and read before pages are counted or
 * exported. Two tests hand their rows over with setRows instead, and one of these paints onto a
 * recording device rather than into a PDF.
 */
#include "PrintingFixture.h"
#include "platform/Money.h"
#include "printing/ReportEngine.h"
#include "printing/Staging.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <climits>
#include <limits>

using namespace vantrel;

namespace {

// Waits at most 30 seconds and gives back standard output alone. A tool that cannot be started
// raises no error here: the result is an empty string, and the callers' text checks fail on it.
QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Takes the count from the "Pages:" line of pdfinfo. Without such a line, as for a file that was
// never written, the result is -1, which no expected count equals.
int pdfPages(const QString& file) {
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(runTool(QStringLiteral("pdfinfo"), {file}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Measures are in millimetres on A4: 297 less two margins of 10, the header of 30 and the footer
// of 10 leaves 237, room for 39 rows of 6. The column titles take one of them, which leaves 38
// lines a page. The column widths, 15 + 100 + 30 + 45, fill the 190 between the side margins.
const char* kGroupedList = R"({
  "kind": "list",
  "page": {"size": "A4", "margins": [10, 10, 10, 10]},
  "font": {"family": "DejaVu Sans", "size": 9},
  "pageHeader": {"height": 30, "items": [
    {"type": "text", "x": 0, "y": 0, "w": 190, "h": 8, "text": "{C1}", "align": "center", "font": {"size": 14, "bold": true}},
    {"type": "text", "x": 0, "y": 9, "w": 190, "h": 5, "text": "{C2}", "align": "center"},
    {"type": "text", "x": 0, "y": 16, "w": 190, "h": 6, "text": "{T16} {T17}", "align": "center", "font": {"bold": true}},
    {"type": "line", "x": 0, "y": 28, "x2": 190, "y2": 28}
  ]},
  "pageFooter": {"height": 10, "items": [
    {"type": "text", "x": 0, "y": 4, "w": 190, "h": 5, "text": "Page {Page} of {Pages}", "align": "right"}
  ]},
  "rowHeight": 6,
  "columns": [
    {"field": "N1", "title": "S.No.", "width": 15, "align": "right"},
    {"field": "T2", "title": "Particulars", "width": 100},
    {"field": "FromDate", "title": "Date", "width": 30, "format": "dd-MM-yyyy"},
    {"field": "N2", "title": "Amount", "width": 45, "align": "right", "format": "indian"}
  ],
  "groups": [{"field": "T1", "header": "Department : {T1}", "footer": "Total of {T1}", "totals": ["N2"], "newPage": true}],
  "totals": {"label": "Grand Total", "fields": ["N2"]}
})";

// Gives these tests their suite name. The fixture is built anew for each test, so rows staged in
// one are not there in the next.
class ReportEngineTest : public PrintingTest {};

TEST_F(ReportEngineTest, GroupedListPaginatesToPdfWithGroupAndGrandTotals) {
    const QString layout = writeFile(QStringLiteral("Reports/DayBook.rpt"), kGroupedList);
    std::vector<QVariantMap> rows;
    // Page header fields such as {C1} and {T16} are read from the rows themselves, so every row
    // carries a copy of them.
    QVariantMap header{{QStringLiteral("C1"), QStringLiteral("Sunrise Clinic")},
                       {QStringLiteral("C2"), QStringLiteral("12 Park Road")},
                       {QStringLiteral("T16"), QStringLiteral("Day Book")},
                       {QStringLiteral("T17"), QStringLiteral("01-04-2026 to 30-04-2026")}};
    for (int i = 1; i <= 50; ++i) {
        QVariantMap r = header;
        r.insert(QStringLiteral("T1"), QStringLiteral("Alpha"));
        r.insert(QStringLiteral("T2"), QStringLiteral("Consultation %1").arg(i));
        r.insert(QStringLiteral("N1"), i);
        r.insert(QStringLiteral("N2"), 12345.5);
        r.insert(QStringLiteral("FromDate"), QStringLiteral("2026-04-05"));
        rows.push_back(r);
    }
    for (int i = 1; i <= 5; ++i) {
        // Beta has no FromDate, so its rows leave the date column without a value, and its N2 is
        // an integer where Alpha's is a double. Both kinds have to go into the same grand total.
        QVariantMap r = header;
        r.insert(QStringLiteral("T1"), QStringLiteral("Beta"));
        r.insert(QStringLiteral("T2"), QStringLiteral("Room rent %1").arg(i));
        r.insert(QStringLiteral("N1"), i);
        r.insert(QStringLiteral("N2"), 100000);
        rows.push_back(r);
    }
    stagePrintingRows(RegisterDb, rows);

    Report report = Report::open(layout);
    report.readStagedRows(RegisterDb);
    // Alpha: heading, 50 lines and its total (52 lines, 38 to a page) take two pages; Beta starts a
    // page of its own.
    ASSERT_EQ(report.pageCount(), 3);
    const QString pdf = home.file(QStringLiteral("daybook.pdf"));
    report.exportPdf(pdf);
    // The count is taken from the file as well as from the engine, since a stray blank page would
    // show only in the PDF.
    EXPECT_EQ(pdfPages(pdf), 3);

    // With -layout, what stands on one line of the page stays on one line of the text, so a
    // pattern with \s+ can tie a label to its figure across the columns.
    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Sunrise Clinic")));
    EXPECT_TRUE(text.contains(QStringLiteral("Day Book 01-04-2026 to 30-04-2026")));
    EXPECT_TRUE(text.contains(QStringLiteral("Department : Beta")));
    // 50 times 12,345.50 is 6,17,275.00 and 5 times 1,00,000 is 5,00,000.00; together they make
    // 11,17,275.00.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Total of Alpha\\s+6,17,275.00"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Total of Beta\\s+5,00,000.00"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Grand Total\\s+11,17,275.00"))));
    EXPECT_TRUE(text.contains(QStringLiteral("05-04-2026")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 3 of 3")));
    // The grand total is on the last page only.
    const QStringList pages = text.split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so index 1 is the second page of three, where
    // Alpha ends.
    EXPECT_FALSE(pages.at(1).contains(QStringLiteral("Grand Total")));
    EXPECT_TRUE(pages.at(2).contains(QStringLiteral("Grand Total")));
}

// A totals line is the sum of the figures its lines print, each at its paisa, whatever decimals the
// staged figures carry (a stored amount of an older file) and however many lines there are: a group's
// total and the grand total alike.
TEST_F(ReportEngineTest, ATotalIsTheSumOfTheFiguresItsLinesPrint) {
    const QString layout = writeFile(QStringLiteral("Reports/Totals.rpt"), R"({
      "kind": "list",
      "page": {"size": "A4", "margins": [10, 10, 10, 10]},
      "font": {"family": "DejaVu Sans", "size": 9},
      "rowHeight": 5,
      "columns": [
        {"field": "T2", "title": "Particulars", "width": 60},
        {"field": "N2", "title": "Amount", "width": 40, "align": "right", "format": "0.00"}],
      "groups": [{"field": "T1", "header": "{T1}", "footer": "Total of {T1}", "totals": ["N2"]}],
      "totals": {"label": "Grand Total", "fields": ["N2"]}
    })");
    // Each figure is rounded before it is added. 0.005 prints as 0.01, so three of them must give
    // 0.03, which the raw sum of 0.015 could not. 1.005 and 2.675 are held in binary just below
    // their halves, yet count as 1.01 and 2.68 and make 3.69, not 3.68. The long runs show that
    // binary errors do not pile up. Group B adds 1.00 to every grand total, so -0.02 becomes 0.98.
    struct Case {
        const char* what;
        std::vector<double> figures;  // all in group "A"; group "B" holds one line of 1.00
        const char* groupTotal;
        const char* grandTotal;
    } const cases[] = {
        {"three half paise, each printed 0.01", {0.005, 0.005, 0.005}, "0.03", "1.03"},
        {"decimal halves stored a little below", {1.005, 2.675}, "3.69", "4.69"},
        {"half paise below zero", {-0.005, -0.005}, "-0.02", "0.98"},
        {"a hundred of 350.10", std::vector<double>(100, 350.10), "35010.00", "35011.00"},
        {"a thousand of 1250.70", std::vector<double>(1000, 1250.70), "1250700.00", "1250701.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<QVariantMap> rows;
        for (double f : c.figures)
            rows.push_back({{QStringLiteral("T1"), QStringLiteral("A")}, {QStringLiteral("T2"), QStringLiteral("line")}, {QStringLiteral("N2"), f}});
        rows.push_back({{QStringLiteral("T1"), QStringLiteral("B")}, {QStringLiteral("T2"), QStringLiteral("line")}, {QStringLiteral("N2"), 1.0}});
        // Staging replaces the rows of the case before. If it added to them, the totals would grow
        // from case to case.
        stagePrintingRows(RegisterDb, rows);
        Report report = Report::open(layout);
        report.readStagedRows(RegisterDb);
        const QString pdf = home.file(QStringLiteral("totals.pdf"));
        report.exportPdf(pdf);
        const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // Takes the first word after the label. The label is escaped because it becomes part of a
        // pattern, and one that is not found gives an empty string, which fails the comparison.
        const auto totalOf = [&](const QString& label) {
            const auto m = QRegularExpression(QRegularExpression::escape(label) + QStringLiteral("\\s+(\\S+)")).match(text);
            return m.hasMatch() ? m.captured(1) : QString();
        };
        EXPECT_EQ(totalOf(QStringLiteral("Total of A")), QLatin1String(c.groupTotal));
        EXPECT_EQ(totalOf(QStringLiteral("Grand Total")), QLatin1String(c.grandTotal));
    }
}

// A total adds each figure as its column prints it: at its rupee under a whole-rupee format, in full
// where the column prints figures in full (a quantity), and as the figure a text holds.
TEST_F(ReportEngineTest, ATotalAddsEachFigureAsItsColumnPrintsIt) {
    // The three figure columns differ in format: none, whole rupees and two decimals. T3 is staged
    // as a text, and its number has to be taken out of "12.50 Dr" both for the line and for the
    // total.
    const QString layout = writeFile(QStringLiteral("Reports/Kinds.rpt"), R"({
      "kind": "list",
      "page": {"size": "A4", "margins": [10, 10, 10, 10]},
      "font": {"family": "DejaVu Sans", "size": 9},
      "rowHeight": 5,
      "columns": [
        {"field": "T2", "title": "Particulars", "width": 40},
        {"field": "N2", "title": "Qty", "width": 30, "align": "right"},
        {"field": "N3", "title": "Rupees", "width": 30, "align": "right", "format": "0"},
        {"field": "T3", "title": "Amount", "width": 40, "align": "right", "format": "0.00"}],
      "totals": {"label": "Grand Total", "fields": ["N2", "N3", "T3"]}
    })");
    std::vector<QVariantMap> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back({{QStringLiteral("T2"), QStringLiteral("line")}, {QStringLiteral("N2"), 0.333}, {QStringLiteral("N3"), 1.4},
                        {QStringLiteral("T3"), QStringLiteral("12.50 Dr")}});
    stagePrintingRows(RegisterDb, rows);
    Report report = Report::open(layout);
    report.readStagedRows(RegisterDb);
    const QString pdf = home.file(QStringLiteral("kinds.pdf"));
    report.exportPdf(pdf);
    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Settles what the lines print before the totals are compared: 0.333 in full, 1.4 as 1, and
    // the amount without its "Dr".
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("line\\s+0\\.333\\s+1\\s+12\\.50\\n"))), 3) << text.toStdString();
    const auto m = QRegularExpression(QStringLiteral("Grand Total\\s+(\\S+)\\s+(\\S+)\\s+(\\S+)")).match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    // The quantities add up to 0.999, printed as 1.00, where 0.33 three times would give 0.99. In
    // the rupee column 1 + 1 + 1 is 3, while the unrounded sum of 4.2 would print as 4.
    EXPECT_EQ(m.captured(1), QStringLiteral("1.00")) << "0.333 three times, not 0.33 three times";
    EXPECT_EQ(m.captured(2), QStringLiteral("3")) << "1 three times";
    EXPECT_EQ(m.captured(3), QStringLiteral("37.50")) << "12.50 three times";
}

// A column too narrow for its figure never loses a digit: the figure shrinks onto one line, or wraps
// when even the smallest size is too wide; a long narration wraps whole and pushes the next line down.
TEST_F(ReportEngineTest, NarrowColumnsKeepEveryDigitAndWord) {
    const QString narration = QStringLiteral("Being the amount received towards the treatment of the patient admitted in the general "
                                             "ward for eleven days including theatre charges medicines and the consultant visits");
    // At 60 and 32 mm an amount has to stay on one line. At 14 mm the twenty characters of
    // "1,23,45,67,89,012.34" do not have to, and only their order and completeness are checked.
    struct Case {
        int amountWidth;  // mm
        bool oneLine;     // the figure still stands on one line (shrunk)
    } const cases[] = {{60, true}, {32, true}, {14, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amountWidth);
        // Only the width of the amount column changes, through %1. The title holds a field as
        // well, which is looked for in the PDF's own information at the end of the loop.
        const QString layout = writeFile(QStringLiteral("Reports/Narrow.rpt"), QStringLiteral(R"({
  "kind": "list", "title": "Narrow {T1}",
  "page": {"size": "A4", "margins": [10, 10, 10, 10]},
  "font": {"family": "DejaVu Sans", "size": 9},
  "rowHeight": 5,
  "columns": [
    {"field": "T1", "title": "Particulars", "width": 45},
    {"field": "N2", "title": "Amount", "width": %1, "align": "right", "format": "indian"}
  ],
  "totals": {"label": "Total", "fields": ["N2"]}
})").arg(c.amountWidth).toUtf8());
        // The two amounts add up to 9,99,99,99,99,999.99, so the totals row has to fit a figure of
        // the same twenty characters into the same column.
        stagePrintingRows(RegisterDb, {{{QStringLiteral("T1"), narration}, {QStringLiteral("N2"), 123456789012.34}},
                                       {{QStringLiteral("T1"), QStringLiteral("Next line")}, {QStringLiteral("N2"), 876543210987.65}}});
        Report report = Report::open(layout);
        report.readStagedRows(RegisterDb);
        const QString pdf = home.file(QStringLiteral("narrow.pdf"));
        report.exportPdf(pdf);
        // With -raw the text comes in the order it was painted, so the pieces of a wrapped figure
        // follow one another. Once all white space is removed they join up again, and a missing
        // digit shows.
        const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
        QString compact = text;
        compact.remove(QRegularExpression(QStringLiteral("\\s")));
        for (const QString figure : {QStringLiteral("1,23,45,67,89,012.34"), QStringLiteral("8,76,54,32,10,987.65"),
                                     QStringLiteral("9,99,99,99,99,999.99")}) {
            EXPECT_TRUE(compact.contains(figure)) << figure.toStdString() << "\n" << text.toStdString();
            if (c.oneLine) EXPECT_TRUE(text.contains(figure)) << figure.toStdString() << "\n" << text.toStdString();
        }
        for (const QString& word : narration.split(QLatin1Char(' '))) EXPECT_TRUE(text.contains(word)) << word.toStdString();
        // Every word stands inside its own column: the particulars from 10 to 55 mm, the amounts
        // from 55 mm to the column's end.
        const double pt = 72 / 25.4, slack = 0.6 * pt;
        static const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
        int figureParts = 0;
        for (auto m = word.globalMatch(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")})); m.hasNext();) {
            const auto w = m.next();
            const double left = w.captured(1).toDouble(), right = w.captured(2).toDouble();
            // A figure is known by its shape: digits, commas and dots with at least one digit.
            // That fits a whole amount and a piece of a split one alike, and the narration has no
            // digits that could be mistaken for either.
            const bool figure = w.captured(3).contains(QRegularExpression(QStringLiteral("^[0-9,.]*[0-9][0-9,.]*$")));
            const bool amounts = figure || w.captured(3) == QLatin1String("Amount");
            // The margin of 10 mm and the first column of 45 mm put the start of the amounts at 55
            // mm. In the 14 mm case they have to end by 69 mm.
            const double from = amounts ? 55 * pt : 10 * pt, to = amounts ? (55 + c.amountWidth) * pt : 55 * pt;
            if (figure) ++figureParts;
            if (w.captured(3) == QLatin1String("Total")) continue;  // the totals' label runs across the table
            EXPECT_TRUE(left >= from - slack && right <= to + slack)
                << w.captured(3).toStdString() << " at " << left / pt << ".." << right / pt << " mm, outside " << from / pt << ".." << to / pt;
        }
        // Two amounts and their total make at least three figures, and more when they are split.
        // Without this check the loop would also pass on an output with no words in it.
        EXPECT_GE(figureParts, 3);
        // The wrapped narration ends above the next line.
        EXPECT_LT(text.indexOf(QStringLiteral("visits")), text.indexOf(QStringLiteral("Next line")));
        const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
        // The title's {T1} is filled from the first row, so the document title begins with the
        // narration.
        EXPECT_TRUE(info.contains(QStringLiteral("Narrow ") + narration.left(20))) << info.toStdString();
    }
}

// A memo field holds several lines in one value, parted by \r. The memoTable prints the parts of
// its columns that have the same place on the same line, so Paracetamol has to stand beside 1-0-1
// and Cetirizine beside 0-0-1. The page is given by width and height in millimetres instead of by
// a size name.
TEST_F(ReportEngineTest, DocumentPrintsMemoColumnsSideBySide) {
    const QString layout = writeFile(QStringLiteral("OPDSlip.rpt"), R"({
      "kind": "document",
      "page": {"width": 148, "height": 105, "margins": [5, 5, 5, 5]},
      "body": {"items": [
        {"type": "box", "x": 0, "y": 0, "w": 138, "h": 95},
        {"type": "text", "x": 2, "y": 2, "w": 130, "h": 6, "text": "{C1} - Receipt No. {OT1}"},
        {"type": "memoTable", "x": 2, "y": 20, "lineHeight": 5, "columns": [
          {"field": "OM1", "title": "Medicine", "width": 50},
          {"field": "OM2", "title": "Dose", "width": 30}]},
        {"type": "text", "x": 2, "y": 80, "w": 130, "h": 6, "text": "{M7}"}
      ]}
    })");
    stagePrintingRows(RegisterDb, {{{QStringLiteral("C1"), QStringLiteral("Sunrise Clinic")},
                                    {QStringLiteral("OT1"), QStringLiteral("R-17")},
                                    {QStringLiteral("OM1"), QStringLiteral("Paracetamol\rCetirizine")},
                                    {QStringLiteral("OM2"), QStringLiteral("1-0-1\r0-0-1")},
                                    {QStringLiteral("M7"), QStringLiteral("Five Hundred  Only ")}}});
    Report report = Report::open(layout);
    report.readStagedRows(RegisterDb);
    ASSERT_EQ(report.pageCount(), 1);
    const QString pdf = home.file(QStringLiteral("slip.pdf"));
    report.exportPdf(pdf);
    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Sunrise Clinic - Receipt No. R-17")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Paracetamol\\s+1-0-1"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Cetirizine\\s+0-0-1"))));
}

TEST_F(ReportEngineTest, DocumentItemLinesContinueOnFollowingPages) {
    const QString layout = writeFile(QStringLiteral("Treatment.rpt"), R"({
      "kind": "document",
      "page": {"size": "A5", "margins": [8, 8, 8, 8]},
      "body": {"items": [{"type": "text", "x": 0, "y": 0, "w": 130, "h": 7, "text": "Bill {OT1} - {OT2}"}]},
      "rows": {"y": 20, "bottom": 86, "rowHeight": 6, "columns": [
        {"field": "N1", "title": "No.", "width": 12, "align": "right"},
        {"field": "T1", "title": "Treatment", "width": 80},
        {"field": "N2", "title": "Amount", "width": 30, "align": "right", "format": "0.00"}]},
      "pageFooter": {"height": 6, "items": [{"type": "text", "x": 0, "y": 0, "w": 130, "h": 5, "text": "{Page}/{Pages}", "align": "right"}]}
    })");
    std::vector<QVariantMap> rows;
    for (int i = 1; i <= 25; ++i)
        rows.push_back({{QStringLiteral("OT1"), QStringLiteral("T-9")}, {QStringLiteral("OT2"), QStringLiteral("Asha Verma")},
                        {QStringLiteral("N1"), i}, {QStringLiteral("T1"), QStringLiteral("Dressing %1").arg(i)}, {QStringLiteral("N2"), 40.5}});
    stagePrintingRows(RegisterDb, rows);
    Report report = Report::open(layout);
    report.readStagedRows(RegisterDb);
    // 66 mm of table: a heading and ten lines of 6 mm a page.
    ASSERT_EQ(report.pageCount(), 3);
    const QString pdf = home.file(QStringLiteral("treatment.pdf"));
    report.exportPdf(pdf);
    const QStringList pages = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).split(QLatin1Char('\f'));
    // Ends the test when pages are missing, since pages[2] below would otherwise reach past the
    // end of the list.
    ASSERT_GE(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Dressing 10")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Dressing 11")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Bill T-9 - Asha Verma")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Dressing 25")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("3/3")));
}

// Callers tell an absent file from an unusable one by the number in the ReportError. Valid JSON is
// not enough to open: an unknown kind and a list without columns are refused as BadLayout too.
TEST_F(ReportEngineTest, MissingOrUnreadableLayoutIsANumberedError) {
    struct Case {
        QByteArray content;  // empty: no file at all
        int number;
    };
    const Case cases[] = {{{}, ReportError::FileNotFound},
                          {"MZ\x90\x00 binary", ReportError::BadLayout},
                          {R"({"kind": "chart"})", ReportError::BadLayout},
                          {R"({"kind": "list", "columns": []})", ReportError::BadLayout}};
    int i = 0;
    for (const Case& c : cases) {
        // The counter gives each case a file of its own. Empty content skips the write, so
        // Bad0.rpt does not exist when it is opened.
        const QString name = QStringLiteral("Reports/Bad%1.rpt").arg(i++);
        if (!c.content.isEmpty()) writeFile(name, c.content);
        try {
            // Getting past this call means that nothing was thrown. An exception of another type
            // is not caught here and fails the test as well.
            Report::open(home.file(name));
            ADD_FAILURE() << name.toStdString() << " opened";
        } catch (const ReportError& e) {
            EXPECT_EQ(e.number(), c.number) << name.toStdString();
            EXPECT_FALSE(e.description().isEmpty());
        }
    }
}

// A column name cannot be bound like a value in SQL, so a field that is no column of Printing has
// to end in a DbError. The bad name is in the second row, when the old rows may be gone and the
// first new one written; all of that has to be undone. The table must then hold "kept" alone, not
// "new" and not nothing.
TEST_F(ReportEngineTest, StagingIsAllOrNothing) {
    stagePrintingRows(RegisterDb, {{{QStringLiteral("T1"), QStringLiteral("kept")}}});
    EXPECT_THROW(stagePrintingRows(RegisterDb, {{{QStringLiteral("T1"), QStringLiteral("new")}},
                                                {{QStringLiteral("T1; DROP TABLE Printing"), 1}}}),
                 DbError);
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT group_concat(T1) FROM Printing")).toString(), QStringLiteral("kept"));
}

// Rows with other columns than the row before get their own insert; no value leaks between them.
TEST_F(ReportEngineTest, StagedRowsKeepTheirOwnColumns) {
    // The first two rows share their columns, the third changes to T2, the fourth has no fields at
    // all and the fifth goes back to the first set. The empty row still takes a place in the
    // table.
    stagePrintingRows(RegisterDb, {{{QStringLiteral("T1"), QStringLiteral("a")}, {QStringLiteral("N1"), 1}},
                                   {{QStringLiteral("T1"), QStringLiteral("b")}, {QStringLiteral("N1"), 2}},
                                   {{QStringLiteral("T2"), QStringLiteral("c")}},
                                   {},
                                   {{QStringLiteral("T1"), QStringLiteral("d")}, {QStringLiteral("N1"), 4}}});
    // A NULL would make the whole joined text NULL, so each column falls back to "-" first. The
    // cast gives 1 and not 1.0 if the column holds reals, and rowid keeps the order of insertion.
    // Row c, with neither T1 nor N1, reads "-c-".
    Recordset rs = RegisterDb.query(QStringLiteral("SELECT IFNULL(T1, '-') || IFNULL(T2, '-') || IFNULL(CAST(N1 AS INTEGER), '-') AS r FROM Printing ORDER BY rowid"));
    QStringList got;
    while (rs.next()) got << rs.text(QStringLiteral("r"));
    EXPECT_EQ(got, (QStringList{QStringLiteral("a-1"), QStringLiteral("b-2"), QStringLiteral("-c-"), QStringLiteral("---"), QStringLiteral("d-4")}));
}

// These are plain functions, so the test needs no home and no databases.
TEST(ReportValues, FormatsAndIndianGrouping) {
    // Indian grouping keeps the last three digits together and then goes by twos. Rounding comes
    // before grouping: -999.995 goes to -1,000.00 and gains a comma that the unrounded figure
    // would not have.
    EXPECT_EQ(money::indian(1234567.5), QStringLiteral("12,34,567.50"));
    EXPECT_EQ(money::indian(-999.995), QStringLiteral("-1,000.00"));
    EXPECT_EQ(money::indian(100000, 0), QStringLiteral("1,00,000"));
    EXPECT_EQ(money::indian(12.5), QStringLiteral("12.50"));
    // The third argument leaves a zero blank. With an empty format, as in the call with 7.0, a
    // number prints without added decimals.
    EXPECT_EQ(formatReportValue(0.0, QStringLiteral("indian"), true), QString());
    EXPECT_EQ(formatReportValue(2.345, QStringLiteral("0.00")), QStringLiteral("2.35"));
    EXPECT_EQ(formatReportValue(QStringLiteral("2026-03-05"), QStringLiteral("dd-MMM-yy")), QStringLiteral("05-Mar-26"));
    EXPECT_EQ(formatReportValue(7.0, QString()), QStringLiteral("7"));
    // A code may bring its own format after a colon: {N1:0.00} makes 3.00 out of 3. Values come
    // from the row in the second argument and from the extra map in the third, which supplies Page
    // here.
    EXPECT_EQ(expandReportText(QStringLiteral("{T1} / {N1:0.00} {Page}"),
                               {{QStringLiteral("T1"), QStringLiteral("a")}, {QStringLiteral("N1"), 3}},
                               {{QStringLiteral("Page"), QStringLiteral("2")}}),
              QStringLiteral("a / 3.00 2"));
    // A field the row does not hold prints nothing (a list printed with no rows).
    EXPECT_EQ(expandReportText(QStringLiteral("{C2} {C3} {C4}"), {}), QStringLiteral("  "));
    // The wording around an absent field stays, and a code in small letters counts as a field too,
    // so {c6} vanishes instead of being printed.
    EXPECT_EQ(expandReportText(QStringLiteral("Phone: {C5} Mobile: {c6}"), {{QStringLiteral("C5"), QStringLiteral("22")}}),
              QStringLiteral("Phone: 22 Mobile: "));
}

} // namespace

// A year's register: the pages a user gets must not change with the way rows are staged and read.
TEST_F(ReportEngineTest, YearRegisterPrintsTheSamePages) {
    // No rowHeight or font is given, so the page count below also rests on the engine's defaults.
    // The heading of the T3 column is itself a field, and {T18} has to come out as "Mobile". The
    // group has no newPage, so one doctor follows another on the same page.
    const QString layout = writeFile(QStringLiteral("Reports/OPDRegister.rpt"), R"({
      "kind": "list",
      "page": {"size": "A4", "margins": [10, 10, 10, 10]},
      "pageHeader": {"height": 18, "items": [
        {"type": "text", "x": 0, "y": 0, "w": 190, "h": 7, "text": "{C1}", "align": "center", "font": {"size": 12, "bold": true}},
        {"type": "text", "x": 0, "y": 8, "w": 190, "h": 5, "text": "{T16} {T17}", "align": "center"}]},
      "pageFooter": {"height": 8, "items": [
        {"type": "text", "x": 0, "y": 2, "w": 190, "h": 5, "text": "Page {Page} of {Pages}", "align": "right"}]},
      "columns": [
        {"field": "N1", "title": "No.", "width": 18, "align": "right"},
        {"field": "FromDate", "title": "Date", "width": 25, "format": "dd-MM-yyyy"},
        {"field": "T2", "title": "Patient", "width": 80},
        {"field": "T3", "title": "{T18}", "width": 35},
        {"field": "N2", "title": "Fees", "width": 32, "align": "right", "format": "indian", "blankZero": true}],
      "groups": [{"field": "T1", "header": "Doctor : {T1}", "footer": "Total of {T1}", "totals": ["N2"]}],
      "totals": {"label": "Grand Total", "fields": ["N2"]}
    })");
    const QDate start(2025, 4, 1);
    std::vector<QVariantMap> rows;
    rows.reserve(40000);
    // Each value follows from i, so single lines can be worked out by hand. Integer division puts
    // rows 1 to 10000 under Dr. A and 30001 to 40000 under Dr. D, and moves the date on by a day
    // for every 110 rows: row 40000 falls 363 days after the start, on 30-03-2026. Every seventh
    // fee is zero and prints blank; the others are 150.25 plus i % 5, so row 1 shows 151.25 and
    // row 40000 shows 150.25. T40 is staged although no column prints it.
    for (int i = 1; i <= 40000; ++i)
        rows.push_back({{QStringLiteral("C1"), QStringLiteral("Sunrise Clinic")},
                        {QStringLiteral("C2"), QStringLiteral("12 Park Road")},
                        {QStringLiteral("T16"), QStringLiteral("OPD Register")},
                        {QStringLiteral("T17"), QStringLiteral("01-04-2025 to 31-03-2026")},
                        {QStringLiteral("T18"), QStringLiteral("Mobile")},
                        {QStringLiteral("T1"), QStringLiteral("Dr. %1").arg(QChar(u'A' + (i - 1) / 10000))},
                        {QStringLiteral("T2"), QStringLiteral("Patient %1").arg(i)},
                        {QStringLiteral("T3"), QStringLiteral("98%1").arg(i, 8, 10, QLatin1Char('0'))},
                        {QStringLiteral("T40"), QStringLiteral("not printed")},
                        {QStringLiteral("N1"), i},
                        {QStringLiteral("N2"), i % 7 == 0 ? 0.0 : 150.25 + i % 5},
                        {QStringLiteral("FromDate"), start.addDays(i / 110).toString(Qt::ISODate)}});
    stagePrintingRows(RegisterDb, rows);
    // The report reads its rows from the database, so the maps are no longer needed, and clearing
    // them avoids holding all 40000 rows twice.
    rows.clear();

    Report report = Report::open(layout);
    report.readStagedRows(RegisterDb);
    const QString pdf = home.file(QStringLiteral("register.pdf"));
    report.exportPdf(pdf);
    // 40000 rows, four headings, four group totals and the grand total make 40009 lines. At 49
    // lines a page that is 816 full pages with 25 lines left over, hence 817.
    EXPECT_EQ(report.pageCount(), 817);
    EXPECT_EQ(pdfPages(pdf), 817);
    // Takes one page, counted from 1, by giving -f and -l the same number, so the rest of the long
    // file is not extracted. Blank lines are dropped and runs of spaces become one, which leaves
    // lines that can be compared as plain strings.
    auto lines = [&](int page) {
        const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                                                   QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
        QStringList out;
        for (const QString& l : text.split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty()) out << l.simplified();
        return out;
    };
    const QStringList first = lines(1);
    const QStringList last = lines(pdfPages(pdf));
    EXPECT_EQ(first.mid(0, 5).join(QLatin1Char('|')).toStdString(),
              "Sunrise Clinic|OPD Register 01-04-2025 to 31-03-2026|No. Date Patient Mobile Fees|Doctor : Dr. A|"
              "1 01-04-2025 Patient 1 9800000001 151.25");
    // The end of the page is the last patient, the doctor's total, the grand total and the footer.
    // The grand total can be checked: 5714 rows have no fee, the other 34286 bring 150.25 each,
    // 51,51,471.50 in all, and their i % 5 adds 68,570.00, which gives 52,20,041.50.
    EXPECT_EQ(last.mid(last.size() - 4).join(QLatin1Char('|')).toStdString(),
              "40000 30-03-2026 Patient 40000 9800040000 150.25|Total of Dr. D 13,04,932.75|Grand Total 52,20,041.50|Page 817 of 817");
}

// The home's Reports folder is looked at first, then the layouts built into the program, whose Qt
// resource paths begin with ":". The order of the steps matters, as the file written halfway hides
// the built-in Cheque.rpt for the rest of the test.
TEST_F(ReportEngineTest, BuiltInLayoutServesUntilTheHomeHasItsOwn) {
    // An empty home still prints: the shipped layout opens.
    EXPECT_TRUE(reportsFile(QStringLiteral("Cheque.rpt")).startsWith(QLatin1Char(':')));
    EXPECT_NO_THROW(Report::open(reportsFile(QStringLiteral("Cheque.rpt"))));
    // A user's own design of the same name wins.
    const QString own = writeFile(QStringLiteral("Reports/Cheque.rpt"), R"({"kind": "document", "body": {"items": []}})");
    EXPECT_EQ(reportsFile(QStringLiteral("Cheque.rpt")), own);
    // Neither: the error names the home's file, where the user would put it.
    EXPECT_EQ(reportsFile(QStringLiteral("NoSuch.rpt")), home.file(QStringLiteral("Reports/NoSuch.rpt")));
}

// Every shipped layout printed with no rows shows no field codes: a field without a value prints nothing.
TEST_F(ReportEngineTest, EveryLayoutWithoutRowsPrintsNoFieldCodes) {
    // The path comes from the build, and the folder is listed at run time, so a layout added to
    // the source tree is tested without a change here.
    const QDir dir(QStringLiteral(VANTREL_SOURCE_DIR "/resources/Reports"));
    const QStringList files = dir.entryList({QStringLiteral("*.rpt")}, QDir::Files);
    // Keeps the loop from passing without having tested anything when the folder is wrong or
    // empty.
    ASSERT_GT(files.size(), 30);
    for (const QString& f : files) {
        Report report = Report::open(dir.filePath(f));
        // No row at all means that headers, titles and totals have no values to draw on, which is
        // the state a user gets from an empty list.
        report.setRows({});
        const QString pdf = home.file(QStringLiteral("empty.pdf"));
        report.exportPdf(pdf);
        const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // The pattern fits a code left as it was: a brace, a letter, more letters or digits,
        // perhaps a format after a colon, and the closing brace. Both {T1} and {N1:0.00} would be
        // caught.
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\{[A-Za-z][A-Za-z0-9]*(:[^}]*)?\\}")))) << f.toStdString() << "\n"
                                                                                                           << text.toStdString();
    }
}

// Two boxes side by side never run their texts together: a figure right-aligned against the box of
// a label that starts where it ends keeps a gap, in the shipped profit and loss footer.
TEST_F(ReportEngineTest, NeighbouringBoxesKeepAGapBetweenTheirTexts) {
    stagePrintingRows(RegisterDb, {{{QStringLiteral("T1"), QStringLiteral("Salary")}, {QStringLiteral("T6"), QStringLiteral("1,100.00")},
                                    {QStringLiteral("T7"), QStringLiteral("1,100.00")}}});
    Report report = Report::open(QStringLiteral(VANTREL_SOURCE_DIR "/resources/Reports/ProfitLoss.rpt"));
    report.readStagedRows(RegisterDb);
    const QString pdf = home.file(QStringLiteral("gap.pdf"));
    report.exportPdf(pdf);
    const double pt = 72 / 25.4;
    static const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    // Besides left and right, the top of each word is kept, since a figure and its label are
    // matched by the line they stand on.
    struct Box {
        double left, top, right;
        QString text;
    };
    std::vector<Box> words;
    for (auto m = word.globalMatch(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")})); m.hasNext();) {
        const auto w = m.next();
        words.push_back({w.captured(1).toDouble(), w.captured(2).toDouble(), w.captured(3).toDouble(), w.captured(4)});
    }
    int pairs = 0;
    for (const Box& figure : words) {
        if (figure.text != QLatin1String("1,100.00")) continue;
        for (const Box& label : words) {
            // Pairs a figure with a "Total" to its right on the same line. The tops may differ by
            // one point, and a label that starts left of the figure is passed over.
            if (label.text != QLatin1String("Total") || std::abs(label.top - figure.top) > 1 || label.left < figure.left) continue;
            ++pairs;
            // The gap runs from the right edge of the figure to the left edge of the label and has
            // to be at least 1.8 mm, about 5.1 points.
            EXPECT_GE(label.left - figure.right, 1.8 * pt) << "the figure ends " << (label.left - figure.right) / pt << " mm before Total";
        }
    }
    // With no pair found nothing would have been measured, so one at least is required.
    EXPECT_GE(pairs, 1);
}

namespace {

// A paint device that keeps the texts painted on it, each with the point its line stands at.
class TextCapture : public QPaintDevice {
public:
    struct Run {
        QPointF at;
        QString text;
    };
    std::vector<Run> runs;
    // QPainter fetches the engine through this const method, which is why engine_ is mutable.
    // Painted text reaches Engine::drawTextItem, which adds it to runs.
    QPaintEngine* paintEngine() const override { return &engine_; }

    // The lines painted, top to bottom, each the runs of one baseline from the left.
    QStringList lines() const {
        std::vector<Run> sorted = runs;
        // Baselines are compared as whole numbers, so runs of one line stay together when their
        // heights differ by a fraction, and are then ordered from the left.
        std::stable_sort(sorted.begin(), sorted.end(), [](const Run& a, const Run& b) {
            return std::lround(a.at.y()) != std::lround(b.at.y()) ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
        });
        QStringList out;
        // The smallest long stands for "no line yet". The first run therefore opens a line, and
        // out.last() always has an entry to add to.
        long y = std::numeric_limits<long>::min();
        for (const Run& r : sorted) {
            if (std::lround(r.at.y()) != y) out << QString();
            y = std::lround(r.at.y());
            out.last() += r.text;
        }
        return out;
    }

protected:
    // Describes an A4 sheet at 300 dots to the inch: 210 / 25.4 × 300 is 2480 dots and 297 mm
    // gives 3508. Dots, millimetres and resolution have to agree, and the scale passed to
    // paintPage has to match them.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return 2480;
        case PdmHeight: return 3508;
        case PdmWidthMM: return 210;
        case PdmHeightMM: return 297;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 300;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    // Declares all features as its own and then drops every shape and picture, so that text is the
    // one thing recorded. begin has to return true, or the painter would not become active.
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextCapture* device) : QPaintEngine(QPaintEngine::AllFeatures), device_(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawLines(const QLineF*, int) override {}
        void drawRects(const QRectF*, int) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        // Keeps the characters of the item and not its glyphs, so that the lines can be compared
        // with the name.
        void drawTextItem(const QPointF& p, const QTextItem& item) override { device_->runs.push_back({p, item.text()}); }
        Type type() const override { return QPaintEngine::User; }

    private:
        TextCapture* device_;
    };
    mutable Engine engine_{this};
};

} // namespace

// A word wider than its cell is broken only between whole letters: a consonant keeps its vowel
// signs and a character beyond the first plane its two halves, in every line of the cell.
TEST_F(ReportEngineTest, AWordWiderThanItsCellBreaksOnlyBetweenWholeLetters) {
    // The same name goes into a text box at the top and into a table cell from 60 mm down, both 14
    // mm wide, so one page covers both ways of breaking. Switching the titles off keeps a heading
    // out of the captured lines.
    const QString layout = writeFile(QStringLiteral("Reports/Names.rpt"), R"({
      "kind": "document",
      "page": {"size": "A5", "margins": [8, 8, 8, 8]},
      "body": {"items": [{"type": "text", "x": 0, "y": 0, "w": 14, "h": 5, "text": "{T1}"}]},
      "rows": {"y": 60, "bottom": 180, "rowHeight": 5, "titles": false, "columns": [{"field": "T2", "width": 14}]}
    })");
    // In the first two names vowel signs are characters of their own, which a careless break could
    // part from their consonant. In the third, each four-byte sequence becomes two units of a
    // QString, so an odd position lies inside a character.
    const QString names[] = {QStringLiteral("கிருஷ்ணமூர்த்திசுப்பிரமணியன்"), QStringLiteral("क्षत्रियविश्वनाथप्रसादशर्मा"),
                             QString::fromUtf8("\xF0\x9D\x90\x80\xF0\x9D\x90\x81\xF0\x9D\x90\x82\xF0\x9D\x90\x83\xF0\x9D\x90\x84"
                                               "\xF0\x9D\x90\x85\xF0\x9D\x90\x86\xF0\x9D\x90\x87\xF0\x9D\x90\x88\xF0\x9D\x90\x89"
                                               "\xF0\x9D\x90\x8A\xF0\x9D\x90\x8B\xF0\x9D\x90\x8C\xF0\x9D\x90\x8D\xF0\x9D\x90\x8E")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        Report report = Report::open(layout);
        report.setRows({{{QStringLiteral("T1"), name}, {QStringLiteral("T2"), name}}});
        TextCapture device;
        {
            // The painter ends with this block, before the device is read. The scale is in dots
            // per millimetre, about 11.8, and page 0 is the first page.
            QPainter p(&device);
            report.paintPage(p, 0, 300 / 25.4);
        }
        const QStringList lines = device.lines();
        // Two unbroken cells would give two lines, so a higher count shows that at least one was
        // broken.
        ASSERT_GT(lines.size(), 2) << "the name is wider than its cell";
        QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, name);
        QString both;
        for (const QString& line : lines) {
            // The length gathered so far is the place in the name where this line starts. The
            // modulo carries the count from the text box over to the table: once the name is
            // complete, the table's first line starts at 0 again.
            letters.setPosition(both.size() % name.size());
            EXPECT_TRUE(letters.isAtBoundary()) << "a line starts inside a letter: " << line.toStdString();
            both += line;
        }
        EXPECT_EQ(both, name + name) << "every letter of the name in the text box and in the table, once, in order";
    }
}

// What the printer dialog chose is what the printer gets: the copies, collated or not, of the range
// of pages or the page shown; a printer made ready for a report prints one copy of every page.
TEST_F(ReportEngineTest, ThePrinterGetsTheCopiesAndPagesTheDialogChose) {
    const QString layout = writeFile(QStringLiteral("Reports/Grouped.rpt"), kGroupedList);
    std::vector<QVariantMap> rows;
    // One visit for each department makes three pages, because the layout starts every group on a
    // new one.
    for (const char* department : {"Pathology", "Radiology", "Surgery"})
        rows.push_back({{QStringLiteral("C1"), QStringLiteral("Sunrise Clinic")}, {QStringLiteral("T1"), QString::fromLatin1(department)},
                        {QStringLiteral("N1"), 1}, {QStringLiteral("T2"), QStringLiteral("Visit")}, {QStringLiteral("N2"), 100.0}});
    stagePrintingRows(RegisterDb, rows);
    Report report = Report::open(layout);
    report.readStagedRows(RegisterDb);
    ASSERT_EQ(report.pageCount(), 3);
    // Collated copies repeat the whole run of pages, uncollated ones repeat each page: "1 2 3 1 2
    // 3" against "1 1 2 2 3 3". A range is cut to the pages there are, so 2 to 9 gives "2 3".
    // shown counts from 0, so shown 1 prints page 2. Last page first turns the order round within
    // each copy, and two copies of 1 to 2 come out as "2 1 2 1".
    struct Case {
        int copies;
        bool collate;
        QPrinter::PrintRange range;
        int from, to;      // a page range, 1-based
        int shown;         // the page the preview shows, 0-based
        const char* got;   // the pages the printer gets, by their numbers
        QPrinter::PageOrder order = QPrinter::FirstPageFirst;
    } const cases[] = {
        {1, true, QPrinter::AllPages, 0, 0, 0, "1 2 3"},
        {2, true, QPrinter::AllPages, 0, 0, 0, "1 2 3 1 2 3"},
        {2, false, QPrinter::AllPages, 0, 0, 0, "1 1 2 2 3 3"},
        {1, true, QPrinter::PageRange, 2, 2, 0, "2"},
        {3, true, QPrinter::PageRange, 2, 3, 0, "2 3 2 3 2 3"},
        {2, false, QPrinter::PageRange, 1, 2, 0, "1 1 2 2"},
        {1, true, QPrinter::PageRange, 2, 9, 0, "2 3"},
        {2, true, QPrinter::CurrentPage, 0, 0, 1, "2 2"},
        // The dialog's "Print last page first".
        {1, true, QPrinter::AllPages, 0, 0, 0, "3 2 1", QPrinter::LastPageFirst},
        {2, true, QPrinter::PageRange, 1, 2, 0, "2 1 2 1", QPrinter::LastPageFirst},
        {2, false, QPrinter::PageRange, 2, 3, 0, "3 3 2 2", QPrinter::LastPageFirst},
    };
    const QString out = home.file(QStringLiteral("printed.pdf"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.got));
        // A file left by the case before would otherwise be taken for this one's result if nothing
        // were printed.
        QFile::remove(out);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        // Has to come before the choices are set: it puts copies, range and page order back to
        // their defaults, and a later call would wipe out what the case asks for.
        report.preparePrinter(printer);
        // As the dialog leaves the printer.
        printer.setCopyCount(c.copies);
        printer.setCollateCopies(c.collate);
        printer.setPrintRange(c.range);
        if (c.range == QPrinter::PageRange) printer.setFromTo(c.from, c.to);
        printer.setPageOrder(c.order);
        report.print(printer, c.shown);
        EXPECT_EQ(printer.copyCount(), c.copies) << "the printer keeps the copies chosen";
        QStringList got;
        for (const QString& page : runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), out, QStringLiteral("-")})
                                       .split(QLatin1Char('\f'), Qt::SkipEmptyParts)) {
            // The footer tells which page of the report this is, wherever it stands in the printed
            // file.
            const auto m = QRegularExpression(QStringLiteral("Page (\\d) of 3")).match(page);
            if (m.hasMatch()) got << m.captured(1);
        }
        EXPECT_EQ(got.join(QLatin1Char(' ')).toStdString(), c.got);
        // Catches a page without a footer, such as a blank one, which the list of numbers alone
        // would miss.
        EXPECT_EQ(pdfPages(out), int(got.size()));
        // The next print without the dialog: one copy of every page.
        report.preparePrinter(printer);
        // The same printer still carries the case's settings at this point, so the checks show
        // that they are really reset. A fromPage of 0 is Qt's sign for no range set.
        EXPECT_EQ(printer.copyCount(), 1);
        EXPECT_EQ(printer.printRange(), QPrinter::AllPages);
        EXPECT_EQ(printer.fromPage(), 0);
        EXPECT_EQ(printer.pageOrder(), QPrinter::FirstPageFirst);
    }
    // A range with no page of the report prints nothing and says so.
    QFile::remove(out);
    // Pages 5 to 6 lie wholly past the three of the report, so cutting the range leaves nothing.
    // The error has to come before painting on the printer starts, as that would create the file
    // that must not exist at the end.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out);
    report.preparePrinter(printer);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(5, 6);
    try {
        report.print(printer);
        ADD_FAILURE() << "printed";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.number(), ReportError::PrinterError);
    }
    EXPECT_FALSE(QFile::exists(out));
}
