#pragma once
// The diary: one note per calendar day of the open company.

#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <optional>

namespace vantrel {

// The note of `day`; empty text when the day has none.
QString diaryNote(Database& db, const QDate& day);
// What the diary shows when it opens on `day`: the latest note dated on or before it; nullopt when
// there is none (the box then keeps its text).
std::optional<QString> latestDiaryNote(Database& db, const QDate& day);
// Writes the day's note in one transaction, leaving exactly one row for that day. `asRead` is the
// day's note as the window read it (diaryNote): when the day's note differs from it by then (another
// desk saved the day meanwhile), the save is refused in words and nothing is written. Without it the
// note is written whatever the day holds (a caller that read nothing).
void saveDiaryNote(Database& db, const QDate& day, const QString& text, const std::optional<QString>& asRead = std::nullopt);

// "Always show this at Startup": the Options row's OT40, "Y" or "N".
bool diaryShownAtStartup(Database& db);
void setDiaryShownAtStartup(Database& db, bool shown);

} // namespace vantrel
