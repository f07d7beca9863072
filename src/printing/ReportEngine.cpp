#include "printing/ReportEngine.h"

#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "platform/OwnFiles.h"
#include "platform/TextLength.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageRanges>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <unistd.h>

namespace vantrel {

namespace {

// Millimetres kept clear inside each side of a cell or a text box: two texts side by side never touch.
constexpr double kCellPad = 1.0;

// How many rows a long list reads or lays out between two steps of its wait.
constexpr size_t kRowsAStep = 500;

QFont qfont(const FontStyle& f) {
    QFont font(f.family);
    font.setPointSizeF(f.size);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::LongLong:
    case QMetaType::UInt: case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// What a cell needs to show its whole text: the point size (smaller than the layout's when that
// keeps the text on one line) and its lines (more than one where the text had to wrap).
struct CellFit {
    double pointSize = 0;
    QStringList lines;
};

constexpr double kFitSlack = 0.97;     // measured widths differ a little between screen, paper and PDF
constexpr double kSmallestPoint = 5;   // a shrunk text never gets smaller than this
constexpr double kShrinkFloor = 0.65;  // ... nor than this share of its layout size

QStringList memoLines(const QVariant& v) {
    QString t = v.toString();
    t.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    t.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    if (t.isEmpty()) return {};
    return t.split(QLatin1Char('\r'));
}

// Widths in millimetres, measured without hinting at a high resolution so that the screen, the
// printer and the PDF agree; the printable ASCII characters are measured once per font.
class TextMeasure {
public:
    double width(const FontStyle& style, const QString& text) {
        Metrics& m = metricsOf(style);
        double w = 0;
        for (const QChar c : text) {
            const ushort u = c.unicode();
            if (u < 32 || u > 126) return m.fm.horizontalAdvance(text) * m.mmPerPx;
            w += m.ascii[u - 32];
        }
        return w;
    }
    double widestAscii(const FontStyle& style) { return metricsOf(style).widest; }

private:
    struct Metrics {
        explicit Metrics(const QFont& f, const QPaintDevice* device) : fm(f, device) {}
        QFontMetricsF fm;
        double mmPerPx = 0;
        double ascii[95] = {};
        double widest = 0;
    };
    Metrics& metricsOf(const FontStyle& s) {
        const QString key = QStringLiteral("%1|%2|%3|%4").arg(s.family).arg(s.size).arg(s.bold).arg(s.italic);
        auto it = cache_.find(key);
        if (it != cache_.end()) return *it->second;
        static thread_local QImage device = [] {
            QImage img(1, 1, QImage::Format_RGB32);
            img.setDotsPerMeterX(static_cast<int>(1200 / 0.0254));
            img.setDotsPerMeterY(static_cast<int>(1200 / 0.0254));
            return img;
        }();
        QFont f(s.family);
        f.setPointSizeF(s.size);
        f.setBold(s.bold);
        f.setItalic(s.italic);
        f.setHintingPreference(QFont::PreferNoHinting);
        auto m = std::make_unique<Metrics>(f, &device);
        m->mmPerPx = 25.4 / 1200.0;
        for (int c = 32; c <= 126; ++c) {
            m->ascii[c - 32] = m->fm.horizontalAdvance(QChar(c)) * m->mmPerPx;
            m->widest = std::max(m->widest, m->ascii[c - 32]);
        }
        return *cache_.emplace(key, std::move(m)).first->second;
    }
    std::map<QString, std::unique_ptr<Metrics>> cache_;
};

// One a thread: a long list is laid out on a worker while the preview paints on the window's thread.
TextMeasure& measure() {
    static thread_local TextMeasure m;
    return m;
}

// Greedy wrap at blanks; a word wider than the line is broken between its letters, so every letter
// of it is still shown. A letter is what the reader sees as one (a consonant with its vowel signs, a
// pair of surrogates): it is never cut.
QStringList wrapText(const FontStyle& style, const QString& text, double width) {
    QStringList out;
    QString line;
    auto fits = [&](const QString& t) { return measure().width(style, t) <= width; };
    for (const QString& word : text.split(QLatin1Char(' '))) {
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.isEmpty()) out << line;
        line.clear();
        qsizetype from = 0;
        for (const qsizetype to : characterEnds(word)) {
            const QString letter = word.mid(from, to - from);
            from = to;
            if (!line.isEmpty() && !fits(line + letter)) {
                out << line;
                line.clear();
            }
            line += letter;
        }
    }
    out << line;
    return out;
}

// A text in a cell of `width` mm: as it is when it fits; else one line at a smaller size down to
// the floor; else wrapped at the layout's size. Nothing is ever cut off.
CellFit fitCell(const FontStyle& style, const QString& text, double width) {
    CellFit fit{style.size, {}};
    const double room = std::max(0.5, width * kFitSlack);
    const QStringList paragraphs = text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))
                                       ? memoLines(text) : QStringList{text};
    if (paragraphs.size() <= 1) {
        if (text.size() * measure().widestAscii(style) <= room) {
            fit.lines << text;
            return fit;
        }
        const double w = measure().width(style, text);
        if (w <= room) {
            fit.lines << text;
            return fit;
        }
        const double floor = std::max(kSmallestPoint, style.size * kShrinkFloor);
        const double smaller = std::floor(style.size * room / w * 4) / 4;
        if (smaller >= floor) {
            fit.pointSize = smaller;
            fit.lines << text;
            return fit;
        }
    }
    for (const QString& p : paragraphs) {
        if (measure().width(style, p) <= room) fit.lines << p;
        else fit.lines << wrapText(style, p, room);
    }
    if (fit.lines.isEmpty()) fit.lines << QString();
    return fit;
}

int cellLines(const FontStyle& style, const QString& text, double width) {
    if (text.isEmpty()) return 1;
    return static_cast<int>(fitCell(style, text, width).lines.size());
}

// Paints a fitted text: each line one `lineHeight` under the other from the top of `mm`, a single
// line centred in `mm`'s height. Lines are never clipped.
void drawFitted(QPainter& p, const QRectF& mm, const FontStyle& style, const CellFit& fit, Qt::Alignment align,
                double lineHeight, double k) {
    const QFont saved = p.font();
    if (fit.pointSize != style.size) {
        QFont f = saved;
        f.setPointSizeF(fit.pointSize);
        p.setFont(f);
    }
    const int horizontal = static_cast<int>(align & Qt::AlignHorizontal_Mask);
    if (fit.lines.size() == 1) {
        const QRectF r(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k);
        p.drawText(r, horizontal | Qt::AlignVCenter | Qt::TextDontClip, fit.lines.front());
    } else {
        for (int i = 0; i < fit.lines.size(); ++i) {
            const QRectF r(mm.x() * k, (mm.y() + i * lineHeight) * k, mm.width() * k, lineHeight * k);
            p.drawText(r, horizontal | Qt::AlignVCenter | Qt::TextDontClip, fit.lines.at(i));
        }
    }
    if (fit.pointSize != style.size) p.setFont(saved);
}

void drawCell(QPainter& p, const QRectF& mm, const FontStyle& style, const QString& text, Qt::Alignment align, double lineHeight,
              double k) {
    if (text.isEmpty()) return;
    drawFitted(p, mm, style, fitCell(style, text, mm.width()), align, lineHeight, k);
}

FontStyle boldOf(FontStyle f) {
    f.bold = true;
    return f;
}

// The lines a table row takes: as many as its cell with the most lines.
int rowLines(const std::vector<LayoutColumn>& columns, const FontStyle& font, const QStringList& line) {
    int height = 1;
    for (size_t i = 0; i < columns.size() && i < static_cast<size_t>(line.size()); ++i)
        height = std::max(height, cellLines(font, line.at(static_cast<int>(i)), columns[i].width - 2 * kCellPad));
    return height;
}

int titleLines(const std::vector<LayoutColumn>& columns, const FontStyle& font, const ReportRow& titleRow) {
    QStringList titles;
    for (const auto& c : columns) titles << expandReportText(c.title, titleRow);
    return rowLines(columns, boldOf(font), titles);
}

// A table row, or the lines of it that one page shows.
struct TableLine {
    QStringList cells;
    int from = 0;
    int count = -1;  // -1: to its last line
};

int titleHeightLines(bool titles, const std::vector<LayoutColumn>& columns, const FontStyle& font, const ReportRow& titleRow) {
    return titles ? titleLines(columns, font, titleRow) : 0;
}

// Height in mm of a table: its title row when it has one, then every row as high as its lines.
double tableHeight(double lineHeight, const std::vector<LayoutColumn>& columns, bool titles, const FontStyle& font,
                   const std::vector<QStringList>& cells, const ReportRow& titleRow) {
    int lines = titleHeightLines(titles, columns, font, titleRow);
    for (const QStringList& line : cells) lines += rowLines(columns, font, line);
    return lines * lineHeight;
}

