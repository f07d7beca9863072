#pragma once
// What every entry screen's fields do, written once. A screen builds its fields, then gives each
// the behaviours its tables list:
//
//   txtDate = namedBox(this, "txtDate");                     dtpDate = datePicker(this, "dtpDate");
//   DateBox date;                                            // the common form, focus to the next box
//   date.rules = {.dayAlone = true, .keepTypedYear = true};  // the long form of the visit screens
//   date.next = cboSaleTypeName; date.weekday = lblDay; date.accepted = [this] { Lv1Load(); };
//   typedDateBox(txtDate, dtpDate, date);                    // key filter, select all, Enter completes
//
//   fieldColours({txtPatientName, txtAge});                  // white with the focus, pale without
//   selectAllOnFocus(txtPatientName);                        // typing replaces the whole text
//   cboGender = pickOnlyList(this, "cboGender", {"Male", "Female"});   // item 0 selected
//   cboRemarks = typedList(this, "cboRemarks");              // typed text replaces the shown text
//   pickText(cboDoctorName, storedName);                     // false when it is not an item
//   fillList(cboDoctorName, rows);                           // a refill keeps the entry shown
//   dropListOnFocus(cboDoctorName);                          // its list drops open on entry
//   amountBox(txtDiscount);                                  // 2.345 becomes 2.35 when the box is left
//   masterOnF3(cboDoctorName, "frmDoctor", "OPD", [this] { LoadAllDoctor(); });
//   emptyFields({txtPatientName, cboRemarks});               // a Clean empties only what it names
//
// Escape closing a screen and Enter moving along a fixed order are the screen's KeyPreview
// (ui/KeyPreview.h); the date box handles its own Enter, so it is left out of that order.

#include "common/Screens.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Dates.h"
#include "platform/RowPick.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace vantrel {

// ---- focus ----------------------------------------------------------------------------------------
inline const QColor kFieldFocusColour{255, 255, 255};
inline const QColor kFieldRestingColour{237, 243, 243};

// The field takes `focus` as its back colour while it has the focus and `resting` otherwise (from
// now on). Line boxes, combo boxes (either kind) and date pickers.
void fieldColours(QWidget* field, const QColor& focus = kFieldFocusColour, const QColor& resting = kFieldRestingColour);
void fieldColours(std::initializer_list<QWidget*> fields, const QColor& focus = kFieldFocusColour,
                  const QColor& resting = kFieldRestingColour);

// selectAllOnFocus(field) (common/SharedRoutinesWidgets.h): the whole text is selected each time
// the field takes the focus, so what is typed replaces it.

// The list drops open each time the combo takes the focus (not when the focus comes back from the
// list or with the window), `widthFactor` times as wide as the combo; the text of a combo that takes
// typing is selected, so the first key typed replaces it. While the list is open the arrow and page
// keys move in it, typing edits a typed combo's text as typed while the list highlights the first
// entry that begins with it, letter case ignored (a pick-only list searches by the letters), and
// every other key is the combo's: the list closes and the key reaches the combo and its screen as if
// no list had been open. So one Enter takes the entry highlighted, written as the list writes it,
// and moves on (a typed combo keeps its text when no entry begins with it, and when neither typing
// nor the arrows chose one); F3 opens the master, Escape does what the screen does with it, and an
// Alt key reaches the window's buttons.
void dropListOnFocus(QComboBox* list, double widthFactor = 1.0);
// True for a focus-out that leaves `field` (a box, a combo, or a combo's edit). A combo's list
// takes the keys as it drops and while it is open, and the combo then gets focus-outs although the
// user is still in it: those are not leaving, so a screen's leaving handlers (colour back, a value
// looked up from the box) act only when this says so.
bool leavesField(const QObject* field, const QEvent* event);

// The work leaving `field` does (a list filled from it, frames shown for it), however the desk
// leaves it: Tab, Shift+Tab, a click elsewhere, an access key, a button acting, and Enter, whose
// screen calls leaveField before it moves on. It runs once each time the field is left (Tab runs it
// before the next box is chosen, so a frame it shows is reached); its list dropping or a message box
// taking the keyboard is no leaving.
void onLeave(QWidget* field, std::function<void()> work);
// Runs the leaving work of `field` now (Enter), so that the leaving which follows does not repeat it.
void leaveField(QWidget* field);

