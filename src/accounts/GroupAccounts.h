#pragma once
// Accounts of a set of groups and of every group below them, as the desk's pick lists offer them.

#include "platform/Database.h"

#include <QString>

#include <initializer_list>
#include <optional>
#include <vector>

namespace vantrel {

// Groups the program itself looks accounts up in.
inline constexpr qint64 kSundryDebtorsGroup = 16;
inline constexpr qint64 kSundryCreditorsGroup = 17;
inline constexpr qint64 kDoctorsGroup = 55;

struct GroupAccount {
    qint64 id = 0;
    QString name;
    QString mobile;
};

// The accounts of `groups` and their whole subtrees, ordered by name.
std::vector<GroupAccount> accountsUnderGroups(Database& db, std::initializer_list<qint64> groups);

// The account of that subtree whose name equals `name` (letter case aside); nullopt when none does.
std::optional<GroupAccount> findAccountUnderGroups(Database& db, std::initializer_list<qint64> groups, const QString& name);

} // namespace vantrel
