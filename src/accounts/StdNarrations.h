#pragma once
// Standard narrations: stock texts an entry screen offers for one kind of entry.

#include "books/HeldRows.h"
#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace vantrel {

// The kinds a narration can be kept for, in the list's order.
const QStringList& narrationKinds();

struct NarrationRow {
    qint64 id = 0;
    QString text;
    QString entry;
};

std::vector<NarrationRow> listNarrations(Database& db);  // by text
// A new narration (id 0) takes the next key; a kept one is rewritten in place, only as it was loaded
// (books/HeldRows.h): one gone or saved again meanwhile is refused, never written again. Returns the key,
// and into `saved` the row as the screen now holds it.
qint64 saveNarration(Database& db, const HeldRow& row, const QString& text, const QString& entry, HeldRow* saved = nullptr);
// Whether a narration was there to delete; refused when its key holds another since it was loaded.
bool deleteNarration(Database& db, const HeldRow& row);
// The narrations offered for one kind, by text.
QStringList narrationsFor(Database& db, const QString& entry);

} // namespace vantrel
