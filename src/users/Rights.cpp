/*
 * Looks up a position's UserProfile row for an area and turns it into answers, refusals and button
 * states. positionRights does the lookup; mayDo, requireRight and the two button routines build on
 * it and take nullopt as no restriction. mayDisplayReports runs its own query, since its default
 * is the other way round: a value other than "N" lets the position in.
 */
#include "users/Rights.h"

#include "common/Refused.h"
#include "platform/Names.h"
#include "ui/FaceButton.h"

#include <QWidget>

namespace vantrel {

namespace {
// Anything but an exact "Y" counts as no, a lower-case "y" included.
bool yes(const Recordset& rs, const char* column) { return rs.text(QLatin1String(column)) == QLatin1String("Y"); }
} // namespace

std::optional<AreaRights> positionRights(Database& db, const QString& area, const QString& position) {
    if (isSuperUser(position)) return std::nullopt;
    // The position is a bound value compared as a whole name, by the name rule: pattern characters in it are literal.
    const NameCondition same = sameNameCondition(QStringLiteral("Position1"), position);
    Params params{area};
    // Placeholders are filled in order: the area for Entry first, then whatever the name condition
    // brings.
    params.insert(params.end(), same.params.begin(), same.params.end());
    Recordset rs = db.query(QStringLiteral("SELECT * FROM UserProfile WHERE Entry = ? AND ") + same.sql + QStringLiteral(" ORDER BY rowid LIMIT 1"),
                            params);
    if (!rs.next()) return std::nullopt;
    AreaRights r;
    r.add = yes(rs, "ADD1");
    r.modify = yes(rs, "Modify1");
    r.del = yes(rs, "Delete1");
    r.view = yes(rs, "View1");
    r.print = yes(rs, "Print1");
    return r;
}

bool mayDo(Database& db, const QString& area, const QString& position, RightAction action) {
    const auto r = positionRights(db, area, position);
    if (!r) return true;
    switch (action) {
    case RightAction::Add: return r->add;
    // With ADD1 "N" and Modify1 "Y" this is false, although the row alone grants modify.
    case RightAction::Modify: return r->add && r->modify;
    case RightAction::Delete: return r->del;
    case RightAction::Print: return r->print;
    case RightAction::View: return r->view;
    }
    return false;
}

void requireRight(Database& db, const QString& area, const LoginUser& user, RightAction action, const QString& what) {
    if (!mayDo(db, area, user.position, action)) throw Refused(QStringLiteral("You have no right to ") + what);
}

bool mayDisplayReports(Database& db, const QString& position) {
    if (isSuperUser(position)) return true;
    const NameCondition same = sameNameCondition(QStringLiteral("Position1"), position);
    Params params{RightArea::AccountReports};
    params.insert(params.end(), same.params.begin(), same.params.end());
    Recordset rs = db.query(QStringLiteral("SELECT View1 FROM UserProfile WHERE Entry = ? AND ") + same.sql + QStringLiteral(" ORDER BY rowid LIMIT 1"),
                            params);
    return !(rs.next() && rs.text(QStringLiteral("View1")) == QLatin1String("N"));
}

void setButtonCaption(QWidget* button, const QString& caption) {
    if (!button) return;
    // The face button is asked first; a widget with neither that class nor a "text" property gets
    // "Caption" as a dynamic property.
    if (auto* face = qobject_cast<FaceButton*>(button)) face->setCaption(caption);
    else if (button->metaObject()->indexOfProperty("text") >= 0) button->setProperty("text", caption);
    else button->setProperty("Caption", caption);
}

void GetUserPositionAdd(Database& db, const QString& area, const QString& position, const RightButtons& b) {
    const auto r = positionRights(db, area, position);
    if (!r) return;
    if (b.save) b.save->setVisible(r->add);
}

void GetUserPositionModify(Database& db, const QString& area, const QString& position, const RightButtons& b) {
    const auto r = positionRights(db, area, position);
    if (!r) return;
    if (b.save) {
        // Only the caption changes here. A button that GetUserPositionAdd hid for want of the add
        // right stays hidden, which agrees with mayDo asking for both rights.
        if (r->modify) setButtonCaption(b.save, QStringLiteral("&Update"));
        else b.save->setVisible(false);
    }
    if (b.del) b.del->setVisible(r->del);
    if (b.print) b.print->setVisible(r->print);
}

} // namespace vantrel
