#pragma once
// Lays staged rows out by a report layout and paints the pages with QPainter: to the preview, to a
// printer and to PDF. A Report keeps the rows it was given, so what it shows does not change when
// the staging table does.

#include "printing/ReportLayout.h"

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class QPainter;
class QPrinter;

namespace vantrel {

class Database;

// One staged row: values by column name, names kept upper-case. The rows read together share one
// list of names, so a year's register holds little more than its values; the columns a print staged
// once for all its lines (its header) are shared by every row, never copied into each.
class ReportRow {
public:
    ReportRow() = default;
    ReportRow(std::shared_ptr<const QStringList> names, std::vector<QVariant> values,
              std::shared_ptr<const ReportRow> header = nullptr)
        : names_(std::move(names)), values_(std::move(values)), header_(std::move(header)) {}
    ReportRow(std::initializer_list<std::pair<QString, QVariant>> values) {
        for (const auto& [name, value] : values) insert(name, value);
    }
    const QVariant* find(const QString& name) const;   // null when the row has no such column
    QVariant value(const QString& name) const;         // invalid when the row has no such column
    void insert(const QString& name, const QVariant& value);

private:
    std::shared_ptr<const QStringList> names_;
    std::vector<QVariant> values_;
    std::shared_ptr<const ReportRow> header_;  // read where the row has no column of the name
};

// Text of a value in a layout format ("0", "0.00", "indian", "indian0", a date pattern such as
// "dd-MM-yyyy"; empty: the value as it stands).
QString formatReportValue(const QVariant& value, const QString& format, bool blankZero = false);

// Replaces {FIELD} and {FIELD:format} with the row's values; {Page}, {Pages} and {PrintDate} come
// from `extras`.
QString expandReportText(const QString& text, const ReportRow& row, const QHash<QString, QString>& extras = {});

// The staged rows of the register database's Printing table, in staged order, with the columns
// `wanted` names (upper-case); `step`, when given, is called now and then while they are read.
std::vector<ReportRow> readStaged(Database& registerDb, const QStringList& wanted, const std::function<void()>& step = {});

class Report {
public:
    // Opens a report file; throws ReportError when it is missing or unreadable.
    static Report open(const QString& path);

    const QString& path() const { return path_; }
    const ReportLayout& layout() const { return layout_; }
    // The document title of the report's PDF: the layout's title read from the first row, else the
    // file's name.
    QString title() const;

    // `step`, when given, is called now and then while the pages are laid out (a long list's wait:
    // what it throws gives the layout up).
    void setRows(std::vector<ReportRow> rows, const std::function<void()>& step = {});
    // The staged rows of the register database's Printing table, in staged order, with only the
    // columns the layout binds; `step` as for setRows, while they are read.
    std::vector<ReportRow> stagedRows(Database& registerDb, const std::function<void()>& step = {}) const;
    // Hands the report those rows.
    void readStagedRows(Database& registerDb);
    // The staged columns the layout binds (detail, group and total fields, templates), upper-case.
    QStringList boundColumns() const;
    const std::vector<ReportRow>& rows() const { return rows_; }

    int pageCount() const { return static_cast<int>(pages_.size()); }
    // Paints one page with its top-left paper corner at the painter's origin.
    void paintPage(QPainter& painter, int page, double pxPerMm) const;
    QImage pageImage(int page, int zoomPercent) const;

