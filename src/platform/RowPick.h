#pragma once
// What a document's field that points at a row holds, from the list it was picked in to the save:
// the row's id and the name it was picked under. The save takes the row by its id and refuses in
// words when that row went or no longer bears the name; only text the desk typed (no pick, id 0) is
// looked up by name, through the names rule. Twins of one name an older file left stay apart by id.

#include <QString>
#include <QtGlobal>

namespace vantrel {

struct RowPick {
    qint64 id = 0;
    QString name;
    bool picked() const { return id != 0; }
    friend bool operator==(const RowPick&, const RowPick&) = default;
};

} // namespace vantrel
