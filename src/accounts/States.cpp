#include "accounts/States.h"

#include "books/MasterChecks.h"
#include "common/SharedRoutines.h"
#include "platform/SearchPatterns.h"

namespace vantrel {

std::vector<StateRow> listStates(Database& db, const QString& search) {
    const LikeCondition c = likeCondition(QStringLiteral("StateName"), QLatin1Char('*') + search + QLatin1Char('*'));
    Recordset rs = db.query(QStringLiteral("SELECT * FROM State WHERE %1 ORDER BY StateName COLLATE NOCASE").arg(c.sql), {c.param});
    std::vector<StateRow> out;
    while (rs.next())
        out.push_back({rs.integer(QStringLiteral("StateID")), rs.text(QStringLiteral("StateName")), rs.text(QStringLiteral("StateType")),
                       rs.text(QStringLiteral("StateCode"))});
    return out;
}

qint64 saveState(Database& db, qint64 id, const QString& name, const QString& type, const QString& code) {
    checkLength(name, QStringLiteral("State Name"), QStringLiteral("txtStateName"));
    checkLength(code, QStringLiteral("State Code"), QStringLiteral("txtStateCode"));
    Transaction tx(db);
    if (id > 0 && db.exec(QStringLiteral("UPDATE State SET StateName = ?, StateType = ?, StateCode = ? WHERE StateID = ?"),
                          {name, type, code, id}) > 0) {
        tx.commit();
        return id;
    }
    const qint64 key = db.nextNumber(QStringLiteral("State"), QStringLiteral("StateID"));
    db.exec(QStringLiteral("INSERT INTO State (StateID, StateName, StateType, StateCode) VALUES (?, ?, ?, ?)"), {key, name, type, code});
    tx.commit();
    return key;
}

void deleteState(Database& db, qint64 id) {
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM State WHERE StateID = ?"), {id});
    tx.commit();
}

} // namespace vantrel