    // Writes every page to a PDF file made new for it (or made new now), never through a link;
    // throws ReportError when the file cannot be written.
    void exportPdf(const QString& file) const;
    // Prints on the given printer the copies and pages it is set to (by the printer dialog): every
    // page, a range, or `currentPage` (0-based), in the order it is set to; throws ReportError on a printer failure or when no
    // page of the report is in the range. What the pages mark is kept within the area the printer's
    // paper can be printed on: moved in, and made smaller only when larger than it. Returns the share
    // of its size the page printed at (1: as laid out).
    double print(QPrinter& printer, int currentPage = 0) const;
    // Sets the printer to the layout's paper and orientation, one copy of every page.
    void preparePrinter(QPrinter& printer) const;
    // Sets the printer to the layout's paper and orientation again, its copies and pages kept.
    void givePaper(QPrinter& printer) const;

private:
    struct Line {
        enum Kind { GroupHeader, Detail, GroupFooter, GrandTotal, ReportFooter } kind = Detail;
        int row = 0;         // row the line's texts are taken from
        int level = 0;       // group level of a group header or footer
        QHash<QString, double> sums;
        int height = 1;  // in row heights: a line whose texts wrap takes several
        int from = 0;    // a detail line taller than a page: its first text line printed here
    };
    struct Slice {           // a document's table row, or the lines of it a page has room for
        int row = 0;
        int from = 0;
        int count = -1;      // -1: to its last line
    };
    // An item of a band where it prints: moved down as far as the texts above it that needed more room
    // than their boxes now reach into it, and for a text or a table split between pages, the lines (rows) of it printed here.
    struct Piece {
        int item = 0;        // index in the band; -1: the document's table of rows
        double top = 0;      // mm from the band's top on its page
        int from = 0;
        int count = -1;      // -1: to its end
    };
    struct Page {
        std::vector<Line> lines;   // list
        std::vector<Slice> rows;   // document: the table rows it shows
        int body = 0;              // document: the page of the flowed body it shows
        // Document: a page of rows before the last one of its body page: a text of the body split
        // between pages prints with the last only, so that each of its words stands once.
        bool bodyRepeated = false;
        // The page header (list) and footer as high as their texts need; a document's page header
        // that goes on from page to page: how far the body moves down under its end.
        double header = 0, footer = 0;
        int row = 0;               // list: the row its page header and footer are read from
        // List: a page footer too tall for its page goes on under the lines (from `footerTop`, mm
        // under the top margin) and on to pages of its own (`footerOnly`, no lines on them).
        bool footerFlows = false, footerOnly = false;
        double footerTop = 0;
        std::vector<Piece> footerPieces;
        // List: the report footer's part on this page, when it is too tall for one page.
        bool endFlows = false;
        std::vector<Piece> endPieces;
        // A page header that leaves no line's room goes on from page to page (`headerOnly` pages,
        // nothing else on them) before the lines or the body; its part on this page.
        bool headerFlows = false, headerOnly = false;
        std::vector<Piece> headerPieces;

        // A page that carries nothing but a part of a page header going on from page to page.
        static Page headerPart(std::vector<Piece> pieces, int row) {
            Page page;
            page.row = row;
            page.headerFlows = page.headerOnly = true;
            page.headerPieces = std::move(pieces);
            return page;
        }
    };
    struct Flow {
        std::vector<std::vector<Piece>> pages;
        double grown = 0;    // mm the band is higher than its layout says
    };
    struct ItemRoom;
    struct FlowRoom {
        double firstBottom = 1e18;  // a band's items end above this on its first page ...
        double bottom = 1e18;       // ... and above this on each following page,
        double continueAt = 0;      // where they start on a following page
        bool firstFresh = true;     // the first page starts there too (a line taller than a page prints as it is)
    };

    // Where the printed pages go on the printer's paper: moved by dx, dy (mm), then made smaller.
    struct Placement {
        double scale = 1, dx = 0, dy = 0;
    };
    Placement placementOn(const QPrinter& printer, const std::vector<int>& pages) const;
    QRectF inkOf(const std::vector<int>& pages) const;  // mm, on the layout's paper
    void paginate();
    ItemRoom roomOf(const LayoutBand& band, int item, const ReportRow& row, const QHash<QString, QString>& extras) const;
    Flow flowBand(const LayoutBand& band, const ReportRow& row, const QHash<QString, QString>& extras, const FlowRoom& room) const;
    Flow flowBand(const LayoutBand& band, const ReportRow& row, const QHash<QString, QString>& extras) const;  // on an endless page
    void paintList(QPainter& p, const Page& page, int index, double k) const;
    void paintDocument(QPainter& p, const Page& page, int index, double k) const;
    void paintBand(QPainter& p, const LayoutBand& band, double top, const ReportRow& row,
                   const QHash<QString, QString>& extras, double k) const;
    // The page header as the page carries it: whole, or its part of one going on from page to page.
    void paintPageHeader(QPainter& p, const Page& page, const ReportRow& row, const QHash<QString, QString>& extras, double k) const;
    void paintPieces(QPainter& p, const LayoutBand& band, const std::vector<Piece>& pieces, double top, const ReportRow& row,
                     const QHash<QString, QString>& extras, const Page* page, double k) const;
    QHash<QString, QString> extrasFor(int page) const;
    double tableWidth() const;
    QStringList documentLine(int row) const;  // a document's table row as printed

    QString path_;
    ReportLayout layout_;
    std::vector<LayoutColumn> allColumns_;  // the layout's columns, before the empty ones are left out
    std::vector<ReportRow> rows_;
    std::vector<Page> pages_;
    std::vector<std::vector<Piece>> body_;  // document: the body's items, page by page
    int titleLines_ = 1;  // lines of the list's column headings
    std::function<void()> step_;  // while setRows lays the pages out
};

} // namespace vantrel
