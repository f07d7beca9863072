#pragma once
// A PDF as the paper shows it, read back word by word with pdftotext: each page's words with their
// boxes in millimetres, and the checks every printed page passes.

#include <QMarginsF>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pdfWords {

constexpr double kPt = 72 / 25.4;  // PDF points in a millimetre

struct Word {
    double left, top, right, bottom;  // mm from the paper's corner
    QString text;
};
struct PdfPage {
    double width = 0, height = 0;  // mm
    std::vector<Word> words;
    // The first word that is `text` (below `fromTop` mm), else null.
    const Word* find(const QString& text, double fromTop = 0) const {
        for (const Word& w : words)
            if (w.text == text && w.top >= fromTop) return &w;
        return nullptr;
    }
};

inline QString tool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Every page's words with their boxes, as pdftotext reads them.
inline std::vector<PdfPage> pdfPages(const QString& pdf) {
    static const QRegularExpression page(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::vector<PdfPage> pages;
    const QString text = tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    for (const QString& chunk : text.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1)) {
        const auto p = page.match(QStringLiteral("<page ") + chunk);
        PdfPage out{p.captured(1).toDouble() / kPt, p.captured(2).toDouble() / kPt, {}};
        for (auto m = word.globalMatch(chunk); m.hasNext();) {
            const auto w = m.next();
            QString text = w.captured(5);
            text.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
            text.replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&apos;"), QLatin1String("'"));
            text.replace(QLatin1String("&amp;"), QLatin1String("&"));
            out.words.push_back({w.captured(1).toDouble() / kPt, w.captured(2).toDouble() / kPt, w.captured(3).toDouble() / kPt,
                                 w.captured(4).toDouble() / kPt, text});
        }
        pages.push_back(out);
    }
    return pages;
}

// Two words printed over each other (more than a sliver of their boxes shared).
inline bool overlap(const Word& a, const Word& b) {
    const double w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const double h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0.3 && h > 0.5;
}

inline void expectNoWordOverAnother(const PdfPage& page, int index) {
    for (size_t i = 0; i < page.words.size(); ++i)
        for (size_t j = i + 1; j < page.words.size(); ++j)
            EXPECT_FALSE(overlap(page.words[i], page.words[j]))
                << "page " << index + 1 << ": \"" << page.words[i].text.toStdString() << "\" and \"" << page.words[j].text.toStdString()
                << "\" at " << page.words[i].left << "," << page.words[i].top << " mm";
}

// Every word inside the page's margins (a little slack for the font's box above and below its letters).
inline void expectInsideMargins(const PdfPage& page, int index, const QMarginsF& margins) {
    constexpr double slack = 0.8;
    for (const Word& w : page.words)
        EXPECT_TRUE(w.left >= margins.left() - slack && w.right <= page.width - margins.right() + slack &&
                    w.top >= margins.top() - slack && w.bottom <= page.height - margins.bottom() + slack)
            << "page " << index + 1 << ": \"" << w.text.toStdString() << "\" at " << w.left << "," << w.top << " to " << w.right << ","
            << w.bottom << " mm, outside the margins of a " << page.width << " x " << page.height << " mm page";
}

// Words as a reader takes them: line by line from the top, each line from the left.
inline std::vector<const Word*> readingOrder(const std::vector<const Word*>& words) {
    std::vector<const Word*> out = words;
    std::stable_sort(out.begin(), out.end(), [](const Word* a, const Word* b) {
        return std::lround(a->top) != std::lround(b->top) ? a->top < b->top : a->left < b->left;
    });
    return out;
}

} // namespace pdfWords
