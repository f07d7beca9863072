#pragma once
// The report files (.rpt) hold a JSON layout of our own; resources/Reports/README.md describes it.
// Every position and size is in millimetres from the top-left corner inside the page margins.

#include "platform/Errors.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <vector>

namespace vantrel {

// A report file that cannot be used: a number and a description for the error box.
class ReportError : public Error {
public:
    using Error::Error;

    static constexpr int FileNotFound = 53;
    static constexpr int BadLayout = 20520;
    static constexpr int CannotWrite = 75;
    static constexpr int PrinterError = 482;
};

struct FontStyle {
    QString family = QStringLiteral("DejaVu Sans");
    double size = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct LayoutColumn {
    QString field;                  // staged column, e.g. "N2"
    QString title;                  // heading (a template, so it may hold {T20})
    double width = 20;
    Qt::Alignment align = Qt::AlignLeft;
    QString format;                 // "", "0", "0.00", "indian", "indian0", or a date pattern
    bool blankZero = false;         // a zero amount prints as nothing
    bool hideWhenEmpty = false;     // left out when no row prints anything in it (a layout shared by
                                    // prints that fill different columns)
};

struct LayoutItem {
    enum Kind { Text, Line, Box, MemoTable } kind = Text;
    double x = 0, y = 0, w = 0, h = 0;  // Line: from (x, y) to (x2, y2)
    double x2 = 0, y2 = 0;
    QString text;                   // template: literal text with {FIELD} or {FIELD:format}
    Qt::Alignment align = Qt::AlignLeft;
    bool wrap = false;
    FontStyle font;
    double pen = 0.25;              // line width in mm
    std::vector<LayoutColumn> columns;  // MemoTable: memo fields whose lines stand side by side
    double lineHeight = 5;
    bool titles = true;
    double bottom = 0;              // MemoTable: the table ends here (0: no end) ...
    QStringList folded;             // ... and a table that would pass it prints these, one per column, on one line
};

struct LayoutBand {
    double height = 0;
    std::vector<LayoutItem> items;
};

struct LayoutGroup {
    QString field;
    QString header;                 // template printed across the width when the group starts
    QString footer;                 // label of the group's totals line
    QStringList totals;             // fields summed for the group
    bool newPage = false;
    bool blankStandsAlone = false;  // rows with an empty group value print with no heading and no totals line
    bool totalsLeaveFirst = false;  // the totals leave out the group's first row (a ledger's opening)
};

struct LayoutRows {                 // a document's table of staged rows (one row per item line)
    double y = 0;
    double bottom = 0;              // the table stops here; further rows go to a following page
    double rowHeight = 5;
    bool titles = true;
    std::vector<LayoutColumn> columns;
};

struct ReportLayout {
    enum Kind { Document, List } kind = List;
    QString title;                  // template of the PDF's document title, read from the first row
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};
    FontStyle font;

    LayoutBand pageHeader;          // every page
    LayoutBand pageFooter;          // every page, at the bottom
    LayoutBand reportFooter;        // after the last line of a list

    // List
    std::vector<LayoutColumn> columns;
    double rowHeight = 5;
    bool columnTitles = true;
    FontStyle titleFont;
    std::vector<LayoutGroup> groups;
    QStringList totals;
    QString totalsLabel = QStringLiteral("Total");

    // Document
    LayoutBand body;
    bool hasRows = false;
    LayoutRows rows;

    double pageWidthMm() const;     // inside the margins
    double pageHeightMm() const;
};

// Reads a report file; throws ReportError when it is missing or not a layout of ours.
ReportLayout loadReportLayout(const QString& path);
ReportLayout parseReportLayout(const QByteArray& json, const QString& nameForErrors);

} // namespace vantrel
