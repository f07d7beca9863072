/*
 * Reads, writes and deletes positions as groups of UserProfile rows, one row per area. Loading
 * goes by PositionID, while updating and deleting remove rows by name, after checking a held
 * position against its stamp. Each change checks the user before its transaction starts, and a
 * save can hand back the number and stamp it wrote, for the caller's next change. Rights are kept
 * as "Y" or "N", and loading takes only an exact "Y" as granted.
 */
#include "users/Positions.h"

#include "common/Refused.h"
#include "common/SharedRoutines.h"
#include "platform/Names.h"
#include "platform/SearchPatterns.h"

namespace vantrel {

const std::array<QString, 8>& rightAreas() {
    static const std::array<QString, 8> areas{RightArea::Sales,    RightArea::Purchase,       RightArea::User,
                                              RightArea::AccountVouchers, RightArea::AccountReports,
                                              RightArea::Customer, RightArea::Items,          RightArea::Discharge};
    return areas;
}

std::vector<PositionListItem> listPositions(Database& db, const QString& prefix) {
    const LikeCondition like = prefixCondition(QStringLiteral("Position1"), prefix);
    const NameCondition superUser = sameNameCondition(QStringLiteral("Position1"), SuperUserPosition);
    // The statement's placeholders are filled in order, so the values of the NOT condition must
    // come before the prefix.
    Params params = superUser.params;
    params.push_back(like.param);
    Recordset rs = db.query(QStringLiteral("SELECT PositionID, Position1 FROM UserProfile WHERE NOT (%1) AND %2"
                                           " GROUP BY PositionID, Position1 ORDER BY Position1 COLLATE NOCASE, PositionID")
                                .arg(superUser.sql, like.sql),
                            params);
    std::vector<PositionListItem> out;
    while (rs.next()) out.push_back({rs.integer(QStringLiteral("PositionID")), rs.text(QStringLiteral("Position1"))});
    return out;
}

qint64 nextPositionId(Database& db) {
    return db.nextNumber(QStringLiteral("UserProfile"), QStringLiteral("PositionID"));
}

namespace {
// A position is the rows of one number; every save writes one stamp on them all.
const StampedTable kPositionRows{QStringLiteral("UserProfile"), QStringLiteral("PositionID"), QStringLiteral("position")};
} // namespace

bool loadPosition(Database& db, qint64 positionId, PositionRights& out) {
    Recordset rs = db.query(QStringLiteral("SELECT * FROM UserProfile WHERE PositionID = ? ORDER BY rowid"), {positionId});
    bool any = false;
    // Cleared even when the number has no rows, so what the caller had in `out` does not survive a
    // false return.
    out = PositionRights{};
    while (rs.next()) {
        if (!any) out.held = heldFrom(rs, kPositionRows);
        any = true;
        // The last row read settles number and name. After position 7 is renamed from "Clerk" to
        // "Cashier", the old rows still carry 7; the new ones, inserted later and so read later by
        // rowid, give the name "Cashier" and replace the Clerk rights in `areas`, area by area.
        out.positionId = rs.integer(QStringLiteral("PositionID"));
        out.name = rs.text(QStringLiteral("Position1"));
        const QString area = rs.text(QStringLiteral("Entry"));
        AreaRights r;
        r.add = rs.text(QStringLiteral("ADD1")) == QLatin1String("Y");
        r.modify = rs.text(QStringLiteral("Modify1")) == QLatin1String("Y");
        r.del = rs.text(QStringLiteral("Delete1")) == QLatin1String("Y");
        r.view = rs.text(QStringLiteral("View1")) == QLatin1String("Y");
        r.print = rs.text(QStringLiteral("Print1")) == QLatin1String("Y");
        out.areas.insert(area, r);
    }
    return any;
}

namespace {

QString flag(bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); }

void writeRows(Database& db, qint64 id, const QString& name, const QHash<QString, AreaRights>& areas, qint64 stamp) {
    for (const QString& area : rightAreas()) {
        // An area missing from `areas` still gets its row, from a default AreaRights; a key that
        // is not in rightAreas is not written.
        const AreaRights r = areas.value(area);
        // This area stores `view` alone: other rights passed for it are dropped, and their columns
        // are left out of the insert.
        if (area == RightArea::AccountReports) {
            db.exec(QStringLiteral("INSERT INTO UserProfile (PositionID, Position1, Entry, View1, RowStamp) VALUES (?, ?, ?, ?, ?)"),
                    {id, name, area, flag(r.view), stamp});
        } else {
            db.exec(QStringLiteral("INSERT INTO UserProfile (PositionID, Position1, Entry, ADD1, Modify1, Delete1, View1, Print1, RowStamp)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {id, name, area, flag(r.add), flag(r.modify), flag(r.del), flag(r.view), flag(r.print), stamp});
        }
    }
}

} // namespace

bool mayKeepPositions(const LoginUser& by) { return by.position == SuperUserPosition; }

namespace {

void requireKeeper(const LoginUser& by) {
    if (!mayKeepPositions(by)) throw Refused(QStringLiteral("You are not Allowed"));
}

void requireName(const QString& name) {
    if (name.isEmpty()) throw Refused(QStringLiteral("Enter Position Name"), {}, Refused::Information, QStringLiteral("txtPositionName"));
    // Rows under the first user's position would never be listed, yet bind whoever holds it.
    if (isReservedPositionName(name))
        throw Refused(QStringLiteral("SUPER USER is the position of the first user, Enter another Position Name"), {}, Refused::Information,
                      QStringLiteral("txtPositionName"));
}

// The name is bound and compared whole, by the name rule: pattern characters in it are plain letters.
int deleteByName(Database& db, const QString& name) {
    const NameCondition same = sameNameCondition(QStringLiteral("Position1"), name);
    return db.exec(QStringLiteral("DELETE FROM UserProfile WHERE ") + same.sql, same.params);
}

} // namespace

qint64 addPosition(Database& db, const LoginUser& by, const QString& name, const QHash<QString, AreaRights>& areas, HeldRow* saved) {
    requireKeeper(by);
    requireName(name);
    Transaction t(db);
    const qint64 id = nextPositionId(db);
    const qint64 stamp = newRowStamp();
    writeRows(db, id, name, areas, stamp);
    t.commit();
    // Filled only after the commit, so a save that throws leaves the caller's held row as it was.
    if (saved) *saved = HeldRow(id, stamp);
    return id;
}

void updatePosition(Database& db, const LoginUser& by, const HeldRow& position, const QString& name, const QHash<QString, AreaRights>& areas,
                    HeldRow* saved) {
    requireKeeper(by);
    requireName(name);
    Transaction t(db);
    // Numbers are the highest plus one: a deleted position's number may hold another by now. A screen
    // that loaded none writes under number 0, as it always has.
    const HeldRow held = position.id > 0 ? restampHeld(db, kPositionRows, position) : HeldRow(position.id, newRowStamp());
    // Must follow the stamp check above, which needs the held rows still in place. It also removes
    // rows of this name under other numbers, so the name ends up with just the one set written
    // next.
    deleteByName(db, name);
    writeRows(db, held.id, name, areas, held.stamp.toLongLong());
    t.commit();
    if (saved) *saved = held;
}

int deletePosition(Database& db, const LoginUser& by, const HeldRow& position, const QString& name) {
    requireKeeper(by);
    Transaction t(db);
    // Number 0 skips the check and deletes by name alone. For a held position already gone, the
    // return leaves without a commit, and rows that another position may have under the name stay.
    if (position.id > 0 && !requireHeldUnlessGone(db, kPositionRows, position)) return 0;
    const int n = deleteByName(db, name);
    t.commit();
    return n;
}

QStringList allPositionNames(Database& db) {
    // Names that are one by the name rule are one position to the rights check: offered once.
    const NameCondition folded = foldedName(QStringLiteral("Position1"));
    // MIN picks one spelling to stand for the group. "SUPER USER" is not filtered out here, unlike
    // in listPositions.
    Recordset rs = db.query(QStringLiteral("SELECT MIN(Position1) AS Position1 FROM UserProfile GROUP BY %1 ORDER BY 1 COLLATE NOCASE").arg(folded.sql),
                            folded.params);
    QStringList out;
    while (rs.next()) out << rs.text(QStringLiteral("Position1"));
    return out;
}

} // namespace vantrel