// Lines [from, end) of a fitted text, one `lineHeight` under the other from `top`.
void drawLines(QPainter& p, double x, double top, double width, const FontStyle& style, const CellFit& fit, Qt::Alignment align,
               double lineHeight, int from, int end, double k) {
    for (int i = from; i < end && i < fit.lines.size(); ++i)
        drawFitted(p, QRectF(x, top + (i - from) * lineHeight, width, lineHeight), style, CellFit{fit.pointSize, {fit.lines.at(i)}}, align,
                   lineHeight, k);
}

// A table of columns at (x, y): an optional title row, then the given rows (or the lines of them
// that this page shows), each as high as its cell with the most lines.
void drawTable(QPainter& p, double x, double y, double lineHeight, const std::vector<LayoutColumn>& columns,
               bool titles, const FontStyle& font, const std::vector<TableLine>& rows,
               const ReportRow& titleRow, double k) {
    double cy = y;
    if (titles) {
        const FontStyle bold = boldOf(font);
        p.setFont(qfont(bold));
        double cx = x;
        for (const auto& c : columns) {
            drawCell(p, QRectF(cx + kCellPad, cy, c.width - 2 * kCellPad, lineHeight), bold, expandReportText(c.title, titleRow), c.align, lineHeight, k);
            cx += c.width;
        }
        cy += lineHeight * titleLines(columns, font, titleRow);
    }
    p.setFont(qfont(font));
    for (const TableLine& row : rows) {
        std::vector<CellFit> fits;
        int height = 1;
        for (size_t i = 0; i < columns.size(); ++i) {
            const QString text = i < static_cast<size_t>(row.cells.size()) ? row.cells.at(static_cast<int>(i)) : QString();
            fits.push_back(text.isEmpty() ? CellFit{} : fitCell(font, text, columns[i].width - 2 * kCellPad));
            height = std::max(height, static_cast<int>(fits.back().lines.size()));
        }
        const int end = row.count < 0 ? height : std::min(height, row.from + row.count);
        double cx = x;
        for (size_t i = 0; i < columns.size(); ++i) {
            drawLines(p, cx + kCellPad, cy, columns[i].width - 2 * kCellPad, font, fits[i], columns[i].align, lineHeight, row.from, end, k);
            cx += columns[i].width;
        }
        cy += lineHeight * std::max(0, end - row.from);
    }
}

std::vector<TableLine> wholeRows(const std::vector<QStringList>& cells) {
    std::vector<TableLine> rows;
    for (const QStringList& c : cells) rows.push_back({c});
    return rows;
}

QString totalText(const LayoutColumn& c, double sum) {
    return formatReportValue(roundHalfAway(sum, 2), c.format.isEmpty() ? QStringLiteral("0.00") : c.format);
}

// Where a totals line's label stands: from its first column without a sum to the next column with
// one, so that a long label wraps there and never runs under the sums. Width 0: no room for it.
struct LabelCell {
    double x = 0, width = 0;  // mm from the table's left edge
};
LabelCell totalsLabelCell(const std::vector<LayoutColumn>& columns, const QHash<QString, double>& sums) {
    LabelCell cell;
    double x = 0;
    bool started = false;
    for (const LayoutColumn& c : columns) {
        const bool summed = sums.contains(c.field);
        if (!started && !summed) {
            started = true;
            cell.x = x;
        }
        if (started && summed) break;
        if (started) cell.width += c.width;
        x += c.width;
    }
    return cell;
}

} // namespace

namespace {

// The figure a staged value prints as: a number's own, a text's leading number.
double figureOf(const QVariant& value) { return isNumber(value) ? value.toDouble() : Val(value.toString()); }

// A totals line's sum of one field, each figure added as its line prints it: at its paisa (or rupee),
// exactly; where the column prints figures in full, in full, the sum rounded once as it prints.
class FigureSum {
public:
    void add(double figure, int decimals) {
        if (decimals < 0) full_ += figure;
        else shown_ += money::Amount::rounded(decimals == 2 ? figure : roundHalfAway(figure, decimals));
    }
    double value() const { return shown_.value() + full_; }

private:
    money::Total shown_;
    double full_ = 0;
};

} // namespace

QString formatReportValue(const QVariant& value, const QString& format, bool blankZero) {
    if (!value.isValid() || value.isNull()) return {};
    if (blankZero && (isNumber(value) || format.startsWith(QLatin1String("indian")) || format.startsWith(QLatin1Char('0'))) &&
        Val(value.toString()) == 0)
        return {};
    if (format.isEmpty()) {
        if (isNumber(value)) {
            const double d = value.toDouble();
            return numberText(d);
        }
        return value.toString();
    }
    const double d = figureOf(value);
    if (format == QLatin1String("indian")) return money::indian(d, 2);
    if (format == QLatin1String("indian0")) return money::indian(d, 0);
    if (format == QLatin1String("0.00")) return money::text(d);
    if (format == QLatin1String("0")) return QString::number(roundHalfAway(d, 0), 'f', 0);
    // A date pattern: stored dates are ISO text.
    const QDate date = value.typeId() == QMetaType::QDate ? value.toDate() : fromIsoDate(value.toString());
    if (!date.isValid()) return value.toString();
    return QLocale::c().toString(date, format);
}

namespace {

// A field of a template: {NAME} or {NAME:format}.
const QRegularExpression& templateField() {
    static thread_local const QRegularExpression field(QStringLiteral("\\{([A-Za-z][A-Za-z0-9]*)(?::([^}]*))?\\}"));
    return field;
}

// Whether a template shows a staged column, not only the page's own values.
bool showsStagedColumn(const QString& text, const QHash<QString, QString>& extras) {
    for (auto it = templateField().globalMatch(text); it.hasNext();)
        if (!extras.contains(it.next().captured(1))) return true;
    return false;
}

} // namespace

QString expandReportText(const QString& text, const ReportRow& row, const QHash<QString, QString>& extras) {
    if (!text.contains(QLatin1Char('{'))) return text;
    QString out;
    qsizetype last = 0;
    auto it = templateField().globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        if (extras.contains(name)) {
            out += extras.value(name);
        } else {
            // A field with no value prints nothing, never its code.
            if (const QVariant* v = row.find(name.toUpper())) out += formatReportValue(*v, m.captured(2));
        }
        last = m.capturedEnd();
    }
    out += text.mid(last);
    return out;
}

const QVariant* ReportRow::find(const QString& name) const {
    const qsizetype i = names_ ? names_->indexOf(name) : -1;
    if (i >= 0) return &values_[static_cast<size_t>(i)];
    return header_ ? header_->find(name) : nullptr;
}

QVariant ReportRow::value(const QString& name) const {
    const QVariant* v = find(name);
    return v ? *v : QVariant();
}

void ReportRow::insert(const QString& name, const QVariant& value) {
    const QString key = name.toUpper();
    if (const qsizetype i = names_ ? names_->indexOf(key) : -1; i >= 0) {
        values_[static_cast<size_t>(i)] = value;
        return;
    }
    auto names = names_ ? std::make_shared<QStringList>(*names_) : std::make_shared<QStringList>();
    *names << key;
    names_ = std::move(names);
    values_.push_back(value);
}

Report Report::open(const QString& path) {
    Report r;
    r.path_ = path;
    r.layout_ = loadReportLayout(path);
    r.allColumns_ = r.layout_.columns;
    r.paginate();
    return r;
}

void Report::setRows(std::vector<ReportRow> rows, const std::function<void()>& step) {
    rows_ = std::move(rows);
    step_ = step;
    const auto done = qScopeGuard([this] { step_ = nullptr; });
    if (std::any_of(allColumns_.begin(), allColumns_.end(), [](const LayoutColumn& c) { return c.hideWhenEmpty; })) {
        layout_.columns.clear();
        for (const LayoutColumn& c : allColumns_) {
            const bool used = !c.hideWhenEmpty || std::any_of(rows_.begin(), rows_.end(), [&](const ReportRow& row) {
                return !formatReportValue(row.value(c.field.toUpper()), c.format, c.blankZero).isEmpty();
            });
            if (used) layout_.columns.push_back(c);
        }
    }
    paginate();
}

