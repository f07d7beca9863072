#pragma once
// The open company's financial year: the first and last day every entry must fall between. Kept
// apart from the date pickers so that the books read it without the widget library.

#include "platform/Database.h"

#include <QDate>
#include <optional>

namespace vantrel {

struct YearBounds {
    QDate start;
    QDate end;
};

// The FinancialYear row's first and last day (the last row when there are several); nullopt
// without a row. Throws DbError when the table cannot be read.
std::optional<YearBounds> financialYearBounds(Database& db);

} // namespace vantrel
