#pragma once
// Standard narrations: stock texts an entry screen offers for one kind of entry.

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
// A new narration (id 0) takes the next key; a kept one is rewritten in place, or written again
// under its key when it is gone. Returns the key.
qint64 saveNarration(Database& db, qint64 id, const QString& text, const QString& entry);
// Whether a narration was there to delete.
bool deleteNarration(Database& db, qint64 id);
// The narrations offered for one kind, by text.
QStringList narrationsFor(Database& db, const QString& entry);

} // namespace vantrel