QStringList Report::boundColumns() const {
    static const QRegularExpression field(QStringLiteral("\\{([A-Za-z][A-Za-z0-9]*)(?::[^}]*)?\\}"));
    QStringList names;
    auto add = [&](const QString& name) {
        const QString upper = name.toUpper();
        if (!upper.isEmpty() && !names.contains(upper)) names << upper;
    };
    auto addTemplate = [&](const QString& text) {
        if (!text.contains(QLatin1Char('{'))) return;
        auto it = field.globalMatch(text);
        while (it.hasNext()) add(it.next().captured(1));
    };
    auto addColumns = [&](const std::vector<LayoutColumn>& columns) {
        for (const LayoutColumn& c : columns) {
            add(c.field);
            addTemplate(c.title);
        }
    };
    auto addBand = [&](const LayoutBand& band) {
        for (const LayoutItem& it : band.items) {
            addTemplate(it.text);
            addColumns(it.columns);
            for (const QString& t : it.folded) addTemplate(t);
        }
    };
    const ReportLayout& l = layout_;
    addBand(l.pageHeader);
    addBand(l.pageFooter);
    addBand(l.reportFooter);
    addBand(l.body);
    addColumns(l.columns);
    addColumns(l.rows.columns);
    for (const LayoutGroup& g : l.groups) {
        add(g.field);
        addTemplate(g.header);
        addTemplate(g.footer);
        for (const QString& f : g.totals) add(f);
    }
    addTemplate(l.totalsLabel);
    for (const QString& f : l.totals) add(f);
    return names;
}

void Report::readStagedRows(Database& registerDb) { setRows(stagedRows(registerDb)); }

namespace {

// The header a print staged once for all its lines (staging's own table of one row), the columns
// of it that hold a value and that `wanted` names; none when nothing was staged so.
std::shared_ptr<const ReportRow> stagedHeader(Database& registerDb, const QStringList& wanted) {
    if (!registerDb.scalar(QStringLiteral("SELECT 1 FROM sqlite_temp_master WHERE type = 'table' AND name = 'PrintingHeader'")).isValid())
        return nullptr;
    Recordset rs = registerDb.query(QStringLiteral("SELECT * FROM temp.PrintingHeader LIMIT 1"));
    if (!rs.next()) return nullptr;
    auto header = std::make_shared<ReportRow>();
    for (int i = 0; i < rs.columnCount(); ++i)
        if (!rs.isNull(i) && wanted.contains(rs.columnName(i).toUpper())) header->insert(rs.columnName(i), rs.value(i));
    return header;
}

} // namespace

std::vector<ReportRow> readStaged(Database& registerDb, const QStringList& wanted, const std::function<void()>& step) {
    // Names reach the SQL only from the table's own column list. A column of the print's header is
    // read once and shared by every row.
    const std::shared_ptr<const ReportRow> header = stagedHeader(registerDb, wanted);
    QStringList names;
    for (const QString& c : registerDb.columns(QStringLiteral("Printing")))
        if (wanted.contains(c.toUpper()) && !(header && header->find(c.toUpper()))) names << c;
    std::vector<ReportRow> rows;
    if (names.isEmpty()) {
        const qint64 n = registerDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toLongLong();
        rows.resize(static_cast<size_t>(n), header ? ReportRow({}, {}, header) : ReportRow());
        return rows;
    }
    QStringList quoted;
    auto keys = std::make_shared<QStringList>();
    for (const QString& c : names) {
        quoted << Database::quoteIdentifier(c);
        *keys << c.toUpper();
    }
    const std::shared_ptr<const QStringList> shared = keys;
    Recordset rs = registerDb.query(QStringLiteral("SELECT %1 FROM Printing ORDER BY rowid").arg(quoted.join(QStringLiteral(", "))));
    while (rs.next()) {
        std::vector<QVariant> values;
        values.reserve(static_cast<size_t>(shared->size()));
        for (int i = 0; i < shared->size(); ++i) values.push_back(rs.value(i));
        rows.emplace_back(shared, std::move(values), header);
        if (step && rows.size() % kRowsAStep == 0) step();
    }
    return rows;
}

std::vector<ReportRow> Report::stagedRows(Database& registerDb, const std::function<void()>& step) const {
    // Only the staged columns the layout shows are read; a name it binds that the table lacks stays
    // unbound, as before.
    return readStaged(registerDb, boundColumns(), step);
}

// Where an item stands in its band, the room its layout gives it and the room its text needs.
struct Report::ItemRoom {
    double top = 0, room = 0, need = 0;  // mm
    double left = 0, right = 0;
    bool openEnd = false;          // a table with no bottom: its room runs to the next item under it
    double head = 0;               // a table's headings, printed again on each page it continues on
    std::vector<double> steps;     // the heights of the lines (rows) it may be split between
};

