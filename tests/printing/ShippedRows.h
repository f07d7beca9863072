#pragma once
// Rows for any layout the program ships: the shortest or the longest texts and amounts in every
// column it binds, each text made of tokens that say, read back from the paper, where they belong.

#include "PdfWords.h"
#include "platform/Money.h"
#include "printing/ReportEngine.h"

#include <QFontMetricsF>
#include <QRegularExpression>

#include <map>
#include <set>

namespace shippedPages {
// Each test file that reads it has its own.
namespace {

using namespace vantrel;
using namespace pdfWords;

constexpr double kPad = 1.0;  // mm the engine keeps clear inside each side of a cell

const QRegularExpression& fieldPattern() {
    static const QRegularExpression field(QStringLiteral("\\{([A-Za-z][A-Za-z0-9]*)(?::([^}]*))?\\}"));
    return field;
}

// A staged text is made of tokens naming its column, its row and their place in it ("t5x0y3"), so
// that each word read back from the paper says where it belongs.
QString token(const QString& field, int row, int index) { return QStringLiteral("%1x%2y%3").arg(field.toLower()).arg(row).arg(index); }
const QRegularExpression& tokenPattern() {
    static const QRegularExpression t(QStringLiteral("([a-z]+[0-9]+)x([0-9]+)y([0-9]+)"));
    return t;
}

bool numberFormat(const QString& f) { return f == QLatin1String("0") || f == QLatin1String("0.00") || f.startsWith(QLatin1String("indian")); }

// Where a layout shows a staged column.
struct Place {
    enum Band { Heading, Body, Signature, Folding } band = Body;
    enum Rows { EveryRow, FirstRow, SomeRows } rows = SomeRows;  // the rows it shows there
    double width = 0;   // mm of its cell the column has (shared with the other columns of a template)
    double points = 9;  // the font's size
    QString format;
};

struct Field {
    enum Kind { Text, Memo, Amount, Date, Narrow } kind = Text;
    std::vector<Place> places;
    bool has(Place::Band band) const {
        return std::any_of(places.begin(), places.end(), [&](const Place& p) { return p.band == band; });
    }
};

// Average width of a letter of a font, mm.
double letterWidth(double points) { return points * 0.3528 * 0.62; }

bool isSignature(const QString& text) {
    QString literal = text;
    literal.remove(fieldPattern());
    static const QRegularExpression words(QStringLiteral("Signatory|Signature|Prepared"), QRegularExpression::CaseInsensitiveOption);
    return literal.contains(words);
}

class Layout {
public:
    explicit Layout(const ReportLayout& l) : l_(l) {
        const bool document = l.kind == ReportLayout::Document;
        band(l.pageHeader, Place::Heading, Place::FirstRow);
        band(l.pageFooter, Place::Body, document ? Place::FirstRow : Place::SomeRows);
        band(l.reportFooter, Place::Body, Place::SomeRows);
        band(l.body, Place::Body, Place::FirstRow);
        const FontStyle bold = [&] { FontStyle f = l.font; f.bold = true; return f; }();
        columns(l.columns, l.font, l.titleFont, Place::Body, Place::EveryRow);
        if (l.hasRows) columns(l.rows.columns, l.font, bold, Place::Body, Place::EveryRow);
        double table = 0;
        for (const LayoutColumn& c : l.columns) table += c.width;
        for (const LayoutGroup& g : l.groups) {
            fields_[g.field.toUpper()];  // staged, so that each row makes a group of its own
            text(g.header, table, bold, Place::Body, Place::SomeRows);
            text(g.footer, table, bold, Place::Body, Place::SomeRows);
            for (const QString& t : g.totals) amounts_.insert(t.toUpper());
        }
        for (const QString& t : l.totals) amounts_.insert(t.toUpper());
        for (auto& [name, f] : fields_) f.kind = kindOf(name, f);
        for (const QString& name : amounts_)
            if (!fields_.count(name)) fields_[name].kind = Field::Amount;
    }
    const std::map<QString, Field>& fields() const { return fields_; }
    const QStringList& signatures() const { return signatures_; }
    bool hasHeading() const { return !l_.pageHeader.items.empty(); }

