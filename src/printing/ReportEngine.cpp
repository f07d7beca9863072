#include "printing/ReportEngine.h"

#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "platform/OwnFiles.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <unistd.h>

namespace vantrel {

namespace {

// Millimetres kept clear inside each side of a cell or a text box: two texts side by side never touch.
constexpr double kCellPad = 1.0;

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
        static QImage device = [] {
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

TextMeasure& measure() {
    static TextMeasure m;
    return m;
}

// Greedy wrap at blanks; a word wider than the line is broken between characters, so every
// character of it is still shown.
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
        for (const QChar c : word) {
            if (!line.isEmpty() && !fits(line + c)) {
                out << line;
                line.clear();
            }
            line += c;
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

// Height in mm of a table: its title row when it has one, then every row as high as its lines.
double tableHeight(double lineHeight, const std::vector<LayoutColumn>& columns, bool titles, const FontStyle& font,
                   const std::vector<QStringList>& cells, const ReportRow& titleRow) {
    int lines = titles ? titleLines(columns, font, titleRow) : 0;
    for (const QStringList& line : cells) lines += rowLines(columns, font, line);
    return lines * lineHeight;
}

// A table of columns at (x, y): an optional title row, then one row per entry of `cells`, each as
// high as its cell with the most lines.
void drawTable(QPainter& p, double x, double y, double lineHeight, const std::vector<LayoutColumn>& columns,
               bool titles, const FontStyle& font, const std::vector<QStringList>& cells,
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
    for (const QStringList& line : cells) {
        double cx = x;
        int height = 1;
        for (size_t i = 0; i < columns.size(); ++i) {
            const QString text = i < static_cast<size_t>(line.size()) ? line.at(static_cast<int>(i)) : QString();
            const CellFit fit = fitCell(font, text, columns[i].width - 2 * kCellPad);
            if (!text.isEmpty()) drawFitted(p, QRectF(cx + kCellPad, cy, columns[i].width - 2 * kCellPad, lineHeight), font, fit, columns[i].align, lineHeight, k);
            height = std::max(height, static_cast<int>(fit.lines.size()));
            cx += columns[i].width;
        }
        cy += lineHeight * height;
    }
}

QString totalText(const LayoutColumn& c, double sum) {
    return formatReportValue(roundHalfAway(sum, 2), c.format.isEmpty() ? QStringLiteral("0.00") : c.format);
}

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
    const double d = isNumber(value) ? value.toDouble() : Val(value.toString());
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
    static const QRegularExpression field(QStringLiteral("\\{([A-Za-z][A-Za-z0-9]*)(?::([^}]*))?\\}"));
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
    if (!names_) return nullptr;
    const qsizetype i = names_->indexOf(name);
    return i < 0 ? nullptr : &values_[static_cast<size_t>(i)];
}

QVariant ReportRow::value(const QString& name) const {
    const QVariant* v = find(name);
    return v ? *v : QVariant();
}

void ReportRow::insert(const QString& name, const QVariant& value) {
    const QString key = name.toUpper();
    if (const QVariant* v = find(key)) {
        values_[static_cast<size_t>(v - values_.data())] = value;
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

void Report::setRows(std::vector<ReportRow> rows) {
    rows_ = std::move(rows);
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

void Report::readStagedRows(Database& registerDb) {
    // Only the staged columns the layout shows are read; a name it binds that the table lacks stays
    // unbound, as before. Names reach the SQL only from the table's own column list.
    const QStringList bound = boundColumns();
    QStringList names;
    for (const QString& c : registerDb.columns(QStringLiteral("Printing")))
        if (bound.contains(c.toUpper())) names << c;
    std::vector<ReportRow> rows;
    if (names.isEmpty()) {
        const qint64 n = registerDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toLongLong();
        rows.resize(static_cast<size_t>(n));
        setRows(std::move(rows));
        return;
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
        rows.emplace_back(shared, std::move(values));
    }
    setRows(std::move(rows));
}

void Report::paginate() {
    pages_.clear();
    const ReportLayout& l = layout_;
    const int n = static_cast<int>(rows_.size());
    if (l.kind == ReportLayout::Document) {
        if (!l.hasRows || n == 0) {
            pages_.push_back(Page{{}, 0, n});
            return;
        }
        // Each line is as high as its wrapped texts: a page takes the lines whose heights fit above
        // the table's bottom, and a line that does not fit starts the next page.
        const double titles = l.rows.titles ? l.rows.rowHeight * titleLines(l.rows.columns, l.font, rows_.front()) : 0;
        const double room = l.rows.bottom - l.rows.y - titles;
        Page page{{}, 0, 0};
        double used = 0;
        for (int r = 0; r < n; ++r) {
            const double h = l.rows.rowHeight * rowLines(l.rows.columns, l.font, documentLine(r));
            if (page.rowCount > 0 && used + h > room + 1e-9) {
                pages_.push_back(page);
                page = Page{{}, r, 0};
                used = 0;
            }
            ++page.rowCount;
            used += h;
        }
        pages_.push_back(page);
        return;
    }

    // List: the sequence of lines first, then the lines onto pages.
    struct Entry {
        Line line;
        bool breakBefore = false;
    };
    std::vector<Entry> entries;
    const int groups = static_cast<int>(l.groups.size());
    std::vector<QHash<QString, double>> groupSums(static_cast<size_t>(groups));
    QHash<QString, double> grand;
    auto emitFooters = [&](int downTo, int lastRow) {
        for (int g = groups - 1; g >= downTo; --g) {
            const LayoutGroup& grp = l.groups[static_cast<size_t>(g)];
            const bool alone = grp.blankStandsAlone && rows_[static_cast<size_t>(lastRow)].value(grp.field.toUpper()).toString().isEmpty();
            if (!alone && (!grp.footer.isEmpty() || !grp.totals.isEmpty()))
                entries.push_back({Line{Line::GroupFooter, lastRow, g, groupSums[static_cast<size_t>(g)]}, false});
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
        for (int g = 0; g < groups; ++g)
            for (const auto& [f, upper] : groupTotals[static_cast<size_t>(g)])
                groupSums[static_cast<size_t>(g)][f] += row.value(upper).toDouble();
        for (const auto& [f, upper] : grandTotals) grand[f] += row.value(upper).toDouble();
    }
    if (n > 0) emitFooters(0, n - 1);
    if (n > 0 && !l.totals.isEmpty()) entries.push_back({Line{Line::GrandTotal, n - 1, 0, grand}, false});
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
        else if (e.line.kind == Line::GroupFooter || e.line.kind == Line::GrandTotal)
            for (const LayoutColumn& c : l.columns)
                if (e.line.sums.contains(c.field))
                    e.line.height = std::max(e.line.height, cellLines(boldOf(l.font), totalText(c, e.line.sums.value(c.field)), c.width - 2 * kCellPad));
    }
    const double room = l.pageHeightMm() - l.pageHeader.height - l.pageFooter.height - (l.columnTitles ? l.rowHeight * titleLines_ : 0);
    pages_.push_back(Page{});
    double used = 0;
    for (const Entry& e : entries) {
        const double h = e.line.kind == Line::ReportFooter ? l.reportFooter.height : l.rowHeight * e.line.height;
        const bool full = used + h > room + 1e-9;
        if (!pages_.back().lines.empty() && (e.breakBefore || full)) {
            pages_.push_back(Page{});
            used = 0;
        }
        pages_.back().lines.push_back(e.line);
        used += h;
    }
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

void Report::paintBand(QPainter& p, const LayoutBand& band, double top, const ReportRow& row,
                       const QHash<QString, QString>& extras, double k) const {
    const double ox = layout_.margins.left();
    const double oy = layout_.margins.top() + top;
    for (const LayoutItem& it : band.items) {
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
            const double line = it.font.size * 0.3528 * 1.25;
            const double h = it.h > 0 ? it.h : it.font.size * 0.3528 * 1.5;
            const double w = it.w > 0 ? it.w : layout_.pageWidthMm() - it.x;
            // A wrapped text starts at the top of its box; lines that need more room run on below it.
            // Inset like a column's cell, so that two boxes side by side never run their texts together.
            drawCell(p, QRectF(ox + it.x + kCellPad, oy + it.y, std::max(kCellPad, w - 2 * kCellPad), it.wrap ? line : h), it.font,
                     expandReportText(it.text, row, extras), it.align, line, k);
            break;
        }
        case LayoutItem::Line:
            p.drawLine(QPointF((ox + it.x) * k, (oy + it.y) * k), QPointF((ox + it.x2) * k, (oy + it.y2) * k));
            break;
        case LayoutItem::Box:
            p.drawRect(QRectF((ox + it.x) * k, (oy + it.y) * k, it.w * k, it.h * k));
            break;
        case LayoutItem::MemoTable: {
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
            // A table that would pass its bottom prints its folded line instead (the charges summed),
            // so that it never runs over what stands below it.
            if (it.bottom > it.y && !it.folded.isEmpty() &&
                tableHeight(it.lineHeight, it.columns, it.titles, it.font, cells, row) > it.bottom - it.y + 1e-9) {
                QStringList line;
                for (const QString& t : it.folded) line << expandReportText(t, row, extras);
                cells = {line};
            }
            drawTable(p, ox + it.x, oy + it.y, it.lineHeight, it.columns, it.titles, it.font, cells, row, k);
            break;
        }
        }
    }
}

void Report::paintList(QPainter& p, const Page& page, int index, double k) const {
    const ReportLayout& l = layout_;
    static const ReportRow empty;
    const ReportRow& headRow = page.lines.empty() ? (rows_.empty() ? empty : rows_.front())
                                                  : rows_.empty() ? empty : rows_[static_cast<size_t>(page.lines.front().row)];
    const auto extras = extrasFor(index);
    paintBand(p, l.pageHeader, 0, headRow, extras, k);
    const double x0 = l.margins.left();
    double y = l.margins.top() + l.pageHeader.height;
    const double tableWidth = this->tableWidth();
    const FontStyle bold = boldOf(l.font);
    QPen thin(Qt::black);
    thin.setWidthF(std::max(0.5, 0.2 * k));

    if (l.columnTitles) {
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
        bool labelDone = false;
        for (const auto& c : l.columns) {
            const QRectF cell(x + kCellPad, y, c.width - 2 * kCellPad, l.rowHeight);
            if (sums.contains(c.field))
                drawCell(p, cell, bold, totalText(c, sums.value(c.field)), c.align, l.rowHeight, k);
            else if (!labelDone) {
                drawCell(p, QRectF(x + kCellPad, y, tableWidth, l.rowHeight), bold, expandReportText(label, row), Qt::AlignLeft, l.rowHeight, k);
                labelDone = true;
            }
            x += c.width;
        }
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
                drawCell(p, QRectF(x + kCellPad, y, c.width - 2 * kCellPad, l.rowHeight), l.font,
                         formatReportValue(row.value(c.field.toUpper()), c.format, c.blankZero), c.align, l.rowHeight, k);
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
            paintBand(p, l.reportFooter, y - l.margins.top(), row, extras, k);
            y += l.reportFooter.height;
            break;
        }
    }
    paintBand(p, l.pageFooter, l.pageHeightMm() - l.pageFooter.height, headRow, extras, k);
}

void Report::paintDocument(QPainter& p, const Page& page, int index, double k) const {
    const ReportLayout& l = layout_;
    static const ReportRow empty;
    const ReportRow& first = rows_.empty() ? empty : rows_.front();
    const auto extras = extrasFor(index);
    paintBand(p, l.pageHeader, 0, first, extras, k);
    paintBand(p, l.body, 0, first, extras, k);
    if (l.hasRows) {
        std::vector<QStringList> cells;
        for (int r = page.firstRow; r < page.firstRow + page.rowCount; ++r) cells.push_back(documentLine(r));
        QPen thin(Qt::black);
        thin.setWidthF(std::max(0.5, 0.2 * k));
        p.setPen(thin);
        drawTable(p, l.margins.left(), l.margins.top() + l.rows.y, l.rows.rowHeight, l.rows.columns, l.rows.titles,
                  l.font, cells, first, k);
    }
    paintBand(p, l.pageFooter, l.pageHeightMm() - l.pageFooter.height, first, extras, k);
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

void Report::preparePrinter(QPrinter& printer) const {
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(layout_.pageSize, layout_.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

void Report::print(QPrinter& printer) const {
    printer.setCopyCount(1);
    printer.setFullPage(true);
    QPainter p;
    if (!printer.isValid() || !p.begin(&printer))
        throw ReportError(ReportError::PrinterError, QStringLiteral("The printer could not be used."));
    for (int i = 0; i < pageCount(); ++i) {
        if (i > 0) printer.newPage();
        paintPage(p, i, printer.resolution() / 25.4);
    }
    p.end();
}

} // namespace vantrel
