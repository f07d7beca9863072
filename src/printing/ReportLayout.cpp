/*
 * Turns the JSON text of a report file into a checked ReportLayout and works out the printable
 * area of its page. loadReportLayout opens the file and passes its bytes to parseReportLayout,
 * which reads the kind, the page, the shared font and bands, and last the part that belongs to a
 * list or a document. That order matters: bands inherit the layout's font, and the room checks
 * need the final page size and margins. Small helpers turn one JSON value each into a struct and
 * fall back to a default for a key that is absent or of the wrong type. What cannot be used ends
 * in bad(), whose exception keeps a half-read layout from reaching the caller.
 */
#include "printing/ReportLayout.h"

#include "platform/FileRights.h"
#include "platform/OwnFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vantrel {

namespace {

// Being noreturn, it can close an if/else chain or follow a check without a return after it. The
// two-argument arg() fills both places in one pass, so a "%2" inside a file name is printed as it
// stands.
[[noreturn]] void bad(const QString& name, const QString& what) {
    throw ReportError(ReportError::BadLayout, QStringLiteral("Unable to load report %1: %2").arg(name, what));
}

// Case does not matter, and any other text, the empty one of an absent key included, means left.
// Only a horizontal flag is returned; no vertical one is set here.
Qt::Alignment alignmentOf(const QString& text) {
    const QString a = text.toLower();
    if (a == QLatin1String("right")) return Qt::AlignRight;
    if (a == QLatin1String("center") || a == QLatin1String("centre")) return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

// Starts from a copy of the base and lets each key replace its own part, so fonts inherit piece by
// piece. With a base of size 9, {"bold": true} gives size 9 in bold and {"size": 12} keeps the
// base's weight. A value that is not an object gives the base unchanged.
FontStyle fontOf(const QJsonValue& v, const FontStyle& base) {
    FontStyle f = base;
    if (!v.isObject()) return f;
    const QJsonObject o = v.toObject();
    f.family = o.value(QLatin1String("family")).toString(f.family);
    f.size = o.value(QLatin1String("size")).toDouble(f.size);
    f.bold = o.value(QLatin1String("bold")).toBool(f.bold);
    f.italic = o.value(QLatin1String("italic")).toBool(f.italic);
    f.underline = o.value(QLatin1String("underline")).toBool(f.underline);
    return f;
}

LayoutColumn columnOf(const QJsonValue& v, const QString& name) {
    if (!v.isObject()) bad(name, QStringLiteral("a column is not an object"));
    const QJsonObject o = v.toObject();
    LayoutColumn c;
    c.field = o.value(QLatin1String("field")).toString();
    c.title = o.value(QLatin1String("title")).toString();
    c.width = o.value(QLatin1String("width")).toDouble(c.width);
    c.align = alignmentOf(o.value(QLatin1String("align")).toString());
    c.format = o.value(QLatin1String("format")).toString();
    c.blankZero = o.value(QLatin1String("blankZero")).toBool(false);
    c.hideWhenEmpty = o.value(QLatin1String("hideWhenEmpty")).toBool(false);
    // An absent width has already become the struct's 20, so this refuses only a width written as
    // zero or less.
    if (c.width <= 0) bad(name, QStringLiteral("column %1 has no width").arg(c.field));
    return c;
}

// An absent value or one that is not an array reads as an empty array, so the result is empty and
// not an error. Whether that will do is the caller's decision: a list refuses to go without
// columns.
std::vector<LayoutColumn> columnsOf(const QJsonValue& v, const QString& name) {
    std::vector<LayoutColumn> result;
    for (const QJsonValue& c : v.toArray()) result.push_back(columnOf(c, name));
    return result;
}

// An entry that is not a string becomes an empty string instead of being dropped, so later entries
// keep their positions. The folded texts rely on this, as they are matched to columns by position.
QStringList stringsOf(const QJsonValue& v) {
    QStringList out;
    for (const QJsonValue& s : v.toArray()) out << s.toString();
    return out;
}

// An item without a type is a text, but an unknown type is refused. The base font is the layout's
// own, which the item's "font" key changes only where it says so.
LayoutItem itemOf(const QJsonValue& v, const FontStyle& base, const QString& name) {
    if (!v.isObject()) bad(name, QStringLiteral("an item is not an object"));
    const QJsonObject o = v.toObject();
    LayoutItem it;
    const QString type = o.value(QLatin1String("type")).toString(QStringLiteral("text"));
    if (type == QLatin1String("text"))
        it.kind = LayoutItem::Text;
    else if (type == QLatin1String("line"))
        it.kind = LayoutItem::Line;
    else if (type == QLatin1String("box"))
        it.kind = LayoutItem::Box;
    else if (type == QLatin1String("memoTable"))
        it.kind = LayoutItem::MemoTable;
    else
        bad(name, QStringLiteral("unknown item type \"%1\"").arg(type));
    it.x = o.value(QLatin1String("x")).toDouble();
    it.y = o.value(QLatin1String("y")).toDouble();
    it.w = o.value(QLatin1String("w")).toDouble();
    it.h = o.value(QLatin1String("h")).toDouble();
    // The end point falls back to the start, so x and y must be read first. A line with x 10, y 20
    // and only x2 190 runs level from (10, 20) to (190, 20).
    it.x2 = o.value(QLatin1String("x2")).toDouble(it.x);
    it.y2 = o.value(QLatin1String("y2")).toDouble(it.y);
    it.text = o.value(QLatin1String("text")).toString();
    it.align = alignmentOf(o.value(QLatin1String("align")).toString());
    it.wrap = o.value(QLatin1String("wrap")).toBool(false);
    it.font = fontOf(o.value(QLatin1String("font")), base);
    it.pen = o.value(QLatin1String("pen")).toDouble(it.pen);
    it.lineHeight = o.value(QLatin1String("lineHeight")).toDouble(it.lineHeight);
    it.titles = o.value(QLatin1String("titles")).toBool(true);
    // These keys are read for a memo table only; on another kind of item they are ignored, and a
    // faulty column there raises no error.
    if (it.kind == LayoutItem::MemoTable) {
        it.columns = columnsOf(o.value(QLatin1String("columns")), name);
        it.bottom = o.value(QLatin1String("bottom")).toDouble();
        it.folded = stringsOf(o.value(QLatin1String("folded")));
    }
    return it;
}

// A band left out or null is valid and gives zero height with no items, so it takes no room in the
// checks on the page. Any other value that is not an object is refused.
LayoutBand bandOf(const QJsonValue& v, const FontStyle& base, const QString& name) {
    LayoutBand b;
    if (v.isUndefined() || v.isNull()) return b;
    if (!v.isObject()) bad(name, QStringLiteral("a band is not an object"));
    const QJsonObject o = v.toObject();
    b.height = o.value(QLatin1String("height")).toDouble();
    for (const QJsonValue& i : o.value(QLatin1String("items")).toArray()) b.items.push_back(itemOf(i, base, name));
    return b;
}

} // namespace

// The page size is kept upright and the sides are swapped here for landscape. A4 is 210 by 297 mm,
// so with margins of 10 the width is 190 in portrait and 277 in landscape.
double ReportLayout::pageWidthMm() const {
    const QSizeF s = pageSize.size(QPageSize::Millimeter);
    const double w = orientation == QPageLayout::Landscape ? s.height() : s.width();
    return w - margins.left() - margins.right();
}

// The counterpart of pageWidthMm with the sides the other way round: the same A4 page gives 277 in
// portrait and 190 in landscape. Large margins can make either result zero or negative, which the
// parser refuses.
double ReportLayout::pageHeightMm() const {
    const QSizeF s = pageSize.size(QPageSize::Millimeter);
    const double h = orientation == QPageLayout::Landscape ? s.width() : s.height();
    return h - margins.top() - margins.bottom();
}

ReportLayout parseReportLayout(const QByteArray& json, const QString& name) {
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    // Valid JSON with an array at its top is refused as well, since everything below is read by
    // key from an object.
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        bad(name, QStringLiteral("not a report layout (%1)").arg(err.errorString()));
    const QJsonObject o = doc.object();

    ReportLayout l;
    const QString kind = o.value(QLatin1String("kind")).toString();
    if (kind == QLatin1String("list"))
        l.kind = ReportLayout::List;
    else if (kind == QLatin1String("document"))
        l.kind = ReportLayout::Document;
    else
        bad(name, QStringLiteral("the kind must be \"list\" or \"document\""));

    // Without a "page" object all lookups below find nothing, which leaves A4, portrait and
    // margins of 10 mm.
    const QJsonObject page = o.value(QLatin1String("page")).toObject();
    // One of the two keys is enough to choose a custom size, and "size" is then not looked at. The
    // other key, if absent, reads as 0 and is refused just below.
    if (page.contains(QLatin1String("width")) || page.contains(QLatin1String("height"))) {
        const double w = page.value(QLatin1String("width")).toDouble();
        const double h = page.value(QLatin1String("height")).toDouble();
        if (w <= 0 || h <= 0) bad(name, QStringLiteral("the page size is not positive"));
        // ExactMatch keeps the measures as given; a looser policy could replace them with a
        // standard size close by.
        l.pageSize = QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    } else {
        const QString size = page.value(QLatin1String("size")).toString(QStringLiteral("A4")).toUpper();
        if (size == QLatin1String("A4")) l.pageSize = QPageSize(QPageSize::A4);
        else if (size == QLatin1String("A5")) l.pageSize = QPageSize(QPageSize::A5);
        else if (size == QLatin1String("LETTER")) l.pageSize = QPageSize(QPageSize::Letter);
        else if (size == QLatin1String("LEGAL")) l.pageSize = QPageSize(QPageSize::Legal);
        else bad(name, QStringLiteral("unknown page size \"%1\"").arg(size));
    }
    if (page.value(QLatin1String("orientation")).toString() == QLatin1String("landscape"))
        l.orientation = QPageLayout::Landscape;
    // The order is left, top, right, bottom. An array that does not have exactly four entries is
    // passed over and the default margins stay.
    const QJsonArray m = page.value(QLatin1String("margins")).toArray();
    if (m.size() == 4)
        l.margins = QMarginsF(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble());
    // Must come after size, orientation and margins, since it measures with all three. A5 is 148
    // mm wide, so side margins of 80 each leave 148 - 160 = -12 and the layout is refused.
    if (l.pageWidthMm() <= 0 || l.pageHeightMm() <= 0) bad(name, QStringLiteral("the margins leave no page"));

    l.title = o.value(QLatin1String("title")).toString();
    // Read before any band, because bandOf hands this font to the items as their base.
    l.font = fontOf(o.value(QLatin1String("font")), FontStyle{});
    l.pageHeader = bandOf(o.value(QLatin1String("pageHeader")), l.font, name);
    l.pageFooter = bandOf(o.value(QLatin1String("pageFooter")), l.font, name);
    l.reportFooter = bandOf(o.value(QLatin1String("reportFooter")), l.font, name);

    if (l.kind == ReportLayout::List) {
        l.columns = columnsOf(o.value(QLatin1String("columns")), name);
        if (l.columns.empty()) bad(name, QStringLiteral("a list needs columns"));
        l.rowHeight = o.value(QLatin1String("rowHeight")).toDouble(l.rowHeight);
        if (l.rowHeight <= 0) bad(name, QStringLiteral("the row height is not positive"));
        l.columnTitles = o.value(QLatin1String("columnTitles")).toBool(true);
        // Headings start from the layout's font with bold switched on. A "titleFont" of {"size":
        // 11} is therefore still bold, and only {"bold": false} takes that away.
        FontStyle bold = l.font;
        bold.bold = true;
        l.titleFont = fontOf(o.value(QLatin1String("titleFont")), bold);
        for (const QJsonValue& g : o.value(QLatin1String("groups")).toArray()) {
            const QJsonObject go = g.toObject();
            LayoutGroup grp;
            grp.field = go.value(QLatin1String("field")).toString();
            // A group entry that is not an object reads as an empty one, so it has no field and is
            // refused here too.
            if (grp.field.isEmpty()) bad(name, QStringLiteral("a group has no field"));
            grp.header = go.value(QLatin1String("header")).toString();
            grp.footer = go.value(QLatin1String("footer")).toString();
            grp.totals = stringsOf(go.value(QLatin1String("totals")));
            grp.newPage = go.value(QLatin1String("newPage")).toBool(false);
            grp.blankStandsAlone = go.value(QLatin1String("blankStandsAlone")).toBool(false);
            grp.totalsLeaveFirst = go.value(QLatin1String("totalsLeaveFirst")).toBool(false);
            l.groups.push_back(grp);
        }
        const QJsonValue totals = o.value(QLatin1String("totals"));
        if (totals.isObject()) {
            l.totals = stringsOf(totals.toObject().value(QLatin1String("fields")));
            l.totalsLabel = totals.toObject().value(QLatin1String("label")).toString(l.totalsLabel);
        }
        // Each page must have room for two rows beside its header, footer and column titles. On a
        // page 277 mm high with rows of 5, fixed parts of 267 just pass (267 + 10 = 277), while
        // 268 is refused. The report footer and the group lines are not counted.
        const double fixed = l.pageHeader.height + l.pageFooter.height + (l.columnTitles ? l.rowHeight : 0);
        if (fixed + 2 * l.rowHeight > l.pageHeightMm()) bad(name, QStringLiteral("the page has no room for lines"));
    } else {
        l.body = bandOf(o.value(QLatin1String("body")), l.font, name);
        const QJsonValue rows = o.value(QLatin1String("rows"));
        if (rows.isObject()) {
            const QJsonObject ro = rows.toObject();
            l.hasRows = true;
            l.rows.y = ro.value(QLatin1String("y")).toDouble();
            // Without a "bottom" the table may run to the end of the area inside the margins,
            // which is why the page is settled before this point.
            l.rows.bottom = ro.value(QLatin1String("bottom")).toDouble(l.pageHeightMm());
            l.rows.rowHeight = ro.value(QLatin1String("rowHeight")).toDouble(l.rows.rowHeight);
            l.rows.titles = ro.value(QLatin1String("titles")).toBool(true);
            l.rows.columns = columnsOf(ro.value(QLatin1String("columns")), name);
            // The table needs the height of two rows. With y 60 and rows of 5, a bottom of 70 is
            // accepted and 69 is refused.
            if (l.rows.rowHeight <= 0 || l.rows.bottom - l.rows.y < 2 * l.rows.rowHeight)
                bad(name, QStringLiteral("the rows table has no room"));
        }
    }
    return l;
}

// A blank path or one that is not a file is turned away before opening, with the FileNotFound
// number. A file that is there but cannot be opened gets BadLayout, the number that unusable
// contents get as well. Messages about the contents carry the bare file name, not the whole path.
ReportLayout loadReportLayout(const QString& path) {
    const QFileInfo fi(path);
    if (path.trimmed().isEmpty() || !fi.isFile()) throwUnreadable<ReportError>(path, ReportError::FileNotFound, QStringLiteral("Report file not found: %1").arg(path));
    QFile f;  // a pipe swapped in at the name is refused, never waited on
    if (!openToRead(f, path))
        throw ReportError(ReportError::BadLayout,
                          QStringLiteral("Unable to load report %1: %2").arg(fi.fileName(), f.errorString()));
    return parseReportLayout(f.readAll(), fi.fileName());
}

} // namespace vantrel