void Report::paginate() {
    pages_.clear();
    const ReportLayout& l = layout_;
    const int n = static_cast<int>(rows_.size());
    const double pageHeight = l.pageHeightMm();
    // Where a band's pieces on one page end: each whole, or the lines of it the page has under its headings.
    auto piecesBottom = [&](const LayoutBand& band, const std::vector<Piece>& pieces, const ReportRow& row) {
        double bottom = 0;
        for (const Piece& piece : pieces) {
            const ItemRoom room = roomOf(band, piece.item, row, extrasFor(0));
            const bool part = piece.from > 0 || piece.count >= 0;
            double h = part ? room.head : room.need;
            const size_t end = piece.count < 0 ? room.steps.size() : std::min(room.steps.size(), static_cast<size_t>(piece.from + piece.count));
            for (size_t u = static_cast<size_t>(piece.from); part && u < end; ++u) h += room.steps[u];
            bottom = std::max(bottom, piece.top + h);
        }
        return bottom;
    };
    if (l.kind == ReportLayout::Document) {
        static const ReportRow empty;
        const ReportRow& first = n > 0 ? rows_.front() : empty;
        // A page header that grows (a long address wraps) moves the body under it down by as much,
        // on every page.
        double headerGrown = flowBand(l.pageHeader, first, extrasFor(0)).grown;
        const double footer = l.pageFooter.height + flowBand(l.pageFooter, first, extrasFor(0)).grown;
        // One that leaves the body not a line's room goes on from page to page before each page of it.
        const double least = std::max(l.hasRows ? l.rows.rowHeight : 0.0, l.font.size * 0.3528 * 1.5);
        std::vector<std::vector<Piece>> headerPages;
        if (l.pageHeader.height + headerGrown + footer + least > pageHeight + 1e-9) {
            const double limit = pageHeight - footer - least;
            headerPages = flowBand(l.pageHeader, first, extrasFor(0), {limit, limit, 0, true}).pages;
            headerGrown = piecesBottom(l.pageHeader, headerPages.back(), first) - l.pageHeader.height;
        }
        auto pushPage = [&](Page page) {
            if (!headerPages.empty()) {
                for (size_t h = 0; h + 1 < headerPages.size(); ++h) pages_.push_back(Page::headerPart(headerPages[h], 0));
                page.headerFlows = true;
                page.headerPieces = headerPages.back();
                page.header = headerGrown;
            }
            pages_.push_back(std::move(page));
        };
        const double bottom = pageHeight - footer - headerGrown;
        body_ = flowBand(l.body, first, extrasFor(0), {bottom, bottom, l.pageHeader.height, true}).pages;
        int rowsAt = -1;  // the body's page that holds the table of rows
        for (size_t b = 0; b < body_.size() && l.hasRows; ++b)
            for (const Piece& piece : body_[b])
                if (piece.item < 0) rowsAt = static_cast<int>(b);
        // Each line is as high as its wrapped texts: a page takes the lines whose heights fit above
        // the table's bottom, and a line that does not fit starts the next page; a line taller than
        // the whole table goes on from page to page, a text line at a time.
        std::vector<std::vector<Slice>> rowPages{{}};
        if (rowsAt >= 0 && n > 0) {
            const double titles = l.rows.titles ? l.rows.rowHeight * titleLines(l.rows.columns, l.font, first) : 0;
            const double room = l.rows.bottom - l.rows.y - titles;
            const int roomLines = std::max(1, static_cast<int>(std::floor(room / l.rows.rowHeight + 1e-9)));
            int used = 0;  // text lines on the page so far
            for (int r = 0; r < n; ++r) {
                if (step_ && r % kRowsAStep == 0) step_();
                const int lines = rowLines(l.rows.columns, l.font, documentLine(r));
                if (!rowPages.back().empty() && used + lines > roomLines) {
                    if (lines <= roomLines || used >= roomLines) {
                        rowPages.emplace_back();
                        used = 0;
                    }
                }
                for (int from = 0; from < lines;) {
                    if (used >= roomLines) {
                        rowPages.emplace_back();
                        used = 0;
                    }
                    const int take = std::min(lines - from, roomLines - used);
                    rowPages.back().push_back({r, from, take == lines ? -1 : take});
                    from += take;
                    used += take;
                }
            }
        }
        for (int b = 0; b < static_cast<int>(body_.size()); ++b) {
            if (b != rowsAt) {
                pushPage(Page{{}, {}, b, false, 0, footer});
                continue;
            }
            for (size_t r = 0; r < rowPages.size(); ++r)
                pushPage(Page{{}, std::move(rowPages[r]), b, r + 1 < rowPages.size(), 0, footer});
        }
        return;
    }

    // List: the sequence of lines first, then the lines onto pages.
    struct Entry {
        Line line;
        bool breakBefore = false;
    };
    std::vector<Entry> entries;
    const int groups = static_cast<int>(l.groups.size());
    // A totals line adds its figures as their lines print them: it is the sum of the lines above it,
    // however many there are and whatever decimals the staged figures carry.
    std::vector<QHash<QString, FigureSum>> groupSums(static_cast<size_t>(groups));
    QHash<QString, FigureSum> grand;
    const auto shownSums = [](const QHash<QString, FigureSum>& sums) {
        QHash<QString, double> out;
        for (auto it = sums.constBegin(); it != sums.constEnd(); ++it) out.insert(it.key(), it.value().value());
        return out;
    };
    // The decimals a field's figures print with in its column: a whole-rupee format's none, -1 where
    // the column prints them in full (a quantity, a rate); 2 for money and for a field not shown.
    QHash<QString, int> decimals;
    for (const LayoutColumn& c : l.columns) {
        const QString upper = c.field.toUpper();
        if (decimals.contains(upper)) continue;
        if (c.format.isEmpty()) decimals.insert(upper, -1);
        else if (c.format == QLatin1String("0") || c.format == QLatin1String("indian0")) decimals.insert(upper, 0);
        else decimals.insert(upper, 2);
    }
    const auto addFigure = [&](FigureSum& sum, const ReportRow& row, const QString& upper) {
        sum.add(figureOf(row.value(upper)), decimals.value(upper, 2));
    };
    auto emitFooters = [&](int downTo, int lastRow) {
        for (int g = groups - 1; g >= downTo; --g) {
            const LayoutGroup& grp = l.groups[static_cast<size_t>(g)];
            const bool alone = grp.blankStandsAlone && rows_[static_cast<size_t>(lastRow)].value(grp.field.toUpper()).toString().isEmpty();
            if (!alone && (!grp.footer.isEmpty() || !grp.totals.isEmpty()))
                entries.push_back({Line{Line::GroupFooter, lastRow, g, shownSums(groupSums[static_cast<size_t>(g)])}, false});
            groupSums[static_cast<size_t>(g)].clear();
        }
    };
    // Names are upper-cased once, not per row.
    std::vector<QString> groupFields;
    std::vector<std::vector<std::pair<QString, QString>>> groupTotals;  // (layout name, row name)
    for (const LayoutGroup& grp : l.groups) {
        groupFields.push_back(grp.field.toUpper());
        groupTotals.emplace_back();
        for (const QString& f : grp.totals) groupTotals.back().emplace_back(f, f.toUpper());
    }
    std::vector<std::pair<QString, QString>> grandTotals;
    for (const QString& f : l.totals) grandTotals.emplace_back(f, f.toUpper());
    std::vector<QString> columnFields;
    for (const LayoutColumn& c : l.columns) columnFields.push_back(c.field.toUpper());
    for (int i = 0; i < n; ++i) {
        if (step_ && i % kRowsAStep == 0) step_();
        int changed = groups;
        for (int g = 0; g < groups; ++g) {
            const QString& f = groupFields[static_cast<size_t>(g)];
            if (i == 0 || rows_[static_cast<size_t>(i)].value(f).toString() != rows_[static_cast<size_t>(i - 1)].value(f).toString()) {
                changed = g;
                break;
            }
        }
        bool pageBreak = false;
        if (i > 0 && changed < groups) {
            emitFooters(changed, i - 1);
            for (int g = changed; g < groups; ++g) pageBreak = pageBreak || l.groups[static_cast<size_t>(g)].newPage;
        }
        bool first = true;
        for (int g = changed; g < groups; ++g) {
            const LayoutGroup& grp = l.groups[static_cast<size_t>(g)];
            if (grp.header.isEmpty() || (grp.blankStandsAlone && rows_[static_cast<size_t>(i)].value(groupFields[static_cast<size_t>(g)]).toString().isEmpty()))
                continue;
            entries.push_back({Line{Line::GroupHeader, i, g, {}}, pageBreak && first});
            first = false;
        }
        const ReportRow& row = rows_[static_cast<size_t>(i)];
        // A line is as high as the cell that needs the most lines: its breaks, or a text too wide.
        int height = 1;
        for (size_t c = 0; c < l.columns.size(); ++c) {
            const LayoutColumn& col = l.columns[c];
            height = std::max(height, cellLines(l.font, formatReportValue(row.value(columnFields[c]), col.format, col.blankZero),
                                                col.width - 2 * kCellPad));
        }
        entries.push_back({Line{Line::Detail, i, 0, {}, height}, pageBreak && first});
        for (int g = 0; g < groups; ++g) {
            // The groups from `changed` down begin at this row; a sum left without a row is 0.
            const bool leave = g >= changed && l.groups[static_cast<size_t>(g)].totalsLeaveFirst;
            for (const auto& [f, upper] : groupTotals[static_cast<size_t>(g)]) {
                FigureSum& sum = groupSums[static_cast<size_t>(g)][f];
                if (!leave) addFigure(sum, row, upper);
            }
        }
        for (const auto& [f, upper] : grandTotals) addFigure(grand[f], row, upper);
    }
    if (n > 0) emitFooters(0, n - 1);
    if (n > 0 && !l.totals.isEmpty()) entries.push_back({Line{Line::GrandTotal, n - 1, 0, shownSums(grand)}, false});
    if (l.reportFooter.height > 0) entries.push_back({Line{Line::ReportFooter, std::max(0, n - 1), 0, {}}, false});

    // Headings, group headings and totals lines grow like the detail lines.
    titleLines_ = 1;
    if (l.columnTitles) {
        const ReportRow first = rows_.empty() ? ReportRow() : rows_.front();
        for (const LayoutColumn& c : l.columns)
            titleLines_ = std::max(titleLines_, cellLines(l.titleFont, expandReportText(c.title, first), c.width - 2 * kCellPad));
    }
    for (Entry& e : entries) {
        if (e.line.kind == Line::GroupHeader)
            e.line.height = cellLines(boldOf(l.font), expandReportText(l.groups[static_cast<size_t>(e.line.level)].header,
                                                                           rows_[static_cast<size_t>(e.line.row)]),
                                      tableWidth() - 2 * kCellPad);
        else if (e.line.kind == Line::GroupFooter || e.line.kind == Line::GrandTotal) {
            for (const LayoutColumn& c : l.columns)
                if (e.line.sums.contains(c.field))
                    e.line.height = std::max(e.line.height, cellLines(boldOf(l.font), totalText(c, e.line.sums.value(c.field)), c.width - 2 * kCellPad));
            const QString label = e.line.kind == Line::GrandTotal ? l.totalsLabel : l.groups[static_cast<size_t>(e.line.level)].footer;
            const LabelCell cell = totalsLabelCell(l.columns, e.line.sums);
            if (cell.width > 0)
                e.line.height = std::max(e.line.height, cellLines(boldOf(l.font), expandReportText(label, rows_[static_cast<size_t>(e.line.row)]),
                                                                  cell.width - 2 * kCellPad));
        }
    }
    // The page header and footer are as high as their texts need on the page, read from its first row.
    static const ReportRow none;
    const auto measureExtras = extrasFor(0);
    auto bandHeight = [&](const LayoutBand& band, const ReportRow& row) {
        return band.items.empty() ? band.height : band.height + flowBand(band, row, measureExtras).grown;
    };
    const double titles = l.columnTitles ? l.rowHeight * titleLines_ : 0;
    auto rowAt = [&](int r) -> const ReportRow& { return rows_.empty() ? none : rows_[static_cast<size_t>(r)]; };
    // A page header that leaves no line's room: its pages, the last one's under its lines, and
    // where the header ends on that last one.
    std::vector<std::vector<Piece>> headerPages;
    auto flowHeader = [&](int row, Page& page) {
        const ReportRow& r = rowAt(row);
        const double limit = pageHeight - titles - l.rowHeight;
        headerPages = flowBand(l.pageHeader, r, measureExtras, {limit, limit, 0, true}).pages;
        page.headerFlows = true;
        page.headerPieces = headerPages.back();
        headerPages.pop_back();
        page.header = piecesBottom(l.pageHeader, page.headerPieces, r);
    };
    // A page read from `row`, and the room it leaves its lines. A page footer that leaves no line's
    // room, grown itself or under a grown page header, goes on under the lines instead, and on to
    // further pages under the page header; the lines keep at least a line's room of what the page
    // header leaves.
    auto planPage = [&](int row, Page& page) {
        page.row = row;
        page.header = bandHeight(l.pageHeader, rowAt(row));
        headerPages.clear();
        if (page.header + titles + l.rowHeight > pageHeight + 1e-9) flowHeader(row, page);
        page.footer = bandHeight(l.pageFooter, rowAt(row));
        const double room = pageHeight - page.header - page.footer - titles;
        page.footerFlows = room < l.rowHeight - 1e-9 && !l.pageFooter.items.empty();
        if (!page.footerFlows) return room;
        return std::max(pageHeight - page.header - l.pageFooter.height - titles, std::min(l.rowHeight, pageHeight - page.header - titles));
    };
    // The page ends with `used` mm of lines: a flowing footer starts under them.
    auto finishPage = [&](double used) {
        Page& page = pages_.back();
        if (!page.footerFlows) return;
        page.footerTop = std::max(pageHeight - page.footer, page.header + titles + used);
        // Under a page header that goes on from page to page, its continuation pages carry the footer alone.
        const double continueAt = page.headerFlows ? 0 : page.header;
        Flow flow = flowBand(l.pageFooter, rowAt(page.row), measureExtras, {pageHeight - page.footerTop, pageHeight, continueAt, false});
        page.footerPieces = std::move(flow.pages.front());
        const Page first = page;
        for (size_t k = 1; k < flow.pages.size(); ++k) {
            Page more;
            more.row = first.row;
            more.header = continueAt;
            more.headerFlows = first.headerFlows;
            more.footer = first.footer;
            more.footerFlows = more.footerOnly = true;
            more.footerPieces = std::move(flow.pages[k]);
            pages_.push_back(std::move(more));
        }
    };
    auto startPage = [&](int row) {
        Page page;
        const double room = planPage(row, page);
        for (std::vector<Piece>& pieces : headerPages) pages_.push_back(Page::headerPart(std::move(pieces), row));
        pages_.push_back(std::move(page));
        return room;
    };
    auto nextPage = [&](double used, int row) {
        finishPage(used);
        return startPage(row);
    };
    double room = startPage(0);
    double used = 0;
    size_t placed = 0;
    for (const Entry& e : entries) {
        if (step_ && ++placed % kRowsAStep == 0) step_();
        const ReportRow& row = rowAt(e.line.row);
        const double h = e.line.kind == Line::ReportFooter ? bandHeight(l.reportFooter, row) : l.rowHeight * e.line.height;
        if (e.line.kind == Line::ReportFooter) {
            Page fresh;
            const double pageRoom = planPage(e.line.row, fresh);
            if (h > pageRoom + 1e-9) {
                // Taller than a page's room: it goes on from page to page under the lines.
                Flow flow = flowBand(l.reportFooter, row, measureExtras, {room - used, pageRoom, 0, pages_.back().lines.empty()});
                for (size_t k = 0; k < flow.pages.size(); ++k) {
                    if (k > 0) room = nextPage(room, e.line.row);
                    pages_.back().lines.push_back(e.line);
                    pages_.back().endPieces = std::move(flow.pages[k]);
                    pages_.back().endFlows = true;
                }
                used = room;
                continue;
            }
        }
        const bool full = used + h > room + 1e-9;
        if (!pages_.back().lines.empty() && (e.breakBefore || (full && h <= room + 1e-9))) {
            room = nextPage(used, e.line.row);
            used = 0;
        }
        if (e.line.kind != Line::Detail || !full) {
            pages_.back().lines.push_back(e.line);
            used += h;
            continue;
        }
        // A detail line taller than a whole page goes on from page to page, a text line at a time.
        for (int from = 0; from < e.line.height;) {
            int free = static_cast<int>(std::floor((room - used) / l.rowHeight + 1e-9));
            if (free <= 0 && !pages_.back().lines.empty()) {
                room = nextPage(used, e.line.row);
                used = 0;
                continue;
            }
            Line part = e.line;
            part.from = from;
            part.height = std::min(std::max(1, free), e.line.height - from);
            pages_.back().lines.push_back(part);
            used += l.rowHeight * part.height;
            from += part.height;
        }
    }
    finishPage(used);
}

