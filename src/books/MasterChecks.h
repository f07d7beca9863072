#pragma once
// What the account masters share: the fixed rows the code relies on, and name checks.

#include "common/Refused.h"
#include "platform/Database.h"
#include "platform/Names.h"
#include "platform/RowPick.h"

#include <QString>
#include <optional>
#include <vector>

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

// What a typed figure is: an amount of money, taken to the paisa as its box shows it, or a rate
// (a percentage, an interest or depreciation rate) kept with every decimal typed.
enum class Figure { Money, Rate };

// The one reading of a typed amount or rate, in every box and grid cell of the program that takes
// one: the text's leading number (Val: "150abc" is 150, blank or "abc" is 0, "५००" 500). Text that
// would so be read as another figure than the one its digits write, because the number stops before
// some of them ("1,500" would be 1, "1,00,000.50" 1, "Rs 50" 0, "1.2.3" 1.2, "5½" 5) or runs
// figures apart together ("1500 300" would be 1500300), is refused with "Enter Valid <field>"; a figure beyond the books' range (money::kMaxAmount either way) with
// "<field> is too large (999999999999.99 at most)". The refusal names `focus` as its box.
double typedAmount(const QString& text, const QString& field, const QString& focus, Figure figure = Figure::Money);

// The one reading of a typed whole number (a slip, voucher or registration number): Val's leading
// number toward zero, text read as another figure refused as typedAmount refuses it, and a number
// beyond kMaxWhole either way with "<field> is too large (999999999999999 at most)".
qint64 typedWhole(const QString& text, const QString& field, const QString& focus);

// The number a typed text begins with where the text is kept as well (a receipt or registration
// number: "R-12" numbers 0, "2025/7" 2025): Val's leading number toward zero; only a number beyond
// kMaxWhole either way is refused, in typedWhole's words.
qint64 leadingWhole(const QString& text, const QString& field, const QString& focus);

// A master's own in-use check: `sql` takes the row's key as its one parameter, and a row found means
// in use; `message` is shown with the title "Can't be Delete".
struct InUseCheck {
    QString sql;
    QString message;
};

// The in-use check: refuses with `message` (title "Can't be Delete", critical icon) when `sql` with
// `params` finds a row.
void refuseWhenUsed(Database& db, const QString& sql, const Params& params, const QString& message,
                    const QString& focus = {});

// The duplicate check of every master's save, for a new row (`ownKey` 0) and a saved one (its own
// key): a save that keeps the row's stored name letter for letter passes, even beside a twin an older
// file holds ("Ravi Kumar" and "RAVI KUMAR"); any other name that another row has by the rule
// (platform/Names.h) refuses the save with `message` (the master's own words), icon `icon`, focus
// on `focus`. A rename of its own letter case or blanks passes while no other row has the name.
void refuseTwin(Database& db, const NameLookup& where, const QString& name, qint64 ownKey, const QString& message,
                const QString& focus, Refused::Icon icon = Refused::Information);

// The refusal of a name that names several rows (twins by letter case or blanks, none the only one
// spelt as given): "\"Ravi\" matches 2 accounts; type the name as it is spelt". `what` is the
// rows' kind in the plural ("accounts", "doctors", "series").
QString severalNamedText(const QString& name, std::size_t count, const QString& what);

// The one row `name` names (platform/Names.h: spelt as given, else the one row by the rule); none
// when no row has it. Several are refused in severalNamedText's words, naming `focus`: a look-up
// never takes the first of several.
std::optional<NamedRow> namedRow(Database& db, const NameLookup& where, const QString& name, const QString& what,
                                 const QString& focus = {});

// What rows a field points at, in the words of its refusals: one ("ward") and several ("wards").
struct RowKind {
    QString one;
    QString many;
};
inline RowKind accountRows() { return {QStringLiteral("account"), QStringLiteral("accounts")}; }

// A row a document's field picked that another desk deleted or renamed since: refused in words that
// name it, nothing written ("The ward "General" was deleted or renamed at another desk. Nothing was
// saved: choose the ward again.").
class PickChangedElsewhere : public Refused {
public:
    PickChangedElsewhere(const RowKind& kind, const QString& pickedAs, const QString& focus);
};

// The row a document's field means. A pick (an id) is that row of `where` while it bears the name
// it was picked under by the rule; gone or renamed since, PickChangedElsewhere, never another row of
// the name. Text the desk typed (no pick) is the one row of that name (namedRow: several refused in
// words). None for blank text or a name no row bears.
std::optional<NamedRow> pickedRow(Database& db, const NameLookup& where, const RowPick& pick, const RowKind& kind,
                                  const QString& focus);

// A reopened document's line as it was saved (the id and the name it stored) still means its row
// while that row is there, though the master renamed it since: the desk changed nothing. Returns that
// pick under the row's name now; any other pick as it is, for pickedRow to check.
RowPick keptPick(Database& db, const NameLookup& where, const RowPick& pick, const std::vector<RowPick>& saved);

// A reopened document's field whose row was deleted since, its link released (`saved`: no id, the
// name it stored), left by the desk as it was loaded (that name letter for letter, no pick): the
// field keeps that name and no row, never a namesake made since, nor "not found".
bool keptReleased(const RowPick& pick, const RowPick& saved);

} // namespace vantrel