// A figure worked out from another box (a rate from its package, a fee from its series, an age from a
// birth date): `work` fills `figure` when the desk leaves `source` showing other than it showed when
// the window last loaded or started an entry (shownAsLoaded) or `work` last ran, and when `figure`
// is still empty. Loading a document and moving through it change no figure.
void figureFrom(QWidget* source, QLineEdit* figure, std::function<void()> work);
// The same check now, for a key that leaves the source its own way (a key release in a picker).
void figureSourceLeft(QWidget* source);

// ---- lists ----------------------------------------------------------------------------------------
// A list whose text is always one of its items; `selected` is the item shown (-1 none).
QComboBox* pickOnlyList(QWidget* parent, const char* name, const QStringList& items = {}, int selected = 0);
// A list that also takes typed text: what is typed replaces the shown text (it is selected when
// the list takes the focus), it stays as typed, and nothing typed becomes an item.
QComboBox* typedList(QWidget* parent, const char* name, const QStringList& items = {});
// A typed list whose typed beginning completes to the first item, in list order, that starts with
// it (letter case ignored), the completed part selected; deleting never completes.
void completeFromList(QComboBox* typed);
// Shows `text`. A pick-only list takes only one of its items (letter case as in the list) and
// returns false, unchanged, for any other text; empty text shows no item. A typed list takes any text.
bool pickText(QComboBox* list, const QString& text);

// A row a list offers: the name it shows and the key of its row (none in a list of texts).
struct ListRow {
    QString name;
    QVariant key{};
};
enum class ListStart { First, None };
// The one way a list is filled or refilled, in the rows' order. What the list showed stays shown: the
// entry of the same key (under its name now), in a list of texts the same text, in a typed list the
// text as typed, and a name with no key among keyed rows (showPick), a keyed namesake aside. When a
// master this window opened for the list added a row (masterAddedRow), that row is shown. An entry the
// rows no longer hold when a master closes (deleted or renamed at another desk) stays shown by its
// name, without a key. A list filled the first time, a typed list left empty, and otherwise a list
// whose entry the rows no longer hold (another bank's cheque books) show `start`. Signals go out only when what the list shows changed.
void fillList(QComboBox* list, const std::vector<ListRow>& rows, ListStart start = ListStart::First);
void fillList(QComboBox* list, const QStringList& names, ListStart start = ListStart::First);
// Rows with a `name` and an `id`, as a list offers them.
template <class Rows>
std::vector<ListRow> keyedRows(const Rows& rows) {
    std::vector<ListRow> out;
    out.reserve(rows.size());
    for (const auto& r : rows) out.push_back({r.name, QVariant::fromValue(qint64(r.id))});
    return out;
}
// The row a keyed list shows: its entry's key and name while the text shown is that entry's; text
// typed over it, or an entry without a key, is a name with no pick (id 0), but the desk typing the
// name an entry without a key shows means the one row's entry spelt so.
RowPick shownPick(const QComboBox* list);
// Whether the desk typed the name the list shows (not chose it from the list) and several rows' entries
// are spelt just so: an older file's twins, which typing cannot tell apart.
bool typedTwins(const QComboBox* list);
// Shows a document's pick: the entry keyed by its id (under the row's name now); a pick the list no
// longer offers stays shown by its name with its own key (never a namesake's entry), so the save
// refuses it in words. Text with no id (a name a deleted row's link kept) is the entry of that name
// with no key, or added as one: never a keyed namesake's.
void showPick(QComboBox* list, const RowPick& pick);
// Whether the list shows, as showPick put it, an entry with no row (a name a deleted row's link kept):
// entered again unchanged it stays that name with no row, never a namesake's.
bool showsNoRow(const QComboBox* list);
// Shows the stored name of a loaded row; a name the list no longer offers is added to it, so that a
// modify does not silently drop it.
void selectOrAdd(QComboBox* list, const QString& text);