QStringList Report::documentLine(int row) const {
    QStringList line;
    for (const auto& c : layout_.rows.columns)
        line << formatReportValue(rows_[static_cast<size_t>(row)].value(c.field.toUpper()), c.format, c.blankZero);
    return line;
}

double Report::tableWidth() const {
    double w = 0;
    for (const auto& c : layout_.columns) w += c.width;
    return w;
}

QString Report::title() const {
    static const ReportRow empty;
    const QString t = layout_.title.isEmpty() ? QString() : expandReportText(layout_.title, rows_.empty() ? empty : rows_.front()).simplified();
    // A title whose fields have no staged value is no title: the file's name stands in.
    if (t.isEmpty() || t.contains(QLatin1Char('{'))) return QFileInfo(path_).completeBaseName();
    return t;
}

QHash<QString, QString> Report::extrasFor(int page) const {
    return {{QStringLiteral("Page"), QString::number(page + 1)},
            {QStringLiteral("Pages"), QString::number(pageCount())},
            {QStringLiteral("PrintDate"), typedDate(QDate::currentDate())}};
}

namespace {

// The rows of a memo table: line n of every column side by side; a table that would pass its
// bottom is its folded line instead (the charges summed), so that it never runs over what stands
// below it.
std::vector<QStringList> memoCells(const LayoutItem& it, const ReportRow& row, const QHash<QString, QString>& extras) {
    std::vector<QStringList> columns;
    int lines = 0;
    for (const auto& c : it.columns) {
        columns.push_back(memoLines(row.value(c.field.toUpper())));
        lines = std::max(lines, static_cast<int>(columns.back().size()));
    }
    std::vector<QStringList> cells;
    for (int r = 0; r < lines; ++r) {
        QStringList line;
        for (const QStringList& col : columns) line << (r < col.size() ? col.at(r) : QString());
        // Lists staged with a line break before each entry start with an empty line: it holds no room.
        if (cells.empty() && line.join(QString()).trimmed().isEmpty()) continue;
        cells.push_back(line);
    }
    if (it.bottom > it.y && !it.folded.isEmpty() &&
        tableHeight(it.lineHeight, it.columns, it.titles, it.font, cells, row) > it.bottom - it.y + 1e-9) {
        QStringList line;
        for (const QString& t : it.folded) line << expandReportText(t, row, extras);
        cells = {line};
    }
    return cells;
}

double textLineHeight(const LayoutItem& it) { return it.font.size * 0.3528 * 1.25; }

} // namespace

Report::ItemRoom Report::roomOf(const LayoutBand& band, int index, const ReportRow& row, const QHash<QString, QString>& extras) const {
    ItemRoom r;
    if (index < 0) {  // the document's table of rows keeps its place; its rows go on to further pages
        r.top = layout_.rows.y;
        r.room = r.need = std::max(0.0, layout_.rows.bottom - layout_.rows.y);
        r.right = layout_.pageWidthMm();
        return r;
    }
    const LayoutItem& it = band.items[static_cast<size_t>(index)];
    switch (it.kind) {
    case LayoutItem::Text: {
        const double w = it.w > 0 ? it.w : layout_.pageWidthMm() - it.x;
        r.top = it.y;
        r.left = it.x;
        r.right = it.x + w;
        r.room = r.need = it.h > 0 ? it.h : it.font.size * 0.3528 * 1.5;
        if (rows_.empty() && showsStagedColumn(it.text, extras)) break;
        const QString text = expandReportText(it.text, row, extras);
        if (text.isEmpty()) break;
        const CellFit fit = fitCell(it.font, text, std::max(kCellPad, w - 2 * kCellPad));
        if (fit.lines.size() > 1) {
            const double line = textLineHeight(it);
            r.steps.assign(static_cast<size_t>(fit.lines.size()), line);
            r.need = std::max(r.room, line * static_cast<double>(fit.lines.size()));
        }
        break;
    }
    case LayoutItem::Line:
        r.top = std::min(it.y, it.y2);
        r.room = r.need = std::abs(it.y2 - it.y);
        r.left = std::min(it.x, it.x2);
        r.right = std::max(it.x, it.x2);
        break;
    case LayoutItem::Box:
        r.top = it.y;
        r.room = r.need = it.h;
        r.left = it.x;
        r.right = it.x + it.w;
        break;
    case LayoutItem::MemoTable: {
        r.top = it.y;
        r.left = r.right = it.x;
        for (const auto& c : it.columns) r.right += c.width;
        r.head = it.lineHeight * titleHeightLines(it.titles, it.columns, it.font, row);
        for (const QStringList& line : memoCells(it, row, extras))
            r.steps.push_back(it.lineHeight * rowLines(it.columns, it.font, line));
        r.need = r.head;
        for (const double h : r.steps) r.need += h;
        r.openEnd = !(it.bottom > it.y);
        r.room = r.openEnd ? r.need : it.bottom - it.y;
        break;
    }
    }
    return r;
}

