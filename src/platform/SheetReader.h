#pragma once
// Reads the first worksheet of a workbook the user picked: .xlsx through libzip and the XML reader,
// .xls through FreeXL. Only what an import needs: each cell's text, whether it is a number, whether
// it holds a formula. A file that is not a workbook throws SheetError.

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
    void set(int row, int column, SheetCell cell);

private:
    std::map<int, std::map<int, SheetCell>> rows_;
};

Sheet readFirstSheet(const QString& path);

} // namespace vantrel
