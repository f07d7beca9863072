/*
 * Stores short codes in the Pack table, with the code in PackName and its text in OM1. Saving and
 * deleting go through the shared master routines with shortCodeShape(), and expansion reuses the
 * list search, so its result depends on that list's order.
 */
#include "clinic/ShortCodes.h"

#include "platform/SearchPatterns.h"

namespace vantrel {

const MasterShape& shortCodeShape() {
    static const MasterShape s = [] {
        MasterShape m;
        m.table = QStringLiteral("Pack");
        m.key = QStringLiteral("PackID");
        m.name = QStringLiteral("PackName");
        m.nameBox = QStringLiteral("txtCode");
        m.field = QStringLiteral("Code Name");
        m.required = QStringLiteral("Enter Code");
        m.requiredTitled = true;
        m.duplicate = QStringLiteral("Code already Exits");
        return m;
    }();
    return s;
}

qint64 saveShortCode(Database& db, const HeldRow& row, const QString& code, const QString& text) {
    return saveMasterRow(db, shortCodeShape(), row, code, {{QStringLiteral("OM1"), text}});
}

void deleteShortCode(Database& db, const HeldRow& row) { deleteMasterRow(db, shortCodeShape(), row); }

std::vector<ShortCodeRow> shortCodeList(Database& db, const QString& search) {
    // A null PackName is compared as empty text, since a pattern test on null gives null and WHERE
    // would drop the row.
    const LikeCondition c = patternStartCondition(QStringLiteral("IFNULL(PackName, '')"), search);
    Recordset rs = db.query(QStringLiteral("SELECT * FROM Pack WHERE %1 ORDER BY PackName COLLATE NOCASE, PackID").arg(c.sql), {c.param});
    std::vector<ShortCodeRow> out;
    while (rs.next())
        out.push_back({rs.integer(QStringLiteral("PackID")), rs.text(QStringLiteral("PackName")), rs.text(QStringLiteral("OM1"))});
    return out;
}

std::optional<ShortCodeRow> loadShortCode(Database& db, qint64 id) {
    Recordset rs = db.query(QStringLiteral("SELECT * FROM Pack WHERE PackID = ?"), {id});
    if (!rs.next()) return std::nullopt;
    return ShortCodeRow{rs.integer(QStringLiteral("PackID")), rs.text(QStringLiteral("PackName")), rs.text(QStringLiteral("OM1"))};
}

std::optional<QString> expandShortCode(Database& db, const QString& code) {
    const std::vector<ShortCodeRow> rows = shortCodeList(db, code);
    // An empty code must be turned away here, because an empty search is how the list is asked for
    // without a filter.
    if (rows.empty() || code.isEmpty()) return std::nullopt;
    // The first row in list order wins: with codes bp and bpd, typing b or bp gives the text of
    // bp.
    return rows.front().text;
}

} // namespace vantrel