// A band's items where they print. A text or a table that needs more room than its box pushes what
// stands under it down, but only as far as it now reaches into it: the free space under the grown
// box is taken first (what stands beside it keeps its place). What then passes the bottom goes on to
// a following page, from `continueAt` under its page header, and a text or a table that does not fit
// is split between its lines, a table's headings printed again.
Report::Flow Report::flowBand(const LayoutBand& band, const ReportRow& row, const QHash<QString, QString>& extras,
                              const FlowRoom& room) const {
    constexpr double eps = 1e-6;
    const bool withRows = &band == &layout_.body && layout_.kind == ReportLayout::Document && layout_.hasRows;
    std::vector<ItemRoom> rooms;
    std::vector<int> ids;
    if (withRows) {
        rooms.push_back(roomOf(band, -1, row, extras));
        ids.push_back(-1);
    }
    for (int i = 0; i < static_cast<int>(band.items.size()); ++i) {
        rooms.push_back(roomOf(band, i, row, extras));
        ids.push_back(i);
    }
    const size_t n = rooms.size();
    // A table with no bottom has the room down to the first item under it.
    for (ItemRoom& r : rooms) {
        if (!r.openEnd) continue;
        double end = std::max(band.height, r.top + r.need);
        for (const ItemRoom& o : rooms)
            if (&o != &r && o.top > r.top + eps && o.left < r.right - eps && o.right > r.left + eps) end = std::min(end, o.top);
        r.room = std::max(0.0, end - r.top);
    }
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    // A line on an item's top edge stands above it.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return rooms[a].top != rooms[b].top ? rooms[a].top < rooms[b].top : rooms[a].room < rooms[b].room;
    });
    std::vector<double> shift(n, 0.0);
    Flow flow;
    double laidOut = band.height, reaches = 0;  // the band's foot as laid out, and as its items now reach
    for (const size_t i : order) {
        for (const size_t j : order) {
            if (j == i || rooms[j].top + rooms[j].room > rooms[i].top + eps) continue;
            shift[i] = std::max(shift[i], rooms[j].top + shift[j] + rooms[j].need - rooms[i].top);
        }
        laidOut = std::max(laidOut, rooms[i].top + rooms[i].room);
        reaches = std::max(reaches, rooms[i].top + shift[i] + rooms[i].need);
    }
    flow.grown = std::max(0.0, reaches - laidOut);

    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rooms[a].top + shift[a] < rooms[b].top + shift[b]; });
    struct Seg {
        double from, off;  // an item from `from` down (as if on one endless page) prints at its place + off
    };
    std::vector<Seg> segs{{-1e18, 0}};
    auto bottomOf = [&](size_t page) { return page == 0 ? room.firstBottom : room.bottom; };
    flow.pages.emplace_back();
    for (const size_t i : order) {
        const ItemRoom& r = rooms[i];
        const double v = r.top + shift[i];
        size_t p = 0;
        while (p + 1 < segs.size() && segs[p + 1].from <= v + eps) ++p;
        double top = v + segs[p].off;
        if (p + 1 < segs.size() && top + r.need > bottomOf(p) + eps) {
            // Beside a text split between pages and too low to end on this one: under the split's rest.
            p = segs.size() - 1;
            top = std::max(room.continueAt, v + segs[p].off);
        }
        if (p + 1 < segs.size() || top + r.need <= bottomOf(p) + eps) {
            flow.pages[p].push_back({ids[i], top});
            continue;
        }
        // It passes the bottom of the last page so far: what fits stays, the rest goes on.
        int from = 0;
        double before = 0;  // height of the lines (rows) already printed
        const int units = static_cast<int>(r.steps.size());
        while (true) {
            const double bottom = bottomOf(flow.pages.size() - 1);
            const double rest = r.need - before;
            if (top + rest <= bottom + eps) {
                flow.pages.back().push_back({ids[i], top, from, -1});
                break;
            }
            int fit = 0;
            double used = r.head;
            while (from + fit < units && used + r.steps[static_cast<size_t>(from + fit)] <= bottom - top + eps)
                used += r.steps[static_cast<size_t>(from + fit++)];
            const bool freshPage = (flow.pages.size() > 1 || room.firstFresh) && top <= room.continueAt + eps;
            if (fit == 0 && freshPage && from + 1 < units) fit = 1;  // a line taller than a page: it prints as it is
            if (fit > 0 && from + fit == units) {  // its lines fit; only its box's empty foot does not
                flow.pages.back().push_back({ids[i], top, from, -1});
                break;
            }
            if (fit > 0) {
                flow.pages.back().push_back({ids[i], top, from, fit});
                for (int u = from; u < from + fit; ++u) before += r.steps[static_cast<size_t>(u)];
                from += fit;
            } else if (freshPage) {
                flow.pages.back().push_back({ids[i], top, from, -1});
                break;
            }
            // The continuation starts a page; what stands under the item follows its rest.
            const double consumed = (from > 0 ? r.head : 0) + before;
            segs.push_back({v + consumed, room.continueAt - v - before});
            flow.pages.emplace_back();
            top = room.continueAt;
        }
    }
    return flow;
}

Report::Flow Report::flowBand(const LayoutBand& band, const ReportRow& row, const QHash<QString, QString>& extras) const {
    return flowBand(band, row, extras, FlowRoom{});
}

void Report::paintPieces(QPainter& p, const LayoutBand& band, const std::vector<Piece>& pieces, double top, const ReportRow& row,
                         const QHash<QString, QString>& extras, const Page* page, double k) const {
    const double ox = layout_.margins.left();
    const double oy = layout_.margins.top() + top;
    for (const Piece& piece : pieces) {
        if (piece.item < 0) {
            if (!page) continue;
            std::vector<TableLine> lines;
            for (const Slice& s : page->rows) lines.push_back({documentLine(s.row), s.from, s.count});
            QPen thin(Qt::black);
            thin.setWidthF(std::max(0.5, 0.2 * k));
            p.setPen(thin);
            drawTable(p, ox, oy + piece.top, layout_.rows.rowHeight, layout_.rows.columns, layout_.rows.titles, layout_.font, lines,
                      row, k);
            continue;
        }
        if (page && page->bodyRepeated && (piece.from > 0 || piece.count >= 0)) continue;
        const LayoutItem& it = band.items[static_cast<size_t>(piece.item)];
        QPen pen(Qt::black);
        pen.setWidthF(std::max(0.5, it.pen * k));
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        switch (it.kind) {
        case LayoutItem::Text: {
            // With no staged row nothing of the rows shows: a text made with staged columns (the
            // company header, a title, a total) is left out whole, its captions with it.
            if (rows_.empty() && showsStagedColumn(it.text, extras)) break;
            p.setFont(qfont(it.font));
            const double line = textLineHeight(it);
            const double h = it.h > 0 ? it.h : it.font.size * 0.3528 * 1.5;
            const double w = std::max(kCellPad, (it.w > 0 ? it.w : layout_.pageWidthMm() - it.x) - 2 * kCellPad);
            const QString text = expandReportText(it.text, row, extras);
            // A wrapped text starts at the top of its box. Inset like a column's cell, so that two
            // boxes side by side never run their texts together.
            if (piece.from == 0 && piece.count < 0) {
                drawCell(p, QRectF(ox + it.x + kCellPad, oy + piece.top, w, it.wrap ? line : h), it.font, text, it.align, line, k);
            } else if (!text.isEmpty()) {
                const CellFit fit = fitCell(it.font, text, w);
                const int end = piece.count < 0 ? static_cast<int>(fit.lines.size()) : piece.from + piece.count;
                drawLines(p, ox + it.x + kCellPad, oy + piece.top, w, it.font, fit, it.align, line, piece.from, end, k);
            }
            break;
        }
        case LayoutItem::Line: {
            const double dy = piece.top - std::min(it.y, it.y2);
            p.drawLine(QPointF((ox + it.x) * k, (oy + it.y + dy) * k), QPointF((ox + it.x2) * k, (oy + it.y2 + dy) * k));
            break;
        }
        case LayoutItem::Box:
            p.drawRect(QRectF((ox + it.x) * k, (oy + piece.top) * k, it.w * k, it.h * k));
            break;
        case LayoutItem::MemoTable: {
            std::vector<TableLine> lines = wholeRows(memoCells(it, row, extras));
            if (piece.from > 0 || piece.count >= 0) {
                const auto first = std::min(lines.size(), static_cast<size_t>(piece.from));
                const auto last = piece.count < 0 ? lines.size() : std::min(lines.size(), first + static_cast<size_t>(piece.count));
                lines = std::vector<TableLine>(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.begin() + static_cast<std::ptrdiff_t>(last));
            }
            drawTable(p, ox + it.x, oy + piece.top, it.lineHeight, it.columns, it.titles, it.font, lines, row, k);
            break;
        }
        }
    }
}