// ---- text -----------------------------------------------------------------------------------------
// Every word's first letter in capitals and its other letters small; blanks kept as they are.
// "  meena KUMARI" -> "  Meena Kumari".
QString properCase(const QString& text);

// A box that takes at most `characters` characters as a user counts them (an emoji is one), where
// the box's own limit would count UTF-16 units and cut an emoji in two. The one limit of every box:
// an edit that would pass it is refused whole, so a character is never cut.
void limitLength(QLineEdit* box, int characters);

// Empties the texts of line boxes and combo boxes (a pick-only list shows no item).
void emptyFields(std::initializer_list<QWidget*> fields);

// ---- amounts --------------------------------------------------------------------------------------
// An amount box: a typed amount with more than two decimals is rounded half away from zero to
// paise when Enter is pressed or the box is left, so the box shows what is saved ("2.345" becomes
// "2.35"; "250" stays "250"). Other text is left for the save's checks.
void amountBox(QLineEdit* box);

// ---- dates ----------------------------------------------------------------------------------------
struct DateBox {
    TypedDateRules rules{};              // the common form unless the screen takes the long one
    QWidget* next = nullptr;             // takes the focus after a good date
    QLabel* weekday = nullptr;           // shows "(Sat)" of the picker's date after a good date
    bool weekdayOnlyInYear = false;      // ... only when the date as completed lay within the year
    QString messageTitle{};              // title of "Date not valid!!!" (empty, or the program's title)
    std::function<void()> accepted{};    // runs after a good date (a list that follows the date)
    bool emptyMovesOn = false;           // Enter in an empty box goes to `next` without a check
    // A screen whose year rule changes with its own state (a previous year taken in) adjusts the
    // rules and the years here, just before each completion.
    std::function<void(TypedDateRules&, TypedDateContext&)> variant{};
};

// Makes `box` the typed face of `picker`: only the digits, "-", "." and "/" can be typed (Ctrl keys
// such as copy and paste work as in any box), the text is selected when the box takes the focus,
// and Enter (or leaving the box, or a button acting) completes the date by `options.rules` from the
// financial year (the login's years, else the picker's bounds): a good date goes into the picker,
// and the box then shows the picker's date as "dd-MM-yyyy" (the date it kept when it refused the
// typed one); anything else shows "Date not valid!!!" and keeps the focus.
void typedDateBox(QLineEdit* box, QDateEdit* picker, const DateBox& options = {});
// What Enter in such a box does, for a box set up by typedDateBox; false for "Date not valid!!!".
// Leaving the box takes a typed date the same way (the focus going where the desk sent it); a date
// the year cannot hold is refused there, not replaced by the picker's.
bool completeDateBox(QLineEdit* box);
// What the desk typed into `screen` and nothing has taken yet, taken as leaving its box takes it:
// typed dates, and a grid cell's edit. A date that is not one is refused in words with the focus in
// its box, and this returns false. Every button runs it before it acts (FaceButton::setBeforeActing,
// set by the application), so a save or a report's load uses what its boxes show.
bool takeWhatIsTyped(QWidget* screen);
// The picker's drop-down button alone, for a picker that stands hidden behind its typed box: a click
// opens the calendar within the picker's bounds; the day chosen goes into the picker and the box.
QToolButton* pickerDropButton(QDateEdit* picker, QLineEdit* box, QWidget* parent);
// The box with its drop-down button beside it, as one field of a layout.
QWidget* boxWithDropButton(QLineEdit* box, QToolButton* button);

