// Every layout the program ships (documents, receipts, vouchers, cheques, registers and statements)
// printed with the shortest and the longest texts and amounts, and read back from the PDF: every word
// of every text once and in order, inside the margins, no word over another, the heading on every
// page and the signatures on the page of the last line.
#include "PdfWords.h"
#include "PrintingFixture.h"
#include "ShippedRows.h"

#include <QDir>

using namespace vantrel;

namespace shippedPages {

using namespace pdfWords;

class ShippedPagesTest : public PrintingTest {};

TEST_F(ShippedPagesTest, EveryLayoutPrintsEveryWordOnceInsideItsPagesWithItsHeadingAndSignatures) {
    const QDir dir(QStringLiteral(VANTREL_SOURCE_DIR "/resources/Reports"));
    const QStringList files = dir.entryList({QStringLiteral("*.rpt")}, QDir::Files);
    ASSERT_GT(files.size(), 40);
    for (const QString& file : files) {
        Report report = Report::open(dir.filePath(file));
        const Layout layout(report.layout());
        for (const bool longest : {false, true}) {
            SCOPED_TRACE(file.toStdString() + (longest ? ", the longest texts" : ", the shortest texts"));
            report.setRows(layout.rows(longest));
            const QString pdf = home.file(QStringLiteral("layout.pdf"));
            report.exportPdf(pdf);
            const std::vector<PdfPage> pages = pdfWords::pdfPages(pdf);
            ASSERT_EQ(int(pages.size()), report.pageCount());
            if (pages.size() > 1) {
                EXPECT_TRUE(layout.hasHeading()) << "a layout of more than one page carries a page header";
            }

            std::map<std::pair<QString, int>, std::vector<int>> read;  // (column, row): its tokens as read
            std::vector<std::set<QString>> onPage(pages.size());      // the columns with a token on each page
            int lastLine = -1;                                         // the last page with a text of the body
            for (size_t p = 0; p < pages.size(); ++p) {
                const PdfPage& page = pages[p];
                expectNoWordOverAnother(page, int(p));
                expectInsideMargins(page, int(p), report.layout().margins);
                std::vector<const Word*> words;
                for (const Word& w : page.words) words.push_back(&w);
                for (const Word* w : readingOrder(words))
                    for (auto it = tokenPattern().globalMatch(w->text); it.hasNext();) {
                        const auto m = it.next();
                        const QString name = m.captured(1).toUpper();
                        read[{name, m.captured(2).toInt()}].push_back(m.captured(3).toInt());
                        onPage[p].insert(name);
                        const auto f = layout.fields().find(name);
                        if (f != layout.fields().end() && f->second.has(Place::Body) && !f->second.has(Place::Heading) &&
                            !f->second.has(Place::Signature))
                            lastLine = int(p);
                    }
            }
            // Every text once, in order: what the paper shows of a column's row is its tokens, whole,
            // as often as the layout shows it there; a place that shows every row shows each.
            const int rows = int(report.rows().size());
            for (const auto& [name, f] : layout.fields()) {
                if (f.kind != Field::Text && f.kind != Field::Memo) continue;
                const bool everyRow = std::any_of(f.places.begin(), f.places.end(),
                                                  [](const Place& p) { return p.rows == Place::EveryRow && p.band != Place::Folding; });
                const bool firstRow = std::any_of(f.places.begin(), f.places.end(),
                                                  [](const Place& p) { return p.rows == Place::FirstRow && p.band != Place::Folding; });
                for (int r = 0; r < rows; ++r) {
                    const auto it = read.find({name, r});
                    const std::vector<int> got = it == read.end() ? std::vector<int>{} : it->second;
                    const int n = layout.tokens(name, r, longest);
                    if (everyRow || (firstRow && r == 0)) {
                        EXPECT_FALSE(got.empty()) << name.toStdString() << " of row " << r << " is not on the paper";
                    }
                    bool whole = n > 0 && got.size() % size_t(n) == 0;
                    for (size_t i = 0; whole && i < got.size(); ++i) whole = got[i] == int(i % size_t(n)) + 1;
                    QStringList order;
                    for (const int i : got) order << QString::number(i);
                    EXPECT_TRUE(got.empty() || whole) << name.toStdString() << " of row " << r << ": " << n << " words staged, read "
                                                      << order.join(QLatin1Char(' ')).toStdString();
                }
            }
            // The heading on every page: each text of the page header.
            for (const auto& [name, f] : layout.fields()) {
                if ((f.kind != Field::Text && f.kind != Field::Memo) || !f.has(Place::Heading)) continue;
                if (std::none_of(f.places.begin(), f.places.end(), [](const Place& p) { return p.band == Place::Heading && p.rows == Place::FirstRow; }))
                    continue;
                for (size_t p = 0; p < pages.size(); ++p)
                    EXPECT_TRUE(onPage[p].count(name)) << "the page header's " << name.toStdString() << " is not on page " << p + 1;
            }
            // The signatures stand on the page of the last line.
            for (const QString& word : lastLine < 0 ? QStringList() : layout.signatures())
                EXPECT_NE(pages[size_t(lastLine)].find(word), nullptr)
                    << "\"" << word.toStdString() << "\" is not on page " << lastLine + 1 << ", the page of the last line";
        }
    }
}

} // namespace shippedPages
