#pragma once
// The default date of a new entry, by the company's choice in Options.OT15: "Show Max Date" (the
// latest date of any saved document), "Show Last Voucher Date" (the latest of the screen's own
// kinds), "Show Current Date"; either of the first two is today when nothing is saved.

#include "platform/Database.h"

#include <QDate>
#include <QStringList>

#include <optional>

namespace vantrel {

// nullopt for any other choice: the screen keeps the date it has. Read errors count as no choice.
std::optional<QDate> defaultEntryDate(Database& db, const QStringList& ownKinds, const QDate& today = QDate::currentDate());

} // namespace vantrel
