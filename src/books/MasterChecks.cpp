/*
 * Turns what a desk typed or picked into a figure or a row, or throws a refusal that carries the
 * message and the box to focus. Figures pass through Val after a test that no digits would be lost
 * or run together. Names go through the look-ups of platform/Names.h, and picks are checked
 * against the row's present name. For a reopened document, keptReleased and keptPick are to be
 * asked before pickedRow, which knows nothing of what was saved earlier.
 */
#include "books/MasterChecks.h"

#include <algorithm>

#include "platform/Money.h"
#include "platform/Numbers.h"
#include "platform/TextLength.h"

namespace vantrel {

bool isFixedAccount(qint64 accountId) {
    for (qint64 id : {1, 7, 14, 18, 42, 990, 991})
        if (id == accountId) return true;
    return false;
}

bool isFixedGroup(qint64 groupId) {
    for (qint64 id : {4, 11, 12, 16, 17, 20, 22, 23, 24, 25, 26, 27, 28, 50, 55, 56})
        if (id == groupId) return true;
    return false;
}

void checkLength(const QString& value, const QString& field, const QString& focus) {
    // Exactly 255 characters pass; 256 are refused.
    if (visibleLength(value) > kMaxNameLength)
        throw MasterRefused(QStringLiteral("%1 is too long (%2 characters at most)").arg(field).arg(kMaxNameLength), {},
                            Refused::Information, focus);
}

namespace {

// Text that Val would read as another figure than its digits write.
void refuseMisread(const QString& text, const QString& field, const QString& focus) {
    if (valLeavesDigits(text) || valJoinsDigits(text))
        throw MasterRefused(QStringLiteral("Enter Valid %1").arg(field), {}, Refused::Information, focus);
}

MasterRefused tooLarge(const QString& field, const QString& most, const QString& focus) {
    return MasterRefused(QStringLiteral("%1 is too large (%2 at most)").arg(field, most), {}, Refused::Information, focus);
}

} // namespace

double typedAmount(const QString& text, const QString& field, const QString& focus, Figure figure) {
    refuseMisread(text, field, focus);
    const double v = Val(text);
    // A rate is held to the same range as money, though only money is rounded: "12.346" gives
    // 12.35 as Money and 12.346 as Rate.
    const std::optional<qint64> paise = money::toPaise(v);
    if (!paise) throw tooLarge(field, money::text(money::kMaxAmount), focus);
    // Money is rounded once here, as the box shows it, so that what is checked and posted is what was seen.
    return figure == Figure::Money ? money::fromPaise(*paise) : v;
}

qint64 typedWhole(const QString& text, const QString& field, const QString& focus) {
    refuseMisread(text, field, focus);
    // The fraction is dropped, not rounded: "12.9" gives 12.
    const std::optional<qint64> n = wholeNumber(Val(text));
    if (!n) throw tooLarge(field, QString::number(kMaxWhole), focus);
    return *n;
}

qint64 leadingWhole(const QString& text, const QString& field, const QString& focus) {
    // Without refuseMisread, digits left after the number are let pass: typedWhole would refuse
    // "2025/7".
    const std::optional<qint64> n = wholeNumber(Val(text));
    if (!n) throw tooLarge(field, QString::number(kMaxWhole), focus);
    return *n;
}

void refuseWhenUsed(Database& db, const QString& sql, const Params& params, const QString& message, const QString& focus) {
    Recordset rs = db.query(sql, params);
    if (rs.next()) throw MasterRefused(message, QStringLiteral("Can't be Delete"), Refused::Critical, focus);
}

void refuseTwin(Database& db, const NameLookup& where, const QString& name, qint64 ownKey, const QString& message,
                const QString& focus, Refused::Icon icon) {
    // The row keeps the name it has, letter for letter: an older file's twin is saved as it stands.
    if (ownKey > 0 && storedName(db, where, ownKey) == std::optional<QString>(name)) return;
    // Passing ownKey keeps the row from counting as its own twin, so "ravi" can become "Ravi".
    if (nameTaken(db, where, name, ownKey)) throw Refused(message, {}, icon, focus);
}

QString severalNamedText(const QString& name, std::size_t count, const QString& what) {
    return QStringLiteral("\"%1\" matches %2 %3; type the name as it is spelt").arg(nameKey(name)).arg(count).arg(what);
}

std::optional<NamedRow> namedRow(Database& db, const NameLookup& where, const QString& name, const QString& what, const QString& focus) {
    NameMatch m = oneNamed(db, where, name);
    if (m.several > 0) throw Refused(severalNamedText(name, m.several, what), {}, Refused::Information, focus);
    // Empty when no row matched; whether that is an error is left to the caller.
    return std::move(m.row);
}

PickChangedElsewhere::PickChangedElsewhere(const RowKind& kind, const QString& pickedAs, const QString& focus)
    : Refused(QStringLiteral("The %1 \"%2\" was deleted or renamed at another desk. Nothing was saved: choose the %1 again.")
                  .arg(kind.one, pickedAs.trimmed()),
              {}, Refused::Information, focus) {}

namespace {
// The row `id` of `where` (its condition too) as it is named now; none when it is not there.
std::optional<QString> nameNow(Database& db, const NameLookup& where, qint64 id) {
    for (const QString& n : {where.table, where.key, where.column}) Database::requireIdentifier(n);
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(where.column, Database::quoteIdentifier(where.table), where.key);
    Params params{id};
    if (!where.condition.isEmpty()) {
        // The brackets keep an OR inside the condition from bypassing the id test; its values
        // follow the id, in the order of the ? marks.
        sql += QStringLiteral(" AND (%1)").arg(where.condition);
        for (const QVariant& v : where.params) params.push_back(v);
    }
    Recordset rs = db.query(sql, params);
    return rs.next() ? std::optional<QString>(rs.text(0)) : std::nullopt;
}
} // namespace

RowPick keptPick(Database& db, const NameLookup& where, const RowPick& pick, const std::vector<RowPick>& saved) {
    if (!pick.picked() || std::find(saved.begin(), saved.end(), pick) == saved.end()) return pick;
    const std::optional<QString> now = nameNow(db, where, pick.id);
    // With {7, "General"} saved and the row since renamed "Ward A", the pick becomes {7, "Ward
    // A"}, which pickedRow then accepts. If the row is gone the pick goes back unchanged, and
    // pickedRow refuses it.
    return now ? RowPick{pick.id, *now} : pick;
}

bool keptReleased(const RowPick& pick, const RowPick& saved) {
    // The names are compared letter for letter, not by the name rule: once the desk retypes the
    // name, even in another case, it is a fresh entry to be looked up. Blank saved names are left
    // out, since they never named a row.
    return !saved.picked() && !pick.picked() && !nameKey(saved.name).isEmpty() && pick.name == saved.name;
}

std::optional<NamedRow> pickedRow(Database& db, const NameLookup& where, const RowPick& pick, const RowKind& kind,
                                  const QString& focus) {
    if (!pick.picked()) {
        // Blank text means the field was left empty, so no look-up is made.
        if (nameKey(pick.name).isEmpty()) return std::nullopt;
        return namedRow(db, where, pick.name, kind.many, focus);
    }
    // The row's condition too (a bank list's groups): a pick moved out of it is no longer that field's row.
    const std::optional<QString> now = nameNow(db, where, pick.id);
    // The comparison is by the name rule, so a row picked as "ravi" and now spelt "Ravi" still
    // passes, and the result carries the present spelling. A row renamed to "Mohan" is refused
    // although its id is still there.
    if (!now || !sameName(*now, pick.name)) throw PickChangedElsewhere(kind, pick.name, focus);
    return NamedRow{pick.id, *now};
}

} // namespace vantrel
