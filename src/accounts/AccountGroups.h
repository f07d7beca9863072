#pragma once
// The group tree (AccountsGroup). The parent's name is kept in the column UnderGroup, the one the
// template and the schema upgrade write; accounts and ledger lines keep their copy in UnderGroupName.
// A change is one in-place update; renames and moves reach accounts, ledger lines and sub-groups by
// key (AccountsGroupID / UnderGroupID), never by the old name.

#include "books/HeldRows.h"
#include "platform/Database.h"
#include "platform/RowPick.h"

#include <QString>
#include <optional>
#include <vector>

namespace vantrel {

inline const QString kNoParent = QStringLiteral("N.A.");

struct GroupEntry {
    QString name;
    bool primary = false;
    RowPick underGroup{0, kNoParent};  // a group of groupChoices() as picked, by id; "N.A." (no id) for none
    bool annexure = false;
    QString tag;  // the loaded group's tag
};

struct GroupRow {
    qint64 groupId = 0;
    QString name;
    bool primary = false;
    qint64 underGroupId = 0;
    QString underGroup;
    QString dc;
    QString tag;
    bool annexure = false;
};

std::vector<GroupRow> listGroups(Database& db);  // by name
// A group as a list offers it: its id and its name.
struct GroupChoice {
    qint64 id = 0;
    QString name;
};
std::vector<GroupChoice> groupChoices(Database& db);  // by name; an older file's twins each by its id
std::optional<GroupRow> loadGroup(Database& db, qint64 groupId);

// Refusals are MasterRefused with the window's texts.
qint64 addGroup(Database& db, const GroupEntry& entry);
// Rewrites the group in place, only as it was loaded (books/HeldRows.h): a group deleted or saved
// again meanwhile is refused, never written again under its identifier.
// Returns the group as the screen now holds it.
HeldRow updateGroup(Database& db, const HeldRow& group, const GroupEntry& entry);
// Pre-defined ("N" or fixed) and used (accounts or sub-groups) groups are refused.
void checkGroupDeletable(Database& db, qint64 groupId);
// Whether there was a group to delete; refused when its id holds another since it was loaded.
bool deleteGroup(Database& db, const HeldRow& group);

// The word a user types before a group is deleted (a setting).
QString groupDeleteWord();

} // namespace vantrel
