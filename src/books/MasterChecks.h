#pragma once
// What the account masters share: the fixed rows the code relies on, and name checks.

#include "common/Refused.h"
#include "platform/Database.h"

#include <QString>

namespace vantrel {

// The name the refusal had while it lived here; kept until every area says Refused.
using MasterRefused = Refused;

// Text columns hold at most this many characters (as a user counts them: visibleLength).
inline constexpr int kMaxNameLength = 255;

// Accounts and groups that postings, reports and the roll-over address by number.
bool isFixedAccount(qint64 accountId);
bool isFixedGroup(qint64 groupId);

// Refuses a name longer than a text column holds, counted in characters a user sees, naming the
// field in the message.
void checkLength(const QString& value, const QString& field, const QString& focus);

// Reads a typed amount: blank is 0; anything but a plain number (no grouping commas, no letters) is
// refused with "Enter Valid <field>", so "1,00,000.50" is never taken as 1, and an amount beyond the
// books' range (money::kMaxAmount either way) with "<field> is too large (999999999999.99 at most)".
double typedAmount(const QString& text, const QString& field, const QString& focus);
// Reads an amount by its leading number ("150abc" is 150, "abc" is 0), as the masters' boxes do;
// digits grouped by a comma, whose leading number would be another amount than the one typed, and
// an amount beyond the books' range are refused as typedAmount refuses them.
double leadingAmount(const QString& text, const QString& field, const QString& focus);

// The in-use check: refuses with `message` (title "Can't be Delete", critical icon) when `sql` with
// `params` finds a row.
void refuseWhenUsed(Database& db, const QString& sql, const Params& params, const QString& message,
                    const QString& focus = {});

} // namespace vantrel
