/*
 * Reads, saves and deletes account groups, and carries a group's name and place in the tree to the
 * copies kept on accounts, sub-groups and ledger lines. Adding and updating both pass through
 * resolveParent, which turns the picked parent into the id, name and DC to be stored. Each change
 * runs in one transaction, with its checks ahead of its writes and the commit last; a refusal
 * leaves as a MasterRefused before the commit. Updating and deleting also need the row as the
 * caller loaded it, and updating hands back a fresh hold for the next save.
 */
#include "accounts/AccountGroups.h"

#include "accounts/AccountMaster.h"
#include "books/CopiedNames.h"
#include "books/MasterChecks.h"
#include "books/RowLinks.h"
#include "common/SharedRoutines.h"
#include "platform/SearchPatterns.h"
#include "platform/Settings.h"

#include <QSet>

namespace vantrel {

namespace {
// The table, its key column and the word for a row, as the held-row checks in updateGroup and
// deleteGroup need them.
const StampedTable kGroupRows{QStringLiteral("AccountsGroup"), QStringLiteral("AccountsGroupID"), QStringLiteral("group")};
} // namespace

namespace {

const QString kGroupNameBox = QStringLiteral("txtAccountsGroupName");
const QString kGroupTaken = QStringLiteral("Group Already Exits");

// Two flags are stored as words: PrimaryGroup counts as set only for "Y", and OT1 only for
// "Annexure", so "Detailed" or any other text reads as false.
GroupRow readGroupRow(Recordset& rs) {
    GroupRow g;
    g.groupId = rs.integer(QStringLiteral("AccountsGroupID"));
    g.name = rs.text(QStringLiteral("AccountsGroupName"));
    g.primary = rs.text(QStringLiteral("PrimaryGroup")) == QLatin1String("Y");
    g.underGroupId = rs.integer(QStringLiteral("UnderGroupID"));
    g.underGroup = rs.text(QStringLiteral("UnderGroup"));
    g.dc = rs.text(QStringLiteral("DC"));
    g.tag = rs.text(QStringLiteral("Tag"));
    g.annexure = rs.text(QStringLiteral("OT1")) == QLatin1String("Annexure");
    return g;
}

// The defaults are what a group without a parent stores: id 0, the name "N.A." and DC "D".
struct Parent {
    qint64 id = 0;
    QString name = kNoParent;
    QString dc = QStringLiteral("D");
};

// Checks the name first, then settles the parent. The primary flag wins over the pick: a primary
// group gets the defaults even when a parent was also chosen.
Parent resolveParent(Database& db, const GroupEntry& e) {
    if (e.name.isEmpty()) throw MasterRefused(QStringLiteral("Fill Up Group Name"), {}, Refused::Information, kGroupNameBox);
    checkLength(e.name, QStringLiteral("Group Name"), kGroupNameBox);
    Parent p;
    if (e.primary || (!e.underGroup.picked() && e.underGroup.name == kNoParent)) return p;
    const std::optional<NamedRow> found = pickedRow(db, groupNames(), e.underGroup, groupRows(), QStringLiteral("cboUnderGroup"));
    if (!found) throw MasterRefused(QStringLiteral("Select Valid Under Group"), {}, Refused::Information, QStringLiteral("cboUnderGroup"));
    p.id = found->key;
    p.name = found->name;
    // A sub-group takes its DC from its parent, so one placed under a "C" group is stored as "C".
    p.dc = db.scalar(QStringLiteral("SELECT DC FROM AccountsGroup WHERE AccountsGroupID = ?"), {p.id}).toString();
    return p;
}

} // namespace

QString groupDeleteWord() { return Settings::get(QStringLiteral("Accounts/GroupDeleteWord"), QStringLiteral("dg")).toString(); }

std::vector<GroupRow> listGroups(Database& db) {
    std::vector<GroupRow> out;
    Recordset rs = db.query(QStringLiteral("SELECT * FROM AccountsGroup ORDER BY AccountsGroupName COLLATE NOCASE"));
    while (rs.next()) out.push_back(readGroupRow(rs));
    return out;
}

std::vector<GroupChoice> groupChoices(Database& db) {
    std::vector<GroupChoice> out;
    // The id breaks ties, so groups with the same name keep a steady order in the list.
    Recordset rs = db.query(QStringLiteral("SELECT AccountsGroupID, AccountsGroupName FROM AccountsGroup"
                                           " ORDER BY AccountsGroupName COLLATE NOCASE, AccountsGroupID"));
    while (rs.next()) out.push_back({rs.integer(0), rs.text(1)});
    return out;
}

std::optional<GroupRow> loadGroup(Database& db, qint64 groupId) {
    Recordset rs = db.query(QStringLiteral("SELECT * FROM AccountsGroup WHERE AccountsGroupID = ?"), {groupId});
    if (!rs.next()) return std::nullopt;
    return readGroupRow(rs);
}

qint64 addGroup(Database& db, const GroupEntry& e) {
    // The parent is read under the save's hold: one deleted at another desk a moment before is not written.
    Transaction tx(db);
    const Parent p = resolveParent(db, e);
    // The 0 stands where updateGroup passes the group's own id, as a new group has no row yet.
    refuseTwin(db, groupNames(), e.name, 0, kGroupTaken, kGroupNameBox);
    const qint64 id = db.nextNumber(QStringLiteral("AccountsGroup"), QStringLiteral("AccountsGroupID"));
    // Tag is written as "Y" whatever the entry holds, and updateGroup leaves the column alone, so
    // a group tagged "N" keeps the mark that checkGroupDeletable refuses.
    db.exec(QStringLiteral("INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, PrimaryGroup, UnderGroupID, UnderGroup,"
                           " DC, Tag, OT1) VALUES (?, ?, ?, ?, ?, ?, 'Y', ?)"),
            {id, e.name, e.primary ? "Y" : "N", p.id, p.name, p.dc, e.annexure ? "Annexure" : "Detailed"});
    tx.commit();
    return id;
}

HeldRow updateGroup(Database& db, const HeldRow& group, const GroupEntry& e) {
    const qint64 groupId = group.id;
    // The parent and the walk up from it are read under the save's hold: a move made at another desk
    // a moment before (the parent put under this group) is seen, so two desks never close a loop.
    Transaction tx(db);
    const Parent p = resolveParent(db, e);
    if (groupId <= 0) throw MasterRefused(QStringLiteral("Select Group First"), {}, Refused::Information, kGroupNameBox);
    // Walking up from the new parent must never come back to this group.
    QSet<qint64> seen;
    // With group 5 under group 3, moving 3 under 5 starts at 5, steps up to 3 and is refused;
    // choosing the group itself is refused on the first step. The seen set ends the walk if the
    // stored parents above already form a loop that does not include this group.
    for (qint64 up = p.id; up != 0 && !seen.contains(up);) {
        if (up == groupId)
            throw MasterRefused(QStringLiteral("A Group can not be placed under itself or its own Sub Group"), {},
                                Refused::Information, QStringLiteral("cboUnderGroup"));
        seen.insert(up);
        up = db.scalar(QStringLiteral("SELECT UnderGroupID FROM AccountsGroup WHERE AccountsGroupID = ?"), {up}).toLongLong();
    }
    // Comes before the first write, so a row that no longer matches what was loaded is refused
    // untouched.
    requireHeld(db, kGroupRows, group, RowUse::Save);
    refuseTwin(db, groupNames(), e.name, groupId, kGroupTaken, kGroupNameBox);
    const Params values{e.name, e.primary ? "Y" : "N", p.id, p.name, p.dc, e.annexure ? "Annexure" : "Detailed", groupId};
    db.exec(QStringLiteral("UPDATE AccountsGroup SET AccountsGroupName = ?, PrimaryGroup = ?, UnderGroupID = ?, UnderGroup = ?,"
                           " DC = ?, OT1 = ? WHERE AccountsGroupID = ?"),
            values);
    // Taken after the row's own update, so the caller gets the group as just saved. The statements
    // that follow do not write this row again.
    const HeldRow held = restampHeld(db, kGroupRows, group);
    db.exec(QStringLiteral("UPDATE Account SET AccountsGroupName = ? WHERE AccountsGroupID = ?"), {e.name, groupId});
    // Direct sub-groups take the new name by key. The group's own row is left out, since its
    // UnderGroup was set above.
    db.exec(QStringLiteral("UPDATE AccountsGroup SET UnderGroup = ? WHERE UnderGroupID = ? AND AccountsGroupID <> ?"),
            {e.name, groupId, groupId});
    db.exec(QStringLiteral("UPDATE Account SET UnderGroupName = ? WHERE UnderGroupID = ?"), {e.name, groupId});
    keepGroupOnLines(db, groupId, e.name);
    // Given only the id, this can see a new parent only once the row above is written, so it must
    // follow that update. The result goes to the group's accounts and then to its ledger lines.
    const GroupHead head = groupHead(db, groupId);
    db.exec(QStringLiteral("UPDATE Account SET UnderGroupID = ?, UnderGroupName = ? WHERE AccountsGroupID = ?"),
            {head.id, head.name, groupId});
    // Books roll the lines up by their own copy of the head: a moved group's lines follow it.
    keepHeadOnLines(db, groupId, head.id, head.name);
    tx.commit();
    return held;
}

// An id with no row passes the tag test but still meets the fixed-group and usage checks. The
// pre-defined refusal comes first, so a fixed group that is also in use gets that message.
void checkGroupDeletable(Database& db, qint64 groupId) {
    const std::optional<GroupRow> g = loadGroup(db, groupId);
    if ((g && g->tag == QLatin1String("N")) || isFixedGroup(groupId))
        throw MasterRefused(QStringLiteral("This is pre-defined master and you can not delete if"), QStringLiteral("Can Not Delete"),
                            Refused::Critical);
    refuseWhenUsed(db, QStringLiteral("SELECT 1 FROM Account WHERE AccountsGroupID = ? LIMIT 1"), {groupId},
                   QStringLiteral("This Group has been use in Account Can't be Deleted"), kGroupNameBox);
    // A group stored as its own parent does not count as its own sub-group, so that alone never
    // blocks the deletion.
    refuseWhenUsed(db, QStringLiteral("SELECT 1 FROM AccountsGroup WHERE UnderGroupID = ? AND AccountsGroupID <> ? LIMIT 1"),
                   {groupId, groupId}, QStringLiteral("This Group has been use in Sub Group Can't be Deleted"), kGroupNameBox);
}

bool deleteGroup(Database& db, const HeldRow& group) {
    const qint64 groupId = group.id;
    Transaction tx(db);
    // A group already gone is answered with false and nothing is written.
    if (!requireHeldUnlessGone(db, kGroupRows, group)) return false;
    // Run here inside the transaction, even if the caller has already asked, so the answer belongs
    // to the same hold as the delete.
    checkGroupDeletable(db, groupId);
    // The lines filed under the group when they were saved let go of it: a group given its id later
    // is not theirs.
    releaseLinks(db, QStringLiteral("AccountsGroup"), groupId);
    db.exec(QStringLiteral("DELETE FROM AccountsGroup WHERE AccountsGroupID = ?"), {groupId});
    tx.commit();
    return true;
}

} // namespace vantrel