void Report::paintBand(QPainter& p, const LayoutBand& band, double top, const ReportRow& row,
                       const QHash<QString, QString>& extras, double k) const {
    const Flow flow = flowBand(band, row, extras);
    paintPieces(p, band, flow.pages.front(), top, row, extras, nullptr, k);
}

void Report::paintPageHeader(QPainter& p, const Page& page, const ReportRow& row, const QHash<QString, QString>& extras, double k) const {
    if (page.headerFlows)
        paintPieces(p, layout_.pageHeader, page.headerPieces, 0, row, extras, nullptr, k);
    else
        paintBand(p, layout_.pageHeader, 0, row, extras, k);
}

void Report::paintList(QPainter& p, const Page& page, int index, double k) const {
    const ReportLayout& l = layout_;
    static const ReportRow empty;
    const ReportRow& headRow = rows_.empty() ? empty : rows_[static_cast<size_t>(page.row)];
    const auto extras = extrasFor(index);
    paintPageHeader(p, page, headRow, extras, k);
    if (page.headerOnly) return;
    const double x0 = l.margins.left();
    double y = l.margins.top() + page.header;
    const double tableWidth = this->tableWidth();
    const FontStyle bold = boldOf(l.font);
    QPen thin(Qt::black);
    thin.setWidthF(std::max(0.5, 0.2 * k));

    if (l.columnTitles && !page.footerOnly) {
        p.setFont(qfont(l.titleFont));
        p.setPen(thin);
        double x = x0;
        for (const auto& c : l.columns) {
            drawCell(p, QRectF(x + kCellPad, y, c.width - 2 * kCellPad, l.rowHeight), l.titleFont, expandReportText(c.title, headRow), c.align,
                     l.rowHeight, k);
            x += c.width;
        }
        const double h = l.rowHeight * titleLines_;
        p.drawLine(QPointF(x0 * k, y * k), QPointF((x0 + tableWidth) * k, y * k));
        p.drawLine(QPointF(x0 * k, (y + h) * k), QPointF((x0 + tableWidth) * k, (y + h) * k));
        y += h;
    }

    auto totalsLine = [&](const QString& label, const QHash<QString, double>& sums, const ReportRow& row) {
        p.setFont(qfont(bold));
        p.setPen(thin);
        double x = x0;
        for (const auto& c : l.columns) {
            if (sums.contains(c.field))
                drawCell(p, QRectF(x + kCellPad, y, c.width - 2 * kCellPad, l.rowHeight), bold, totalText(c, sums.value(c.field)), c.align,
                         l.rowHeight, k);
            x += c.width;
        }
        const LabelCell cell = totalsLabelCell(l.columns, sums);
        if (cell.width > 0)
            drawCell(p, QRectF(x0 + cell.x + kCellPad, y, cell.width - 2 * kCellPad, l.rowHeight), bold, expandReportText(label, row), Qt::AlignLeft,
                     l.rowHeight, k);
        p.drawLine(QPointF(x0 * k, y * k), QPointF((x0 + tableWidth) * k, y * k));
    };

    for (const Line& line : page.lines) {
        const ReportRow& row = rows_.empty() ? empty : rows_[static_cast<size_t>(line.row)];
        switch (line.kind) {
        case Line::GroupHeader: {
            p.setFont(qfont(bold));
            p.setPen(thin);
            drawCell(p, QRectF(x0 + kCellPad, y, tableWidth - 2 * kCellPad, l.rowHeight), bold,
                     expandReportText(l.groups[static_cast<size_t>(line.level)].header, row), Qt::AlignLeft, l.rowHeight, k);
            y += l.rowHeight * line.height;
            break;
        }
        case Line::Detail: {
            p.setFont(qfont(l.font));
            p.setPen(thin);
            double x = x0;
            for (const auto& c : l.columns) {
                const QString text = formatReportValue(row.value(c.field.toUpper()), c.format, c.blankZero);
                if (!text.isEmpty())
                    drawLines(p, x + kCellPad, y, c.width - 2 * kCellPad, l.font, fitCell(l.font, text, c.width - 2 * kCellPad), c.align,
                              l.rowHeight, line.from, line.from + line.height, k);
                x += c.width;
            }
            y += l.rowHeight * line.height;
            break;
        }
        case Line::GroupFooter:
            totalsLine(l.groups[static_cast<size_t>(line.level)].footer, line.sums, row);
            y += l.rowHeight * line.height;
            break;
        case Line::GrandTotal:
            totalsLine(l.totalsLabel, line.sums, row);
            y += l.rowHeight * line.height;
            p.drawLine(QPointF(x0 * k, y * k), QPointF((x0 + tableWidth) * k, y * k));
            break;
        case Line::ReportFooter:
            if (page.endFlows) {
                paintPieces(p, l.reportFooter, page.endPieces, y - l.margins.top(), row, extras, nullptr, k);
                break;
            }
            paintBand(p, l.reportFooter, y - l.margins.top(), row, extras, k);
            y += l.reportFooter.height + flowBand(l.reportFooter, row, extras).grown;
            break;
        }
    }
    if (page.footerFlows)
        paintPieces(p, l.pageFooter, page.footerPieces, page.footerTop, headRow, extras, nullptr, k);
    else
        paintBand(p, l.pageFooter, l.pageHeightMm() - page.footer, headRow, extras, k);
}

void Report::paintDocument(QPainter& p, const Page& page, int index, double k) const {
    const ReportLayout& l = layout_;
    static const ReportRow empty;
    const ReportRow& first = rows_.empty() ? empty : rows_.front();
    const auto extras = extrasFor(index);
    paintPageHeader(p, page, first, extras, k);
    if (page.headerOnly) return;
    // As paginate laid it out: under the page header as it grew.
    const double headerGrown = page.headerFlows ? page.header : flowBand(l.pageHeader, first, extrasFor(0)).grown;
    paintPieces(p, l.body, body_[static_cast<size_t>(page.body)], headerGrown, first, extras, &page, k);
    paintBand(p, l.pageFooter, l.pageHeightMm() - page.footer, first, extras, k);
}

