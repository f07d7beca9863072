/*
 * Stores the extra fields of each master type as a row of the Additional table, with captions,
 * formulas and numeric flags spread over numbered columns. Loading and saving share that column
 * layout, so a change to one must be matched in the other. For screens, the count travels as text,
 * which shownAdditionalBoxes turns into a number of boxes and additionalPanelHeight into a height.
 */
#include "clinic/AdditionalFields.h"

#include "platform/Numbers.h"

#include <algorithm>

namespace vantrel {

QStringList additionalMasterTypes() { return {QStringLiteral("OPD"), QStringLiteral("OPD Billing"), QStringLiteral("Admission")}; }

AdditionalDefinition loadAdditionalFields(Database& db, const QString& masterType) {
    AdditionalDefinition d;
    Recordset rs = db.query(QStringLiteral("SELECT * FROM Additional WHERE MasterType = ?"), {masterType});
    if (!rs.next()) return d;
    d.count = boundedInt(rs.number(QStringLiteral("NoOfFields")), 0, kMaxAdditionalFields);
    for (int i = 0; i < kMaxAdditionalFields; ++i) {
        d.captions[size_t(i)] = rs.text(QStringLiteral("OT%1").arg(i + 1));
        // Formulas sit 20 columns after their captions: field 1 has its caption in OT1 and its
        // formula in OT21.
        d.formulas[size_t(i)] = rs.text(QStringLiteral("OT%1").arg(i + 21));
        d.numeric[size_t(i)] = rs.number(QStringLiteral("ON%1").arg(i + 1)) == 1;
    }
    return d;
}

std::optional<ScreenAdditionalFields> screenAdditionalFields(Database& db, const QString& masterType) {
    Recordset rs = db.query(QStringLiteral("SELECT * FROM Additional WHERE MasterType = ?"), {masterType});
    if (!rs.next()) return std::nullopt;
    ScreenAdditionalFields a;
    a.count = numberText(Val(rs.text(QStringLiteral("NoOfFields"))));
    for (int i = 1; i <= kMaxAdditionalFields; ++i) a.captions << rs.text(QStringLiteral("OT%1").arg(i));
    return a;
}

// Only an exact match counts: "3" gives 3, while "0", "03" and "2.5" give no value.
std::optional<int> shownAdditionalBoxes(const QString& count) {
    for (int n = 1; n <= kMaxAdditionalFields; ++n)
        if (count == QString::number(n)) return n;
    return std::nullopt;
}

int additionalPanelHeight(int shown) {
    static const int heights[kMaxAdditionalFields] = {1150, 1575, 1955, 2435, 2920, 3395, 3895, 4355, 4815, 5675};
    // Out-of-range counts take the nearest end, so 0 gives 1150 as 1 does; 3 gives 1955.
    return heights[std::clamp(shown, 1, kMaxAdditionalFields) - 1];
}

void saveAdditionalFields(Database& db, const QString& masterType, const AdditionalDefinition& d) {
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM Additional WHERE MasterType = ?"), {masterType});
    // A count of 0 leaves no row, and screenAdditionalFields then returns nullopt.
    if (d.count > 0) {
        ColumnValues row{{QStringLiteral("MasterType"), masterType}, {QStringLiteral("NoOfFields"), std::min(d.count, kMaxAdditionalFields)}};
        // Every slot is written, even past the count, so captions beyond it are kept.
        for (int i = 0; i < kMaxAdditionalFields; ++i) row.push_back({QStringLiteral("OT%1").arg(i + 1), d.captions[size_t(i)]});
        for (int i = 0; i < kMaxAdditionalFields; ++i) row.push_back({QStringLiteral("OT%1").arg(i + 21), d.formulas[size_t(i)]});
        for (int i = 0; i < kMaxAdditionalFields; ++i) row.push_back({QStringLiteral("ON%1").arg(i + 1), d.numeric[size_t(i)] ? 1 : 0});
        db.insert(QStringLiteral("Additional"), row);
    }
    tx.commit();
}

} // namespace vantrel
