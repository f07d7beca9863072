#pragma once
// Rights of a position per area, as kept in UserProfile. A position with no row for an area (and
// "SUPER USER", which has none) is unrestricted there. Screens call the two button checks when they
// load and when they load a saved document; their save, delete and print actions ask may() as well,
// so a hidden button is not the only guard.

#include "common/LoginUser.h"
#include "platform/Database.h"

#include <QString>
#include <optional>

class QWidget;

namespace vantrel {

// The right areas (UserProfile.Entry).
namespace RightArea {
inline const QString Sales = QStringLiteral("Sales");
inline const QString Purchase = QStringLiteral("Purchase");
inline const QString User = QStringLiteral("User");
inline const QString AccountVouchers = QStringLiteral("Account Vouchers");
inline const QString AccountReports = QStringLiteral("Account Reports");
inline const QString Customer = QStringLiteral("Customer");
inline const QString Items = QStringLiteral("Items");
inline const QString Discharge = QStringLiteral("Discharge");
} // namespace RightArea

inline const QString SuperUserPosition = QStringLiteral("SUPER USER");

// The first user's position, exactly as company creation writes it: no rows bind it, not even rows
// an older file keeps under that name in other letters.
inline bool isSuperUser(const QString& position) { return position == SuperUserPosition; }
// A position the roles screen does not take: that name in any letter case.
inline bool isReservedPositionName(const QString& name) { return name.compare(SuperUserPosition, Qt::CaseInsensitive) == 0; }

struct AreaRights {
    bool add = false;
    bool modify = false;
    bool del = false;
    bool view = false;
    bool print = false;
};

enum class RightAction { Add, Modify, Delete, Print, View };

// The first row of `position` (letter case ignored, matched as a whole name) in `area`;
// nullopt when there is none, which means unrestricted. Throws DbError when the query fails.
std::optional<AreaRights> positionRights(Database& db, const QString& area, const QString& position);

// Whether `position` may do `action` in `area`. Changing a saved document needs both the add and
// the modify right, as the buttons give it.
bool mayDo(Database& db, const QString& area, const QString& position, RightAction action);
// The same as a refusal in words ("You have no right to " + `what`) for every way to the action.
void requireRight(Database& db, const QString& area, const LoginUser& user, RightAction action, const QString& what);

// Whether `position` may see the books and reports (the Display menu and every other way to them):
// only an "Account Reports" row whose View1 is "N" withholds it.
bool mayDisplayReports(Database& db, const QString& position);

// A screen's buttons; any may be null when the screen has no such button.
struct RightButtons {
    QWidget* save = nullptr;
    QWidget* del = nullptr;
    QWidget* print = nullptr;
};

// Run when the screen loads: the save button shows only with the add right.
void GetUserPositionAdd(Database& db, const QString& area, const QString& position, const RightButtons& b);
// Run after a saved document is loaded: the save button becomes "&Update" with the modify right and
// is hidden without it (never shown again); delete and print show with their rights.
void GetUserPositionModify(Database& db, const QString& area, const QString& position, const RightButtons& b);

// Sets the caption of a push button of any kind (a face button's caption, else its "text" property).
void setButtonCaption(QWidget* button, const QString& caption);

} // namespace vantrel
