#pragma once
// Reads the first worksheet of a workbook the user picked: .xlsx through libzip and the XML reader,
// .xls through FreeXL. Only what an import needs: each cell's text, whether it is a number, whether
// it holds a formula. A file that is not a workbook throws SheetError, and so does one beyond what an
// import reads: a part that unpacks past kMaxSheetPartBytes, more than kMaxSheetCells cells, or a
// cell past the last row or column a workbook can have. Nothing is allocated for a size a file
// merely declares.

#include "platform/Errors.h"

#include <QDate>
#include <QString>

#include <map>
#include <vector>

namespace vantrel {

class SheetError : public Error {
public:
    using Error::Error;
};

inline constexpr qint64 kMaxSheetPartBytes = 32 << 20;
inline constexpr int kMaxSheetCells = 500'000;
inline constexpr int kMaxSheetRows = 1'048'576;
inline constexpr int kMaxSheetColumns = 16'384;

struct SheetCell {
    QString text;
    bool number = false;
    bool formula = false;
};

// Row and column numbers count from 0 (row 0 is the sheet's row 1, column 0 is A).
class Sheet {
public:
    const SheetCell* cell(int row, int column) const;
    QString text(int row, int column) const;
    // A date cell (a serial day number) or a typed date text; invalid when neither.
    QDate date(int row, int column) const;
    int lastRow() const;  // -1 for an empty sheet
    // The first row from `row` on that holds a cell, or -1: imports walk the used rows only, so a
    // lone far-away cell costs one step, not one per empty row before it.
    int nextUsedRow(int row) const;
    int cellCount() const { return cells_; }
    void set(int row, int column, SheetCell cell);

private:
    std::map<int, std::map<int, SheetCell>> rows_;
    int cells_ = 0;
};

Sheet readFirstSheet(const QString& path);

} // namespace vantrel
