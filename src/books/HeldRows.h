#pragma once
// A save or delete acts only on the row its screen loaded. Ids are the highest plus one, so a deleted
// top id is given again; a row is therefore told apart by a stamp (column RowStamp) that every insert
// and every save of the row writes anew: the posting service on each Voucher row, the masters on
// theirs, and a trigger on any row inserted without one. A screen keeps the id and the stamp it read
// with the row (HeldRow); the save or delete compares them inside its own transaction, and a row
// deleted meanwhile, saved again at another desk, or whose id now holds another row, is refused in
// words (RowChangedElsewhere) with nothing written. A save hands back the row as it now holds it, so
// the same screen can save it again.
//
//   HeldRow held = heldFrom(rs, kVoucherRows);               // in the loader's own read
//   Transaction t(db);
//   held = restampHeld(db, kVoucherRows, held, RowUse::Save);  // refused when it is not the row read
//   db.exec("UPDATE ...");                                      // then the save's own writes
//   t.commit();

#include "common/Refused.h"
#include "platform/Database.h"

#include <QString>
#include <QVariant>

namespace vantrel {

inline const QString kRowStamp = QStringLiteral("RowStamp");

// A table whose rows are held: its name, its key column and the word a refusal calls a row of it.
struct StampedTable {
    QString table;
    QString key;
    QString noun;
};
inline const StampedTable kVoucherRows{QStringLiteral("Voucher"), QStringLiteral("VoucherID"), QStringLiteral("entry")};
inline const StampedTable kAccountRows{QStringLiteral("Account"), QStringLiteral("AccountID"), QStringLiteral("account")};

// The row a screen loaded, with the stamp read with it. A caller that loaded nothing (an import, a
// background job, a row inserted in the same transaction) says so with asItStands: only the row's
// being there is checked. A bare id never turns into a held row by itself.
struct HeldRow {
    HeldRow() = default;
    HeldRow(qint64 rowId, QVariant rowStamp) : id(rowId), stamp(std::move(rowStamp)), loaded(true) {}
    static HeldRow asItStands(qint64 rowId) {
        HeldRow h;
        h.id = rowId;
        return h;
    }
    qint64 id = 0;
    QVariant stamp;       // as read; null for a row written before rows were stamped
    bool loaded = false;  // false: no stamp was read with it
};

// The row a screen's hidden id box names: the held row when it is that one; an id the screen read no
// stamp for is taken as changed elsewhere; no id (0 or less) stays a plain id, which nothing finds.
HeldRow heldForBox(qint64 shownId, const HeldRow& held);

// The held row when it is the row of `id`; else `id` as it stands (a caller that loaded nothing).
inline HeldRow heldOr(qint64 id, const HeldRow& held) { return held.id == id ? held : HeldRow::asItStands(id); }

enum class RowUse { Save, Delete, Print };

class RowChangedElsewhere : public Refused {
public:
    RowChangedElsewhere(const QString& noun, RowUse use);
};

// A new stamp for a row being written.
qint64 newRowStamp();

// The held row of a loader's read: its key and stamp from the same row (the read must select both).
HeldRow heldFrom(const Recordset& rs, const StampedTable& t);
// The row as it stands now, read on its own; an id with no row gives a held row no save accepts.
HeldRow heldRow(Database& db, const StampedTable& t, qint64 id);

// Inside the save's transaction: refuses (RowChangedElsewhere) unless the row is there and, when a
// stamp was read with it, still carries it. A ProgramError outside a transaction.
void requireHeld(Database& db, const StampedTable& t, const HeldRow& held, RowUse use);
// False when the row is gone (a delete has nothing to delete, nothing to say); refuses as
// requireHeld when its id now holds another row or the row was saved again since it was read.
bool requireHeldUnlessGone(Database& db, const StampedTable& t, const HeldRow& held, RowUse use = RowUse::Delete);
// A print from a held screen or list: inside the caller's read (TempTablesWork), else a read of its
// own, refused as requireHeld ("Nothing was printed") when the row went or was saved again since it was
// read, so the stale copy is never printed. A screen that holds no saved row (id 0) prints what it
// shows, and nothing is checked.
void requirePrintable(Database& db, const StampedTable& t, const HeldRow& held);
// requireHeld, then a new stamp on the row: the row as its saver now holds it.
HeldRow restampHeld(Database& db, const StampedTable& t, const HeldRow& held, RowUse use = RowUse::Save);

// The trigger that stamps a row of `table` inserted without a stamp, and whether the file has it.
QString stampTriggerName(const QString& table);
QString stampTriggerSql(const QString& table);
bool hasStampTrigger(Database& db, const QString& table);

} // namespace vantrel
