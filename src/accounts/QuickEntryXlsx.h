#pragma once
// A small reader for the first worksheet of an .xlsx workbook (libzip and the XML stream reader):
// cell values by row and column, shared and inline strings, numbers and booleans. Enough for the
// quick entry import; formulas give their cached value.

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

namespace vantrel {

class XlsxSheet {
public:
    // Row and column counted from 1 (A = 1). An empty cell gives an invalid QVariant.
    QVariant cell(int row, int column) const { return cells_.value(key(row, column)); }
    // The cell as text; a number without a fraction has no decimals.
    QString text(int row, int column) const;
    // A date cell (a serial day number) or a typed date text; invalid when neither.
    QDate date(int row, int column) const;
    void set(int row, int column, const QVariant& value) { cells_.insert(key(row, column), value); }

private:
    static qint64 key(int row, int column) { return static_cast<qint64>(row) * 100000 + column; }
    QHash<qint64, QVariant> cells_;
};

// Throws vantrel::Error when the file is missing or is not a workbook.
XlsxSheet readFirstXlsxSheet(const QString& path);

} // namespace vantrel