void Report::paintPage(QPainter& p, int page, double k) const {
    if (page < 0 || page >= pageCount()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    if (layout_.kind == ReportLayout::List)
        paintList(p, pages_[static_cast<size_t>(page)], page, k);
    else
        paintDocument(p, pages_[static_cast<size_t>(page)], page, k);
    p.restore();
}

QImage Report::pageImage(int page, int zoomPercent) const {
    const double dpi = 96.0 * zoomPercent / 100.0;
    const double k = dpi / 25.4;
    QSizeF mm = layout_.pageSize.size(QPageSize::Millimeter);
    if (layout_.orientation == QPageLayout::Landscape) mm.transpose();
    QImage img(static_cast<int>(std::ceil(mm.width() * k)), static_cast<int>(std::ceil(mm.height() * k)), QImage::Format_RGB32);
    img.setDotsPerMeterX(static_cast<int>(dpi / 0.0254));
    img.setDotsPerMeterY(static_cast<int>(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, page, k);
    return img;
}

void Report::exportPdf(const QString& file) const {
    // Into the file made for it, never through a link; a name not made yet is made new.
    QFile out;
    const int made = createNewFile(file);
    if (made >= 0) ::close(made);
    if (!openMadeFile(out, file))
        throw ReportError(ReportError::CannotWrite, QStringLiteral("The PDF file could not be written: %1").arg(file));
    QPdfWriter writer(&out);
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("Vantrel"));
    writer.setTitle(title());
    writer.setPageLayout(QPageLayout(layout_.pageSize, layout_.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter p;
    if (!p.begin(&writer))
        throw ReportError(ReportError::CannotWrite, QStringLiteral("The PDF file could not be written: %1").arg(file));
    for (int i = 0; i < pageCount(); ++i) {
        if (i > 0) writer.newPage();
        paintPage(p, i, writer.resolution() / 25.4);
    }
    p.end();
    if (!out.flush() || out.error() != QFileDevice::NoError)
        throw ReportError(ReportError::CannotWrite, QStringLiteral("The PDF file could not be written: %1").arg(file));
}

void Report::givePaper(QPrinter& printer) const {
    // The whole paper is the page, as in the preview; the margins are the least the printer needs,
    // which it always takes (a layout of smaller ones it refuses whole). The orientation goes first,
    // for a platform that works out the margins for the orientation it has then; where it does not,
    // the printable area is turned when the pages are placed.
    printer.setFullPage(true);
    printer.setPageOrientation(layout_.orientation);
    printer.setPageSize(layout_.pageSize);
    printer.setPageMargins(printer.pageLayout().minimumMargins(), printer.pageLayout().units());
}

void Report::preparePrinter(QPrinter& printer) const {
    givePaper(printer);
    // One copy of every page, first page first, until the printer dialog says otherwise.
    printer.setCopyCount(1);
    printer.setPageOrder(QPrinter::FirstPageFirst);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setPageRanges(QPageRanges());
}

namespace {

double mmPerUnit(QPageLayout::Unit unit) {
    switch (unit) {
    case QPageLayout::Millimeter: return 1;
    case QPageLayout::Point: return 25.4 / 72;
    case QPageLayout::Inch: return 25.4;
    case QPageLayout::Pica: return 25.4 / 6;
    case QPageLayout::Didot: return 0.375972;
    case QPageLayout::Cicero: return 4.511658;
    }
    return 1;
}

QRectF printableArea(const QPrinter& printer) {
    const QPageLayout paper = printer.pageLayout();
    QMarginsF least = paper.minimumMargins() * mmPerUnit(paper.units());
    if (paper.orientation() == QPageLayout::Landscape && printer.outputFormat() == QPrinter::NativeFormat) {
        // A driver states its margins for the paper fed upright; some platforms hand them back
        // unturned for a landscape page. Asked for the same paper upright: margins that came back
        // the same were not turned, and are turned here as the service turns a landscape page
        // (a quarter anticlockwise: the upright sheet's bottom edge is the page's left).
        QPrinter upright(QPrinterInfo(printer), QPrinter::HighResolution);
        upright.setPageOrientation(QPageLayout::Portrait);
        upright.setPageSize(paper.pageSize());
        const QPageLayout sheet = upright.pageLayout();
        const QMarginsF asFed = sheet.minimumMargins() * mmPerUnit(sheet.units());
        constexpr double kSame = 0.01;
        const auto same = [&](const QMarginsF& a, const QMarginsF& b) {
            return std::abs(a.left() - b.left()) < kSame && std::abs(a.top() - b.top()) < kSame && std::abs(a.right() - b.right()) < kSame &&
                   std::abs(a.bottom() - b.bottom()) < kSame;
        };
        if (same(least, asFed)) least = QMarginsF(asFed.bottom(), asFed.left(), asFed.top(), asFed.right());
    }
    return paper.fullRect(QPageLayout::Millimeter).marginsRemoved(least);
}

// Whether the printer prints on both sides of its sheets, as set or by its own default.
bool twoSided(const QPrinter& printer) {
    if (printer.outputFormat() != QPrinter::NativeFormat) return false;
    const QPrinter::DuplexMode mode = printer.duplex() == QPrinter::DuplexAuto
                                          ? QPrinterInfo(printer).defaultDuplexMode()
                                          : printer.duplex();
    return mode == QPrinter::DuplexLongSide || mode == QPrinter::DuplexShortSide;
}

// A page of the print left blank.
constexpr int kBlankPage = -1;

} // namespace

QRectF Report::inkOf(const std::vector<int>& pages, const std::function<void()>& step) const {
    // Each page painted on a small picture of the paper, a quarter millimetre a dot: where it marks.
    constexpr int kDotsPerMm = 4;
    QSizeF mm = layout_.pageSize.size(QPageSize::Millimeter);
    if (layout_.orientation == QPageLayout::Landscape) mm.transpose();
    QImage img(static_cast<int>(std::ceil(mm.width() * kDotsPerMm)), static_cast<int>(std::ceil(mm.height() * kDotsPerMm)), QImage::Format_RGB32);
    img.setDotsPerMeterX(kDotsPerMm * 1000);
    img.setDotsPerMeterY(kDotsPerMm * 1000);
    int left = img.width(), top = img.height(), right = -1, bottom = -1;
    for (const int page : pages) {
        if (step) step();
        img.fill(Qt::white);
        QPainter p(&img);
        paintPage(p, page, kDotsPerMm);
        p.end();
        for (int y = 0; y < img.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                if ((line[x] & 0xffffff) == 0xffffff) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) return {};
    // A cell's room around what marks: the letters' own box reaches above and below their ink.
    return QRectF(double(left) / kDotsPerMm, double(top) / kDotsPerMm, double(right - left + 1) / kDotsPerMm,
                  double(bottom - top + 1) / kDotsPerMm)
        .adjusted(-kCellPad, -kCellPad, kCellPad, kCellPad);
}

Report::Placement Report::placementOn(const QPrinter& printer, const std::vector<int>& pages, const std::function<void()>& step) const {
    const QRectF printable = printableArea(printer);
    QSizeF own = layout_.pageSize.size(QPageSize::Millimeter);
    if (layout_.orientation == QPageLayout::Landscape) own.transpose();
    // What the page may mark: inside the layout's margins; a form laid out to the paper's edge
    // (a cheque) marks only where its texts and lines stand.
    constexpr double kSlack = 0.01;
    QRectF marks = QRectF(QPointF(0, 0), own).marginsRemoved(layout_.margins);
    if (printable.adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(marks)) return {};
    marks = inkOf(pages, step);
    if (marks.isEmpty() || printable.adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(marks)) return {};
    // Moved in as little as it takes, and made smaller only when it is larger than the printable area.
    Placement at;
    at.scale = std::min({1.0, printable.width() / marks.width(), printable.height() / marks.height()});
    const auto shift = [&](double from, double to, double low, double high) {
        return std::clamp(0.0, low - at.scale * from, std::max(low - at.scale * from, high - at.scale * to));
    };
    at.dx = shift(marks.left(), marks.right(), printable.left(), printable.right());
    at.dy = shift(marks.top(), marks.bottom(), printable.top(), printable.bottom());
    return at;
}

double Report::print(QPrinter& printer, int currentPage, const std::function<void()>& step) const {
    printer.setFullPage(true);
    std::vector<int> chosen;
    if (printer.printRange() == QPrinter::CurrentPage) {
        if (currentPage >= 0 && currentPage < pageCount()) chosen.push_back(currentPage);
    } else {
        const QPageRanges range = printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
        for (int i = 0; i < pageCount(); ++i)
            if (range.isEmpty() || range.contains(i + 1)) chosen.push_back(i);
    }
    if (chosen.empty())
        throw ReportError(ReportError::PrinterError, QStringLiteral("The report has no page in the range chosen."));
    // The dialog's last page first is the order the pages are painted in. A two-sided printer lays
    // each two pages painted on one sheet: there the sheets go last first, each page keeping its side
    // (a sheet of one page gets a blank back).
    if (printer.pageOrder() == QPrinter::LastPageFirst) {
        if (twoSided(printer)) {
            std::vector<int> sheets;
            for (size_t sheet = (chosen.size() + 1) / 2; sheet-- > 0;) {
                sheets.push_back(chosen[2 * sheet]);
                sheets.push_back(2 * sheet + 1 < chosen.size() ? chosen[2 * sheet + 1] : kBlankPage);
            }
            chosen = std::move(sheets);
        } else {
            std::reverse(chosen.begin(), chosen.end());
        }
    }
    // A printer that makes its copies itself is given one; else each copy is painted, page by page
    // or a whole copy after another as the collation says.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    const bool collate = printer.collateCopies();
    if (!printer.isValid())
        throw ReportError(ReportError::PrinterError, QStringLiteral("The printer could not be used."));
    const Placement at = placementOn(printer, chosen, step);
    QPainter p;
    if (!p.begin(&printer))
        throw ReportError(ReportError::PrinterError, QStringLiteral("The printer could not be used."));
    const double k = printer.resolution() / 25.4;
    bool first = true;
    for (int outer = 0; outer < (collate ? copies : static_cast<int>(chosen.size())); ++outer)
        for (int inner = 0; inner < (collate ? static_cast<int>(chosen.size()) : copies); ++inner) {
            if (step) step();
            if (!first) printer.newPage();
            first = false;
            p.save();
            p.translate(at.dx * k, at.dy * k);
            p.scale(at.scale, at.scale);
            paintPage(p, chosen[static_cast<size_t>(collate ? inner : outer)], k);
            p.restore();
        }
    if (!p.end()) throw ReportError(ReportError::PrinterError, QStringLiteral("The printer could not finish the print."));
    return at.scale;
}

} // namespace vantrel