    // The rows to stage: the shortest or the longest texts and amounts in every column.
    std::vector<ReportRow> rows(bool longest) const {
        const int n = l_.kind == ReportLayout::List ? (longest ? 40 : 2) : l_.hasRows ? (longest ? 12 : 1) : 1;
        std::vector<ReportRow> out(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r)
            for (const auto& [name, f] : fields_) out[static_cast<size_t>(r)].insert(name, value(name, f, r, longest));
        return out;
    }
    // The tokens a staged text holds.
    int tokens(const QString& name, int row, bool longest) const {
        int n = 0;
        for (auto it = tokenPattern().globalMatch(value(name, fields_.at(name), row, longest).toString()); it.hasNext(); it.next()) ++n;
        return n;
    }

private:
    QVariant value(const QString& name, const Field& f, int row, bool longest) const {
        switch (f.kind) {
        case Field::Date:
            return QStringLiteral("2025-06-12");
        case Field::Amount:
            return longest ? money::kMaxAmount - row : 0.01 * (row + 1);
        case Field::Narrow:
            return QStringLiteral("7");
        case Field::Text:
        case Field::Memo:
            break;
        }
        if (f.places.empty()) return token(name, row, 1);
        // The longest one-line text wraps once in its narrowest place; the longest memo is ten lines
        // of its widest.
        double narrowest = 1e9, widest = 0;
        for (const Place& p : f.places) {
            const double letters = p.width / letterWidth(p.points);
            narrowest = std::min(narrowest, letters);
            widest = std::max(widest, letters);
        }
        const int perToken = static_cast<int>(token(name, row, 99).size()) + 1;
        const int perLine = std::max(1, static_cast<int>((f.kind == Field::Memo ? widest : narrowest) / perToken));
        const int lines = f.kind == Field::Memo ? 10 : 2;
        QString text;
        const int count = longest ? perLine * lines : 1;
        for (int i = 1; i <= count; ++i) {
            if (i > 1) text += (f.kind == Field::Memo && (i - 1) % perLine == 0) ? QStringLiteral("\r\n") : QStringLiteral(" ");
            text += token(name, row, i);
        }
        return text;
    }
    Field::Kind kindOf(const QString& name, const Field& f) const {
        if (name == QLatin1String("FROMDATE")) return Field::Date;
        for (const Place& p : f.places) {
            if (!p.format.isEmpty() && !numberFormat(p.format)) return Field::Date;
            if (numberFormat(p.format)) return Field::Amount;
        }
        static const QRegularExpression number(QStringLiteral("^O?N[0-9]+$"));
        if (number.match(name).hasMatch() || amounts_.count(name)) return Field::Amount;
        // A cell too narrow for one token holds a short text: what it shows is left to the digits' tests.
        for (const Place& p : f.places)
            if (p.width < (static_cast<int>(name.size()) + 6) * letterWidth(p.points) * 1.25) return Field::Narrow;
        static const QRegularExpression memo(QStringLiteral("^O?M[0-9]+$"));
        return memo.match(name).hasMatch() ? Field::Memo : Field::Text;
    }
    void add(const QString& name, Place p) { fields_[name.toUpper()].places.push_back(p); }
    void text(const QString& t, double width, const FontStyle& font, Place::Band band, Place::Rows rows) {
        const int n = static_cast<int>(t.count(fieldPattern()));
        if (n == 0) return;
        const Place::Band b = band == Place::Body && isSignature(t) ? Place::Signature : band;
        for (auto it = fieldPattern().globalMatch(t); it.hasNext();) {
            const auto m = it.next();
            add(m.captured(1), {b, rows, (width - 2 * kPad) / n, font.size, m.captured(2)});
        }
    }
    void band(const LayoutBand& band, Place::Band kind, Place::Rows rows) {
        for (const LayoutItem& it : band.items) {
            if (it.kind == LayoutItem::Text) {
                text(it.text, it.w > 0 ? it.w : l_.pageWidthMm() - it.x, it.font, kind, rows);
                if (isSignature(it.text) && kind != Place::Heading) {
                    QString literal = it.text;
                    literal.remove(fieldPattern());
                    signatures_ << literal.simplified().section(QLatin1Char(' '), 0, 0);
                }
            } else if (it.kind == LayoutItem::MemoTable) {
                const bool folds = it.bottom > it.y && !it.folded.isEmpty();
                for (const LayoutColumn& c : it.columns) {
                    add(c.field, {folds ? Place::Folding : kind, rows, c.width - 2 * kPad, it.font.size, c.format});
                    if (it.titles) text(c.title, c.width, it.font, Place::Heading, Place::SomeRows);
                }
                for (const QString& f : it.folded) text(f, it.columns.empty() ? 20 : it.columns.front().width, it.font, kind, rows);
            }
        }
    }
    void columns(const std::vector<LayoutColumn>& cols, const FontStyle& font, const FontStyle& titleFont, Place::Band band,
                 Place::Rows rows) {
        for (const LayoutColumn& c : cols) {
            add(c.field, {band, rows, c.width - 2 * kPad, font.size, c.format});
            text(c.title, c.width, titleFont, Place::Heading, Place::SomeRows);
        }
    }

    const ReportLayout& l_;
    std::map<QString, Field> fields_;
    std::set<QString> amounts_;
    QStringList signatures_;
};

} // namespace
} // namespace shippedPages