// ---- masters --------------------------------------------------------------------------------------
// A master window that a document's "add new" opens: whatever row it holds (an entry loaded for
// editing), startNewEntry leaves it and readies the window for a new entry, so the save adds a row.
class NewEntryMaster {
public:
    virtual ~NewEntryMaster() = default;
    virtual void startNewEntry() = 0;
};
// What `window` shows now is what it loaded, or the new entry it started: every load and every start
// of a new entry ends with it (the one opener's readying included).
void shownAsLoaded(QWidget* window);
// The rows of `list` (an EditGrid or a list view) are the lines of its window's entry: what they
// hold is part of what the window shows.
void entryLines(QWidget* list);
// Whether `window` shows anything other than what it loaded or started with: a box, a list's entry,
// a date, a tick, a note, a line of its entry. Text that Enter wrote back (a date completed, a name
// put in capitals) is typing as much as text still in its box.
bool holdsTyping(const QWidget* window);
// A master's save added the row `key` (named `name`): when the master closes under the tag its
// opener wrote, the opener's list shows that row (fillList). A new entry forgets it.
void masterAddedRow(QWidget* master, const QVariant& key, const QString& name);
// The row `master` added under `tag`, the tag it closes with; an invalid key when it added none.
ListRow rowAddedFor(const QWidget* master, const QString& tag);
// Runs `refresh`, a loader of the opener's lists, as a closing master's refresh: `list`, the list the
// opener asked the master for, shows `added` when the loader fills it.
void refreshAfterMaster(const QObject* list, const ListRow& added, const std::function<void()>& refresh);

// Shows the master screen `master` (loading it when needed) on a new entry (a NewEntryMaster already
// open starts one, asking first, "Do You Want to Cancel Entry?", when it holds typing; No keeps
// the window as it stands), runs `preset` on it, then writes `tag`
// into its hidden txtEntryFocus. When that master closes still holding the tag, `refresh` runs once,
// provided `opener` still exists; a later openMaster of the same master takes the refresh over. The
// opener is the list the master is opened for: it shows the row the master added (fillList).
// Returns the master, or nullptr when no screen of that name is registered. Do not also listen
// under the same tag through MasterRefresh, or the list loads twice.
QWidget* openMaster(QWidget* opener, const QString& master, const QString& tag, std::function<void()> refresh = {},
                    std::function<void(QWidget*)> preset = {});
// The same for a master already shown and filled by its caller (an entry loaded for editing, or made
// ready for a new one); returns `master`, nullptr for none.
QWidget* openMaster(QWidget* opener, QWidget* master, const QString& tag, std::function<void()> refresh = {});
// An "add new" path's master: one that `wasOpen` already starts a new entry (asking first when its
// boxes hold typing; No keeps it as it stands); one just opened stands on a new entry already. False
// when the master was kept as it stands: nothing may then be preset or started on it.
bool readyNewEntry(QWidget* master, bool wasOpen);
// The master screen T, got through the screen registry and ready for a new entry; nullptr also when
// the desk chose to keep the master's own entry (it is shown, nothing else may be done to it).
// `preset` (a group chosen, a kind) is part of the new entry it starts.
template <class T>
T* masterForNew(const std::function<void(T*)>& preset = {}) {
    static_assert(std::is_base_of_v<NewEntryMaster, T>, "a window opened for a new row says how it starts one");
    const bool wasOpen = Screens::find<T>() != nullptr;
    T* master = Screens::get<T>();
    if (!master || !readyNewEntry(master, wasOpen)) return nullptr;
    if (preset) preset(master);
    shownAsLoaded(master);
    return master;
}
// The master screen T, got through the screen registry to load a saved row for editing (its own
// Load...ForEdit, which leaves whatever it held); nullptr when the gate refuses it.
template <class T>
T* masterForEdit() {
    static_assert(std::is_base_of_v<NewEntryMaster, T>, "a master window says how it starts a new row");
    return Screens::get<T>();
}
// openMaster of masterForNew<T>(); nullptr when that is.
template <class T>
QWidget* openMasterForNew(QWidget* opener, const QString& tag, std::function<void()> refresh = {}) {
    T* master = masterForNew<T>();
    return master ? openMaster(opener, master, tag, std::move(refresh)) : nullptr;
}
// F3 in `field` opens the master as openMaster does, with the field as the opener.
void masterOnF3(QWidget* field, const QString& master, const QString& tag, std::function<void()> refresh = {},
                std::function<void(QWidget*)> preset = {});

} // namespace vantrel
