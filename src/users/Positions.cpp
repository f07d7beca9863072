#include "users/Positions.h"

#include "common/SharedRoutines.h"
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
    Recordset rs = db.query(QStringLiteral("SELECT PositionID, Position1 FROM UserProfile WHERE ")
                                + QStringLiteral("Position1 <> ? COLLATE NOCASE AND ") + like.sql
                                + QStringLiteral(" GROUP BY PositionID, Position1 ORDER BY Position1 COLLATE NOCASE, PositionID"),
                            {SuperUserPosition, like.param});
    std::vector<PositionListItem> out;
    while (rs.next()) out.push_back({rs.integer(QStringLiteral("PositionID")), rs.text(QStringLiteral("Position1"))});
    return out;
}

qint64 nextPositionId(Database& db) {
    return db.nextNumber(QStringLiteral("UserProfile"), QStringLiteral("PositionID"));
}

bool loadPosition(Database& db, qint64 positionId, PositionRights& out) {
    Recordset rs = db.query(QStringLiteral("SELECT * FROM UserProfile WHERE PositionID = ? ORDER BY rowid"), {positionId});
    bool any = false;
    out = PositionRights{};
    while (rs.next()) {
        any = true;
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

void writeRows(Database& db, qint64 id, const QString& name, const QHash<QString, AreaRights>& areas) {
    for (const QString& area : rightAreas()) {
        const AreaRights r = areas.value(area);
        if (area == RightArea::AccountReports) {
            db.exec(QStringLiteral("INSERT INTO UserProfile (PositionID, Position1, Entry, View1) VALUES (?, ?, ?, ?)"),
                    {id, name, area, flag(r.view)});
        } else {
            db.exec(QStringLiteral("INSERT INTO UserProfile (PositionID, Position1, Entry, ADD1, Modify1, Delete1, View1, Print1)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {id, name, area, flag(r.add), flag(r.modify), flag(r.del), flag(r.view), flag(r.print)});
        }
    }
}

} // namespace

bool mayKeepPositions(const LoginUser& by) { return by.position == SuperUserPosition; }

qint64 addPosition(Database& db, const LoginUser& by, const QString& name, const QHash<QString, AreaRights>& areas) {
    if (!mayKeepPositions(by)) return 0;
    if (name.isEmpty()) throw DbError(0, QStringLiteral("Enter Position Name"));
    Transaction t(db);
    const qint64 id = nextPositionId(db);
    writeRows(db, id, name, areas);
    t.commit();
    return id;
}

bool updatePosition(Database& db, const LoginUser& by, qint64 positionId, const QString& name, const QHash<QString, AreaRights>& areas) {
    if (!mayKeepPositions(by)) return false;
    if (name.isEmpty()) throw DbError(0, QStringLiteral("Enter Position Name"));
    Transaction t(db);
    const QVariant oldName = db.scalar(QStringLiteral("SELECT Position1 FROM UserProfile WHERE PositionID = ? ORDER BY rowid LIMIT 1"),
                                       {positionId});
    if (!oldName.isValid()) return false;
    db.exec(QStringLiteral("DELETE FROM UserProfile WHERE PositionID = ?"), {positionId});
    writeRows(db, positionId, name, areas);
    // A renamed position keeps its users, unless another position still answers to the old name.
    const QString old = oldName.toString();
    if (old != name) {
        const QVariant others = db.scalar(QStringLiteral("SELECT COUNT(*) FROM UserProfile WHERE PositionID <> ? AND ")
                                              + exactNameCondition(QStringLiteral("Position1")),
                                          {positionId, old});
        if (others.toLongLong() == 0)
            db.exec(QStringLiteral("UPDATE Users SET UserPosition = ? WHERE ") + exactNameCondition(QStringLiteral("UserPosition")),
                    {name, old});
    }
    t.commit();
    return true;
}

int deletePosition(Database& db, const LoginUser& by, qint64 positionId) {
    if (!mayKeepPositions(by)) return 0;
    Transaction t(db);
    const int n = db.exec(QStringLiteral("DELETE FROM UserProfile WHERE PositionID = ?"), {positionId});
    t.commit();
    return n;
}

QStringList allPositionNames(Database& db) {
    Recordset rs = db.query(QStringLiteral("SELECT Position1 FROM UserProfile GROUP BY Position1 ORDER BY Position1"));
    QStringList out;
    while (rs.next()) out << rs.text(QStringLiteral("Position1"));
    return out;
}

} // namespace vantrel
